#include "numeric/fit_ops.h"

#include <cmath>
#include <string>

#include "array_fixture.h"
#include "oracle.h"

namespace {

using FitOpsTest = vxtest::ArrayOpTest;
using vxtest::PyList;
using vxtest::PythonNumbers;

TEST_F(FitOpsTest, SurfaceFitByOrder) {
  const std::vector<double> x = {0, 1, 0, 2, 1.5, -1}, y = {0, 0, 1, 3, -1, 2};
  std::vector<double> z;
  for (size_t i = 0; i < x.size(); ++i) z.push_back(1 + 2 * x[i] + 3 * y[i]);
  double c[11], chi2;
  ASSERT_TRUE(ArraySvdOp(List({x, y, z}), 3, c, &chi2));
  EXPECT_NEAR(1.0, c[1], 1e-12);
  EXPECT_NEAR(2.0, c[2], 1e-12);
  EXPECT_NEAR(3.0, c[3], 1e-12);
  EXPECT_NEAR(0.0, chi2, 1e-20);
  const double refused[] = {List({x, y, std::vector<double>(6, 4.0)}),  // one z value
                            List({std::vector<double>(6, 1.0), y, z}), List({x, y})};
  for (double id : refused) EXPECT_FALSE(ArraySvdOp(id, 3, c, &chi2));
  EXPECT_FALSE(ArraySvdOp(List({x, y, z}), 2, c, &chi2));   // no basis of two functions
  EXPECT_FALSE(ArraySvdOp(List({x, y, z}), 10, c, &chi2));  // more functions than points
}

// numpy's weighted polyfit; one-parameter data use the element numbers as x
// and keep them across missing points.
TEST_F(FitOpsTest, PolynomialFitMatchesNumpy) {
  const std::vector<double> y = {1.0, 2.5, NOVALUE, 8.9, 17.2, 26.0, 37.5};
  double chi2 = -1;
  ASSERT_TRUE(ArrayPolynomialFitOp(parts(), 0, List({y}), 3, &chi2));
  const std::vector<double> want = PythonNumbers(
      "x = np.array([0, 1, 3, 4, 5, 6.0]); y = np.array([1.0, 2.5, 8.9, 17.2, 26.0, 37.5])\n"
      "p = np.polyfit(x, y, 2)\nprint(*p[::-1], np.sum((y - np.polyval(p, x)) ** 2))");
  const std::vector<double> got = Values(Slot0(), 0);
  ASSERT_EQ(3u, got.size());
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(want[k], got[k], 1e-10);
  EXPECT_NEAR(want[3], chi2, 1e-10);
  EXPECT_FALSE(ArrayPolynomialFitOp(parts(), 0, List({y}), 7, &chi2));  // six points
  EXPECT_FALSE(ArrayPolynomialFitOp(parts(), 0, List({y}), 2000000000, &chi2));
  EXPECT_FALSE(ArrayPolynomialFitOp(parts(), 0, List({{3, 3, 3, 3}}), 2, &chi2));
}

TEST_F(FitOpsTest, PolynomialEvaluation) {
  double r = -1;
  // A number x.
  ASSERT_TRUE(ArrayPolynomialOp(parts(), 0, List({{1, 2, 3}}), 2.0, &r));
  EXPECT_EQ(17.0, r);
  ASSERT_TRUE(ArrayPolynomialOp(parts(), 0, List({{1, 2, 3}}), NOVALUE, &r));
  EXPECT_EQ(NOVALUE, r);
  EXPECT_FALSE(ArrayPolynomialOp(parts(), 0, List({{1, 2}, {3, 4}}), 2.0, &r));
  EXPECT_EQ(0.0, r);
  // An x array of two parameters with one set of coefficients: both
  // parameters evaluated, in the x array's types; a missing x stays missing.
  const double x = Make({3}, "DL", {{0, 1, NOVALUE}, {2, -1, 3}});
  ASSERT_TRUE(ArrayPolynomialOp(parts(), 0, List({{1, 2, 3}}), x, &r));
  EXPECT_EQ(Slot0(), r);
  EXPECT_EQ('L', ArrayTypeCodeAt(ArrayIndexOf(r), 1));
  EXPECT_EQ((std::vector<double>{1, 6, NOVALUE}), Values(r, 0));
  EXPECT_EQ((std::vector<double>{17, 2, 34}), Values(r, 1));
  // Three coefficient sets over two x parameters: one parameter of zeros.
  ASSERT_TRUE(ArrayPolynomialOp(parts(), 0, List({{1}, {2}, {3}}), x, &r));
  EXPECT_EQ(1, ArrayParameterCount(r));
  EXPECT_EQ((std::vector<double>{0, 0, 0}), Values(r, 0));
  // Two dimensions: c(i, j) multiplies x^i y^j.
  const double c2 = Make({2, 2}, "D", {{1, 2, 3, 4}});  // 1 + 2x + 3y + 4xy
  ASSERT_TRUE(ArrayPolynomialOp(parts(), 0, c2, Make({2}, "DD", {{1, 2}, {3, -1}}), &r));
  EXPECT_EQ((std::vector<double>{1 + 2 + 9 + 12, 1 + 4 - 3 - 8}), Values(r, 0));
  EXPECT_FALSE(ArrayPolynomialOp(parts(), 0, c2, List({{1, 2}}), &r));  // no y
}

// numpy's Chebyshev interpolation of the linearly interpolated data, with
// our c0 twice numpy's.
TEST_F(FitOpsTest, ChebyshevFitMatchesNumpy) {
  const std::vector<double> data = {0.0, 1.0, 4.0, NOVALUE, 16.0, 25.0, 36.0, 49.0};
  ASSERT_TRUE(ArrayChebyshevFitOp(parts(), 0, List({data}), 4));
  const std::vector<double> want = PythonNumbers(
      "from numpy.polynomial import chebyshev as C\nd = np.array([0, 1, 4, 0, 16, 25, 36, 49.0])\n"
      "g = lambda u: np.interp((u + 1) * 3.5, np.arange(8), d)\nc = C.chebinterpolate(g, 3)\nc[0] *= 2\n"
      "print(*c)");
  const std::vector<double> got = Values(Slot0(), 0);
  ASSERT_EQ(4u, got.size());
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(want[k], got[k], 1e-10);
  char label[20];
  ArrayGetParameterLabel(Slot0(), 0, label, sizeof label);
  EXPECT_STREQ("T", label);
  EXPECT_FALSE(ArrayChebyshevFitOp(parts(), 0, List({data}), 9));
  EXPECT_FALSE(ArrayChebyshevFitOp(parts(), 0, List({data, data}), 2));
}

// The series, its derivative and its integral (m + 1 terms) over an x array
// against numpy's chebval, chebder and chebint on the array's end values.
TEST_F(FitOpsTest, ChebyshevEvaluationMatchesNumpy) {
  const std::vector<double> c = {1.5, -2.0, 0.75, 0.5};
  const std::vector<double> xs = {2.0, 2.5, 3.25, 4.0, 5.0};  // interval [2, 5]
  const double coef = List({c}), x = List({xs});
  const char* numpy[3] = {"v = C.chebval(u, c)", "v = C.chebval(u, C.chebder(c)) * 2 / (b - a)",
                          "v = C.chebval(u, C.chebint(c, lbnd=-1)) * (b - a) / 2"};
  for (int mode = 0; mode < 3; ++mode) {
    double r;
    ASSERT_TRUE(ArrayChebyshevOp(parts(), 0, coef, x, mode, &r));
    const std::vector<double> want = PythonNumbers(
        "from numpy.polynomial import chebyshev as C\nc = np.array(" + PyList(c) + "); c[0] /= 2\n"
        "x = np.array(" + PyList(xs) + "); a, b = x[0], x[-1]\nu = (2 * x - a - b) / (b - a)\n" +
        numpy[mode] + "\nprint(*v)");
    const std::vector<double> got = Values(r, 0);
    ASSERT_EQ(xs.size(), want.size());
    for (size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(want[k], got[k], 1e-12) << mode << " " << k;
  }
  // A number x on [-1, 1].
  double r;
  ASSERT_TRUE(ArrayChebyshevOp(parts(), 0, List({{2.0, 3.0}}), 0.5, 1, &r));
  EXPECT_NEAR(3.0, r, 1e-15);  // derivative of 1 + 3x
  ASSERT_TRUE(ArrayChebyshevOp(parts(), 0, List({{4.0}}), 1.0, 2, &r));
  EXPECT_NEAR(4.0, r, 1e-15);  // integral of the constant 2 from -1 to 1
  EXPECT_FALSE(ArrayChebyshevOp(parts(), 0, coef, 1.5, 0, &r));
  EXPECT_EQ(0.0, r);
  EXPECT_FALSE(ArrayChebyshevOp(parts(), 0, coef, 0.5, 3, &r));
  EXPECT_FALSE(ArrayChebyshevOp(parts(), 0, coef, List({{2, 2, 2}}), 0, &r));  // empty interval
  // An unsorted x array takes its end values as the interval.
  ASSERT_TRUE(ArrayChebyshevOp(parts(), 0, List({{0.0, 1.0}}), List({{1, 5, 3}}), 0, &r));
  EXPECT_EQ((std::vector<double>{-1, 3, 1}), Values(r, 0));
}

}  // namespace
