// Mouse editing of a workspace: selecting (click, control-click, rubber
// band), dragging the selection or one point of a wire, placing a part that a
// tool has just created, drawing a wire out of a terminal, bend points, the
// part popup menus, and the drag aids (sticky wire ends, magnetic terminals,
// neat wire corners, bringing the dragged part to the top, scrolling at the
// window's edge) with their sounds.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct EVENT;

inline constexpr int PART_POPUP_MENU = 6000;

void MouseHandler(WINDOW win, EVENT* ev);
bool FindTerminalAtPoint(WINDOW win, PNT p, int* x, int* y);
bool SelectPartsInBand(WINDOW win);
bool MarkPartsInBand(WINDOW win);
void ApplyBandToggle(WINDOW win);
void ClearBandMarks(WINDOW win);
void NormalizeRect(PNT a, PNT b, RCT* r);
// The point of the last right press on a wire (window coordinates).
PNT MousePopupPoint();
// The neaten and magnet sound states back to 0.
void ClearMouseGestureFlags();
// Which popup of menu 6000 a part type gets (0 Part ... 6 Table); the
// Background popup (2) for none.
int PopupIndexForType(int type);

// Drag aids.
void MoveSelection(WINDOW win, PNT where, short snapped, short shift);
bool MagneticSnap(WINDOW win, PNT* p);
void NeatenWirePoint(Part* wire, int k, short* hState, short* vState);
bool KeepWireEndsApart(Part* parts, int part, int k);
void PlayNeatenSounds(WINDOW win, short hState, short vState);
void MarkStickyWireEnds(WINDOW win);
void BringHeldPartToFront(WINDOW win);
void AutoScroll(WINDOW win, PNT where);
bool IsNear(int a, int b);
// Plays a mouse sound when MOUSE_SOUNDS is on.
void PlayMouseSound(WINDOW win, const char* file);
