/*
 * Tests the Button part, which reads the level on its one input and drives the workspace's run
 * state. Run and Stop act on a rising level only when the state would change, Pause and Slow copy
 * the level into paused and smallSteps, and Step and Reset fire once per rise. The fixture's Make
 * places a Constant, scripts the Button dialog to pick the action, places and wires the Button,
 * and rebuilds. Level then changes the Constant and propagates it, so each call is one transition
 * the Button can see.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/dispatch.h"
#include "parts/control/button_part.h"
#include "parts/control/constant.h"
#include "parts/control/control_golden.h"
#include "parts/display/display_parts.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class Button : public PartsTest {
 protected:
  // A Constant (the level) wired to a Button of the given action.
  int Make(int action, double level) {
    level_ = Place(CONSTANT_TYPE, 100, 200);
    P(level_).setting = level;
    // The script is queued before Place so the dialog shown while the Button is created picks the
    // action in control 5 and confirms with control 1.
    xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Choose(5, action).Press(1));
    const int b = Place(BUTTON_TYPE, 300, 200);
    Wire(level_, 0, b, 0);
    // With timeStep 100 a single Step advances simTime by 0.1, which the Step test checks.
    ws.timeStep = 100;
    Rebuild();
    return b;
  }
  void Level(double v) {
    P(level_).setting = v;
    // Propagating from the Constant alone delivers the new level at once, without a full Rebuild
    // between transitions.
    ConstantPropagate(win, ws.parts, ws.partCount, level_);
  }
  // Index of the Constant made by the latest Make; -1 until then.
  int level_ = -1;
};

TEST_F(Button, RunAndStopOnRisingLevels) {
  Make(BUTTON_RUN, 0.0);
  EXPECT_EQ(ws.running, 0);
  Level(5.0);
  EXPECT_EQ(ws.running, 1);
  // A non-zero clock shows whether a second rise restarts the run: it must stay at 3.0.
  ws.simTime = 3.0;
  Level(0.0);
  Level(5.0);  // already running: nothing
  EXPECT_EQ(ws.simTime, 3.0);
  Clear();

  StatusCreateNamed(win, "Status ");
  // The Status part is the newest part, so its index is the last one.
  const int status = count() - 1;
  P(status).x[0] = 500;
  P(status).y[0] = 100;
  Make(BUTTON_STOP, 0.0);
  Level(5.0);  // stopped already: nothing
  EXPECT_EQ(ws.running, 0);
  Level(0.0);
  // Running is set by hand and rebuilt so the Stop button first sees a low level while the circuit
  // runs; the next rise is the one that stops it.
  ws.running = 1;
  Rebuild();
  EXPECT_EQ(Out(status, 0), 0.0);  // a Stop status while running
  Level(0.0);
  Level(5.0);
  EXPECT_EQ(ws.running, 0);
  EXPECT_EQ(Out(status, 0), 5.0);  // the Status parts follow at once
}

TEST_F(Button, PauseAndSlowFollowTheLevel) {
  // Both flags start at 1, so each of the following Makes must clear its flag from the low first
  // level.
  ws.paused = 1;
  ws.smallSteps = 1;
  Make(BUTTON_PAUSE, 0.0);  // the first evaluation takes the low level
  EXPECT_EQ(ws.paused, 0);
  Level(3.0);
  EXPECT_EQ(ws.paused, 1);
  Level(1.0);
  EXPECT_EQ(ws.paused, 0);
  Clear();
  Make(BUTTON_SLOW, 0.0);
  EXPECT_EQ(ws.smallSteps, 0);
  Level(5.0);
  EXPECT_EQ(ws.smallSteps, 1);
}

TEST_F(Button, StepAndResetAreEdgeTriggered) {
  Make(BUTTON_STEP, 0.0);
  Level(2.0);  // exactly 2.0 is not high
  EXPECT_EQ(ws.simTime, 0.0);
  Level(2.5);
  // One rise advances simTime by one time step: 100 gives 0.1.
  EXPECT_DOUBLE_EQ(ws.simTime, 0.1);
  Level(4.0);  // high to high: nothing
  EXPECT_DOUBLE_EQ(ws.simTime, 0.1);
  ws.running = 1;  // running freely: a Step does nothing
  Level(0.0);
  Level(5.0);
  EXPECT_DOUBLE_EQ(ws.simTime, 0.1);
  Clear();

  Make(BUTTON_RESET, 0.0);
  // A non-zero time shows that the rise brings the clock back to zero.
  ws.simTime = 7.0;
  Level(5.0);
  EXPECT_EQ(ws.simTime, 0.0);
}

TEST_F(Button, UnconnectedOrInnerButtonsOnlyFollow) {
  xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Choose(5, BUTTON_RUN).Press(1));
  const int b = Place(BUTTON_TYPE, 300, 200);
  Rebuild();
  // With nothing wired to its input the Button has no value.
  EXPECT_EQ(P(b).hasValue, 0);
  // The same Button in a parts array of its own (an inner circuit).
  Bench inner;
  const int src = inner.Source(5.0);
  // The copy lands at index 1, after the source at index 0.
  inner.parts.push_back(P(b));
  inner.Link(1, 0, src);
  ButtonPropagate(win, inner.data(), inner.count(), 1);
  EXPECT_EQ(inner[1].hasValue, 1);
  EXPECT_EQ(inner[1].term[0].value, 5.0);
  // The inner Button copies its input 5.0 to its output but leaves the workspace's running flag
  // alone, although its action is Run.
  EXPECT_EQ(ws.running, 0);
}

TEST_F(Button, DialogCreatesAndEdits) {
  xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Choose(5, BUTTON_PAUSE).Press(1));
  // Passing -1 creates a new Button instead of editing one.
  EXPECT_EQ(ButtonDialog(win, -1), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(P(0).choice, BUTTON_PAUSE);
  EXPECT_STREQ(P(0).name, "Button ");
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Button Settings");
  EXPECT_FALSE(snap.Find(3)->visible);
  EXPECT_EQ(snap.Find(5)->items, (std::vector<std::string>{"Reset", "Stop", "Run", "Pause", "Step", "Slow"}));
  // Pause sits at index 3 in the list Reset, Stop, Run, Pause, Step, Slow, and that index is what
  // the settings file keeps.
  EXPECT_NE(folder_.ReadFile("userset.dat").find("BUTTON_ACTION = 3"), std::string::npos);
  xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Choose(5, BUTTON_SLOW).Press(2));
  // Control 2 cancels: the function returns 0 and the chosen Slow is dropped.
  EXPECT_EQ(ButtonDialog(win, 0), 0);
  EXPECT_EQ(P(0).choice, BUTTON_PAUSE);
  xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Press(3));
  // Control 3 deletes the Button, and the call still returns 1.
  EXPECT_EQ(ButtonDialog(win, 0), 1);
  EXPECT_EQ(count(), 0);
}

TEST(ButtonPicture, Golden) {
  DisplayDesk d;
  const int s = d.AddSource(5.0);
  // Each action gets its own Button, 90 px to the right of the previous one, all wired to the same
  // 5.0 source and evaluated before the picture check.
  for (int action = BUTTON_RESET; action <= BUTTON_SLOW; ++action) {
    xvt_test_script_dialog(BUTTON_DIALOG, XvtDlgScript().Choose(5, action).Press(1));
    ButtonDialog(d.win(), -1);
    const int k = d.ws.partCount - 1;
    d.Drop(k, 100 + 90 * action, 200);
    d.Wire(k, 0, s);
    ButtonPropagate(nullptr, d.ws.parts, d.ws.partCount, k);
    std::string why;
    EXPECT_TRUE(ControlMatchesGolden(d, k, "button_" + std::to_string(action), &why)) << why;
  }
}

}  // namespace
