// The Array Plotter: a golden picture of every display mode from small
// arrays (gaps, constant data, one element, empty), its scales, the reduced
// curve against the plain one pixel for pixel, its description and its
// dialog; the Array Lister's tables and dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arrays/array_shape.h"
#include "parts/arraymath/array_plotter.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::MathDesk;

namespace {

// The mode index of `mode` in the row of the array's shape, stored in the
// part's draw-mode word.
void ChooseMode(Part& p, double array, int mode) {
  const int P = ArrayParameterCount(array);
  uint16_t params = 0, D = 0;
  uint32_t n0, n1, n2;
  ASSERT_TRUE(ArrayGetShape3(array, &params, &D, &n0, &n1, &n2));
  const int32_t* row = ArrayPlotterAllowedModes(P, D);
  ASSERT_NE(row, nullptr);
  int k = 0;
  while (row[k] != mode && row[k] != -1) ++k;
  ASSERT_EQ(row[k], mode) << "mode " << mode << " not offered";
  ArrayPlotterSetModeWord(p, P, k << (4 * (D - 1)));
}

int Plot(MathDesk& d, double array, int mode) {
  const int i = d.Place(ARRAYPLOTTER_TYPE, {{0, array}});
  d.Drop(i, 300, 250);
  ChooseMode(d[i], array, mode);
  d.Run(i);
  return i;
}

bool Matches(MathDesk& d, int i, const std::string& name, std::string* why) {
  XVT_IMAGE img = d.Render(i);
  const RCT& b = d[i].boundsRect;
  const RCT area{static_cast<int16_t>(b.top - 4), static_cast<int16_t>(b.left - 4), static_cast<int16_t>(b.bottom + 20),
                 static_cast<int16_t>(b.right + 4)};
  const bool ok = vxtest::MatchesGolden(img, area, "tests/parts/arraymath/golden", name, why);
  xvt_image_destroy(img);
  return ok;
}

std::vector<double> Ramp(int n, double (*f)(int)) {
  std::vector<double> v;
  for (int k = 0; k < n; ++k) v.push_back(f(k));
  return v;
}

TEST(ArrayPlotterGolden, EveryDisplayModeMatchesItsPicture) {
  MathDesk d;
  const double wave = MathDesk::Make({12}, {Ramp(12, [](int k) { return std::sin(k * 0.6) * 4; }),
                                            Ramp(12, [](int k) { return std::cos(k * 0.5) * 3 + 1; })});
  std::vector<double> gap = Ramp(11, [](int k) { return static_cast<double>(k); });
  gap[5] = NOVALUE;
  const double bars = MathDesk::Make({11}, {Ramp(11, [](int k) { return static_cast<double>(k); })});
  const double gapped = MathDesk::Make({11}, {gap});
  const double flat = MathDesk::Make({6}, {std::vector<double>(6, 3.0)});
  const double one = MathDesk::Make({1}, {{2.0}});
  const double none = MathDesk::Make({0}, {{}});
  const double spiral = MathDesk::Make({16}, {Ramp(16, [](int k) { return k * std::cos(k * 0.7); }),
                                              Ramp(16, [](int k) { return k * std::sin(k * 0.7); })});
  const double pens = MathDesk::Make({5}, {{0, 1, 2, 3, 4}, {0, 2, 1, 3, 2}, {3, 0, 3, 6, 1}});
  const double patches = MathDesk::Make({6}, {{0, 1, 2, 3, 33, 0.9}, {4, 5, NOVALUE, 7, 8, 9}});
  const double melody = MathDesk::Make({8}, {{60, 62, 64, 65, 66, 69, 71, 72}});
  const double notes = MathDesk::Make({6}, {{48, 50, 52, 53, 55, 54}, {1, 2, 4, 8, 16, 64}});
  std::vector<double> hill;
  for (int b = 0; b < 6; ++b)
    for (int a = 0; a < 7; ++a) hill.push_back(std::exp(-((a - 3) * (a - 3) + (b - 2.5) * (b - 2.5)) / 6.0) * 5);
  const double surface = MathDesk::Make({7, 6}, {hill});
  const double cube = MathDesk::Make({3, 3, 3}, {Ramp(27, [](int k) { return static_cast<double>(k % 5); })});
  const double vectors = MathDesk::Make({3, 3, 2}, {Ramp(18, [](int k) { return std::sin(k * 0.9); }),
                                                  Ramp(18, [](int k) { return std::cos(k * 0.9); })});
  const double row = MathDesk::Make({12}, {Ramp(12, [](int k) { return static_cast<double>(k % 6); })});
  struct Case {
    double array;
    int mode;
    const char* name;
    double dot = -4;  // dots of five pixels
    int labels = -1;  // direction (parameter labels right of the patches); -1: as made
  };
  const Case cases[] = {
      {wave, 0, "plotter_dots"},
      {wave, 0, "plotter_dots_one_pixel", 0},  // the default size
      {wave, 0, "plotter_dots_in_units", 0.5},
      {gapped, 1, "plotter_lines_gap"},
      {gapped, 2, "plotter_connected_dots_gap"},
      {wave, 3, "plotter_dots_on_lines"},
      {bars, 4, "plotter_bars"},
      {flat, 1, "plotter_constant"},
      {one, 2, "plotter_one_element"},
      {none, 1, "plotter_empty"},
      {spiral, 5, "plotter_scatter_dots"},
      {spiral, 9, "plotter_scatter_lines"},
      {spiral, 10, "plotter_scatter_lines_dots"},
      {spiral, 11, "plotter_spline"},
      {spiral, 12, "plotter_spline_dots"},
      {spiral, 13, "plotter_scatter_arrows"},
      {pens, 16, "plotter_pen_dots"},
      {pens, 17, "plotter_pen_lines"},
      {pens, 18, "plotter_pen_dots_lines"},
      {patches, 14, "plotter_color_patches"},
      {row, 14, "plotter_color_patches_one_row_labelled", -4, 1},
      {melody, 15, "plotter_score_treble"},
      {notes, 15, "plotter_score_durations"},
      {surface, 2, "plotter_surface"},
      {surface, 7, "plotter_contours"},
      {vectors, 6, "plotter_vectors_3d"},
      {cube, 0, "plotter_cube_dots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = Plot(d, c.array, c.mode);
    d[i].setting = c.dot;
    if (c.labels >= 0) d[i].direction = c.labels;
    std::string why;
    EXPECT_TRUE(Matches(d, i, c.name, &why)) << why;
  }
}

// Colour patches name each parameter's row once, at its middle: the labels
// of one, two and three rows stand as many text lines apart (a major step
// below one must not label the same row again at each fraction).
TEST(ArrayPlotter, PatchLabelsNameEachRowOnce) {
  for (int rows = 1; rows <= 3; ++rows) {
    SCOPED_TRACE(rows);
    MathDesk d;
    std::vector<std::vector<double>> params(static_cast<size_t>(rows), std::vector<double>(12, 1.0));
    const int i = Plot(d, MathDesk::Make({12}, params), 14);
    d[i].direction = 1;
    XVT_IMAGE img = d.Render(i);
    const RCT b = d[i].bodyRect;
    // Text lines (lines with black, gaps of a few pixels joined) in the label
    // column right of the patches, away from the frame's corner.
    int lines = 0, gap = 99, first = -1, last = -1;
    for (int y = b.top + 3; y < b.bottom - 8; ++y) {
      bool ink = false;
      for (int x = b.right - 60; x < b.right - 8 && !ink; ++x) ink = (xvt_image_get_pixel(img, x, y) & 0xFFFFFF) == 0;
      if (ink && gap > 4) ++lines;
      gap = ink ? 0 : gap + 1;
      if (ink && first < 0) first = y;
      if (ink) last = y;
    }
    xvt_image_destroy(img);
    EXPECT_EQ(lines, rows);
    const int longest = last - first + 1;
    if (rows == 1) EXPECT_LE(longest, 14);
  }
}

TEST(ArrayPlotter, ScalesFollowTheData) {
  MathDesk d;
  const int bars = Plot(d, MathDesk::Make({11}, {Ramp(11, [](int k) { return static_cast<double>(k); })}), 4);
  d.Render(bars);
  EXPECT_EQ(d[bars].doubles[PS_XMIN], 0.0);
  EXPECT_EQ(d[bars].doubles[PS_XMAX], 10.0);
  EXPECT_EQ(d[bars].doubles[PS_YMIN], 0.0);
  EXPECT_EQ(d[bars].doubles[PS_YMAX], 10.0);
  EXPECT_DOUBLE_EQ(d[bars].doubles[PS_SY], -122.0 / 10);
  // Constant data: no division by zero.
  const int flat = Plot(d, MathDesk::Make({4}, {{2, 2, 2, 2}}), 1);
  xvt_image_destroy(d.Render(flat));
  EXPECT_EQ(d[flat].doubles[PS_SY], 1.0);
  // Matched scales: y's scale on both axes, x running past the data.
  const int scatter = Plot(d, MathDesk::Make({3}, {{0, 0.5, 1}, {0, 50, 100}}), 5);
  d[scatter].doubles[PS_MATCH] = 1.0;
  xvt_image_destroy(d.Render(scatter));
  EXPECT_DOUBLE_EQ(d[scatter].doubles[PS_SX], 122.0 / 100);
  EXPECT_DOUBLE_EQ(d[scatter].doubles[PS_XMAX], 100.0);
  // Staff positions and sharps.
  EXPECT_EQ(ArrayPlotterStaffPosition(60), 11);
  EXPECT_EQ(ArrayPlotterStaffPosition(64), 13);
  EXPECT_EQ(ArrayPlotterStaffPosition(66), 14);
  EXPECT_EQ(ArrayPlotterStaffPosition(59), 10);
  EXPECT_EQ(ArrayPlotterStaffPosition(42), 0);
  EXPECT_EQ(ArrayPlotterStaffPosition(90), 21);
  EXPECT_TRUE(ArrayPlotterIsSharp(66));
  EXPECT_FALSE(ArrayPlotterIsSharp(59));
}

// Reduced, and redrawn from what the first draw kept: pixel for pixel the
// plain drawing, also after a cell changes (nothing stale is kept).
TEST(ArrayPlotter, ReducedCurveIsPixelForPixelThePlainOne) {
  MathDesk d;
  std::mt19937 rng(7);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> walk;
  double y = 0;
  for (int k = 0; k < 20000; ++k) walk.push_back(y += step(rng));
  walk[5000] = NOVALUE;  // a gap too
  const int i = Plot(d, MathDesk::Make({20000}, {walk}), 1);
  auto differing = [](XVT_IMAGE a, XVT_IMAGE b) {
    int32_t w = 0, h = 0;
    xvt_image_get_dimensions(a, &w, &h);
    int differ = 0;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) differ += xvt_image_get_pixel(a, xx, yy) != xvt_image_get_pixel(b, xx, yy);
    xvt_image_destroy(a);
    xvt_image_destroy(b);
    return differ;
  };
  auto plain = [&] {
    ArrayPlotterReduceCurves = false;
    XVT_IMAGE image = d.Render(i);
    ArrayPlotterReduceCurves = true;
    return image;
  };
  XVT_IMAGE reduced = d.Render(i);
  EXPECT_EQ(differing(reduced, plain()), 0);
  EXPECT_EQ(differing(d.Render(i), plain()), 0);
  // A jump to mid-range inside the curve: same scales, another picture.
  int t = -1;
  ASSERT_TRUE(ArrayFind(d[i].term[0].value, &t));
  XVT_IMAGE before = d.Render(i);
  ArraySetValue(t, 12345, 0, (d[i].doubles[PS_YMIN] + d[i].doubles[PS_YMAX]) / 2 + 3.0);
  ArrayChanged(t);
  EXPECT_GT(differing(d.Render(i), before), 0);
  EXPECT_EQ(differing(d.Render(i), plain()), 0);
}

TEST(ArrayPlotter, DescribesThePointUnderThePointer) {
  MathDesk d;
  const int i = Plot(d, MathDesk::Make({11}, {Ramp(11, [](int k) { return 2.0 * k; })}), 0);
  xvt_image_destroy(d.Render(i));
  char buf[562];
  // The plot's left edge and bottom edge: element 0, value 0.
  ArrayPlotterDescribe(d.win(), i, 0, PNT{static_cast<int16_t>(250 + 61), static_cast<int16_t>(300 - 61)}, buf,
                       sizeof buf);
  EXPECT_EQ(std::string(buf), std::to_string(i) + ") Array Plotter   d0 = 0, p0 = 0");
  d.Unset(i, 0);
  d.Run(i);
  ArrayPlotterDescribe(d.win(), i, 0, PNT{250, 300}, buf, sizeof buf);
  EXPECT_EQ(std::string(buf), "");
}

TEST(ArrayPlotter, NewPartAndEveryPropagateRedraws) {
  MathDesk d;
  const int i = d.Place(ARRAYPLOTTER_TYPE);
  EXPECT_EQ(std::string(d[i].name), "Array Plotter ");
  xvt_image_destroy(d.Render(i));
  EXPECT_EQ(d[i].bodyRect.right - d[i].bodyRect.left, 150 + 65);
  EXPECT_EQ(d[i].bodyRect.bottom - d[i].bodyRect.top, 150 + 20);
  EXPECT_FALSE(d[i].hasValue);
  // A part loaded with no size is drawn at 61 and keeps it.
  d[i].choice = 0;
  xvt_image_destroy(d.Render(i));
  EXPECT_EQ(d[i].choice, 61);
}

TEST(ArrayPlotterDialog, OkWritesEverySettingAndCancelDeleteAndPrintDoNot) {
  MathDesk d;
  const double pair = MathDesk::Make({4}, {{1, 2, 3, 4}, {4, 3, 2, 1}});
  const int i = Plot(d, pair, 0);
  // The list follows the shape of the array shown: 2 parameters, 1 dimension.
  xvt_test_script_dialog(3281, XvtDlgScript()
                                   .Choose(51, 5)  // "Scatter Plot Dots"
                                   .Text(104, "0")
                                   .Text(106, "0")
                                   .Check(37, true)
                                   .Check(25, false)
                                   .Press(10));
  EXPECT_NE(ArrayPlotterDialog(d.win(), i), 0);
  const XvtCtlSnapshot* list = xvt_test_dialogs().back().Find(51);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->items.size(), 13u);
  EXPECT_EQ(list->items[5], "Scatter Plot Dots");
  EXPECT_EQ(ArrayPlotterMode(d[i], 2, 1), 5);
  EXPECT_EQ(d[i].setting, -1.0);
  EXPECT_EQ(d[i].setting2, 1.0);
  EXPECT_EQ(d[i].doubles[PS_MATCH], 1.0);
  EXPECT_EQ(d[i].direction, 0);
  const std::string saved = d.SavedSettings();
  for (const char* line : {"ARRAYPLOTTER_DRAW_MODE_1 = 5", "ARRAYPLOTTER_DOT_SIZE = -1", "ARRAYPLOTTER_LINE_WIDTH = 1",
                           "ARRAYPLOTTER_H_LABELS = 0", "ARRAYPLOTTER_X_SIZE = 61", "ARRAYPLOTTER_SYMBOL_COLOR_31 = 13421772"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;
  // Another combination shows its own modes; a stored choice past the row's
  // end falls back to the first.
  ArrayPlotterSetModeWord(d[i], 5, 9);
  xvt_test_script_dialog(3281, XvtDlgScript().Choose(42, 4).Press(11));
  EXPECT_EQ(ArrayPlotterDialog(d.win(), i), 0);
  const XvtCtlSnapshot* five = xvt_test_dialogs().back().Find(51);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->items.size(), 6u);
  EXPECT_EQ(five->sel, 0);
  EXPECT_EQ(ArrayPlotterModeWord(d[i], 5), 9);  // Cancel kept the part as it was
  // Words of more than 16 parameters travel in the part too.
  ArrayPlotterSetModeWord(d[i], 32, 0x123);
  ArrayPlotterSetModeWord(d[i], 17, -2);
  EXPECT_EQ(ArrayPlotterModeWord(d[i], 32), 0x123);
  EXPECT_EQ(ArrayPlotterModeWord(d[i], 17), -2);
  // Print Image prints and reports no change; Delete removes the part.
  const int pages = xvt_test_printed_pages();
  xvt_test_script_dialog(3281, XvtDlgScript().Press(13));
  EXPECT_EQ(ArrayPlotterDialog(d.win(), i), 0);
  EXPECT_EQ(xvt_test_printed_pages(), pages + 1);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(3281, XvtDlgScript().Press(12));
  EXPECT_NE(ArrayPlotterDialog(d.win(), i), 0);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

TEST(ArrayListerGolden, TablesOfOneTwoAndThreeDimensions) {
  MathDesk d;
  const double column = MathDesk::Make({3}, {{1.5, NOVALUE, -2}});
  const double grid = MathDesk::Make({3, 2}, {{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}});
  ArraySetDimensionLabels(grid, "row\tcol");
  ArraySetParameterLabels(grid, "a\tb");
  const double block = MathDesk::Make({2, 2, 4}, {Ramp(16, [](int k) { return k * 1.25; })});
  struct Case {
    double array;
    double index2;
    const char* name;
  };
  const Case cases[] = {{column, 0, "lister_one_dimension"}, {grid, 0, "lister_two_dimensions"},
                        {block, 9, "lister_three_dimensions"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = d.Place(ARRAYLISTER_TYPE, {{8, c.array}, {2, c.index2}});
    d.Drop(i, 300, 250);
    d.Run(i);
    std::string why;
    EXPECT_TRUE(Matches(d, i, c.name, &why)) << why;
  }
}

// A line width that is not a whole number is taken neither by OK nor by
// Enter, so it never becomes the part's width nor the default of new ones.
TEST(ArrayPlotterDialog, LineWidthMustBeAWholeNumber) {
  MathDesk d;
  const int i = Plot(d, MathDesk::Make({4}, {{1, 2, 3, 4}}), 0);
  const double width = d[i].setting2;
  for (const char* bad : {"xyz", "2.5", "3x", "1e400", ""}) {
    SCOPED_TRACE(bad);
    xvt_test_script_dialog(3281, XvtDlgScript().Text(106, bad).Key(K_ENTER).Press(10).Press(11));
    EXPECT_EQ(ArrayPlotterDialog(d.win(), i), 0);
    EXPECT_FALSE(xvt_test_dialogs().back().Find(10)->enabled);
    EXPECT_EQ(d[i].setting2, width);
  }
  EXPECT_EQ(SettingsGetInt("ARRAYPLOTTER_LINE_WIDTH", -1), -1);
  xvt_test_script_dialog(3281, XvtDlgScript().Text(106, "xyz").Text(106, "3").Press(10));
  EXPECT_NE(ArrayPlotterDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].setting2, 3.0);
  EXPECT_EQ(SettingsGetInt("ARRAYPLOTTER_LINE_WIDTH", -1), 3);
}

TEST(ArrayLister, PropagateAndDialog) {
  MathDesk d;
  const int i = d.Place(ARRAYLISTER_TYPE);
  EXPECT_EQ(d[i].terminalCount, 9);
  EXPECT_FALSE(d[i].hasValue);
  d.Run(i);
  EXPECT_TRUE(d[i].hasValue);  // lit from the first propagate, array or not
  // Index inputs without a value read 0.0 once an array arrives.
  d.Wire(i, 8, d.AddSource(MathDesk::Make({2}, {{1, 2}})));
  d[i].term[3].value = 7.0;
  d.Run(i);
  EXPECT_EQ(d[i].term[3].value, 0.0);
  xvt_test_script_dialog(3221, XvtDlgScript().Text(17, "200").Press(10));
  EXPECT_NE(ArrayListerDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 200);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAYLISTER_X_SIZE = 200"));
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAYLISTER_SYMBOL_COLOR_1 = 14352384"));
  const int pages = xvt_test_printed_pages();
  xvt_test_script_dialog(3221, XvtDlgScript().Text(17, "300").Press(13));
  EXPECT_EQ(ArrayListerDialog(d.win(), i), 0);
  EXPECT_EQ(xvt_test_printed_pages(), pages + 1);
  EXPECT_EQ(d[i].choice, 200);
  xvt_test_script_dialog(3221, XvtDlgScript().Press(11));
  EXPECT_EQ(ArrayListerDialog(d.win(), i), 0);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(3221, XvtDlgScript().Press(12));
  EXPECT_NE(ArrayListerDialog(d.win(), i), 0);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

}  // namespace
