// File, settings and window flows found wanting when the real program was
// driven by hand: each case repeats the user's steps through the real code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../core/app_window_fixture.h"
#include "core/app.h"
#include "core/workspace_window.h"
#include "support/settings.h"
#include "toolkit/window_state.h"

using namespace vxtest;

namespace {

class QaFilesTest : public AppWindowTest {
 protected:
  // Wider than the widest palette page, which a window never opens below.
  QaFilesTest() : AppWindowTest({{"NEXT_WIN_HEIGHT", "400"}, {"NEXT_WIN_WIDTH", "760"}}) {}
};

// The window opens with the client area the last session left, bars
// included, so it keeps its size from one start to the next.
TEST_F(QaFilesTest, WindowKeepsItsSizeAcrossRestarts) {
  xvt_test_run_events(50);
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  EXPECT_EQ(client.bottom - client.top, 400);
  EXPECT_EQ(client.right - client.left, 760);
  EXPECT_EQ(SettingsGetInt("NEXT_WIN_HEIGHT", 0), 399);
  EXPECT_EQ(SettingsGetInt("NEXT_WIN_WIDTH", 0), 760);
}

// A maximized window leaves the size of the next window as it was and makes
// the next one maximized, in this session and the next.
TEST_F(QaFilesTest, AMaximizedWindowMakesTheNextOneMaximized) {
  xvt_test_run_events(50);
  EXPECT_FALSE(xvt_vobj_is_maximized(win));
  EXPECT_EQ(SettingsGetInt("NEXT_WIN_MAXIMIZED", 0), 0);
  xvt_vobj_maximize(win);
  xvt_test_resize(win, 1000, 700);
  EXPECT_EQ(SettingsGetInt("NEXT_WIN_MAXIMIZED", 0), 1);
  EXPECT_EQ(SettingsGetInt("NEXT_WIN_HEIGHT", 0), 399);
  EXPECT_EQ(SettingsGetInt("NEXT_WIN_WIDTH", 0), 760);
  NewWorkspaceWindow(0, 0);
  const std::vector<WINDOW> windows = WindowListSnapshot();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_TRUE(xvt_vobj_is_maximized(windows.back()));
}

}  // namespace
