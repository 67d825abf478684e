// The Selector: a multi-way switch under circuit control. Its Switch input
// picks which of its 2 to 30 data inputs reaches Out; an array on the
// Switch builds an array whose every cell comes from the data input that
// the Switch cell names.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SELECTOR_TYPE = 312;
inline constexpr int SELECTOR_DIALOG = 2573;
inline constexpr int SELECTOR_MIN_INPUTS = 2;
inline constexpr int SELECTOR_MAX_INPUTS = 30;

void RegisterSelectorPart();

void SelectorCreate(WINDOW win, int variant);
void SelectorLayout(WINDOW win, int i);
void SelectorDraw(WINDOW win, int i, const RCT* clip);
void SelectorOutline(WINDOW win, int i);
int SelectorHitTest(WINDOW win, int i, PNT p);
void SelectorPropagate(WINDOW win, Part* parts, int count, int i);
int SelectorDialog(WINDOW win, int i);
// The data inputs of a part, kept within 2 .. 30.
int SelectorDataInputs(const Part& p);
// The data input a Switch value selects among n.
int SelectorChoice(double switchValue, bool hasValue, int n);
