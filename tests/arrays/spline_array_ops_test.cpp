/*
 * Exercises the spline, integrate and differentiate array operations. Each case puts input on a
 * pin of part 0 with SetPin, runs the operation with those pin numbers, and reads the result with
 * Cells, Sizes and Codes. Expected values are literals or come from numpy through Numpy and
 * PyList.
 */
#include "numeric/spline_array_ops.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "op_fixture.h"

namespace {

using SplineArrayOpsTest = ArrayOpTest;

TEST_F(SplineArrayOpsTest, SplineThroughThePointsAtEvenSteps) {
  // Four points with x {0,2,1,5} and y {1,4,9,16}, stored parameter by parameter. With a count of
  // 3 the result has four points, and they fall on the input knots even though x is not monotonic.
  SetPin(2, Make(1, {4}, "DD", {0, 2, 1, 5, 1, 4, 9, 16}));
  SetPin(1, 3);
  ASSERT_TRUE(ArraySplineOp(parts(), 0, 2, 1));
  std::vector<double> x = Cells(Result(), 0), y = Cells(Result(), 1);
  const std::vector<double> wx = {0, 2, 1, 5}, wy = {1, 4, 9, 16};
  ASSERT_EQ(4u, x.size());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(wx[i], x[i], 1e-12);
    EXPECT_NEAR(wy[i], y[i], 1e-12);
  }
  // A third parameter is ignored; the result follows the first two's types.
  SetPin(2, Make(1, {4}, "LDD", {0, 2, 1, 5, 1, 4, 9, 16, 7, 7, 7, 7}));
  SetPin(1, 6);
  // A count of 6 gives 7 points, and the last y is still the last knot, 16.
  ASSERT_TRUE(ArraySplineOp(parts(), 0, 2, 1));
  EXPECT_EQ("LD", Codes(Result()));
  EXPECT_EQ((std::vector<int32_t>{7}), Sizes(Result()));
  EXPECT_EQ(16, Cells(Result(), 1).back());
  // Counts of 1 and 1001, a single point, a two-dimensional array and four parameters are each
  // refused.
  for (auto [sizes, codes, count] : {std::tuple{std::vector<int32_t>{4}, "DD", 1.0},
                                     std::tuple{std::vector<int32_t>{4}, "DD", 1001.0},
                                     std::tuple{std::vector<int32_t>{1}, "DD", 3.0},
                                     std::tuple{std::vector<int32_t>{2, 2}, "DD", 3.0},
                                     std::tuple{std::vector<int32_t>{4}, "DDDD", 3.0}}) {
    SetPin(2, Make(1, sizes, codes));
    SetPin(1, count);
    EXPECT_FALSE(ArraySplineOp(parts(), 0, 2, 1)) << codes << " " << count;
  }
}

TEST_F(SplineArrayOpsTest, IntegrateModesMatchCumsum) {
  struct Case {
    int mode;
    const char* codes;
    std::vector<double> in, want;
  };
  // Square keeps a running sum. Linear averages each value with the one before it, taking 0 before
  // the first, so {1,2,3} gives 0.5, then 0.5 + 1.5 = 2, then 2 + 2.5 = 4.5.
  const Case cases[] = {
      {INTEGRATE_SQUARE, "D", {1, 2, 3}, {1, 3, 6}},
      {INTEGRATE_LINEAR, "D", {1, 2, 3}, {0.5, 2, 4.5}},
      {INTEGRATE_X_VS_Y, "DD", {0, 1, 3, 2, 2, 2}, {2, 4, 8}},
      {INTEGRATE_X_VS_Y, "LD", {0, 1, 3, 0.7, 0.7, 0.7}, {0, 1, 2}},  // Long sums truncate when written
      {INTEGRATE_X_VS_Y, "DD", {5, 2}, {0}},                          // one point has no step
  };
  for (const Case& c : cases) {
    SetUp();
    parts_[0].choice = c.mode;
    // The element count is the number of values per parameter; six values over "DD" make 3
    // elements.
    const int n = static_cast<int>(c.in.size() / std::strlen(c.codes));
    SetPin(0, Make(1, {n}, c.codes, c.in));
    ASSERT_TRUE(ArrayIntegrateOp(parts(), 0, 0)) << c.mode;
    EXPECT_EQ(c.want, Cells(Result())) << c.mode;
  }
  std::vector<double> v;
  for (int i = 0; i < 50; ++i) v.push_back(std::sin(i * 0.3) * 10);
  parts_[0].choice = INTEGRATE_SQUARE;
  SetPin(0, Make(1, {50}, "D", v));
  ASSERT_TRUE(ArrayIntegrateOp(parts(), 0, 0));
  // Fifty irregular values pin Square to numpy's cumsum within 1e-12.
  const std::vector<double> want = Numpy("r = np.cumsum(" + PyList(v) + ")\n");
  for (size_t i = 0; i < 50; ++i) EXPECT_NEAR(want[i], Cells(Result())[i], 1e-12);
  parts_[0].choice = INTEGRATE_X_VS_Y;
  // X vs Y refuses three parameters and, below, a two-dimensional array.
  SetPin(0, Make(1, {3}, "DDD"));
  EXPECT_FALSE(ArrayIntegrateOp(parts(), 0, 0));
  SetPin(0, Make(1, {3, 2}, "D"));
  EXPECT_FALSE(ArrayIntegrateOp(parts(), 0, 0));
}

TEST_F(SplineArrayOpsTest, DifferentiateGivesFirstDifferences) {
  SetPin(0, Make(1, {4}, "D", {1, 4, 9, 16}));
  ASSERT_TRUE(ArrayDifferentiateOp(parts(), 0, 0));
  // The first cell is 0; each later cell is the difference from its predecessor: 4-1, 9-4, 16-9.
  EXPECT_EQ((std::vector<double>{0, 3, 5, 7}), Cells(Result()));
  SetPin(0, Make(1, {2, 2, 2}, "D"));
  EXPECT_FALSE(ArrayDifferentiateOp(parts(), 0, 0));
}

// Two dimensions: the mixed second difference, a plain difference along the
// second dimension in column x = 0 and 0 in row y = 0.
TEST_F(SplineArrayOpsTest, DifferentiateOfTwoDimensionsIsTheMixedDifference) {
  // The first dimension varies fastest, so a(0,0)=1, a(1,0)=2, a(0,1)=4, a(1,1)=8. The differences
  // along the second dimension are 3 and 6. Row 1 then takes 6 - 3 = 3 beside 0, giving {0,0,3,3}.
  SetPin(0, Make(1, {2, 2}, "D", {1, 2, 4, 8}));
  ASSERT_TRUE(ArrayDifferentiateOp(parts(), 0, 0));
  EXPECT_EQ((std::vector<double>{0, 0, 3, 3}), Cells(Result()));
  std::vector<double> v;
  for (int i = 0; i < 12; ++i) v.push_back(i * i * 0.5 + (i % 3));
  SetPin(0, Make(1, {3, 4}, "D", v));
  ASSERT_TRUE(ArrayDifferentiateOp(parts(), 0, 0));
  EXPECT_EQ((std::vector<int32_t>{3, 4}), Sizes(Result()));
  const std::vector<double> want = Numpy(
      "a = np.reshape(" + PyList(v) + ", (3, 4), order='F')\n"
      "dy = np.zeros_like(a); dy[:, 1:] = np.diff(a, axis=1)\n"
      "r = dy.copy(); r[1:, :] = np.diff(dy, axis=0)\n");
  EXPECT_EQ(want, Cells(Result()));
}

}  // namespace
