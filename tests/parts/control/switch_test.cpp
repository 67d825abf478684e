/*
 * Tests of the Switch part: its defaults and the LED_OUTPUTS and SWITCH_MOMENTARY settings, hit
 * testing that changes once an output is read, and toggling by mouse and bound key in toggle and
 * momentary styles. They also cover the digit-key toggle count with its layout, the settings
 * dialog and the status text. ReadSwitch gives a switch a reader by wiring its first toggle to an
 * Add part, and states are checked on term values, 5.0 for on and 0.0 for off.
 */
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "parts/control/switch_part.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/logic_gates.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// ReadSwitch places an Add part 200 px right and 20 px down from the switch and wires the switch's
// first toggle to the adder's first input.
class Switch : public PartsTest {
 protected:
  // A switch read by an Add part on its first toggle.
  int ReadSwitch(int x, int y) {
    const int sw = Place(SWITCH_TYPE, x, y);
    const int add = Place(ADDER_TYPE, x + 200, y + 20);
    Wire(sw, 0, add, 0);
    return sw;
  }
};

TEST_F(Switch, CreateFromDefaults) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  EXPECT_EQ(P(sw).inputCount2, 1);
  EXPECT_EQ(P(sw).terminalCount, 1);
  EXPECT_EQ(P(sw).setting2, 0.0);
  // All 16 terminals are outputs, though only one is in use.
  for (int k = 0; k < 16; ++k) EXPECT_TRUE(P(sw).term[k].isOutput);
  // New switches become momentary, and userset.dat gets SWITCH_MOMENTARY = 1.
  SwitchSetDefault(1);
  SettingsSetInt("LED_OUTPUTS", 40);  // a hand-edited count stays within 16
  const int m = Place(SWITCH_TYPE, 200, 100);
  EXPECT_EQ(P(m).setting2, 1.0);
  EXPECT_EQ(P(m).terminalCount, 16);
  EXPECT_NE(folder_.ReadFile("userset.dat").find("SWITCH_MOMENTARY = 1"), std::string::npos);
  EXPECT_EQ(ButtonToType(SWITCH_BUTTON), SWITCH_TYPE);
}

// An unread switch answers 2 where a read one answers 1 for its off knob; v = 130 is off the part
// either way.
TEST_F(Switch, UnreadSwitchHitsOnlyItsBody) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  Rebuild();
  EXPECT_EQ(SwitchHitTest(win, sw, PNT{100, 92}), 2);
  EXPECT_EQ(SwitchHitTest(win, sw, PNT{100, 130}), 0);
  Clear();
  const int read = ReadSwitch(100, 100);
  Rebuild();
  EXPECT_EQ(SwitchHitTest(win, read, PNT{100, 92}), 1);  // the off knob, left half
  EXPECT_EQ(SwitchHitTest(win, read, PNT{100, 108}), 2);
}

// The first toggle follows the pointer's h against the part's x: on at h = 100 or more, off at 99.
TEST_F(Switch, KnobFollowsThePointer) {
  const int sw = ReadSwitch(100, 100);
  Rebuild();
  EXPECT_EQ(P(sw).term[0].value, 0.0);
  SwitchMouse(win, sw, PNT{100, 100});  // at the part's x: on
  EXPECT_EQ(P(sw).term[0].value, 5.0);
  SwitchMouse(win, sw, PNT{100, 99});  // one pixel left: off
  EXPECT_EQ(P(sw).term[0].value, 0.0);
  SwitchMouse(win, sw, PNT{100, 120});  // beyond the grab area: nothing
  EXPECT_EQ(P(sw).term[0].value, 0.0);
  SwitchMouse(win, sw, PNT{100, 110});
  SwitchMouseUp(win, sw);  // a toggle keeps its state
  EXPECT_EQ(P(sw).term[0].value, 5.0);
}

TEST_F(Switch, MomentaryPressAndRelease) {
  SwitchSetDefault(1);
  const int sw = ReadSwitch(100, 100);
  const int add = sw + 1;
  Rebuild();
  // A momentary press turns the toggle on and the wired adder's first terminal follows at once;
  // release drops both to 0.
  SwitchMouse(win, sw, PNT{100, 95});
  EXPECT_EQ(P(sw).term[0].value, 5.0);
  EXPECT_EQ(P(add).term[0].value, 5.0);
  SwitchMouseUp(win, sw);
  EXPECT_EQ(P(sw).term[0].value, 0.0);
  EXPECT_EQ(P(add).term[0].value, 0.0);
  SwitchToggleAll(win, sw);  // a bound key only counts a press
  EXPECT_EQ(P(sw).state[0], 4.0);
  EXPECT_EQ(P(sw).shorts[0], 0);
}

TEST_F(Switch, BoundKeyFlipsEveryToggle) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  // Two toggles bound to key 'a'; shorts holds each toggle's state, and toggle 2 starts on, so
  // flipping every toggle gives 5.0 and 0.0.
  ASSERT_TRUE(SwitchSetOutputs(win, sw, 2));
  P(sw).choice = 'a';
  P(sw).shorts[1] = 1;
  Rebuild();
  SwitchToggleAll(win, sw);
  EXPECT_EQ(P(sw).term[0].value, 5.0);
  EXPECT_EQ(P(sw).term[1].value, 0.0);
  SwitchToggle(ws.parts, sw);  // inside a circuit part: no evaluation
  EXPECT_EQ(P(sw).shorts[0], 0);
  EXPECT_EQ(P(sw).term[0].value, 5.0);
}

TEST_F(Switch, DigitKeysSetTheToggleCount) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  P(sw).shorts[0] = 1;
  // A count of 0 is refused and leaves a single toggle.
  EXPECT_FALSE(SwitchSetOutputs(win, sw, 0));
  EXPECT_EQ(P(sw).terminalCount, 1);
  EXPECT_TRUE(SwitchSetOutputs(win, sw, 3));
  EXPECT_EQ(P(sw).terminalCount, 3);
  // Accepting a new count clears the stored toggle states.
  EXPECT_EQ(P(sw).shorts[0], 0);
  EXPECT_EQ(P(sw).bodyRect.bottom - P(sw).bodyRect.top, 48);
  // Three toggles sit 16 px apart about y = 100, each pin rect starting 5 px above its toggle: 100
  // - 16 - 5 = 79 and 100 + 16 - 5 = 111.
  EXPECT_EQ(P(sw).pinRect[0].top, 100 - 16 - 5);
  EXPECT_EQ(P(sw).pinRect[2].top, 100 + 16 - 5);
  EXPECT_TRUE(SwitchSetOutputs(win, sw, 2));
  EXPECT_EQ(P(sw).bodyRect.bottom - P(sw).bodyRect.top, 34);  // 35 px, halves cut
}

TEST_F(Switch, DialogStoresStyleAndCount) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  // Field 11 takes the bound key.
  xvt_test_script_dialog(7672, XvtDlgScript().Text(11, "k").Press(1));
  EXPECT_EQ(SwitchDialog(win, sw), 1);
  EXPECT_EQ(P(sw).choice, 'k');
  // Momentary style and the second count entry, two toggles; the key bound before survives.
  xvt_test_script_dialog(7672, XvtDlgScript().Check(21, true).Choose(31, 1).Press(1));
  EXPECT_EQ(SwitchDialog(win, sw), 1);
  EXPECT_EQ(P(sw).setting2, 1.0);
  EXPECT_EQ(P(sw).terminalCount, 2);
  EXPECT_EQ(P(sw).choice, 'k');  // the key stays bound
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  // In the last dialog the key field is disabled and the count list holds 16 entries.
  EXPECT_FALSE(snap.Find(11)->enabled);
  EXPECT_EQ(snap.Find(31)->items.size(), 16u);
  const std::string file = folder_.ReadFile("userset.dat");
  EXPECT_NE(file.find("SWITCH_MOMENTARY = 1"), std::string::npos);
  EXPECT_NE(file.find("LED_OUTPUTS = 2"), std::string::npos);
  // Button 2 returns 0 and changes nothing; button 3 returns 1 and removes the part.
  xvt_test_script_dialog(7672, XvtDlgScript().Press(2));
  EXPECT_EQ(SwitchDialog(win, sw), 0);
  xvt_test_script_dialog(7672, XvtDlgScript().Press(3));
  EXPECT_EQ(SwitchDialog(win, sw), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(Switch, StatusLine) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  SwitchSetOutputs(win, sw, 3);
  P(sw).shorts[1] = 1;
  Rebuild();
  char text[562];
  SwitchDescribe(win, sw, 0, PNT{}, text, sizeof text);
  // Toggle states come from shorts: only toggle 2 was set, so only it reads TRUE.
  EXPECT_STREQ(text, "0) Switch output: FALSE TRUE FALSE ");
}

}  // namespace
