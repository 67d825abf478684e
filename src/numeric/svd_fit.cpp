/*
 * Solves weighted linear least squares by singular value decomposition. SvdFitWithBasis fills a
 * design matrix from a basis callback, SVDCMP factors it in place, small singular values are
 * zeroed, and SvdBackSubstitute forms the coefficients before chi-square is summed. SvdFit and
 * SvdFitSurface allocate the work matrices through FitWithWorkArrays and choose the basis. The
 * surface fit passes point indices as abscissas and sets the file-level surface state, which
 * SurfaceBasis reads, only for the length of its fit. ChebyshevFit stands apart: it samples the
 * data by interpolation at Chebyshev nodes and sums a cosine series.
 */
#include "numeric/svd_fit.h"

#include <algorithm>
#include <cmath>

#include "arrays/multi_index.h"
#include "core/part.h"
#include "numeric/numeric_storage.h"

namespace {

// Computes sqrt(x*x + y*y) by dividing by the larger magnitude, so the square cannot overflow. For
// example, x = 3 and y = 4 give 4 * sqrt(1 + 0.5625) = 5. When both are zero the result is 0, with
// no division.
double Pythag(double x, double y) {
  const double p = std::fabs(x), q = std::fabs(y);
  if (p > q) return p * std::sqrt(1.0 + (q / p) * (q / p));
  return q == 0.0 ? 0.0 : q * std::sqrt(1.0 + (p / q) * (p / q));
}

// Returns the magnitude of a with the sign of b, counting b == 0 as positive, so SignOf(-2, 0) is
// 2.
double SignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// The surface fit's points, handed to SurfaceBasis during one fit.
struct SurfaceState {
  int mode = 0;
  // Points at the caller's 1-based coordinate arrays only while SvdFitSurface runs; it is null at
  // all other times.
  const double* xs = nullptr;
  const double* ys = nullptr;
} surface;

}  // namespace

// All arrays are 1-based and m >= n is required. When the routine fails on the iteration limit, a
// and v are already overwritten with partial results.
bool SVDCMP(double** a, int m, int n, double* w, double** v) {
  if (m < n) {
    NrError("SVDCMP: You must augment A with extra zero rows");
    return false;
  }
  // rv1 holds the superdiagonal of the bidiagonal form; it is freed on both exits that follow its
  // allocation.
  double* rv1 = vector(1, n);
  if (!rv1) return false;
  double g = 0.0, scale = 0.0, anorm = 0.0;
  int l = 1;
  // Householder reduction to bidiagonal form.
  for (int i = 1; i <= n; ++i) {
    l = i + 1;
    // For i = 1, scale and g are still zero, so rv1[1] is 0, which the convergence search below
    // relies on.
    rv1[i] = scale * g;
    g = scale = 0.0;
    double s = 0.0;
    // Scaling the column by its absolute sum keeps the squared norm in range. An all-zero column
    // skips the reflection and leaves w[i] at 0.
    for (int k = i; k <= m; ++k) scale += std::fabs(a[k][i]);
    if (scale != 0.0) {
      for (int k = i; k <= m; ++k) {
        a[k][i] /= scale;
        s += a[k][i] * a[k][i];
      }
      double f = a[i][i];
      // Taking the sign opposite to f avoids cancellation in f - g.
      g = -SignOf(std::sqrt(s), f);
      const double h = f * g - s;
      a[i][i] = f - g;
      for (int j = l; j <= n; ++j) {
        s = 0.0;
        for (int k = i; k <= m; ++k) s += a[k][i] * a[k][j];
        f = s / h;
        for (int k = i; k <= m; ++k) a[k][j] += f * a[k][i];
      }
      for (int k = i; k <= m; ++k) a[k][i] *= scale;
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    if (i <= m && i != n) {
      for (int k = l; k <= n; ++k) scale += std::fabs(a[i][k]);
      if (scale != 0.0) {
        for (int k = l; k <= n; ++k) {
          a[i][k] /= scale;
          s += a[i][k] * a[i][k];
        }
        const double f = a[i][l];
        g = -SignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][l] = f - g;
        for (int k = l; k <= n; ++k) rv1[k] = a[i][k] / h;
        for (int j = l; j <= m; ++j) {
          s = 0.0;
          for (int k = l; k <= n; ++k) s += a[j][k] * a[i][k];
          for (int k = l; k <= n; ++k) a[j][k] += s * rv1[k];
        }
        for (int k = l; k <= n; ++k) a[i][k] *= scale;
      }
    }
    // anorm is the largest |w| + |rv1| so far; later entries count as negligible when adding them
    // to anorm does not change it.
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  // Right-hand transformations into v.
  for (int i = n; i >= 1; --i) {
    if (i < n) {
      if (g != 0.0) {
        for (int j = l; j <= n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
        for (int j = l; j <= n; ++j) {
          double s = 0.0;
          for (int k = l; k <= n; ++k) s += a[i][k] * v[k][j];
          for (int k = l; k <= n; ++k) v[k][j] += s * v[k][i];
        }
      }
      for (int j = l; j <= n; ++j) v[i][j] = v[j][i] = 0.0;
    }
    v[i][i] = 1.0;
    g = rv1[i];
    l = i;
  }
  // Left-hand transformations into a, which becomes U.
  for (int i = std::min(m, n); i >= 1; --i) {
    l = i + 1;
    g = w[i];
    for (int j = l; j <= n; ++j) a[i][j] = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int j = l; j <= n; ++j) {
        double s = 0.0;
        for (int k = l; k <= m; ++k) s += a[k][i] * a[k][j];
        const double f = (s / a[i][i]) * g;
        for (int k = i; k <= m; ++k) a[k][j] += f * a[k][i];
      }
      for (int j = i; j <= m; ++j) a[j][i] *= g;
    } else {
      // A zero singular value leaves its U column zero except for the unit added on the next line.
      for (int j = i; j <= m; ++j) a[j][i] = 0.0;
    }
    ++a[i][i];
  }
  // Diagonalisation of the bidiagonal form.
  for (int k = n; k >= 1; --k) {
    // Each singular value, from the last down, gets at most 30 implicit-shift QR sweeps.
    for (int its = 1; its <= 30; ++its) {
      bool flag = true;
      int nm = 0;
      // Finds the start l of the unreduced block that ends at k. A negligible rv1[l] splits the
      // matrix there, while a negligible w[l-1] first needs the cancellation below.
      for (l = k; l >= 1; --l) {
        nm = l - 1;
        if (std::fabs(rv1[l]) + anorm == anorm) {  // rv1[1] is always zero
          flag = false;
          break;
        }
        if (std::fabs(w[nm]) + anorm == anorm) break;
      }
      // Givens rotations fold rv1[l..k] into the diagonal, rotating U's columns nm and i.
      if (flag) {
        double c = 0.0, s = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          g = w[i];
          double h = Pythag(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          for (int j = 1; j <= m; ++j) {
            const double y = a[j][nm], z = a[j][i];
            a[j][nm] = y * c + z * s;
            a[j][i] = z * c - y * s;
          }
        }
      }
      double z = w[k];
      // Once converged, the value is made non-negative and V's column k is flipped to match, so A
      // = U diag(w) V^T still holds.
      if (l == k) {
        if (z < 0.0) {
          w[k] = -z;
          for (int j = 1; j <= n; ++j) v[j][k] = -v[j][k];
        }
        break;
      }
      if (its == 30) {
        NrFreeVector(rv1, 1, n);
        NrError("No convergence in 30 SVDCMP iterations");
        return false;
      }
      double x = w[l];
      nm = k - 1;
      double y = w[nm];
      g = rv1[nm];
      double h = rv1[k];
      // The shift is taken from the trailing 2 by 2 block and turned into the first rotation
      // through f.
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = Pythag(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
      double c = 1.0, s = 1.0;
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = Pythag(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (int jj = 1; jj <= n; ++jj) {
          const double xv = v[jj][j], zv = v[jj][i];
          v[jj][j] = xv * c + zv * s;
          v[jj][i] = zv * c - xv * s;
        }
        z = Pythag(f, h);
        w[j] = z;
        // When z is zero, the previous c and s are reused.
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int jj = 1; jj <= m; ++jj) {
          const double ya = a[jj][j], za = a[jj][i];
          a[jj][j] = ya * c + za * s;
          a[jj][i] = za * c - ya * s;
        }
      }
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
  NrFreeVector(rv1, 1, n);
  return true;
}

// Computes x = V diag(1/w) U^T b in two passes through tmp. A zero w[j] contributes nothing, which
// gives the minimum-norm solution.
bool SvdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b,
                       double* x) {
  double* tmp = vector(1, n);
  if (!tmp) return false;
  for (int j = 1; j <= n; ++j) {
    double s = 0.0;
    if (w[j] != 0.0) {
      for (int i = 1; i <= m; ++i) s += u[i][j] * b[i];
      s /= w[j];
    }
    tmp[j] = s;
  }
  for (int j = 1; j <= n; ++j) {
    double s = 0.0;
    for (int jj = 1; jj <= n; ++jj) s += v[j][jj] * tmp[jj];
    x[j] = s;
  }
  NrFreeVector(tmp, 1, n);
  return true;
}

bool SvdFitWithBasis(const double* x, const double* y, const double* sig, int n, double* a,
                     int ma, double** u, double** v, double* w, double* chisq, NrBasis basis) {
  double* b = vector(1, n);
  double* p = vector(1, ma);
  // Each later step runs only while ok holds, so a single exit frees b and p.
  bool ok = b && p;
  if (ok) {
    for (int i = 1; i <= n; ++i) {
      basis(x[i], p, ma);
      const double tmp = 1.0 / sig[i];
      // Dividing each row by sig[i] makes the plain least-squares solution the weighted one.
      for (int j = 1; j <= ma; ++j) u[i][j] = p[j] * tmp;
      b[i] = y[i] * tmp;
    }
    ok = SVDCMP(u, n, ma, w, v);
  }
  if (ok) {
    double wmax = 0.0;
    for (int j = 1; j <= ma; ++j) wmax = std::max(wmax, w[j]);
    // The cutoff is relative: with wmax 5.0, any w below 5e-10 is zeroed. If every w is zero the
    // threshold is 0, and the solution comes out all zero.
    const double thresh = 1.0e-10 * wmax;
    for (int j = 1; j <= ma; ++j)
      if (w[j] < thresh) w[j] = 0.0;
    ok = SvdBackSubstitute(u, w, v, n, ma, b, a);
  }
  if (ok) {
    double c2 = 0.0;
    for (int i = 1; i <= n; ++i) {
      // The basis is evaluated again because u now holds U, not the design matrix.
      basis(x[i], p, ma);
      double sum = 0.0;
      for (int j = 1; j <= ma; ++j) sum += a[j] * p[j];
      const double r = (y[i] - sum) / sig[i];
      c2 += r * r;
    }
    *chisq = c2;
  }
  NrFreeVector(p, 1, ma);
  NrFreeVector(b, 1, n);
  return ok;
}

// Fills p[j] = x^(j-1), so x = 2 and np = 4 give 1, 2, 4, 8. p[1] is written even when np is below
// 1.
void PowerBasis(double x, double* p, int np) {
  p[1] = 1.0;
  for (int j = 2; j <= np; ++j) p[j] = p[j - 1] * x;
}

namespace {

// Work arrays of one fit of n points and ma functions.
bool FitWithWorkArrays(const double* x, const double* y, const double* sig, int n, double* a,
                       int ma, double* chisq, NrBasis basis) {
  if (n < 1 || ma < 1) return false;
  double** u = NrMatrix(1, n, 1, ma);
  // v is given max(n, ma) rows, but SVDCMP touches only ma of them.
  double** v = NrMatrix(1, std::max(n, ma), 1, ma);
  double* w = vector(1, ma);
  // The fit runs only if all three allocations succeeded; the frees run in every case.
  const bool ok = u && v && w && SvdFitWithBasis(x, y, sig, n, a, ma, u, v, w, chisq, basis);
  NrFreeVector(w, 1, ma);
  NrFreeMatrix(v, 1, std::max(n, ma), 1, ma);
  NrFreeMatrix(u, 1, n, 1, ma);
  return ok;
}

}  // namespace

bool SvdFit(const double* x, const double* y, const double* sig, int n, double* a, int ma,
            double* chisq) {
  return FitWithWorkArrays(x, y, sig, n, a, ma, chisq, PowerBasis);
}

void SurfaceBasis(double t, double* p, int ma) {
  // t is the point index passed by SvdFitSurface, truncated back to an int to look up that point's
  // coordinates.
  const int i = static_cast<int>(t);
  const double X = surface.xs[i], Y = surface.ys[i];
  const double all[10] = {1.0, X, Y, X * X, X * Y, Y * Y, X * X * X, X * X * Y, X * Y * Y, Y * Y * Y};
  // Takes the first ma monomials in order of total degree, so ma 3 gives 1, X, Y and ma 6 adds
  // X^2, XY, Y^2.
  for (int j = 1; j <= ma && j <= 10; ++j) p[j] = all[j - 1];
}

bool SvdFitSurface(const double* xs, const double* ys, const double* z, const double* sig, int n,
                   double* a, int ma, double* chisq) {
  int mode;
  switch (ma) {
    case 1: mode = 0; break;
    case 3: mode = 1; break;
    case 6: mode = 2; break;
    case 10: mode = 3; break;
    default: return false;
  }
  if (n < 1) return false;
  double* t = vector(1, n);
  if (!t) return false;
  // Point i gets abscissa i, which SurfaceBasis uses to index xs and ys.
  for (int i = 1; i <= n; ++i) t[i] = i;
  // The state is set just before the fit and cleared right after it, so SurfaceBasis works only
  // inside this call.
  surface = {mode, xs, ys};
  const bool ok = FitWithWorkArrays(t, z, sig, n, a, ma, chisq, SurfaceBasis);
  surface = {};
  NrFreeVector(t, 1, n);
  return ok;
}

// Unlike the routines above, data, c and f are 0-based here.
bool ChebyshevFit(const double* data, int n, double lo, double hi, double* c, int m) {
  constexpr double kPi = 3.14159265359;
  if (n < 1 || m < 1) return false;
  double* f = vector(0, m - 1);
  if (!f) return false;
  const double bma = 0.5 * (hi - lo), bpa = 0.5 * (hi + lo);
  for (int k = 0; k < m; ++k) {
    // Maps Chebyshev node k from [-1, 1] onto [lo, hi]. With m = 2, lo 0 and hi 4, the nodes fall
    // at about 3.41 and 0.59.
    const double t = std::cos(kPi * (k + 0.5) / m) * bma + bpa;
    const double fl = std::floor(t);
    // Nodes before the first sample, or at or past the last, take the end value instead of
    // extrapolating.
    if (fl < 0.0) {
      f[k] = data[0];
    } else if (fl >= n - 1) {
      f[k] = data[n - 1];
    } else {
      const int i = static_cast<int>(fl);
      f[k] = LerpNoValue(t - i, data[i], data[i + 1]);
    }
    if (f[k] == NOVALUE) {  // a missing sample is no number to fit
      NrFreeVector(f, 0, m - 1);
      NrError("ChebyshevFit: the data hold missing values");
      return false;
    }
  }
  // Sets c[j] = (2/m) times the sum of f[k] cos(pi j (k + 1/2) / m) over the nodes.
  const double fac = 2.0 / m;
  for (int j = 0; j < m; ++j) {
    double sum = 0.0;
    for (int k = 0; k < m; ++k) sum += f[k] * std::cos(kPi * j * (k + 0.5) / m);
    c[j] = fac * sum;
  }
  NrFreeVector(f, 0, m - 1);
  return true;
}
