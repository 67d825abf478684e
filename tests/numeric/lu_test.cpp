/*
 * Tests the LU routines on 1-based matrices from the numeric storage allocator. Invert builds the
 * matrix with MatrixOf and decomposes it in place. It takes the determinant as the parity times
 * the diagonal, then back-substitutes one unit column per pass to fill the inverse. Results are
 * checked against numpy through the oracle. The other tests pin the pivot choice, the parity sign,
 * zero-row and singular reports, and the fixed-size 3x3 entry points.
 */
#include "numeric/lu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/numeric_storage.h"
#include "oracle.h"

namespace {

using vxtest::PyList;
using vxtest::PythonNumbers;

// A 1-based copy of a row-major n x n list.
double** MatrixOf(const std::vector<double>& rows, int n) {
  // Entry (i, j) comes from rows[(i - 1) * n + j - 1]; for n = 2, a[2][1] is rows[2].
  double** a = NrMatrix(1, n, 1, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) a[i][j] = rows[static_cast<size_t>((i - 1) * n + j - 1)];
  return a;
}

// The inverse and determinant through LuDecompose and LuBackSubstitute.
bool Invert(const std::vector<double>& rows, int n, std::vector<double>* inv, double* det) {
  double** a = MatrixOf(rows, n);
  // One extra slot so that indx[1..n] can be used as LuDecompose indexes them; indx[0] is never
  // read.
  std::vector<int> indx(static_cast<size_t>(n) + 1);
  double d;
  const int r = LuDecompose(a, n, indx.data(), &d);
  if (r == LU_OK) {
    *det = d;
    // After LuDecompose, a holds the factors in place, so the parity d times the diagonal product
    // gives the determinant.
    for (int j = 1; j <= n; ++j) *det *= a[j][j];
    inv->assign(static_cast<size_t>(n * n), 0.0);
    std::vector<double> col(static_cast<size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) {
      // Back-substitution overwrites col with the solution, so it is reset to the unit vector e_j
      // before each column; solving A x = e_j gives column j of the inverse.
      std::fill(col.begin(), col.end(), 0.0);
      col[static_cast<size_t>(j)] = 1.0;
      LuBackSubstitute(a, n, indx.data(), col.data());
      // Stored row-major, so the layout matches numpy's ravel of the inverse.
      for (int i = 1; i <= n; ++i) (*inv)[static_cast<size_t>((i - 1) * n + j - 1)] = col[static_cast<size_t>(i)];
    }
  }
  // Freed whether or not the decomposition succeeded.
  NrFreeMatrix(a, 1, n, 1, n);
  return r == LU_OK;
}

TEST(LuTest, InverseAndDeterminantMatchNumpy) {
  const std::vector<std::vector<double>> cases = {
      {4, 7, 2, 6},
      {0, 1, 1, 0},
      {2, -1, 0, -1, 2, -1, 0, -1, 2},
      {1e-3, 5, 3, 7e4, -2, 0.5, 3, 9, -4},
      {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4, 3},
  };
  for (const auto& rows : cases) {
    // The cases are square: 25 entries give n = 5.
    const int n = static_cast<int>(std::lround(std::sqrt(rows.size())));
    std::vector<double> inv;
    double det = 0.0;
    ASSERT_TRUE(Invert(rows, n, &inv, &det));
    const std::vector<double> want = PythonNumbers(
        "a = np.array(" + PyList(rows) + ").reshape(" + std::to_string(n) + ", -1)\n"
        "print(np.linalg.det(a), *np.linalg.inv(a).ravel())");
    // The script prints the determinant first, then the n * n inverse entries.
    ASSERT_EQ(inv.size() + 1, want.size());
    EXPECT_NEAR(want[0], det, 1e-9 * std::fabs(want[0]));
    // The tolerance is 1e-9 * (1 + |want|), so entries near zero get an absolute bound instead of
    // none.
    for (size_t k = 0; k < inv.size(); ++k) EXPECT_NEAR(want[k + 1], inv[k], 1e-9 * (1 + std::fabs(want[k + 1])));
  }
}

TEST(LuTest, PivotsAndParity) {
  double** a = MatrixOf({0, 1, 1, 0}, 2);
  int indx[4];
  double d;
  ASSERT_EQ(LU_OK, LuDecompose(a, 2, indx, &d));
  // Column 1 of {0,1;1,0} is nonzero only in row 2, so row 2 is the first pivot; that single swap
  // makes d = -1, and the determinant is -1.
  EXPECT_EQ(2, indx[1]);
  EXPECT_EQ(-1.0, d);
  EXPECT_EQ(-1.0, d * a[1][1] * a[2][2]);
  NrFreeMatrix(a, 1, 2, 1, 2);
  // Equally scaled candidates: the later row becomes the pivot.
  a = MatrixOf({1, 0.5, 2, 1.5}, 2);
  ASSERT_EQ(LU_OK, LuDecompose(a, 2, indx, &d));
  EXPECT_EQ(2, indx[1]);
  NrFreeMatrix(a, 1, 2, 1, 2);
  a = MatrixOf({1, 0, 0, 0, 1, 0, 0, 0, 1}, 3);
  ASSERT_EQ(LU_OK, LuDecompose(a, 3, indx, &d));
  EXPECT_EQ(1.0, d);
  // The identity needs no swaps, so each indx[j] is j and the parity stays 1.
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(j, indx[j]);
  double b[4] = {0, 0, 0, 0};
  LuBackSubstitute(a, 3, indx, b);
  // A zero right-hand side must come back as zero.
  EXPECT_EQ(0.0, b[1] + b[2] + b[3]);
  NrFreeMatrix(a, 1, 3, 1, 3);
}

// A row of zeros leaves the matrix alone; other singular matrices are
// reported too instead of going on with a tiny pivot.
TEST(LuTest, SingularMatricesAreReported) {
  double** a = MatrixOf({1, 2, 0, 0}, 2);
  int indx[4];
  double d;
  EXPECT_EQ(LU_ZERO_ROW, LuDecompose(a, 2, indx, &d));
  // The untouched entries and d = 1 show the zero row is found before any elimination or swap.
  EXPECT_EQ(1.0, a[1][1]);
  EXPECT_EQ(2.0, a[1][2]);
  EXPECT_EQ(1.0, d);
  NrFreeMatrix(a, 1, 2, 1, 2);
  // The first matrix repeats a row; the other two have rank 2. None has a zero row, yet each is
  // refused.
  for (const std::vector<double>& rows : {std::vector<double>{1, 2, 3, 1, 2, 3, 4, 5, 6},
                                          std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                          std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}}) {
    std::vector<double> inv;
    double det;
    EXPECT_FALSE(Invert(rows, 3, &inv, &det));
  }
  // Nearly singular but well within double precision: still inverted.
  std::vector<double> inv;
  double det;
  EXPECT_TRUE(Invert({1, 1, 1, 1 + 1e-9}, 2, &inv, &det));
  // The determinant 1 * (1 + 1e-9) - 1 is 1e-9.
  EXPECT_NEAR(1e-9, det, 1e-15);
}

TEST(LuTest, ThreeByThreeInverse) {
  double a[3][3] = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};
  double y[3][3];
  // Invert3x3 works on plain 0-based arrays and writes into its first argument; the expected
  // values are the inverse of the 1, -1 tridiagonal, which is a quarter of {3,2,1;2,4,2;1,2,3}.
  ASSERT_EQ(LU_OK, Invert3x3(y, a));
  const double want[3][3] = {{0.75, 0.5, 0.25}, {0.5, 1.0, 0.5}, {0.25, 0.5, 0.75}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(want[i][j], y[i][j], 1e-15);
  double z[3][3] = {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}};
  // The 3x3 inverse and decomposition report a zero row with their own codes.
  EXPECT_EQ(INVERT3_ZERO_ROW, Invert3x3(y, z));
  int indx[3];
  double d;
  EXPECT_EQ(LU3_ZERO_ROW, LuDecompose3(z, indx, &d));
}

}  // namespace
