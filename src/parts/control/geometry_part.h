// The Geometry: a square chart with a grid on which 1 to 8 knobs are dragged
// with the mouse. Each knob puts its X and its Y, in chart units from -range
// to +range, on two outputs; the knobs can be drawn as circles or dots and
// joined by lines, a closed polygon or arrows.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int GEOMETRY_TYPE = 14;
inline constexpr int GEOMETRY_BUTTON = 501;
inline constexpr int GEOMETRY_DIALOG = 5884;
inline constexpr int GEOMETRY_MAX_KNOBS = 8;

const PartClass* GeometryClassInit();

void GeometryCreate(WINDOW win, int variant);
void GeometryAddPart(WINDOW win, const char* name);
void GeometryLayout(WINDOW win, int i);
void GeometryDraw(WINDOW win, int i, const RCT* clip);
void GeometryDrawGrid(WINDOW win, int i);
void GeometryDrawSymbols(WINDOW win, int i);
void GeometryOutline(WINDOW win, int i);
// 0 outside, 1 inside the body less its 24 px border, 2 on the border.
int GeometryHitTest(WINDOW win, int i, PNT p);
// Picks the knob under the pointer (once per drag) and moves it there.
void GeometryMouse(WINDOW win, int i, PNT p);
void GeometryPropagate(WINDOW win, Part* parts, int count, int i);
void GeometryDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void GeometryDescribePointer(WINDOW win, int i, PNT p, char* text, int size);
int GeometryDialog(WINDOW win, int i);

// The chart's half size in pixels (61 for a size of 0, within 1 .. 4000).
int GeometryChartSize(const Part& p);
// Knob k's offset from the chart centre in pixels (y downward).
PNT GeometryKnobOffset(const Part& p, int k);
