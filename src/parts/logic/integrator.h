// The Integrator: at every clock tick its accumulator grows by the time
// step times (plus input - minus input). The initial-value input restarts
// it at every reset (and while the reset input is high), and the stabilizer
// option damps it. Arrays are integrated element by element in an
// accumulator array the part owns (array slot 0).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int INTEGRATOR_TYPE = 27;
inline constexpr int INTEGRATOR_OUTPUT = 4;

const PartClass* IntegratorClassInit();

void IntegratorCreate(WINDOW win, int variant);
void IntegratorLayout(WINDOW win, int i);
void IntegratorDraw(WINDOW win, int i, const RCT* clip);
void IntegratorOutline(WINDOW win, int i);
int IntegratorHitTest(WINDOW win, int i, PNT p);
int IntegratorDialog(WINDOW win, int i);
void IntegratorPropagate(WINDOW win, Part* parts, int count, int i);
void IntegratorDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void IntegratorResetInit(Part* parts, int i);
void IntegratorTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void IntegratorResetAll(WINDOW win, Part* parts, int count);

// Restarts the accumulator (the held value of terminal 4) from the initial
// value on terminal 2; with arrays on terminals 0 to 3 the accumulator is
// the array in slot 0, refilled from it. False when the arrays disagree in
// shape or the array cannot be made; nothing changes then.
bool IntegratorArrayOp(Part* parts, int i);
// One step of an array accumulator: slot0 += dt x (in[0] - in[1]) for every
// Double and Single parameter, each input an array or a number. False when
// neither is an array, when the arrays disagree in shape, or when the
// accumulator cannot be made.
bool IntegratorArrayOp2(Part* parts, int i, const double in[2], double dt);
