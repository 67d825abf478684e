// The Bezier part: the Bezier value of control values P0..P3 at t, of the
// order chosen in its dialog; with arrays on its inputs, a curve array.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int BEZIER_TYPE = 338;
inline constexpr int BEZIER_DIALOG = 9385;

void RegisterBezierPart();
void BezierCreate(WINDOW win);
void BezierLayout(WINDOW win, int i);
void BezierDraw(WINDOW win, int i, const RCT* clip);
void BezierOutline(WINDOW win, int i);
int BezierHitTest(WINDOW win, int i, PNT pt);
int BezierDialog(WINDOW win, int i);
void BezierPropagate(WINDOW win, Part* parts, int count, int i);
