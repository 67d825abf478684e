// The Function part: one of the function table's 51 functions of one or two
// inputs (arrays cell by cell), chosen by its own catalog entry or in the
// Function dialog.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int FUNCTION_TYPE = 33;

// Creates a part computing the function of table row `row` (0..50) and makes
// it the row the dialog proposes next.
void FunctionAddByRow(WINDOW win, int row);
// Creates a part computing the last chosen row.
void FunctionAdd(WINDOW win);
// Terminals for 1 or 2 inputs (the output is pin `inputs`); any other count
// changes nothing.
void FunctionSetPins(Part* parts, int i, int inputs);
int FunctionDialog(WINDOW win, int i);
void FunctionLayout(WINDOW win, int i);
void FunctionDraw(WINDOW win, int i, const RCT* clip);
void FunctionOutline(WINDOW win, int i);
int FunctionHitTest(WINDOW win, int i, PNT p);
void FunctionPropagate(WINDOW win, Part* parts, int count, int i);
// The Random Number's draw at each clock tick.
void FunctionTick(WINDOW win, Part* parts, int count, int i);
// The row the dialog proposes for a new part.
int FunctionLastRow();

void RegisterFunctionPart();
