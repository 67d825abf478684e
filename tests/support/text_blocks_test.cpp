/*
 * Tests for the text-block helpers: measuring and drawing multi-line text on an off-screen pixmap,
 * keeping the last lines of a text that fit a rectangle, and copying text into and out of a
 * text-edit control. Each test starts the toolkit's test mode in SetUp and mostly works on a 200 x
 * 100 pixmap cleared to white. Drawing is checked by rendering the pixmap to an image and looking
 * for non-white pixels in a region. CountUpdates is the event handler of the test window and
 * counts update events, so the redraw test can see that one arrived.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/part_symbols.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

// Shared with CountUpdates; the redraw test resets it just before redrawing.
int g_updates = 0;
int32_t CountUpdates(WINDOW, EVENT* ev) {
  if (ev->type == E_UPDATE) ++g_updates;
  return 0;
}

struct TextBlocks : ::testing::Test {
  void SetUp() override { xvt_test_start(); }
  // Renders the pixmap to an image and scans r row by row, stopping at the first pixel whose
  // colour bits, with the top byte masked off, are not pure white; the image is destroyed before
  // returning.
  static bool AnyInk(PIXMAP p, const RCT& r) {
    XVT_IMAGE img = xvt_test_render_pixmap(p);
    bool ink = false;
    for (int y = r.top; y < r.bottom && !ink; ++y)
      for (int x = r.left; x < r.right && !ink; ++x)
        ink = (xvt_image_get_pixel(img, x, y) & 0xFFFFFF) != 0xFFFFFF;
    xvt_image_destroy(img);
    return ink;
  }
};

}  // namespace

TEST_F(TextBlocks, Measure) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 200, 100, nullptr);
  int width = 0, lines = 0;
  // An empty string still counts as one line, with a width of 20.
  MeasureTextLines(p, "", &width, &lines);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(lines, 1);
  // The trailing newline starts no third line, and the width is the widest line plus 10.
  MeasureTextLines(p, "ab\ncdefgh\n", &width, &lines);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(width, xvt_dwin_get_text_width(p, "cdefgh", -1) + 10);
  MeasureTextLines(p, "ab\ncd", &width, &lines);
  EXPECT_EQ(lines, 2);
  xvt_pmap_destroy(p);
}

TEST_F(TextBlocks, DrawLinesCentredAroundThePoint) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 200, 100, nullptr);
  xvt_dwin_clear(p, COLOR_WHITE);
  int width = 0, lines = 0;
  MeasureTextLines(p, "WWWW\nWWWW", &width, &lines);
  DrawTextLines(p, 100, 50, "WWWW\nWWWW", width, lines, true, false);
  // Text centred on (100, 50) must stay within columns 60 to 140, so both side strips stay white.
  EXPECT_TRUE(AnyInk(p, RCT{20, 70, 80, 130}));
  EXPECT_FALSE(AnyInk(p, RCT{0, 0, 100, 60}));
  EXPECT_FALSE(AnyInk(p, RCT{0, 140, 100, 200}));
  xvt_pmap_destroy(p);
}

TEST_F(TextBlocks, LastLinesKeepTheEndOfTheText) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 200, 100, nullptr);
  xvt_dwin_clear(p, COLOR_WHITE);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(p, &leading, &ascent, &descent);
  // One line's height: rectangles below are sized in multiples of it.
  int lh = leading + ascent + descent;
  char text[64] = "one\rtwo\rthree";
  // Room for two lines plus one pixel, so "one" is dropped and the buffer is rewritten in place to
  // the last two "\r"-separated lines.
  RCT r{0, 0, 2 * lh + 1, 200};
  DrawLastLinesInRect(p, &r, text);
  EXPECT_STREQ(text, "two\rthree");
  EXPECT_TRUE(AnyInk(p, r));

  xvt_dwin_clear(p, COLOR_WHITE);
  char single[16] = "alone";
  // One pixel shorter than a line: nothing is drawn and the text is left as it was.
  RCT tiny{0, 0, lh - 1, 200};
  DrawLastLinesInRect(p, &tiny, single);
  EXPECT_STREQ(single, "alone");
  EXPECT_FALSE(AnyInk(p, RCT{0, 0, 100, 200}));
  xvt_pmap_destroy(p);
}

TEST_F(TextBlocks, TextEditRoundTrip) {
  RCT wr{0, 0, 300, 400};
  WINDOW win = xvt_win_create(W_DOC, &wr, "Text", 0, NULL_WIN, 0, EM_ALL, CountUpdates, nullptr);
  ASSERT_NE(win, NULL_WIN);
  RCT tr{10, 10, 200, 300};
  TXEDIT tx = xvt_tx_create(win, &tr, false);
  ASSERT_NE(tx, nullptr);
  // The trailing newline adds no paragraph, but the empty line between "second" and "fourth"
  // counts, giving four.
  StringToTextEdit(tx, "first\nsecond\n\nfourth\n");
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 4);
  char buf[64];
  // Reading back joins paragraphs with "\n" and adds none after the last.
  TextEditToString(tx, buf, sizeof buf);
  EXPECT_STREQ(buf, "first\nsecond\n\nfourth");
  // A buffer too small is cut at a line boundary.
  char small[16];
  TextEditToString(tx, small, sizeof small);
  EXPECT_STREQ(small, "first\nsecond\n");

  // RedrawWindowNow must deliver at least one E_UPDATE to CountUpdates before it returns.
  g_updates = 0;
  RedrawWindowNow(win);
  EXPECT_GE(g_updates, 1);
  xvt_vobj_destroy(win);
}
