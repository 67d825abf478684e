// Inner-circuit windows: one window per part, in front and above its
// workspace, raised when opened again, its record showing the part's
// interior; closing it clears the part's window.
// The instruction window of a lesson starts at its first step.
#include "circuit/inner_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit/lessons.h"
#include "circuit_fixture.h"
#include "core/app_window_fixture.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "support/color_settings.h"
#include "ic_fixture.h"
#include "lesson_data.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/window_owner.h"
#include "toolkit/xvt_test.h"

using circuit_test::TestWorkspace;
namespace fs = std::filesystem;

namespace {

int32_t Ignore(WINDOW, EVENT*) { return 0; }

class InnerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
    InitPartClasses();
    RCT r{40, 40, 340, 440};
    win_ = xvt_win_create(W_DOC, &r, "Outer", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &t_.ws);
    t_.ws.window = win_;
  }
  void TearDown() override { xvt_vobj_destroy(win_); }
  vxtest::FreshFolder folder_;
  TestWorkspace t_;
  WINDOW win_ = nullptr;
};

TEST_F(InnerWindow, OpensOnceShowsTheInteriorAndClosesCleanly) {
  ic_test::WriteIdentityCircuit("ident.cct");
  ASSERT_TRUE(CreateIntegratedCircuitPart(win_, "ident.cct", false, IC_NORMAL));
  t_.ws.popupPart = 0;
  OpenInnerCircuitWindow(win_);
  WINDOW inner = t_.ws.parts[0].window;
  ASSERT_NE(inner, nullptr);
  char title[300];
  xvt_vobj_get_title(inner, title, sizeof title);
  EXPECT_STREQ(title, "ident.cct from Outer");
  auto* record = static_cast<Workspace*>(xvt_vobj_get_data(inner));
  EXPECT_EQ(record->parts, t_.ws.parts[0].interior);
  EXPECT_EQ(record->partCount, 2);
  EXPECT_EQ(record->ownerWindow, win_);
  // In front, and kept above its workspace while the user works there.
  EXPECT_EQ(xvt_test_front_window(), inner);
  EXPECT_EQ(xvt_vobj_get_owner(inner), win_);
  xvt_scr_set_focus_vobj(win_);
  OpenInnerCircuitWindow(win_);
  EXPECT_EQ(t_.ws.parts[0].window, inner);
  EXPECT_EQ(xvt_test_front_window(), inner);
  InnerWindowAdvance(inner, 0.5, false);
  EXPECT_DOUBLE_EQ(record->simTime, 0.5);
  InnerWindowRestart(inner);
  EXPECT_DOUBLE_EQ(record->simTime, 0.0);
  xvt_test_close(inner);
  EXPECT_EQ(t_.ws.parts[0].window, nullptr);
}

TEST_F(InnerWindow, InstructionWindowStartsAtTheFirstStep) {
  const auto specs = lesson_data::Lessons();
  TestWorkspace lesson;
  lesson_data::BuildLesson(specs[1], lesson);  // four steps
  const std::string path = (FolderPath(FOLDER_LESSONS) / "pins.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &lesson.ws));
  ASSERT_TRUE(LoadLessonFile(win_, path.c_str()));
  ASSERT_EQ(t_.ws.lesson.stepCount, 4);
  ShowInstructions(win_);
  WINDOW w = t_.ws.lesson.instructionWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(LessonStatusText(w), "25% done");
  EXPECT_FALSE(xvt_vobj_is_enabled(xvt_win_get_ctl(w, LESSON_PREVIOUS)));
  EXPECT_EQ(t_.ws.lesson.currentStep, 1);
  EXPECT_EQ(xvt_tx_get_text(LessonExtrasOf(&t_.ws).text), specs[1].steps[0].instruction);
  EXPECT_EQ(SettingsGetInt("INSTRUCTION_HEIGHT", 0), 320);
  CloseInstructions(win_);
  EXPECT_EQ(t_.ws.lesson.instructionWindow, nullptr);
  EXPECT_EQ(t_.ws.lesson.stepCount, 0);
}

// The instruction window is at least as wide as its title needs, whether it
// opens at its first place (260 wide unless the title needs more) or where
// the learner left it narrower.
TEST_F(InnerWindow, TheInstructionWindowShowsItsWholeTitle) {
  const auto specs = lesson_data::Lessons();
  TestWorkspace lesson;
  lesson_data::BuildLesson(specs[1], lesson);
  const std::string path = (FolderPath(FOLDER_LESSONS) / "pins.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &lesson.ws));
  const struct {
    const char* workspace;
    int storedWidth;  // 0: never placed
  } cases[] = {{"A", 0}, {"Moving A Shape In 2D View", 0}, {"Moving A Shape In 2D View", 210}};
  EXPECT_GT(xvt_win_title_width("Instructions for Moving A Shape In 2D View"),
            xvt_win_title_width("Instructions for A") + 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.workspace) + " " + std::to_string(c.storedWidth));
    for (const char* key : {"INSTRUCTION_TOP", "INSTRUCTION_LEFT", "INSTRUCTION_HEIGHT", "INSTRUCTION_WIDTH"})
      SettingsSetInt(key, c.storedWidth ? 100 : 0);
    if (c.storedWidth) SettingsSetInt("INSTRUCTION_WIDTH", c.storedWidth);
    ASSERT_TRUE(LoadLessonFile(win_, path.c_str()));
    xvt_vobj_set_title(win_, c.workspace);  // as the lesson's file would name it
    ShowInstructions(win_);
    WINDOW w = t_.ws.lesson.instructionWindow;
    ASSERT_NE(w, nullptr);
    char title[400];
    xvt_vobj_get_title(w, title, sizeof title);
    EXPECT_EQ(std::string(title), std::string("Instructions for ") + c.workspace);
    RCT outer;
    xvt_vobj_get_outer_rect(w, &outer);
    const int width = outer.right - outer.left;
    EXPECT_GE(width, xvt_win_title_width(title));
    EXPECT_GE(width, c.storedWidth ? 210 : 260);
    if (!c.storedWidth) {
      EXPECT_EQ(SettingsGetInt("INSTRUCTION_WIDTH", 0), std::max(260, xvt_win_title_width(title)));
    }
    CloseInstructions(win_);
  }
}

}  // namespace

namespace {

// In the program's own window: the inner window draws the interior parts.
class InnerWindowInApp : public vxtest::AppWindowTest {
 protected:
  // Places an Integrated Circuit of the identity circuit and opens its window.
  WINDOW OpenIdentityInnerWindow() {
    fs::create_directories(FolderPath(FOLDER_CIRCUITS));
    ic_test::WriteIdentityCircuit("ident.cct");
    if (!CreateIntegratedCircuitPart(win, "ident.cct", false, IC_NORMAL)) return NULL_WIN;
    Drop();
    ws->popupPart = ws->partCount - 1;
    OpenInnerCircuitWindow(win);
    return ws->parts[ws->popupPart].window;
  }
  // Pixels of the window's picture that are not the workspace background.
  int DrawnPixels(WINDOW w) {
    XVT_IMAGE image = xvt_test_render_window(w);
    if (!image) return 0;
    int32_t width = 0, height = 0;
    xvt_image_get_dimensions(image, &width, &height);
    int drawn = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        drawn += (xvt_image_get_pixel(image, x, y) & 0xFFFFFF) != (BackgroundColor & 0xFFFFFF);
    xvt_image_destroy(image);
    return drawn;
  }
};

TEST_F(InnerWindowInApp, ShowsTheInteriorAfterOpeningResizingAndRunning) {
  const WINDOW inner = OpenIdentityInnerWindow();
  ASSERT_NE(inner, nullptr);
  EXPECT_GT(DrawnPixels(inner), 100) << "opened";
  xvt_test_resize(inner, 600, 400);
  EXPECT_GT(DrawnPixels(inner), 100) << "resized";
  DoCommand(win, CMD_RUN, 0);
  xvt_test_fire_window_timers(win, 3);
  xvt_test_run_events(20);
  EXPECT_GT(DrawnPixels(inner), 100) << "running";
  DoCommand(win, CMD_STOP, 0);
  xvt_test_close(inner);
  EXPECT_EQ(ws->parts[ws->popupPart].window, nullptr);
}

// The inner window's thumbs stand where its view of the 5000 by 5000 canvas
// is, after it opens, after each kind of scroll and after a resize.
TEST_F(InnerWindowInApp, ThumbsShowWhereTheViewIs) {
  const WINDOW inner = OpenIdentityInnerWindow();
  ASSERT_NE(inner, nullptr);
  xvt_test_run_events(0);  // its first size event, as on screen
  const auto* record = static_cast<const Workspace*>(xvt_vobj_get_data(inner));
  auto expectThumbs = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(xvt_test_sbar_shown_pos(inner, HSCROLL), record->hScroll);
    EXPECT_EQ(xvt_test_sbar_shown_pos(inner, VSCROLL), record->vScroll);
    int32_t lo = -1, hi = -1;
    xvt_sbar_get_range(inner, VSCROLL, &lo, &hi);
    EXPECT_EQ(hi, record->canvasHeight);
    EXPECT_EQ(xvt_sbar_get_proportion(inner, VSCROLL), record->clientHeight);
    EXPECT_EQ(xvt_sbar_get_proportion(inner, HSCROLL), record->clientWidth);
  };
  expectThumbs("opened");
  const struct {
    const char* name;
    SCROLL_CONTROL what;
    int pos;
  } steps[] = {
      {"line down", SC_LINE_DOWN, 0}, {"page down", SC_PAGE_DOWN, 0}, {"thumb", SC_THUMB, 3000},
      {"thumb past the end", SC_THUMB, 9000}, {"line up", SC_LINE_UP, 0},
  };
  for (EVENT_TYPE type : {E_VSCROLL, E_HSCROLL}) {
    for (const auto& st : steps) {
      Scroll(inner, type, st.what, st.pos);
      expectThumbs(st.name);
    }
  }
  ASSERT_GT(record->vScroll, 0);
  ASSERT_GT(record->hScroll, 0);
  xvt_test_resize(inner, 700, 450);
  expectThumbs("resized");
  xvt_test_close(inner);
}

// What the program keeps for the inner window's record (its redraw index)
// goes with the window; the interior stays with its part.
TEST_F(InnerWindowInApp, ClosingForgetsWhatWasKeptForItsRecord) {
  const WINDOW inner = OpenIdentityInnerWindow();
  ASSERT_NE(inner, nullptr);
  EXPECT_GT(DrawnPixels(inner), 100);  // drawn through its redraw index
  const int indexes = RedrawIndexCount();
  xvt_test_close(inner);
  EXPECT_EQ(RedrawIndexCount(), indexes - 1);
  const Part& ic = ws->parts[ws->popupPart];
  EXPECT_EQ(ic.window, nullptr);
  EXPECT_EQ(ic.interiorCount, 2);
  EXPECT_NE(ic.interior, nullptr);
}

}  // namespace
