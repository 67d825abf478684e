// One next move for a 9 x 9 Sudoku grid held in an array: a forced cell and
// its digit with the way it was found, or a code for a grid that breaks the
// rules (-2 a row, -1 a column or box) or is full (-4).
#pragma once

inline constexpr int SUDOKU_HIDDEN_SINGLE = 256;
inline constexpr int SUDOKU_AFTER_REDUCTION = 0;
inline constexpr int SUDOKU_NAKED_SINGLE = 128;
inline constexpr int SUDOKU_ROW_REPEAT = -2;
inline constexpr int SUDOKU_COLUMN_OR_BOX_REPEAT = -1;
inline constexpr int SUDOKU_FULL = -4;

int SudokuBoxOf(int row, int column);
int SudokuBoxCellRow(int box, int k);
int SudokuBoxCellCol(int box, int k);

// results: row, column, digit, code. False (results -1 each when a grid was
// read) for a value that is no 9 x 9 array or a grid without a hint; for a
// value that is no such array the results are left untouched.
bool SudokuHintOp(double grid, double results[4]);
// The same on 81 cells, cells[r][c]; any value outside 1..9 is empty.
bool SudokuHintCells(const int cells[9][9], double results[4]);
