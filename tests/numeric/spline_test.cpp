/*
 * Tests the clamped cubic spline and the spline set against scipy's CubicSpline with given end
 * slopes. Spline knots are set by 1-based index; setting a higher index grows the spline and fills
 * the gap with zeros. Each evaluation sees the knots as they stand. Equal abscissae leave a
 * pending error instead of ending the program. A SplineSet holds several coordinates over the
 * abscissae 1..n and can be closed, which changes its end slopes.
 */
#include "numeric/spline.h"

#include <gtest/gtest.h>

#include <vector>

#include "numeric/numeric_storage.h"
#include "oracle.h"

namespace {

using vxtest::PyList;
using vxtest::PythonNumbers;

// scipy's CubicSpline with both end slopes given, evaluated at ts.
std::vector<double> ScipyClamped(const std::vector<double>& x, const std::vector<double>& y,
                                 double slope, const std::vector<double>& ts) {
  // std::to_string writes six decimals, enough for the slopes used here: 0, 3 and 0.5.
  return PythonNumbers("from scipy.interpolate import CubicSpline\n"
                       "s = CubicSpline(" + PyList(x) + ", " + PyList(y) + ", bc_type=((1, " +
                       std::to_string(slope) + "), (1, " + std::to_string(slope) + ")))\n"
                       "print(*s(" + PyList(ts) + "))");
}

TEST(SplineTest, ClampedZeroSlopesMatchScipy) {
  const std::vector<double> x = {-1.0, 0.0, 0.5, 2.0, 3.5, 4.0};
  const std::vector<double> y = {2.0, -1.0, 0.25, 3.0, 1.0, 1.5};
  const std::vector<double> ts = {-1.5, -1.0, -0.3, 0.5, 1.7, 3.9, 4.0, 4.6};
  Spline* s = SplineNew();
  // Knots arrive out of order; each growth keeps the earlier ones.
  for (int i = static_cast<int>(x.size()); i >= 1; --i)
    ASSERT_TRUE(SplineSetPoint(s, i, x[i - 1], y[i - 1]));
  const std::vector<double> want = ScipyClamped(x, y, 0.0, ts);
  ASSERT_EQ(ts.size(), want.size());
  // The points include x outside the knots, -1.5 and 4.6, as well as exact knots.
  for (size_t k = 0; k < ts.size(); ++k) EXPECT_NEAR(want[k], SplineEval(s, ts[k]), 1e-12) << ts[k];
  // A changed knot is seen at the next evaluation.
  SplineSetPoint(s, 3, 0.5, 5.0);
  std::vector<double> y2 = y;
  y2[2] = 5.0;
  // Only knot 3's ordinate changes; scipy refits from the edited copy.
  EXPECT_NEAR(ScipyClamped(x, y2, 0.0, {1.0})[0], SplineEval(s, 1.0), 1e-12);
  SplineFree(s);
}

TEST(SplineTest, ShortAndGappedSplines) {
  Spline* s = SplineNew();
  SplineSetPoint(s, 1, 0.0, 0.0);
  // A single knot evaluates to 0.
  EXPECT_EQ(0.0, SplineEval(s, 0.5));  // one knot: nothing to prepare
  SplineSetPoint(s, 2, 1.0, 1.0);
  EXPECT_NEAR(0.5, SplineEval(s, 0.5), 1e-15);
  // Zero slopes at (0,0) and (1,1) give 3t^2 - 2t^3; at 0.25 that is 0.15625, below the line's
  // 0.25.
  EXPECT_LT(SplineEval(s, 0.25), 0.25);  // zero end slopes, not a line
  SplineFree(s);
  s = SplineNew();
  SplineSetPoint(s, 5, 4.0, 7.0);
  // Setting index 5 first makes count 5, with knots 1..4 at zero.
  EXPECT_EQ(5, s->count);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(0.0, s->xa[k] + s->ya[k]);
  SplineFree(s);
}

// Equal abscissae are refused with one message, and the program goes on.
TEST(SplineTest, EqualAbscissaeFailWithoutEndingTheProgram) {
  Spline* s = SplineNew();
  SplineSetPoint(s, 1, 0.0, 1.0);
  SplineSetPoint(s, 2, 1.0, 2.0);
  SplineSetPoint(s, 3, 1.0, 3.0);
  SplineSetPoint(s, 4, 2.0, 4.0);
  NrClearError();
  // Knots 2 and 3 share x = 1, so evaluation returns 0 and leaves the message pending.
  EXPECT_EQ(0.0, SplineEval(s, 1.5));
  EXPECT_EQ("Bad input to routine spline_interp.", NrPendingError());
  NrClearError();
  SplineSetPoint(s, 3, 1.5, 3.0);  // mended: evaluates again
  EXPECT_NE(0.0, SplineEval(s, 1.5));
  EXPECT_FALSE(NrErrorPending());
  SplineFree(s);
}

TEST(SplineSetTest, OpenAndClosedCurvesMatchScipy) {
  const std::vector<double> za = {0.0, 2.0, 1.0, 3.0, -1.0, 0.0};
  const std::vector<double> zb = {1.0, 1.0, 4.0, 2.0, 0.5, 1.0};
  const int n = static_cast<int>(za.size());
  // Room for 10 points of 2 coordinates each.
  SplineSet* set = SplineSetNew(10, 2);
  ASSERT_NE(nullptr, set);
  for (int i = 1; i <= n; ++i) {
    const double y[2] = {za[i - 1], zb[i - 1]};
    ASSERT_TRUE(SplineSetSetPoint(set, i, y));
  }
  // Point i sits at abscissa i.
  const std::vector<double> x = {1, 2, 3, 4, 5, 6};
  const std::vector<double> ts = {1.0, 1.5, 2.25, 3.0, 4.75, 6.0};
  for (int16_t closed : {0, 1, 0}) {
    SplineSetClosed(set, closed);
    // Closed, both ends take the slope across the seam from its neighbours: za[1] - za[4] = 2 -
    // (-1) = 3, and zb gives 1 - 0.5 = 0.5. The 0, 1, 0 order checks that reopening restores zero
    // slopes.
    const double sa = closed ? za[1] - za[n - 2] : 0.0;
    const double sb = closed ? zb[1] - zb[n - 2] : 0.0;
    const std::vector<double> wa = ScipyClamped(x, za, sa, ts), wb = ScipyClamped(x, zb, sb, ts);
    for (size_t k = 0; k < ts.size(); ++k) {
      double out[2];
      ASSERT_TRUE(SplineSetEval(set, ts[k], out));
      EXPECT_NEAR(wa[k], out[0], 1e-12);
      EXPECT_NEAR(wb[k], out[1], 1e-12);
    }
  }
  const double y[2] = {0, 0};
  // Index 11 is past the capacity of 10.
  EXPECT_FALSE(SplineSetSetPoint(set, 11, y));  // beyond the capacity
  SplineSetFree(set);
}

TEST(SplineSetTest, SegmentOf) {
  SplineSet* set = SplineSetNew(5, 1);
  for (int i = 1; i <= 5; ++i) {
    const double y = i;
    SplineSetSetPoint(set, i, &y);
  }
  // With 5 points, t in [k + 1, k + 2) falls in segment k, and values outside are clamped to 0..3:
  // 9.0 gives 3 and -4.0 gives 0.
  const std::pair<double, int> cases[] = {{1.0, 0}, {1.9, 0}, {2.0, 1}, {3.5, 2}, {9.0, 3}, {-4.0, 0}};
  for (const auto& [t, k] : cases) EXPECT_EQ(k, SplineSetSegmentOf(set, t)) << t;
  double out = 7;
  EXPECT_TRUE(SplineSetEval(set, 3.0, &out));
  // t = 3 is a knot, so the value is its ordinate 3.
  EXPECT_NEAR(3.0, out, 1e-15);
  SplineSetFree(set);
  EXPECT_EQ(nullptr, SplineSetNew(0, 1));
  // (1 << 30) points of 4 coordinates are refused, and the call returns null.
  EXPECT_EQ(nullptr, SplineSetNew(1 << 30, 4));  // refused before allocating
}

}  // namespace
