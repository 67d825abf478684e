/*
 * Factors a square matrix in place into unit lower and upper triangles by Crout's method, choosing
 * each pivot by its size relative to its row's largest entry, and solves for one right-hand side
 * from those factors. The templated core reaches cells only through an accessor and an index
 * range, so the same code serves the 1-based pointer matrices and the 0-based 3 x 3 arrays. A
 * solve needs a and indx exactly as the decomposition left them.
 */
#include "numeric/lu.h"

#include <cmath>

#include "numeric/numeric_storage.h"

namespace {

// Largest pivot, relative to its row's largest entry, that still counts as
// zero: below this the factors carry no correct digit of the inverse.
double SingularPivot(int n) { return 64.0 * n * 2.220446049250313e-16; }

// One Crout decomposition over any index base; A(i, j) reaches the matrix.
template <class Matrix, class Index>
int Crout(Matrix&& A, int lo, int hi, Index&& indx, double* vv, double* d, int zeroRow) {
  *d = 1.0;
  // The first pass stores 1 / (largest magnitude) for each row; a zero row returns before any cell
  // is written, which is why LU_ZERO_ROW leaves a unchanged.
  for (int i = lo; i <= hi; ++i) {
    double big = 0.0;
    for (int j = lo; j <= hi; ++j)
      if (std::fabs(A(i, j)) > big) big = std::fabs(A(i, j));
    if (big == 0.0) return zeroRow;
    vv[i] = 1.0 / big;
  }
  const double tiny = SingularPivot(hi - lo + 1);
  for (int j = lo; j <= hi; ++j) {
    for (int i = lo; i < j; ++i) {
      double sum = A(i, j);
      for (int k = lo; k < i; ++k) sum -= A(i, k) * A(k, j);
      A(i, j) = sum;
    }
    double big = 0.0;
    int imax = j;
    // Each row from the diagonal down gets its reduced entry, and the largest after scaling by
    // that row's vv becomes the pivot; with >= a later equal candidate wins.
    for (int i = j; i <= hi; ++i) {
      double sum = A(i, j);
      for (int k = lo; k < j; ++k) sum -= A(i, k) * A(k, j);
      A(i, j) = sum;
      const double dum = vv[i] * std::fabs(sum);
      if (dum >= big) {
        big = dum;
        imax = i;
      }
    }
    // Whole rows are swapped, including the L entries already stored left of column j, and the
    // displaced row's scale follows it to imax.
    if (imax != j) {
      for (int k = lo; k <= hi; ++k) {
        const double t = A(imax, k);
        A(imax, k) = A(j, k);
        A(j, k) = t;
      }
      *d = -*d;
      vv[imax] = vv[j];
    }
    indx[j] = imax;
    if (!(big > tiny)) return LU_SINGULAR;  // NaN columns land here too
    if (j != hi) {
      const double dum = 1.0 / A(j, j);
      for (int i = j + 1; i <= hi; ++i) A(i, j) *= dum;
    }
  }
  return LU_OK;
}

template <class Matrix, class Index>
void BackSubstitute(Matrix&& A, int lo, int hi, Index&& indx, double* b) {
  // Forward substitution applies the interchanges in the recorded order; ii marks the first
  // nonzero (or NaN) entry of b, so leading zero entries skip the inner sum.
  int ii = lo - 1;
  for (int i = lo; i <= hi; ++i) {
    const int ip = indx[i];
    double sum = b[ip];
    b[ip] = b[i];
    if (ii >= lo) {
      for (int j = ii; j < i; ++j) sum -= A(i, j) * b[j];
    } else if (sum != 0.0 || std::isnan(sum)) {
      ii = i;
    }
    b[i] = sum;
  }
  for (int i = hi; i >= lo; --i) {
    double sum = b[i];
    for (int j = i + 1; j <= hi; ++j) sum -= A(i, j) * b[j];
    b[i] = sum / A(i, i);
  }
}

}  // namespace

int LuDecompose(double** a, int n, int* indx, double* d) {
  double* vv = vector(1, n);
  if (!vv) {
    *d = 1.0;
    return LU_NO_MEMORY;
  }
  const int result = Crout([a](int i, int j) -> double& { return a[i][j]; }, 1, n, indx, vv, d,
                           LU_ZERO_ROW);
  NrFreeVector(vv, 1, n);
  return result;
}

void LuBackSubstitute(double** a, int n, const int* indx, double* b) {
  BackSubstitute([a](int i, int j) -> double& { return a[i][j]; }, 1, n, indx, b);
}

int LuDecompose3(double a[3][3], int indx[3], double* d) {
  double vv[3];
  return Crout([a](int i, int j) -> double& { return a[i][j]; }, 0, 2, indx, vv, d, LU3_ZERO_ROW);
}

void LuBackSubstitute3(const double a[3][3], const int indx[3], double b[3]) {
  BackSubstitute([a](int i, int j) -> const double& { return a[i][j]; }, 0, 2, indx, b);
}

// A zero row is reported as INVERT3_ZERO_ROW and LU_SINGULAR passes through; either way y is not
// written. Solving against unit column k yields column k of the inverse.
int Invert3x3(double y[3][3], double a[3][3]) {
  int indx[3];
  double d;
  const int result = LuDecompose3(a, indx, &d);
  if (result == LU3_ZERO_ROW) return INVERT3_ZERO_ROW;
  if (result != LU_OK) return result;
  for (int k = 0; k < 3; ++k) {
    double col[3] = {0.0, 0.0, 0.0};
    col[k] = 1.0;
    LuBackSubstitute3(a, indx, col);
    for (int i = 0; i < 3; ++i) y[i][k] = col[i];
  }
  return LU_OK;
}
