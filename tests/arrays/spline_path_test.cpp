/*
 * Evaluates path splines through points given as x, y and further parameters. ArrayDigitalSplineOp
 * writes one position into out. ArrayAnalogSplineOp fills one result array per coordinate from an
 * array of positions. out[0] and out[1] hold x and y, and out[3] holds the top of the position
 * range: the last knot index, or 100 in percent mode.
 */
#include "arrays/spline_path.h"

#include <cmath>
#include <vector>

#include "op_fixture.h"

namespace {

using SplinePathTest = ArrayOpTest;

struct Want {
  double position;
  bool ok;
  double x, y;
};

TEST_F(SplinePathTest, IndexModeOpenAndClosed) {
  const double points = Make(1, {3}, "DD", {0, 1, 2, 0, 1, 0});
  double out[4];
  // Positions outside the knots report false while out holds the nearer end point: (2,0) past the
  // end and (0,0) below the start.
  const Want open[] = {{0, false, 0, 0}, {1, true, 1, 1}, {2, true, 2, 0}, {2.5, false, 2, 0}, {-1, false, 0, 0}};
  for (const Want& w : open) {
    EXPECT_EQ(w.ok, ArrayDigitalSplineOp(points, w.position, 0, 0, 0.0, out)) << w.position;
    EXPECT_NEAR(w.x, out[0], 1e-12) << w.position;
    EXPECT_NEAR(w.y, out[1], 1e-12) << w.position;
    EXPECT_EQ(2, out[3]);
  }
  // Closing appends the first point as knot 3, so position 3 returns (0,0) and 3.5 lies beyond it.
  const Want closed[] = {{3, true, 0, 0}, {3.5, false, 0, 0}, {1, true, 1, 1}};
  for (const Want& w : closed) {
    EXPECT_EQ(w.ok, ArrayDigitalSplineOp(points, w.position, 1, 0, 0.001, out)) << w.position;
    EXPECT_NEAR(w.x, out[0], 1e-12) << w.position;
    EXPECT_NEAR(w.y, out[1], 1e-12) << w.position;
    EXPECT_EQ(3, out[3]);
  }
  // Already closed within the tolerance: no knot is appended in either mode.
  const double loop = Make(2, {4}, "DD", {0, 1, 2, 0.0005, 0, 1, 0, 0});
  for (int closing : {1, 2}) {
    ArrayDigitalSplineOp(loop, 1, closing, 0, 0.001, out);
    EXPECT_EQ(3, out[3]);
  }
  ArrayDigitalSplineOp(points, 1, 2, 0, 0.001, out);  // mode 2 with an open path stays open
  EXPECT_EQ(2, out[3]);
}

TEST_F(SplinePathTest, PercentModeFollowsTheChordLengths) {
  // The chords have lengths 3 and 4, 7 in all. 50% is 3.5, which lies 0.5 into the second chord,
  // so the index is 1 + 0.5 / 4 = 1.125.
  const double points = Make(1, {3}, "DD", {0, 3, 3, 0, 0, 4});
  double viaPercent[4], viaIndex[4];
  ASSERT_TRUE(ArrayDigitalSplineOp(points, 50, 0, 1, 0, viaPercent));
  ASSERT_TRUE(ArrayDigitalSplineOp(points, 1.125, 0, 0, 0, viaIndex));  // abscissa 2.125
  EXPECT_DOUBLE_EQ(viaIndex[0], viaPercent[0]);
  EXPECT_DOUBLE_EQ(viaIndex[1], viaPercent[1]);
  EXPECT_EQ(100, viaPercent[3]);
  // 150% fails and leaves the end point (3,4) in out.
  EXPECT_FALSE(ArrayDigitalSplineOp(points, 150, 0, 1, 0, viaPercent));
  EXPECT_EQ(3, viaPercent[0]);
  EXPECT_EQ(4, viaPercent[1]);
  // Three equal points give a path of zero length, so percent mode is refused.
  EXPECT_FALSE(ArrayDigitalSplineOp(Make(2, {3}, "DD", {1, 1, 1, 2, 2, 2}), 50, 0, 1, 0, viaPercent));
}

TEST_F(SplinePathTest, PositionArraysFillOneArrayPerCoordinate) {
  const double points = Make(1, {3}, "DDD", {0, 1, 2, 0, 1, 0, 5, 6, 7});
  const double positions = Make(2, {5}, "D", {-1, 0, 1, 2, 9});
  double out[4];
  ASSERT_TRUE(ArrayAnalogSplineOp(parts(), 0, points, positions, 0, 1, 0, out));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(parts_[0].arraySlots[c], out[c]);
  // Positions -1 and 9 clamp to the end knots.
  EXPECT_EQ((std::vector<double>{0, 0, 1, 2, 2}), Cells(Index(out[0])));
  EXPECT_EQ((std::vector<double>{5, 5, 6, 7, 7}), Cells(Index(out[2])));
  for (auto [sizes, codes] : {std::pair{std::vector<int32_t>{3}, "D"}, std::pair{std::vector<int32_t>{3, 2}, "DD"},
                              std::pair{std::vector<int32_t>{1}, "DD"}}) {
    // A single parameter, a two-dimensional array and a single point are each refused, and out[0]
    // then reads 0.
    EXPECT_FALSE(ArrayDigitalSplineOp(Make(3, sizes, codes), 1, 0, 0, 0, out));
    EXPECT_EQ(0.0, out[0]);
  }
}

}  // namespace
