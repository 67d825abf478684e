// The status bar's tab-separated fields and the toolbar's picture buttons,
// toggles, tooltips and embedded list.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

struct Tool {
  int32_t id;
};
std::vector<int32_t> g_pressed;
std::vector<int32_t> g_userIds;

int32_t Handler(WINDOW, EVENT* ev) {
  if (ev->type == E_USER) {
    g_userIds.push_back(ev->v.user.id);
    g_pressed.push_back(static_cast<Tool*>(ev->v.user.ptr)->id);
  }
  return 0;
}

class DlgBars : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    g_pressed.clear();
    g_userIds.clear();
    RCT r{0, 0, 300, 600};
    win = xvt_win_create(W_DOC, &r, "Untitled", 0, NULL_WIN, 0, EM_ALL, Handler, nullptr);
    ASSERT_NE(win, NULL_WIN);
  }
  WINDOW win = NULL_WIN;
};

TEST_F(DlgBars, StatusBarSplitsItsTextIntoFields) {
  RCT before;
  xvt_vobj_get_client_rect(win, &before);
  WINDOW bar = statbar_create(win, 231);
  ASSERT_NE(bar, NULL_WIN);
  EXPECT_EQ(xvt_win_get_ctl(win, 231), bar);
  RCT after;
  xvt_vobj_get_client_rect(win, &after);
  EXPECT_LT(after.bottom, before.bottom);  // the bar takes room from the client area

  statbar_set_title(bar, "time = 1.50000 Minutes\tMagnetic\tRunning");
  EXPECT_EQ(statbar_field_count(bar), 3);
  EXPECT_EQ(statbar_get_field(bar, 0), "time = 1.50000 Minutes");
  EXPECT_EQ(statbar_get_field(bar, 2), "Running");
  EXPECT_EQ(statbar_get_field(bar, 3), "");
  char buf[64];
  xvt_vobj_get_title(bar, buf, sizeof buf);
  EXPECT_STREQ(buf, "time = 1.50000 Minutes\tMagnetic\tRunning");
  xvt_vobj_set_title(bar, "Clock Hidden");
  EXPECT_EQ(statbar_field_count(bar), 1);
}

// A notice longer than the window is wide (a refused file deep in folders)
// leaves the fields after it in view, whole, and is shown shortened in the
// middle, so that its start and its end are read; a short one is shown as
// it is.
TEST_F(DlgBars, StatusBarShortensALongFirstFieldAndKeepsTheOthersInView) {
  WINDOW bar = statbar_create(win, 231);
  ASSERT_NE(bar, NULL_WIN);
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  std::string notice = "The file ";
  for (int k = 0; k < 12; ++k) notice += "pictures/";
  notice += "Sunset.jpg is not read: it has too many scans for its size (decoding stopped at scan 193).";
  struct Case {
    std::string first;
    bool shortened;
  } cases[] = {{notice, true}, {"time = 1.500 Seconds", false}};
  std::vector<int> flagWidths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    statbar_set_title(bar, (c.first + "\tRunning\tPaused").c_str());
    EXPECT_EQ(statbar_get_field(bar, 0), c.first);
    const std::string shown = statbar_get_field_shown(bar, 0);
    if (c.shortened) {
      EXPECT_LT(shown.size(), c.first.size());
      EXPECT_NE(shown.find("\u2026"), std::string::npos) << shown;
      EXPECT_EQ(shown.rfind("The file pictures/", 0), 0u) << shown;
      EXPECT_EQ(shown.substr(shown.size() - 10), "scan 193).") << shown;
    } else {
      EXPECT_EQ(shown, c.first);
    }
    int left = 0;
    for (int k = 0; k < 3; ++k) {
      const RCT r = statbar_get_field_rect(bar, k);
      EXPECT_GE(r.left, left) << k;
      EXPECT_LE(r.right, client.right) << k;
      left = r.right;
      if (k > 0) flagWidths.push_back(r.right - r.left);
    }
    EXPECT_EQ(statbar_get_field_shown(bar, 1), "Running");
    EXPECT_EQ(statbar_get_field_shown(bar, 2), "Paused");
  }
  // The flags keep the width their text takes, whatever the notice.
  EXPECT_EQ(flagWidths[0], flagWidths[2]);
  EXPECT_EQ(flagWidths[1], flagWidths[3]);
}

TEST_F(DlgBars, ToolbarButtonsSendTheirDataAndShowTheProgramsState) {
  WINDOW tb = toolbar_create(win, 232, 30);
  ASSERT_NE(tb, NULL_WIN);
  Tool reset{435}, run{932}, sep{0}, list{1234};
  TOOLBAR_CTL c;
  c.kind = TB_BUTTON;
  c.id = 435;
  c.picture = "#435";
  c.help = "Click Reset (F2) to return all components to their initial condition.";
  c.data = &reset;
  WINDOW resetWin = toolbar_add_control(tb, c);
  ASSERT_NE(resetWin, NULL_WIN);
  EXPECT_NE(resetWin, tb);
  EXPECT_EQ(toolbar_get_window(tb, 435), resetWin);
  EXPECT_EQ(xvt_vobj_get_parent(resetWin), tb);
  c.kind = TB_TOGGLE;
  c.id = 932;
  c.picture = "#932";
  c.help = "Click Run (F4) to start a circuit running.";
  c.data = &run;
  toolbar_add_control(tb, c);
  c.kind = TB_SEPARATOR;
  c.id = 0;
  c.width = 10;
  c.data = &sep;
  toolbar_add_control(tb, c);
  c.kind = TB_LISTBUTTON;
  c.id = 1234;
  c.width = 120;
  c.data = &list;
  WINDOW lb = toolbar_add_control(tb, c);
  ASSERT_NE(lb, tb);
  for (const char* s : {"Analog", "Digital Logic", "Bitwise Logic"}) xvt_list_add(lb, -1, s);
  xvt_list_set_sel(lb, 1, true);
  EXPECT_EQ(xvt_win_get_ctl(win, 1234), lb);
  EXPECT_EQ(toolbar_count(tb), 4);

  EXPECT_TRUE(xvt_test_press_tool(tb, 435));
  EXPECT_TRUE(xvt_test_press_tool(tb, 932));
  EXPECT_FALSE(toolbar_is_pressed(tb, 932));  // the program decides
  EXPECT_TRUE(xvt_test_press_tool(tb, 1234, 2));
  EXPECT_FALSE(xvt_test_press_tool(tb, 999));
  EXPECT_EQ(g_pressed, (std::vector<int32_t>{435, 932, 1234}));
  EXPECT_EQ(g_userIds, (std::vector<int32_t>{232, 232, 232}));
  EXPECT_EQ(xvt_list_get_sel_index(lb), 2);

  toolbar_set_pressed(tb, 932, true);
  toolbar_set_picture(tb, 932, "#432");
  EXPECT_TRUE(toolbar_is_pressed(tb, 932));
  EXPECT_EQ(toolbar_get_picture(tb, 932), "#432");
  EXPECT_EQ(toolbar_get_help(tb, 932), "Click Run (F4) to start a circuit running.");
  RCT r1 = toolbar_get_rect(tb, 435), r2 = toolbar_get_rect(tb, 932);
  EXPECT_EQ(r1.right - r1.left, 24);
  EXPECT_LE(r1.right, r2.left);

  toolbar_del_controls(tb);
  EXPECT_EQ(toolbar_count(tb), 0);
  EXPECT_EQ(xvt_win_get_ctl(win, 1234), NULL_WIN);
  EXPECT_FALSE(xvt_test_press_tool(tb, 435));
}

// A bar of more buttons than the window is wide keeps every button at its
// width and in order; the last ones lie past the window's right edge.
TEST_F(DlgBars, ToolbarWiderThanItsWindowRunsOffTheEdge) {
  WINDOW tb = toolbar_create(win, 232, 30);
  ASSERT_NE(tb, NULL_WIN);
  TOOLBAR_CTL c;
  c.kind = TB_LISTBUTTON;
  c.id = 1234;
  c.width = 140;
  ASSERT_NE(toolbar_add_control(tb, c), tb);
  c.kind = TB_BUTTON;
  c.width = 0;
  for (int32_t id = 401; id < 431; ++id) {  // 30 buttons of 24 pixels
    c.id = id;
    toolbar_add_control(tb, c);
  }
  const RCT list = toolbar_get_rect(tb, 1234);
  EXPECT_EQ(list.right - list.left, 140);
  int left = list.right;
  for (int32_t id = 401; id < 431; ++id) {
    const RCT r = toolbar_get_rect(tb, id);
    EXPECT_EQ(r.right - r.left, 24) << id;
    EXPECT_GE(r.left, left) << id;
    left = r.right;
  }
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  EXPECT_GT(left, client.right);
}

// The width a bar needs for a set of controls is where its last control
// ends, with the bar's margin after it; nothing is left over or cut.
TEST_F(DlgBars, ToolbarWidthForItsControls) {
  WINDOW tb = toolbar_create(win, 232, 30);
  ASSERT_NE(tb, NULL_WIN);
  std::vector<TOOLBAR_CTL> ctls;
  auto add = [&](TOOLBAR_KIND kind, int32_t id, int32_t width) {
    TOOLBAR_CTL c;
    c.kind = kind;
    c.id = id;
    c.width = width;
    ctls.push_back(c);
    toolbar_add_control(tb, c);
  };
  add(TB_BUTTON, 401, 0);
  add(TB_SEPARATOR, 0, 0);
  add(TB_TOGGLE, 402, 30);
  add(TB_LISTBUTTON, 1234, 140);
  add(TB_SEPARATOR, 0, 6);
  add(TB_BUTTON, 403, 0);
  const RCT first = toolbar_get_rect(tb, 401);
  const RCT last = toolbar_get_rect(tb, 403);
  const int margin = first.left;  // the same on both sides
  EXPECT_GT(margin, 0);
  EXPECT_EQ(toolbar_width_for(tb, ctls.data(), static_cast<int>(ctls.size())), last.right + margin);
  EXPECT_EQ(toolbar_width_for(tb, ctls.data(), 1), first.right + margin);
}

TEST_F(DlgBars, PicturesComeFromImagesOrTheProgramsProvider) {
  EXPECT_FALSE(xvt_res_has_picture("#403"));
  xvt_res_set_picture_proc([](const char* name) {
    XVT_IMAGE img = xvt_image_create(XVT_IMAGE_RGB, 24, 24, nullptr);
    xvt_image_fill_rect(img, COLOR_RED, nullptr);
    xvt_res_set_picture(name, img);
    xvt_image_destroy(img);
  });
  WINDOW tb = toolbar_create(win, 232, 30);
  TOOLBAR_CTL c;
  c.id = 403;
  c.picture = "#403";
  toolbar_add_control(tb, c);
  EXPECT_TRUE(xvt_res_has_picture("#403"));
}

}  // namespace
