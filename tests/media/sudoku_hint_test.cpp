// The Sudoku hint: the rule checks, the codes of each kind of step, refused
// arrays, and a real puzzle solved hint by hint, every hint checked against
// the solution a plain backtracking search finds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "media/sudoku_hint.h"

namespace {

using Grid = int[9][9];

// Reads 81 characters row by row: '.' becomes 0 for an empty cell, and any other character is
// taken as a digit.
void Parse(const char* text, Grid g) {
  for (int k = 0; k < 81; ++k) g[k / 9][k % 9] = text[k] == '.' ? 0 : text[k] - '0';
}

// True when v is absent from row r, column c and the 3 x 3 box. k walks the box as (k / 3, k % 3)
// from its top-left corner; r = 4, c = 7 gives corner (3, 6).
bool Fits(const Grid g, int r, int c, int v) {
  for (int k = 0; k < 9; ++k) {
    if (g[r][k] == v || g[k][c] == v) return false;
    if (g[(r / 3) * 3 + k / 3][(c / 3) * 3 + k % 3] == v) return false;
  }
  return true;
}

// Depth-first backtracking on the first empty cell in row-major order. It returns false when no
// digit fits there, so the caller undoes its own choice; a grid with no empty cell returns true.
bool Solve(Grid g) {
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      if (g[r][c]) continue;
      for (int v = 1; v <= 9; ++v)
        if (Fits(g, r, c, v)) {
          g[r][c] = v;
          if (Solve(g)) return true;
          g[r][c] = 0;
        }
      return false;
    }
  return true;
}

// A puzzle with one solution.
constexpr const char* kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";

struct Result {
  double r, c, d, code;
  bool ok;
};

Result Hint(const Grid g) {
  // Preset to 7 so the tests can see which outputs SudokuHintCells writes.
  double out[4] = {7, 7, 7, 7};
  const bool ok = SudokuHintCells(g, out);
  return {out[0], out[1], out[2], out[3], ok};
}

TEST(SudokuHint, HintsSolveARealPuzzleOneCorrectCellAtATime) {
  Grid g, solution;
  Parse(kPuzzle, g);
  std::memcpy(solution, g, sizeof g);
  ASSERT_TRUE(Solve(solution));
  int steps = 0;
  for (;;) {
    const Result h = Hint(g);
    // Every hint must fill an empty cell with the solution's digit. kPuzzle has 30 givens, so 81 -
    // 30 = 51 steps end at SUDOKU_FULL.
    if (h.code == SUDOKU_FULL) break;
    ASSERT_TRUE(h.ok) << "no hint after " << steps << " steps";
    ASSERT_TRUE(h.code == SUDOKU_HIDDEN_SINGLE || h.code == SUDOKU_AFTER_REDUCTION || h.code == SUDOKU_NAKED_SINGLE);
    const int r = static_cast<int>(h.r), c = static_cast<int>(h.c);
    ASSERT_EQ(g[r][c], 0) << "a hint for a filled cell";
    ASSERT_EQ(h.d, solution[r][c]) << r << "," << c;
    g[r][c] = static_cast<int>(h.d);
    ++steps;
  }
  EXPECT_EQ(steps, 51);
  EXPECT_EQ(0, std::memcmp(g, solution, sizeof g));
}

TEST(SudokuHint, RulesFullGridsAndTheKindsOfStep) {
  Grid solved;
  Parse(kPuzzle, solved);
  ASSERT_TRUE(Solve(solved));
  Grid g;
  std::memcpy(g, solved, sizeof g);
  Result h = Hint(g);
  EXPECT_TRUE(h.ok);
  EXPECT_EQ(h.code, SUDOKU_FULL);
  EXPECT_EQ(h.r, -1);
  // One cell missing: a hidden single of that digit, whatever stands there.
  for (int junk : {0, 10, -3}) {
    std::memcpy(g, solved, sizeof g);
    g[4][6] = junk;
    h = Hint(g);
    EXPECT_EQ(h.code, SUDOKU_HIDDEN_SINGLE) << junk;
    EXPECT_EQ(h.r, 4);
    EXPECT_EQ(h.c, 6);
    EXPECT_EQ(h.d, solved[4][6]);
  }
  // Two 5s in row 3 at columns 2 and 7.
  Grid empty = {};
  std::memcpy(g, empty, sizeof g);
  g[3][2] = g[3][7] = 5;
  // With a repeated digit, the later of the two cells in reading order is reported, here column 7.
  h = Hint(g);
  EXPECT_EQ(h.r, 3);
  EXPECT_EQ(h.c, 7);
  EXPECT_EQ(h.d, 5);
  EXPECT_EQ(h.code, SUDOKU_ROW_REPEAT);
  // Twice in a column, and twice in a box only.
  std::memcpy(g, empty, sizeof g);
  g[1][4] = g[6][4] = 8;
  h = Hint(g);
  EXPECT_EQ(h.r, 6);
  EXPECT_EQ(h.code, SUDOKU_COLUMN_OR_BOX_REPEAT);
  std::memcpy(g, empty, sizeof g);
  g[0][0] = g[2][1] = 3;
  h = Hint(g);
  // The box repeat at (0, 0) and (2, 1) also reports the later cell, (2, 1).
  EXPECT_EQ(h.r, 2);
  EXPECT_EQ(h.c, 1);
  EXPECT_EQ(h.code, SUDOKU_COLUMN_OR_BOX_REPEAT);
  // Nothing given: no step.
  std::memcpy(g, empty, sizeof g);
  h = Hint(g);
  // On an empty grid the call fails and writes -1 into the outputs.
  EXPECT_FALSE(h.ok);
  EXPECT_EQ(h.r, -1);
  EXPECT_EQ(h.code, -1);
}

TEST(SudokuHint, OnlyA9By9ArrayIsRead) {
  // Starts from an empty array list so ids from other tests do not interfere.
  ArrayListResetForTests();
  ArrayListInit();
  auto make = [](int dims, const int32_t* sizes) {
    const int t = ArrayNew(1, dims, sizes, "L");
    // If ArrayNew fails, NOVALUE stands in, so the call is still refused.
    return t < 0 ? NOVALUE : ArrayRecordAt(t).id;
  };
  const int32_t nine[2] = {9, 9}, short9[2] = {9, 8}, deep[3] = {9, 9, 1};
  const double grid = make(2, nine);
  int t = -1;
  ASSERT_TRUE(ArrayFind(grid, &t));
  Grid g;
  Parse(kPuzzle, g);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) ArraySetValue(t, r + 9 * c, 0, g[r][c]);
  double out[4] = {7, 7, 7, 7};
  EXPECT_TRUE(SudokuHintOp(grid, out));
  const Result direct = Hint(g);
  EXPECT_EQ(out[0], direct.r);
  EXPECT_EQ(out[1], direct.c);
  EXPECT_EQ(out[2], direct.d);
  // A 9 x 8 array, a 9 x 9 x 1 array and a number that names no array must all be refused, leaving
  // the outputs untouched.
  for (double refused : {make(2, short9), make(3, deep), 12.0}) {
    double keep[4] = {7, 7, 7, 7};
    EXPECT_FALSE(SudokuHintOp(refused, keep));
    EXPECT_EQ(keep[0], 7.0) << "left untouched";
  }
  ArrayListResetForTests();
}

}  // namespace
