// What the logic and control part modules share besides the part lookup and
// the common create (core/part_window.h): a part with its window point, the
// drawing tools of a part body (fill colour, highlighted pen), terminal
// circles, repainting one part in place and reporting a changed output.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "core/part_window.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

// Part i of the window with its first point in window coordinates; null
// (x and y untouched) when out of range.
Part* PartAt(WINDOW win, int i, int* x, int* y);

// Repaints one part where it stands (the workspace draws through its
// off-screen picture, so the part's area is invalidated).
void PartRedraw(WINDOW win, int i);
// Clears the part's area before its geometry changes.
void PartErase(WINDOW win, int i);
// Invalidates the part's bounding rectangle (no-op without a window).
void PartInvalidate(WINDOW win, const Part& p);

// Fill colour of a computing part: short-circuit colour while shorted,
// else `valueColour`; the unused-part colour while it has no value.
COLOR PartFillColor(const Part& p, COLOR valueColour);
// 3 while the part is shown highlighted (selected differs from the band mark).
int PartPenWidth(const Part& p);
// Default tools with this pen width and a solid brush of this colour.
void PartSetTools(WINDOW win, int penWidth, COLOR brush);
void PartSetPenWidth(WINDOW win, int penWidth);
void PartRestoreTools(WINDOW win);
// Terminal circles 0 .. n-1 filled with the terminal colour.
void PartDrawTerminals(WINDOW win, const Part& p, int n, int penWidth);
// True when the update rectangle is missing or meets r.
bool PartClipMeets(const RCT* clip, const RCT& r);
// The start of every Draw once boundsRect is set: places the name label and
// draws it when the update rectangle meets the part. False: nothing to draw.
bool PartBeginDraw(WINDOW win, Part* p, const RCT* clip);
// Circles of terminals 0 .. n-1 with the current tools (outlines).
void PartOutlineTerminals(WINDOW win, const Part& p, int n);

// Repaints part i and passes its new output on to the parts it drives.
void PartReportOutput(WINDOW win, Part* parts, int count, int i);
// Stores v on the output pin and reports it when it changed.
void PartSetOutput(WINDOW win, Part* parts, int count, int i, int pin, double v);
// Propagate of a part with inputs 0 and 1 and output 2: no value until both
// inputs have one; two plain numbers give scalar(a, b), an array on either
// input the elementwise operation arrayOp of the function table.
void PartPropagateBinary(WINDOW win, Part* parts, int count, int i, int arrayOp, double arrayScale,
                         double (*scalar)(double a, double b));

// Draws a polygon of offsets from (x, y).
void PartDrawOffsets(WINDOW win, int x, int y, const PNT* offsets, int n, bool closed);

// Formats into buf with the C locale's number forms.
int PartFormat(char* buf, int size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Hands the window's Dialog result to a modal resource window; the
// handler's record pointer is the window data.
WINDOW PartRunDialog(int32_t resource, EVENT_HANDLER handler, void* record);

// The display name of a type from the component catalog, else the given name.
const char* PartDisplayName(int type, const char* fallback);
