// The Switch: the operator's logic input, a column of 1 to 16 toggles each
// driving one output with 5.0 (on) or 0.0 (off). A toggle-style switch stays
// where the user leaves it; a momentary one is on only while the mouse holds
// it. A key can be bound to a switch; digit keys set the number of toggles
// of a selected switch.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SWITCH_TYPE = 49;
inline constexpr int SWITCH_BUTTON = 430;
inline constexpr int SWITCH_MAX_TOGGLES = 16;

void RegisterSwitchPart();

void SwitchCreate(WINDOW win);
void SwitchLayout(WINDOW win, int i);
void SwitchDraw(WINDOW win, int i, const RCT* clip);
void SwitchOutline(WINDOW win, int i);
// 0 outside the body, 1 on a toggle's knob, 2 elsewhere (always 2 while no
// part reads the switch).
int SwitchHitTest(WINDOW win, int i, PNT p);
// The evaluation: every toggle's level on its output.
void SwitchResetInit(WINDOW win, Part* parts, int count, int i);
// Press and drag on a knob, and the release.
void SwitchMouse(WINDOW win, int i, PNT p);
void SwitchMouseUp(WINDOW win, int i);
// The bound key typed in the workspace window; inside an integrated
// circuit or icon part (no redraw, no evaluation).
void SwitchToggleAll(WINDOW win, int i);
void SwitchToggle(Part* parts, int i);
// A digit typed while the switch is selected; false for n < 1.
bool SwitchSetOutputs(WINDOW win, int i, int n);
// Stores the style of new switches (0 toggle, 1 momentary).
void SwitchSetDefault(int style);
int SwitchDialog(WINDOW win, int i);
int32_t SwitchDialogHandler(WINDOW win, EVENT* ev);
void SwitchDescribe(WINDOW win, int i, int zero, PNT p, char* text, int size);

// The number of toggles of a part, kept within 1 .. 16.
int SwitchToggleCount(const Part& p);
