// Add, Subtract, Multiply and Divide: two inputs on the left of a
// right-pointing triangle and the result at its apex. Numbers combine as
// doubles; an array on either input is combined element by element into an
// array the part owns. Each type registers a full part class record.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int ADDER_TYPE = 25;
inline constexpr int MULTIPLIER_TYPE = 26;
inline constexpr int SUBTRACT_TYPE = 52;
inline constexpr int DIVIDER_TYPE = 82;

const PartClass* AdderClassInit();
const PartClass* SubtracterClassInit();
const PartClass* MultiplierClassInit();
const PartClass* DividerClassInit();

void AdderCreate(WINDOW win, int variant);
void AdderLayout(WINDOW win, int i);
void AdderDraw(WINDOW win, int i, const RCT* clip);
void AdderOutline(WINDOW win, int i);
int AdderHitTest(WINDOW win, int i, PNT p);
int AdderDialog(WINDOW win, int i);
void AdderPropagate(WINDOW win, Part* parts, int count, int i);
void AdderDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
void AdderPinText(WINDOW win, int i, int pin, char* text, int size);

void SubtracterCreate(WINDOW win, int variant);
void SubtracterLayout(WINDOW win, int i);
void SubtracterDraw(WINDOW win, int i, const RCT* clip);
void SubtracterOutline(WINDOW win, int i);
int SubtracterHitTest(WINDOW win, int i, PNT p);
int SubtracterDialog(WINDOW win, int i);
void SubtracterPropagate(WINDOW win, Part* parts, int count, int i);
void SubtracterDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);

void MultiplierCreate(WINDOW win, int variant);
void MultiplierLayout(WINDOW win, int i);
void MultiplierDraw(WINDOW win, int i, const RCT* clip);
void MultiplierOutline(WINDOW win, int i);
int MultiplierHitTest(WINDOW win, int i, PNT p);
int MultiplierDialog(WINDOW win, int i);
void MultiplierPropagate(WINDOW win, Part* parts, int count, int i);
void MultiplierDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);

void DividerCreate(WINDOW win, int variant);
void DividerLayout(WINDOW win, int i);
void DividerDraw(WINDOW win, int i, const RCT* clip);
void DividerOutline(WINDOW win, int i);
int DividerHitTest(WINDOW win, int i, PNT p);
int DividerDialog(WINDOW win, int i);
void DividerPropagate(WINDOW win, Part* parts, int count, int i);
void DividerDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);
