// Which window is in front and active after windows open and menus or boxes
// close, where views of a workspace open, keys typed into a window inside a
// dialog, and a window resized while the program waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QMetaObject>

#include "toolkit/win_core.h"
#include "toolkit/window_owner.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_res.h"
#include "toolkit/xvt_test.h"

namespace {

XVT_RES_MENU(9410, Popup(1, "&File"), Item(110, "&New"), PopupEnd());

std::vector<std::string> g_events;

int32_t Record(WINDOW, EVENT* ev) {
  if (ev->type == E_CHAR) g_events.push_back("char " + std::to_string(ev->v.chr.ch));
  if (ev->type == E_CLOSE) g_events.push_back("close");
  return 0;
}

class WindowFront : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    g_events.clear();
  }
  void TearDown() override { xvt_test_reset(); }
  WINDOW Doc(const char* title, uint32_t flags = WSF_SIZE | WSF_CLOSE, short top = 60) {
    RCT r{top, 40, static_cast<short>(top + 200), 340};
    return xvt_win_create(W_DOC, &r, title, 0, xvt_app_task_window(), flags, EM_ALL, Record, nullptr);
  }
  // What a menu or box does as it closes: the window it belonged to gets
  // the focus back once the event loop runs again.
  static void GiveBackTo(WINDOW win) { XvtGiveBackFocus(XvtWin(win)->frame.data()); }
};

// A menu or box that closes gives the focus back to its window, unless the
// user's choice opened or raised a window meanwhile (File > New, File >
// Open, Internal View..., a 2D View that is open already).
TEST_F(WindowFront, AWindowAskedForStaysInFrontOfTheOneWhoseMenuClosed) {
  struct Case {
    const char* name;
    int open;  // 0 nothing, 1 a new window, 2 one made hidden and shown, 3 one raised
    bool newInFront;
  } cases[] = {
      {"a box closes and nothing opens", 0, false},
      {"a window opens as the menu closes", 1, true},
      {"a window made hidden is shown as the dialog closes", 2, true},
      {"an open window is raised as the menu closes", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WINDOW old = Doc("Old");
    const WINDOW other = c.open == 3 ? Doc("Other") : NULL_WIN;
    // A box over it: in front while it runs, gone as it closes.
    const WINDOW box = Doc("Box");
    ASSERT_EQ(xvt_test_front_window(), box);
    xvt_vobj_destroy(box);
    GiveBackTo(old);
    WINDOW wanted = other;
    if (c.open == 1) wanted = Doc("New");
    if (c.open == 2) {
      wanted = Doc("Inner", WSF_SIZE | WSF_CLOSE | WSF_INVISIBLE);
      EXPECT_EQ(xvt_test_front_window(), NULL_WIN);  // not in front while hidden
      xvt_vobj_set_owner(wanted, old);
      xvt_vobj_set_visible(wanted, true);
    }
    if (c.open == 3) xvt_vobj_raise(other);
    xvt_app_process_pending_events();
    EXPECT_EQ(xvt_test_front_window(), c.newInFront ? wanted : old);
    xvt_test_reset();
    xvt_test_start();
  }
}

// A view of a workspace opens below the workspace's menu bar and tool bar,
// title bar and all; one that opens lower keeps its place.
TEST_F(WindowFront, ViewsOpenBelowTheirWorkspacesBars) {
  const WINDOW ws = Doc("Lab", WSF_SIZE | WSF_CLOSE, 100);
  xvt_menu_set_bar_res(ws, 9410);
  RCT outer;
  xvt_vobj_get_outer_rect(ws, &outer);
  PNT canvasTop{0, 0};
  const auto screen = reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW));
  xvt_vobj_translate_points(ws, screen, &canvasTop, 1);
  ASSERT_GT(canvasTop.v, outer.top);  // the menu bar lies above the client area
  struct Case {
    short top;
    short wantTop;
  } cases[] = {
      {80, static_cast<short>(canvasTop.v + 40)},   // over the bars: moved down by the frame's title bar too
      {110, static_cast<short>(canvasTop.v + 40)},  // on the menu bar
      {400, 400},                                   // below them already
  };
  for (const Case& c : cases) {
    RCT r{c.top, 40, static_cast<short>(c.top + 320), 600};
    xvt_vobj_place_below_bars(ws, &r);
    EXPECT_EQ(r.top, c.wantTop) << "asked at " << c.top;
    EXPECT_EQ(r.bottom - r.top, 320);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right, 600);
  }
  RCT none{80, 40, 400, 600};
  xvt_vobj_place_below_bars(NULL_WIN, &none);
  EXPECT_EQ(none.top, 80);
}

// Escape typed into a window inside a dialog (a colour chooser) cancels the
// dialog as in its controls; inside a document window it stays that window's key.
TEST_F(WindowFront, EscapeInAWindowInsideADialogCancelsTheDialog) {
  struct Case {
    WIN_TYPE outer;
    std::vector<std::string> want;
  } cases[] = {
      {W_MODELESS, {"char 27", "close"}},  // the dialog hears it, then closes
      {W_DOC, {"char 27"}},                // the inner window's own key
  };
  for (const Case& c : cases) {
    g_events.clear();
    RCT r{100, 100, 300, 400};
    const WINDOW outer = xvt_win_create(c.outer, &r, "Color Settings", 0, xvt_app_task_window(),
                                        WSF_CLOSE, EM_ALL, Record, nullptr);
    RCT inner{10, 10, 110, 110};
    const WINDOW panel = xvt_win_create(W_NO_BORDER, &inner, "", 0, outer, 0, EM_ALL, Record, nullptr);
    ASSERT_NE(panel, NULL_WIN);
    xvt_test_type_key(panel, Qt::Key_Escape);
    EXPECT_EQ(g_events, c.want) << (c.outer == W_MODELESS ? "dialog" : "document");
    xvt_vobj_destroy(outer);
  }
}

// A window enlarged while the program waits (only repaints run) takes its
// new size at once, so the update that follows draws the new area.
struct Painter {
  int width = 0, height = 0;
  bool sizedInWait = false;
};
Painter g_painter;
bool g_waiting = false;

int32_t Paint(WINDOW win, EVENT* ev) {
  if (ev->type == E_SIZE) {
    g_painter.width = ev->v.size.width;
    g_painter.height = ev->v.size.height;
    if (g_waiting) g_painter.sizedInWait = true;
  } else if (ev->type == E_UPDATE) {
    // As a workspace draws: as large as it knows itself to be.
    DRAW_CTOOLS t;
    xvt_app_get_default_ctools(&t);
    t.brush.color = t.pen.color = COLOR_RED;
    xvt_dwin_set_draw_ctools(win, &t);
    RCT all{0, 0, static_cast<short>(g_painter.height), static_cast<short>(g_painter.width)};
    xvt_dwin_draw_rect(win, &all);
  }
  return 0;
}

TEST_F(WindowFront, AWindowEnlargedDuringAWaitDrawsItsNewArea) {
  g_painter = Painter{};
  RCT r{60, 40, 160, 240};
  const WINDOW win = xvt_win_create(W_DOC, &r, "Waiting", 0, xvt_app_task_window(), WSF_SIZE, EM_ALL, Paint, nullptr);
  xvt_app_process_pending_events();
  ASSERT_EQ(g_painter.width, 200);
  // The window manager's resize arrives while the program waits.
  QMetaObject::invokeMethod(qApp, [win] { xvt_test_resize(win, 400, 300); }, Qt::QueuedConnection);
  g_waiting = true;
  for (int i = 0; i < 5; ++i) xvt_app_process_paint_events();
  g_waiting = false;
  EXPECT_TRUE(g_painter.sizedInWait);
  XVT_IMAGE shot = xvt_test_render_window(win);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(xvt_image_get_pixel(shot, 390, 290) & 0xFFFFFF, COLOR_RED & 0xFFFFFF);  // the new corner
  xvt_image_destroy(shot);
  xvt_vobj_destroy(win);
}

}  // namespace
