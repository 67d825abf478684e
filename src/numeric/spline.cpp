/*
 * Holds the spline objects' storage, their lazy preparation, and two pairs of solve-and-evaluate
 * routines over 1-based arrays. Setting points only stores them and drops the state to 1. The next
 * SplineEval or SplineSetEval solves for the second derivatives once and marks state 2; after
 * that, each evaluation is a bisection plus a cubic. A SplineSet's curves use the integer point
 * index as abscissa, so its routines take no x arrays and divide by an interval of 1.
 */
#include "numeric/spline.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "numeric/numeric_storage.h"
#include "toolkit/xvt.h"

namespace {

constexpr const char* kBadInput = "Bad input to routine spline_interp.";

// Grows (or makes) an array of n + 1 doubles, contents kept; false with the
// failure recorded.
bool GrowArray(double** a, int n, const char* failure) {
  // n + 1 elements because the arrays are used from index 1 to n. On failure realloc leaves the
  // old block in *a, so the object still owns it and frees it later.
  void* p = std::realloc(*a, sizeof(double) * (static_cast<size_t>(n) + 1));
  if (!p) {
    NrError(failure);
    return false;
  }
  *a = static_cast<double*>(p);
  return true;
}

bool SplineGrow(Spline* s, int n) {
  if (!GrowArray(&s->xa, n, "Out of memory (xa).") || !GrowArray(&s->ya, n, "Out of memory (ya).") ||
      !GrowArray(&s->y2, n, "Out of memory (y2).") || !GrowArray(&s->u, n, "Out of memory (u)."))
    return false;
  // capacity moves only when all four arrays have grown, so after a partial failure the old
  // capacity still bounds every index.
  s->capacity = n;
  return true;
}

// Knots with equal (or unordered NaN) abscissae make the tridiagonal solve
// divide by zero; they are refused before it runs.
bool KnotsDistinct(const double* x, int n) {
  for (int i = 1; i < n; ++i)
    if (!(x[i + 1] != x[i])) return false;
  return true;
}

bool SplinePrepare(Spline* s) {
  if (s->state != 1 && s->state != 2) {
    xvt_scr_beep();
    return false;
  }
  if (s->state == 2) return true;
  if (!KnotsDistinct(s->xa, s->count)) {
    NrError(kBadInput);
    return false;
  }
  // Passing 0 rather than a value above 1e30 clamps both ends to slope 0 instead of giving them a
  // zero second derivative.
  s->yp1 = s->ypn = 0.0;
  SplineSecondDerivatives(s->xa, s->ya, s->count, 0.0, 0.0, s->y2, s->u);
  s->state = 2;
  return true;
}

bool SplineSetPrepare(SplineSet* set) {
  if (set->state != 1 && set->state != 2) {
    xvt_scr_beep();
    return false;
  }
  if (set->state == 2) return true;
  const int n = set->count;
  for (int c = 0; c < set->curveCount; ++c) {
    SplineCurve& curve = set->curves[c];
    // A closed set gives both ends the same slope, taken from its ordinates; an open set uses 0.
    const double slope = set->closed ? curve.za[2] - curve.za[n - 1] : 0.0;
    curve.yp1 = curve.ypn = slope;
    SplineSetSecondDerivatives(curve.za, n, slope, slope, curve.z2, set->u);
  }
  set->state = 2;
  return true;
}

}  // namespace

void SplineSecondDerivatives(const double* x, const double* y, int n, double yp1, double ypn,
                             double* y2, double* u) {
  // A slope above 1e30 selects a natural end, with second derivative 0; otherwise the first row
  // enforces the slope yp1.
  if (yp1 > 1e30) {
    y2[1] = u[1] = 0.0;
  } else {
    y2[1] = -0.5;
    u[1] = (3.0 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - yp1);
  }
  // Forward sweep of the tridiagonal system: y2 temporarily holds the elimination factors and u
  // the reduced right-hand sides.
  for (int i = 2; i <= n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  double qn, un;
  if (ypn > 1e30) {
    qn = un = 0.0;
  } else {
    qn = 0.5;
    un = (3.0 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
  }
  y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0);
  // Back substitution, from last to first, turns the factors into second derivatives.
  for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

bool SplineInterpolate(const double* xa, const double* ya, const double* y2, int n, double x,
                       double* y) {
  int klo = 1, khi = n;
  // Bisection keeps xa[klo] <= x < xa[khi]. An x outside the knots ends in the first or last
  // interval, so that interval's cubic is extrapolated.
  while (khi - klo > 1) {
    const int k = (khi + klo) >> 1;
    if (xa[k] > x)
      khi = k;
    else
      klo = k;
  }
  const double h = xa[khi] - xa[klo];
  if (h == 0.0) {
    NrError(kBadInput);
    return false;
  }
  const double a = (xa[khi] - x) / h;
  const double b = (x - xa[klo]) / h;
  *y = a * ya[klo] + b * ya[khi] +
       ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6.0;
  return true;
}

void SplineSetSecondDerivatives(const double* y, int n, double yp1, double ypn, double* y2,
                                double* u) {
  if (yp1 > 1e30) {
    y2[1] = u[1] = 0.0;
  } else {
    y2[1] = -0.5;
    // With unit spacing every sig is 0.5 and every width is 1, so the general formulas reduce to
    // these constants.
    u[1] = 3.0 * ((y[2] - y[1]) - yp1);
  }
  for (int i = 2; i <= n - 1; ++i) {
    const double p = 0.5 * y2[i - 1] + 2.0;
    y2[i] = -0.5 / p;
    u[i] = (3.0 * (y[i + 1] - y[i] - (y[i] - y[i - 1])) - 0.5 * u[i - 1]) / p;
  }
  double qn, un;
  if (ypn > 1e30) {
    qn = un = 0.0;
  } else {
    qn = 0.5;
    un = 3.0 * (ypn - (y[n] - y[n - 1]));
  }
  y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0);
  for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

double SplineSetInterpolate(const double* za, const double* z2, int n, double t) {
  int klo = 1, khi = n;
  while (khi - klo > 1) {
    const int k = (khi + klo) >> 1;
    // Bisection runs on the index itself: t = 2.5 with n = 4 ends at klo 2 and khi 3, giving a = b
    // = 0.5.
    if (k > t)
      khi = k;
    else
      klo = k;
  }
  // With two points or more the interval is always one index wide.
  const double a = khi - t;
  const double b = t - klo;
  return a * za[klo] + b * za[khi] + ((a * a * a - a) * z2[klo] + (b * b * b - b) * z2[khi]) / 6.0;
}

Spline* SplineNew() {
  auto* s = static_cast<Spline*>(std::malloc(sizeof(Spline)));
  // The value-initialised copy gives null arrays, count 0 and state 0.
  if (s) *s = Spline{};
  return s;
}

bool SplineSetPoint(Spline* s, int i, double x, double y) {
  if (!s || i < 1 || i > SPLINE_MAX_POINTS) {
    xvt_scr_beep();
    return false;
  }
  if (i > s->capacity && !SplineGrow(s, i)) return false;
  // Skipped knots become (0, 0) and count as real knots, so two adjacent ones make preparation
  // refuse them as equal abscissae.
  for (int k = s->count + 1; k < i; ++k) s->xa[k] = s->ya[k] = 0.0;
  s->xa[i] = x;
  s->ya[i] = y;
  if (i > s->count) s->count = i;
  // Any change drops a prepared spline back to state 1, so the next evaluation solves again.
  s->state = s->count >= 2 ? 1 : 0;
  return true;
}

double SplineEval(Spline* s, double x) {
  if (!s) {
    xvt_scr_beep();
    return 0.0;
  }
  if (!SplinePrepare(s)) return 0.0;
  double y = 0.0;
  SplineInterpolate(s->xa, s->ya, s->y2, s->count, x, &y);
  return y;
}

void SplineFree(Spline* s) {
  if (!s) {
    xvt_scr_beep();
    return;
  }
  std::free(s->xa);
  std::free(s->ya);
  std::free(s->y2);
  std::free(s->u);
  s->state = -1;
  std::free(s);
}

SplineSet* SplineSetNew(int nPoints, int nCurves) {
  // The product is checked in 64 bits so that it bounds the total number of points across all
  // curves.
  if (nPoints < 1 || nPoints > SPLINE_MAX_POINTS || nCurves < 1 || nCurves > 1024 ||
      static_cast<int64_t>(nPoints) * nCurves > SPLINE_MAX_POINTS)
    return nullptr;
  auto* set = static_cast<SplineSet*>(std::malloc(sizeof(SplineSet)));
  if (!set) return nullptr;
  *set = SplineSet{};
  set->capacity = nPoints;
  // calloc leaves every curve's arrays null, so SplineSetFree can release a set that failed
  // part-way.
  set->curves = static_cast<SplineCurve*>(std::calloc(static_cast<size_t>(nCurves), sizeof(SplineCurve)));
  bool ok = set->curves != nullptr;
  if (!ok) NrError("Out of memory (set).");
  if (ok) {
    set->curveCount = nCurves;
    for (int c = 0; c < nCurves && ok; ++c) {
      ok = GrowArray(&set->curves[c].za, nPoints, "Out of memory (za).") &&
           GrowArray(&set->curves[c].z2, nPoints, "Out of memory (z2).");
    }
  }
  ok = ok && GrowArray(&set->u, nPoints, "Out of memory (u).");
  if (!ok) {
    SplineSetFree(set);
    return nullptr;
  }
  return set;
}

bool SplineSetSetPoint(SplineSet* set, int i, const double* y) {
  if (!set || i < 1 || i > set->capacity) {
    xvt_scr_beep();
    return false;
  }
  for (int c = 0; c < set->curveCount; ++c) {
    double* za = set->curves[c].za;
    for (int k = set->count + 1; k < i; ++k) za[k] = 0.0;
    za[i] = y[c];
  }
  if (i > set->count) set->count = i;
  set->state = set->count >= 2 ? 1 : 0;
  return true;
}

void SplineSetClosed(SplineSet* set, int16_t closed) {
  if (!set) {
    xvt_scr_beep();
    return;
  }
  // Only a real change invalidates the prepared derivatives, since the end slopes depend on
  // closed.
  if (set->closed == closed) return;
  set->closed = closed;
  set->state = set->count >= 2 ? 1 : 0;
}

bool SplineSetEval(SplineSet* set, double t, double* out) {
  if (!set) {
    xvt_scr_beep();
    return false;
  }
  if (!SplineSetPrepare(set)) return false;
  for (int c = 0; c < set->curveCount; ++c)
    out[c] = SplineSetInterpolate(set->curves[c].za, set->curves[c].z2, set->count, t);
  return true;
}

int SplineSetSegmentOf(const SplineSet* set, double t) {
  if (!set) {
    xvt_scr_beep();
    return 0;
  }
  if (set->state == -1) return 0;
  int klo = 1, khi = set->count;
  // Bisection keeps klo <= t: t = 2.5 with count 4 leaves klo at 2 and returns 1.
  while (khi - klo >= 2) {
    const int k = (khi + klo) >> 1;
    if (k <= t)
      klo = k;
    else
      khi = k;
  }
  return klo - 1 < 0 ? 0 : klo - 1;
}

void SplineSetFree(SplineSet* set) {
  if (!set) {
    xvt_scr_beep();
    return;
  }
  if (set->curves) {
    for (int c = 0; c < set->curveCount; ++c) {
      std::free(set->curves[c].za);
      std::free(set->curves[c].z2);
    }
    std::free(set->curves);
  }
  std::free(set->u);
  set->state = -1;
  std::free(set);
}
