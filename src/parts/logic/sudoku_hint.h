// The Sudoku Hint: a 9 x 9 puzzle array in, one step towards its solution
// out (row, column, digit and how it was found, or a rule the grid breaks).
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SUDOKUHINT_TYPE = 216;

void RegisterSudokuHintPart();
void SudokuHintCreate(WINDOW win);
void SudokuHintAddPart(WINDOW win, const char* name, bool place);
void SudokuHintLayout(WINDOW win, int i);
void SudokuHintDraw(WINDOW win, int i, const RCT* clip);
void SudokuHintOutline(WINDOW win, int i);
int SudokuHintHitTest(WINDOW win, int i, PNT pt);
int SudokuHintDialog(WINDOW win, int i);
void SudokuHintPropagate(WINDOW win, Part* parts, int count, int i);
