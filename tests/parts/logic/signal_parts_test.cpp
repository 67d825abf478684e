// One Shot, Analog Latch, PID Controller and Linear Filter: pulse widths in
// ticks, latching on edges and levels, the digit key's pair count, the
// controller's forms and limits and a loop settling on its set point, the
// filter's sampling modes; their dialogs and the settings they write, and
// what a saved circuit brings back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/open_circuit.h"
#include "core/parts_array.h"
#include "parts/control/constant.h"
#include "parts/logic/delay.h"
#include "parts/logic/signal_parts.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class SignalParts : public PartsTest {
 protected:
  void Set(int k, double v) { SetConstant(k, v); }
  // A One Shot made through its dialog: type and width.
  int OneShotAt(int type, const char* width, int x, int y) {
    XvtDlgScript s;
    s.Choose(7, type);
    if (type != 0) s.Text(5, width);
    xvt_test_script_dialog(1223, s.Press(1));
    return Place(ONESHOT_TYPE, x, y);
  }
};

TEST_F(SignalParts, OneShotPulseLastsUntilTheNextTick) {
  const int k = ConstantAt(0.0, 60, 200);
  const int s = OneShotAt(0, "", 200, 200);
  ASSERT_GE(s, 0);
  Wire(k, 0, s, 0);
  Run();
  Tick(0.1);
  EXPECT_EQ(Out(s, 1), 0.0);
  Set(k, 2.0);  // exactly 2.0 is low
  EXPECT_EQ(Out(s, 1), 0.0);
  Set(k, 0.0);
  Set(k, 5.0);
  EXPECT_EQ(Out(s, 1), 5.0);
  Tick(0.1);
  EXPECT_EQ(Out(s, 1), 0.0);
  Tick(0.1);  // a held input fires nothing more
  EXPECT_EQ(Out(s, 1), 0.0);
}

TEST_F(SignalParts, SquarePulsesCountTheirWidthInTicks) {
  struct Case {
    int type;
    int secondEdgeAfter;  // ticks after the first edge, 0: none
    int highTicks;        // ticks after which the output is still high
  };
  // Width 0.5 s at 0.125 s a tick: the fourth tick ends a pulse; a second
  // edge restarts only the retriggerable one.
  const Case cases[] = {{1, 0, 3}, {1, 2, 3}, {2, 0, 3}, {2, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " second edge " << c.secondEdgeAfter);
    const int k = ConstantAt(0.0, 60, 200);
    const int s = OneShotAt(c.type, "0.5", 200, 200);
    Wire(k, 0, s, 0);
    Run();
    Tick(0.125, 3);
    Set(k, 5.0);
    ASSERT_EQ(Out(s, 1), 5.0);
    int high = 0;
    for (int t = 1; t <= 8; ++t) {
      if (t == c.secondEdgeAfter + 1 && c.secondEdgeAfter) {
        Set(k, 0.0);
        Set(k, 5.0);
      }
      Tick(0.125);
      if (Out(s, 1) > 2.0) high = t;
    }
    EXPECT_EQ(high, c.highTicks);
    Clear();
  }
}

TEST_F(SignalParts, OneShotUnconnectedStaysLowAndLabelsShowTheWidth) {
  const int s = OneShotAt(1, "0.25", 200, 200);
  Run();
  Tick(0.1, 3);
  EXPECT_EQ(Out(s, 1), 0.0);
  struct Case {
    int type;
    double width;
    const char* label;
  };
  const Case cases[] = {{0, 1.0, "P"}, {1, 1.0, "S 1"}, {1, 0.25, "S 0.25"}, {1, 10.0, "S 10"},
                        {2, 0.125, "R 0.125"}, {2, 100.5, "R 100.5"}};
  for (const Case& c : cases) {
    P(s).choice = c.type;
    P(s).setting = c.width;
    char label[16];
    OneShotLabel(P(s), label, sizeof label);
    EXPECT_STREQ(label, c.label);
  }
}

TEST_F(SignalParts, OneShotDialogKeepsTheWidthWithinRange) {
  // Enter is refused while the width is outside 0..1000.
  xvt_test_script_dialog(1223, XvtDlgScript().Choose(7, 2).Text(5, "-1").Key(K_ENTER).Text(5, "1001").Key(K_ENTER)
                                   .Text(5, "1000").Key(K_ENTER));
  EXPECT_EQ(OneShotDialog(win, -1), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(P(0).setting, 1000.0);
  EXPECT_EQ(P(0).choice, 2);
  EXPECT_EQ(SettingsGetFloat("ONESHOT_SETTING", 0.0), 1000.0);
  EXPECT_EQ(SettingsGetInt("ONESHOT_MODE", 0), 2);
  ws.mouseMode = MOUSE_IDLE;
  // Tab steps the type; the pulse type leaves the width alone.
  xvt_test_script_dialog(1223, XvtDlgScript().Key(K_TAB).Text(5, "0").Press(1));
  EXPECT_EQ(OneShotDialog(win, 0), 1);
  EXPECT_EQ(P(0).choice, 0);
  EXPECT_EQ(P(0).setting, 0.0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "One Shot Settings");
  xvt_test_script_dialog(1223, XvtDlgScript().Press(2));
  EXPECT_EQ(OneShotDialog(win, 0), 0);
}

class LatchBench {
 public:
  explicit LatchBench(int mode, int pairs) {
    latch_ = b_.Add(ANALOGLATCH_TYPE);
    b_[latch_].choice = mode;
    b_[latch_].terminalCount = 2 * pairs + 1;
    trigger_ = b_.Source(0.0);
    b_.Link(latch_, 0, trigger_);
    for (int k = 0; k < pairs; ++k) {
      data_.push_back(b_.Source(0.0));
      b_.Link(latch_, 2 * k + 1, data_.back());
    }
  }
  void Data(int k, double v) { b_[data_[static_cast<size_t>(k)]].term[0].value = v; }
  void Trigger(double v) {
    b_[trigger_].term[0].value = v;
    b_[trigger_].hasValue = v != NOVALUE;
    PropagatePart(NULL_WIN, b_.data(), b_.count(), latch_);
  }
  double Out(int k) { return b_[latch_].term[2 * k + 2].value; }
  Part& latch() { return b_[latch_]; }

 private:
  Bench b_;
  int latch_, trigger_;
  std::vector<int> data_;
};

TEST_F(SignalParts, LatchStrobesOnEdgesAndGatesOnLevels) {
  LatchBench strobe(0, 2);
  strobe.Data(0, 1.5);
  strobe.Data(1, -4.0);
  strobe.Trigger(2.0);  // not above 2.0
  EXPECT_EQ(strobe.Out(0), 0.0);
  strobe.Trigger(1.0);
  strobe.Trigger(5.0);
  EXPECT_EQ(strobe.Out(0), 1.5);
  EXPECT_EQ(strobe.Out(1), -4.0);
  strobe.Data(0, 7.0);
  strobe.Trigger(5.5);  // still high: no new edge
  EXPECT_EQ(strobe.Out(0), 1.5);
  strobe.Trigger(0.0);
  strobe.Trigger(3.0);
  EXPECT_EQ(strobe.Out(0), 7.0);
  EXPECT_EQ(strobe.latch().doubles[0], 7.0);

  LatchBench gate(1, 1);
  gate.Data(0, 2.5);
  gate.Trigger(5.0);
  EXPECT_EQ(gate.Out(0), 2.5);
  gate.Data(0, 3.5);
  gate.Trigger(5.0);
  EXPECT_EQ(gate.Out(0), 3.5);  // follows while high
  gate.Trigger(0.0);
  gate.Data(0, 9.0);
  gate.Trigger(1.0);
  EXPECT_EQ(gate.Out(0), 3.5);  // holds when low
  // Without a trigger value the held values reappear.
  gate.latch().doubles[0] = 11.0;
  gate.Trigger(NOVALUE);
  EXPECT_EQ(gate.Out(0), 11.0);
}

TEST_F(SignalParts, LatchDigitKeysAndDialogSetThePairs) {
  SettingsSetInt("ANALOGLATCH_OUTPUTS", 40);  // beyond the record: held to 16 pairs
  const int l = Place(ANALOGLATCH_TYPE, 300, 300);
  EXPECT_EQ(P(l).terminalCount, 33);
  P(l).selected = 1;
  EXPECT_TRUE(DigitKeySetPinCounts(win, '3'));
  EXPECT_EQ(P(l).terminalCount, 7);
  EXPECT_EQ(AnalogLatchPairs(P(l)), 3);
  EXPECT_FALSE(DigitKeySetPinCounts(win, '0'));
  EXPECT_EQ(P(l).terminalCount, 7);
  // Pairs 16 px apart centred on the point; the trigger below.
  EXPECT_EQ(P(l).pinRect[1].top, 300 - 16);
  EXPECT_EQ(P(l).pinRect[6].top, 300 + 16);
  EXPECT_EQ(P(l).pinRect[0].top, 300 + 24 + 20);

  xvt_test_script_dialog(2779, XvtDlgScript().Choose(21, 4).Choose(31, 1).Press(12));
  EXPECT_EQ(AnalogLatchDialog(win, l), 1);
  EXPECT_EQ(P(l).terminalCount, 11);
  EXPECT_EQ(P(l).choice, 1);
  EXPECT_EQ(SettingsGetInt("ANALOGLATCH_OUTPUTS", 0), 5);
  EXPECT_EQ(SettingsGetInt("ANALOGLATCH_TRIGGERMODE", 0), 1);
  xvt_test_script_dialog(2779, XvtDlgScript().Choose(21, 0).Press(13));
  EXPECT_EQ(AnalogLatchDialog(win, l), 0);
  EXPECT_EQ(P(l).terminalCount, 11);
}

// Drives a PID Controller's five inputs and ticks it by hand.
class PidBench {
 public:
  PidBench(int form, double low, double high) {
    pid_ = b_.Add(PIDCONTROLLER_TYPE);
    Part& p = b_[pid_];
    p.choice = form;
    p.setting = low;
    p.setting2 = high;
    p.terminalCount = 6;
    for (int k = 0; k < 5; ++k) {
      in_[k] = b_.Source(0.0);
      b_.Link(pid_, k, in_[k]);
    }
  }
  void Inputs(double program, double feedback, double kp, double ki, double kd) {
    const double v[5] = {program, feedback, kp, ki, kd};
    for (int k = 0; k < 5; ++k) b_[in_[k]].term[0].value = v[k];
  }
  double Tick(double dt) {
    PidControllerTick(b_.data(), pid_, dt);
    return b_[pid_].term[5].value;
  }
  Part& pid() { return b_[pid_]; }

 private:
  Bench b_;
  int pid_;
  int in_[5];
};

TEST_F(SignalParts, PidFormsLimitsAndDerivative) {
  PidBench ideal(1, -10000.0, 10000.0);
  ideal.Inputs(3.0, 1.0, 2.0, 0.0, 0.0);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(ideal.Tick(0.1), 4.0);

  PidBench ramp(1, -1.0, 1.0);
  ramp.Inputs(1.0, 0.0, 0.0, 1.0, 0.0);
  for (int t = 1; t <= 10; ++t) EXPECT_NEAR(ramp.Tick(0.1), 0.1 * t, 1e-12) << t;
  EXPECT_NEAR(ramp.Tick(0.1), 1.0, 1e-12);  // held at the high limit
  ramp.Inputs(0.0, 5.0, 0.0, 1.0, 0.0);
  for (int t = 0; t < 40; ++t) ramp.Tick(0.1);
  EXPECT_EQ(ramp.pid().held[0], -1.0);

  PidBench crossed(1, 5.0, 1.0);  // a low limit above the high one yields the high
  crossed.Inputs(1.0, 0.0, 0.0, 1.0, 0.0);
  crossed.Tick(0.1);
  EXPECT_EQ(crossed.pid().held[0], 1.0);

  // After a reset the first derivative uses the previous error 0.
  PidBench d(1, -10000.0, 10000.0);
  d.Inputs(2.0, 0.0, 0.0, 0.0, 0.5);
  EXPECT_NEAR(d.Tick(0.1), 0.5 * 2.0 / 0.1, 1e-9);
  EXPECT_EQ(d.Tick(0.1), 0.0);
  EXPECT_EQ(d.Tick(0.0), 0.0);  // no step: the change 0 over 1e-10

  // Standard: kp (I / Ti + e + kd de/dt), Ti the I Gain input.
  PidBench standard(0, -10000.0, 10000.0);
  standard.Inputs(2.0, 0.0, 3.0, 0.5, 0.1);
  EXPECT_NEAR(standard.Tick(0.5), 3.0 * (1.0 / 0.5 + 2.0 + 0.1 * 2.0 / 0.5), 1e-12);
}

TEST_F(SignalParts, PidWithoutInputsOutputsZero) {
  const int c = Place(PIDCONTROLLER_TYPE, 300, 300);
  Run();
  Tick(0.1, 2);
  EXPECT_EQ(Out(c, 5), 0.0);
  EXPECT_TRUE(P(c).hasValue);
}

// A PID loop whose plant is a Delay: the integral drives the feedback onto
// the set point.
TEST_F(SignalParts, PidLoopSettlesOnItsSetPoint) {
  const int c = Place(PIDCONTROLLER_TYPE, 400, 300);
  P(c).choice = 1;  // Ideal: the output is 5 x the integral
  const int program = ConstantAt(3.0, 100, 100);
  const int kp = ConstantAt(0.0, 100, 400);
  const int ki = ConstantAt(5.0, 100, 500);
  const int kd = ConstantAt(0.0, 100, 600);
  const int delay = Place(DELAY_TYPE, 600, 500);
  Wire(program, 0, c, 0);
  Wire(kp, 0, c, 2);
  Wire(ki, 0, c, 3);
  Wire(kd, 0, c, 4);
  Wire(c, 5, delay, 0);
  Wire(delay, 3, c, 1);
  Run();
  Tick(0.1, 80);
  EXPECT_NEAR(Out(c, 5), 3.0, 1e-6);
  EXPECT_NEAR(Out(delay, 3), 3.0, 1e-6);
}

TEST_F(SignalParts, PidDialogWritesLimitsAndForm) {
  const int c = Place(PIDCONTROLLER_TYPE, 300, 300);
  xvt_test_script_dialog(1472, XvtDlgScript().Text(21, "-2.5").Text(31, "7").Choose(41, 1).Press(12));
  EXPECT_EQ(PidControllerDialog(win, c), 1);
  EXPECT_EQ(P(c).setting, -2.5);
  EXPECT_EQ(P(c).setting2, 7.0);
  EXPECT_EQ(P(c).choice, 1);
  EXPECT_EQ(SettingsGetFloat("PIDCONTROLLER_LOWLIMIT", 0.0), -2.5);
  EXPECT_EQ(SettingsGetFloat("PIDCONTROLLER_HIGHLIMIT", 0.0), 7.0);
  EXPECT_EQ(SettingsGetInt("PIDCONTROLLER_FORM", 0), 1);
  xvt_test_script_dialog(1472, XvtDlgScript().Text(21, "1").Close());
  EXPECT_EQ(PidControllerDialog(win, c), 0);
  EXPECT_EQ(P(c).setting, -2.5);
  xvt_test_script_dialog(1472, XvtDlgScript().Press(14));
  EXPECT_EQ(PidControllerDialog(win, c), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(SignalParts, LinearFilterTriggerAndPeriodSampling) {
  const int data = ConstantAt(0.0, 60, 200);
  const int trigger = ConstantAt(0.0, 60, 400);
  const int f = Place(LINEARFILTER_TYPE, 300, 300);
  P(f).choice = 0;
  P(f).choice2 = 0;
  P(f).setting = 3;
  Wire(data, 0, f, 0);
  Wire(trigger, 0, f, 1);
  Run();
  const double values[] = {3.0, 6.0, 9.0, 12.0};
  const double expected[] = {1.0, 3.0, 6.0, 9.0};
  for (int k = 0; k < 4; ++k) {
    Set(data, values[k]);
    Set(trigger, 5.0);
    EXPECT_NEAR(Out(f, 3), expected[k], 1e-12) << k;
    Set(trigger, 0.0);
  }
  // Period mode: a sample at the first tick at which each 0.3 s has passed.
  P(f).choice = 2;
  P(f).setting = 1;  // one tap: the output is the latest sample
  Set(trigger, 0.3);
  Run();
  std::vector<int> sampled;
  for (int t = 1; t <= 10; ++t) {
    Set(data, t);
    Tick(0.125);
    if (Out(f, 3) == t) sampled.push_back(t);
  }
  EXPECT_EQ(sampled, (std::vector<int>{3, 5, 8, 10}));
}

TEST_F(SignalParts, LinearFilterDialogClampsTheWidth) {
  const int f = Place(LINEARFILTER_TYPE, 300, 300);
  EXPECT_EQ(P(f).setting, 3.0);
  struct Case {
    const char* text;
    double width;
  };
  for (const Case& c : {Case{"1", 2.0}, Case{"40", 16.0}, Case{"7", 7.0}}) {
    xvt_test_script_dialog(5687, XvtDlgScript().Choose(41, 1).Choose(51, 2).Text(61, c.text).Press(1));
    EXPECT_EQ(LinearFilterDialog(win, f), 1);
    EXPECT_EQ(P(f).setting, c.width) << c.text;
  }
  EXPECT_EQ(P(f).choice, 1);
  EXPECT_EQ(P(f).choice2, 2);
  EXPECT_EQ(SettingsGetInt("ARRAY_LINEARFILTER_WIDTH", 0), 7);
  EXPECT_EQ(SettingsGetInt("ARRAY_LINEARFILTER_INPUT", 0), 1);
  EXPECT_EQ(SettingsGetInt("ARRAY_LINEARFILTER_TYPE", 0), 2);
  // A width that is not a whole number is taken neither by OK nor by Enter.
  for (const char* bad : {"xyz", "2.5", "1e400", ""}) {
    xvt_test_script_dialog(5687, XvtDlgScript().Text(61, bad).Key(K_ENTER).Press(1).Press(2));
    EXPECT_EQ(LinearFilterDialog(win, f), 0) << bad;
    EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled) << bad;
    EXPECT_EQ(P(f).setting, 7.0) << bad;
  }
  EXPECT_EQ(SettingsGetInt("ARRAY_LINEARFILTER_WIDTH", 0), 7);
}

TEST_F(SignalParts, SavedCircuitKeepsSettingsAndLatchedValues) {
  const int trigger = ConstantAt(0.0, 60, 500);
  const int data = ConstantAt(4.5, 60, 300);
  const int l = Place(ANALOGLATCH_TYPE, 300, 300);
  Wire(trigger, 0, l, 0);
  Wire(data, 0, l, 1);
  const int s = OneShotAt(2, "0.75", 300, 600);
  const int c = Place(PIDCONTROLLER_TYPE, 600, 300);
  P(c).setting = -3.0;
  P(c).choice = 1;
  const int f = Place(LINEARFILTER_TYPE, 600, 600);
  P(f).choice = 2;
  P(f).choice2 = 1;
  Run();
  Set(trigger, 5.0);
  ASSERT_EQ(Out(l, 2), 4.5);

  const std::string path = (folder_.path() / "signals.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(path.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, count());
  EXPECT_EQ(back.parts[s].setting, 0.75);
  EXPECT_EQ(back.parts[s].choice, 2);
  EXPECT_EQ(back.parts[c].setting, -3.0);
  EXPECT_EQ(back.parts[c].choice, 1);
  EXPECT_EQ(back.parts[f].choice, 2);
  EXPECT_EQ(back.parts[f].choice2, 1);
  EXPECT_EQ(back.parts[f].setting, 3.0);
  EXPECT_EQ(back.parts[l].terminalCount, 3);
  EXPECT_EQ(back.parts[l].doubles[0], 4.5);
  // Before any trigger arrives, the latched value is out again.
  Part* parts = back.parts;
  parts[l].term[0].driven = 0;
  PropagatePart(NULL_WIN, parts, back.partCount, l);
  EXPECT_EQ(parts[l].term[2].value, 4.5);
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace

namespace {

// Every drawing slot on real parts, plain and highlighted, with and
// without values; hit tests inside and outside the bodies.
TEST_F(SignalParts, DrawOutlineAndHitTest) {
  const int parts[] = {OneShotAt(1, "0.5", 100, 100), Place(ANALOGLATCH_TYPE, 250, 120),
                       Place(PIDCONTROLLER_TYPE, 450, 120), Place(LINEARFILTER_TYPE, 250, 320)};
  Run();
  for (int pass = 0; pass < 3; ++pass) {
    for (int i : parts) {
      P(i).selected = static_cast<uint16_t>(pass & 1);
      if (pass == 2) P(i).hasValue = 0;
      const PartClass& c = PartClassOf(P(i).type);
      c.Draw(win, i, nullptr);
      c.Outline(win, i);
      const RCT miss{0, 0, 1, 1};
      c.Draw(win, i, &miss);
      EXPECT_EQ(c.HitTest(win, i, PNT{P(i).y[0], P(i).x[0]}), 1);
      EXPECT_EQ(c.HitTest(win, i, PNT{P(i).y[0] - 80, P(i).x[0]}),
                0);
    }
  }
}

}  // namespace
