// Logic gates: the AND Gate (NAND when inverted), the OR Gate (NOR when
// inverted) and the Exclusive OR Gate. Each combines logic levels (above
// 2.0 is high, NaN is low) into 5.0 or 0.0, and works element by element
// when an input carries an array. AND and OR gates take 2 or 3 inputs and
// a start mode that forces their output at every reset, so that flip-flops
// built from gates start in a known state.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int ANDGATE_TYPE = 38;
inline constexpr int ORGATE_TYPE = 39;
inline constexpr int XORGATE_TYPE = 40;

inline constexpr int ANDGATE_BUTTON = 420;
inline constexpr int ORGATE_BUTTON = 421;
inline constexpr int XORGATE_BUTTON = 422;

// Start modes (`choice`).
inline constexpr int GATE_START_NORMAL = 0;
inline constexpr int GATE_START_HIGH = 1;
inline constexpr int GATE_START_LOW = 2;

// AND Gate.
void AndGateCreate(WINDOW win);
void AndGateAddPart(WINDOW win, const char* name);
void AndGateLayout(WINDOW win, int i);
void AndGateDraw(WINDOW win, int i, const RCT* clip);
void AndGateOutline(WINDOW win, int i);
int AndGateHitTest(WINDOW win, int i, PNT p);
int AndGateDialog(WINDOW win, int i);
void AndGatePropagate(WINDOW win, Part* parts, int count, int i);
void AndGateResetAll(WINDOW win, Part* parts, int count);
void AndGateRememberDefaults(int inputs, int invert);

// OR Gate.
void OrGateCreate(WINDOW win);
void OrGateAddPart(WINDOW win, const char* name);
void OrGateLayout(WINDOW win, int i);
void OrGateDraw(WINDOW win, int i, const RCT* clip);
void OrGateOutline(WINDOW win, int i);
int OrGateHitTest(WINDOW win, int i, PNT p);
int OrGateDialog(WINDOW win, int i);
void OrGatePropagate(WINDOW win, Part* parts, int count, int i);
void OrGateResetAll(WINDOW win, Part* parts, int count);
void OrGateRememberDefaults(int inputs, int invert);

// Exclusive OR Gate.
void ExclusiveOrGateCreate(WINDOW win);
void ExclusiveOrGateAddPart(WINDOW win, const char* name);
void ExclusiveOrGateLayout(WINDOW win, int i);
void ExclusiveOrGateDraw(WINDOW win, int i, const RCT* clip);
void ExclusiveOrGateOutline(WINDOW win, int i);
int ExclusiveOrGateHitTest(WINDOW win, int i, PNT p);
int ExclusiveOrGateDialog(WINDOW win, int i);
int32_t ExclusiveOrGateDialogHandler(WINDOW win, EVENT* ev);
void ExclusiveOrGatePropagate(WINDOW win, Part* parts, int count, int i);

// The status line of all three: "%d) %s output = %.1f (%s)".
void GateDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);

// The family's registration rows and hooks (logic family start-up).
void RegisterLogicGates();
