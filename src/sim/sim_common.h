// What the simulation part modules share: reading a template's inputs (an
// unconnected input reads 0.0), the body colour of a template, the held
// outputs copied to the pins, the one-template rule and the settings dialogs.
#pragma once

#include "core/part.h"
#include "parts/display/display_common.h"
#include "toolkit/xvt.h"

namespace sim {

inline constexpr COLOR kCyan = 0x0400FFFF;
inline constexpr COLOR kRed = 0x01FF0000;
inline constexpr COLOR kGreen = 0x0200FF00;
inline constexpr COLOR kYellow = 0x06FFFF00;
inline constexpr COLOR kGrey = 0x09808080;
inline constexpr COLOR kWhite = 0x0BFFFFFF;
inline constexpr COLOR kBlue = 0x030000FF;
inline constexpr COLOR kOrange = 0x00FF8040;

bool AnyInputConnected(const Part& p);
// The driver's current value at the driving pin when the pin is connected
// (whether or not the driver holds a value), else 0.0.
double DriverValue(const Part* parts, const Part& p, int pin);
// The same, but 0.0 also when the driver holds no value.
double DriverValueOrZero(const Part* parts, const Part& p, int pin);

// Template body fill: unused, shorted or cyan.
COLOR BodyColor(const Part& p);
// Rounded body with the selection pen and the template fill.
void DrawBody(WINDOW win, const Part& p, int corner);
// Body and bounding rectangles around (x, y) with the given extents; the
// bounding rectangle grows by dx sideways and 1 up and down.
void SetRects(Part& p, int x, int y, int left, int top, int right, int bottom, int dx);
// A text whose right end is at x.
void DrawTextRight(WINDOW win, int x, int baseline, const char* text);
int TextWidth(WINDOW win, const char* text);

// Held outputs to current values: levelsOnly copies only values whose logic
// level differs; otherwise any difference (NaN included). True on a change.
bool CopyHeldOutputs(Part& p, int first, int last, bool levelsOnly);
// The propagate of the car, signal light and gate templates: inputs 0 ..
// inputs-1 taken when their logic level changes (withValue: a driver without
// a value reads 0.0), held outputs first .. last copied when their level
// changes; readers are woken only by an output change or a first value.
void TemplatePropagate(WINDOW win, Part* parts, int count, int i, int inputs, int first, int last, bool withValue);
// Marks the part's readers and settles.
void Report(WINDOW win, Part* parts, int count, int i);
void Invalidate(WINDOW win, const RCT& r);

// Template creation: false, with the message, while the workspace holds a
// car, signal light or gate template.
bool TemplateAllowed(WINDOW win);
// display::NewPart with the type's current part version.
Part* NewPart(WINDOW win, int type, const char* name, int dx, int dy);
// A new part at the scroll origin plus (dx, dy) with count terminals, the
// first `inputs` of them inputs and the rest outputs. Null without a
// workspace.
Part* NewTemplatePart(WINDOW win, int type, const char* name, int dx, int dy, int count, int inputs);

// A 12 x 12 square with its lower-left corner at (left, bottom), widened
// by extra pixels to the right.
RCT ClickBox(int left, int bottom, int extra);

}  // namespace sim
