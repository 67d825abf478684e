// Sum and Product: captures at strobe edges (2.0 is neither low nor high),
// the reset level of 5.0, the Product's fresh start from 0, a missing
// captured value, and the reset hook with a wired or unwired reset input.
#include <gtest/gtest.h>

#include <string>

#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/accumulators.h"
#include "parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Each step is one propagation: the value, strobe and reset levels the sources drive, and the
// output expected on terminal 1 afterwards.
struct Step {
  double value;
  double strobe;
  double reset;
  double out;
};

class Accumulators : public PartsTest {
 protected:
  // Links value, strobe, reset and start sources to terminals 0, 2, 3 and 4. All steps share one
  // bench, so each step sees the levels the one before left behind, which is what edge detection
  // needs.
  void RunSteps(int type, double start, const std::vector<Step>& steps) {
    Bench b;
    const int acc = b.Add(type);
    const int v = b.Source(0.0), s = b.Source(0.0), r = b.Source(0.0), st = b.Source(start);
    b.Link(acc, 0, v);
    b.Link(acc, 2, s);
    b.Link(acc, 3, r);
    b.Link(acc, 4, st);
    for (size_t k = 0; k < steps.size(); ++k) {
      SCOPED_TRACE(k);
      b[v].term[0].value = steps[k].value;
      b[v].hasValue = 1;  // a driver of several outputs may hold NOVALUE on one
      b[s].term[0].value = steps[k].strobe;
      b[r].term[0].value = steps[k].reset;
      // Only the accumulator is propagated; the sources' values are written directly above.
      PropagatePart(NULL_WIN, b.data(), b.count(), acc);
      EXPECT_EQ(b[acc].term[1].value, steps[k].out);
    }
  }
};

// Traced: 0→5 adds 1; 0→5 adds 2 for 3; 0→5 adds 4 for 7. The last step, still high, adds nothing.
TEST_F(Accumulators, SumCaptures) {
  RunSteps(SUM_TYPE, 0.0,
           {{1.0, 5.0, 0.0, 1.0}, {2.0, 0.0, 0.0, 1.0}, {2.0, 5.0, 0.0, 3.0}, {4.0, 0.0, 0.0, 3.0},
            {4.0, 5.0, 0.0, 7.0}, {4.0, 5.0, 0.0, 7.0}});
  // 0, 2.0, 5.0 captures nothing.
  RunSteps(SUM_TYPE, 0.0, {{1.0, 0.0, 0.0, 0.0}, {1.0, 2.0, 0.0, 0.0}, {1.0, 5.0, 0.0, 0.0}});
}

TEST_F(Accumulators, ResetLevels) {
  // With a start of 10, the reset holds the output at 10, and it counts on only after a fresh
  // low-to-high strobe: 10 + 1 = 11.
  RunSteps(SUM_TYPE, 10.0,
           {{1.0, 5.0, 3.0, 1.0},     // a logic true is no reset
            {1.0, 0.0, 5.0, 10.0},    // 5.0 resets to the start
            {1.0, 5.0, 5.0, 10.0},    // and holds it
            {1.0, 5.0, 0.0, 10.0},    // released while high: no capture yet
            {1.0, 0.0, 0.0, 10.0},
            {1.0, 5.0, 0.0, 11.0}});
}

TEST_F(Accumulators, ProductStartsFromTheCapturedValue) {
  // Traced: 3, then 3 × 2 = 6; capturing 0 gives 0, and the next capture of 5 gives 5, not 0 × 5.
  RunSteps(PRODUCT_TYPE, 0.0,
           {{3.0, 5.0, 0.0, 3.0}, {2.0, 0.0, 0.0, 3.0}, {2.0, 5.0, 0.0, 6.0}, {0.0, 0.0, 0.0, 6.0},
            {0.0, 5.0, 0.0, 0.0}, {5.0, 0.0, 0.0, 0.0}, {5.0, 5.0, 0.0, 5.0}});
}

TEST_F(Accumulators, MissingValueGivesNoValueUntilReset) {
  // Once NOVALUE is captured, later captures of 2 keep NOVALUE; only the 5.0 reset returns the
  // start value 0.
  RunSteps(SUM_TYPE, 0.0,
           {{1.0, 5.0, 0.0, 1.0}, {NOVALUE, 0.0, 0.0, 1.0}, {NOVALUE, 5.0, 0.0, NOVALUE},
            {2.0, 0.0, 0.0, NOVALUE}, {2.0, 5.0, 0.0, NOVALUE}, {2.0, 0.0, 5.0, 0.0}});
}

TEST_F(Accumulators, ValueWithoutDriverStopsEvaluation) {
  Bench b;
  const int acc = b.Add(SUM_TYPE);
  // Unlike RunSteps, the value source here is not marked as having a value.
  const int v = b.Source(NOVALUE), s = b.Source(5.0);
  b.Link(acc, 0, v);
  b.Link(acc, 2, s);
  PropagatePart(NULL_WIN, b.data(), b.count(), acc);
  EXPECT_FALSE(b[acc].hasValue);
  EXPECT_EQ(b[acc].term[1].value, 0.0);
}

TEST_F(Accumulators, ResetHookSetsTheStartUnlessTheResetIsWired) {
  // Rebuild runs the reset hook. It copies the start constant 4 into held[1] and the output only
  // when terminal 3 has no wire. Clear empties the desk between passes.
  for (bool wired : {false, true}) {
    SCOPED_TRACE(wired);
    auto constant = [&](double v, int x, int y) {
      const int k = Place(CONSTANT_TYPE, x, y);
      P(k).choice = 0;
      P(k).setting = v;
      ConstantLayout(win, k);
      return k;
    };
    const int acc = Place(SUM_TYPE, 300, 300);
    Wire(constant(4.0, 200, 200), 0, acc, 4);
    if (wired) Wire(constant(0.0, 300, 420), 0, acc, 3);
    Rebuild();
    EXPECT_EQ(P(acc).held[1], wired ? 0.0 : 4.0);
    EXPECT_EQ(Out(acc, 1), wired ? 0.0 : 4.0);
    Clear();
  }
}

TEST_F(Accumulators, DialogsAndStatus) {
  const int s = Place(SUM_TYPE, 300, 300);
  const int p = Place(PRODUCT_TYPE, 500, 300);
  EXPECT_EQ(P(s).x[0], 300);
  char text[562];
  SumDescribe(win, s, 0, PNT{}, text, sizeof text);
  EXPECT_STREQ(text, "0) Sum value = 0");
  xvt_test_script_dialog(4683, XvtDlgScript().Key(K_ESC));
  EXPECT_EQ(ProductDialog(win, p), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Pi Settings");
  // Button 3 returns 1 and removes the Sum, leaving the Product alone.
  xvt_test_script_dialog(4283, XvtDlgScript().Press(3));
  EXPECT_EQ(SumDialog(win, s), 1);
  EXPECT_EQ(count(), 1);
}

}  // namespace
