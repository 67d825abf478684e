// The Timer: counts how long its run input has been true in simulated time,
// shows the count on four seven-segment digits and raises its output once
// the preset is reached.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int TIMER_TYPE = 80;
inline constexpr int TIMER_DIALOG = 3441;

void RegisterTimerPart();

void TimerCreate(WINDOW win);
void TimerAdd(WINDOW win, const char* nameText);
void TimerLayout(WINDOW win, int i);
void TimerDraw(WINDOW win, int i, const RCT* clip);
void TimerOutline(WINDOW win, int i);
int TimerHitTest(WINDOW win, int i, PNT p);
int TimerDialog(WINDOW win, int i);
void TimerResetAll(WINDOW win, Part* parts, int count);
void TimerTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void TimerPropagate(WINDOW win, Part* parts, int count, int i);
// The digits shown for a count: four digits (10 each for the minus glyph
// when the count does not fit) and the number of decimal places.
void TimerDisplayDigits(double count, int digits[4], int* decimals);
