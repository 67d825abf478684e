/*
 * Checks the singular value decomposition and the fits built on it against numpy answers fetched
 * through a Python oracle, plus small cases worked by hand. Every matrix and vector here is
 * one-based: NrMatrix(1, m, 1, n) gives rows and columns starting at 1, and the vectors w, a, x, y
 * and s carry an unused slot 0, which OneBased supplies. SVDCMP overwrites a with U and fills w
 * and v, so the reconstruction test reads U back out of a. A refused input returns false; the
 * SVDCMP and ChebyshevFit refusals also leave a pending error, which NrClearError resets before
 * and after each check.
 */
#include "numeric/svd_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/part.h"
#include "numeric/numeric_storage.h"
#include "oracle.h"

namespace {

using vxtest::PyList;
using vxtest::PythonNumbers;

// Prepends one zero so that element k of the input sits at index k+1, the layout the one-based fit
// routines read; for example {0, 1, 3} becomes {0, 0, 1, 3}.
std::vector<double> OneBased(const std::vector<double>& v) {
  std::vector<double> r(1, 0.0);
  r.insert(r.end(), v.begin(), v.end());
  return r;
}

TEST(SvdTest, DecompositionMatchesNumpy) {
  const int m = 6, n = 4;
  std::vector<double> rows;
  // Fixed test entries: sine values scaled by 1, 2 or 3 according to k % 3, laid out row by row as
  // a 6x4 matrix.
  for (int k = 0; k < m * n; ++k) rows.push_back(std::sin(1.7 * k + 0.3) * (1 + k % 3));
  // Index ranges are [1..m] x [1..n], and each matrix is freed further down with the same bounds.
  double** a = NrMatrix(1, m, 1, n);
  double** v = NrMatrix(1, n, 1, n);
  // n + 1 slots, because the singular values land in w[1..n].
  std::vector<double> w(n + 1);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) a[i][j] = rows[static_cast<size_t>((i - 1) * n + j - 1)];
  ASSERT_TRUE(SVDCMP(a, m, n, w.data(), v));
  const std::vector<double> want =
      PythonNumbers("print(*np.linalg.svd(np.array(" + PyList(rows) + ").reshape(6, 4), compute_uv=False))");
  // Slot 0 is dropped and the rest sorted largest first, which is numpy's order; the diagonal test
  // shows SVDCMP keeps column order instead.
  std::vector<double> got(w.begin() + 1, w.end());
  // Sorting through reverse iterators gives descending order.
  std::sort(got.rbegin(), got.rend());
  ASSERT_EQ(4u, want.size());
  for (int k = 0; k < n; ++k) EXPECT_NEAR(want[static_cast<size_t>(k)], got[static_cast<size_t>(k)], 1e-12);
  // U diag(w) V^T gives the matrix back.
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0;
      // Adds up U[i][k] * w[k] * V[j][k] over k, which is element (i, j) of U diag(w) V^T, with U
      // read from the overwritten a.
      for (int k = 1; k <= n; ++k) s += a[i][k] * w[static_cast<size_t>(k)] * v[j][k];
      EXPECT_NEAR(rows[static_cast<size_t>((i - 1) * n + j - 1)], s, 1e-12);
    }
  NrFreeMatrix(v, 1, n, 1, n);
  NrFreeMatrix(a, 1, m, 1, n);
  // Fewer rows than columns is refused, not fatal.
  double** b = NrMatrix(1, 2, 1, 3);
  double** vb = NrMatrix(1, 3, 1, 3);
  // Clears any earlier error so the message checked below can only come from this call.
  NrClearError();
  EXPECT_FALSE(SVDCMP(b, 2, 3, w.data(), vb));
  EXPECT_EQ("SVDCMP: You must augment A with extra zero rows", NrPendingError());
  // Clears again so the pending error does not carry into later tests.
  NrClearError();
  NrFreeMatrix(vb, 1, 3, 1, 3);
  NrFreeMatrix(b, 1, 2, 1, 3);
}

TEST(SvdTest, DiagonalMatrixKeepsItsColumnOrder) {
  double** a = NrMatrix(1, 3, 1, 3);
  double** v = NrMatrix(1, 3, 1, 3);
  // The -5 checks that w holds magnitudes: its singular value comes out as 5, and the sign goes
  // into the other factors.
  const double diag[3] = {2.0, -5.0, 3.0};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) a[i][j] = i == j ? diag[i - 1] : 0.0;
  double w[4];
  ASSERT_TRUE(SVDCMP(a, 3, 3, w, v));
  EXPECT_NEAR(2.0, w[1], 1e-15);
  EXPECT_NEAR(5.0, w[2], 1e-15);
  EXPECT_NEAR(3.0, w[3], 1e-15);
  NrFreeMatrix(v, 1, 3, 1, 3);
  NrFreeMatrix(a, 1, 3, 1, 3);
}

TEST(SvdFitTest, PolynomialFitMatchesWeightedPolyfit) {
  std::vector<double> x, y, s;
  for (int i = 0; i < 25; ++i) {
    // x runs from -2.0 to 2.8 in steps of 0.2, 25 points in all.
    x.push_back(-2.0 + 0.2 * i);
    y.push_back(1.0 - 2.0 * x.back() + 0.5 * x.back() * x.back() + 0.3 * std::sin(7.0 * i));
    // The errors cycle through 0.5, 0.6 and 0.7; numpy's polyfit takes weights 1/s, so its
    // weighted residual is the same chi-square that SvdFit reports.
    s.push_back(0.5 + 0.1 * (i % 3));
  }
  // ma is the number of coefficients, so numpy's degree is ma - 1: a constant, a line and a cubic.
  for (int ma : {1, 2, 4}) {
    // numpy prints the highest power first, so p[::-1] lines the constant term up with a[1]; the
    // last printed number is sum(((y - fit) / s)^2).
    const std::vector<double> want = PythonNumbers(
        "x = np.array(" + PyList(x) + "); y = np.array(" + PyList(y) + "); s = np.array(" + PyList(s) + ")\n"
        "p = np.polyfit(x, y, " + std::to_string(ma - 1) + ", w=1/s)\n"
        "print(*p[::-1], np.sum(((y - np.polyval(p, x)) / s) ** 2))");
    const std::vector<double> x1 = OneBased(x), y1 = OneBased(y), s1 = OneBased(s);
    // ma + 1 slots, for one-based a[1..ma].
    std::vector<double> a(static_cast<size_t>(ma) + 1);
    // Starts at -1 so that a chisq left unwritten would fail the comparison.
    double chisq = -1;
    ASSERT_TRUE(SvdFit(x1.data(), y1.data(), s1.data(), 25, a.data(), ma, &chisq));
    ASSERT_EQ(static_cast<size_t>(ma) + 1, want.size());
    // want[j-1] is the coefficient of x^(j-1), which SvdFit puts in a[j].
    for (int j = 1; j <= ma; ++j) EXPECT_NEAR(want[static_cast<size_t>(j - 1)], a[static_cast<size_t>(j)], 1e-10);
    EXPECT_NEAR(want.back(), chisq, 1e-9);
  }
  // Three points, three coefficients: exact.
  const std::vector<double> x3 = OneBased({0, 1, 3}), y3 = OneBased({1, 2, 10}), s3 = OneBased({1, 1, 1});
  double a3[4], chisq;
  // The quadratic 1 + x^2 passes through (0,1), (1,2) and (3,10), so the residual is zero up to
  // rounding.
  ASSERT_TRUE(SvdFit(x3.data(), y3.data(), s3.data(), 3, a3, 3, &chisq));
  EXPECT_NEAR(0.0, chisq, 1e-20);
}

// Two x values for three coefficients: the dropped singular value leaves
// the smallest-norm solution, which numpy's lstsq also gives.
TEST(SvdFitTest, RankDeficientFitGivesSmallestNormSolution) {
  const std::vector<double> x = {1, 1, 2, 2}, y = {1, 1.2, 3, 3.4};
  // With x only 1 or 2, the 4x3 matrix with columns 1, x, x^2 has rank 2; rcond=1e-10 makes lstsq
  // drop the near-zero singular value as well.
  const std::vector<double> want = PythonNumbers(
      "x = np.array(" + PyList(x) + ")\nA = np.vander(x, 3, increasing=True)\n"
      "print(*np.linalg.lstsq(A, np.array(" + PyList(y) + "), rcond=1e-10)[0])");
  // Unit errors make the fit ordinary least squares, which is the problem lstsq solves.
  const std::vector<double> x1 = OneBased(x), y1 = OneBased(y), s1 = OneBased({1, 1, 1, 1});
  double a[4], chisq;
  ASSERT_TRUE(SvdFit(x1.data(), y1.data(), s1.data(), 4, a, 3, &chisq));
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(want[static_cast<size_t>(j - 1)], a[j], 1e-9);
}

TEST(SvdFitTest, SurfaceFits) {
  std::vector<double> xs = {0, 1, 0, 2, 1.5}, ys = {0, 0, 1, 3, -1}, z;
  // z lies exactly on the plane 1 + 2x + 3y, so a fit with 3 coefficients must return 1, 2 and 3.
  for (size_t i = 0; i < xs.size(); ++i) z.push_back(1 + 2 * xs[i] + 3 * ys[i]);
  // s1 is built at size 6 directly: slot 0 plus five unit errors.
  std::vector<double> x1 = OneBased(xs), y1 = OneBased(ys), z1 = OneBased(z), s1(6, 1.0);
  double a[11], chisq;
  ASSERT_TRUE(SvdFitSurface(x1.data(), y1.data(), z1.data(), s1.data(), 5, a, 3, &chisq));
  EXPECT_NEAR(1.0, a[1], 1e-12);
  EXPECT_NEAR(2.0, a[2], 1e-12);
  EXPECT_NEAR(3.0, a[3], 1e-12);
  // Marks a[1] so the next call can be seen to leave a untouched.
  a[1] = 99;
  // A coefficient count of 4 is refused with false, and no coefficient is written.
  EXPECT_FALSE(SvdFitSurface(x1.data(), y1.data(), z1.data(), s1.data(), 5, a, 4, &chisq));
  EXPECT_EQ(99, a[1]);
  // Degree 2 over scattered points against numpy's least squares.
  xs.clear();
  ys.clear();
  z.clear();
  for (int i = 0; i < 20; ++i) {
    xs.push_back(std::cos(1.3 * i) * 2);
    ys.push_back(std::sin(0.7 * i) * 3);
    z.push_back(std::exp(0.1 * xs.back()) + ys.back() * ys.back() * 0.2 + std::sin(i));
  }
  const std::vector<double> want = PythonNumbers(
      "x = np.array(" + PyList(xs) + "); y = np.array(" + PyList(ys) + ")\n"
      "A = np.column_stack([np.ones_like(x), x, y, x*x, x*y, y*y])\n"
      "print(*np.linalg.lstsq(A, np.array(" + PyList(z) + "), rcond=None)[0])");
  x1 = OneBased(xs);
  y1 = OneBased(ys);
  z1 = OneBased(z);
  // assign resizes s1 to 21 entries: slot 0 plus 20 unit errors.
  s1.assign(21, 1.0);
  ASSERT_TRUE(SvdFitSurface(x1.data(), y1.data(), z1.data(), s1.data(), 20, a, 6, &chisq));
  for (int j = 1; j <= 6; ++j) EXPECT_NEAR(want[static_cast<size_t>(j - 1)], a[j], 1e-10);
}

// numpy's Chebyshev interpolation at the same nodes of the linearly
// interpolated data; numpy's c0 is half of ours.
TEST(ChebyshevFitTest, MatchesNumpyChebinterpolate) {
  const std::vector<double> data = {1.0, 3.0, 2.0, -1.0, 0.5, 4.0, 4.5};
  const int n = static_cast<int>(data.size());
  for (int m : {1, 3, 6, 10}) {
    std::vector<double> c(static_cast<size_t>(m));
    // The interval [0, n-1] spans the sample positions 0..6, so the fit covers the whole record.
    ASSERT_TRUE(ChebyshevFit(data.data(), n, 0.0, n - 1.0, c.data(), m));
    const std::vector<double> want = PythonNumbers(
        "from numpy.polynomial import chebyshev as C\nd = np.array(" + PyList(data) + ")\n"
        "g = lambda u: np.interp(u * (len(d) - 1) / 2 + (len(d) - 1) / 2, np.arange(len(d)), d)\n"
        "c = C.chebinterpolate(g, " + std::to_string(m - 1) + ")\nc[0] *= 2\nprint(*c)");
    ASSERT_EQ(static_cast<size_t>(m), want.size());
    for (int j = 0; j < m; ++j) EXPECT_NEAR(want[static_cast<size_t>(j)], c[static_cast<size_t>(j)], 1e-9) << m << " " << j;
  }
  // A flat record of 2.5 gives c[0] = 5, twice the value under the doubled c0 convention, and
  // every higher term is zero.
  const double flat[4] = {2.5, 2.5, 2.5, 2.5};
  double c[3];
  ASSERT_TRUE(ChebyshevFit(flat, 4, 0, 3, c, 3));
  EXPECT_NEAR(5.0, c[0], 1e-12);
  EXPECT_NEAR(0.0, c[1], 1e-12);
  EXPECT_NEAR(0.0, c[2], 1e-12);
  // A NOVALUE sample is refused with a pending error instead of being fitted.
  const double gap[4] = {1, NOVALUE, 2, 3};
  NrClearError();
  EXPECT_FALSE(ChebyshevFit(gap, 4, 0, 3, c, 3));
  EXPECT_TRUE(NrErrorPending());
  NrClearError();
}

}  // namespace
