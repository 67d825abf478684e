// The chart parts saved to a circuit file, read back and saved again give
// the same file byte for byte, and a read part gets its picture back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/say_once.h"
#include "view2d/view2d.h"
#include "view2d/view2d_parts.h"

using vxtest::DisplayDesk;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ChartFile, SavedAndReloadedByteForByte) {
  DisplayDesk d({{"PIECHART_SLICES", "5"}, {"SCATTERCHART_CHOICE", "6"}, {"CHART2_UP_DOWN_ENABLE", "1"},
                 {"CHART2_PENS", "3"}, {"LOGICANALYZER_PENS", "4"}});
  PieChartCreate(d.win(), 0);
  d.Drop(0, 120, 120);
  d[0].colors[3] = 0x00123456;
  ScatterChartCreate(d.win(), 0);
  d.Drop(1, 400, 120);
  d[1].setting = 2.5;
  XYPlotterCreate(d.win(), 0);
  d.Drop(2, 150, 400);
  d[2].shorts[0] = 9;
  LogicAnalyzerCreate(d.win(), 0);
  d.Drop(3, 500, 400);
  std::snprintf(d[3].text2, sizeof d[3].text2, "clock\t\tdata");
  d[3].multiplier = 2.5;

  const std::string first = (d.folder.path() / "charts.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  const std::string third = (d.folder.path() / "third.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.parts[i].type, d[i].type);
    EXPECT_EQ(back.parts[i].terminalCount, d[i].terminalCount);
    EXPECT_EQ(0, std::memcmp(back.parts[i].colors, d[i].colors, sizeof d[i].colors));
    EXPECT_STREQ(back.parts[i].text2, d[i].text2);
  }
  EXPECT_EQ(back.parts[2].terminalCount, 9);
  // A read circuit is written back as it was read.
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  Workspace again{};
  ASSERT_TRUE(OpenCircuitFile(second.c_str(), &again.parts, &again.partCount, &again.capacity, &again, 0, 1, nullptr, 1, 0));
  ASSERT_TRUE(WriteCircuitFile(third.c_str(), &again));
  EXPECT_EQ(ReadAll(second), ReadAll(third));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
  SetPartsCapacity(&again.parts, &again.capacity, 0);
}

// A chart's picture is as large as the chart: sizes saved beyond the size
// list's (a few bytes asking for a picture of gigabytes) are cut, and said
// once, when the picture is made again after a load.
TEST(ChartFile, SavedSizesBeyondTheSizeListAreCut) {
  const struct {
    int type;
    void (*rebuild)(WINDOW, int);
    const char* said;
  } cases[] = {
      {STRIPCHART_TYPE, StripChartRecorderRebuildPixmap,
       "Strip chart Recorder: the half width 100000 is cut to 4000, the most it takes.\n"
       "Strip chart Recorder: the half height 100000 is cut to 4000, the most it takes.\n"},
      {CHART2_TYPE, XYPlotterRebuildPixmap,
       "X Y Plotter: the half width 100000 is cut to 4000, the most it takes.\n"
       "X Y Plotter: the half height 100000 is cut to 4000, the most it takes.\n"},
      {PIXELPAINTER_TYPE, PixelPainterRebuildPixmap,
       "Pixel Painter: the half size 100000 is cut to 4000, the most it takes.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    DisplayDesk d;
    PartClassOf(c.type).Create(d.win(), 0);
    d.Drop(0, 300, 300);
    if (c.type == PIXELPAINTER_TYPE) d[0].setting2 = 100000;
    else d[0].choice = d[0].choice2 = 100000;
    ASSERT_TRUE(d.Reopen("big.cct"));
    SayOnceResetForTests();
    testing::internal::CaptureStderr();
    c.rebuild(d.win(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    ASSERT_NE(d[0].pixmap, nullptr);
    RCT size{};
    xvt_vobj_get_client_rect(d[0].pixmap, &size);
    EXPECT_LE(size.right, 8100);
    EXPECT_LE(size.bottom, 8100);
  }
}
