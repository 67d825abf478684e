// The interactive array parts: the Array Editor (curves of up to eight
// parameters whose points are dragged up and down), the Array Geometry (a
// list of X Y points moved, inserted and deleted in a square chart) and the
// Array Grid Input (a grid of lamps toggled between 0 and 5). Each owns one
// array for its whole life and sends the same id after every change; the
// mouse works inside the body (hit test 1) while the frame moves the part
// (hit test 2).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int ARRAYGEOMETRY_TYPE = 177;
inline constexpr int ARRAYEDITOR_TYPE = 202;
inline constexpr int ARRAYGRIDINPUT_TYPE = 331;

inline constexpr int ARRAYEDITOR_DIALOG = 5614;
inline constexpr int ARRAYGRIDINPUT_DIALOG = 5644;
inline constexpr int ARRAYGEOMETRY_DIALOG = 5684;

// ---- Array Editor
int ArrayEditorCreateNamed(WINDOW win, const char* name);
void ArrayEditorCreate(WINDOW win, int variant);
void ArrayEditorLayout(WINDOW win, int i);
void ArrayEditorDraw(WINDOW win, int i, const RCT* clip);
void ArrayEditorOutline(WINDOW win, int i);
int ArrayEditorHitTest(WINDOW win, int i, PNT where);
int ArrayEditorDialog(WINDOW win, int i);
int32_t ArrayEditorDialogHandler(WINDOW dlg, EVENT* ev);
void ArrayEditorDescribe(WINDOW win, int i, PNT where, char* text, int size);
// force: send the array even when nothing changed (the mouse's edits).
int ArrayEditorPropagateForce(WINDOW win, Part* parts, int count, int i, short force);
void ArrayEditorPropagate(WINDOW win, Part* parts, int count, int i);
void ArrayEditorMouse(WINDOW win, int i, PNT where);
void ArrayEditorDrawGrid(WINDOW win, int i);
void ArrayEditorDrawCurves(WINDOW win, int i);
void ArrayEditorDrawParameterButtons(WINDOW win, int i);
// The parameter the mouse edits (not kept in circuit files).
int ArrayEditorSelectedParameter(const Part& p);
// The colours new Array Editors take; every OK in an Array Editor dialog
// replaces them for the rest of the run.
void ArrayEditorResetColorDefaults();
const PartClass& ArrayEditorClass();

// ---- Array Grid Input
int ArrayGridInputCreateNamed(WINDOW win, const char* name);
void ArrayGridInputCreate(WINDOW win, int variant);
void ArrayGridInputLayout(WINDOW win, int i);
void ArrayGridInputDraw(WINDOW win, int i, const RCT* clip);
void ArrayGridInputOutline(WINDOW win, int i);
int ArrayGridInputHitTest(WINDOW win, int i, PNT where);
int ArrayGridInputDialog(WINDOW win, int i);
int32_t ArrayGridInputDialogHandler(WINDOW dlg, EVENT* ev);
void ArrayGridInputDescribe(WINDOW win, int i, PNT where, char* text, int size);
int ArrayGridInputPropagateForce(WINDOW win, Part* parts, int count, int i, short force);
void ArrayGridInputPropagate(WINDOW win, Part* parts, int count, int i);
void ArrayGridInputMouse(WINDOW win, int i, PNT where);
void ArrayGridInputDrawCells(WINDOW win, int i);
const PartClass& ArrayGridInputClass();

// ---- Array Geometry
int ArrayGeometryCreateNamed(WINDOW win, const char* name);
void ArrayGeometryCreate(WINDOW win, int variant);
void ArrayGeometryLayout(WINDOW win, int i);
void ArrayGeometryDraw(WINDOW win, int i, const RCT* clip);
void ArrayGeometryOutline(WINDOW win, int i);
int ArrayGeometryHitTest(WINDOW win, int i, PNT where);
int ArrayGeometryDialog(WINDOW win, int i);
int32_t ArrayGeometryDialogHandler(WINDOW dlg, EVENT* ev);
// The run's list of point files of the Funcgen folder, built when asked to
// rebuild or when there is none yet.
void ArrayGeometryListFiles(short rebuild);
void ArrayGeometryDescribe(WINDOW win, int i, PNT where, char* text, int size);
int ArrayGeometryPropagateForce(WINDOW win, Part* parts, int count, int i, short force);
void ArrayGeometryPropagate(WINDOW win, Part* parts, int count, int i);
void ArrayGeometryMouse(WINDOW win, int i, PNT where);
void ArrayGeometryModeButtonRects(WINDOW win, int i, RCT* move, RCT* add, RCT* del);
void ArrayGeometryDrawModeButtons(WINDOW win, int i);
void ArrayGeometryDrawGrid(WINDOW win, int i);
void ArrayGeometryDrawImage(WINDOW win, int i);
void ArrayGeometryDrawPoints(WINDOW win, int i);
int ArrayGeometryFindPoint(WINDOW win, int i, PNT where);
int ArrayGeometryFindSegment(WINDOW win, int i, PNT where);
const PartClass& ArrayGeometryClass();
