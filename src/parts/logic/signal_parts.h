// Parts that shape signals over time: the One Shot (a pulse at each rising
// edge), the Analog Latch (holds values while its trigger says so), the PID
// Controller (a feedback controller run by the clock) and the Linear Filter
// (a finite impulse response filter of a sampled signal).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int ONESHOT_TYPE = 54;
inline constexpr int LINEARFILTER_TYPE = 222;
inline constexpr int PIDCONTROLLER_TYPE = 244;
inline constexpr int ANALOGLATCH_TYPE = 333;

// Pairs an Analog Latch record can hold (2 x 16 + 1 = 33 terminals).
inline constexpr int ANALOGLATCH_MAX_PAIRS = 16;

int OneShotDialog(WINDOW win, int i);
void OneShotLayout(WINDOW win, int i);
void OneShotDraw(WINDOW win, int i, const RCT* clip);
void OneShotOutline(WINDOW win, int i);
int OneShotHitTest(WINDOW win, int i, PNT p);
void OneShotResetAll(WINDOW win, Part* parts, int count);
void OneShotTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void OneShotPropagate(WINDOW win, Part* parts, int count, int i);
// The label drawn on the body ("P", "S 0.25", "R 10").
void OneShotLabel(const Part& p, char* text, int size);

void AnalogLatchCreate(WINDOW win);
bool AnalogLatchSetPinCount(WINDOW win, int i, int n);
int AnalogLatchDialog(WINDOW win, int i);
void AnalogLatchLayout(WINDOW win, int i);
void AnalogLatchDraw(WINDOW win, int i, const RCT* clip);
void AnalogLatchOutline(WINDOW win, int i);
int AnalogLatchHitTest(WINDOW win, int i, PNT p);
void AnalogLatchPropagate(WINDOW win, Part* parts, int count, int i);
// The pairs of a latch record, from its terminal count.
int AnalogLatchPairs(const Part& p);

void PidControllerCreate(WINDOW win);
int PidControllerDialog(WINDOW win, int i);
void PidControllerLayout(WINDOW win, int i);
void PidControllerDraw(WINDOW win, int i, const RCT* clip);
void PidControllerOutline(WINDOW win, int i);
int PidControllerHitTest(WINDOW win, int i, PNT p);
void PidControllerResetAll(WINDOW win, Part* parts, int count);
void PidControllerTick(Part* parts, int i, double dt);
void PidControllerPropagate(WINDOW win, Part* parts, int count, int i);

void LinearFilterCreate(WINDOW win);
int LinearFilterDialog(WINDOW win, int i);
void LinearFilterLayout(WINDOW win, int i);
void LinearFilterDraw(WINDOW win, int i, const RCT* clip);
void LinearFilterOutline(WINDOW win, int i);
int LinearFilterHitTest(WINDOW win, int i, PNT p);
void LinearFilterResetAll(WINDOW win, Part* parts, int count);
void LinearFilterPropagate(WINDOW win, Part* parts, int count, int i);
void LinearFilterTick(WINDOW win, Part* parts, int i, int count, double dt);

// The buttons of the dialogs numbered 12 "OK", 13 "Cancel", 14 "Delete":
// closing is Cancel and keys do nothing. True when the dialog ended (it is
// then gone) with *result one of PART_DIALOG_OK, _CANCEL, _DELETE.
bool SignalDialogButtonEvent(WINDOW dlg, const EVENT* ev, int* result);
// Hit test of a part whose body rectangle setBody computes from its point.
int SignalBodyHitTest(WINDOW win, int i, PNT pt, void (*setBody)(Part& p, int x, int y));
// The point of a part these types place at the scroll origin plus (100, 150).
void SignalPartPlaceFurther(Part& p);

void RegisterSignalParts();
