// The Pulse Generator and the Timer in a running circuit: their outputs
// follow the clock's ticks, never the wall clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/dispatch.h"
#include "core/workspace_describe.h"
#include "parts/control/pulse_generator.h"
#include "parts/control/timer_part.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

namespace {

class PulseTimerTest : public vxtest::PartsTest {
 protected:
  // A Pulse Generator of the output type and input mode, driven by a
  // Constant holding v; the pulse generator's index.
  int Pulse(int outType, int inMode, double v) {
    SettingsSetInt("PULSEGEN_OUTMODE", outType);
    SettingsSetInt("PULSEGEN_INMODE", inMode);
    rate_ = ConstantAt(v, 100, 100);
    const int g = Place(PULSEGEN_TYPE, 300, 100);
    Wire(rate_, 0, g, 0);
    return g;
  }
  std::vector<double> Wave(int g, double dt, int ticks) {
    std::vector<double> out;
    for (int k = 0; k < ticks; ++k) {
      Tick(dt);
      out.push_back(Out(g, 1));
    }
    return out;
  }
  int rate_ = -1;
};

TEST_F(PulseTimerTest, WavesFollowTheTicks) {
  struct Case {
    int outType, inMode;
    double input, dt;
    std::vector<double> wave;
  } cases[] = {
      // Rate 2: a period of 0.5 s; Period 2: one cycle every 2 s.
      {0, 0, 2.0, 0.25, {0, 5, 0, 5, 0, 5}},
      {0, 1, 2.0, 0.5, {0, 0, 0, 5, 0, 0, 0, 5}},
      {1, 0, 2.0, 0.25, {5, 0, 5, 0}},
      {2, 1, 1.0, 0.25, {0.5, 1.0, 0.5, 0.0}},
      {3, 1, 1.0, 0.25, {0.25, 0.5, 0.75, 0.0}},
      {4, 1, 1.0, 0.25, {1.0, std::sin(M_PI), -1.0, 0.0}},
      // No cycle at a rate of 0; a period of 0 toggles at every tick.
      {0, 0, 0.0, 0.5, {0, 0, 0}},
      {1, 1, 0.0, 0.5, {5, 0, 5}},
      {2, 1, 0.0, 0.5, {0, 0}},
      // A step longer than the period: one cycle step, then the phase restarts.
      {3, 1, 1.0, 3.0, {0.0, 0.0}},
      // A step that does not divide the period: the overshoot carries into the next cycle.
      {3, 1, 1.0, 0.4, {0.4, 0.8, 0.0, 0.6, 0.0, 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.outType << "/" << c.inMode << " " << c.input);
    Clear();
    const int g = Pulse(c.outType, c.inMode, c.input);
    Run();
    EXPECT_EQ(Out(g, 1), 0.0);
    const std::vector<double> got = Wave(g, c.dt, static_cast<int>(c.wave.size()));
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.wave[k], 1e-12) << k;
  }
}

TEST_F(PulseTimerTest, PauseAndResetInputs) {
  const int g = Pulse(3, 1, 1.0);
  const int pause = ConstantAt(0.0, 100, 300);
  const int reset = ConstantAt(0.0, 500, 300);
  Wire(pause, 0, g, 2);
  Wire(reset, 0, g, 3);
  Run();
  Tick(0.25, 2);
  EXPECT_DOUBLE_EQ(Out(g, 1), 0.5);
  SetConstant(pause, 5.0);
  Tick(0.25, 3);
  EXPECT_DOUBLE_EQ(Out(g, 1), 0.5);  // a paused sawtooth keeps its value
  SetConstant(reset, 5.0);
  Tick(0.25);
  EXPECT_EQ(Out(g, 1), 0.0);  // reset wins over pause
  SetConstant(reset, 0.0);
  SetConstant(pause, 0.0);
  Tick(0.25);
  EXPECT_DOUBLE_EQ(Out(g, 1), 0.25);
  // A paused narrow pulse goes low.
  Clear();
  const int n = Pulse(0, 1, 0.0);
  const int p2 = ConstantAt(0.0, 100, 300);
  Wire(p2, 0, n, 2);
  Run();
  Tick(0.1);
  EXPECT_EQ(Out(n, 1), 5.0);
  SetConstant(p2, 5.0);
  Tick(0.1);
  EXPECT_EQ(Out(n, 1), 0.0);
}

TEST_F(PulseTimerTest, UnconnectedRateNeverTicks) {
  const int g = Place(PULSEGEN_TYPE, 300, 100);
  Run();
  Tick(1.0, 3);
  EXPECT_EQ(P(g).hasValue, 0);
}

TEST_F(PulseTimerTest, PulseDialogAndMenuStoreTheModes) {
  xvt_test_script_dialog(PULSEGEN_DIALOG, XvtDlgScript().Choose(17, 1).Choose(35, 4).Key(K_TAB).Press(1));
  EXPECT_EQ(PulseGeneratorDialog(win, -1), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(P(0).choice, 0);  // Tab wrapped Sine Wave to Narrow Pulse
  EXPECT_EQ(P(0).choice2, 1);
  EXPECT_EQ(SettingsGetInt("PULSEGEN_OUTMODE", -1), 0);
  EXPECT_EQ(SettingsGetInt("PULSEGEN_INMODE", -1), 1);
  xvt_test_script_dialog(PULSEGEN_DIALOG, XvtDlgScript().Choose(35, 2).Press(2));
  EXPECT_EQ(PulseGeneratorDialog(win, 0), 0);
  EXPECT_EQ(P(0).choice, 0);
  xvt_test_script_dialog(PULSEGEN_DIALOG, XvtDlgScript().Choose(35, 2).Press(1));
  EXPECT_EQ(PulseGeneratorDialog(win, 0), 1);
  EXPECT_EQ(P(0).choice, 2);
  PulseGeneratorSetOutMode(783);
  PulseGeneratorCreate(win);
  EXPECT_EQ(P(1).choice, 3);
  xvt_test_script_dialog(PULSEGEN_DIALOG, XvtDlgScript().Press(3));
  EXPECT_EQ(PulseGeneratorDialog(win, 0), 1);
  EXPECT_EQ(count(), 1);
}

TEST_F(PulseTimerTest, TimerCountsRunTimeAndRaisesItsOutput) {
  const int run = ConstantAt(5.0, 100, 100);
  const int reset = ConstantAt(0.0, 100, 300);
  const int t = Place(TIMER_TYPE, 300, 100);
  Wire(run, 0, t, 0);
  Wire(reset, 0, t, 1);
  P(t).setting = 1.0;
  Run();
  Tick(0.25, 3);
  EXPECT_DOUBLE_EQ(P(t).state[0], 0.75);
  EXPECT_EQ(Out(t, 2), 0.0);
  Tick(0.25);
  EXPECT_EQ(Out(t, 2), 5.0);  // count >= preset
  SetConstant(run, 0.0);
  Tick(0.25, 2);
  EXPECT_DOUBLE_EQ(P(t).state[0], 1.0);  // holding
  EXPECT_EQ(Out(t, 2), 5.0);
  SetConstant(run, 5.0);
  SetConstant(reset, 5.0);
  Tick(0.25);
  EXPECT_EQ(P(t).state[0], 0.0);
  EXPECT_EQ(Out(t, 2), 0.0);
  // Minutes: 90 simulated seconds add 1.5.
  SetConstant(reset, 0.0);
  P(t).choice = 1;
  Tick(1.0, 90);
  EXPECT_NEAR(P(t).state[0], 1.5, 1e-12);
}

TEST_F(PulseTimerTest, TimerDigits) {
  struct Case {
    double count;
    int digits[4];
    int decimals;
  } cases[] = {{12.3456, {1, 2, 3, 5}, 2}, {9.999, {9, 9, 9, 9}, 3}, {9.9996, {1, 0, 0, 0}, 2},
               {0.012, {0, 0, 1, 2}, 3},   {1234.4, {1, 2, 3, 4}, 0}, {9999.5, {10, 10, 10, 10}, 0}};
  for (const Case& c : cases) {
    int d[4] = {};
    int dec = -1;
    TimerDisplayDigits(c.count, d, &dec);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d[k], c.digits[k]) << c.count << " " << k;
    if (c.digits[0] != 10) { EXPECT_EQ(dec, c.decimals) << c.count; }
  }
}

TEST_F(PulseTimerTest, TimerDialogWritesSettings) {
  const int t = Place(TIMER_TYPE, 300, 100);
  xvt_test_script_dialog(TIMER_DIALOG, XvtDlgScript().Text(5, "2.5").Choose(6, 2).Press(2));
  EXPECT_EQ(TimerDialog(win, t), 0);
  EXPECT_EQ(P(t).setting, 10.0);
  xvt_test_script_dialog(TIMER_DIALOG, XvtDlgScript().Text(5, "2.5").Choose(6, 2).Press(1));
  EXPECT_EQ(TimerDialog(win, t), 1);
  EXPECT_EQ(P(t).setting, 2.5);
  EXPECT_EQ(P(t).choice, 2);
  EXPECT_EQ(SettingsGetInt("TIMER_UNITS", -1), 2);
  EXPECT_EQ(SettingsGetInt("TIMER_LED_COLOR", -1), 33619712);
  xvt_test_script_dialog(TIMER_DIALOG, XvtDlgScript().Press(3));
  EXPECT_EQ(TimerDialog(win, t), 1);
  EXPECT_EQ(count(), 0);
}

}  // namespace
