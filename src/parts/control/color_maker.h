// The Color Maker: red, green and blue inputs become one colour value,
// 65536 R + 256 G + B, or an array of colours when an input carries an
// array. With no input driven it puts its default colour on its output.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int COLORMAKER_TYPE = 279;
inline constexpr int COLORMAKER_DIALOG = 8082;

void RegisterColorMakerPart();

void ColorMakerCreate(WINDOW win, int variant);
void ColorMakerLayout(WINDOW win, int i);
void ColorMakerDraw(WINDOW win, int i, const RCT* clip);
void ColorMakerOutline(WINDOW win, int i);
int ColorMakerHitTest(WINDOW win, int i, PNT p);
void ColorMakerPropagate(WINDOW win, Part* parts, int count, int i);
int ColorMakerDialog(WINDOW win, int i);
// One colour from three components, each clamped to 0 .. 255 and truncated
// (a NaN counts as 0).
double ColorMakerCompose(double r, double g, double b);
