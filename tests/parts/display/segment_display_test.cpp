/*
 * Checks the Segment Display part, a bar of cells lit by its one input. It covers how many cells a
 * value lights between the low limit in setting2 and the high limit in multiplier, and fill or
 * single drawing chosen by choice2. It also covers pin and bounds for each sign of choice and each
 * side in direction, the settings dialog and reference pictures. A negative choice makes the bar
 * wide, filling from the left; a positive one makes it tall, filling from the bottom.
 */
#include <gtest/gtest.h>

#include <string>

#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// Controls of the "Segment Display Settings" dialog.
constexpr int kSize = 5, kWide = 7, kHigh = 10, kLow = 12, kMode = 14, kTop = 16;

// Creates a bar from the current settings, so values a dialog saved carry into the next bar
// placed.
int PlacedBar(DisplayDesk& d, int x = 200, int y = 200) {
  SegmentDisplayCreate(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, x, y);
  return i;
}

// The colour in the middle of cell k of the part's bar.
COLOR CellColour(XVT_IMAGE img, const Part& p, int k) {
  // The cell rect comes from SegmentBarCellRect over the part's body and cell count, and the pixel
  // at its centre is read.
  RCT cell;
  SegmentBarCellRect(&p.bodyRect, SegmentDisplayCells(p), k, &cell);
  return Rgb(xvt_image_get_pixel(img, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
}

}  // namespace

TEST(SegmentDisplay, LitCells) {
  DisplayDesk d;
  const int s = PlacedBar(d);
  ASSERT_EQ(SegmentDisplayCells(d[s]), 10);
  struct Case {
    double low, high, v;
    int lit;
  } cases[] = {{0, 10, 0, 0},   {0, 10, 4.99, 4}, {0, 10, 5, 5},  {0, 10, 10, 10}, {0, 10, 12, 10},
               {0, 10, -1, 0},  {10, 0, 0, 10},   {10, 0, 10, 0}, {10, 0, 7.5, 2}, {5, 5, 6, 10},
               {5, 5, 4, 0},    {5, 5, 5, 0}};
  // Cells lit are the value's share of the range times 10, rounded down and held to 0..10. So 4.99
  // of 0..10 lights 4, and 7.5 of the reversed range 10..0 lights 2, its share being 0.25. With
  // equal limits, a value above lights all cells and one at or below lights none.
  for (const Case& c : cases) {
    d[s].setting2 = c.low;
    d[s].multiplier = c.high;
    EXPECT_EQ(SegmentDisplayLit(d[s], c.v), c.lit) << c.low << ".." << c.high << ": " << c.v;
  }
}

TEST(SegmentDisplay, FillAndSingleDrawing) {
  DisplayDesk d;
  const int src = d.AddSource(5.0);
  const int s = PlacedBar(d);
  // Propagating with the input unwired leaves hasValue 0, and the bar's centre is drawn in
  // UnusedPartColor.
  SegmentDisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, s);
  EXPECT_EQ(d[s].hasValue, 0);
  XVT_IMAGE img = d.Render(s);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 200, 200)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  d.Wire(s, 0, src);
  SegmentDisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, s);
  EXPECT_EQ(d[s].hasValue, 1);
  struct Case {
    int mode;
    bool lit[10];
  } cases[] = {{0, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}}, {1, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}}};
  // A value of 5 lights cells 0 to 4 in fill mode (choice2 0) but only cell 4 in single mode; lit
  // cells are green and the rest grey.
  for (const Case& c : cases) {
    d[s].choice2 = c.mode;
    img = d.Render(s);
    for (int k = 0; k < 10; ++k)
      EXPECT_EQ(CellColour(img, d[s], k), c.lit[k] ? 0x00FF00u : 0x808080u) << c.mode << " cell " << k;
    xvt_image_destroy(img);
  }
  // Tall bars fill from the bottom up, wide ones from the left.
  RCT first;
  // Cell 0 of a tall bar lies below the centre; with choice -61 it lies left of it.
  ASSERT_TRUE(SegmentBarCellRect(&d[s].bodyRect, 10, 0, &first));
  EXPECT_GT(first.top, 200);
  d[s].choice = -61;
  d.Render(s);
  ASSERT_TRUE(SegmentBarCellRect(&d[s].bodyRect, 10, 0, &first));
  EXPECT_LT(first.right, 200);
}

TEST(SegmentDisplay, GeometryBySide) {
  DisplayDesk d;
  const int s = PlacedBar(d);
  struct Case {
    int choice, direction;
    RCT pin, bounds;
  } cases[] = {{61, 3, {195, 215, 205, 225}, {138, 184, 262, 226}},
               {61, 0, {129, 195, 139, 205}, {128, 184, 262, 216}},
               {-61, 1, {195, 129, 205, 139}, {184, 128, 216, 262}},
               {-61, 2, {215, 195, 225, 205}, {184, 138, 226, 262}}};
  // Each case draws the bar directly and compares its pin rect and bounds field by field;
  // direction names the side the pin is on.
  for (const Case& c : cases) {
    d[s].choice = c.choice;
    d[s].direction = c.direction;
    SegmentDisplayDraw(d.win(), s, nullptr);
    const RCT& p = d[s].pinRect[0];
    const RCT& b = d[s].boundsRect;
    EXPECT_EQ((std::vector<int>{p.top, p.left, p.bottom, p.right}),
              (std::vector<int>{c.pin.top, c.pin.left, c.pin.bottom, c.pin.right}))
        << c.choice << " side " << c.direction;
    EXPECT_EQ((std::vector<int>{b.top, b.left, b.bottom, b.right}),
              (std::vector<int>{c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right}));
  }
}

TEST(SegmentDisplay, DialogOkWritesSettingsAndKeepsTheTerminal) {
  DisplayDesk d;
  const int src = d.AddSource(3.0);
  const int s = PlacedBar(d);
  d.Wire(s, 0, src);
  SegmentDisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, s);
  SegmentDisplayLayout(d.win(), s);
  // The pin's place before the dialog, which the change of size and side must keep.
  const RCT before = d[s].pinRect[0];
  xvt_test_script_dialog(SEGMENTDISPLAY_SETTINGS_RESOURCE, XvtDlgScript()
                                                               .Text(kSize, "100")
                                                               .Check(kWide, true)
                                                               .Text(kHigh, "4")
                                                               .Text(kLow, "-4")
                                                               .Choose(kMode, 1)
                                                               .Check(kTop + 2, true)
                                                               .Press(1));
  // Size 100 with Wide gives choice -100. The high and low limits go to multiplier and setting2,
  // the mode to choice2, and the third side button to direction 2.
  EXPECT_EQ(SegmentDisplayDialog(d.win(), s), 1);
  EXPECT_EQ(d[s].choice, -100);
  EXPECT_EQ(d[s].multiplier, 4.0);
  EXPECT_EQ(d[s].setting2, -4.0);
  EXPECT_EQ(d[s].setting, 0.0);
  EXPECT_EQ(d[s].choice2, 1);
  EXPECT_EQ(d[s].direction, 2);
  // The pin keeps its top-left corner through the change of size and side.
  EXPECT_EQ(d[s].pinRect[0].left, before.left);
  EXPECT_EQ(d[s].pinRect[0].top, before.top);
  const std::string saved = d.SavedSettings();
  for (const char* line : {"SEGMENTDISPLAY_LOWLIMIT = -4", "SEGMENTDISPLAY_HIGHLIMIT = 4", "SEGMENTDISPLAY_SETTING = 0",
                           "SEGMENTDISPLAY_DIRECTION = 2", "SEGMENTDISPLAY_ORIENTATION = 1",
                           "SEGMENTDISPLAY_SIZE = 100", "SEGMENTDISPLAY_MODE = 1"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;
  // The next part takes the settings.
  const int next = PlacedBar(d, 400, 300);
  EXPECT_EQ(d[next].choice, -100);
  EXPECT_EQ(d[next].direction, 2);
}

TEST(SegmentDisplay, DialogRefusesEqualLimitsAndTabTurnsTheSide) {
  DisplayDesk d;
  const int s = PlacedBar(d);
  // High 0 equals the low limit of 0, so OK is disabled and the dialog returns 0; Enter is refused
  // too, and the high limit stays 10.
  xvt_test_script_dialog(SEGMENTDISPLAY_SETTINGS_RESOURCE, XvtDlgScript().Text(kHigh, "0").Press(1));
  EXPECT_EQ(SegmentDisplayDialog(d.win(), s), 0);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
  xvt_test_script_dialog(SEGMENTDISPLAY_SETTINGS_RESOURCE, XvtDlgScript().Text(kHigh, "0").Key(K_ENTER));
  EXPECT_EQ(SegmentDisplayDialog(d.win(), s), 0);
  EXPECT_EQ(d[s].multiplier, 10.0);
  // Tab steps Top, Right, Bottom, Left: from Right to Bottom, then Left.
  xvt_test_script_dialog(SEGMENTDISPLAY_SETTINGS_RESOURCE, XvtDlgScript().Key(K_TAB).Key(K_ENTER));
  EXPECT_EQ(SegmentDisplayDialog(d.win(), s), 1);
  EXPECT_EQ(d[s].direction, 2);
  xvt_test_script_dialog(SEGMENTDISPLAY_SETTINGS_RESOURCE, XvtDlgScript().Key(K_TAB).Key(K_ENTER));
  EXPECT_EQ(SegmentDisplayDialog(d.win(), s), 1);
  EXPECT_EQ(d[s].direction, 1);
}

TEST(SegmentDisplay, Golden) {
  DisplayDesk d;
  const int src = d.AddSource(6.0);
  const int s = PlacedBar(d);
  d.Wire(s, 0, src);
  SegmentDisplayPropagate(nullptr, d.ws.parts, d.ws.partCount, s);
  std::string why;
  EXPECT_TRUE(d.MatchesGolden(s, "segment_display", &why)) << why;
  // The second picture is the same bar made wide and drawn in single mode.
  d[s].choice = -61;
  d[s].choice2 = 1;
  EXPECT_TRUE(d.MatchesGolden(s, "segment_display_wide_single", &why)) << why;
}
