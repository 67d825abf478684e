// The Multiplex, which passes one of two data inputs to its output as its
// control says (or fades between them), and the IsDriven, which tells
// whether its input has a value.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int MULTIPLEXER_TYPE = 30;
inline constexpr int ISDRIVEN_TYPE = 234;

void MultiplexerCreate(WINDOW win);
void MultiplexerAddPart(WINDOW win, const char* name);
void MultiplexerLayout(WINDOW win, int i);
void MultiplexerDraw(WINDOW win, int i, const RCT* clip);
void MultiplexerOutline(WINDOW win, int i);
int MultiplexerHitTest(WINDOW win, int i, PNT p);
int MultiplexerDialog(WINDOW win, int i);
void MultiplexerPropagate(WINDOW win, Part* parts, int count, int i);

void IsDrivenCreate(WINDOW win);
void IsDrivenAddPart(WINDOW win, const char* name);
void IsDrivenLayout(WINDOW win, int i);
void IsDrivenDraw(WINDOW win, int i, const RCT* clip);
void IsDrivenOutline(WINDOW win, int i);
int IsDrivenHitTest(WINDOW win, int i, PNT p);
int IsDrivenDialog(WINDOW win, int i);
void IsDrivenPropagate(WINDOW win, Part* parts, int count, int i);
void IsDrivenResetAll(WINDOW win, Part* parts, int count);

void RegisterRouteParts();
