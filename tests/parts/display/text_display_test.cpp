/*
 * Tests the Text Display part through a TextDesk fixture. The fixture builds a desk with one
 * source wired into the display's only input, can fill a character array held by that source, then
 * propagates and renders. The tests check the settings read at creation and the geometry they
 * give, clamping of oversized saved values with one message each, and what the frame shows for a
 * number and for text. They also check the line counts returned by TextDisplayDrawLines, redraw
 * after an array changes in place, the settings dialog, and a golden image. Each TextDesk resets
 * the array store before initialising it, so arrays from earlier cases are gone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "parts/display/display_fixture.h"
#include "parts/display/message_parts.h"
#include "support/color_settings.h"
#include "support/say_once.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// A desk with the array store, a source at 0 and a Text Display at 1.
struct TextDesk {
  DisplayDesk d;
  int src = -1, td = -1;
  // The array store is reset and initialised before the source is added. TextDisplayCreate appends
  // the display, so its index is partCount - 1. It is dropped at (200, 200), which is why the
  // creation test expects bodyRect.left to be 200.
  explicit TextDesk(DisplayDesk::Settings s = {}) : d(s) {
    ArrayListResetForTests();
    ArrayListInit();
    src = d.AddSource(0.0);
    TextDisplayCreate(d.win(), 0);
    td = d.ws.partCount - 1;
    d.Drop(td, 200, 200);
    d.Wire(td, 0, src);
  }
  // A character array of n cells holding text (cut or zero-padded).
  double Chars(const std::string& text, int n) {
    int32_t sizes[1] = {n};
    // Makes a one-dimensional "C" array of n cells in the source's first array slot. The id stored
    // in arraySlots[0] is turned by ArrayFind into the index that ArrayParameterData and
    // ArrayChanged take.
    EXPECT_TRUE(ArrayNewPartArray(d.ws.parts, src, 0, 1, 1, sizes, "C"));
    const double id = d[src].arraySlots[0];
    int t = -1;
    ArrayFind(id, &t);
    char* cells = reinterpret_cast<char*>(ArrayParameterData(t, 0));
    // Zeroing all n cells first leaves zero bytes after shorter text, and the min cuts longer text
    // to n. For example, "abc" in 5 cells gives a, b, c, 0, 0.
    std::memset(cells, 0, static_cast<size_t>(n));
    std::memcpy(cells, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(n)));
    ArrayChanged(t);
    // The source's output carries the array id, which is what the display reads through its wired
    // input.
    d[src].term[0].value = id;
    return id;
  }
  // Runs only the display's propagation over the desk's current parts.
  void Propagate() { TextDisplayPropagate(d.win(), d.ws.parts, d.ws.partCount, td); }
};

// Counts rows of the body holding a pixel of the text colour.
int InkRows(XVT_IMAGE img, const RCT& body, COLOR ink) {
  // The scan stays 2 pixels inside the body on every side. The break after the first matching
  // pixel makes the result a count of rows, not of pixels.
  int rows = 0;
  for (int y = body.top + 2; y < body.bottom - 2; ++y)
    for (int x = body.left + 2; x < body.right - 2; ++x)
      if (Rgb(xvt_image_get_pixel(img, x, y)) == Rgb(ink)) {
        ++rows;
        break;
      }
  return rows;
}

}  // namespace

TEST(TextDisplay, CreateReadsSettingsAndMeasures) {
  struct Case {
    const char *width, *lines, *size;
    int bodyWidth;
    double setting;
  } cases[] = {{"1", "1", "10", 64, 10.0}, {"3", "2", "12", 184, 12.0}, {"0", "-4", "0", 64, 10.0}};
  for (const Case& c : cases) {
    TextDesk t({{"TEXTDISPLAY_WIDTH", c.width}, {"TEXTDISPLAY_LINES", c.lines}, {"TEXTDISPLAY_SIZE", c.size}});
    TextDisplayDraw(t.d.win(), t.td, nullptr);
    const Part& p = t.d[t.td];
    EXPECT_STREQ(p.name, "Text Display");
    EXPECT_EQ(p.bodyRect.right - p.bodyRect.left, c.bodyWidth) << c.width;
    EXPECT_EQ(p.bodyRect.left, 200);
    // The bounds start 11 pixels left of the body, leaving room for the input pin, which runs from
    // x = 190 to 200.
    EXPECT_EQ(p.boundsRect.left, 189);
    EXPECT_EQ(p.pinRect[0].left, 190);
    EXPECT_EQ(p.pinRect[0].right, 200);
    EXPECT_DOUBLE_EQ(p.setting, c.setting);
    // The line count stays at least 1 even when the setting is -4.
    EXPECT_GE(p.choice2, 1);
    EXPECT_EQ(static_cast<COLOR>(p.colors[0]), COLOR_BLACK);
    EXPECT_EQ(static_cast<COLOR>(p.colors[1]), COLOR_WHITE);
  }
}

// A circuit saved with a huge text size, frame or line count is drawn
// within bounds, each cut said once.
TEST(TextDisplay, SavedSizesAreCutToWhatItCanShow) {
  TextDesk t;
  Part& p = t.d[t.td];
  p.setting = 1e6;
  p.choice = 5000;
  p.choice2 = 2000;
  // Clearing the once-only record lets the first draw print all three messages; the second draw
  // must print none. So each message appears exactly once although the part is drawn twice.
  SayOnceResetForTests();
  testing::internal::CaptureStderr();
  TextDisplayDraw(t.d.win(), t.td, nullptr);
  TextDisplayDraw(t.d.win(), t.td, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Text Display: the text size 1e+06 is cut to 200, the most it takes.\n"
            "Text Display: the frame width 5000 is cut to 1000, the most it takes.\n"
            "Text Display: the line count 2000 is cut to 1000, the most it takes.\n");
  // The clamped values are stored back in the part, so later draws start from 200, 1000 and 1000.
  EXPECT_EQ(p.setting, 200.0);
  EXPECT_EQ(p.choice, 1000);
  EXPECT_EQ(p.choice2, 1000);
}

TEST(TextDisplay, WhatTheFrameShows) {
  struct Case {
    const char* name;
    std::string text;
    int cells;
    int lines;      // frame lines
    int inkLines;   // text lines expected (by rows of ink, in bands)
  } cases[] = {
      {"plain number", "", 0, 2, 0},
      {"five characters", "Hello", 5, 2, 1},
      {"zero byte ends it", std::string("Hi\0there", 8), 8, 2, 1},
      {"three lines in two", "one\ntwo\nthree", 13, 2, 2},
      {"long word breaks", "WWWWWWWWWWWWWWWWWWWWWW", 22, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextDesk t({{"TEXTDISPLAY_LINES", std::to_string(c.lines)}});
    // A case with no cells sets the source's output to the plain number 3.5 instead of an array
    // id.
    if (c.cells > 0) t.Chars(c.text, c.cells);
    else t.d[t.src].term[0].value = 3.5;
    t.Propagate();
    ASSERT_EQ(t.d[t.td].hasValue, 1);
    XVT_IMAGE img = t.d.Render(t.td);
    const RCT body = t.d[t.td].bodyRect;
    // The pixel two in from the body's top-left corner must be white, the background given by
    // colors[1].
    EXPECT_EQ(Rgb(xvt_image_get_pixel(img, body.left + 2, body.top + 2)), 0xFFFFFFu);
    const int ink = InkRows(img, body, COLOR_BLACK);
    // A number must leave no black in the body; every text case must leave at least one row of
    // ink.
    if (c.cells == 0) EXPECT_EQ(ink, 0);
    else EXPECT_GT(ink, 0);
    xvt_image_destroy(img);
  }
}

TEST(TextDisplay, WrappingCountsLines) {
  TextDesk t;
  XVT_IMAGE img = nullptr;
  struct Case {
    const char* text;
    int W, L, lines;
  } cases[] = {{"one\ntwo\nthree", 60, 2, 2},
               {"one\ntwo\nthree", 60, 5, 3},
               {"", 60, 3, 0},
               {"a\n", 60, 3, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(TextDisplayDrawLines(t.d.win(), 100, 100, c.text, c.W, c.L, 10), c.lines) << c.text;
  // The word breaks after as many characters as fit in 54 pixels.
  const std::string w(22, 'W');
  // perLine becomes the most characters whose width fits in 54 pixels, that is W - 6 with W = 60.
  // The expected count is the ceiling of 22 / perLine; for example, perLine = 5 gives (22 + 4) / 5
  // = 5 lines.
  int perLine = 1;
  while (xvt_dwin_get_text_width(t.d.win(), w.c_str(), perLine + 1) <= 54) ++perLine;
  EXPECT_EQ(TextDisplayDrawLines(t.d.win(), 100, 100, w.c_str(), 60, 30, 10), (22 + perLine - 1) / perLine);
  // A broken line never reaches past W - 6 pixels.
  xvt_dwin_clear(t.d.win(), COLOR_WHITE);
  xvt_dwin_set_fore_color(t.d.win(), COLOR_BLACK);
  TextDisplayDrawLines(t.d.win(), 100, 100, "WWWWWWWWWWWWWWWWWWWWWW", 60, 9, 10);
  img = xvt_test_render_pixmap(t.d.win());
  // Rows 50 to 149 are scanned from x = 129 rightward, and no pixel there may be black.
  for (int y = 50; y < 150; ++y)
    for (int x = 100 - 30 + 4 + 55; x < 200; ++x) ASSERT_NE(Rgb(xvt_image_get_pixel(img, x, y)), 0u) << x << "," << y;
  xvt_image_destroy(img);
}

TEST(TextDisplay, ChangedInPlaceRedrawsAndUnconnectedShowsUnused) {
  TextDesk t;
  const double id = t.Chars("abc", 3);
  t.Propagate();
  // ArrayChanged on the same id must alter slotFlags[0] on the next propagation, although the
  // array id itself has not changed.
  const int16_t first = t.d[t.td].slotFlags[0];
  int idx = -1;
  ArrayFind(id, &idx);
  ArrayChanged(idx);
  t.Propagate();
  EXPECT_NE(t.d[t.td].slotFlags[0], first);
  // With its input no longer driven, the body is filled with UnusedPartColor instead of white.
  t.d[t.td].term[0].driven = 0;
  XVT_IMAGE img = t.d.Render(t.td);
  const RCT body = t.d[t.td].bodyRect;
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, body.left + 2, body.top + 2)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  // A size of 0 read from a file is drawn as 10 and stored so.
  t.d[t.td].setting = 0.0;
  TextDisplayDraw(t.d.win(), t.td, nullptr);
  EXPECT_DOUBLE_EQ(t.d[t.td].setting, 10.0);
}

TEST(TextDisplay, DialogOkWritesSettings) {
  TextDesk t;
  xvt_test_script_dialog(TEXTDISPLAY_SETTINGS_RESOURCE,
                         XvtDlgScript().Choose(9, 2).Choose(11, 3).Choose(13, 4).Press(1));
  EXPECT_NE(TextDisplayDialog(t.d.win(), t.td), 0);
  const Part& p = t.d[t.td];
  EXPECT_EQ(p.choice, 3);
  EXPECT_EQ(p.choice2, 4);
  EXPECT_DOUBLE_EQ(p.setting, 14.0);
  const std::string saved = t.d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "TEXTDISPLAY_WIDTH = 3")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "TEXTDISPLAY_LINES = 4"));
  EXPECT_TRUE(vxtest::HasLine(saved, "TEXTDISPLAY_SIZE = 14"));
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Text Display Settings");
  // The choice lists hold 6 sizes, 32 widths and 15 line counts.
  EXPECT_EQ(snap.Find(9)->items.size(), 6u);
  EXPECT_EQ(snap.Find(11)->items.size(), 32u);
  EXPECT_EQ(snap.Find(13)->items.size(), 15u);
  EXPECT_TRUE(snap.Find(3)->visible);
  // Escape makes the dialog return 0 and discard the pending choice, so choice stays 3.
  xvt_test_script_dialog(TEXTDISPLAY_SETTINGS_RESOURCE, XvtDlgScript().Choose(9, 5).Key(K_ESC));
  EXPECT_EQ(TextDisplayDialog(t.d.win(), t.td), 0);
  EXPECT_EQ(t.d[t.td].choice, 3);
}

TEST(TextDisplay, Golden) {
  TextDesk t({{"TEXTDISPLAY_WIDTH", "2"}, {"TEXTDISPLAY_LINES", "3"}});
  // The text is 46 characters (14, a newline and 31), so the 48-cell array ends in two zero bytes.
  t.Chars("A text display\nwraps long lines into its frame", 48);
  t.Propagate();
  std::string why;
  EXPECT_TRUE(t.d.MatchesGolden(t.td, "text_display", &why)) << why;
}
