// Multiplex and IsDriven: the switch's 2.0 threshold, the fader's fraction
// and its missing inputs, an array passed through whole, the dialog's mode,
// and IsDriven's answer for unconnected, valueless and driven inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/route_parts.h"
#include "parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class RouteParts : public PartsTest {
 protected:
  // A Multiplex in the given mode; NOVALUE inputs stay unconnected when
  // `link` is false for them.
  double Mux(int mode, double in1, double in2, double control, bool linkControl = true) {
    Bench b;
    const int m = b.Add(MULTIPLEXER_TYPE);
    b[m].choice = mode;
    b.Link(m, 0, b.Source(in1));
    b.Link(m, 1, b.Source(in2));
    if (linkControl) b.Link(m, 3, b.Source(control));
    PropagatePart(NULL_WIN, b.data(), b.count(), m);
    return b[m].term[2].value;
  }
};

TEST_F(RouteParts, SwitchAndFaderCases) {
  struct Case {
    int mode;
    double in1, in2, control;
    double out;
  };
  const Case cases[] = {
      {0, 1.0, 9.0, 5.0, 9.0},      {0, 1.0, 9.0, 0.0, 1.0},        {0, 1.0, 9.0, 2.0, 1.0},
      {0, 1.0, 9.0, 2.0001, 9.0},   {0, NOVALUE, 9.0, 0.0, NOVALUE}, {1, 2.0, 6.0, 2.5, 4.0},
      {1, 2.0, 6.0, -3.0, 2.0},     {1, 2.0, 6.0, 7.0, 6.0},        {1, 2.0, 6.0, NOVALUE, 2.0},
      {1, NOVALUE, 6.0, 5.0, 6.0},  {1, NOVALUE, 6.0, 2.5, NOVALUE}, {1, 2.0, NOVALUE, 0.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.in1 << " " << c.in2 << " " << c.control);
    EXPECT_EQ(Mux(c.mode, c.in1, c.in2, c.control), c.out);
  }
  EXPECT_EQ(Mux(0, 1.0, 9.0, 0.0, false), 1.0);  // no control at all passes input 1
}

TEST_F(RouteParts, SwitchPassesAnArrayWhole) {
  const double a = MakeArray({1.0, 2.0});
  EXPECT_EQ(Mux(0, 3.0, a, 5.0), a);
}

// Array controls choose element by element at the same 2.0 threshold as a
// single control (an element of exactly 2.0 selects input 1); a fader with
// data arrays fades every element.
TEST_F(RouteParts, ArrayControlsAndFadedArrays) {
  const double control = MakeArray({0.0, 2.0, 5.0});
  EXPECT_EQ(Cells(Mux(0, 1.0, 9.0, control)), (std::vector<double>{1.0, 1.0, 9.0}));
  EXPECT_EQ(Cells(Mux(0, MakeArray({1.0, 2.0, 3.0}), 9.0, control)), (std::vector<double>{1.0, 2.0, 9.0}));
  EXPECT_EQ(Mux(0, MakeArray({1.0, 2.0, 3.0, 4.0}), 9.0, control), NOVALUE);  // shapes differ
  EXPECT_EQ(Cells(Mux(1, MakeArray({0.0, 10.0}), 4.0, MakeArray({0.0, 2.5}))),
            (std::vector<double>{0.0, 7.0}));
  EXPECT_EQ(Cells(Mux(1, MakeArray({2.0, 4.0}), 6.0, 2.5)), (std::vector<double>{4.0, 5.0}));
  EXPECT_EQ(Cells(Mux(1, MakeArray({2.0, 4.0}), 6.0, NOVALUE)), (std::vector<double>{2.0, 4.0}));
  EXPECT_EQ(Mux(1, MakeArray({2.0, 4.0}), NOVALUE, 2.5), NOVALUE);
  // Fading two single values by an array control leaves the output alone.
  Bench b;
  const int m = b.Add(MULTIPLEXER_TYPE);
  b[m].choice = 1;
  b[m].term[2].value = 7.0;
  b.Link(m, 0, b.Source(1.0));
  b.Link(m, 1, b.Source(2.0));
  b.Link(m, 3, b.Source(control));
  PropagatePart(NULL_WIN, b.data(), b.count(), m);
  EXPECT_EQ(b[m].term[2].value, 7.0);
}

TEST_F(RouteParts, FollowsItsControlInACircuit) {
  auto constant = [&](double v, int x, int y) {
    const int k = Place(CONSTANT_TYPE, x, y);
    P(k).choice = 0;
    P(k).setting = v;
    ConstantLayout(win, k);
    return k;
  };
  const int m = Place(MULTIPLEXER_TYPE, 300, 300);
  const int a = constant(1.0, 100, 200);
  const int b = constant(9.0, 100, 400);
  const int c = constant(0.0, 300, 500);
  Wire(a, 0, m, 0);
  Wire(b, 0, m, 1);
  Wire(c, 0, m, 3);
  Rebuild();
  EXPECT_EQ(Out(m, 2), 1.0);
  for (double level : {5.0, 2.0, 2.5}) {
    P(c).setting = level;
    Rebuild();
    EXPECT_EQ(Out(m, 2), level > 2.0 ? 9.0 : 1.0) << level;
  }
}

TEST_F(RouteParts, DialogSetsTheMode) {
  const int m = Place(MULTIPLEXER_TYPE, 300, 300);
  EXPECT_EQ(P(m).choice, 0);
  xvt_test_script_dialog(773, XvtDlgScript().Press(13).Press(3));
  EXPECT_EQ(MultiplexerDialog(win, m), 0);  // no rebuild after OK
  EXPECT_EQ(P(m).choice, 1);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Multiplexer Settings");
  xvt_test_script_dialog(773, XvtDlgScript().Press(12).Close());
  EXPECT_EQ(MultiplexerDialog(win, m), 0);
  EXPECT_EQ(P(m).choice, 1);
  xvt_test_script_dialog(773, XvtDlgScript().Key(K_ENTER).Press(2));  // keys do nothing
  EXPECT_EQ(MultiplexerDialog(win, m), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(RouteParts, IsDrivenCases) {
  const int d1 = Place(ISDRIVEN_TYPE, 300, 100);
  const int d2 = Place(ISDRIVEN_TYPE, 300, 200);
  const int d3 = Place(ISDRIVEN_TYPE, 300, 300);
  const int k = Place(CONSTANT_TYPE, 100, 300);
  P(k).choice = 0;
  P(k).setting = 0.0;
  ConstantLayout(win, k);
  const int mux = Place(MULTIPLEXER_TYPE, 120, 200);  // no inputs: outputs nothing
  Wire(mux, 2, d2, 0);
  Wire(k, 0, d3, 0);
  Rebuild();
  EXPECT_EQ(Out(d1, 1), 0.0);
  EXPECT_TRUE(P(d1).hasValue);  // 0.0 is a value
  EXPECT_EQ(Out(d2, 1), 0.0);
  EXPECT_EQ(Out(d3, 1), 5.0);  // driven, whatever the value
  xvt_test_script_dialog(5205, XvtDlgScript().Key(K_ENTER));
  EXPECT_EQ(IsDrivenDialog(win, d1), 1);
  xvt_test_script_dialog(5205, XvtDlgScript().Key(K_ESC));
  EXPECT_EQ(IsDrivenDialog(win, d1), 0);
}

}  // namespace
