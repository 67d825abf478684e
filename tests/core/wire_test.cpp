// Wire geometry: pen widths, hit tests, straight corners, splitting and the
// description of an unconnected wire, on a test-mode workspace window.
#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "core/wire.h"
#include "core/workspace.h"
#include "core/workspace_mouse.h"
#include "core/workspace_window.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

// Each test starts the test-mode application with the task handler and works on the first window
// it opens, whose data pointer is its Workspace. folder_ is declared before win and ws, so the
// fresh folder exists before the constructor body starts the application.
class Wires : public ::testing::Test {
 protected:
  Wires() {
    xvt_test_start(TaskEventHandler);
    win = WindowListSnapshot()[0];
    ws = static_cast<Workspace*>(xvt_vobj_get_data(win));
  }
  // A placed wire through the given canvas points (the window is not scrolled).
  int Wire(std::initializer_list<PNT> pts) {
    // WireCreate appends the wire as the last part; its points are then overwritten, and the
    // selection and mouse state are put back to idle before it is drawn.
    WireCreate(win);
    const int i = ws->partCount - 1;
    Part& w = ws->parts[i];
    int k = 0;
    for (PNT p : pts) {
      w.x[k] = p.h;
      w.y[k] = p.v;
      ++k;
    }
    w.pointCount = k;
    w.selected = 0;
    ws->mouseMode = MOUSE_IDLE;
    ws->heldPart = -1;
    WireDraw(win, i, nullptr);
    return i;
  }

  vxtest::FreshFolder folder_;
  WINDOW win = nullptr;
  Workspace* ws = nullptr;
};

TEST_F(Wires, PenWidths) {
  struct Case {
    int insulation, conductor, width;
  } cases[] = {{1, 2, 4}, {0, 2, 2}, {3, 0, 3}, {2, 1, 5}};
  for (const Case& c : cases) EXPECT_EQ(WirePenWidth(c.insulation, c.conductor), c.width);
}

TEST_F(Wires, PointsWinOverSegmentsAndLowerIndexesFirst) {
  const int w = Wire({PNT{100, 100}, PNT{100, 200}, PNT{200, 200}});
  // Hit codes are a point index for a vertex, 100 plus the segment index for a segment, and -1 for
  // a miss; (101,199) is near point 1 and on both segments, and the point wins.
  EXPECT_EQ(WireHitTest(win, w, PNT{101, 199}), 1);   // the bend point
  EXPECT_EQ(WireHitTest(win, w, PNT{100, 150}), 100);  // first segment
  // (150,201) lies on segment 1, from (100,200) to (200,200).
  EXPECT_EQ(WireHitTest(win, w, PNT{150, 201}), 101);
  // (150,150) is inside the bend but off both segments.
  EXPECT_EQ(WireHitTest(win, w, PNT{150, 150}), -1);
  EXPECT_EQ(WireHitTest(win, w, PNT{500, 500}), -1);
}

TEST_F(Wires, StraightMiddleCornerIsRemovedTwoPointWireNever) {
  // Point 1 sits one unit off the line and still counts as straight.
  const int three = Wire({PNT{100, 100}, PNT{101, 150}, PNT{100, 200}});
  EXPECT_TRUE(WireRemoveStraightCorners(win, three, 1));
  EXPECT_EQ(ws->parts[three].pointCount, 2);
  const int two = Wire({PNT{100, 100}, PNT{100, 200}});
  // A two-point wire has no middle corner to remove.
  EXPECT_FALSE(WireRemoveStraightCorners(win, two, 0));
  const int bent = Wire({PNT{100, 100}, PNT{100, 200}, PNT{200, 200}});
  EXPECT_FALSE(WireRemoveStraightCorners(win, bent, 1));
  EXPECT_EQ(ws->parts[bent].pointCount, 3);
}

TEST_F(Wires, StraightenKeepsTheEnds) {
  const int w = Wire({PNT{100, 100}, PNT{100, 200}, PNT{200, 200}});
  EXPECT_TRUE(WireStraighten(win, w));
  EXPECT_EQ(ws->parts[w].pointCount, 2);
  // The far end moves into index 1, so its x of 200 is kept.
  EXPECT_EQ(ws->parts[w].x[1], 200);
  EXPECT_FALSE(WireStraighten(win, w));
}

TEST_F(Wires, SplitAtAVerticalSegmentKeepsItsX) {
  const int w = Wire({PNT{100, 100}, PNT{300, 100}});
  // The right press stores the popup point.
  xvt_test_push_popup_choice(0);
  xvt_test_send_mouse(win, E_MOUSE_DOWN, PNT{200, 102}, 1);
  ASSERT_EQ(MousePopupPoint().v, 200);
  // The second piece becomes part 1, so partCount goes to 2 and the mouse mode ends idle.
  EXPECT_TRUE(WireSplit(win, w));
  ASSERT_EQ(ws->partCount, 2);
  EXPECT_EQ(ws->parts[w].pointCount, 2);
  EXPECT_EQ(ws->parts[w].x[1], 100);
  EXPECT_EQ(ws->parts[w].y[1], 200);
  EXPECT_EQ(ws->parts[1].x[0], 100);
  EXPECT_EQ(ws->parts[1].y[1], 300);
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
}

TEST_F(Wires, UnconnectedWireDescription) {
  Wire({PNT{100, 100}, PNT{100, 200}});
  Wire({PNT{200, 100}, PNT{200, 200}});
  Wire({PNT{300, 100}, PNT{300, 200}});
  const int w = Wire({PNT{400, 100}, PNT{400, 200}});
  // Clearing both driver links yields the not-connected text; the 3) prefix is the wire's index,
  // since it is the fourth part.
  ws->parts[w].term[0].driverPart = ws->parts[w].term[1].driverPart = -1;
  char line[200];
  WireDescribe(win, w, line, sizeof line);
  EXPECT_STREQ(line, "3) Wire   not connected.");
}

TEST_F(Wires, DialogOkStoresTheSizesAsDefaults) {
  const int w = Wire({PNT{100, 100}, PNT{100, 200}});
  ws->parts[w].choice = ws->parts[w].choice2 = 0;
  // The script checks controls 14 and 22 and presses 1, so WireDialog returns 1 and the choices
  // are stored from those boxes.
  xvt_test_script_dialog(WIRE_SETTINGS_RESOURCE, XvtDlgScript().Check(14, true).Check(22, true).Press(1));
  EXPECT_EQ(WireDialog(win, w), 1);
  EXPECT_EQ(ws->parts[w].choice2, 3);
  EXPECT_EQ(ws->parts[w].choice, 1);
  // The conductor size is also saved as the default setting.
  EXPECT_EQ(SettingsGetInt("WIRE_CONDUCTOR_SIZE", -1), 3);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  ASSERT_NE(snap.Find(3), nullptr);
  EXPECT_TRUE(snap.Find(3)->visible);  // Delete shows for an existing wire
}

}  // namespace
