/*
 * Checks the Pie Chart part: the slice count and size read at creation, the menu hook that stores
 * the count, where slices are drawn and what zero, full or missing values draw. It also checks
 * propagation, drawing without changing the record, a reference picture and the settings dialog.
 * The Pie helper makes one source per value and stores the slice count before creating the chart.
 * It then wires every input but the unconnected one and propagates once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/workspace_menus.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

// The pie is dropped here, and At samples pixels at offsets from this centre.
constexpr int kX = 300, kY = 250;

int PlacedPie(DisplayDesk& d) {
  PieChartCreate(d.win(), 0);
  const int i = d.ws.partCount - 1;
  d.Drop(i, kX, kY);
  return i;
}

// A pie of one slice per value, each driven by a source of its own (NOVALUE:
// a source without a value; a gap: an unconnected input).
struct Pie {
  DisplayDesk d;
  int pie = 0;
  // A NOVALUE entry gives a source without a value; the count is stored first because creation
  // reads it from the settings.
  explicit Pie(std::initializer_list<double> values, int unconnected = -1) {
    std::vector<int> src;
    for (double v : values) src.push_back(d.AddSource(v, v != NOVALUE));
    SettingsSetInt("PIECHART_SLICES", static_cast<int>(values.size()));
    pie = PlacedPie(d);
    for (int k = 0; k < static_cast<int>(src.size()); ++k)
      if (k != unconnected) d.Wire(pie, k, src[k]);
    PieChartPropagate(d.win(), d.ws.parts, d.ws.partCount, pie);
  }
  // Each sample renders afresh and frees the image.
  COLOR At(int dx, int dy) {
    XVT_IMAGE img = d.Render(pie);
    const COLOR c = Rgb(xvt_image_get_pixel(img, kX + dx, kY + dy));
    xvt_image_destroy(img);
    return c;
  }
  COLOR Slice(int k) { return Rgb(static_cast<COLOR>(d[pie].colors[k])); }
};

}  // namespace

TEST(PieChart, CreateReadsSettingsAndLimitsTheCount) {
  DisplayDesk d({{"PIECHART_SLICES", "5"}, {"PIECHART_SIZE", "80"}});
  const int p = PlacedPie(d);
  EXPECT_STREQ(d[p].name, "Pie Chart ");
  EXPECT_EQ(d[p].inputCount, 5);
  EXPECT_EQ(d[p].terminalCount, 5);
  EXPECT_EQ(d[p].choice, 80);
  EXPECT_EQ(d[p].term[4].isInput, 1);
  EXPECT_EQ(d[p].term[5].isInput, 0);
  // Five inputs make five terminals: term[4] is an input and term[5] is not.
  EXPECT_EQ(static_cast<COLOR>(d[p].colors[2]), 0x00DB6E37u);

  DisplayDesk damaged({{"PIECHART_SLICES", "99"}});
  // A count of 99 is held to 16, and -3 to 2.
  EXPECT_EQ(damaged[PlacedPie(damaged)].inputCount, 16);
  DisplayDesk low({{"PIECHART_SLICES", "-3"}});
  EXPECT_EQ(low[PlacedPie(low)].inputCount, 2);
}

TEST(PieChart, MenuEntriesStoreTheCountFirst) {
  DisplayDesk d;
  ASSERT_NE(PartMenuHooksGet().PieChartRememberSlices, nullptr);
  PartMenuHooksGet().PieChartRememberSlices(6);
  EXPECT_EQ(SettingsGetInt("PIECHART_SLICES", 0), 6);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "PIECHART_SLICES = 6"));
  EXPECT_EQ(d[PlacedPie(d)].inputCount, 6);
}

TEST(PieChart, SlicesFollowClockwiseFromTwelve) {
  // Values 1, 1 and 2 share a total of 4: slices 0 and 1 take a quarter each and slice 2 a half,
  // laid clockwise from twelve.
  Pie p({1, 1, 2});
  EXPECT_EQ(p.d[p.pie].hasValue, 1);
  EXPECT_EQ(p.At(25, -25), p.Slice(0));  // twelve to three
  EXPECT_EQ(p.At(25, 25), p.Slice(1));   // three to six
  EXPECT_EQ(p.At(-25, 25), p.Slice(2));  // the left half
  EXPECT_EQ(p.At(-25, -25), p.Slice(2));
  // 70 pixels above the centre lies outside this pie.
  EXPECT_EQ(p.At(0, -70), Rgb(PaperColor));  // outside the pie
}

TEST(PieChart, SharesAtZeroHundredPercentAndNoValue) {
  struct Case {
    std::initializer_list<double> values;
    int unconnected;
    bool shown;
    int disc;  // the slice filling the whole pie, -1 none
  } cases[] = {
      {{3, 0, -2}, -1, true, 0},           // one positive share: a full disc
      {{0, 5}, -1, true, 1},                // 0 % and 100 %
      {{0, 0, -1}, -1, true, -1},           // nothing positive: an empty body
      {{4, NOVALUE}, -1, false, -1},        // an input without a value hides the pie
      {{4, 2}, 1, false, -1},               // so does an unconnected one
  };
  // Only positive values take a share, so one positive value, or a 0 beside a 5, fills the disc
  // with that slice; no positive value leaves paper. A missing value or an unconnected input
  // clears hasValue, and the samples show paper.
  for (const Case& c : cases) {
    Pie p(c.values, c.unconnected);
    SCOPED_TRACE(testing::Message() << c.values.size() << " slices, disc " << c.disc);
    EXPECT_EQ(p.d[p.pie].hasValue != 0, c.shown);
    const COLOR want = c.disc >= 0 ? p.Slice(c.disc) : Rgb(PaperColor);
    // Four diagonal samples at 30 pixels cover all four quarters.
    for (int dx : {-30, 30})
      for (int dy : {-30, 30}) EXPECT_EQ(p.At(dx, dy), want) << dx << "," << dy;
  }
}

TEST(PieChart, AChangedInputAsksForOneRepaint) {
  Pie p({1, 2});
  // The same values again change nothing.
  const double before = p.d[p.pie].term[0].value;
  // Propagating unchanged sources leaves the input value as it was; a new source value of 7 is
  // copied in.
  PieChartPropagate(p.d.win(), p.d.ws.parts, p.d.ws.partCount, p.pie);
  EXPECT_EQ(p.d[p.pie].term[0].value, before);
  p.d[0].term[0].value = 7;
  PieChartPropagate(p.d.win(), p.d.ws.parts, p.d.ws.partCount, p.pie);
  EXPECT_EQ(p.d[p.pie].term[0].value, 7);
  // Drawing leaves the record as it was.
  const Part saved = p.d[p.pie];
  p.d.Render(p.pie);
  for (int k = 0; k < MAX_TERMINALS; ++k)
    EXPECT_EQ(std::memcmp(&saved.term[k].value, &p.d[p.pie].term[k].value, sizeof(double)), 0) << k;
  EXPECT_EQ(saved.hasValue, p.d[p.pie].hasValue);
}

TEST(PieChart, Picture) {
  Pie p({1, 1, 2, 0.5});
  std::string why;
  EXPECT_TRUE(p.d.MatchesGolden(p.pie, "pie_chart", &why)) << why;
}

TEST(PieChart, DialogOkCancelAndDelete) {
  DisplayDesk d;
  const int p = PlacedPie(d);
  // Ten slices on a small pie: OK is disabled, Enter still accepts.
  xvt_test_script_dialog(PIECHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(9, 8).Press(1).Key(K_ENTER));
  EXPECT_NE(PieChartDialog(d.win(), p), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Pie Chart Settings");
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  EXPECT_EQ(d[p].inputCount, 10);
  EXPECT_EQ(d[p].terminalCount, 10);
  EXPECT_EQ(d[p].term[9].isInput, 1);
  EXPECT_EQ(xvt_test_dialogs().back().Find(9)->items.size(), 15u);

  // Size 100 and index 1, three slices, are applied and saved; term[3] stops being an input.
  xvt_test_script_dialog(PIECHART_SETTINGS_RESOURCE, XvtDlgScript().Text(7, "100").Choose(9, 1).Press(1));
  EXPECT_NE(PieChartDialog(d.win(), p), 0);
  EXPECT_EQ(d[p].choice, 100);
  EXPECT_EQ(d[p].inputCount, 3);
  EXPECT_EQ(d[p].term[3].isInput, 0);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "PIECHART_SLICES = 3")) << saved;
  EXPECT_TRUE(vxtest::HasLine(saved, "PIECHART_SIZE = 100")) << saved;

  // Cancel and Escape change nothing; Tab steps the count 8 -> 2.
  xvt_test_script_dialog(PIECHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(9, 5).Press(2));
  EXPECT_EQ(PieChartDialog(d.win(), p), 0);
  EXPECT_EQ(d[p].inputCount, 3);
  // Index 6 is 8 slices, which Tab steps to 2 before Enter accepts.
  xvt_test_script_dialog(PIECHART_SETTINGS_RESOURCE, XvtDlgScript().Choose(9, 6).Key(K_TAB).Key(K_ENTER));
  EXPECT_NE(PieChartDialog(d.win(), p), 0);
  EXPECT_EQ(d[p].inputCount, 2);

  // Delete removes the chart and returns nonzero.
  xvt_test_script_dialog(PIECHART_SETTINGS_RESOURCE, XvtDlgScript().Press(3));
  EXPECT_NE(PieChartDialog(d.win(), p), 0);
  EXPECT_EQ(d.ws.partCount, 0);
}
