// The Inverter and the two constant logic sources, True and False. True and
// False give their value at every reset of the circuit (the source
// evaluation) and have no evaluation of their own besides; the terminal of
// either sits on the side the user picks.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int INVERTER_TYPE = 41;
inline constexpr int TRUE_TYPE = 35;
inline constexpr int FALSE_TYPE = 36;

void InverterCreate(WINDOW win);
void InverterAddPart(WINDOW win, const char* name);
void InverterLayout(WINDOW win, int i);
void InverterDraw(WINDOW win, int i, const RCT* clip);
void InverterOutline(WINDOW win, int i);
int InverterHitTest(WINDOW win, int i, PNT p);
int InverterDialog(WINDOW win, int i);
void InverterPropagate(WINDOW win, Part* parts, int count, int i);

void TrueCreate(WINDOW win);
void TrueLayout(WINDOW win, int i);
void TrueDraw(WINDOW win, int i, const RCT* clip);
void TrueOutline(WINDOW win, int i);
int TrueHitTest(WINDOW win, int i, PNT p);
int TrueDialog(WINDOW win, int i);
void TrueResetInit(WINDOW win, Part* parts, int count, int i);
void SaveTrueDirection(int direction);

void FalseCreate(WINDOW win);
void FalseLayout(WINDOW win, int i);
void FalseDraw(WINDOW win, int i, const RCT* clip);
void FalseOutline(WINDOW win, int i);
int FalseHitTest(WINDOW win, int i, PNT p);
int FalseDialog(WINDOW win, int i);
void FalseResetInit(WINDOW win, Part* parts, int count, int i);
void SaveFalseDirection(int direction);

// The triangle test of the False body whose top edge runs through (x, y).
bool FalseOutsideTriangle(int x, int y, PNT p);

void RegisterLogicSources();
