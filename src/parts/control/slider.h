// The Slider: a knob dragged along a slot, tall or wide, sets a value
// between two limits, moving continuously or in steps counted from the lower
// limit. Its one output carries the value.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SLIDER_TYPE = 71;
inline constexpr int SLIDER_BUTTON = 459;
inline constexpr int SLIDER_DIALOG = 4540;

const PartClass* SliderClassInit();

void SliderCreate(WINDOW win, int variant);
void SliderAddPart(WINDOW win, const char* name);
void SliderLayout(WINDOW win, int i);
void SliderDraw(WINDOW win, int i, const RCT* clip);
void SliderDrawBody(WINDOW win, int i);
void SliderOutline(WINDOW win, int i);
// 0 outside the body, 1 on the knob, 2 elsewhere on the body.
int SliderHitTest(WINDOW win, int i, PNT p);
void SliderMouse(WINDOW win, int i, PNT p);
// Pulls the value (doubles[0]) onto the step grid and within the limits; a
// caller that sets the value from outside calls it and reads the value back.
void SliderSnapValue(Part* part);
void SliderPropagate(WINDOW win, Part* parts, int count, int i);
void SliderDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
int SliderDialog(WINDOW win, int i);

// The knob's centre for the part's current value, in window coordinates.
PNT SliderKnobCentre(WINDOW win, const Part& p);
