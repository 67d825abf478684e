// State machines in a running circuit: a group stepping through its states
// at the clock's ticks, the initial state, the latch, Any State and State
// Name following the group, and the dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/dispatch.h"
#include "parts/control/state_machine.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

namespace {

class StateMachineTest : public vxtest::PartsTest {
 protected:
  // A state of the group with a Constant (initially 0.0) on its input; the
  // state's index, the constant's in *input.
  int State(const char* group, const char* name, int kind, bool initial, bool gate, int* input) {
    SettingsSetInt("STATEMACHINE_TYPE", kind);
    StateMachineAdd(win, group, name, initial ? 1 : 0, gate ? 1 : 0);
    const int s = count() - 1;
    P(s).x[0] = 400;
    P(s).y[0] = 100 + 120 * slot_;
    P(s).selected = 0;
    ws.mouseMode = MOUSE_IDLE;
    PartClassOf(STATEMACHINE_TYPE).Layout(win, s);
    *input = ConstantAt(0.0, 100, 100 + 120 * slot_);
    Wire(*input, 0, s, 0);
    ++slot_;
    return s;
  }
  int Watcher(int type, const char* group, int kind) {
    if (type == ANYSTATE_TYPE) {
      SettingsSetInt("ANYSTATE_TYPE", kind);
      AnyStateAdd(win, group);
    } else {
      StateNameAdd(win, group);
    }
    const int w = count() - 1;
    P(w).x[0] = 700;
    P(w).y[0] = 100 + 120 * slot_++;
    P(w).selected = 0;
    ws.mouseMode = MOUSE_IDLE;
    PartClassOf(type).Layout(win, w);
    return w;
  }
  std::string NameOut(int w) {
    int at = -1;
    if (!ArrayFind(Out(w, 0), &at)) return "NOVALUE";
    const char* text = ArrayTextCell(at, 0, 0);
    return text ? text : "";
  }
  bool True(int s) { return Out(s, 1) > 2.0; }
  int slot_ = 0;
};

TEST_F(StateMachineTest, GroupStepsThroughItsStates) {
  int inIdle = -1, inRun = -1, inDone = -1, inFail = -1, inOther = -1;
  const int idle = State("Door", "Idle", 0, true, false, &inIdle);
  const int run = State("Door", "Run", 0, false, false, &inRun);
  const int done = State("Door", "Done", 1, false, false, &inDone);
  const int fail = State("Door", "Fail", 2, false, false, &inFail);
  const int other = State("door", "Other", 0, false, false, &inOther);  // another group
  const int terminal = Watcher(ANYSTATE_TYPE, "Door", 0);
  const int error = Watcher(ANYSTATE_TYPE, "Door", 1);
  const int name = Watcher(STATENAME_TYPE, "Door", 0);
  Run();
  ASSERT_EQ(StateMachineGroupsOf(win)->size(), 2u);
  EXPECT_TRUE(True(idle));
  EXPECT_EQ(NameOut(name), "Idle");
  EXPECT_EQ(Out(terminal, 0), 0.0);
  // A rising input shows at the output after the input and publishing phases.
  SetConstant(inRun, 5.0);
  Tick(0.1);
  EXPECT_TRUE(True(idle));
  Tick(0.1);
  EXPECT_FALSE(True(idle));
  EXPECT_TRUE(True(run));
  EXPECT_EQ(NameOut(name), "Run");
  // An input that stays true does not take the state back.
  SetConstant(inDone, 5.0);
  Tick(0.1, 2);
  EXPECT_TRUE(True(done));
  EXPECT_FALSE(True(run));
  EXPECT_EQ(Out(terminal, 0), 5.0);
  EXPECT_EQ(Out(error, 0), 0.0);
  Tick(0.1, 4);
  EXPECT_TRUE(True(done));
  // A pulse that comes and goes between two ticks is caught by the latch.
  SetConstant(inFail, 5.0);
  SetConstant(inFail, 0.0);
  Tick(0.1, 2);
  EXPECT_TRUE(True(fail));
  EXPECT_FALSE(True(done));
  EXPECT_EQ(Out(error, 0), 5.0);
  EXPECT_EQ(Out(terminal, 0), 0.0);
  EXPECT_EQ(NameOut(name), "Fail");
  // The other group is untouched by all of this.
  EXPECT_FALSE(True(other));
  // A Run starts again from the initial state at the input phase.
  Run();
  EXPECT_TRUE(True(idle));
  EXPECT_FALSE(True(fail));
  // A low that comes and goes between ticks is not seen: the input phase
  // must see the input low before it can rise again.
  SetConstant(inRun, 0.0);
  SetConstant(inRun, 5.0);
  Tick(0.1, 2);
  EXPECT_FALSE(True(run));
  SetConstant(inRun, 0.0);
  Tick(0.1, 2);
  SetConstant(inRun, 5.0);
  Tick(0.1, 2);
  EXPECT_TRUE(True(run));
}

TEST_F(StateMachineTest, TwoInitialStatesAndNoInitialState) {
  int a = -1, b = -1, c = -1;
  const int first = State("G", "A", 0, true, false, &a);
  const int second = State("G", "B", 0, true, false, &b);
  State("H", "C", 0, false, false, &c);
  const int any = Watcher(ANYSTATE_TYPE, "H", 0);
  const int name = Watcher(STATENAME_TYPE, "H", 0);
  Run();
  EXPECT_TRUE(True(first));
  EXPECT_FALSE(True(second));
  EXPECT_EQ(P(second).choice2 & 1, 0);  // lost its initial mark for good
  EXPECT_EQ(Out(any, 0), 0.0);
  EXPECT_EQ(Out(name, 0), NOVALUE);
}

TEST_F(StateMachineTest, LatchAtExactlyTwo) {
  // A latched pulse with the input back at exactly 2.0 at the input phase:
  // a gate-triggered state ignores the latch, the other uses it.
  int in = -1, in2 = -1;
  const int gated = State("G", "Strobed", 0, false, true, &in);
  const int plain = State("H", "Plain", 0, false, false, &in2);
  Run();
  for (int k : {in, in2}) {
    SetConstant(k, 5.0);
    SetConstant(k, 2.0);
  }
  Tick(0.1, 2);
  EXPECT_FALSE(True(gated));
  EXPECT_TRUE(True(plain));
}

TEST_F(StateMachineTest, DialogsWriteTheirSettings) {
  xvt_test_script_dialog(STATEMACHINE_DIALOG,
                         XvtDlgScript().Choose(16, 2).Text(36, "Pump").Text(46, "Overheated").Check(29, true).Press(12));
  ASSERT_EQ(StateMachineDialog(win, -1), 1);
  EXPECT_EQ(P(0).choice, 2);
  EXPECT_STREQ(P(0).text2, "Pump");
  EXPECT_STREQ(P(0).name, "Overheated");
  EXPECT_EQ(P(0).choice2, 1);
  EXPECT_EQ(SettingsGetInt("STATEMACHINE_TYPE", -1), 2);
  xvt_test_script_dialog(STATEMACHINE_DIALOG, XvtDlgScript().Check(50, true).Text(46, "x").Press(13));
  EXPECT_EQ(StateMachineDialog(win, 0), 0);
  EXPECT_STREQ(P(0).name, "Overheated");
  xvt_test_script_dialog(STATEMACHINE_DIALOG, XvtDlgScript().Check(50, true).Press(12));
  EXPECT_EQ(StateMachineDialog(win, 0), 1);
  EXPECT_EQ(P(0).choice2, 3);
  xvt_test_script_dialog(ANYSTATE_DIALOG, XvtDlgScript().Choose(16, 1).Text(36, "Pump").Press(12));
  ASSERT_EQ(AnyStateDialog(win, -1), 1);
  EXPECT_EQ(P(1).choice, 1);
  EXPECT_STREQ(P(1).text2, "Pump");
  EXPECT_EQ(SettingsGetInt("ANYSTATE_TYPE", -1), 1);
  xvt_test_script_dialog(STATENAME_DIALOG, XvtDlgScript().Text(36, "Pump").Press(12));
  ASSERT_EQ(StateNameDialog(win, -1), 1);
  EXPECT_STREQ(P(2).text2, "Pump");
  xvt_test_script_dialog(STATENAME_DIALOG, XvtDlgScript().Text(36, "Tank").Press(12));
  EXPECT_EQ(StateNameDialog(win, 2), 1);
  EXPECT_STREQ(P(2).text2, "Tank");
  xvt_test_script_dialog(ANYSTATE_DIALOG, XvtDlgScript().Press(14));
  EXPECT_EQ(AnyStateDialog(win, 1), 1);
  xvt_test_script_dialog(STATEMACHINE_DIALOG, XvtDlgScript().Press(14));
  EXPECT_EQ(StateMachineDialog(win, 0), 1);
  EXPECT_EQ(count(), 1);
}

TEST(StateNameLines, BreaksAtTheLastBlankThatFits) {
  auto width = [](void*, const char*, int n) { return 10 * n; };
  std::string a, b;
  StateNameLines("Short", 122, 117, width, nullptr, &a, &b);
  EXPECT_EQ(a, "Short");
  EXPECT_EQ(b, "");
  StateNameLines("Waiting for the door", 122, 117, width, nullptr, &a, &b);
  EXPECT_EQ(a, "Waiting for");
  EXPECT_EQ(b, "the door");
  StateNameLines("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 122, 117, width, nullptr, &a, &b);
  EXPECT_EQ(a, "ABCDEFGHIJKLM");
  EXPECT_EQ(b, "NOPQRSTUVWXY");
}

}  // namespace
