/*
 * Checks the Note part: body size by type, body colours, handle hits, resizing by handle drags,
 * polygon notes, the settings dialog and reference pictures. PlacedNote creates a note, shifts it
 * so point 0 lands at the given spot, drops it and stores the type in choice. For types 3, 4 and
 * 6, setting and setting2 act as half width and half height. Render must run first, since it lays
 * out bodyRect and the handles that NoteHitTest and NoteMouse use.
 */
#include <gtest/gtest.h>

#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/part_symbols.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// Control ids in the note settings dialog: the text box and the type list.
constexpr int kText = 4, kType = 6;

// Moving every point by the same offset keeps a multi-point note's shape while bringing point 0 to
// (x, y); returns the new part's index.
int PlacedNote(DisplayDesk& d, const char* text, int type, int x = 300, int y = 250) {
  NoteCreateNamed(d.win(), text);
  const int i = d.ws.partCount - 1;
  const int dx = x - d[i].x[0], dy = y - d[i].y[0];
  for (int k = 0; k < d[i].pointCount; ++k) {
    d[i].x[k] += dx;
    d[i].y[k] += dy;
  }
  d.Drop(i, x, y);
  d[i].choice = type;
  return i;
}

int Width(const RCT& r) { return r.right - r.left; }
int Height(const RCT& r) { return r.bottom - r.top; }

}  // namespace

TEST(Note, BodiesByType) {
  DisplayDesk d;
  const int n = PlacedNote(d, "first line\nsecond", 0);
  int w = 0, lines = 0, leading = 0, ascent = 0, descent = 0;
  xvt_dwin_set_font_family(d.win(), "helvetica");
  xvt_dwin_set_font_size(d.win(), 9);
  MeasureTextLines(d.win(), "first line\nsecond", &w, &lines);
  xvt_dwin_get_font_metrics(d.win(), &leading, &ascent, &descent);
  ASSERT_EQ(lines, 2);
  // Two text lines of leading, ascent and descent each, plus one more leading.
  const int h = (leading + ascent + descent) * 2 + leading;
  struct Case {
    int type;
    double hw, hh;
    int width, height;
  } cases[] = {{0, 0, 0, w / 2 * 2 + 4, h / 2 * 2 + 4}, {2, 0, 0, w / 2 * 2 + 4, h / 2 * 2 + 4},
               {3, 40, 25, 80, 50},                     {4, 3, -7, 20, 20},
               {6, 12.9, 10, 24, 20}};
  // Types 0 and 2 size to the text, rounded down to even and padded by 4. Types 3, 4 and 6 take
  // twice the half sizes: 12.9 gives 24, and the small 3 and -7 are drawn as 10 each, giving 20.
  for (const Case& c : cases) {
    d[n].choice = c.type;
    d[n].setting = c.hw;
    d[n].setting2 = c.hh;
    d.Render(n);
    EXPECT_EQ(Width(d[n].bodyRect), c.width) << c.type;
    EXPECT_EQ(Height(d[n].bodyRect), c.height) << c.type;
    // The bounds reach 3 pixels left of the body.
    EXPECT_EQ(d[n].boundsRect.left, d[n].bodyRect.left - 3);
    // Drawing leaves the record alone: small half sizes are drawn as 10.
    EXPECT_EQ(d[n].setting, c.hw);
    EXPECT_EQ(d[n].setting2, c.hh);
  }
}

TEST(Note, OriginalTypeShowsInNotePaper) {
  DisplayDesk d;
  const int n = PlacedNote(d, "note", 0);
  d[n].colors[0] = static_cast<int32_t>(COLOR_BLUE);
  d[n].colors[1] = static_cast<int32_t>(COLOR_RED);
  XVT_IMAGE img = d.Render(n);
  // Type 0 paints the body in NotePaperColor with a black edge, whatever colors[0] holds.
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, d[n].bodyRect.left + 2, 250)), Rgb(NotePaperColor));
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, d[n].bodyRect.left, 250)), 0x000000u);
  xvt_image_destroy(img);
  EXPECT_EQ(static_cast<COLOR>(d[n].colors[0]), COLOR_BLUE);  // kept, only not shown
  // Type 1 fills with colors[0].
  d[n].choice = 1;
  img = d.Render(n);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, d[n].bodyRect.left + 2, 250)), 0x0000FFu);
  xvt_image_destroy(img);
}

TEST(Note, HandlesHitOnlyWhenSelected) {
  DisplayDesk d;
  const int n = PlacedNote(d, "x", 3);
  d[n].setting = 40;
  d[n].setting2 = 20;
  d.Render(n);  // body 260..340 x 230..270
  struct Case {
    PNT at;
    int unselected, selected;
  } cases[] = {{{250, 300}, 1, 1}, {{225, 345}, 0, 2}, {{225, 255}, 0, 3},
               {{275, 345}, 0, 4}, {{275, 255}, 0, 5}, {{200, 200}, 0, 0}};
  // PNT is written vertical first, so {225, 345} is the top-right handle, 5 pixels outside the
  // body corner. The body hits as 1 either way; handles 2 to 5 (top-right, top-left, bottom-right,
  // bottom-left) hit only when selected.
  for (const Case& c : cases) {
    d[n].selected = 0;
    EXPECT_EQ(NoteHitTest(d.win(), n, c.at), c.unselected) << c.at.h << "," << c.at.v;
    d[n].selected = 1;
    EXPECT_EQ(NoteHitTest(d.win(), n, c.at), c.selected) << c.at.h << "," << c.at.v;
  }
  // A choice outside the known types hits nothing.
  d[n].choice = 9;
  EXPECT_EQ(NoteHitTest(d.win(), n, PNT{250, 300}), 0);
}

TEST(Note, DraggingACornerKeepsTheCentre) {
  DisplayDesk d;
  const int n = PlacedNote(d, "x", 4);
  d[n].setting = 40;
  d[n].setting2 = 20;
  d[n].selected = 1;
  d.Render(n);
  // The top-left handle's centre is (255, 225); drag it 20 left and up.
  d.ws.controlItem = -1;
  NoteMouse(d.win(), n, PNT{225, 255});
  EXPECT_EQ(d.ws.controlItem, 3);
  NoteMouse(d.win(), n, PNT{205, 235});
  // Moving the corner 20 each way adds 20 to both half sizes, 40 to 60 and 20 to 40, while point 0
  // stays at the centre.
  EXPECT_EQ(d[n].setting, 60);
  EXPECT_EQ(d[n].setting2, 40);
  EXPECT_EQ(d[n].x[0], 300);
  EXPECT_EQ(d[n].y[0], 250);
  // A drag that starts on no handle changes nothing.
  d.ws.controlItem = -1;
  NoteMouse(d.win(), n, PNT{250, 300});
  NoteMouse(d.win(), n, PNT{0, 0});
  EXPECT_EQ(d[n].setting, 60);
}

TEST(Note, NewPolygonCornersLieOnOneSpot) {
  DisplayDesk d({{"NOTE_MODE", "5"}});
  NoteCreateNamed(d.win(), "p");
  const int n = d.ws.partCount - 1;
  ASSERT_EQ(d[n].pointCount, 5);
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(d[n].x[k], d[n].x[0]);
    EXPECT_EQ(d[n].y[k], d[n].y[0]);
  }
  for (int k = 0; k < 5; ++k) {
    d[n].x[k] = 300;
    d[n].y[k] = 250;
  }
  d.Drop(n, 300, 250);
  d[n].selected = 1;
  d.Render(n);
  // The handles all lie on one spot and are taken in point order.
  EXPECT_EQ(NoteHitTest(d.win(), n, PNT{250, 300}), 2);
  d.ws.controlItem = -1;
  NoteMouse(d.win(), n, PNT{250, 300});
  NoteMouse(d.win(), n, PNT{200, 400});
  EXPECT_EQ(d[n].x[0], 400);
  EXPECT_EQ(d[n].y[0], 200);
  EXPECT_EQ(NoteHitTest(d.win(), n, PNT{250, 300}), 3);
}

TEST(Note, DialogCreatesEditsAndWritesSettings) {
  DisplayDesk d;
  // Escape and closing return 0 and make no part; Delete, control 3, is hidden for a new note.
  xvt_test_script_dialog(NOTE_SETTINGS_RESOURCE, XvtDlgScript().Text(kText, "one\ntwo").Key(K_ESC).Close());
  EXPECT_EQ(NoteDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);
  // OK with type index 2 makes the note and saves the mode and the default line and fill colours.
  xvt_test_script_dialog(NOTE_SETTINGS_RESOURCE, XvtDlgScript().Text(kText, "one\ntwo").Choose(kType, 2).Press(1));
  EXPECT_EQ(NoteDialog(d.win(), -1), 1);
  ASSERT_EQ(d.ws.partCount, 1);
  EXPECT_STREQ(d[0].name, "one\ntwo");
  EXPECT_EQ(d[0].choice, 2);
  EXPECT_EQ(d[0].type, NOTE_TYPE);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "NOTE_MODE = 2")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "NOTE_LINE_COLOR = " + std::to_string(static_cast<int>(COLOR_BLACK))));
  EXPECT_TRUE(vxtest::HasLine(saved, "NOTE_FILL_COLOR = " + std::to_string(static_cast<int>(NotePaperColor))));
  // Editing: the old text opens selected; Delete shows.
  xvt_test_script_dialog(NOTE_SETTINGS_RESOURCE, XvtDlgScript().Text(kText, "three").Choose(kType, 5).Press(1));
  EXPECT_EQ(NoteDialog(d.win(), 0), 1);
  EXPECT_STREQ(d[0].name, "three");
  // Type 5 gives the note five points, as NOTE_MODE 5 does on creation.
  EXPECT_EQ(d[0].pointCount, 5);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(3)->visible);
  // Pressing Delete removes the note and still returns 1.
  xvt_test_script_dialog(NOTE_SETTINGS_RESOURCE, XvtDlgScript().Press(3));
  EXPECT_EQ(NoteDialog(d.win(), 0), 1);
  EXPECT_EQ(d.ws.partCount, 0);
}

TEST(Note, Golden) {
  DisplayDesk d;
  const int n = PlacedNote(d, "A note\nof two lines", 1);
  d[n].colors[0] = static_cast<int32_t>(0x00CCEEFF);
  d[n].colors[1] = static_cast<int32_t>(COLOR_BLUE);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(n, "note", &why)) << why;
  d[n].choice = 6;
  d[n].setting = 60;
  d[n].setting2 = 30;
  d[n].selected = 1;
  EXPECT_TRUE(d.MatchesGolden(n, "note_hollow_frame_selected", &why)) << why;
}
