// The Button: lets a circuit work its own run controls. When its one logic
// input changes level it resets, stops, runs, pauses, steps or slows the
// workspace that holds it, as the run-control tools of the palette do.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int BUTTON_TYPE = 55;
inline constexpr int BUTTON_DIALOG = 7673;

enum ButtonAction { BUTTON_RESET, BUTTON_STOP, BUTTON_RUN, BUTTON_PAUSE, BUTTON_STEP, BUTTON_SLOW };

void RegisterButtonPart();

// part -1 creates a Button with the chosen action on OK.
int ButtonDialog(WINDOW win, int i);
void ButtonLayout(WINDOW win, int i);
void ButtonDraw(WINDOW win, int i, const RCT* clip);
void ButtonOutline(WINDOW win, int i);
int ButtonHitTest(WINDOW win, int i, PNT p);
// Acts on the window's workspace when parts is its parts array; a Button of
// an inner circuit only follows its input.
void ButtonPropagate(WINDOW win, Part* parts, int count, int i);
