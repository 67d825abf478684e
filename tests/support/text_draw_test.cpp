#include "support/text_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/xvt_test.h"

namespace {
// A white pixmap drawing black text in one font: the fixed family makes every
// character the same width, so expected positions are multiples of it.
struct Canvas {
  PIXMAP pm = nullptr;
  int cw = 0;  // character width
  int ascent = 0, descent = 0, leading = 0;

  explicit Canvas(const char* family = "fixed", int size = 12) {
    xvt_test_start();
    pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 240, 120, nullptr);
    xvt_dwin_set_font_family(pm, family);
    xvt_dwin_set_font_size(pm, size);
    xvt_dwin_set_fore_color(pm, COLOR_BLACK);
    xvt_dwin_clear(pm, COLOR_WHITE);
    cw = xvt_dwin_get_text_width(pm, "x", 1);
    xvt_dwin_get_font_metrics(pm, &leading, &ascent, &descent);
  }
  ~Canvas() { xvt_pmap_destroy(pm); }
  int Step() const { return ascent + descent + leading; }

  // Bounding box of the pixels that are not white; empty (all 0) when none.
  RCT Ink() const {
    XVT_IMAGE img = xvt_test_render_pixmap(pm);
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(img, &w, &h);
    RCT box{0, 0, 0, 0};
    bool any = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if ((xvt_image_get_pixel(img, x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
        if (!any) box = RCT{y, x, y + 1, x + 1};
        any = true;
        if (y < box.top) box.top = y;
        if (x < box.left) box.left = x;
        if (y + 1 > box.bottom) box.bottom = y + 1;
        if (x + 1 > box.right) box.right = x + 1;
      }
    }
    xvt_image_destroy(img);
    return box;
  }
};

TEST(TabbedText, DefaultStopsEveryFourWideLetters) {
  Canvas c;
  ASSERT_GT(c.cw, 0);
  const int tab = xvt_dwin_get_text_width(c.pm, "WWWW", 4);
  ASSERT_EQ(tab, 4 * c.cw);
  const struct {
    const char* text;
    int n;
    int chars;  // expected width in characters
  } cases[] = {
      {"ab\tc", -1, 5},
      {"abcd\tx", -1, 9},  // ends exactly on a stop: a whole width on
      {"\tx", -1, 5},
      {"a\t\tb", -1, 9},
      {"ab\t", -1, 4},
      {"abc", 2, 2},
      {"abcdefgh", 99, 8},
      {"", -1, 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(TabbedTextWidth(c.pm, 7, 20, k.text, k.n, nullptr), k.chars * c.cw) << k.text;
  }
}

TEST(TabbedText, GivenStopsThenDefault) {
  Canvas c;
  const int stops[] = {3 * c.cw, 6 * c.cw, -1};
  const struct {
    const char* text;
    int chars;
  } cases[] = {
      {"a\tb\tc", 7},      // stops 3 and 6
      {"abcd\tx", 7},      // first stop already passed: 6
      {"abcdefg\tx", 9},   // beyond every stop: the next multiple of four letters
      {"abc\tx", 7},       // ends on stop 3: the next greater one
  };
  for (const auto& k : cases)
    EXPECT_EQ(TabbedTextWidth(c.pm, 0, 20, k.text, -1, stops), k.chars * c.cw) << k.text;

  // Drawing puts each segment at its stop.
  EXPECT_EQ(TabbedTextDraw(c.pm, 10, 40, "\tX", -1, stops), 4 * c.cw);
  const RCT ink = c.Ink();
  EXPECT_GE(ink.left, 10 + 3 * c.cw);
  EXPECT_LE(ink.right, 10 + 4 * c.cw);
}

TEST(WrapText, BreaksAfterBlankOrByAverageWidth) {
  Canvas c;
  // Holds "ab c": breaks after the blank.
  RCT r{0, 0, 200, 4 * c.cw};
  EXPECT_EQ(WrapTextMeasure(c.pm, &r, "ab cd", -1, nullptr), 0);
  EXPECT_EQ(r.bottom, 2 * c.Step());
  EXPECT_EQ(r.right, 3 * c.cw);

  // A word wider than the rectangle breaks every width / average characters.
  r = RCT{0, 0, 200, 4 * c.cw + 1};
  EXPECT_EQ(WrapTextMeasure(c.pm, &r, "abcdefghij", -1, nullptr), 0);
  EXPECT_EQ(r.bottom, 3 * c.Step());
  EXPECT_EQ(r.right, 4 * c.cw);
}

TEST(WrapText, LineFeedsHeightAndEmptyText) {
  Canvas c;
  const struct {
    const char* text;
    int len;
    int lines;  // lines measured
    int chars;  // widest line
  } cases[] = {
      {"a\n\nb", -1, 3, 1},  {"a\n", -1, 1, 1}, {"\nabc", -1, 2, 3},
      {"ab cd", 2, 1, 2},    {"one\ntwo three", -1, 2, 9},
  };
  for (const auto& k : cases) {
    RCT r{5, 10, 500, 230};
    EXPECT_EQ(WrapTextMeasure(c.pm, &r, k.text, k.len, nullptr), 0) << k.text;
    EXPECT_EQ(r.bottom, 5 + k.lines * c.Step()) << k.text;
    EXPECT_EQ(r.right, 10 + k.chars * c.cw) << k.text;
  }

  RCT empty{5, 10, 500, 230};
  EXPECT_EQ(WrapTextMeasure(c.pm, &empty, "", -1, nullptr), 0);
  EXPECT_EQ(empty.bottom, 5);
  EXPECT_EQ(empty.right, 10);

  // Room for one line only: the rest is left over.
  RCT one{0, 0, c.ascent + c.descent, 200};
  EXPECT_NE(WrapTextMeasure(c.pm, &one, "a\nb", -1, nullptr), 0);
  RCT none{0, 0, c.ascent + c.descent - 1, 200};
  EXPECT_NE(WrapTextMeasure(c.pm, &none, "a", -1, nullptr), 0);
  EXPECT_EQ(none.bottom, 0);
}

TEST(WrapText, DrawsOnlyInsideItsLines) {
  Canvas c;
  RCT r{10, 20, 110, 20 + 4 * c.cw};
  EXPECT_EQ(WrapTextDraw(c.pm, &r, "\n\nab cd", -1, nullptr), 0);
  const RCT ink = c.Ink();
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 20 + 3 * c.cw);
  EXPECT_GE(ink.top, 10 + 2 * c.Step());  // the two empty lines draw nothing
  EXPECT_LE(ink.bottom, 10 + 4 * c.Step());
  EXPECT_EQ(r.bottom, 110);  // the draw form leaves the rectangle alone
}

TEST(DrawTextAligned, AnchorsAndBounds) {
  const struct {
    int x, y, align, vertical;
  } cases[] = {
      {60, 20, 1, 1},    // starts at x, top at y
      {180, 100, 2, -1}, // ends at x, bottom (descent) at y
      {120, 60, 0, 0},   // centred on x, baseline at y
  };
  for (const auto& k : cases) {
    Canvas c("helvetica", 14);
    const int w = xvt_dwin_get_text_width(c.pm, "MMM", 3);
    RCT b{};
    DrawTextAligned(c.pm, k.x, k.y, "MMM", -1, k.align, k.vertical, 0, &b);
    const int left = k.align == 0 ? k.x - w / 2 : k.align == 2 ? k.x - w : k.x;
    const int baseline = k.vertical < 0 ? k.y - c.descent : k.vertical > 0 ? k.y + c.ascent : k.y;
    EXPECT_EQ(b.left, left);
    EXPECT_EQ(b.right, left + w);
    EXPECT_EQ(b.top, baseline - c.ascent);
    EXPECT_EQ(b.bottom, baseline + c.descent);
    const RCT ink = c.Ink();
    ASSERT_LT(ink.left, ink.right) << "nothing drawn for align " << k.align;
    EXPECT_GE(ink.left, b.left);
    EXPECT_LE(ink.right, b.right);
    EXPECT_GE(ink.top, b.top);
    EXPECT_LE(ink.bottom, baseline);  // capitals sit on the baseline
    if (k.align == 0) {
      EXPECT_LT(ink.left, k.x);
      EXPECT_GT(ink.right, k.x);
    }
  }
  // Any other mode only measures.
  Canvas c("helvetica", 14);
  RCT b{};
  DrawTextAligned(c.pm, 50, 50, "MMM", 2, 1, 0, 2, &b);
  EXPECT_EQ(b.right - b.left, xvt_dwin_get_text_width(c.pm, "MM", 2));
  const RCT ink = c.Ink();
  EXPECT_EQ(ink.right, ink.left);
}

TEST(TextHelpers, QuadrantsAndCentring) {
  const RCT r{0, 0, 10, 10};
  const struct {
    int v, h, quadrant;
  } cases[] = {{2, 8, 1}, {2, 2, 2}, {8, 2, 3}, {8, 8, 4},
               {2, 5, 2}, {5, 8, 1}, {5, 5, 2}, {10, 5, 0}, {-1, 5, 0}, {5, 10, 0}};
  for (const auto& k : cases)
    EXPECT_EQ(PointQuadrant(PNT{static_cast<int16_t>(k.v), static_cast<int16_t>(k.h)}, &r),
              k.quadrant)
        << k.v << "," << k.h;
  const RCT outer{0, 0, 100, 200};
  RCT inner{7, 7, 17, 27};
  CenterRectIn(&outer, &inner);
  EXPECT_EQ(inner.top, 45);
  EXPECT_EQ(inner.left, 90);
  EXPECT_EQ(inner.bottom, 55);
  EXPECT_EQ(inner.right, 110);
}

std::string Parts(const char* out, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i > 0) s += '|';
    s += out;
    out += std::strlen(out) + 1;
  }
  return s;
}

TEST(TextHelpers, HeaderTokens) {
  const HeaderInfo info{3, "file.cct", "sheet", "user", "extra"};
  const struct {
    const char* src;
    int size;
    int parts;
    const char* expected;
  } cases[] = {
      {"Page &p of &&", 64, 1, "Page 3 of &"},
      {"&lLeft&cMid&RRight", 64, 3, "Left|Mid|Right"},
      {"&F/&s/&U/&e", 64, 1, "file.cct/sheet/user/extra"},
      {"&q&", 64, 1, "&q&"},
      {"abcdefgh", 5, 1, "abcd"},
  };
  for (const auto& k : cases) {
    char out[64];
    const int n = ExpandHeaderTokens(k.src, out, k.size, &info);
    EXPECT_EQ(n, k.parts) << k.src;
    EXPECT_EQ(Parts(out, n), k.expected) << k.src;
  }
}

TEST(StyledText, CapitalsAndSmallCapitals) {
  Canvas c("helvetica", 20);
  EXPECT_EQ(StyledTextWidth(c.pm, "Hello", -1, 0), xvt_dwin_get_text_width(c.pm, "Hello", 5));
  EXPECT_EQ(StyledTextWidth(c.pm, "Hello", -1, 64), xvt_dwin_get_text_width(c.pm, "HELLO", 5));
  const int small = StyledTextWidth(c.pm, "Hello", -1, 128);
  EXPECT_GT(small, xvt_dwin_get_text_width(c.pm, "H", 1));
  EXPECT_LT(small, xvt_dwin_get_text_width(c.pm, "HELLO", 5));
  // The window's font is back afterwards.
  EXPECT_EQ(xvt_font_get_size(xvt_dwin_get_font(c.pm)), 20);
  StyledTextDraw(c.pm, 10, 40, "Hello", -1, 128);
  const RCT ink = c.Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + small);
}
}  // namespace
