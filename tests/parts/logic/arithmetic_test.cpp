/*
 * Checks the four two-input arithmetic parts, first on a Bench and then in a placed circuit. Each
 * Bench case links source parts to terminals 0 and 1, propagates the part once and reads terminal
 * 2. The cases cover plain numbers, infinities and NaN from division, NOVALUE handling,
 * cell-by-cell arrays and the release of result arrays. Later tests cover the triangle's hit test
 * and terminal positions, the type registry, the three dialogs with their delete buttons, the
 * status and pin text, and a live Constant, Adder and Multiplier circuit driven by Run and Tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/propagate.h"
#include "parts/control/constant.h"
#include "parts/logic/arithmetic.h"
#include "parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// The expected quotient of a nonzero number over 0; its sign follows the dividend.
constexpr double kInf = std::numeric_limits<double>::infinity();

class Arithmetic : public PartsTest {};

// One table row: the part type, the values on inputs 0 and 1, and the value expected on output
// terminal 2.
struct Case {
  int type;
  double a, b, out;
};

TEST_F(Arithmetic, Numbers) {
  const Case cases[] = {
      {ADDER_TYPE, 2, 3, 5},        {SUBTRACT_TYPE, 2, 3, -1},  {MULTIPLIER_TYPE, 2, 3, 6},
      {DIVIDER_TYPE, 1, 0, kInf},   {DIVIDER_TYPE, -1, 0, -kInf}, {DIVIDER_TYPE, 6, 4, 1.5},
      {ADDER_TYPE, NOVALUE, 0, NOVALUE},  // a driven NOVALUE enters as the number it is
  };
  for (const Case& c : cases) {
    Bench b;
    const int part = b.Arithmetic(c.type);
    // The 1.0 start values are overwritten on the next two lines, so any value, NOVALUE included,
    // reaches the part as if a driver held it.
    const int sa = b.Source(1.0), sb = b.Source(1.0);
    b[sa].term[0].value = c.a;  // drivers that hold values, whatever they are
    b[sb].term[0].value = c.b;
    b.Link(part, 0, sa);
    b.Link(part, 1, sb);
    PropagatePart(NULL_WIN, b.data(), b.count(), part);
    EXPECT_EQ(b[part].term[2].value, c.out) << c.type << " " << c.a << " " << c.b;
  }
  // 0/0 is checked on its own because NaN never compares equal, so an EXPECT_EQ against a table
  // value could not pass.
  Bench b;  // 0 / 0
  const int div = b.Arithmetic(DIVIDER_TYPE);
  b.Link(div, 0, b.Source(0.0));
  b.Link(div, 1, b.Source(0.0));
  PropagatePart(NULL_WIN, b.data(), b.count(), div);
  EXPECT_TRUE(std::isnan(b[div].term[2].value));
}

TEST_F(Arithmetic, MissingInputAndUnchangedOutput) {
  Bench b;
  const int add = b.Arithmetic(ADDER_TYPE);
  const int reader = b.Arithmetic(ADDER_TYPE);
  b.Link(add, 0, b.Source(2.0));
  b.Link(add, 1, b.Source(3.0));
  // The reader's input 0 is tied to add's output, so a change on add marks the reader for
  // propagation.
  b.Link(reader, 0, add, 2);
  PropagatePart(NULL_WIN, b.data(), b.count(), add);
  EXPECT_EQ(b[add].term[2].value, 5.0);
  // The reader was marked and settled; the same value again marks nobody.
  b[reader].needsPropagate = 0;
  // With the reader cleared and the output unchanged, this propagation must be the only call: the
  // count rises by 1, not 2.
  const uint64_t calls = PropagateCallCount();
  PropagatePart(NULL_WIN, b.data(), b.count(), add);
  EXPECT_EQ(PropagateCallCount(), calls + 1);
  // Undriving input 1 makes the sum missing: the output becomes NOVALUE and hasValue drops,
  // although input 0 still holds 2.
  b[add].term[1].driven = 0;
  PropagatePart(NULL_WIN, b.data(), b.count(), add);
  EXPECT_EQ(b[add].term[2].value, NOVALUE);
  EXPECT_FALSE(b[add].hasValue);
}

TEST_F(Arithmetic, Arrays) {
  const double a = MakeArray({1.0, 2.0, NOVALUE, 4.0});
  Bench b;
  const int div = b.Arithmetic(DIVIDER_TYPE);
  const int sa = b.Source(a), sb = b.Source(2.0);
  b.Link(div, 0, sa);
  b.Link(div, 1, sb);
  PropagatePart(NULL_WIN, b.data(), b.count(), div);
  EXPECT_EQ(Cells(b[div].term[2].value), (std::vector<double>{0.5, 1.0, NOVALUE, 2.0}));
  // Unlike the scalar case, where 1/0 gives infinity, each cell of an array divided by 0 comes out
  // as NOVALUE.
  b[sb].term[0].value = 0.0;  // an array over the number 0: no values
  PropagatePart(NULL_WIN, b.data(), b.count(), div);
  EXPECT_EQ(Cells(b[div].term[2].value), (std::vector<double>(4, NOVALUE)));
  // arraySlots[0] holds the part's result array, kept here so that its release can be checked
  // below.
  const double result = b[div].arraySlots[0];
  b[sa].term[0].value = 8.0;  // the array replaced by a number: the result array is freed
  b[sb].term[0].value = 2.0;
  PropagatePart(NULL_WIN, b.data(), b.count(), div);
  EXPECT_EQ(b[div].term[2].value, 4.0);
  EXPECT_FALSE(IsArray(result));
  // Four cells against two: mismatched lengths give a plain NOVALUE rather than an array.
  b[sa].term[0].value = a;  // arrays of different shapes
  b[sb].term[0].value = MakeArray({1.0, 2.0});
  PropagatePart(NULL_WIN, b.data(), b.count(), div);
  EXPECT_EQ(b[div].term[2].value, NOVALUE);
}

TEST_F(Arithmetic, HitTestFollowsTheTriangle) {
  const int add = Place(ADDER_TYPE, 200, 200);
  // Offsets are relative to the part's place at (200, 200): 10 px above the centre lies on the
  // triangle, 40 px below does not.
  EXPECT_EQ(AdderHitTest(win, add, PNT{200, 190}), 1);
  EXPECT_EQ(AdderHitTest(win, add, PNT{175, 225}), 0);  // inside the square, above the slope
  EXPECT_EQ(AdderHitTest(win, add, PNT{200, 240}), 0);
  // Terminals: inputs centred 35 px left and 20 px up and down, the output 35 px right.
  EXPECT_EQ(TerminalCentre(P(add), 0).h, 165);
  EXPECT_EQ(TerminalCentre(P(add), 0).v, 180);
  EXPECT_EQ(TerminalCentre(P(add), 1).v, 220);
  EXPECT_EQ(TerminalCentre(P(add), 2).h, 235);
}

TEST_F(Arithmetic, Registry) {
  const int types[] = {ADDER_TYPE, SUBTRACT_TYPE, MULTIPLIER_TYPE, DIVIDER_TYPE};
  const int buttons[] = {406, 437, 407, 472};
  const int commands[] = {411, 412, 413, 414};
  // Index k pairs a palette button and a menu command with the same type, and each command maps to
  // variant 0.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ButtonToType(buttons[k]), types[k]);
    int variant = -1;
    EXPECT_EQ(CommandToType(commands[k], &variant), types[k]);
    EXPECT_EQ(variant, 0);
    const PartClass& c = PartClassOf(types[k]);
    EXPECT_EQ(c.Connects, 1);
    EXPECT_EQ(c.Source, 0);
    // Only the Adder supplies a pin-text handler.
    EXPECT_EQ(c.PinText != nullptr, types[k] == ADDER_TYPE);
  }
}

TEST_F(Arithmetic, Dialogs) {
  const int add = Place(ADDER_TYPE, 100, 100);
  xvt_test_script_dialog(723, XvtDlgScript().Key(13));
  // A script is queued before the dialog opens; Enter returns 1 and Escape returns 0, and the part
  // stays in place either way.
  EXPECT_EQ(AdderDialog(win, add), 1);
  xvt_test_script_dialog(723, XvtDlgScript().Key(27));
  EXPECT_EQ(AdderDialog(win, add), 0);
  const int mul = Place(MULTIPLIER_TYPE, 200, 100);
  xvt_test_script_dialog(453, XvtDlgScript().Key(13));  // no keys: closed by the box
  EXPECT_EQ(MultiplierDialog(win, mul), 0);
  EXPECT_EQ(count(), 2);
  const int div = Place(DIVIDER_TYPE, 300, 100);
  // With add, mul and div placed the count is 3. Button 2 returns 0, while button 3 returns 1 and
  // removes the divider, so the count falls back to 2.
  xvt_test_script_dialog(1283, XvtDlgScript().Press(2));
  EXPECT_EQ(DividerDialog(win, div), 0);
  xvt_test_script_dialog(1283, XvtDlgScript().Press(3));
  EXPECT_EQ(DividerDialog(win, div), 1);
  EXPECT_EQ(count(), 2);
  // The Multiplier and Adder dialogs remove their part on buttons 2 and 3, and each removal lowers
  // the count by one.
  xvt_test_script_dialog(453, XvtDlgScript().Press(2));
  EXPECT_EQ(MultiplierDialog(win, mul), 1);
  EXPECT_EQ(count(), 1);
  xvt_test_script_dialog(723, XvtDlgScript().Press(3));
  EXPECT_EQ(AdderDialog(win, add), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(Arithmetic, StatusAndPinText) {
  const int add = Place(ADDER_TYPE, 100, 100);
  P(add).term[2].value = 5.0;
  char text[562];
  AdderDescribe(win, add, 0, PNT{}, text, sizeof text);
  // The line starts with the part's index, 0 here, and prints the output value 5 without decimals.
  EXPECT_STREQ(text, "0) Add value = 5");
  AdderPinText(win, add, 0, text, sizeof text);
  // Pin 0 is reported as input 1, because the text numbers inputs from one.
  EXPECT_STREQ(text, "Adder input 1 not driven.");
  AdderPinText(win, add, 2, text, sizeof text);
  EXPECT_STREQ(text, "Adder output is 5  but not connected.");
}

// Constant 2 and Constant 3 into Add, then Multiply by the sum itself.
TEST_F(Arithmetic, RunningCircuit) {
  const int a = Place(CONSTANT_TYPE, 60, 100);
  const int b = Place(CONSTANT_TYPE, 60, 250);
  for (int k : {a, b}) {
    // Each Constant is set to choice 0 and laid out again, so its terminals match that choice
    // before it is wired.
    P(k).choice = 0;
    ConstantLayout(win, k);
  }
  P(a).setting = 2.0;
  P(b).setting = 3.0;
  const int add = Place(ADDER_TYPE, 250, 170);
  const int mul = Place(MULTIPLIER_TYPE, 400, 170);
  Wire(a, 0, add, 0);
  Wire(b, 0, add, 1);
  Wire(add, 2, mul, 0);
  // Both Multiplier inputs come from the one Adder output, so the product is the sum squared: 5 *
  // 5 = 25.
  Wire(add, 2, mul, 1);
  Run();
  EXPECT_EQ(Out(add, 2), 5.0);
  EXPECT_EQ(Out(mul, 2), 25.0);
  for (int t = 1; t <= 4; ++t) {
    // Only constant a's setting changes, and one 0.1 s tick must carry it through both parts: at t
    // = 1 the sum is 6 and the square is 36.
    P(a).setting = 2.0 + t;
    Tick(0.1);
    EXPECT_EQ(Out(add, 2), 5.0 + t);
    EXPECT_EQ(Out(mul, 2), (5.0 + t) * (5.0 + t));
  }
}

}  // namespace
