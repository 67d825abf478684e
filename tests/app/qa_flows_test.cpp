// Flows found wanting when the real program was driven by hand: each case
// repeats the user's steps through the real window code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../core/app_window_fixture.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/propagate.h"
#include "core/family_hooks.h"
#include "core/run_control.h"
#include "core/workspace_window.h"
#include "core/window_hooks.h"
#include "core/workspace_commands.h"
#include "parts/control/constant.h"
#include "parts/files/files_parts.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class QaFlowsTest : public AppWindowTest {
 protected:
  void Dump(WINDOW w, const char* path) {
    XVT_IMAGE img = xvt_test_render_window(w);
    int32_t iw = 0, ih = 0;
    xvt_image_get_dimensions(img, &iw, &ih);
    FILE* f = std::fopen(path, "wb");
    std::fprintf(f, "P6 %d %d 255\n", iw, ih);
    for (int y = 0; y < ih; ++y)
      for (int x = 0; x < iw; ++x) {
        COLOR c = xvt_image_get_pixel(img, x, y);
        std::fputc((c >> 16) & 255, f); std::fputc((c >> 8) & 255, f); std::fputc(c & 255, f);
      }
    std::fclose(f);
    xvt_image_destroy(img);
  }
  COLOR PixelAt(WINDOW w, int h, int v) {
    XVT_IMAGE img = xvt_test_render_window(w);
    const COLOR c = xvt_image_get_pixel(img, h, v);
    xvt_image_destroy(img);
    return c & 0xFFFFFF;
  }
};

// A circuit opened into a second window shows its values at once: the
// Constant in its value colour, not as an unused part.
TEST_F(QaFlowsTest, OpenedCircuitShowsItsValues) {
  const int c = Place(CONSTANT_TYPE, 100, 100);
  const RCT out = P(c).pinRect[0];
  AddWire((out.left + out.right) / 2, (out.top + out.bottom) / 2, 300, 100);
  RebuildCircuit(win);
  const std::string path = (folder_.path() / "pair.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), ws));
  xvt_test_push_file_answer(FL_OK, path);
  xvt_test_send_command(win, 111);
  ASSERT_EQ(WindowListCount(), 2);
  WINDOW second = nullptr;
  for (WINDOW w : WindowListSnapshot())
    if (w != win) second = w;
  Workspace* ws2 = WorkspaceOfWindow(second);
  ASSERT_EQ(ws2->partCount, 2);
  xvt_test_run_events(50);
  EXPECT_TRUE(ws2->parts[0].hasValue);
  const COLOR body = PixelAt(second, 100 - 15, 100 + 15);
  EXPECT_EQ(body, ValueToColor(ws2->parts[0].setting) & 0xFFFFFF);
  EXPECT_NE(body, UnusedPartColor & 0xFFFFFF);
}

}  // namespace

namespace {

// Exit while running: "Quit" stops the circuit as the Stop command does, so a
// cancelled save question leaves an editable workspace (its palette and part
// menus back), not a stopped circuit that still shows the run palette.
TEST_F(QaFlowsTest, ExitStopsTheCircuitLikeStopWhenTheSaveIsCancelled) {
  Place(CONSTANT_TYPE, 100, 100);
  SetWorkspaceModified(win, 1, 1);
  const int editingTools = ws->toolCount;
  DoCommand(win, CMD_RUN, 0);
  ASSERT_TRUE(ws->running);
  ASSERT_LT(ws->toolCount, editingTools);
  xvt_test_push_ask_button("Quit");
  xvt_test_push_ask_button("Cancel");
  xvt_test_send_command(win, 140);
  ASSERT_EQ(WindowListCount(), 1);
  EXPECT_FALSE(ws->running);
  EXPECT_EQ(ws->toolCount, editingTools);
  EXPECT_TRUE(xvt_test_choose_menu(win, 513));  // a part menu item (LED) is enabled again
  EXPECT_EQ(xvt_test_pending_ask_answers(), 0);
}

}  // namespace

namespace {

int g_clockStops = 0;
void CountClockStop() { ++g_clockStops; }

// The save question holds the running clock still while it is asked (no
// ticks behind the question) and starts it again afterwards.
TEST_F(QaFlowsTest, SaveQuestionHoldsTheClock) {
  Place(CONSTANT_TYPE, 100, 100);
  xvt_test_set_clock(1000);
  DoCommand(win, CMD_RUN, 0);
  SetWorkspaceModified(win, 1, 0);
  ASSERT_TRUE(ws->running);
  ASSERT_NE(ws->clockTimer, 0);
  EngineServicesGet().MidiCloseAll = CountClockStop;
  g_clockStops = 0;
  xvt_test_advance_clock(5000);
  xvt_test_push_ask_button("Cancel");
  EXPECT_FALSE(AskSaveWorkspace(win));
  EXPECT_EQ(g_clockStops, 1);
  EXPECT_NE(ws->clockTimer, 0);                // running again
  EXPECT_EQ(ws->previousTickClock, 6000);      // restarted after the question
}

}  // namespace

namespace {

// The File Writer's body is filled in the colour of its Write input, which
// changes without its Open output changing: the body must repaint anyway,
// else a later partial repaint leaves a band of the old colour.
TEST_F(QaFlowsTest, FileWriterBodyFollowsItsWriteInputWhileOpenStaysPut) {
  xvt_test_script_dialog(2753, XvtDlgScript().Text(11, "w.bin").Press(1));
  const int w = Place(WRITER_TYPE, 400, 250);
  ASSERT_GE(w, 0);
  const int write = Place(CONSTANT_TYPE, 150, 200);
  const int open = Place(CONSTANT_TYPE, 150, 320);
  auto wireTo = [&](int from, int pin) {
    const RCT a = P(from).pinRect[0], b = P(w).pinRect[pin];
    AddWire((a.left + a.right) / 2, (a.top + a.bottom) / 2, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  };
  wireTo(write, 8);
  wireTo(open, 9);
  RebuildCircuit(win);
  xvt_test_run_events(50);
  ASSERT_TRUE(P(w).hasValue);
  const RCT body = P(w).boundsRect;
  const int h = (body.left + body.right) / 2, v = body.bottom - 6;
  const double before = P(write).term[0].value;
  ASSERT_EQ(PixelAt(win, h, v), ValueToColor(before) & 0xFFFFFF);

  // A new Write level that leaves the Open output where it was.
  const double after = before > 2.0 ? 0.0 : 5.0;
  ASSERT_NE(ValueToColor(after) & 0xFFFFFF, ValueToColor(before) & 0xFFFFFF);
  const double openWas = P(w).term[10].value;
  P(write).setting = after;
  P(write).term[0].value = after;
  SettleAfterChange(win, ws->parts, ws->partCount, write);
  ASSERT_EQ(P(w).term[10].value, openWas);
  EXPECT_EQ(PixelAt(win, h, v), ValueToColor(after) & 0xFFFFFF);
}

}  // namespace
