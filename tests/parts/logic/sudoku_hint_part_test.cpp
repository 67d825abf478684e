// The Sudoku Hint part: a puzzle array on its input, the step on its four
// outputs, -1 on all of them for anything that is no puzzle.
#include <gtest/gtest.h>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "parts/logic/parts_fixture.h"
#include "parts/logic/sudoku_hint.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class SudokuHintPart : public PartsTest {
 protected:
  int Fed(double input) {
    const int k = Place(SUDOKUHINT_TYPE, 400, 300);
    Wire(ConstantAt(input, 100, 300), 0, k, 0);
    Rebuild();
    return k;
  }
  void Expect(int k, double r, double c, double d, double type) {
    EXPECT_EQ(Out(k, 1), r);
    EXPECT_EQ(Out(k, 2), c);
    EXPECT_EQ(Out(k, 3), d);
    EXPECT_EQ(Out(k, 4), type);
  }
};

TEST_F(SudokuHintPart, StepsRuleBreaksAndNoPuzzle) {
  const double grid = MakeArray2(9, 9, 0.0);
  int t = -1;
  ASSERT_TRUE(ArrayFind(grid, &t));
  ArraySetValue(t, 0 + 9 * 2, 0, 5);  // row 0, column 2
  ArraySetValue(t, 0 + 9 * 7, 0, 5);  // row 0, column 7
  ArrayChanged(t);
  Expect(Fed(grid), 0, 7, 5, -2);
  Clear();
  Expect(Fed(MakeArray2(9, 8, 0.0)), -1, -1, -1, -1);
  Clear();
  Expect(Fed(3.0), -1, -1, -1, -1);
  Clear();
  // Unconnected, it still publishes.
  const int k = Place(SUDOKUHINT_TYPE, 400, 300);
  Rebuild();
  SudokuHintPropagate(win, ws.parts, ws.partCount, k);
  Expect(k, -1, -1, -1, -1);
  EXPECT_TRUE(P(k).hasValue);
  // Enter leaves the dialog open; Escape cancels it as its Cancel button
  // does; Cancel and closing keep the part unchanged.
  const struct {
    XvtDlgScript script;
    int result;
  } kEndings[] = {{XvtDlgScript().Key(K_ENTER).Press(13), 0},
                  {XvtDlgScript().Key(K_ESC).Press(12), 0},
                  {XvtDlgScript().Close(), 0}};
  for (const auto& e : kEndings) {
    xvt_test_script_dialog(8171, e.script);
    EXPECT_EQ(SudokuHintDialog(win, k), e.result);
    EXPECT_EQ(count(), 1);
  }
  // OK keeps the part, Delete removes it.
  xvt_test_script_dialog(8171, XvtDlgScript().Press(12));
  EXPECT_EQ(SudokuHintDialog(win, k), 1);
  EXPECT_EQ(count(), 1);
  xvt_test_script_dialog(8171, XvtDlgScript().Press(14));
  EXPECT_EQ(SudokuHintDialog(win, k), 1);
  EXPECT_EQ(count(), 0);
}

}  // namespace
