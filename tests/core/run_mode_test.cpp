/*
 * Tests how the mouse and the keys reach parts in a workspace window. A test part class lays out a
 * 40 × 40 body, hit-tests 1 on a 10 × 10 central control, 2 on the rest of the body and 0 outside,
 * and records every point its Mouse hook receives. The fixture registers that class under two type
 * numbers: one with ClassRecord set, and the Keypad number without it. Tests press, move and
 * release through the AppWindowTest helpers and check controlActive, selection, rebuildPending and
 * part values. Switch, Add and Constant parts cover the real controls.
 */
#include "core/run_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "app_window_fixture.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "parts/control/constant.h"
#include "parts/control/switch_part.h"
#include "parts/logic/arithmetic.h"

using namespace vxtest;

namespace {

constexpr int kKnobType = 300;  // an interactive class-record test part
constexpr int kKeypad = 181;    // a stand-in Keypad (the family is not here)

// A function-local static, so plain function hooks can record without captures. The fixture clears
// it for each test.
std::vector<PNT>& MouseCalls() {
  static std::vector<PNT> calls;
  return calls;
}

// Body 40 x 40 around point 0; the control is the 10 x 10 square at its centre.
void TestLayout(WINDOW win, int i) {
  Part& p = WorkspaceOfWindow(win)->parts[i];
  // RCT is filled top, left, bottom, right. A part at (200, 200) gets 180..220 both ways.
  p.bodyRect = RCT{p.y[0] - 20, p.x[0] - 20, p.y[0] + 20, p.x[0] + 20};
  p.boundsRect = p.bodyRect;
}
// The control lies inside the body, so it is tested first. A point at h 202, v 201 on a part at
// (200, 200) gives 1, and h 215, v 215 gives 2.
int TestHitTest(WINDOW win, int i, PNT pt) {
  const Part& p = WorkspaceOfWindow(win)->parts[i];
  const RCT control{p.y[0] - 5, p.x[0] - 5, p.y[0] + 5, p.x[0] + 5};
  if (xvt_rect_has_point(&control, pt)) return 1;
  return xvt_rect_has_point(&p.bodyRect, pt) ? 2 : 0;
}
void TestMouse(WINDOW, int, PNT pt) { MouseCalls().push_back(pt); }
void TestDraw(WINDOW, int, const RCT*) {}

PartClass TestClass(bool classRecord) {
  PartClass c;
  c.Draw = TestDraw;
  c.Layout = TestLayout;
  c.HitTest = TestHitTest;
  c.Mouse = TestMouse;
  c.Interactive = 1;
  c.ClassRecord = classRecord ? 1 : 0;
  return c;
}

std::vector<int>& KeypadKeys() {
  static std::vector<int> keys;
  return keys;
}
// Records each key it is offered and always returns true.
bool KeypadUsesKey(WINDOW, int, short key) {
  KeypadKeys().push_back(key);
  return true;
}

class RunMode : public AppWindowTest {
 protected:
  RunMode() {
    // Static, so the class records and rows handed to RegisterPartFamily stay valid after the
    // constructor returns.
    static const PartClass knob = TestClass(true);
    static const PartClass keypad = TestClass(false);
    static const PartFamilyEntry rows[] = {{kKnobType, &knob}, {kKeypad, &keypad}};
    RegisterPartFamily(rows);
    MouseCalls().clear();
  }
  // Lays the part out at once, so hit tests see its body rectangle without a redraw.
  int AddTestPart(int type, int x, int y) {
    const int i = AddRecord(type, x, y);
    TestLayout(win, i);
    return i;
  }
  // A Switch read by an Add part, so that its knob takes the mouse.
  int ReadSwitch(int x, int y) {
    const int sw = Place(SWITCH_TYPE, x, y);
    const int add = Place(ADDER_TYPE, x + 200, y + 20);
    // Wires the Switch's term 0 to the Add part's term 0, then rebuilds so the connection takes
    // effect.
    const PNT a = TerminalCentre(P(sw), 0), b = TerminalCentre(P(add), 0);
    AddWire(a.h, a.v, b.h, b.v);
    RebuildCircuit(win);
    return sw;
  }
};

// A press on the control goes to the part's Mouse hook and selects nothing. Later moves, even
// outside the part, go to the same control until the release. After the release, moves reach the
// hook no more.
TEST_F(RunMode, ControlOfAnInteractivePartHoldsTheMouseUntilRelease) {
  const int k = AddTestPart(kKnobType, 200, 200);
  Mouse(E_MOUSE_DOWN, 202, 201);
  ASSERT_EQ(MouseCalls().size(), 1u);
  EXPECT_EQ(MouseCalls()[0].h, 202);
  EXPECT_EQ(ws->controlActive, 1);
  EXPECT_EQ(ws->controlItem, -1);
  EXPECT_EQ(P(k).selected, 0);  // the control took it: no selection
  Mouse(E_MOUSE_MOVE, 260, 230);  // far outside the part: still its control
  ASSERT_EQ(MouseCalls().size(), 2u);
  EXPECT_EQ(MouseCalls()[1].h, 260);
  EXPECT_EQ(P(k).x[0], 200);  // not dragged
  EXPECT_EQ(ws->modified, 1);
  Mouse(E_MOUSE_UP, 260, 230);
  EXPECT_EQ(ws->controlActive, 0);
  EXPECT_EQ(ws->heldPart, -1);
  Mouse(E_MOUSE_MOVE, 270, 240);
  EXPECT_EQ(MouseCalls().size(), 2u);

  // The body outside the control is an ordinary selection press.
  Mouse(E_MOUSE_DOWN, 215, 215);
  Mouse(E_MOUSE_UP, 215, 215);
  EXPECT_EQ(MouseCalls().size(), 2u);
  EXPECT_EQ(P(k).selected, 1);
}

// While running, a body press neither selects nor reaches the hook. Only a press on the control is
// passed on, and a full click leaves no control active.
TEST_F(RunMode, WhileRunningOnlyTheControlAnswers) {
  const int k = AddTestPart(kKnobType, 200, 200);
  DoCommand(win, CMD_RUN, 0);
  ASSERT_EQ(ws->running, 1);
  Click(215, 215);
  EXPECT_TRUE(MouseCalls().empty());
  EXPECT_EQ(P(k).selected, 0);
  Click(200, 200);
  EXPECT_EQ(MouseCalls().size(), 1u);
  EXPECT_EQ(ws->controlActive, 0);
  DoCommand(win, CMD_STOP, 0);
}

// The press at h 92 falls on the left half of a Switch at h 100, and the release at h 108 on the
// right half. This turns the output from 0 to 5 without moving or selecting the part.
TEST_F(RunMode, SwitchKnobTurnsTheSwitchAndItsFrameSelectsIt) {
  const int sw = ReadSwitch(100, 100);
  ASSERT_EQ(P(sw).term[0].value, 0.0);
  // Press on the off knob (left half), slide to the right half, release.
  Mouse(E_MOUSE_DOWN, 92, 100);
  Mouse(E_MOUSE_MOVE, 108, 100);
  Mouse(E_MOUSE_UP, 108, 100);
  EXPECT_EQ(P(sw).term[0].value, 5.0);
  EXPECT_EQ(P(sw).selected, 0);
  EXPECT_EQ(P(sw).x[0], 100);
  EXPECT_EQ(ws->controlActive, 0);
  Click(100, 85);  // the frame above the knob
  EXPECT_EQ(P(sw).selected, 1);
  EXPECT_EQ(P(sw).term[0].value, 5.0);
}

TEST_F(RunMode, BoundKeyFlipsSwitchesAndThoseOneLevelInside) {
  const int a = Place(SWITCH_TYPE, 100, 100);
  const int b = Place(SWITCH_TYPE, 100, 200);
  const int other = Place(SWITCH_TYPE, 100, 300);
  P(a).choice = P(b).choice = 'k';
  P(other).choice = 'j';
  // An integrated circuit holding a bound Switch and an inner circuit that
  // holds one too.
  const int ic = AddRecord(INTEGCKT_TYPE, 400, 100);
  Part& icPart = P(ic);
  SetPartsCapacity(&icPart.interior, &icPart.interiorCapacity, 2);
  icPart.interiorCount = 2;
  InitPart(icPart.interior, 0);
  InitPart(icPart.interior, 1);
  icPart.interior[0].type = SWITCH_TYPE;
  icPart.interior[0].choice = 'k';
  Part& inner = icPart.interior[1];
  inner.type = INTEGCKT_TYPE;
  SetPartsCapacity(&inner.interior, &inner.interiorCapacity, 1);
  inner.interiorCount = 1;
  InitPart(inner.interior, 0);
  inner.interior[0].type = SWITCH_TYPE;
  inner.interior[0].choice = 'k';

  // The bound key flips the 'k' Switches at the top level and those directly inside the integrated
  // circuit, but not the one two levels down or the 'j' Switch. SwitchKeyPress flips them back.
  xvt_test_send_char(win, 'k');
  EXPECT_EQ(P(a).shorts[0], 1);
  EXPECT_EQ(P(b).shorts[0], 1);
  EXPECT_EQ(P(other).shorts[0], 0);
  EXPECT_EQ(P(ic).interior[0].shorts[0], 1);
  EXPECT_EQ(P(ic).interior[1].interior[0].shorts[0], 0);
  SwitchKeyPress(win, 'k');
  EXPECT_EQ(P(a).shorts[0], 0);
  EXPECT_EQ(P(ic).interior[0].shorts[0], 0);
}

TEST_F(RunMode, BackspaceGoesToASelectedKeypadInsteadOfDeleting) {
  RunModeHooksGet().KeypadKeyPress = KeypadUsesKey;
  const int pad = AddTestPart(kKeypad, 200, 200);
  const int other = AddTestPart(kKnobType, 300, 200);
  P(pad).selected = P(other).selected = 1;
  // With a Keypad selected, Backspace and then '7' go to the keypad hook. Neither selected part is
  // deleted, but the workspace is marked modified.
  xvt_test_send_char(win, K_BS);
  EXPECT_EQ(KeypadKeys(), (std::vector<int>{K_BS}));
  EXPECT_EQ(ws->partCount, 2);
  EXPECT_EQ(ws->modified, 1);
  xvt_test_send_char(win, '7');
  EXPECT_EQ(KeypadKeys(), (std::vector<int>{K_BS, '7'}));

  P(pad).selected = 0;  // no selected Keypad: Delete deletes
  xvt_test_send_char(win, K_DEL);
  EXPECT_EQ(ws->partCount, 1);
  EXPECT_EQ(KeypadKeys().size(), 2u);
}

TEST_F(RunMode, MovingAPressedKeypadMarksARebuildAMovedSwitchDoesNot) {
  const int pad = AddTestPart(kKeypad, 200, 200);
  (void)pad;
  ws->rebuildPending = 0;
  // The press at the Keypad's centre hits its control. A 3 by 2 move marks a rebuild, and the
  // release carries it out.
  Mouse(E_MOUSE_DOWN, 200, 200);
  ASSERT_EQ(ws->controlActive, 1);
  Mouse(E_MOUSE_MOVE, 203, 202);
  EXPECT_EQ(ws->rebuildPending, 1);
  EXPECT_EQ(MouseCalls().size(), 2u);
  Mouse(E_MOUSE_UP, 203, 202);  // the pending rebuild runs at the release
  EXPECT_EQ(ws->rebuildPending, 0);
  EXPECT_EQ(ws->controlActive, 0);

  const int sw = ReadSwitch(100, 300);
  ws->rebuildPending = 0;
  // Sliding a read Switch's knob marks the workspace modified but asks for no rebuild.
  Mouse(E_MOUSE_DOWN, 92, 300);
  Mouse(E_MOUSE_MOVE, 108, 300);
  EXPECT_EQ(ws->rebuildPending, 0);
  EXPECT_EQ(ws->modified, 1);
  Mouse(E_MOUSE_UP, 108, 300);
  EXPECT_EQ(P(sw).term[0].value, 5.0);
}

TEST_F(RunMode, StepButtonsOfAConstantTurnItsDial) {
  const int c = Place(CONSTANT_TYPE, 200, 200, 1);  // with its dial
  ASSERT_GE(c, 0);
  ASSERT_TRUE(P(c).choice & 1);
  ws->modified = 0;
  ws->rebuildPending = 0;
  PNT plus{-1, -1};
  // Scans a 100 × 100 square around the Constant for the first point its hit test reports as 10.
  for (int v = 150; v < 250 && plus.v < 0; ++v)
    for (int h = 150; h < 250 && plus.v < 0; ++h)
      if (ConstantHitTest(win, c, PNT{v, h}) == 10) plus = PNT{v, h};
  ASSERT_GE(plus.v, 0);
  const int before = P(c).choice2;
  // One click on that point raises choice2 by one. It marks the workspace modified, needs no
  // rebuild, and leaves no control active and nothing selected.
  Click(plus.h, plus.v);
  EXPECT_EQ(P(c).choice2, before + 1);
  EXPECT_EQ(ws->modified, 1);
  EXPECT_EQ(ws->rebuildPending, 0);
  EXPECT_EQ(ws->controlActive, 0);  // no control is left holding the mouse
  EXPECT_EQ(P(c).selected, 0);
}

}  // namespace
