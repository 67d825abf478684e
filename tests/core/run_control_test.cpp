/*
 * Exercises the simulation clock of a workspace window. Each test builds a TestWindow, sets fields
 * of its workspace, and drives it through RunCircuit, StopCircuit, StepCircuit and PauseCircuit.
 * The toolkit's test hooks fire the clock timer by hand, and the test then checks simTime and the
 * other run-state fields. Real-time tests pin the toolkit's process clock with xvt_test_set_clock
 * and must call xvt_test_release_clock at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/connectivity.h"
#include "core/family_hooks.h"
#include "core/propagate.h"
#include "core/run_control.h"
#include "engine_fixture.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// Each test starts from initialised part classes, registered test types and freshly loaded
// settings.
class RunControl : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPartClasses();
    RegisterTestTypes();
    SettingsLoad();
  }
  // One test replaces the sound service, so it is put back after every test.
  void TearDown() override { EngineServicesGet().PlaySoundFile = soundBefore_; }
  FreshFolder folder_;
  // Captured when the fixture is built, before any test body replaces the service.
  decltype(EngineServicesGet().PlaySoundFile) soundBefore_ = EngineServicesGet().PlaySoundFile;
};

// An ASSERT failure here only leaves this helper, not the calling test. Each firing must report
// exactly 1.
void FireClock(TestWindow& tw, int times = 1) {
  for (int k = 0; k < times; ++k) ASSERT_EQ(xvt_test_fire_timer(tw.ws.clockTimer), 1);
}

// With a 20 ms step, small steps advance 1 ms per tick. With repeat 5, three firings give 0.015 s.
// Leaving small steps, the next firing finishes the remaining 17 ms (0.085 s), and after that each
// firing adds the full 0.100 s.
TEST_F(RunControl, SmallStepsThenTheRestOfTheStep) {
  for (int repeat : {1, 5}) {
    TestWindow tw;
    tw.ws.timeStep = 20;
    tw.ws.ticksPerTimerEvent = repeat;
    RunCircuit(tw.win);
    ASSERT_NE(tw.ws.clockTimer, 0);
    ToggleSmallSteps(tw.win);
    FireClock(tw, 3);
    EXPECT_NEAR(tw.ws.simTime, 0.003 * repeat, 1e-12) << repeat;
    EXPECT_EQ(tw.ws.smallStepCounter, 3);
    ToggleSmallSteps(tw.win);
    const double before = tw.ws.simTime;
    FireClock(tw);
    EXPECT_NEAR(tw.ws.simTime - before, 0.017 * repeat, 1e-12) << repeat;
    const double later = tw.ws.simTime;
    FireClock(tw);
    EXPECT_NEAR(tw.ws.simTime - later, 0.020 * repeat, 1e-12) << repeat;
    StopCircuit(tw.win);
  }
}

// A circuit or the settings asking for billions of ticks per timer event
// would hold the window at its first timer event: the count is cut to the
// most the time settings offer, said once.
TEST_F(RunControl, TicksPerTimerEventAreBounded) {
  // Two billion ticks at 20 ms would hold the first firing, so the count is cut to 100. That one
  // firing then adds 100 × 0.020 = 2.0 s.
  TestWindow tw;
  tw.ws.timeStep = 20;
  tw.ws.ticksPerTimerEvent = 2000000000;
  // Clears the once-only memory, so the message is printed even if an earlier test already said
  // it.
  SayOnceResetForTests();
  testing::internal::CaptureStderr();
  RunCircuit(tw.win);
  FireClock(tw);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Time settings: the tick count per timer event 2000000000 is cut to 100, the most it takes.\n");
  EXPECT_EQ(tw.ws.ticksPerTimerEvent, 100);
  EXPECT_NEAR(tw.ws.simTime, 100 * 0.020, 1e-9);
  StopCircuit(tw.win);
}

TEST_F(RunControl, RealTimeTicksFollowTheProcessClock) {
  TestWindow tw;
  // A time step of 0 means real time: the clock is set to 1000 and advanced by 250, which gives
  // 0.25 s.
  tw.ws.timeStep = 0;
  xvt_test_set_clock(1000);
  RunCircuit(tw.win);
  xvt_test_advance_clock(250);
  FireClock(tw);
  EXPECT_NEAR(tw.ws.simTime, 0.25, 1e-12);
  // Time Setup on a running clock restarts it: the next tick counts from then.
  xvt_test_script_dialog(3741, XvtDlgScript().Check(5, true).Press(1));
  TimeSetupCommand(tw.win);
  xvt_test_advance_clock(100);
  FireClock(tw);
  EXPECT_NEAR(tw.ws.simTime, 0.35, 1e-12);
  // Stopped, Time Setup in real time forgets the previous tick.
  StopCircuit(tw.win);
  xvt_test_script_dialog(3741, XvtDlgScript().Check(5, true).Press(1));
  TimeSetupCommand(tw.win);
  // Zero here means no previous tick is remembered.
  EXPECT_EQ(tw.ws.previousTickClock, 0);
  xvt_test_release_clock();
}

// A time step below 0 (a damaged or hand-made circuit file) never runs the
// clock backwards: it counts as real time.
TEST_F(RunControl, NegativeTimeStepRunsInRealTime) {
  TestWindow tw;
  tw.ws.timeStep = -1;
  xvt_test_set_clock(1000);
  RunCircuit(tw.win);
  double before = tw.ws.simTime;
  for (int k = 0; k < 3; ++k) {
    xvt_test_advance_clock(40);
    FireClock(tw);
    EXPECT_NEAR(tw.ws.simTime - before, 0.04, 1e-12) << k;
    before = tw.ws.simTime;
  }
  StopCircuit(tw.win);
  // Stepping after real-time running must not take the time below the last value.
  StepCircuit(tw.win);
  EXPECT_GE(tw.ws.simTime, before);
  xvt_test_release_clock();
}

// A step while stopped advances one 20 ms step and leaves the circuit stopped. While running, a
// step does nothing. Pausing drops the timer, and a step while paused advances the time and keeps
// the run. A second pause brings the timer back.
TEST_F(RunControl, StepOnlyWhenStoppedOrPaused) {
  TestWindow tw;
  tw.ws.timeStep = 20;
  StepCircuit(tw.win);
  EXPECT_NEAR(tw.ws.simTime, 0.020, 1e-12);
  EXPECT_EQ(tw.ws.running, 0);
  RunCircuit(tw.win);
  StepCircuit(tw.win);
  EXPECT_EQ(tw.ws.simTime, 0.0);  // running and not paused: nothing
  PauseCircuit(tw.win);
  EXPECT_EQ(tw.ws.clockTimer, 0);
  StepCircuit(tw.win);
  EXPECT_NEAR(tw.ws.simTime, 0.020, 1e-12);
  EXPECT_EQ(tw.ws.running, 1);
  PauseCircuit(tw.win);
  EXPECT_NE(tw.ws.clockTimer, 0);
}

// Running turns on automatic calculation in the workspace, in the menu check and in the stored
// setting. It also rebuilds, so the gate's term 0 takes the source's 4.0 and its term 1 counts as
// driven.
TEST_F(RunControl, RunTurnsAutomaticCalculationOnAndRebuilds) {
  TestWindow tw;
  Circuit c;
  c.Source(0, 0, 4.0);
  const int g = c.Gate(20, 10);
  tw.Adopt(c);
  tw.ws.autoCalculate = 0;
  RunCircuit(tw.win);
  EXPECT_EQ(tw.ws.autoCalculate, 1);
  EXPECT_TRUE(xvt_menu_is_item_checked(tw.win, CMD_AUTO_CALCULATE));
  EXPECT_EQ(SettingsGetInt("AUTO_CALCULATE", 0), 1);
  EXPECT_TRUE(tw.ws.parts[g].term[1].driven);
  EXPECT_EQ(tw.ws.parts[g].term[0].value, 4.0);
  EXPECT_EQ(tw.ws.running, 1);
  StopCircuit(tw.win);
  EXPECT_EQ(tw.ws.running, 0);
  EXPECT_EQ(tw.ws.clockTimer, 0);
}

TEST_F(RunControl, NoTicksWhileAPartIsHeld) {
  TestWindow tw;
  tw.ws.timeStep = 10;
  RunCircuit(tw.win);
  // Any held part index at or above 0 suspends the ticks.
  tw.ws.heldPart = 0;
  FireClock(tw);
  EXPECT_EQ(tw.ws.simTime, 0.0);
  tw.ws.controlActive = 1;  // the mouse works a control: the clock goes on
  FireClock(tw);
  EXPECT_NEAR(tw.ws.simTime, 0.010, 1e-12);
}

// The counter is global because the lambda installed as the sound service captures nothing.
int g_clicks = 0;

TEST_F(RunControl, ClockSoundOnWholeUnits) {
  EngineServicesGet().PlaySoundFile = [](const char* name) {
    EXPECT_STREQ(name, "Click.wav");
    ++g_clicks;
  };
  TestWindow tw;
  tw.ws.clockSound = 1;
  tw.ws.clockUnits = 1;
  g_clicks = 0;
  // Eight ticks of 0.25 s reach 2.0 s and cross whole seconds at 1.0 and 2.0. Three ticks of 2.0 s
  // then give one click each, not one per second passed.
  for (int k = 0; k < 8; ++k) TickWorkspace(tw.win, 0.25);
  EXPECT_EQ(g_clicks, 2);  // at 1.0 s and 2.0 s
  g_clicks = 0;
  for (int k = 0; k < 3; ++k) TickWorkspace(tw.win, 2.0);
  EXPECT_EQ(g_clicks, 3);
}

TEST_F(RunControl, TimeSettingsDialogRowsAndChoice) {
  TestWindow tw;
  tw.ws.timeStep = 0;
  // A period of 7 is not in the table, so the initial delay row falls to row 8.
  tw.ws.timerPeriod = 7;  // not in the table
  const TimeSettingsChoice first = TimeSettingsInitial(&tw.ws);
  EXPECT_FALSE(first.fixedStep);
  EXPECT_EQ(first.stepRow, 0);
  EXPECT_EQ(first.delayRow, 8);
  EXPECT_STREQ(kTimeDelayTable[first.delayRow].label, "  20 ms");

  xvt_test_script_dialog(3741, XvtDlgScript().Check(9, true).Choose(17, 4).Choose(27, 12).Press(1));
  TimeSetupCommand(tw.win);
  // The scripted dialog leaves a 20 ms step, timer period 1 and 10 ticks per timer event. Both the
  // step and the repeat count are stored as settings.
  EXPECT_EQ(tw.ws.timeStep, 20);
  EXPECT_EQ(tw.ws.timerPeriod, 1);
  EXPECT_EQ(tw.ws.ticksPerTimerEvent, 10);
  EXPECT_EQ(SettingsGetInt("TIME_STEP_MILLISECONDS", -1), 20);
  EXPECT_EQ(SettingsGetInt("TIME_DELAY_REPEAT", -1), 10);

  xvt_test_script_dialog(3741, XvtDlgScript().Check(5, true).Press(2));  // Cancel
  TimeSetupCommand(tw.win);
  EXPECT_EQ(tw.ws.timeStep, 20);
}

// Starting a build animation stops the run, drops the clock timer and sets the tick count to 1. At
// position 0 the animation goes on; position 2.0 with two parts ends it, and the circuit runs
// again with a new timer.
TEST_F(RunControl, BuildAnimationStopsTheCircuitAndRunsAfterwards) {
  TestWindow tw;
  Circuit c;
  c.Gate(0, 0);
  c.Gate(100, 0);
  tw.Adopt(c);
  tw.ws.ticksPerTimerEvent = 5;
  RunCircuit(tw.win);
  StartBuildAnimation(tw.win, 0.0, 1);
  EXPECT_EQ(tw.ws.running, 0);
  EXPECT_EQ(tw.ws.clockTimer, 0);
  EXPECT_EQ(tw.ws.ticksPerTimerEvent, 1);
  const int32_t timer = tw.ws.buildAnimationTimer;
  ASSERT_NE(timer, 0);
  xvt_test_fire_timer(timer);
  EXPECT_EQ(tw.ws.buildAnimationActive, 1);  // position 0 is below the count
  tw.ws.buildAnimationPosition = 2.0;
  xvt_test_fire_timer(timer);
  EXPECT_EQ(tw.ws.buildAnimationActive, 0);
  EXPECT_EQ(tw.ws.running, 1);  // run afterwards
  EXPECT_NE(tw.ws.clockTimer, 0);
}

// Choosing clock units 3 moves the menu check between the two items and stores CLOCK_UNITS.
// DoRunCommand returns false for a command it does not handle.
TEST_F(RunControl, ClockUnitsMenuAndSetting) {
  TestWindow tw;
  ClockUnitsCommand(tw.win, 3);
  EXPECT_TRUE(xvt_menu_is_item_checked(tw.win, 354));
  EXPECT_FALSE(xvt_menu_is_item_checked(tw.win, 352));
  EXPECT_EQ(SettingsGetInt("CLOCK_UNITS", -1), 3);
  EXPECT_TRUE(DoRunCommand(tw.win, CMD_CLOCK_SOUND));
  EXPECT_EQ(tw.ws.clockSound, 1);
  EXPECT_TRUE(xvt_menu_is_item_checked(tw.win, CMD_CLOCK_SOUND));
  EXPECT_FALSE(DoRunCommand(tw.win, 999));
}

TEST_F(RunControl, UnstableLoopPostedOncePerRun) {
  TestWindow tw;
  Circuit c;
  const int a = c.Inverter(0, 0);  // a ring of three inverters
  c.Inverter(40, 0);
  const int last = c.Inverter(80, 0);
  // Moving the last inverter's pin rectangle closes the ring onto the first inverter's input.
  c[last].pinRect[0] = RCT{-5, -25, 5, -15};  // onto the first one's input
  tw.Adopt(c);
  tw.ws.timeStep = 10;
  RebuildCircuit(tw.win);
  xvt_test_clear_messages();
  auto count = [] {
    int n = 0;
    for (const auto& m : xvt_test_messages()) n += m.text == "There seems to be an unstable loop in this circuit.";
    return n;
  };
  // Marks everything that depends on the first inverter, then propagates the changes, which makes
  // the ring report again.
  auto kick = [&] {
    MarkDependents(tw.ws.parts, a, tw.ws.partCount);
    PropagateChanges(tw.win, tw.ws.parts, tw.ws.partCount);
  };
  RunCircuit(tw.win);
  for (int k = 0; k < 5; ++k) {
    kick();
    FireClock(tw);
  }
  // Five kicks and five firings within one run post the message only once.
  EXPECT_EQ(count(), 1);  // not once per timer event
  StopCircuit(tw.win);
  RunCircuit(tw.win);
  kick();
  EXPECT_EQ(count(), 2);  // a new run may say it again
}

}  // namespace
