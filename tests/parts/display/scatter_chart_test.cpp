#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/workspace_menus.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

constexpr int kX = 300, kY = 250;

// A chart of the given (y, x) points, each input driven by a source of its
// own; skip names an input left unconnected.
struct Scatter {
  DisplayDesk d;
  int chart = 0;
  std::vector<int> src;
  Scatter(std::vector<std::pair<double, double>> points, int style = 0, int skip = -1) {
    const int n = static_cast<int>(points.size());
    for (auto& pt : points) src.push_back(d.AddSource(pt.first));
    for (auto& pt : points) src.push_back(d.AddSource(pt.second));
    ScatterChartSetSymbols(n);
    ScatterChartCreate(d.win(), 0);
    chart = d.ws.partCount - 1;
    d.Drop(chart, kX, kY);
    d[chart].direction = style;
    for (int k = 0; k < 2 * n; ++k)
      if (k != skip) d.Wire(chart, k, src[k]);
    Propagate();
  }
  void Propagate() { ScatterChartPropagate(d.win(), d.ws.parts, d.ws.partCount, chart); }
  std::pair<int, int> Offsets(int k) {
    int row = 0, column = 0;
    ScatterChartOffsets(d[chart], k, &row, &column);
    return {row, column};
  }
};

}  // namespace

TEST(ScatterChart, CreateReadsSettingsAndLimitsTheCount) {
  DisplayDesk d({{"SCATTERCHART_SYMBOLS", "3"}, {"SCATTERCHART_CHOICE", "4"}, {"SCATTERCHART_X_SCALE", "2.5"},
                 {"SCATTERCHART_SYMBOL_COLOR", "16711680"}});
  ScatterChartCreate(d.win(), 0);
  EXPECT_STREQ(d[0].name, "Scatter Chart ");
  EXPECT_EQ(d[0].inputCount, 6);
  EXPECT_EQ(d[0].terminalCount, 6);
  EXPECT_EQ(d[0].direction, 4);
  EXPECT_EQ(d[0].setting, 2.5);
  EXPECT_EQ(d[0].setting2, 10.0);
  EXPECT_EQ(static_cast<COLOR>(d[0].colors[0]), 0x00FF0000u);
  EXPECT_EQ(d[0].term[5].isInput, 1);
  EXPECT_EQ(d[0].term[6].isInput, 0);

  // "5-symbols" from the menu stores its count before the part is made.
  ASSERT_NE(PartMenuHooksGet().ScatterChartSetSymbols, nullptr);
  PartMenuHooksGet().ScatterChartSetSymbols(5);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "SCATTERCHART_SYMBOLS = 5"));
  ScatterChartCreate(d.win(), 0);
  EXPECT_EQ(d[1].inputCount, 10);
}

TEST(ScatterChart, ADamagedCountIsLimited) {
  DisplayDesk damaged({{"SCATTERCHART_SYMBOLS", "40"}});
  ScatterChartCreate(damaged.win(), 0);
  EXPECT_EQ(damaged[0].inputCount, 16);
}

TEST(ScatterChart, InputsPlaceTheSymbols) {
  Scatter s({{5, -5}, {-10, 10}});
  EXPECT_EQ(s.d[s.chart].hasValue, 1);
  EXPECT_EQ(s.Offsets(0), std::make_pair(-30, -30));
  EXPECT_EQ(s.Offsets(1), std::make_pair(61, 61));
  char text[128];
  ScatterChartDescribe(s.d.win(), s.chart, 0, PNT{kY - 61, kX + 61}, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(s.chart) + ") Scatter Chart   X = 10, Y = 10");
  // Far outside the range: clamped to what a 16-bit offset holds.
  s.d[s.src[0]].term[0].value = 1e9;
  s.Propagate();
  EXPECT_EQ(s.Offsets(0).first, -32760);
}

TEST(ScatterChart, AMissingInputFreezesTheSymbolsAfterIt) {
  // Symbol 1's X input (terminal 4) is unconnected.
  Scatter s({{5, 5}, {5, 5}, {5, 5}}, 0, 4);
  EXPECT_EQ(s.d[s.chart].hasValue, 0);  // never complete: no points shown
  // Give symbol 2 an old place, then read again.
  std::memcpy(s.d[s.chart].typeArea + 8, "\x07\x00\x09\x00", 4);
  s.Propagate();
  EXPECT_EQ(s.Offsets(0), std::make_pair(-30, 30));
  EXPECT_EQ(s.Offsets(1), std::make_pair(0, 0));
  EXPECT_EQ(s.Offsets(2), std::make_pair(7, 9));
  XVT_IMAGE img = s.d.Render(s.chart);
  EXPECT_NE(Rgb(xvt_image_get_pixel(img, kX + 30, kY - 30)), 0u);
  xvt_image_destroy(img);
}

TEST(ScatterChart, SplineNeedsLengthAndEndsAtTheLastPoint) {
  // Rows 20 above the centre (no grid line there); X 15 pixels or 100 apart.
  struct Case {
    double x0, x1;
    bool drawn;
  } cases[] = {{-1.2, 1.2, false}, {-8.2, 8.2, true}};
  for (const Case& c : cases) {
    Scatter s({{3.3, c.x0}, {3.3, c.x1}}, 5);
    const int row = s.Offsets(0).first;
    ASSERT_EQ(row, -20);
    XVT_IMAGE img = s.d.Render(s.chart);
    int dark = 0;
    for (int h = kX - 61; h <= kX + 61; ++h) dark += Rgb(xvt_image_get_pixel(img, h, kY + row)) == 0;
    if (c.drawn)
      EXPECT_GE(dark, 90);
    else
      EXPECT_EQ(dark, 0);
    xvt_image_destroy(img);
  }
}

TEST(ScatterChart, Pictures) {
  struct Case {
    int style;
    const char* golden;
  } cases[] = {{2, "scatter_lines_symbols"}, {4, "scatter_polygon_symbols"}, {6, "scatter_spline_symbols"}};
  for (const Case& c : cases) {
    Scatter s({{5, -8}, {-6, -2}, {7, 3}, {-2, 9}}, c.style);
    std::string why;
    EXPECT_TRUE(s.d.MatchesGolden(s.chart, c.golden, &why)) << why;
  }
}

// Drawn for a redraw of its rectangle alone (its value changed), the chart
// leaves no clip on the drawable: the workspace's next whole redraw clears
// and paints all of it, not only that rectangle (parts elsewhere vanished).
TEST(ScatterChart, LeavesNoClipBehind) {
  Scatter s({{5, -8}, {-6, -2}});
  ASSERT_TRUE(s.d[s.chart].hasValue);
  s.d.Render(s.chart);  // lays the chart out where it is
  const RCT bounds = s.d[s.chart].boundsRect;
  ASSERT_GT(bounds.right, bounds.left);
  PartClassOf(SCATTERCHART_TYPE).Draw(s.d.win(), s.chart, &bounds);
  xvt_dwin_clear(s.d.win(), COLOR_RED);
  XVT_IMAGE img = xvt_test_render_pixmap(s.d.win());
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 20, 20)), Rgb(COLOR_RED));
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2)),
            Rgb(COLOR_RED));
  xvt_image_destroy(img);
}

TEST(ScatterChart, DialogOkCancelAndDelete) {
  Scatter s({{5, 5}, {1, 1}});
  DisplayDesk& d = s.d;
  const int c = s.chart;
  // A zero range: OK is disabled and Enter does nothing.
  xvt_test_script_dialog(SCATTERCHART_SETTINGS_RESOURCE, XvtDlgScript().Text(16, "0").Press(10).Key(K_ENTER));
  EXPECT_EQ(ScatterChartDialog(d.win(), c), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Scatter Chart Settings");
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  EXPECT_EQ(xvt_test_dialogs().back().Find(26)->items.size(), 7u);
  EXPECT_EQ(d[c].setting, 10.0);

  xvt_test_script_dialog(SCATTERCHART_SETTINGS_RESOURCE,
                         XvtDlgScript().Text(16, "4").Text(21, "20").Text(18, "100").Choose(25, 2).Choose(26, 6).Press(10));
  EXPECT_NE(ScatterChartDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].setting, 4.0);
  EXPECT_EQ(d[c].setting2, 20.0);
  EXPECT_EQ(d[c].choice, 100);
  EXPECT_EQ(d[c].direction, 6);
  EXPECT_EQ(d[c].inputCount, 6);
  EXPECT_EQ(d[c].term[5].isInput, 1);
  EXPECT_EQ(s.Offsets(0), std::make_pair(0, 0));
  const std::string saved = d.SavedSettings();
  for (const char* line : {"SCATTERCHART_SYMBOLS = 3", "SCATTERCHART_CHOICE = 6", "SCATTERCHART_X_SCALE = 4",
                           "SCATTERCHART_Y_SCALE = 20", "SCATTERCHART_X_SIZE = 100", "SCATTERCHART_Y_SIZE = 61",
                           "SCATTERCHART_SYMBOL_COLOR = 117440512"})
    EXPECT_TRUE(vxtest::HasLine(saved, line)) << line << "\n" << saved;

  // Tab steps the count 8 -> 1; Cancel keeps everything.
  xvt_test_script_dialog(SCATTERCHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(25, 7).Key(K_TAB).Press(11));
  EXPECT_EQ(ScatterChartDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].inputCount, 6);
  xvt_test_script_dialog(SCATTERCHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(25, 7).Key(K_TAB).Key(K_ENTER));
  EXPECT_NE(ScatterChartDialog(d.win(), c), 0);
  EXPECT_EQ(d[c].inputCount, 2);

  const int before = d.ws.partCount;
  xvt_test_script_dialog(SCATTERCHART_SETTINGS_RESOURCE, XvtDlgScript().Press(12));
  EXPECT_NE(ScatterChartDialog(d.win(), c), 0);
  EXPECT_EQ(d.ws.partCount, before - 1);
}
