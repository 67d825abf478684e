// The Constant Offset: adds its setting to the value on its input. A round
// part with the setting in its middle and, with its dial, a knob the user
// turns with the mouse while the circuit runs, built like the Constant's.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int OFFSET_TYPE = 137;

const PartClass* ConstantOffsetClassInit();

void ConstantOffsetCreate(WINDOW win, int variant);
void ConstantOffsetLayout(WINDOW win, int i);
void ConstantOffsetDraw(WINDOW win, int i, const RCT* clip);
void ConstantOffsetOutline(WINDOW win, int i);
int ConstantOffsetHitTest(WINDOW win, int i, PNT p);
int ConstantOffsetDialog(WINDOW win, int i);
void ConstantOffsetPropagate(WINDOW win, Part* parts, int count, int i);
void ConstantOffsetDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void ConstantOffsetMouse(WINDOW win, int i, PNT p);
void ConstantOffsetStepTurns(WINDOW win, Part* parts, int i, int hitCode);
