// The Pulse Generator: a clock-driven wave source (pulse, square, triangle,
// sawtooth, sine) whose speed is set by a rate or a period input, with Pause
// and Reset inputs.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int PULSEGEN_TYPE = 44;
inline constexpr int PULSEGEN_DIALOG = 4643;

void RegisterPulseGeneratorPart();

void PulseGeneratorCreate(WINDOW win);
void PulseGeneratorAdd(WINDOW win, const char* nameText);
void PulseGeneratorSetOutMode(int command);
void PulseGeneratorLayout(WINDOW win, int i);
void PulseGeneratorDraw(WINDOW win, int i, const RCT* clip);
void PulseGeneratorOutline(WINDOW win, int i);
int PulseGeneratorHitTest(WINDOW win, int i, PNT p);
int PulseGeneratorDialog(WINDOW win, int i);
void PulseGeneratorResetAll(WINDOW win, Part* parts, int count);
void PulseGeneratorTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void PulseGeneratorPropagate(WINDOW win, Part* parts, int count, int i);
