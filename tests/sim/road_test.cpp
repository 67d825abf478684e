/*
 * Tests the road part in seven areas: terminals and defaults taken from the settings at creation,
 * path sampling, bounded samples for roads far off the canvas, containment and distance, hit
 * rectangles and hit codes under scrolling, car sensing with a closed input, and the dialog and
 * description. The samples are checked against a clamped cubic spline computed by a Python oracle,
 * over the point index t running from 1 to pointCount. RoadThrough places a road and then
 * overwrites its points directly, so a road can exist with no draw. At exists because PNT takes
 * the vertical coordinate first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "sim/road.h"
#include "sim/sim_fixture.h"
#include "support/settings.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using simtest::SimTest;

namespace {

class RoadTest : public SimTest {
 protected:
  // Places the road at the origin, then replaces its points with the given list. The list must fit
  // the part's x and y arrays.
  int RoadThrough(std::initializer_list<std::pair<int, int>> points) {
    const int r = Place(SIM_ROAD, 0, 0);
    int k = 0;
    for (auto [x, y] : points) {
      P(r).x[k] = x;
      P(r).y[k] = y;
      ++k;
    }
    P(r).pointCount = k;
    return r;
  }
  // PNT is built vertical-first, so At(x, y) yields {y, x}.
  static PNT At(int x, int y) { return PNT{y, x}; }
};

TEST_F(RoadTest, CreateTakesTheSettings) {
  struct Case {
    const char* in;
    const char* out;
    int terminals, outPin;
  } cases[] = {{"0", "0", 0, -1}, {"1", "0", 1, -1}, {"0", "1", 1, 0}, {"1", "1", 2, 1}};
  for (const Case& c : cases) {
    // Clears the previous case's road so the new one reads the settings afresh.
    Clear();
    SettingsSetInt("ROAD_SHOW_INPUT", std::atoi(c.in));
    SettingsSetInt("ROAD_SHOW_OUTPUT", std::atoi(c.out));
    const int r = Place(SIM_ROAD, 100, 100);
    EXPECT_EQ(P(r).terminalCount, c.terminals) << c.in << c.out;
    EXPECT_EQ(RoadOutputPin(P(r)), c.outPin);
    EXPECT_STREQ(P(r).name, "Road ");
    EXPECT_EQ(P(r).pointCount, 2);
    EXPECT_EQ(P(r).setting, 55.0);
    EXPECT_EQ(P(r).setting2, 34.0);
    EXPECT_EQ(P(r).colors[0], ROAD_DEFAULT_COLOR);
  }
}

TEST_F(RoadTest, SampleCountsOfAStraightRoad) {
  const int r = RoadThrough({{100, 200}, {200, 200}});
  // 100 px at a step of 10 gives 100/10 + 1 = 11 samples, and at a step of 4 gives 26. A 7 px road
  // gives none.
  EXPECT_EQ(RoadPathSamples(P(r), 10).count, 11);
  EXPECT_EQ(RoadPathSamples(P(r), 4).count, 26);
  const int shortRoad = RoadThrough({{100, 300}, {107, 300}});
  EXPECT_EQ(RoadPathSamples(P(shortRoad), 4).count, 0);
  // With no samples, the path distance comes back as the capped 100.
  EXPECT_EQ(RoadPathDistance(ws.parts, shortRoad, At(100, 300)), 100.0);
  EXPECT_EQ(RoadDistance(ws.parts, shortRoad, At(100, 300)), 0.0);  // on its first point
}

// A road saved with points far beyond what a window can show is sampled
// over at most the longest segment that can be seen, not its whole length:
// two points 2e9 apart at a step of 4 would ask for 500 million samples.
TEST_F(RoadTest, ARoadFarBeyondTheCanvasHasBoundedSamples) {
  const int r = RoadThrough({{100, 200}, {200, 200}});
  P(r).x[1] = 2000000000;
  P(r).x[0] = -2000000000;
  const RoadSamples s = RoadPathSamples(P(r), 4);
  // Only the longest shown segment is sampled, ROAD_LONGEST_SHOWN_SEGMENT / 4 + 1 samples, yet the
  // end samples still sit at the true plus and minus 2e9.
  EXPECT_EQ(s.count, static_cast<int>(ROAD_LONGEST_SHOWN_SEGMENT) / 4 + 1);
  EXPECT_EQ(s.data[0].x, -2000000000.0);
  EXPECT_EQ(s.data[s.count - 1].x, 2000000000.0);
}

// The samples follow scipy's clamped cubic spline over the point index.
TEST_F(RoadTest, SamplesFollowTheClampedSpline) {
  const int r = RoadThrough({{100, 100}, {260, 180}, {300, 400}, {500, 420}});
  const RoadSamples s = RoadPathSamples(P(r), 4);
  ASSERT_GT(s.count, 50);
  std::ostringstream ts;
  // Seventeen digits pass each t to Python exactly, so the spline is evaluated at the same
  // parameters.
  ts.precision(17);
  for (int k = 0; k < s.count; ++k) ts << s.data[k].t << ",";
  const std::vector<double> want = vxtest::PythonNumbers(
      "from scipy.interpolate import CubicSpline\n"
      "t=[" + ts.str() + "]\n"
      "x=CubicSpline([1,2,3,4],[100,260,300,500],bc_type='clamped')\n"
      "y=CubicSpline([1,2,3,4],[100,180,400,420],bc_type='clamped')\n"
      "for v in t: print(repr(float(x(v))), repr(float(y(v))))\n");
  // The script prints an x and a y for each t.
  ASSERT_EQ(want.size(), static_cast<size_t>(2 * s.count));
  for (int k = 0; k < s.count; ++k) {
    EXPECT_NEAR(s.data[k].x, want[2 * k], 1e-9) << k;
    EXPECT_NEAR(s.data[k].y, want[2 * k + 1], 1e-9) << k;
  }
  EXPECT_DOUBLE_EQ(s.data[0].t, 1.0);
  EXPECT_DOUBLE_EQ(s.data[s.count - 1].t, 4.0);
}

TEST_F(RoadTest, ContainmentAndDistance) {
  // The default width is 34, so points within 17 px count as on the road.
  const int r = RoadThrough({{100, 200}, {300, 200}});  // half width 17
  struct Case {
    int x, y;
    bool on;
    double distance;
  } cases[] = {
      {100, 200, true, 0.0},     // on the first point
      {200, 200, true, 0.0},     // a sample of the path
      {202, 210, true, 10.0},    // 10 px beside the sample at x 200.. (samples every 4 px: 200, 204)
      {200, 217, false, 17.0},   // exactly half a width away: the sample test is strict
      {200, 216, true, 16.0},
      {200, 260, false, 60.0},
      {400, 200, false, 100.0},  // beyond every sample: the distance is capped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoadContainsPoint(ws.parts, r, At(c.x, c.y)), c.on) << c.x << "," << c.y;
    // At x 202 the nearest samples (200 and 204) are 2 px along the road, so the distance is
    // sqrt(4 + 100) ≈ 10.2, not 10.
    EXPECT_NEAR(RoadDistance(ws.parts, r, At(c.x, c.y)), c.distance, c.x == 202 ? 0.3 : 1e-9) << c.x << "," << c.y;
  }
}

TEST_F(RoadTest, HitRectangleExistsBeforeTheFirstDraw) {
  // A body right edge of 0 shows the road was never drawn. Containment must still work here.
  const int r = RoadThrough({{100, 200}, {300, 200}});
  EXPECT_EQ(P(r).bodyRect.right, 0);
  EXPECT_TRUE(RoadContainsPoint(ws.parts, r, At(250, 205)));
  const RCT hit = RoadHitRect(P(r));
  // The hit rectangle is the points' bounding box grown by the half width 17: 100 - 17 = 83, 300 +
  // 17 = 317, 200 - 17 = 183 and 200 + 17 = 217.
  EXPECT_EQ(hit.left, 83);
  EXPECT_EQ(hit.right, 317);
  EXPECT_EQ(hit.top, 183);
  EXPECT_EQ(hit.bottom, 217);
}

TEST_F(RoadTest, HitCodesAndScroll) {
  const int r = RoadThrough({{100, 200}, {300, 200}, {300, 400}});
  ws.hScroll = 50;
  ws.vScroll = 20;
  // Drawing records the scroll it used, and boundsRect is bodyRect shifted into window
  // coordinates.
  RoadDraw(win, r, nullptr);
  EXPECT_EQ(P(r).state[ROAD_DRAWN_SCROLL_H], 50.0);
  EXPECT_EQ(P(r).boundsRect.left, P(r).bodyRect.left - 50);
  // Points along the path, between the control points.
  const RoadSamples s = RoadPathSamples(P(r), 4);
  // Takes the first sample whose t reaches the target and moves it to window coordinates by
  // subtracting the scroll (50, 20).
  auto along = [&](double t) {
    int k = 0;
    while (k + 1 < s.count && s.data[k].t < t) ++k;
    return std::pair<int, int>{static_cast<int>(s.data[k].x) - 50, static_cast<int>(s.data[k].y) - 20};
  };
  const auto [x1, y1] = along(1.5);
  const auto [x2, y2] = along(2.5);
  struct Case {
    int x, y, code;
  } cases[] = {{50, 180, 0}, {250, 180, 1}, {250, 380, 2}, {x1, y1, 100}, {x2, y2, 101}, {0, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(RoadHitTest(win, r, At(c.x, c.y)), c.code) << c.x << "," << c.y;
}

TEST_F(RoadTest, CarOnRoadOutputAndClosedInput) {
  SettingsSetInt("ROAD_SHOW_INPUT", 1);
  SettingsSetInt("ROAD_SHOW_OUTPUT", 1);
  // With both terminals shown, pin 0 is the input and pin 1 the output.
  const int r = Place(SIM_ROAD, 100, 200);
  P(r).x[1] = 300;
  P(r).y[1] = 200;
  const int closed = ConstantAt(5.0, 40, 40);
  Wire(closed, 0, r, 0);
  Run();
  // The output is 0 with no car, 5 while a car sits on the road at (200, 205), and 0 again once it
  // moves to x 500.
  EXPECT_EQ(Out(r, 1), 0.0);
  EXPECT_TRUE(RoadIsClosed(P(r)));
  const int car = Car(200, 205);
  Tick(0.1);
  EXPECT_EQ(Out(r, 1), 5.0);
  P(car).x[0] = 500;
  Tick(0.1);
  EXPECT_EQ(Out(r, 1), 0.0);
  SetConstant(closed, 0.0);
  EXPECT_FALSE(RoadIsClosed(P(r)));
}

TEST_F(RoadTest, DialogClampsAndStoresDefaults) {
  const int r = RoadThrough({{100, 200}, {300, 200}});
  // Enters 99 in field 29 and 5 in field 31, and ticks box 16. The results are speed 55 and width
  // 20, and the width and input choice are also stored as defaults for new roads.
  xvt_test_script_dialog(7616, XvtDlgScript().Text(29, "99").Text(31, "5").Check(16, true).Press(1));
  EXPECT_EQ(RoadDialog(win, r), 1);
  EXPECT_EQ(P(r).setting, 55.0);
  EXPECT_EQ(P(r).setting2, 20.0);
  EXPECT_TRUE(RoadShowsInput(P(r)));
  EXPECT_EQ(SettingsGetInt("ROAD_WIDTH", 0), 20);
  EXPECT_EQ(SettingsGetInt("ROAD_SHOW_INPUT", 0), 1);
  xvt_test_script_dialog(7616, XvtDlgScript().Close());
  // Closing the dialog returns 0.
  EXPECT_EQ(RoadDialog(win, r), 0);
}

TEST_F(RoadTest, StraightPointsAndDescription) {
  // A middle point 4 px off the line between its neighbours counts as straight. At 30 px off it
  // does not, and the first point is not straight.
  const int r = RoadThrough({{100, 200}, {203, 204}, {300, 200}});
  EXPECT_TRUE(RoadPointIsStraight(P(r), 1));
  P(r).y[1] = 230;
  EXPECT_FALSE(RoadPointIsStraight(P(r), 1));
  EXPECT_FALSE(RoadPointIsStraight(P(r), 0));
  // A speed limit of 40.7 is described as 40, after the part index and ") ".
  P(r).setting = 40.7;
  char line[128];
  RoadDescribe(win, r, line, sizeof line);
  EXPECT_STREQ(line, (std::to_string(r) + ") Road   Speed Limit 40").c_str());
}

}  // namespace
