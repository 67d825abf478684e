// The first run of the program merges the shipped demo circuit into its
// first window, builds it with the animation and runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/app.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "parts/display/display_parts.h"
#include "parts/logic/integrator.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoStart, FirstRunMergesTheDemoAndRunsIt) {
  vxtest::FreshFolder folder({}, /*writeSettings=*/false);
  const fs::path source = vxtest::SourceDir();
  fs::create_directories(folder.path() / "Circuits");
  fs::copy_file(source / "data" / "Circuits" / "Analog Demo.cct",
                folder.path() / "Circuits" / "Analog Demo.cct");

  xvt_test_start(TaskEventHandler);
  ASSERT_EQ(WindowListCount(), 1);
  WINDOW win = WindowListSnapshot()[0];
  auto* ws = static_cast<Workspace*>(xvt_vobj_get_data(win));
  xvt_test_pause_real_timers(true);
  xvt_app_process_pending_events();  // the first size event merges the demo
  EXPECT_FALSE(DemoPending());
  ASSERT_GT(ws->partCount, 0);
  // The build animation places part after part, then runs the circuit.
  for (int i = 0; i < 2000 && !ws->running; ++i) {
    xvt_test_fire_window_timers(win, 1);
    // The animation advances with every repaint, as on screen.
    xvt_image_destroy(xvt_test_render_window(win));
  }
  ASSERT_TRUE(ws->running);
  // The reset before the run told every reader of the integrators' start
  // values: the loop turns from its first tick.
  int mul = -1;
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].type == 26) mul = i;
  ASSERT_GE(mul, 0);
  EXPECT_EQ(ws->parts[mul].term[0].value, 1.0);
  EXPECT_TRUE(xvt_test_messages().empty()) << xvt_test_messages()[0].text;

  int chart = -1, meter = -1;
  for (int i = 0; i < ws->partCount; ++i) {
    if (ws->parts[i].type == STRIPCHART_TYPE) chart = i;
    if (ws->parts[i].type == READOUT_TYPE) meter = i;
  }
  ASSERT_GE(chart, 0);
  ASSERT_GE(meter, 0);
  for (int i = 0; i < 2000; ++i) {
    xvt_test_advance_clock(1);
    xvt_test_fire_window_timers(win, 1);
    xvt_image_destroy(xvt_test_render_window(win));  // repaints between ticks
  }
  EXPECT_GT(ws->simTime, 1.0);
  EXPECT_TRUE(ws->parts[chart].hasValue);
  EXPECT_NE(ws->parts[chart].pixmap, nullptr);
  EXPECT_TRUE(ws->parts[meter].hasValue);
  EXPECT_LT(ws->parts[meter].term[0].value, 1.0);  // the cosine has moved off its start
}

}  // namespace
