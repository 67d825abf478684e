/*
 * Tests the Constant part, whose setting goes out on terminal 0 and which can show a dial that
 * changes it. choice 1 shows the dial, and choice2 is the turn exponent: one full turn changes the
 * setting by 10 to the power of choice2, so the default -1 gives 0.1. The tests drive dialog 440
 * through scripts. They cover palette defaults, value text, named values, label cuts and settings
 * keys, the turn scroll bar, terminal placement, hit codes, dial snapping, the plus and minus
 * boxes and the status line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/dispatch.h"
#include "core/propagate.h"
#include "parts/control/constant.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class Constant : public PartsTest {};

TEST_F(Constant, PaletteDefaults) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  ASSERT_GE(k, 0);
  EXPECT_EQ(P(k).setting, 1.0);
  EXPECT_EQ(P(k).choice, 1);
  EXPECT_EQ(P(k).choice2, -1);
  EXPECT_EQ(P(k).direction, 3);
  EXPECT_STREQ(P(k).name, "Cons.");
  // At the default setting the dial angle is 0.
  EXPECT_EQ(ConstantDialAngle(P(k).setting, P(k).choice2), 0.0);  // handle straight up
  // Dial on: the terminal lies 46 px from the centre, on the right.
  EXPECT_EQ(P(k).pinRect[0].left, 200 + 46);
  int variant = -1;
  EXPECT_EQ(CommandToType(423, &variant), CONSTANT_TYPE);
  EXPECT_EQ(variant, 2);
  EXPECT_EQ(ButtonToType(CONSTANT_BUTTON), CONSTANT_TYPE);
}

TEST_F(Constant, ValueText) {
  // Without a window a character counts 6 px: texts stay below 55 px.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0.000000"},         {1.0, "1.000000"},         {0.5, "0.500000"},
      {0.001, "1.000e-03"},      {-0.001, "-1.00e-03"},     {1e8, "1.000e+08"},
      {-1e8, "-1.00e+08"},       {123456.789, "123456.79"}, {-99999999.0, "-99999999"},
      {5e9, "5.000e+09"},
  };
  for (auto [v, text] : cases) {
    char out[20];
    ConstantValueText(NULL_WIN, v, out, sizeof out);
    EXPECT_STREQ(out, text) << v;
  }
}

TEST_F(Constant, NamedValueFromTheList) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  // Item 0 of the named-value list in control 21 is pi; the list has 34 entries.
  xvt_test_script_dialog(440, XvtDlgScript().Choose(21, 0).Press(1));
  EXPECT_EQ(ConstantDialog(win, k), 1);
  EXPECT_EQ(P(k).setting, 3.141592653589793);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(21)->text, "3.141592653589793");
  EXPECT_EQ(snap.Find(21)->items.size(), 34u);
  EXPECT_EQ(snap.Find(21)->items[10], "Empty Array Value");
  // The settings file keeps 15 significant digits.
  EXPECT_NEAR(SettingsGetFloat("CONSTANT_SETTING", 0.0), 3.141592653589793, 1e-13);

  // Typing a name from the list works like choosing it.
  xvt_test_script_dialog(440, XvtDlgScript().Text(21, "2 Pi").Press(1));
  EXPECT_EQ(ConstantDialog(win, k), 1);
  EXPECT_EQ(P(k).setting, 6.283185307179586);
  EXPECT_EQ(xvt_test_dialogs().back().Find(21)->text, "6.283185307179586");

  xvt_test_script_dialog(440, XvtDlgScript().Text(21, "Empty Array Value").Press(1));
  EXPECT_EQ(ConstantDialog(win, k), 1);
  // Empty Array Value leaves the Constant without a value after the rebuild, its terminal holding
  // NOVALUE.
  Rebuild();
  EXPECT_EQ(P(k).term[0].value, NOVALUE);
  EXPECT_FALSE(P(k).hasValue);

  // Text that is no number is refused, never read as its leading digits or 0.
  xvt_test_script_dialog(440, XvtDlgScript().Text(21, "12abc").Press(1));
  // A refused entry returns 0 and leaves the earlier output as it was.
  EXPECT_EQ(ConstantDialog(win, k), 0);
  EXPECT_EQ(P(k).term[0].value, NOVALUE);
  EXPECT_EQ(xvt_test_messages().back().text, "\"12abc\" is not a number.");
}

TEST_F(Constant, DialogWritesDefaultsAndCutsLabels) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  xvt_test_script_dialog(440, XvtDlgScript()
                                  .Text(11, "A very long label")
                                  .Text(31, "volts")
                                  .Text(21, "2.5")
                                  .Check(40, false)
                                  .Press(61)
                                  .Press(1));
  // The label is cut to nine characters, and with box 40 unticked the dial is off, choice 0; the
  // setting, direction, dial flag and turn exponent are all saved as defaults.
  EXPECT_EQ(ConstantDialog(win, k), 1);
  EXPECT_STREQ(P(k).name, "A very lo");
  EXPECT_STREQ(P(k).text2, "volts");
  EXPECT_EQ(P(k).setting, 2.5);
  EXPECT_EQ(P(k).choice, 0);
  EXPECT_EQ(P(k).direction, 0);
  const std::string file = folder_.ReadFile("userset.dat");
  EXPECT_NE(file.find("CONSTANT_SETTING = 2.5"), std::string::npos);
  EXPECT_NE(file.find("CONSTANT_DIRECTION = 0"), std::string::npos);
  EXPECT_NE(file.find("CONSTANT_ADJUSTABLE = 0"), std::string::npos);
  // -1 is the untouched default turn exponent.
  EXPECT_NE(file.find("CONSTANT_EACH_TURN = -1"), std::string::npos);
}

TEST_F(Constant, TurnExponentScrollBar) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  xvt_test_script_dialog(440, XvtDlgScript().Scroll(51, SC_PAGE_DOWN).Scroll(51, SC_LINE_UP).Press(1));
  EXPECT_EQ(ConstantDialog(win, k), 1);
  // From the default -1 the two scroll steps leave 1, shown as a turn of 10.
  EXPECT_EQ(P(k).choice2, 1);
  EXPECT_EQ(xvt_test_dialogs().back().Find(50)->text, "Turn = 10");
  // With the dial off the scroll bar is disabled.
  xvt_test_script_dialog(440, XvtDlgScript().Check(40, false).Scroll(51, SC_LINE_DOWN).Press(1));
  EXPECT_EQ(ConstantDialog(win, k), 1);
  EXPECT_EQ(P(k).choice2, 1);
  // With box 40 unticked the step on the bar is refused and choice2 stays 1.
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
}

TEST_F(Constant, NoDialCreatesThroughTheDialog) {
  xvt_test_script_dialog(440, XvtDlgScript().Check(40, true).Text(11, "Gain").Press(1));
  // Variant 2 is the no-dial item, created through the dialog.
  EXPECT_EQ(ConstantCreate(win, 2), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(P(0).choice, 0);  // the dial stays off whatever the box showed
  EXPECT_STREQ(P(0).name, "Gain");
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);
  xvt_test_script_dialog(440, XvtDlgScript().Press(2));
  // Cancelling returns 0 and adds no part.
  EXPECT_EQ(ConstantCreate(win, 2), 0);
  EXPECT_EQ(count(), 1);
}

TEST_F(Constant, ConnectedTerminalKeepsItsPlace) {
  for (bool connected : {true, false}) {
    SCOPED_TRACE(connected);
    const int k = Place(CONSTANT_TYPE, 200, 200);
    if (connected) {
      const int add = Place(ADDER_TYPE, 400, 220);
      Wire(k, 0, add, 0);
    }
    Rebuild();
    const RCT before = P(k).pinRect[0];
    xvt_test_script_dialog(440, XvtDlgScript().Check(40, false).Press(63).Press(1));
    EXPECT_EQ(ConstantDialog(win, k), 1);
    if (connected) {
      // When wired, the part moves so that its terminal stays where the wire meets it.
      EXPECT_EQ(P(k).pinRect[0].left, before.left);
      EXPECT_EQ(P(k).pinRect[0].top, before.top);
      EXPECT_NE(P(k).x[0], 200);
    } else {
      // Unwired, the centre stays put instead.
      EXPECT_EQ(P(k).x[0], 200);
      EXPECT_EQ(P(k).y[0], 200);
    }
    Clear();
  }
}

TEST_F(Constant, HitCodes) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  EXPECT_EQ(ConstantHitTest(win, k, PNT{163, 200}), 1);   // the handle, straight up
  // Codes: 1 handle, 10 plus box, 11 minus box, 2 body, 0 nothing.
  EXPECT_EQ(ConstantHitTest(win, k, PNT{175, 200}), 10);  // plus box
  EXPECT_EQ(ConstantHitTest(win, k, PNT{225, 200}), 11);  // minus box
  EXPECT_EQ(ConstantHitTest(win, k, PNT{200, 215}), 2);
  EXPECT_EQ(ConstantHitTest(win, k, PNT{160, 160}), 0);  // a corner of the square
  P(k).choice = 0;
  // With the dial off the whole small body answers 2.
  EXPECT_EQ(ConstantHitTest(win, k, PNT{200, 200}), 2);
  EXPECT_EQ(ConstantHitTest(win, k, PNT{165, 200}), 0);  // beyond the 30 px body
}

TEST_F(Constant, TurningSnapsToAHundredthOfATurn) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  Rebuild();
  // A quarter turn clockwise (pointer to the right): + 0.025 with the turn 0.1.
  ConstantMouse(win, k, PNT{200, 260});
  EXPECT_NEAR(P(k).setting, 1.025, 1e-12);
  // The drag updates the output terminal at once, without a rebuild.
  EXPECT_EQ(P(k).term[0].value, P(k).setting);
  // Every drag leaves a whole multiple of turn / 100.
  for (PNT p : {PNT{173, 241}, PNT{231, 188}, PNT{150, 199}, PNT{199, 151}}) {
    ConstantMouse(win, k, p);
    // With a turn of 0.1, a hundredth of a turn is 0.001.
    const double steps = P(k).setting / 0.001;
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
  }
}

TEST_F(Constant, PlusAndMinusBoxesStopAtTheLimits) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  P(k).choice2 = 299;
  // Code 10 raises the exponent and code 11 lowers it, each by one and only within -300..300; any
  // other code leaves it alone.
  ConstantStepTurns(win, ws.parts, k, 10);
  ConstantStepTurns(win, ws.parts, k, 10);
  EXPECT_EQ(P(k).choice2, 300);
  P(k).choice2 = -299;
  ConstantStepTurns(win, ws.parts, k, 11);
  ConstantStepTurns(win, ws.parts, k, 11);
  EXPECT_EQ(P(k).choice2, -300);
  ConstantStepTurns(win, ws.parts, k, 2);
  EXPECT_EQ(P(k).choice2, -300);
}

TEST_F(Constant, StatusLine) {
  const int k = Place(CONSTANT_TYPE, 200, 200);
  P(k).setting = 0.25;
  Rebuild();
  char text[562];
  ConstantDescribe(win, k, 0, PNT{}, text, sizeof text);
  // Part index 0 starts the line, followed by the setting.
  EXPECT_STREQ(text, "0) Constant value = 0.25");
}

}  // namespace
