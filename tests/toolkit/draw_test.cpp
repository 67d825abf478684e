// Drawing into pixmaps and windows, the XOR overlay, fonts and images.
#include <gtest/gtest.h>

#include <QImageReader>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

// Colours as xvt_image_get_pixel returns them, 0xRRGGBB with the top byte clear.
constexpr COLOR kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;

struct Draw : ::testing::Test {
  void SetUp() override { xvt_test_start(); }
  // Renders the pixmap afresh on each call and frees the image again, so tests that read many
  // pixels render once themselves.
  COLOR Pixel(PIXMAP p, int x, int y) {
    XVT_IMAGE img = xvt_test_render_pixmap(p);
    const COLOR c = xvt_image_get_pixel(img, x, y);
    xvt_image_destroy(img);
    return c;
  }
};

// The pen keeps its default colour, which the black outline cases show; only the brush turns red.
TEST_F(Draw, RectangleFillsInsideAndOutlinesWithPen) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 40, 30, nullptr);
  ASSERT_NE(p, nullptr);
  xvt_dwin_clear(p, COLOR_WHITE);
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.brush.color = COLOR_RED;
  xvt_dwin_set_draw_ctools(p, &t);
  RCT r{5, 10, 15, 30};  // top, left, bottom, right
  xvt_dwin_draw_rect(p, &r);
  // Right and bottom are exclusive: the box covers x 10 to 29 and y 5 to 14. The outline takes its
  // edge pixels and the fill everything one pixel in.
  const struct {
    int x, y;
    COLOR want;
  } cases[] = {
      {10, 5, kBlack}, {29, 14, kBlack},  // outline on the first and last pixel inside
      {11, 6, kRed},   {28, 13, kRed},    // fill
      {30, 10, kWhite}, {15, 15, kWhite}, // right and bottom are outside
      {9, 5, kWhite},
  };
  XVT_IMAGE img = xvt_test_render_pixmap(p);
  for (const auto& c : cases) {
    EXPECT_EQ(xvt_image_get_pixel(img, c.x, c.y), c.want) << c.x << "," << c.y;
  }
  xvt_image_destroy(img);
  xvt_pmap_destroy(p);
}

TEST_F(Draw, HollowBrushAndLines) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 20, 20, nullptr);
  xvt_dwin_clear(p, COLOR_WHITE);
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  // A hollow brush leaves the inside as it was, so only the blue outline of the box from 0 to 9
  // appears.
  t.brush.pat = PAT_HOLLOW;
  t.pen.color = COLOR_BLUE;
  xvt_dwin_set_draw_ctools(p, &t);
  RCT r{0, 0, 10, 10};
  xvt_dwin_draw_rect(p, &r);
  // PNT takes v before h, so {15, 2} is x 2, y 15, and the line runs right to x 12.
  xvt_dwin_draw_set_pos(p, PNT{15, 2});
  xvt_dwin_draw_line(p, PNT{15, 12});  // along y = 15
  EXPECT_EQ(Pixel(p, 5, 5), kWhite);
  EXPECT_EQ(Pixel(p, 0, 5), kBlue);
  EXPECT_EQ(Pixel(p, 2, 15), kBlue);
  EXPECT_EQ(Pixel(p, 11, 15), kBlue);
  EXPECT_EQ(Pixel(p, 12, 15), kWhite);  // the end point is not drawn
  EXPECT_EQ(xvt_dwin_get_pos(p).h, 12);
  xvt_pmap_destroy(p);
}

// A shape in a box of one pixel covers that pixel (a dot of size 0); an
// empty box covers none.
TEST_F(Draw, ShapesInAOnePixelBoxCoverThatPixel) {
  enum Shape { kOval, kRoundRect, kPie, kArc };
  // Box {4, 6, 5, 7} is exactly pixel (6, 4). A solid pen paints it blue over any brush, a hollow
  // pen lets the red brush show, and with both hollow nothing is drawn.
  const struct {
    Shape shape;
    PAT_STYLE pen, brush;
    RCT box;  // top, left, bottom, right
    COLOR want;
  } cases[] = {
      {kOval, PAT_SOLID, PAT_SOLID, {4, 6, 5, 7}, kBlue},
      {kOval, PAT_HOLLOW, PAT_SOLID, {4, 6, 5, 7}, kRed},
      {kOval, PAT_HOLLOW, PAT_HOLLOW, {4, 6, 5, 7}, kWhite},
      {kOval, PAT_SOLID, PAT_SOLID, {5, 7, 4, 6}, kBlue},  // corners given the other way round
      {kOval, PAT_SOLID, PAT_SOLID, {4, 6, 5, 6}, kWhite},  // no width
      {kRoundRect, PAT_SOLID, PAT_SOLID, {4, 6, 5, 7}, kBlue},
      {kPie, PAT_SOLID, PAT_SOLID, {4, 6, 5, 7}, kBlue},
      {kArc, PAT_SOLID, PAT_HOLLOW, {4, 6, 5, 7}, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " pen " << c.pen << " brush " << c.brush);
    PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 12, 12, nullptr);
    xvt_dwin_clear(p, COLOR_WHITE);
    DRAW_CTOOLS t;
    xvt_app_get_default_ctools(&t);
    t.pen.pat = c.pen;
    t.pen.color = COLOR_BLUE;
    t.brush.pat = c.brush;
    t.brush.color = COLOR_RED;
    xvt_dwin_set_draw_ctools(p, &t);
    // The start and stop points lie on row 4 at x 9 and x 3, to either side of the box.
    const PNT start{4, 9}, stop{4, 3};
    switch (c.shape) {
      case kOval: xvt_dwin_draw_oval(p, &c.box); break;
      case kRoundRect: xvt_dwin_draw_roundrect(p, &c.box, 4, 4); break;
      case kPie: xvt_dwin_draw_pie(p, &c.box, start, stop); break;
      case kArc: xvt_dwin_draw_arc(p, &c.box, start, stop); break;
    }
    XVT_IMAGE img = xvt_test_render_pixmap(p);
    EXPECT_EQ(xvt_image_get_pixel(img, 6, 4), c.want);
    // Any non-white pixel besides (6, 4) means the shape spilled past its one-pixel box.
    int others = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if ((x != 6 || y != 4) && xvt_image_get_pixel(img, x, y) != kWhite) ++others;
    EXPECT_EQ(others, 0) << "pixels outside the box";
    xvt_image_destroy(img);
    xvt_pmap_destroy(p);
  }
}

TEST_F(Draw, XorTwiceRestoresPixmap) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 30, 30, nullptr);
  xvt_dwin_clear(p, COLOR_WHITE);
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  // In XOR mode each pixel drawn flips, so drawing the same two shapes again restores every pixel.
  t.mode = M_XOR;
  xvt_dwin_set_draw_ctools(p, &t);
  RCT r{2, 2, 20, 20};
  xvt_dwin_draw_oval(p, &r);
  xvt_dwin_draw_rect(p, &r);
  // (2, 2) is a corner of the rectangle outside the oval, so only the rectangle flips it.
  EXPECT_EQ(Pixel(p, 2, 2), kBlack);  // a black ghost on white
  xvt_dwin_draw_rect(p, &r);
  xvt_dwin_draw_oval(p, &r);
  XVT_IMAGE img = xvt_test_render_pixmap(p);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(xvt_image_get_pixel(img, x, y), kWhite) << x << "," << y;
  xvt_image_destroy(img);
  xvt_pmap_destroy(p);
}

// A window whose update paints it light grey and a red square.
int32_t Painter(WINDOW win, EVENT* ev) {
  // Only E_UPDATE draws. The whole area goes light grey, 0xC0C0C0 in the checks, then the square
  // from 10 to 19 gets a red fill with no outline, because the pen is hollow.
  if (ev->type == E_UPDATE) {
    xvt_dwin_clear(win, COLOR_LTGRAY);
    DRAW_CTOOLS t;
    xvt_app_get_default_ctools(&t);
    t.pen.pat = PAT_HOLLOW;
    t.brush.color = COLOR_RED;
    xvt_dwin_set_draw_ctools(win, &t);
    RCT r{10, 10, 20, 20};
    xvt_dwin_draw_rect(win, &r);
  }
  return 0;
}

TEST_F(Draw, XorOnWindowIsAnOverlayOverTheBackBuffer) {
  RCT wr{0, 0, 60, 80};
  WINDOW win = xvt_win_create(W_DOC, &wr, "w", 0, nullptr, 0x8F, EM_ALL, Painter, nullptr);
  // Runs the first update, so both the window and its back buffer hold Painter's picture before
  // the band is drawn.
  xvt_app_process_pending_events();
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.mode = M_XOR;
  t.brush.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &t);
  RCT band{5, 5, 40, 50};
  xvt_dwin_draw_rect(win, &band);  // a rubber band, drawn at once

  XVT_IMAGE shown = xvt_test_render_window(win);
  XVT_IMAGE back = xvt_test_render_back_buffer(win);
  // (5, 20) is on the band's left edge, away from the red square. On screen it differs from grey,
  // while the back buffer keeps the grey.
  EXPECT_NE(xvt_image_get_pixel(shown, 5, 20), 0xC0C0C0u);  // the band shows
  EXPECT_EQ(xvt_image_get_pixel(back, 5, 20), 0xC0C0C0u);   // but is not in the picture
  EXPECT_EQ(xvt_image_get_pixel(shown, 15, 15), kRed);
  xvt_image_destroy(shown);
  xvt_image_destroy(back);

  xvt_dwin_draw_rect(win, &band);  // erased by drawing it again
  shown = xvt_test_render_window(win);
  EXPECT_EQ(xvt_image_get_pixel(shown, 5, 20), 0xC0C0C0u);
  xvt_image_destroy(shown);

  // A repaint that copies a picture over the window replaces the ghost.
  xvt_dwin_draw_rect(win, &band);
  // Invalidating the whole window and updating repaints it from scratch, so the third band
  // vanishes without a fourth XOR.
  xvt_dwin_invalidate_rect(win, nullptr);
  xvt_dwin_update(win);
  shown = xvt_test_render_window(win);
  EXPECT_EQ(xvt_image_get_pixel(shown, 5, 20), 0xC0C0C0u);
  xvt_image_destroy(shown);
}

// Collects the rectangle of each E_UPDATE. One global instance is shared by UpdateLogger and the
// tests, which clear it before the update they check.
struct UpdateLog {
  std::vector<RCT> rects;
};
UpdateLog g_updates;
int32_t UpdateLogger(WINDOW win, EVENT* ev) {
  if (ev->type == E_UPDATE) {
    g_updates.rects.push_back(ev->v.update.rct);
    xvt_dwin_clear(win, COLOR_BLUE);  // limited to the update rectangle
  }
  return 0;
}

TEST_F(Draw, UpdatesAreClippedToTheirRectangle) {
  RCT wr{0, 0, 50, 50};
  WINDOW win = xvt_win_create(W_DOC, &wr, "w", 0, nullptr, 0x8F, EM_ALL, UpdateLogger, nullptr);
  xvt_app_process_pending_events();
  // Clearing before the logged update paints everything white, so blue later shows exactly where
  // the update reached.
  xvt_dwin_clear(win, COLOR_WHITE);  // outside an update: the whole window
  g_updates.rects.clear();
  RCT part{10, 10, 20, 20};
  // RCT order is top, left, bottom, right, so this invalidates x and y from 10 to 19; (15, 15)
  // falls inside and (25, 25) outside.
  xvt_dwin_invalidate_rect(win, &part);
  xvt_dwin_update(win);
  ASSERT_EQ(g_updates.rects.size(), 1u);
  EXPECT_EQ(g_updates.rects[0].left, 10);
  EXPECT_EQ(g_updates.rects[0].bottom, 20);
  XVT_IMAGE img = xvt_test_render_window(win);
  EXPECT_EQ(xvt_image_get_pixel(img, 15, 15), kBlue);
  EXPECT_EQ(xvt_image_get_pixel(img, 25, 25), kWhite);
  xvt_image_destroy(img);

  // An update dispatched by the program draws before the call returns.
  EVENT ev;
  ev.type = E_UPDATE;
  // A rectangle far past the 50 by 50 window covers all of it, so (45, 45) turns blue as well.
  ev.v.update.rct = RCT{0, 0, 30000, 30000};
  xvt_win_dispatch_event(win, &ev);
  img = xvt_test_render_window(win);
  EXPECT_EQ(xvt_image_get_pixel(img, 45, 45), kBlue);
  xvt_image_destroy(img);
}

TEST_F(Draw, ScrollMovesPixelsAndAsksForTheUncoveredStrip) {
  RCT wr{0, 0, 50, 50};
  WINDOW win = xvt_win_create(W_DOC, &wr, "w", 0, nullptr, 0x8F, EM_ALL, UpdateLogger, nullptr);
  xvt_app_process_pending_events();
  xvt_dwin_clear(win, COLOR_WHITE);
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.brush.color = COLOR_BLACK;
  xvt_dwin_set_draw_ctools(win, &t);
  RCT dot{20, 20, 22, 22};
  xvt_dwin_draw_rect(win, &dot);
  g_updates.rects.clear();
  // Scrolling by -5 vertically moves the dot at rows 20 to 21 up to rows 15 to 16; row 20 takes
  // what was at row 25, which is white.
  xvt_dwin_scroll_rect(win, nullptr, 0, -5);  // contents move up
  XVT_IMAGE img = xvt_test_render_back_buffer(win);
  EXPECT_EQ(xvt_image_get_pixel(img, 20, 15), kBlack);
  EXPECT_EQ(xvt_image_get_pixel(img, 20, 20), kWhite);
  xvt_image_destroy(img);
  // Only the strip left behind at the bottom, rows 45 to 49 of the 50-row window, is asked for, in
  // one update.
  xvt_dwin_update(win);
  ASSERT_EQ(g_updates.rects.size(), 1u);
  EXPECT_EQ(g_updates.rects[0].top, 45);
  EXPECT_EQ(g_updates.rects[0].bottom, 50);
}

TEST_F(Draw, ClipLimitsDrawing) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 20, 20, nullptr);
  xvt_dwin_clear(p, COLOR_WHITE);
  RCT clip{0, 0, 10, 10};
  // With the clip set, the clear paints only x and y 0 to 9; passing nullptr removes the clip
  // again.
  xvt_dwin_set_clip(p, &clip);
  xvt_dwin_clear(p, COLOR_RED);
  xvt_dwin_set_clip(p, nullptr);
  EXPECT_EQ(Pixel(p, 5, 5), kRed);
  EXPECT_EQ(Pixel(p, 15, 15), kWhite);
  xvt_pmap_destroy(p);
}

TEST_F(Draw, PixmapCopiesScaleIntoWindowsAndImages) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 10, 10, nullptr);
  xvt_dwin_clear(p, COLOR_BLUE);
  XVT_IMAGE img = xvt_image_create(XVT_IMAGE_RGB, 20, 20, nullptr);
  RCT src{0, 0, 10, 10}, dst{0, 0, 20, 20};
  // Copying the 10 by 10 source into the 20 by 20 destination doubles each pixel, so the blue
  // reaches (19, 19), the image's last pixel.
  xvt_image_get_from_pmap(img, p, &dst, &src);
  EXPECT_EQ(xvt_image_get_pixel(img, 19, 19), kBlue);
  PIXMAP q = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 30, 30, nullptr);
  xvt_dwin_clear(q, COLOR_WHITE);
  xvt_dwin_draw_image(q, img, &dst, &dst);
  EXPECT_EQ(Pixel(q, 19, 19), kBlue);
  EXPECT_EQ(Pixel(q, 20, 20), kWhite);
  xvt_image_destroy(img);
  xvt_pmap_destroy(p);
  xvt_pmap_destroy(q);
  // A zero width, or a size of 100000 by 100000 pixels, yields nullptr instead of a pixmap.
  EXPECT_EQ(xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 0, 10, nullptr), nullptr);
  EXPECT_EQ(xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 100000, 100000, nullptr), nullptr);
}

TEST_F(Draw, ImagePixelsAndFill) {
  XVT_IMAGE img = xvt_image_create(XVT_IMAGE_RGB, 4, 3, nullptr);
  ASSERT_NE(img, nullptr);
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(img, &w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  // XvtMakeColor takes red, green and blue, so 10, 20, 30 become 0x0A, 0x14, 0x1E.
  xvt_image_set_pixel(img, 1, 2, XvtMakeColor(10, 20, 30));
  EXPECT_EQ(xvt_image_get_pixel(img, 1, 2), 0x000A141Eu);
  // Top 0, left 0, bottom 3, right 4 covers all 4 by 3 pixels.
  RCT all{0, 0, 3, 4};
  xvt_image_fill_rect(img, COLOR_LTGRAY, &all);  // the standard-colour byte is dropped
  EXPECT_EQ(xvt_image_get_pixel(img, 3, 2), 0x00C0C0C0u);
  EXPECT_EQ(xvt_image_get_pixel(img, 9, 9), 0u);  // outside
  xvt_image_destroy(img);
}

// Appends the low bytes of v, least significant first; 70 in 4 bytes becomes 0x46 0 0 0.
void WriteLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

TEST_F(Draw, ReadBmpAndRefuseDamagedOnes) {
  // 2 x 2, 24 bits, bottom-up rows padded to 4 bytes.
  std::string bmp = "BM";
  // The file header gives a total size of 70 (54 header bytes plus 16 pixel bytes), reserved 0 and
  // pixels at offset 54. The 40-byte info header then gives 2 by 2, one plane, 24 bits, no
  // compression, 16 pixel bytes, two resolutions and two zero colour counts.
  WriteLe(bmp, 54 + 16, 4);
  WriteLe(bmp, 0, 4);
  WriteLe(bmp, 54, 4);
  WriteLe(bmp, 40, 4);
  WriteLe(bmp, 2, 4);
  WriteLe(bmp, 2, 4);
  WriteLe(bmp, 1, 2);
  WriteLe(bmp, 24, 2);
  WriteLe(bmp, 0, 4);
  WriteLe(bmp, 16, 4);
  WriteLe(bmp, 2835, 4);
  WriteLe(bmp, 2835, 4);
  WriteLe(bmp, 0, 4);
  WriteLe(bmp, 0, 4);
  // Each pixel is stored as blue, green, red, and a row of two is 6 bytes padded to 8. The first
  // row stored is the bottom one, y 1.
  const char bottom[] = {'\x00', '\x00', '\xFF', '\x00', '\xFF', '\x00', 0, 0};  // red, green
  const char top[] = {'\xFF', '\x00', '\x00', '\xFF', '\xFF', '\xFF', 0, 0};     // blue, white
  bmp.append(bottom, 8);
  bmp.append(top, 8);
  XVT_IMAGE img = xvt_image_read_bmp_data(bmp.data(), bmp.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(xvt_image_get_pixel(img, 0, 0), kBlue);
  EXPECT_EQ(xvt_image_get_pixel(img, 1, 0), kWhite);
  EXPECT_EQ(xvt_image_get_pixel(img, 0, 1), kRed);
  EXPECT_EQ(xvt_image_get_pixel(img, 1, 1), 0x00FF00u);
  xvt_image_destroy(img);
  char why[200] = "";
  // 30 bytes ends inside the info header, and the reason buffer gets a non-empty message.
  EXPECT_EQ(xvt_image_read_bmp_data(bmp.data(), 30, why, sizeof why), nullptr);
  EXPECT_STRNE(why, "");
  why[0] = '\0';
  EXPECT_EQ(xvt_image_read_bmp_data(nullptr, 0, why, sizeof why), nullptr);
  EXPECT_STRNE(why, "");
}

// A picture is refused by its header's size, with a reason for each side
// of the limits, before anything is decoded.
TEST_F(Draw, PictureSizesOutsideTheLimitsSayWhy) {
  const struct {
    uint32_t header;  // 40, or 12 for the old header of 16-bit sizes
    int32_t width, height;
    const char* reason;
  } cases[] = {
      {40, 0, 2, "it has no pixels (its header says 0 x 2)"},
      {40, 2, 0, "it has no pixels (its header says 2 x 0)"},
      {12, 0, 5, "it has no pixels (its header says 0 x 5)"},
      {40, 6000, 6000, "its 6000 x 6000 pixels would take 138 MB, more than the 64 MB"},
  };
  for (const auto& c : cases) {
    std::string bmp = "BM";  // a 24-bit header without its pixels
    // The pixel offset equals the file size, so no pixel data follows and the refusal can come
    // only from the header.
    WriteLe(bmp, 14 + c.header, 4);
    WriteLe(bmp, 0, 4);
    WriteLe(bmp, 14 + c.header, 4);
    WriteLe(bmp, c.header, 4);
    // The 12-byte header stores width and height in 2 bytes each, the 40-byte one in 4, followed
    // by six zero fields.
    const int side = c.header == 12 ? 2 : 4;
    WriteLe(bmp, static_cast<uint32_t>(c.width), side);
    WriteLe(bmp, static_cast<uint32_t>(c.height), side);
    WriteLe(bmp, 1, 2);
    WriteLe(bmp, 24, 2);
    if (c.header == 40)
      for (int k = 0; k < 6; ++k) WriteLe(bmp, 0, 4);
    char why[200] = "";
    EXPECT_EQ(xvt_image_read_bmp_data(bmp.data(), bmp.size(), why, sizeof why), nullptr);
    EXPECT_EQ(std::string(why).find(c.reason), 0u) << why;
  }
}

// Qt's decoders work under the toolkit's limit from the start, and reading
// a picture leaves that process-wide setting as it finds it.
TEST_F(Draw, ReadingAPictureLeavesQtsLimitAlone) {
  // Qt's allocation limit is in megabytes, so the toolkit's byte limit shifted right by 20 must
  // already be in place.
  EXPECT_EQ(QImageReader::allocationLimit(), XVT_IMAGE_READ_MAX_BYTES >> 20);
  QImageReader::setAllocationLimit(128);
  std::string bmp = "BM";  // 1 x 1, 24 bits
  // File size 58 is 54 header bytes plus one 3-byte pixel padded to 4.
  for (uint32_t v : {58u, 0u, 54u, 40u, 1u, 1u}) WriteLe(bmp, v, 4);
  WriteLe(bmp, 1, 2);
  WriteLe(bmp, 24, 2);
  for (int k = 0; k < 6; ++k) WriteLe(bmp, 0, 4);
  bmp.append("\x10\x20\x30\x00", 4);
  XVT_IMAGE img = xvt_image_read_bmp_data(bmp.data(), bmp.size());
  const int after = QImageReader::allocationLimit();
  // The toolkit's limit is put back before any assertion, so a failure here can't leave 128 for
  // later tests in the process.
  QImageReader::setAllocationLimit(static_cast<int>(XVT_IMAGE_READ_MAX_BYTES >> 20));
  EXPECT_EQ(after, 128);
  ASSERT_NE(img, nullptr);
  // Stored bytes 0x10, 0x20, 0x30 are blue, green, red, giving 0x302010.
  EXPECT_EQ(xvt_image_get_pixel(img, 0, 0), 0x302010u);
  xvt_image_destroy(img);
}

TEST_F(Draw, TextWidthsAndMetricsAreStable) {
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 100, 30, nullptr);
  xvt_dwin_set_font_family(p, "DejaVu Sans");
  xvt_dwin_set_font_size(p, 10);
  const int i1 = xvt_dwin_get_text_width(p, "i", -1);
  EXPECT_GT(i1, 0);
  // A length of -1 measures the whole string and 2 only its first two characters; each 'i' must
  // add exactly its own width.
  EXPECT_EQ(xvt_dwin_get_text_width(p, "iiii", -1), 4 * i1);
  EXPECT_EQ(xvt_dwin_get_text_width(p, "iiii", 2), 2 * i1);
  int leading = -1, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(p, &leading, &ascent, &descent);
  EXPECT_GE(leading, 0);
  EXPECT_GT(ascent, descent);
  EXPECT_GT(descent, 0);
  // "helvetica" maps to the same installed family.
  PIXMAP q = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 10, 10, nullptr);
  xvt_dwin_set_font_family(q, "helvetica");
  xvt_dwin_set_font_size(q, 10);
  EXPECT_EQ(xvt_dwin_get_text_width(q, "Vorlanix 1.5", -1),
            xvt_dwin_get_text_width(p, "Vorlanix 1.5", -1));
  xvt_dwin_set_font_size(q, 20);
  EXPECT_GT(xvt_dwin_get_text_width(q, "Vorlanix", -1), xvt_dwin_get_text_width(p, "Vorlanix", -1));
  // Text is drawn with its baseline at y in the text colour.
  xvt_dwin_clear(p, COLOR_WHITE);
  xvt_dwin_set_fore_color(p, COLOR_BLACK);
  xvt_dwin_draw_text(p, 2, 20, "HHHH", -1);
  XVT_IMAGE img = xvt_test_render_pixmap(p);
  int dark = 0;
  // Counts black pixels between the ascent line and the baseline over the text's width; more than
  // 20 shows the glyphs sit above y 20.
  for (int y = 20 - ascent; y < 20; ++y)
    for (int x = 2; x < 2 + xvt_dwin_get_text_width(p, "HHHH", -1); ++x)
      if (xvt_image_get_pixel(img, x, y) == kBlack) ++dark;
  EXPECT_GT(dark, 20);
  xvt_image_destroy(img);
  xvt_pmap_destroy(p);
  xvt_pmap_destroy(q);
}

}  // namespace
