// How values read as logic levels and colours. A terminal carries a double:
// above 2.0 is logic true, and every value has one colour so that the user
// can follow it along the wires.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

inline constexpr COLOR LOGIC_FALSE_COLOR = 222;  // dark blue, RGB 0, 0, 222

// Logic levels.
bool IsLogicTrue(bool inverted, double v);
double LogicValue(bool inverted, double v);
bool LogicLevelsDiffer(double a, double b);
double XorLogicValue(bool a, bool b);
void ZeroToTrue(double* v);
COLOR LogicColor(bool inverted, double v);

// Value colours.
COLOR ValueToColor(double v);
uint32_t ClampColorBrightness(uint32_t c);
bool ColorsDiffer(double a, double b);
COLOR RgbToColor(double r, double g, double b);
COLOR ReplaceColorChannels(double r, double g, double b, COLOR c);

// Colour builders shared by the colour panels.
int ClampColorComponent(int v);
COLOR MakeRgbColor(int r, int g, int b);
void SplitRgbColor(COLOR c, int* r, int* g, int* b);
COLOR LightenColor(COLOR c, int k);
COLOR DarkenColor(COLOR c, int k);
int32_t ColorDistanceSquared(COLOR a, COLOR b);
