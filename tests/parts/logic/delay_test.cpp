// The Delay: a chain over ticks, the zero step, the control's top value
// (2.0 is not high), a wired control that the resets leave alone, the hit
// area and the status words.
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/delay.h"
#include "parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class Delay : public PartsTest {
 protected:
  int ConstantAt(double v, int x, int y) {
    const int k = Place(CONSTANT_TYPE, x, y);
    P(k).choice = 0;
    P(k).setting = v;
    ConstantLayout(win, k);
    return k;
  }
  void Set(int k, double v) {
    P(k).setting = v;
    ConstantPropagate(win, ws.parts, ws.partCount, k);
  }
};

TEST_F(Delay, ChainOverTicks) {
  const int k = ConstantAt(0.0, 60, 200);
  const int d1 = Place(DELAY_TYPE, 200, 200);
  const int d2 = Place(DELAY_TYPE, 350, 200);
  Wire(k, 0, d1, 0);
  Wire(d1, 3, d2, 0);
  Run();
  const double inputs[] = {1.0, 2.0, 3.0, 4.0};
  const double first[] = {0.0, 1.0, 2.0, 3.0};
  // The second reads the first at the tick, before the first publishes it.
  const double second[] = {0.0, 0.0, 0.0, 1.0};
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    Set(k, inputs[t]);
    Tick(0.1);
    EXPECT_EQ(Out(d1, 3), first[t]);
    EXPECT_EQ(Out(d2, 3), second[t]);
  }
  Tick(0.0);  // shifts nothing
  EXPECT_EQ(Out(d1, 3), 3.0);
}

TEST_F(Delay, ControlSelectsTheTopValue) {
  for (double level : {2.0, 5.0}) {
    SCOPED_TRACE(level);
    const int in = ConstantAt(1.0, 60, 200);
    const int top = ConstantAt(7.0, 200, 60);
    const int control = ConstantAt(0.0, 200, 350);
    const int d = Place(DELAY_TYPE, 200, 200);
    Wire(in, 0, d, 0);
    Wire(top, 0, d, 1);
    Wire(control, 0, d, 2);
    Run();
    Tick(0.1, 2);
    EXPECT_EQ(Out(d, 3), 1.0);
    Set(control, level);
    EXPECT_EQ(Out(d, 3), level > 2.0 ? 7.0 : 1.0);
    char text[562];
    DelayDescribe(win, d, 0, PNT{}, text, sizeof text);
    EXPECT_STREQ(text, level > 2.0 ? "3) Delay initializing value = 7" : "3) Delay running value = 1");
    Set(control, 0.0);
    Tick(0.1);
    EXPECT_EQ(Out(d, 3), 1.0);
    // A wired control: the reset leaves output and stored value alone.
    Rebuild();
    EXPECT_EQ(Out(d, 3), 1.0);
    Clear();
  }
}

TEST_F(Delay, StoppedShowsTheTopInputAndHitArea) {
  const int top = ConstantAt(4.0, 200, 60);
  const int d = Place(DELAY_TYPE, 200, 200);
  Wire(top, 0, d, 1);
  Rebuild();
  EXPECT_EQ(Out(d, 3), 4.0);
  EXPECT_EQ(DelayHitTest(win, d, PNT{212, 165}), 0);  // lower left corner of the parallelogram
  EXPECT_EQ(DelayHitTest(win, d, PNT{200, 190}), 1);
  xvt_test_script_dialog(4843, XvtDlgScript().Key(K_ENTER));
  EXPECT_EQ(DelayDialog(win, d), 1);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Delay Settings");
}

}  // namespace
