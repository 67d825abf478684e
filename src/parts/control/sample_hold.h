// The Sample Hold: its output follows the signal while the control is low
// and keeps its value while the control is high (2.0 or more, or NaN).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SAMPLEHOLD_TYPE = 53;
inline constexpr int SAMPLEHOLD_DIALOG_RESOURCE = 2773;

const PartClass* SampleHoldClass();

void SampleHoldCreate(WINDOW win, int variant);
void SampleHoldAdd(WINDOW win, const char* name);
void SampleHoldLayout(WINDOW win, int i);
void SampleHoldDraw(WINDOW win, int i, const RCT* clip);
void SampleHoldOutline(WINDOW win, int i);
int SampleHoldHitTest(WINDOW win, int i, PNT p);
void SampleHoldPropagate(WINDOW win, Part* parts, int count, int i);
void SampleHoldDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
// 1 when the part was deleted.
int SampleHoldDialog(WINDOW win, int i);
// True while a control value holds.
bool SampleHoldHolds(double control);
