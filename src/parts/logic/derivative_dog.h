// The Derivative, which outputs the rate of change of its input per
// simulated second at each clock tick (arrays cell by cell), and the Dog,
// which passes its input through and emits a start value while the input
// has none, so that a loop of parts waiting for each other gets going.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int DERIVATIVE_TYPE = 74;
inline constexpr int DOG_TYPE = 172;

void DerivativeCreate(WINDOW win);
void DerivativeLayout(WINDOW win, int i);
void DerivativeDraw(WINDOW win, int i, const RCT* clip);
void DerivativeOutline(WINDOW win, int i);
int DerivativeHitTest(WINDOW win, int i, PNT p);
int DerivativeDialog(WINDOW win, int i);
void DerivativeResetAll(WINDOW win, Part* parts, int count);
void DerivativeTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void DerivativePropagate(WINDOW win, Part* parts, int count, int i);
// Slot 0 the derivative, slot 1 the previous input, both shaped like the
// input; every numeric parameter is differentiated.
bool DerivativeArrayOp(Part* parts, int i, double input, int invert, double dt);

void DogCreate(WINDOW win);
void DogLayout(WINDOW win, int i);
void DogDraw(WINDOW win, int i, const RCT* clip);
void DogOutline(WINDOW win, int i);
int DogHitTest(WINDOW win, int i, PNT p);
int DogDialog(WINDOW win, int i);
void DogResetAll(WINDOW win, Part* parts, int count);
void DogPropagate(WINDOW win, Part* parts, int count, int i);
void DogTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);

void RegisterDerivativeDog();
