// Scrolling by more than the window shows at once: the parts that come into
// view are drawn, whichever way and however far the thumb went.
#include <gtest/gtest.h>

#include "app_window_fixture.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "support/color_settings.h"

namespace {

class ScrollRedraw : public vxtest::AppWindowTest {
 protected:
  void Thumb(EVENT_TYPE type, int pos) {
    Scroll(win, type, SC_THUMB, pos);
    xvt_test_run_events(0);
  }
  COLOR PixelAt(int h, int v) {
    XVT_IMAGE img = xvt_test_render_back_buffer(win);
    EXPECT_NE(img, nullptr);
    if (!img) return 0;
    const COLOR c = xvt_image_get_pixel(img, h, v) & 0xFFFFFF;
    xvt_image_destroy(img);
    return c;
  }
};

TEST_F(ScrollRedraw, FarThumbScrollsAndBackRedrawThePartsInView) {
  xvt_test_resize(win, 1185, 765);
  ws->canvasWidth = 3000;
  ws->canvasHeight = 2000;
  ResetScrollAndPixmap(win);
  ASSERT_GE(Place(318, 100, 100), 0);  // a Buss In: its body is the unused colour
  RedrawWorkspace(win, true, nullptr);
  xvt_test_run_events(0);
  ASSERT_EQ(PixelAt(100, 95), UnusedPartColor & 0xFFFFFF);
  for (EVENT_TYPE type : {E_HSCROLL, E_VSCROLL}) {
    SCOPED_TRACE(type);
    const int far = type == E_HSCROLL ? 3 * ws->clientWidth : 3 * ws->clientHeight;
    Thumb(type, far);
    ASSERT_GT(type == E_HSCROLL ? ws->hScroll : ws->vScroll, 0);
    EXPECT_EQ(PixelAt(100, 95), BackgroundColor & 0xFFFFFF);
    Thumb(type, 0);
    ASSERT_EQ(type == E_HSCROLL ? ws->hScroll : ws->vScroll, 0);
    // The part is looked for, and drawn, where it is now.
    EXPECT_EQ(RedrawCandidateCount(ws, RCT{0, 0, ws->clientHeight, ws->clientWidth}), 1);
    EXPECT_TRUE(xvt_rect_has_point(&P(0).boundsRect, PNT{95, 100}));
    EXPECT_EQ(PixelAt(100, 95), UnusedPartColor & 0xFFFFFF);
  }
}

}  // namespace
