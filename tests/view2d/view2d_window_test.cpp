// 2D View windows: numbering and opening, the background layers against
// golden pictures, the settings commands and dialogs, scrolling.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <algorithm>

#include "toolkit/window_owner.h"
#include "toolkit/xvt_res.h"
#include "view2d_fixture.h"

namespace {

using vxtest::ViewDesk;

TEST(View2DWindow, DefaultViewGolden) {
  ViewDesk d;
  d.Open(0);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(0, "default_view", &why)) << why;
  // Light grey background, axes crossing at the middle of the client area.
  EXPECT_EQ(d.PixelAt(0, 20, 20), 0xC0C0C0u);
  EXPECT_EQ(d.PixelAt(0, 0, 20), 0x000000u);
  EXPECT_EQ(d.PixelAt(0, 20, 0), 0x000000u);
  int ox = 0, oy = 0;
  View2DOrigin(d.View(0), &ox, &oy);
  // The default client area is 560 by 320, so the origin sits at its middle, (280, 160). The
  // scrolling tests below use the same size.
  EXPECT_EQ(ox, 280);
  EXPECT_EQ(oy, 160);
}

// Each case has one golden picture for a pair of scales, with axis labels on or off.
struct LayerCase {
  const char* golden;
  double xScale, yScale;
  bool labels;
};

TEST(View2DWindow, GridsTicsLabelsGolden) {
  const LayerCase cases[] = {{"layers_scale1", 1.0, 1.0, true}, {"layers_scale2x3", 2.0, 3.0, true},
                             {"layers_scale_half", 0.5, 0.5, false}};
  for (const LayerCase& c : cases) {
    ViewDesk d;
    d.Open(0);
    View2DSettings& s = d.View(0).settings;
    s.XScale = c.xScale;
    s.YScale = c.yScale;
    // Grids and tics are all switched on with major grid spacings of 40; only the scales and the
    // labels differ between the cases.
    s.showXMajorGrid = s.showYMajorGrid = 1;
    s.XMajorGridSpacing = s.YMajorGridSpacing = 40;
    s.XMajorGridColor = s.YMajorGridColor = 0x09808080;
    s.showXMajorTic = s.showYMajorTic = s.showXMinorTic = s.showYMinorTic = 1;
    s.showXLabel = s.showYLabel = c.labels;
    s.XLabelSize = s.YLabelSize = 8;
    // The redraw is forced so the picture reflects these settings before the comparison.
    RedrawWholeWindow(d.ws.views2d[0]);
    std::string why;
    EXPECT_TRUE(d.MatchesGolden(0, c.golden, &why)) << c.golden << ": " << why;
  }
}

TEST(View2DWindow, TinyOrZeroSpacingsStillEndTheRedraw) {
  // Zero, negative, near-zero and huge spacings are each given to a grid, to tics and to labels.
  for (double spacing : {0.0, -5.0, 1e-12, 1e300}) {
    ViewDesk d;
    d.Open(0);
    View2DSettings& s = d.View(0).settings;
    s.showXMajorGrid = s.showYMinorGrid = s.showXMajorTic = s.showYLabel = 1;
    s.XMajorGridSpacing = s.YMinorGridSpacing = s.XMajorTicSpacing = s.YLabelSpacing = spacing;
    const uint64_t before = d.View(0).redrawCount;
    RedrawWholeWindow(d.ws.views2d[0]);
    // Exactly one more redraw shows that the drawing returned for each spacing.
    EXPECT_EQ(d.View(0).redrawCount, before + 1);
  }
}

TEST(View2DWindow, NumberDialogClampsAndCancelOpensNothing) {
  struct Case {
    const char* typed;
    bool ok;
    int opened;  // -1: none
  };
  // Text that is not a whole number opens nothing and says so.
  const Case cases[] = {{"3", true, 3},     {"15", true, 14},    {"100", true, 14},
                        {"-4", true, 0},    {"2", false, -1},    {"abc", true, -1},
                        {"", true, -1},     {"2.5", true, -1},   {"4x", true, -1}};
  for (const Case& c : cases) {
    ViewDesk d;
    xvt_test_clear_messages();
    // Control 30 confirms and control 31 cancels, as c.ok chooses.
    xvt_test_script_dialog(7654, XvtDlgScript().Text(33, c.typed).Press(c.ok ? 30 : 31));
    Open2DViewNumbered(d.win(), nullptr);
    // Only a confirmed entry that is not a whole number shows the error message.
    const bool refused = c.ok && c.opened < 0;
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), refused ? "\"" + std::string(c.typed) + "\" is not a whole number." : "")
        << c.typed;
    int open = -1, count = 0;
    for (int n = 0; n < MAX_2D_VIEWS; ++n)
      if (d.ws.views2d[n]) {
        open = n;
        ++count;
      }
    EXPECT_EQ(open, c.opened) << c.typed;
    // Each case opens at most one view.
    EXPECT_LE(count, 1);
  }
}

// This gives the workspace a one-item menu bar, so the view's title bar can be checked against it.
XVT_RES_MENU(9420, Popup(1, "&File"), Item(110, "&New"), PopupEnd());

// The workspace handler ignores every event.
int32_t NoEvents(WINDOW, EVENT*) { return 0; }

// A view comes up in front, kept above its workspace and below the
// workspace's menu bar, title bar and all; asked for again, it comes to the
// front again.
TEST(View2DWindow, OpensInFrontAboveItsWorkspaceBelowItsBars) {
  ViewDesk d;
  const RCT r{20, 40, 420, 840};
  const WINDOW ws = xvt_win_create(W_DOC, &r, "Lab", 0, xvt_app_task_window(), WSF_SIZE | WSF_CLOSE, EM_ALL,
                                   NoEvents, &d.ws);
  ASSERT_NE(ws, NULL_WIN);
  xvt_menu_set_bar_res(ws, 9420);
  // canvasTop becomes the top-left corner of the workspace's client area, in screen coordinates.
  PNT canvasTop{0, 0};
  xvt_vobj_translate_points(ws, reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)),
                            &canvasTop, 1);
  Open2DViewWindow(ws, nullptr, 2);
  const WINDOW view = d.ws.views2d[2];
  ASSERT_NE(view, NULL_WIN);
  EXPECT_EQ(xvt_test_front_window(), view);
  EXPECT_EQ(xvt_vobj_get_owner(view), ws);
  RCT outer;
  xvt_vobj_get_outer_rect(view, &outer);
  // The view's outer top must be at least 40 pixels below that corner.
  EXPECT_GE(outer.top, canvasTop.v + 40) << "the view's title bar over the workspace's menu bar";
  // Focusing the workspace brings it to the front, so the second open has to raise the view again.
  xvt_scr_set_focus_vobj(ws);
  ASSERT_EQ(xvt_test_front_window(), ws);
  Open2DViewWindow(ws, nullptr, 2);
  EXPECT_EQ(xvt_test_front_window(), view);
  // The views are closed before their owner workspace is destroyed.
  Close2DViews(ws);
  xvt_vobj_destroy(ws);
}

// File > Print... says which PDF it wrote, or why it could not.
TEST(View2DWindow, PrintSaysWhereThePictureWentOrThatItFailed) {
  ViewDesk d;
  const WINDOW view = d.Open(1);
  const std::filesystem::path pdf = d.folder.path() / "view.pdf";
  // Print output is sent to this file.
  xvt_test_set_print_output(pdf.string());
  xvt_test_clear_messages();
  EXPECT_TRUE(Print2DView(view));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "The view was printed to the file \"" + pdf.string() + "\".");
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // Under a plain file no folder can be made.
  d.folder.WriteFile("plain", "x");
  const std::filesystem::path bad = d.folder.path() / "plain" / "view.pdf";
  xvt_test_set_print_output(bad.string());
  xvt_test_clear_messages();
  EXPECT_FALSE(Print2DView(view));
  // A failed print shows no note, only the error.
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
            "The view could not be printed: the file \"" + bad.string() + "\" cannot be written.");
  xvt_test_set_print_output("");
}

TEST(View2DWindow, OpeningAnOpenNumberRaisesItAndKeepsItsSettings) {
  ViewDesk d;
  const WINDOW first = d.Open(2);
  View2DSettings other{};
  // Settings given when opening a number that is already open are ignored, so the background keeps
  // the default grey.
  other.backgroundColor = 0x030000FF;
  EXPECT_EQ(d.Open(2, &other), first);
  EXPECT_EQ(d.View(2).settings.backgroundColor, 0x0AC0C0C0u);
  EXPECT_EQ(d.View(2).number, 2);
  // Titles carry the number.
  char title[300];
  xvt_vobj_get_title(first, title, sizeof title);
  EXPECT_NE(std::string(title).find("(2)"), std::string::npos);
  // Closing by number frees the view's slot.
  Close2DViewNumber(d.win(), 2);
  EXPECT_EQ(d.ws.views2d[2], nullptr);
}

TEST(View2DWindow, ScaleCommandsStoreOnlyPositiveValues) {
  struct Case {
    int command;
    const char* typed;
    const char* key;
    double expected;
  };
  // 0 and -5 are stored as 1, 2.5 is stored as typed, and a centre may be any number. Text that is
  // not a number, or that overflows a double like 1e400, stores nothing.
  const Case cases[] = {{VIEW2D_CMD_H_SCALE, "0", "VIEW_2D_H_SCALE", 1.0},
                        {VIEW2D_CMD_H_SCALE, "-5", "VIEW_2D_H_SCALE", 1.0},
                        {VIEW2D_CMD_V_SCALE, "2.5", "VIEW_2D_V_SCALE", 2.5},
                        {VIEW2D_CMD_H_CENTER, "40", "VIEW_2D_H_CENTER", 40.0},
                        // Refused text stores nothing (-1: not stored).
                        {VIEW2D_CMD_V_SCALE, "xyz", "VIEW_2D_V_SCALE", -1},
                        {VIEW2D_CMD_H_SCALE, "1e400", "VIEW_2D_H_SCALE", -1}};
  for (const Case& c : cases) {
    ViewDesk d;
    const WINDOW v = d.Open(0);
    xvt_test_script_dialog(7654, XvtDlgScript().Text(33, c.typed).Press(30));
    ASSERT_TRUE(xvt_test_choose_menu(v, c.command));
    EXPECT_DOUBLE_EQ(SettingsGetFloat(c.key, -1), c.expected) << c.typed;
    // The saved settings text names the key exactly when a value was stored.
    EXPECT_EQ(d.SavedSettings().find(c.key) != std::string::npos, c.expected != -1) << c.typed;
  }
}

TEST(View2DWindow, AxesDialogFloorsSpacingsAndSizes) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  // The entries include the small values 0.5, 0 and 1. The spacing and sizes checked below come
  // back raised to their floors.
  xvt_test_script_dialog(VIEW2D_AXES_RESOURCE, XvtDlgScript()
                                                   .Check(21, true)
                                                   .Text(24, "0.5")
                                                   .Text(26, "0")
                                                   .Text(46, "1")
                                                   .Check(55, false)
                                                   .Press(1));
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW2D_CMD_AXES));
  const View2DSettings& s = d.View(0).settings;
  EXPECT_EQ(s.showXMajorTic, 1);
  EXPECT_DOUBLE_EQ(s.XMajorTicSpacing, 2.0);
  EXPECT_EQ(s.XMajorTicSize, 1);
  EXPECT_EQ(s.XLabelSize, 2);
  EXPECT_EQ(s.showYAxis, 0);
  // The dialog's values also go to the stored defaults. The fallback of 7 tells a stored 0 apart
  // from a missing key.
  EXPECT_EQ(SettingsGetInt("VIEW_2D_V_AXIS_ENABLE", 7), 0);
  EXPECT_DOUBLE_EQ(SettingsGetFloat("VIEW_2D_H_TICS_MAJOR_SPACING", 0), 2.0);
  // Cancel changes nothing.
  xvt_test_script_dialog(VIEW2D_GRIDS_RESOURCE, XvtDlgScript().Check(21, true).Press(2));
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW2D_CMD_GRIDS));
  EXPECT_EQ(d.View(0).settings.showXMajorGrid, 0);
}

TEST(View2DWindow, ScrollingStopsAtTheCanvasEdges) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  View2DWindow& view = d.View(0);
  EVENT ev{};
  ev.type = E_VSCROLL;
  ev.v.scroll.what = SC_PAGE_DOWN;
  // The first page down moves from 2500 by the client height less 50: 2500 + 320 - 50 = 2770.
  xvt_win_dispatch_event(v, &ev);
  EXPECT_EQ(view.scrollV, 2500 + 320 - 50);
  ev.v.scroll.what = SC_THUMB;
  ev.v.scroll.pos = 99999;
  // A thumb past the end stops at the canvas height minus the client height, 5000 - 320 = 4680. A
  // negative thumb below stops at 0.
  xvt_win_dispatch_event(v, &ev);
  EXPECT_EQ(view.scrollV, 5000 - 320);
  ev.type = E_HSCROLL;
  ev.v.scroll.what = SC_THUMB;
  ev.v.scroll.pos = -50;
  xvt_win_dispatch_event(v, &ev);
  EXPECT_EQ(view.scrollH, 0);
  ev.v.scroll.what = SC_PAGE_DOWN;
  // A horizontal page is the client width less 20, so from 0 it reaches 540.
  xvt_win_dispatch_event(v, &ev);
  EXPECT_EQ(view.scrollH, 560 - 20);
}

// Scrolled to the canvas's far corner, a window that grows (also past the
// canvas's size) keeps its view on the canvas, and the thumbs stand where the view is at every size.
TEST(View2DWindow, ThumbsFollowTheViewAcrossResizes) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  View2DWindow& view = d.View(0);
  for (const auto& size : {std::pair{660, 420}, std::pair{400, 200}, std::pair{5200, 5100}, std::pair{560, 320}}) {
    SCOPED_TRACE(size.first);
    for (EVENT_TYPE type : {E_HSCROLL, E_VSCROLL}) {
      EVENT ev{};
      ev.type = type;
      ev.v.scroll.what = SC_THUMB;
      ev.v.scroll.pos = 99999;
      // Both thumbs go to the far end before each resize.
      xvt_win_dispatch_event(v, &ev);
    }
    const int h = view.scrollH, vv = view.scrollV;
    xvt_test_resize(v, size.first, size.second);
    ASSERT_EQ(view.clientWidth, size.first);
    // After a resize the offset is the old one capped at the canvas size minus the client size,
    // and never below 0. On any axis where the client is larger than the canvas this gives 0.
    EXPECT_EQ(view.scrollH, std::min(h, std::max(0, view.canvasWidth - view.clientWidth)));
    EXPECT_EQ(view.scrollV, std::min(vv, std::max(0, view.canvasHeight - view.clientHeight)));
    // The scroll bars show the same positions as the view's offsets.
    EXPECT_EQ(xvt_test_sbar_shown_pos(v, HSCROLL), view.scrollH);
    EXPECT_EQ(xvt_test_sbar_shown_pos(v, VSCROLL), view.scrollV);
  }
}

TEST(View2DWindow, CoordinatesShowInTheStatusBar) {
  ViewDesk d;
  const WINDOW v = d.Open(0);
  View2DWindow& view = d.View(0);
  ASSERT_NE(view.statusBar, nullptr);
  // Against the origin (280, 160), the window point (h 290, v 150) gives X = 290 - 280 = 10 and Y
  // = 160 - 150 = 10, with y growing upwards.
  xvt_test_send_mouse(v, E_MOUSE_MOVE, PNT{150, 290});
  EXPECT_EQ(statbar_get_field(view.statusBar, 0), "X = 10, Y = 10");
  // The coordinates command removes the status bar and stores 0 for its setting.
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW2D_CMD_COORDINATES));
  EXPECT_EQ(view.statusBar, nullptr);
  EXPECT_EQ(SettingsGetInt("TWO_D_VIEW_COORDINATES", 9), 0);
}

}  // namespace
