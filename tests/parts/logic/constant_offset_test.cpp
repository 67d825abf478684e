// Constant Offset: created with or without its dial, input plus setting
// (no value and arrays included), dial turns snapped to hundredths of a
// turn, the plus and minus boxes, the value text and the settings dialog.
#include <gtest/gtest.h>

#include <string>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/constant_offset.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class ConstantOffset : public PartsTest {};

TEST_F(ConstantOffset, PaletteAndNoDialParts) {
  const int o = Place(OFFSET_TYPE, 200, 200);
  // A part placed from the palette comes with its dial (choice bit 0 set), setting 1 and direction
  // 1.
  EXPECT_EQ(P(o).choice & 1, 1);
  EXPECT_STREQ(P(o).name, "Cons.");
  EXPECT_EQ(P(o).setting, 1.0);
  EXPECT_EQ(P(o).direction, 1);
  EXPECT_LT(P(o).pinRect[0].left, 200);  // input on the left
  // This script serves the next Place, whose variant 2 opens the settings dialog before the part
  // exists.
  xvt_test_script_dialog(6742, XvtDlgScript().Text(11, "Upper label long").Text(31, "low").Text(20, "2.5")
                                   .Press(52).Press(1));
  const int n = Place(OFFSET_TYPE, 400, 200, 2);
  ASSERT_GE(n, 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);  // no Delete for a new part
  EXPECT_EQ(P(n).choice & 1, 0);
  EXPECT_STREQ(P(n).name, "Upper lab");  // nine characters kept
  EXPECT_STREQ(P(n).text2, "low");
  EXPECT_EQ(P(n).setting, 2.5);
  EXPECT_EQ(P(n).direction, 2);
  // OK stores the values as defaults, both in the settings and in userset.dat.
  EXPECT_EQ(SettingsGetFloat("OFFSET_SETTING", 0.0), 2.5);
  EXPECT_EQ(SettingsGetInt("OFFSET_ADJUSTABLE", -1), 0);
  EXPECT_NE(folder_.ReadFile("userset.dat").find("OFFSET_DIRECTION = 2"), std::string::npos);
  xvt_test_script_dialog(6742, XvtDlgScript().Press(2));
  EXPECT_EQ(Place(OFFSET_TYPE, 400, 200, 2), -1);  // Cancel makes no part
}

TEST_F(ConstantOffset, AddsTheSetting) {
  struct Case {
    double in;
    double out;
  };
  // Terminal 1 is the input plus the setting 1.5: 2.0 gives 3.5, -1.5 gives 0.0, and NOVALUE stays
  // NOVALUE.
  for (const Case& c : {Case{2.0, 3.5}, Case{-1.5, 0.0}, Case{NOVALUE, NOVALUE}}) {
    Bench b;
    const int o = b.Add(OFFSET_TYPE);
    b[o].setting = 1.5;
    b.Link(o, 0, b.Source(c.in));
    PropagatePart(NULL_WIN, b.data(), b.count(), o);
    EXPECT_EQ(b[o].term[1].value, c.out) << c.in;
  }
  Bench b;
  const int o = b.Add(OFFSET_TYPE);
  b[o].setting = 1.5;
  b.Link(o, 0, b.Source(MakeArray({1.0, NOVALUE, -1.5})));
  PropagatePart(NULL_WIN, b.data(), b.count(), o);
  // Arrays are offset cell by cell, and NOVALUE cells are kept.
  EXPECT_EQ(Cells(b[o].term[1].value), (std::vector<double>{2.5, NOVALUE, 0.0}));
}

TEST_F(ConstantOffset, DialTurnsAndSteps) {
  const int o = Place(OFFSET_TYPE, 200, 200);
  P(o).setting = 1.0;
  EXPECT_EQ(ConstantOffsetHitTest(win, o, PNT{200 - 37, 200}), 1);  // the handle at the top
  // A drag to 37 px below the centre adds 0.25 when choice2 is 0. With choice2 at 2, the same drag
  // from 0 gives 25, a hundred times as much.
  ConstantOffsetMouse(win, o, PNT{200, 200 + 37});
  EXPECT_DOUBLE_EQ(P(o).setting, 1.25);
  P(o).choice2 = 2;
  P(o).setting = 0.0;
  ConstantOffsetMouse(win, o, PNT{200, 200 + 37});
  EXPECT_DOUBLE_EQ(P(o).setting, 25.0);
  // Across straight up: a small positive step, not almost a whole turn.
  P(o).choice2 = 0;
  P(o).setting = 0.99;
  ConstantOffsetMouse(win, o, PNT{200 - 37, 202});
  // The step across the wrap point is taken the short way round: +0.02 from 0.99, not -0.98.
  EXPECT_NEAR(P(o).setting, 1.01, 1e-12);
  // Hit codes 10 and 11 are the boxes left and right of the centre; code 10 steps choice2 up and
  // code 11 steps it down.
  EXPECT_EQ(ConstantOffsetHitTest(win, o, PNT{175, 200}), 10);
  EXPECT_EQ(ConstantOffsetHitTest(win, o, PNT{225, 200}), 11);
  P(o).choice2 = 300;
  // choice2 is held within -300 to 300, so stepping past either end leaves it unchanged.
  ConstantOffsetStepTurns(win, ws.parts, o, 10);
  EXPECT_EQ(P(o).choice2, 300);
  P(o).choice2 = -300;
  ConstantOffsetStepTurns(win, ws.parts, o, 11);
  EXPECT_EQ(P(o).choice2, -300);
  ConstantOffsetStepTurns(win, ws.parts, o, 10);
  EXPECT_EQ(P(o).choice2, -299);
  P(o).choice = 0;
  // Without the dial, a hit on the body gives code 2.
  EXPECT_EQ(ConstantOffsetHitTest(win, o, PNT{210, 210}), 2);
}

TEST_F(ConstantOffset, ValueTextAndStatus) {
  char text[20];
  // Very small and very large values switch to exponent form, and zero is written with its sign,
  // as +0. followed by decimals.
  DialValueText(NULL_WIN, 0.0005, true, text, sizeof text);
  EXPECT_NE(std::string(text).find('e'), std::string::npos);
  DialValueText(NULL_WIN, 2e9, true, text, sizeof text);
  EXPECT_NE(std::string(text).find('e'), std::string::npos);
  DialValueText(NULL_WIN, 0.0, true, text, sizeof text);
  EXPECT_EQ(std::string(text).rfind("+0.", 0), 0u);
  const int o = Place(OFFSET_TYPE, 200, 200);
  char line[562];
  ConstantOffsetDescribe(win, o, 0, PNT{}, line, sizeof line);
  // The status line starts with the index, then gives the setting and the output; an unwired part
  // outputs 0.
  EXPECT_EQ(std::string(line).rfind("0) Constant Offset setting = 1, output = 0", 0), 0u);
}

TEST_F(ConstantOffset, DialogEditsAnExistingPart) {
  const int o = Place(OFFSET_TYPE, 200, 200);
  // Text 20 sets the setting, clearing box 41 drops the dial, button 54 sets direction 3, and
  // Enter accepts.
  xvt_test_script_dialog(6742, XvtDlgScript().Text(20, "0").Check(41, false).Press(54).Key(K_ENTER));
  EXPECT_EQ(ConstantOffsetDialog(win, o), 1);
  EXPECT_EQ(P(o).setting, 0.0);
  EXPECT_EQ(P(o).choice & 1, 0);
  EXPECT_EQ(P(o).direction, 3);
  EXPECT_GT(P(o).pinRect[0].left, 200);  // input on the right now
  // Escape returns 0, and the typed 7 is discarded.
  xvt_test_script_dialog(6742, XvtDlgScript().Text(20, "7").Key(K_ESC));
  EXPECT_EQ(ConstantOffsetDialog(win, o), 0);
  EXPECT_EQ(P(o).setting, 0.0);
}

}  // namespace
