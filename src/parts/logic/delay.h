// The Delay: passes its input to its output one clock tick late, so that a
// circuit can feed a value back without an unstable settle loop. While its
// control input is high it outputs its top input instead.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int DELAY_TYPE = 328;

const PartClass* DelayClassInit();

void DelayCreate(WINDOW win, int variant);
void DelayLayout(WINDOW win, int i);
void DelayDraw(WINDOW win, int i, const RCT* clip);
void DelayOutline(WINDOW win, int i);
int DelayHitTest(WINDOW win, int i, PNT p);
int DelayDialog(WINDOW win, int i);
void DelayPropagate(WINDOW win, Part* parts, int count, int i);
void DelayDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void DelayResetInit(Part* parts, int i);
void DelayTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void DelayResetAll(WINDOW win, Part* parts, int count);
