// What a window shows when a circuit comes into it or leaves it: the status
// line starts at time 0 again, the window opens out to the widest page of
// the palette and to the circuit it shows, within the screen, and its views
// follow its name; and the guide it cannot show is named to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "circuit/folders.h"
#include "circuit/lessons.h"
#include "core/app_window_fixture.h"
#include "core/parts_array.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "core/workspace_window.h"
#include "support/label_edit.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/open_document.h"
#include "toolkit/xvt_res.h"
#include "toolkit/xvt_test.h"
#include "view3d/view3d.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOpen = 111, kClose = 112, kSaveAs = 114, kOpen3DView = 4010, kBuildDemo = 5334;
constexpr int kConstant = 22;

class WorkspaceOpen : public vxtest::AppWindowTest {
 protected:
  WorkspaceOpen() {
    // The window as an earlier test left it (a lesson, say) starts empty.
    ClearWorkspace(win, 0, 0, 0);
  }
  std::string TimeField() { return statbar_get_field(ws->statusBar, 0); }
  // The window as if a circuit had run for a while.
  void HaveRun() {
    ws->simTime = 12.5;
    ShowStatus(win, PNT{-1, -1});
    ASSERT_EQ(TimeField(), "time = 12.500 Seconds");
  }
  // A circuit of one Constant at canvas (x, y), saved as name in Circuits.
  fs::path SaveCircuit(const char* name, int x, int y) {
    Place(kConstant, x, y);
    const fs::path path = FolderPath(FOLDER_CIRCUITS) / name;
    fs::create_directories(path.parent_path());
    xvt_test_push_file_answer(FL_OK, path.string());
    xvt_test_send_command(win, kSaveAs);
    EXPECT_TRUE(fs::exists(path));
    return path;
  }
  int32_t LessonItem(const char* file) {
    const fs::path lessons = FolderPath(FOLDER_LESSONS);
    fs::create_directories(lessons);
    fs::copy_file(vxtest::SourceDir() / "data" / "Lessons" / file, lessons / file,
                  fs::copy_options::overwrite_existing);
    LessonsMenu(win);
    const MENU_TREE tree = xvt_menu_get_tree(win);
    const MENU_ITEM* menu = XvtMenuFind(tree, LESSONS_MENU_TAG);
    if (menu)
      for (const MENU_ITEM& item : menu->child)
        if (item.text == fs::path(file).stem().string()) return item.tag;
    return 0;
  }
  static RCT Outer(WINDOW w) {
    RCT r{};
    xvt_vobj_get_outer_rect(w, &r);
    return r;
  }
  static RCT Screen() {
    RCT s{};
    xvt_vobj_get_client_rect(reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)), &s);
    return s;
  }
};

TEST_F(WorkspaceOpen, StatusLineShowsTimeZeroForEveryCircuitThatComesIn) {
  const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
  fs::create_directories(circuits);
  fs::copy_file(vxtest::SourceDir() / "data" / "Circuits" / "Analog Demo.cct", circuits / "Analog Demo.cct");
  const fs::path saved = SaveCircuit("one.cct", 200, 200);
  const int32_t lesson = LessonItem("First Circuit.cct");
  ASSERT_NE(lesson, 0);
  const struct {
    const char* what;
    int command;
    bool opens;  // an open dialog answers with the saved circuit
  } cases[] = {
      {"Close", kClose, false},
      {"Open...", kOpen, true},
      {"Build Demo Circuit", kBuildDemo, false},
      {"a lesson", lesson, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (ws->modified) xvt_test_push_ask_button("Discard");
    xvt_test_send_command(win, kClose);
    ASSERT_EQ(ws->partCount, 0);
    HaveRun();
    if (c.opens) xvt_test_push_file_answer(FL_OK, saved.string());
    xvt_test_send_command(win, c.command);
    std::string said;
    for (const XvtTestMessage& m : xvt_test_messages()) said += m.text + "\n";
    if (c.command == kOpen || c.command == kBuildDemo) {
      EXPECT_GT(ws->partCount, 0) << said;
    }
    EXPECT_EQ(TimeField(), "time = 0.000 Seconds");
    EXPECT_EQ(xvt_test_pending_ask_answers(), 0);
  }
}

// A window narrower than the palette (the default 750 is so too) opens out
// to the widest page, as far as the screen allows.
TEST_F(WorkspaceOpen, WindowOpensOutToTheWidestPalettePage) {
  const int widest = PaletteWidestPageWidth(win);
  ASSERT_GT(widest, 764);  // wider than the window of the default settings
  RCT narrow = Outer(win);
  narrow.right = static_cast<int16_t>(narrow.left + 400);
  xvt_vobj_move(win, &narrow);
  FitWorkspaceWindow(win);
  const RCT outer = Outer(win);
  EXPECT_GT(outer.right - outer.left, 400);
  EXPECT_EQ(outer.right - outer.left, std::min(widest, Screen().right - std::max(0, static_cast<int>(outer.left))));
  // Every page's last control ends inside the widest width.
  for (int page = 0; page < PALETTE_CATEGORIES; ++page) {
    SCOPED_TRACE(PaletteCategoryName(page));
    ShowToolPalette(win, page);
    int right = 0;
    for (int k = 0; k < ws->toolCount; ++k) {
      const ToolButton& t = ws->toolButtons[k];
      const RCT r = toolbar_get_rect(ws->paletteControl, t.kind == 2 ? PALETTE_LIST_ID : t.id);
      right = std::max(right, static_cast<int>(r.right));
    }
    EXPECT_GT(right, 0);
    EXPECT_LE(right, widest);
  }
}

TEST_F(WorkspaceOpen, CircuitWindowOpensOutToItsPartsWithinTheScreen) {
  const RCT screen = Screen();
  const struct {
    const char* name;
    int x, y;
    bool fits;  // inside the screen: the part shows whole
  } cases[] = {
      {"near.cct", 300, 200, true},
      {"below.cct", std::min(700, screen.right - 150), std::min(560, screen.bottom - 120), true},
      {"far.cct", 5000, 5000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = SaveCircuit(c.name, c.x, c.y);
    // The client size a new window starts with, before it opens out.
    const int startWidth = SettingsGetInt("NEXT_WIN_WIDTH", 750);
    const int startHeight = SettingsGetInt("NEXT_WIN_HEIGHT", 440);
    const std::vector<WINDOW> had = WindowListSnapshot();
    OpenCircuitInNewWindow(nullptr, c.name, 1);
    WINDOW opened = NULL_WIN;
    for (WINDOW w : WindowListSnapshot())
      if (std::find(had.begin(), had.end(), w) == had.end()) opened = w;
    ASSERT_NE(opened, NULL_WIN) << xvt_test_last_message(XVT_MSG_ERROR);
    const RCT outer = Outer(opened);
    RCT client{};
    xvt_vobj_get_client_rect(opened, &client);
    const int width = startWidth + (outer.right - outer.left) - (client.right - client.left);
    const int height = startHeight + (outer.bottom - outer.top) - (client.bottom - client.top);
    EXPECT_GE(outer.right - outer.left, width);
    EXPECT_LE(outer.right - outer.left, std::max(width, screen.right - outer.left));
    EXPECT_LE(outer.bottom - outer.top, std::max(height, screen.bottom - outer.top));
    const Workspace* shown = WorkspaceOfWindow(opened);
    ASSERT_EQ(shown->partCount, 1) << path;
    if (c.fits) {
      const RCT& b = shown->parts[0].boundsRect;
      EXPECT_LE(b.right, client.right);
      EXPECT_LE(b.bottom, client.bottom);
    }
    ClearWorkspace(opened, 1, 0, 0);
    if (ws->modified) xvt_test_push_ask_button("Discard");
    xvt_test_send_command(win, kClose);
  }
}

// Save As renames the window, and with it every view of its circuit.
TEST_F(WorkspaceOpen, SaveAsRetitlesThe3DView) {
  SaveCircuit("first.cct", 200, 200);
  xvt_test_send_command(win, kOpen3DView);
  const WINDOW view = View3DRuntimeGet().window;
  ASSERT_NE(view, nullptr) << xvt_test_last_message(XVT_MSG_ERROR);
  char title[300] = {};
  xvt_vobj_get_title(view, title, sizeof title);
  EXPECT_STREQ(title, "3D view for first");
  SaveCircuit("second.cct", 300, 300);
  xvt_vobj_get_title(view, title, sizeof title);
  EXPECT_STREQ(title, "3D view for second");
  Close3DViewOf(win);
  EXPECT_EQ(View3DRuntimeGet().window, nullptr);
}

// Without a viewer for the guide, Help says where the guide is.
TEST_F(WorkspaceOpen, UserGuideWithoutAViewerIsNamedToTheUser) {
  char path[1200];
  ASSERT_TRUE(UserGuidePath(0, path, sizeof path));
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "%PDF-1.4\n";
  xvt_test_clear_messages();
  xvt_test_refuse_documents(true);
  xvt_test_send_command(win, 5335);
  xvt_test_refuse_documents(false);
  const std::string said = xvt_test_last_message(XVT_MSG_MESSAGE);
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_NE(said.find("PDF"), std::string::npos) << said;
}

}  // namespace
