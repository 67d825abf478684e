/*
 * Tests the Geometry control part: its default knobs and layout, dragging knobs in run mode,
 * propagating a NaN, the settings dialog's checks and saved settings, shrinking the range, drawing
 * damaged records, and golden pictures. Each fixture test places the part centred at h 300, v 250
 * after scripting its dialog. Each knob owns a pair of doubles and terminals: knob i holds x in
 * slot 2i and y in slot 2i+1. The pixel tests rely on 61 pixels from the centre equalling the
 * default range of 10 chart units, with y growing upward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/dispatch.h"
#include "core/run_mode.h"
#include "parts/control/control_golden.h"
#include "parts/control/geometry_part.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/parts_fixture.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Fixture that places a Geometry part and maps knob offsets to window points.
class Geometry : public PartsTest {
 protected:
  // Placing opens the Geometry dialog, so the script must be queued first. The default presses
  // control 10, which the dialog test checks as the OK button. Returns -1 when the dialog refuses
  // to create the part.
  int Make(XvtDlgScript script = XvtDlgScript().Press(10)) {
    xvt_test_script_dialog(GEOMETRY_DIALOG, script);
    return Place(GEOMETRY_TYPE, 300, 250);
  }
  // PNT is built as {v, h}, so the knob's offset is added to the part's centre at v 250, h 300.
  PNT Knob(int k, int i) {
    const PNT o = GeometryKnobOffset(P(k), i);
    return PNT{static_cast<int16_t>(250 + o.v), static_cast<int16_t>(300 + o.h)};
  }
};

TEST_F(Geometry, DefaultPart) {
  const int k = Make();
  ASSERT_GE(k, 0);
  EXPECT_EQ(P(k).terminalCount, 4);
  EXPECT_STREQ(P(k).name, "Geometry ");
  // Two knobs: knob 0 at (0, 2.5) and knob 1 at (5, 7.5).
  const double knobs[4] = {0.0, 2.5, 5.0, 7.5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(P(k).doubles[i], knobs[i]);
  const int centres[4] = {-32, -16, 16, 32};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TerminalCentre(P(k), i).v, 250 + centres[i]) << i;
    // Every pin lies 40 pixels right of the chart's edge at h 361.
    EXPECT_EQ(P(k).pinRect[i].left, 300 + 61 + 40);
  }
  Rebuild();
  // Rebuild copies the stored knob values onto the terminals.
  EXPECT_EQ(P(k).term[3].value, 7.5);
  EXPECT_EQ(ButtonToType(GEOMETRY_BUTTON), GEOMETRY_TYPE);
  int variant = -1;
  EXPECT_EQ(CommandToType(419, &variant), GEOMETRY_TYPE);
  // A hit at h 391 lies between the chart edge (361) and the pins (401) and gives 2. A hit at h
  // 406 gives 0.
  EXPECT_EQ(GeometryHitTest(win, k, PNT{250, 300}), 1);
  EXPECT_EQ(GeometryHitTest(win, k, PNT{250, 300 + 61 + 30}), 2);
  EXPECT_EQ(GeometryHitTest(win, k, PNT{250, 300 + 61 + 45}), 0);
}

TEST_F(Geometry, DraggingKnobs) {
  const int k = Make();
  Rebuild();
  ws.heldPart = k;
  // Knob 1 at (5, 7.5): dragged past the chart's corner it pins to the range.
  ASSERT_TRUE(RunModeMouseDown(win, &ws, ws.parts, Knob(k, 1)));
  EXPECT_EQ(ws.controlItem, 1);
  // v 100 is above the chart's top edge (189), and h 500 is right of its right edge (361), so both
  // coordinates pin to 10.
  RunModeMouseMove(win, PNT{100, 500});
  EXPECT_EQ(P(k).term[2].value, 10.0);
  EXPECT_EQ(P(k).term[3].value, 10.0);
  char text[562];
  // While a knob is held, the description names that knob's point.
  GeometryDescribe(win, k, 0, PNT{100, 500}, text, sizeof text);
  EXPECT_STREQ(text, "0) Geometry  Point 1, X = 10, Y = 10");
  RunModeMouseUp(win);
  // A press on an empty spot, then a drag over knob 0 picks that knob up.
  ws.heldPart = k;
  // v 260, h 250 is inside the chart but on no knob, so nothing is picked up.
  const PNT empty{260, 250};
  ASSERT_TRUE(RunModeMouseDown(win, &ws, ws.parts, empty));
  EXPECT_EQ(ws.controlItem, -1);
  RunModeMouseMove(win, Knob(k, 0));
  EXPECT_EQ(ws.controlItem, 0);
  // h 239 is 61 pixels left of the centre, giving X = -10. v 250 is the centre height, giving Y =
  // 0.
  RunModeMouseMove(win, PNT{250, 300 - 61});
  EXPECT_EQ(P(k).term[0].value, -10.0);
  EXPECT_EQ(P(k).term[1].value, 0.0);
  RunModeMouseUp(win);
  // The pointer's place in chart units, with the part's own name.
  std::snprintf(P(k).name, sizeof P(k).name, "Shape");
  // With no knob held, the description gives the pointer's own chart position: 61 pixels up and 61
  // right give (10, 10).
  GeometryDescribe(win, k, 0, PNT{250 - 61, 300 + 61}, text, sizeof text);
  EXPECT_STREQ(text, "0) Shape  X = 10, Y = 10");
}

TEST_F(Geometry, NanThatStaysNanIsNoChange) {
  const int k = Make();
  const int add = Place(ADDER_TYPE, 500, 150);
  Wire(k, 0, add, 0);
  Rebuild();
  // Setting a stored knob value to NaN forces the first propagate to push a change.
  P(k).doubles[0] = std::numeric_limits<double>::quiet_NaN();
  const uint64_t before = PropagateCallCount();
  GeometryPropagate(win, ws.parts, ws.partCount, k);
  const uint64_t once = PropagateCallCount();
  EXPECT_GT(once, before);
  EXPECT_TRUE(std::isnan(P(k).term[0].value));
  // A NaN never compares equal to itself, so this call must detect the unchanged NaN and not
  // propagate again.
  GeometryPropagate(win, ws.parts, ws.partCount, k);
  EXPECT_EQ(PropagateCallCount(), once);
}

TEST_F(Geometry, DialogChecksKnobsAgainstTheSize) {
  // Three knobs need a size of more than 72.
  EXPECT_EQ(Make(XvtDlgScript().Choose(41, 2).Press(10)), -1);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(10)->enabled);
  // A range that is not positive: OK disabled and Enter does nothing.
  EXPECT_EQ(Make(XvtDlgScript().Text(21, "0").Key(K_ENTER)), -1);
  // Three knobs, size 100, style 8 and range 20 give six terminals, two per knob.
  const int k = Make(XvtDlgScript().Choose(41, 2).Text(31, "100").Choose(51, 8).Text(21, "20").Press(10));
  ASSERT_GE(k, 0);
  EXPECT_EQ(P(k).terminalCount, 6);
  EXPECT_EQ(P(k).choice, 8);
  EXPECT_EQ(P(k).setting, 20.0);
  EXPECT_EQ(GeometryChartSize(P(k)), 100);
  // Every dialog choice is written to the user settings file.
  const std::string file = folder_.ReadFile("userset.dat");
  for (const char* line : {"GEOMETRY_SYMBOLS = 3", "GEOMETRY_CHOICE = 8", "GEOMETRY_SCALE = 20", "GEOMETRY_SIZE = 100"})
    EXPECT_NE(file.find(line), std::string::npos) << line;
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Geometry Settings");
  EXPECT_EQ(snap.Find(51)->items.size(), 11u);
  EXPECT_EQ(snap.Find(51)->items[9], "Arrows from Center");
}

TEST_F(Geometry, SmallerRangeClampsAndDropsKnobs) {
  const int k = Make(XvtDlgScript().Choose(41, 2).Text(31, "100").Press(10));
  const int add = Place(ADDER_TYPE, 600, 150);
  Wire(k, 0, add, 0);
  Rebuild();
  const RCT before = P(k).pinRect[0];
  // Shrink to range 4 with two knobs while pin 0 is wired.
  xvt_test_script_dialog(GEOMETRY_DIALOG, XvtDlgScript().Text(21, "4").Choose(41, 1).Press(10));
  EXPECT_EQ(GeometryDialog(win, k), 1);
  EXPECT_EQ(P(k).terminalCount, 4);
  EXPECT_EQ(P(k).doubles[3], 4.0);  // 20/3 pulled into the range
  // The dropped third knob's slot is cleared, and terminal 4 stops being an output.
  EXPECT_EQ(P(k).doubles[4], 0.0);
  EXPECT_EQ(P(k).term[4].isOutput, 0);
  // The wired pin 0 keeps its place after the resize.
  EXPECT_EQ(P(k).pinRect[0].top, before.top);
  EXPECT_EQ(P(k).pinRect[0].left, before.left);
}

TEST_F(Geometry, DamagedRecordsDrawWithoutHanging) {
  const int k = Make();
  // A zero, negative, infinite or tiny range, with a NaN second setting, must each still draw and
  // return.
  for (double range : {0.0, -5.0, std::numeric_limits<double>::infinity(), 1e-300}) {
    P(k).setting = range;
    P(k).setting2 = std::numeric_limits<double>::quiet_NaN();
    PartClassOf(GEOMETRY_TYPE).Draw(win, k, nullptr);
  }
  SUCCEED();
}

TEST(GeometryPicture, Golden) {
  DisplayDesk d;
  for (int style : {3, 9}) {
    GeometryAddPart(d.win(), "Geometry ");
    const int k = d.ws.partCount - 1;
    // Style 9 is dropped at h 450, so the two parts do not overlap.
    d.Drop(k, 150 + 300 * (style == 9), 200);
    d[k].choice = style;
    d[k].doubles[0] = -6.0;
    std::string why;
    EXPECT_TRUE(ControlMatchesGolden(d, k, "geometry_" + std::to_string(style), &why)) << why;
  }
}

}  // namespace
