#include "numeric/regression_ops.h"

#include <cmath>

#include "array_fixture.h"
#include "oracle.h"

namespace {

using RegressionOpsTest = vxtest::ArrayOpTest;
using vxtest::PyList;
using vxtest::PythonNumbers;

TEST_F(RegressionOpsTest, LineThroughPointsSkippingMissingOnes) {
  double r[5];
  ASSERT_TRUE(ArrayLinearRegressionOp(List({{0, 1, 2}, {1, 3, 5}}), 0, r));
  EXPECT_NEAR(2.0, r[0], 1e-15);
  EXPECT_NEAR(1.0, r[1], 1e-15);
  EXPECT_NEAR(0.0, r[2], 1e-28);
  // A missing y drops its point; two points still fit, and their scatter
  // cannot be estimated.
  ASSERT_TRUE(ArrayLinearRegressionOp(List({{0, 1, 2}, {1, NOVALUE, 5}}), 0, r));
  EXPECT_NEAR(2.0, r[0], 1e-15);
  EXPECT_EQ(NOVALUE, r[3]);
  EXPECT_EQ(NOVALUE, r[4]);
  const double refused[] = {List({{1, 1, 1}, {1, 2, 3}}), List({{1, 2, 3}, {4, 4, 4}}),
                            List({{1}, {2}}), List({{1, 2, 3}}), List({{1, 2}, {3, 4}, {5, 6}, {7, 8}})};
  for (double id : refused) EXPECT_FALSE(ArrayLinearRegressionOp(id, 0, r));
  EXPECT_FALSE(ArrayLinearRegressionOp(List({{0, 1, 2}, {1, 3, 5}}), 2, r));
}

// Errors in y weigh the points (a zero error counts as 1e-6); numpy's
// weighted polyfit is the oracle.
TEST_F(RegressionOpsTest, WeightedFitMatchesNumpy) {
  const std::vector<double> x = {0, 1, 2, 3, 4, 5}, y = {1.1, 2.9, 5.2, 6.8, 9.3, 10.9},
                            s = {0.1, 0.2, 0.1, 0.3, 0.2, 0.1};
  double r[5];
  ASSERT_TRUE(ArrayLinearRegressionOp(List({x, y, s}), 0, r));
  const std::vector<double> want = PythonNumbers(
      "x = np.array(" + PyList(x) + "); y = np.array(" + PyList(y) + "); s = np.array(" + PyList(s) + ")\n"
      "p, c = np.polyfit(x, y, 1, w=1/s, cov='unscaled')\n"
      "print(p[0], p[1], np.sum(((y - np.polyval(p, x)) / s) ** 2), np.sqrt(c[0,0]), np.sqrt(c[1,1]))");
  ASSERT_EQ(5u, want.size());
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(want[static_cast<size_t>(k)], r[k], 1e-9 * (1 + std::fabs(want[static_cast<size_t>(k)])));
  // A zero error is used as 1e-6: that point pins the line.
  ASSERT_TRUE(ArrayLinearRegressionOp(List({x, y, {1, 1, 0, 1, 1, 0}}), 0, r));
  EXPECT_NEAR(5.2, r[0] * 2 + r[1], 1e-6);
  EXPECT_NEAR(10.9, r[0] * 5 + r[1], 1e-6);
  // Errors in both coordinates: exact points give the line.
  ASSERT_TRUE(ArrayLinearRegressionOp(List({{0, 1, 2, 3}, {1, 3, 5, 7}}), 1, r));
  EXPECT_NEAR(2.0, r[0], 1e-3);
  EXPECT_NEAR(1.0, r[1], 1e-3);
}

TEST_F(RegressionOpsTest, LoessWindows) {
  const double evens = List({{0, 2, 4, 6, 8, 10}});
  double r[3];
  ASSERT_TRUE(ArrayLoessOp(parts(), 0, 2.5, 3, evens, 0, r));
  EXPECT_NEAR(5.0, r[0], 1e-12);
  EXPECT_NEAR(2.0, r[1], 1e-12);
  EXPECT_NEAR(0.0, r[2], 1e-12);
  // Windows at the ends: elements 0..3 and 2..5, seen through a bend.
  const double bent = List({{0, 1, 2, 3, 10, 20}});
  ASSERT_TRUE(ArrayLoessOp(parts(), 0, 0, 4, bent, 1, r));
  EXPECT_NEAR(1.0, r[1], 1e-12);
  ASSERT_TRUE(ArrayLoessOp(parts(), 0, 5, 4, bent, 0, r));
  EXPECT_NEAR(6.1, r[1], 1e-12);  // the line through (2,2) (3,3) (4,10) (5,20)
  struct Refused {
    double x, width, id;
  } refused[] = {{2, 1, evens},          {2, 40, evens},  {2, -7, evens},
                 {2, 3, List({{0, 1}, {2, 3}})}, {1, 3, List({{0, NOVALUE, 4, 6}})},
                 {NOVALUE, 3, evens},    {2, 1e300, evens}};
  for (const Refused& c : refused) EXPECT_FALSE(ArrayLoessOp(parts(), 0, c.x, c.width, c.id, 0, r)) << c.x << " " << c.width;
  // Far positions keep the window inside the array.
  ASSERT_TRUE(ArrayLoessOp(parts(), 0, 1e9, 3, evens, 0, r));
  EXPECT_NEAR(2.0, r[1], 1e-12);
}

}  // namespace
