// The thumbs of a workspace window stand where its view is: the scroll bars
// show the scroll origins, and the origins stay within the canvas. The
// shipped "Cars On A Road" has a canvas barely larger than a window (1800 by
// 700), so an origin left over from before, or one past the canvas's end,
// puts the thumb at the far end while the view shows something else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_window_fixture.h"
#include "circuit/circuit_commands.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "sim/sim.h"
#include "toolkit/dlg_test.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNew = 110;
constexpr int kOpen = 111;

class ScrollThumb : public vxtest::AppWindowTest {
 protected:
  void Thumb(EVENT_TYPE type, int pos) { Scroll(win, type, SC_THUMB, pos); }
  // File > Open of the shipped scene, with the circuits its icons load.
  void OpenCars() {
    const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
    fs::create_directories(circuits);
    for (const char* name : {"Cars On A Road.cct", "Signal Light Cycles.cct", "Analog Car Follows Road.cct"})
      fs::copy_file(vxtest::SourceDir() / "data" / "Circuits" / name, circuits / name,
                    fs::copy_options::overwrite_existing);
    xvt_test_push_file_answer(FL_OK, (circuits / "Cars On A Road.cct").string());
    xvt_test_send_command(win, kOpen);
    ASSERT_EQ(ws->canvasWidth, 1800) << xvt_test_last_message(XVT_MSG_ERROR);
    ASSERT_EQ(ws->canvasHeight, 700);
    ASSERT_GT(ws->partCount, 0);
  }
  // Both thumbs as the user sees them stand at the origins, and the origins
  // show canvas (none is past its end).
  void ExpectThumbsShowTheView() {
    RCT client{};
    xvt_vobj_get_client_rect(win, &client);
    ASSERT_EQ(ws->clientWidth, client.right - client.left);
    ASSERT_EQ(ws->clientHeight, client.bottom - client.top);
    EXPECT_GE(ws->hScroll, 0);
    EXPECT_LE(ws->hScroll, std::max(0, ws->canvasWidth - ws->clientWidth));
    EXPECT_GE(ws->vScroll, 0);
    EXPECT_LE(ws->vScroll, std::max(0, ws->canvasHeight - ws->clientHeight));
    EXPECT_EQ(xvt_test_sbar_shown_pos(win, HSCROLL), ws->hScroll);
    EXPECT_EQ(xvt_test_sbar_shown_pos(win, VSCROLL), ws->vScroll);
    EXPECT_EQ(xvt_sbar_get_pos(win, HSCROLL), ws->hScroll);
    EXPECT_EQ(xvt_sbar_get_pos(win, VSCROLL), ws->vScroll);
  }
  // The road's west end, at canvas (60, 150), is on screen where the origin
  // puts it.
  void ExpectRoadAtTheOrigin() {
    ASSERT_EQ(P(0).type, SIM_ROAD);
    EXPECT_TRUE(xvt_rect_has_point(&P(0).boundsRect, PNT{static_cast<short>(150 - ws->vScroll),
                                                          static_cast<short>(60 - ws->hScroll)}));
  }
};

// A new window that was scrolled (or one emptied by File > Close) takes
// the circuit at the origin the file was saved with: the file
// leaves an origin of 0 out, and one saved scrolled comes back there.
TEST_F(ScrollThumb, OpenedCircuitStartsAtItsOwnOrigin) {
  xvt_test_resize(win, 750, 440);
  OpenCars();
  Thumb(E_HSCROLL, 500);
  Thumb(E_VSCROLL, 200);
  const fs::path scrolled = FolderPath(FOLDER_CIRCUITS) / "Scrolled Cars.cct";
  ASSERT_TRUE(WriteCircuitFile(scrolled.string().c_str(), ws));
  const struct {
    const char* name;
    bool shipped;
    int h, v;  // the origin it was saved with
  } cases[] = {
      {"the shipped file", true, 0, 0},
      {"saved scrolled", false, 500, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WINDOW> had = WindowListSnapshot();
    xvt_test_send_command(win, kNew);
    for (WINDOW w : WindowListSnapshot())
      if (std::find(had.begin(), had.end(), w) == had.end()) win = w;
    ws = WorkspaceOfWindow(win);
    ASSERT_EQ(ws->partCount, 0);
    xvt_test_resize(win, 750, 440);
    Thumb(E_HSCROLL, 7000);
    Thumb(E_VSCROLL, 5000);
    ASSERT_EQ(ws->hScroll, 7000);
    ASSERT_EQ(ws->vScroll, 5000);
    if (c.shipped) {
      OpenCars();
    } else {
      xvt_test_push_file_answer(FL_OK, scrolled.string());
      xvt_test_send_command(win, kOpen);
      ASSERT_GT(ws->partCount, 0);
    }
    EXPECT_EQ(ws->hScroll, c.h);
    EXPECT_EQ(ws->vScroll, c.v);
    ExpectThumbsShowTheView();
    ExpectRoadAtTheOrigin();
  }
}

// Resizing the window after scrolling to the canvas's far corner: the
// origin keeps the view on the canvas and the thumbs follow it, also when
// the window was larger than the canvas for a while (the origin became 0
// there, and the thumb must not come back at the old place).
TEST_F(ScrollThumb, ResizesKeepTheThumbsAtTheView) {
  OpenCars();
  const struct {
    const char* name;
    int width, height;  // the window's size in between
  } cases[] = {
      {"wider than the canvas", 1900, 440},
      {"taller than the canvas", 750, 800},
      {"larger both ways", 1900, 800},
      {"a little larger", 900, 500},
      {"smaller", 600, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xvt_test_resize(win, 750, 440);
    Thumb(E_HSCROLL, ws->canvasWidth);
    Thumb(E_VSCROLL, ws->canvasHeight);
    ASSERT_EQ(ws->hScroll, ws->canvasWidth - ws->clientWidth);
    ASSERT_EQ(ws->vScroll, ws->canvasHeight - ws->clientHeight);
    xvt_test_resize(win, c.width, c.height);
    ExpectThumbsShowTheView();
    xvt_test_resize(win, 750, 440);
    ExpectThumbsShowTheView();
    RedrawWorkspace(win, true, nullptr);
    ExpectRoadAtTheOrigin();
  }
}

// A smaller canvas than the origin (Set Canvas Size stores it and resets the
// scroll state) brings the view back onto the canvas.
TEST_F(ScrollThumb, SmallerCanvasBringsTheViewBack) {
  xvt_test_resize(win, 750, 440);
  Thumb(E_HSCROLL, 8000);
  Thumb(E_VSCROLL, 8000);
  ws->canvasWidth = 1800;
  ws->canvasHeight = 700;
  ResetScrollAndPixmap(win);
  EXPECT_EQ(ws->hScroll, 1800 - 750);
  EXPECT_EQ(ws->vScroll, 700 - 440);
  ExpectThumbsShowTheView();
}

// A merged circuit (the demo) brings its own canvas: the scroll bars take
// its range, so the thumb reaches every place the view can go.
TEST_F(ScrollThumb, MergedCircuitBringsItsCanvasToTheBars) {
  xvt_test_resize(win, 750, 440);
  ws->canvasWidth = ws->canvasHeight = 3000;  // as Set Canvas Size leaves it
  ResetScrollAndPixmap(win);
  const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
  fs::create_directories(circuits);
  fs::copy_file(vxtest::SourceDir() / "data" / "Circuits" / "Analog Demo.cct", circuits / "Analog Demo.cct",
                fs::copy_options::overwrite_existing);
  MergeCircuitFile(win, "Analog Demo.cct");
  EndBuildAnimation(win);
  DoCommand(win, CMD_STOP, 0);
  ASSERT_EQ(ws->canvasWidth, 10000) << xvt_test_last_message(XVT_MSG_ERROR);
  for (SCROLL_TYPE type : {HSCROLL, VSCROLL}) {
    int32_t lo = -1, hi = -1;
    xvt_sbar_get_range(win, type, &lo, &hi);
    EXPECT_EQ(hi, 10000);
  }
  Thumb(E_HSCROLL, 8000);
  Thumb(E_VSCROLL, 8000);
  EXPECT_EQ(ws->hScroll, 8000);
  EXPECT_EQ(ws->vScroll, 8000);
  ExpectThumbsShowTheView();
}

// A followed part near the canvas's end is brought as near the middle as the
// canvas allows, not past its end.
TEST_F(ScrollThumb, FollowingAPartStaysOnTheCanvas) {
  OpenCars();
  xvt_test_resize(win, 750, 440);
  const int road = 0;
  P(road).x[0] = 1790;
  P(road).y[0] = 690;
  ws->followedPart = road;
  DoCommand(win, CMD_RUN, 0);
  ASSERT_NE(ws->clockTimer, 0);
  ASSERT_EQ(xvt_test_fire_timer(ws->clockTimer), 1);
  DoCommand(win, CMD_STOP, 0);
  EXPECT_EQ(ws->hScroll, 1800 - 750);
  EXPECT_EQ(ws->vScroll, 700 - 440);
  ExpectThumbsShowTheView();
}

}  // namespace
