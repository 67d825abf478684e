// Inverter, True and False: the inverter's levels (2.0 and NaN read low, no
// value gives none), arrays inverted cell by cell, the sources' values at
// every reset, the terminal side from the dialog and the menu defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/workspace_menus.h"
#include "parts/logic/logic_sources.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class LogicSources : public PartsTest {};

TEST_F(LogicSources, InverterLevels) {
  struct Case {
    double in;
    double out;
  };
  // 2.0 gives 5.0 but 2.0001 gives 0.0, so the switch lies just above 2.0. hasValue is set exactly
  // when the output is not NOVALUE.
  const Case cases[] = {{0.0, 5.0}, {2.0, 5.0}, {2.0001, 0.0}, {5.0, 0.0}, {kNaN, 5.0}, {NOVALUE, NOVALUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Bench b;
    const int inv = b.Add(INVERTER_TYPE);
    b.Link(inv, 0, b.Source(c.in));
    PropagatePart(NULL_WIN, b.data(), b.count(), inv);
    EXPECT_EQ(b[inv].term[1].value, c.out);
    EXPECT_EQ(b[inv].hasValue != 0, c.out != NOVALUE);
  }
  Bench b;
  const int inv = b.Add(INVERTER_TYPE);  // not connected
  PropagatePart(NULL_WIN, b.data(), b.count(), inv);
  // An unlinked input gives the same NOVALUE output as a NOVALUE source.
  EXPECT_EQ(b[inv].term[1].value, NOVALUE);
}

TEST_F(LogicSources, InverterArrayCellByCell) {
  Bench b;
  const int inv = b.Add(INVERTER_TYPE);
  b.Link(inv, 0, b.Source(MakeArray({0.0, 2.0, 3.0, NOVALUE, kNaN})));
  PropagatePart(NULL_WIN, b.data(), b.count(), inv);
  ASSERT_TRUE(IsArray(b[inv].term[1].value));
  // The NOVALUE cell stays NOVALUE while the NaN cell becomes 5.0, matching the single-value
  // cases.
  EXPECT_EQ(Cells(b[inv].term[1].value), (std::vector<double>{5.0, 5.0, 0.0, NOVALUE, 5.0}));
}

TEST_F(LogicSources, SourcesGiveTheirValuesAtEveryReset) {
  const int t = Place(TRUE_TYPE, 100, 100);
  const int f = Place(FALSE_TYPE, 200, 100);
  const int inv = Place(INVERTER_TYPE, 300, 100);
  Wire(t, 0, inv, 0);
  Rebuild();
  EXPECT_EQ(Out(t, 0), 5.0);
  EXPECT_TRUE(P(t).hasValue);
  EXPECT_EQ(Out(f, 0), 0.0);  // unread, but evaluated all the same
  EXPECT_TRUE(P(f).hasValue);
  // The inverter reads 5.0 from the True part, which is above 2.0, so it gives 0.0.
  EXPECT_EQ(Out(inv, 1), 0.0);
  Run();
  Tick(0.1, 3);
  // After three 0.1 ticks the True part and the inverter still read the same values.
  EXPECT_EQ(Out(t, 0), 5.0);
  EXPECT_EQ(Out(inv, 1), 0.0);
}

TEST_F(LogicSources, DialogMovesAReadPartSoTheTerminalStays) {
  for (bool connected : {true, false}) {
    SCOPED_TRACE(connected);
    const int t = Place(TRUE_TYPE, 200, 200);
    ASSERT_EQ(P(t).direction, 2);  // bottom by default
    if (connected) {
      const int inv = Place(INVERTER_TYPE, 400, 400);
      Wire(t, 0, inv, 0);
      Rebuild();
    }
    const RCT before = P(t).pinRect[0];
    // Button 7 picks direction 1 and button 1 is OK. The result is stored both on the part and in
    // TRUE_DIRECTION.
    xvt_test_script_dialog(7323, XvtDlgScript().Press(7).Press(1));
    EXPECT_EQ(TrueDialog(win, t), 1);
    EXPECT_EQ(P(t).direction, 1);
    EXPECT_EQ(SettingsGetInt("TRUE_DIRECTION", -1), 1);
    EXPECT_NE(folder_.ReadFile("userset.dat").find("TRUE_DIRECTION = 1"), std::string::npos);
    TrueLayout(win, t);
    if (connected) {
      // When wired, layout moves the part so the terminal's top-left corner stays where it was.
      EXPECT_EQ(P(t).pinRect[0].left, before.left);
      EXPECT_EQ(P(t).pinRect[0].top, before.top);
    } else {
      EXPECT_EQ(P(t).x[0], 200);
      EXPECT_EQ(P(t).y[0], 200);
      // Unwired, the part keeps its point at (200, 200) and the terminal rectangle starts 25 to
      // the left of it.
      EXPECT_EQ(P(t).pinRect[0].left, 200 - 25);
    }
    Clear();
    // Placement reads TRUE_DIRECTION as its default, so it is set back to 2 for the next pass to
    // start from the bottom, as its assertion expects.
    SettingsSetInt("TRUE_DIRECTION", 2);
  }
}

TEST_F(LogicSources, DialogTabStepsClockwiseAndCloseChangesNothing) {
  const int f = Place(FALSE_TYPE, 200, 200);
  ASSERT_EQ(P(f).direction, 0);  // top by default
  // Tab from the top goes right, then bottom.
  xvt_test_script_dialog(7146, XvtDlgScript().Key(K_TAB).Key(K_TAB).Key(K_ENTER));
  EXPECT_EQ(FalseDialog(win, f), 1);
  EXPECT_EQ(P(f).direction, 2);
  EXPECT_EQ(xvt_test_dialogs().back().title, "False Settings");
  // Whatever button 6 does is discarded by the close box. The result is 0, and both the part and
  // FALSE_DIRECTION keep the 2 stored by the earlier Enter.
  xvt_test_script_dialog(7146, XvtDlgScript().Press(6).Close());
  EXPECT_EQ(FalseDialog(win, f), 0);
  EXPECT_EQ(P(f).direction, 2);
  EXPECT_EQ(SettingsGetInt("FALSE_DIRECTION", -1), 2);
}

TEST_F(LogicSources, MenuDefaultGivesTheNextParts) {
  ASSERT_NE(PartMenuHooksGet().SaveTrueDirection, nullptr);
  // The hook sets the default read by later placements, as both new True parts show.
  PartMenuHooksGet().SaveTrueDirection(1);
  EXPECT_EQ(P(Place(TRUE_TYPE, 100, 100)).direction, 1);
  EXPECT_EQ(P(Place(TRUE_TYPE, 200, 100)).direction, 1);
  PartMenuHooksGet().SaveFalseDirection(3);
  EXPECT_EQ(P(Place(FALSE_TYPE, 300, 100)).direction, 3);
}

TEST_F(LogicSources, HitTests) {
  const int t = Place(TRUE_TYPE, 200, 200);
  EXPECT_EQ(TrueHitTest(win, t, PNT{200, 214}), 1);  // on the bar
  EXPECT_EQ(TrueHitTest(win, t, PNT{210, 210}), 0);  // between the bars
  const int f = Place(FALSE_TYPE, 300, 200);
  EXPECT_EQ(FalseHitTest(win, f, PNT{190, 310}), 1);
  EXPECT_EQ(FalseHitTest(win, f, PNT{210, 310}), 0);  // outside the point of the triangle
  const int inv = Place(INVERTER_TYPE, 400, 200);
  EXPECT_EQ(InverterHitTest(win, inv, PNT{200, 410}), 1);
  EXPECT_EQ(InverterHitTest(win, inv, PNT{200, 420}), 0);
}

TEST_F(LogicSources, InverterDialogDeletes) {
  const int inv = Place(INVERTER_TYPE, 200, 200);
  // In this dialog button 1 returns 0 and keeps the part, while button 2 returns 1 and deletes it.
  xvt_test_script_dialog(1723, XvtDlgScript().Press(1));
  EXPECT_EQ(InverterDialog(win, inv), 0);
  EXPECT_EQ(count(), 1);
  xvt_test_script_dialog(1723, XvtDlgScript().Press(2));
  EXPECT_EQ(InverterDialog(win, inv), 1);
  EXPECT_EQ(count(), 0);
}

}  // namespace
