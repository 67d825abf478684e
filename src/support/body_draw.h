// Shapes and hit tests that several part families share: rectangle
// arithmetic on bounding boxes, side markers, bevelled buttons, level bars,
// triangular and round hit tests, and the on-body check boxes, sliders and
// rotated boxes of the simulation templates.
#pragma once

#include "toolkit/xvt_types.h"

struct Slider {
  double minimum;
  double maximum;
  double value;
  RCT track;
};

// Rectangles and part points.
void InflateRect(RCT* r, int n);
void SmallButtonRect(int x, int y, RCT* r);

// Drawing.
void DrawSideTriangle(WINDOW win, const RCT* r, int side);
void DrawBevelButton(WINDOW win, const RCT* r, bool thick, bool pressed);
void DrawSegmentBar(WINDOW win, const RCT* r, int level, int cells, int mode);
void DrawCheckBox(WINDOW win, int x, int y, const char* label, bool checked);
void DrawSlider(WINDOW win, Slider* s);
void SliderSetFromPoint(Slider* s, PNT p);
void TransformPolygon(const PNT* src, PNT* dst, int n, int ch, int cv, double dx, double dy,
                      double len);
void DrawRotatedRoundRect(WINDOW win, const RCT* r, double angle, int ow, int oh);
void DrawArrowHead(WINDOW win, int dh, int dv, PNT from, PNT to);

// Hit tests.
bool OutsideTriangle(int x, int y, PNT p);
bool OutsideRadius(int x, int y, int r, PNT p);

// The geometry behind the drawing, for callers and tests.
// The triangle marker's tip, base ends and tip again (4 points).
void SideTrianglePoints(const RCT* r, int side, PNT out[4]);
// Cell k of a segment bar; false when the bar has no room for its cells.
bool SegmentBarCellRect(const RCT* r, int cells, int k, RCT* cell);
// True when cell k of a bar showing level is lit.
bool SegmentBarCellLit(int level, int cells, int mode, int k);
// Clamps the value and gives the 8 x 8 knob rectangle.
void SliderKnobRect(Slider* s, RCT* knob);
// The rotated octagon (9 points) of a box.
void RotatedRoundRectPoints(const RCT* r, double angle, int ow, int oh, PNT out[9]);
// Tip, corner, corner, tip of an arrow head.
void ArrowHeadPoints(int dh, int dv, PNT from, PNT to, PNT out[4]);
