/*
 * Finds one next move in a 9 x 9 Sudoku grid. The grid is first checked for a digit repeated in a
 * row, column or box, and then for being full. Otherwise each digit from 1 to 9 in turn gets a map
 * of the empty cells it could take, which is searched for a line or box with a single place, first
 * as it is, then after box-line reduction, then after the pair rules. When no digit yields a cell,
 * each empty cell is checked for exactly one digit absent from its row, column and box.
 */
#include "media/sudoku_hint.h"

#include "arrays/arraylist.h"
#include "arrays/element_access.h"

namespace {

using Map = bool[9][9];

// Only 1..9 are digits; 0, negatives and larger values all mean an empty cell.
bool Given(int v) { return v >= 1 && v <= 9; }

// The layout of results: row, column, digit, code.
void Set(double results[4], int r, int c, int d, int code) {
  results[0] = r;
  results[1] = c;
  results[2] = d;
  results[3] = code;
}

// The first row, else column, else box with exactly one candidate.
bool FindHiddenSingle(const Map& m, int* row, int* col) {
  // A row with one candidate forces the digit there. Rows are searched before columns and columns
  // before boxes, so the first such line in that order wins.
  for (int r = 0; r < 9; ++r) {
    int n = 0, at = 0;
    for (int c = 0; c < 9; ++c)
      if (m[r][c]) ++n, at = c;
    if (n == 1) return *row = r, *col = at, true;
  }
  for (int c = 0; c < 9; ++c) {
    int n = 0, at = 0;
    for (int r = 0; r < 9; ++r)
      if (m[r][c]) ++n, at = r;
    if (n == 1) return *row = at, *col = c, true;
  }
  for (int b = 0; b < 9; ++b) {
    int n = 0, at = 0;
    for (int k = 0; k < 9; ++k)
      if (m[SudokuBoxCellRow(b, k)][SudokuBoxCellCol(b, k)]) ++n, at = k;
    if (n == 1) return *row = SudokuBoxCellRow(b, at), *col = SudokuBoxCellCol(b, at), true;
  }
  return false;
}

// When all of a box's candidates share one row (column), the rest of that
// row (column) outside the box holds none.
void BoxLineReduction(Map& m) {
  // m is changed in place, so a later box sees what an earlier box removed.
  for (int b = 0; b < 9; ++b) {
    const int r0 = (b / 3) * 3, c0 = (b % 3) * 3;
    // rows and cols hold bits 0..2 for the box's lines that have candidates; lastRow and lastCol
    // are the absolute row and column where such a line was first seen.
    int rows = 0, cols = 0, lastRow = -1, lastCol = -1;
    for (int k = 0; k < 9; ++k) {
      const int r = SudokuBoxCellRow(b, k), c = SudokuBoxCellCol(b, k);
      if (!m[r][c]) continue;
      if (!(rows & (1 << (r - r0)))) rows |= 1 << (r - r0), lastRow = r;
      if (!(cols & (1 << (c - c0)))) cols |= 1 << (c - c0), lastCol = c;
    }
    // A box with no candidate, because the digit is already in it or its cells are filled,
    // constrains nothing.
    if (rows == 0) continue;
    // rows is nonzero here, so clearing its lowest bit gives zero only when a single bit is set.
    // Candidates only in row r0 + 1 give rows = 2 and 2 & 1 = 0, so row lastRow loses its
    // candidates outside the box's three columns.
    if ((rows & (rows - 1)) == 0)
      for (int c = 0; c < 9; ++c)
        if (c < c0 || c >= c0 + 3) m[lastRow][c] = false;
    if ((cols & (cols - 1)) == 0)
      for (int r = 0; r < 9; ++r)
        if (r < r0 || r >= r0 + 3) m[r][lastCol] = false;
  }
}

// Bit mask of the box's lines (rows when byRow, else columns, counted 0..2
// within the box) that hold candidates.
int LineMask(const Map& m, int box, bool byRow) {
  int mask = 0;
  for (int k = 0; k < 9; ++k) {
    const int r = SudokuBoxCellRow(box, k), c = SudokuBoxCellCol(box, k);
    // Boxes start on multiples of 3, so r % 3 is the row within the box, the same as r - r0 above.
    if (m[r][c]) mask |= 1 << (byRow ? r % 3 : c % 3);
  }
  return mask;
}

// A GCC and Clang builtin that counts the set bits.
int BitCount(int v) { return __builtin_popcount(static_cast<unsigned>(v)); }

// Two boxes of a band (stack) whose candidates lie in the same two rows
// (columns) leave the third box none in those lines.
void PairEliminate(Map& m, int a, int b, int c, bool byRow) {
  const int ma = LineMask(m, a, byRow);
  // Only box a is tested for having two lines; box b must have exactly the same mask.
  if (BitCount(ma) != 2 || LineMask(m, b, byRow) != ma) return;
  for (int k = 0; k < 9; ++k) {
    const int r = SudokuBoxCellRow(c, k), col = SudokuBoxCellCol(c, k);
    // Every candidate of box c in those two lines is removed, leaving c only its third line.
    if (ma & (1 << (byRow ? r % 3 : col % 3))) m[r][col] = false;
  }
}

void PairRules(Map& m) {
  // Boxes a, a + 1 and a + 2 of a band share rows; each of the three calls names a different pair,
  // so every pair of the band is tried.
  for (int band = 0; band < 3; ++band) {
    const int a = band * 3, b = a + 1, c = a + 2;
    PairEliminate(m, a, b, c, true);
    PairEliminate(m, b, c, a, true);
    PairEliminate(m, c, a, b, true);
  }
  for (int stack = 0; stack < 3; ++stack) {
    // The boxes of a stack are 3 apart and share columns.
    const int a = stack, b = stack + 3, c = stack + 6;
    PairEliminate(m, a, b, c, false);
    PairEliminate(m, b, c, a, false);
    PairEliminate(m, c, a, b, false);
  }
}

}  // namespace

// Row 4, column 7 lies in box 3 + 2 = 5; cell k = 4 of box 5 is row 3 + 1 = 4, column 6 + 1 = 7,
// the same cell.
int SudokuBoxOf(int row, int column) { return (row / 3) * 3 + column / 3; }
int SudokuBoxCellRow(int box, int k) { return (box / 3) * 3 + k / 3; }
int SudokuBoxCellCol(int box, int k) { return (box % 3) * 3 + k % 3; }

bool SudokuHintCells(const int cells[9][9], double results[4]) {
  // The rules first: a repeated digit is reported where it repeats.
  for (int r = 0; r < 9; ++r) {
    // Bit v marks digit v, so bits 1..9 are used; a repeat is reported at its later cell.
    int seen = 0;
    for (int c = 0; c < 9; ++c) {
      const int v = cells[r][c];
      if (!Given(v)) continue;
      if (seen & (1 << v)) return Set(results, r, c, v, SUDOKU_ROW_REPEAT), true;
      seen |= 1 << v;
    }
  }
  for (int c = 0; c < 9; ++c) {
    int seen = 0;
    for (int r = 0; r < 9; ++r) {
      const int v = cells[r][c];
      if (!Given(v)) continue;
      // Columns and boxes share one code. Rows are checked first, so a grid with a row repeat
      // reports that even if it also repeats elsewhere.
      if (seen & (1 << v)) return Set(results, r, c, v, SUDOKU_COLUMN_OR_BOX_REPEAT), true;
      seen |= 1 << v;
    }
  }
  for (int b = 0; b < 9; ++b) {
    int seen = 0;
    for (int k = 0; k < 9; ++k) {
      const int r = SudokuBoxCellRow(b, k), c = SudokuBoxCellCol(b, k), v = cells[r][c];
      if (!Given(v)) continue;
      if (seen & (1 << v)) return Set(results, r, c, v, SUDOKU_COLUMN_OR_BOX_REPEAT), true;
      seen |= 1 << v;
    }
  }
  bool anyEmpty = false;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) anyEmpty = anyEmpty || !Given(cells[r][c]);
  // Checked only after the rules, so a full grid with a repeat reports the repeat.
  if (!anyEmpty) return Set(results, -1, -1, -1, SUDOKU_FULL), true;

  for (int d = 1; d <= 9; ++d) {
    // The map is rebuilt from scratch for each digit, since the reductions change it.
    Map m;
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) m[r][c] = !Given(cells[r][c]);
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) {
        if (cells[r][c] != d) continue;
        // Each placed d clears its row, column and box, leaving m true only where d may still go.
        for (int k = 0; k < 9; ++k) {
          m[r][k] = false;
          m[k][c] = false;
          const int b = SudokuBoxOf(r, c);
          m[SudokuBoxCellRow(b, k)][SudokuBoxCellCol(b, k)] = false;
        }
      }
    int row = 0, col = 0;
    // A single found before any reduction has its own code; after either reduction the code is
    // SUDOKU_AFTER_REDUCTION, which is 0.
    if (FindHiddenSingle(m, &row, &col)) return Set(results, row, col, d, SUDOKU_HIDDEN_SINGLE), true;
    BoxLineReduction(m);
    if (FindHiddenSingle(m, &row, &col)) return Set(results, row, col, d, SUDOKU_AFTER_REDUCTION), true;
    PairRules(m);
    if (FindHiddenSingle(m, &row, &col)) return Set(results, row, col, d, SUDOKU_AFTER_REDUCTION), true;
  }
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      if (Given(cells[r][c])) continue;
      int present = 0;
      const int b = SudokuBoxOf(r, c);
      for (int k = 0; k < 9; ++k) {
        // The cell itself is left out of each of its three lines.
        const int inRow = k == c ? 0 : cells[r][k], inCol = k == r ? 0 : cells[k][c];
        const int br = SudokuBoxCellRow(b, k), bc = SudokuBoxCellCol(b, k);
        const int inBox = br == r && bc == c ? 0 : cells[br][bc];
        for (int v : {inRow, inCol, inBox})
          if (Given(v)) present |= 1 << v;
      }
      // 0x3FE keeps bits 1..9. When every digit but 7 is present, missing is 1 << 7 = 128, and the
      // trailing-zero count gives the digit 7.
      const int missing = ~present & 0x3FE;
      if (BitCount(missing) == 1) return Set(results, r, c, __builtin_ctz(static_cast<unsigned>(missing)), SUDOKU_NAKED_SINGLE), true;
    }
  // With no hint, every result becomes -1.
  Set(results, -1, -1, -1, -1);
  return false;
}

bool SudokuHintOp(double grid, double results[4]) {
  int t = -1;
  // A value that is no two-dimensional 9 x 9 array returns false before results are touched.
  if (!ArrayFind(grid, &t) || ArrayDimensionCountAt(t) != 2 || ArrayDimensionSizeAt(t, 0) != 9 ||
      ArrayDimensionSizeAt(t, 1) != 9)
    return false;
  int cells[9][9];
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) cells[r][c] = ArrayGetInt(t, r + 9 * c, 0);
  return SudokuHintCells(cells, results);
}
