// Cubic splines with clamped ends (slope 0, or for a closed set the step
// across the joint), prepared lazily: any number of point changes costs one
// tridiagonal solve per curve at the next evaluation, each evaluation then a
// bisection. A Spline is one curve y(x) through knots set one by one (its
// arrays grow with the knots); a SplineSet is a fixed number of curves over
// the point index 1, 2, 3 ... sharing one work array.
//
// Failures end nothing: an allocation that fails or two knots with the same
// x record their text with NrError (numeric_storage.h) and the operation
// answers failure (false, 0.0 or out unchanged).
#pragma once

#include <cstdint>

struct Spline {
  double* xa = nullptr;  // [0..capacity], knots from index 1
  double* ya = nullptr;
  double* y2 = nullptr;
  double yp1 = 0.0, ypn = 0.0;
  int count = 0;
  int capacity = 0;
  int state = 0;  // 0 fewer than 2 knots, 1 needs preparing, 2 prepared, -1 released
  double* u = nullptr;
};

struct SplineCurve {
  double* za = nullptr;  // [0..capacity], ordinates at abscissae 1..count
  double* z2 = nullptr;
  double yp1 = 0.0, ypn = 0.0;
};

struct SplineSet {
  SplineCurve* curves = nullptr;
  int curveCount = 0;
  int count = 0;
  int state = 0;
  double* u = nullptr;
  int16_t closed = 0;
  int capacity = 0;
};

inline constexpr int SPLINE_MAX_POINTS = 1 << 26;

Spline* SplineNew();
// Knot i (>= 1) = (x, y); knots between the old count and i become (0, 0).
bool SplineSetPoint(Spline* s, int i, double x, double y);
// The value at x; 0.0 when the spline cannot be prepared or evaluated.
double SplineEval(Spline* s, double x);
void SplineFree(Spline* s);

// Null when the sizes are out of range or memory is short.
SplineSet* SplineSetNew(int nPoints, int nCurves);
// Point i (1..capacity) of every curve = y[c].
bool SplineSetSetPoint(SplineSet* set, int i, const double* y);
void SplineSetClosed(SplineSet* set, int16_t closed);
// out[c] = curve c at t; out unchanged (false) when it cannot be prepared.
bool SplineSetEval(SplineSet* set, double t, double* out);
// The 0-based interval [k, k + 1] of the point index holding t (k - 1).
int SplineSetSegmentOf(const SplineSet* set, double t);
void SplineSetFree(SplineSet* set);

// The computations, over arrays indexed from 1 (x strictly increasing).
void SplineSecondDerivatives(const double* x, const double* y, int n, double yp1, double ypn,
                             double* y2, double* u);
// False (with the failure recorded) for two knots of equal x at the interval.
bool SplineInterpolate(const double* xa, const double* ya, const double* y2, int n, double x,
                       double* y);
void SplineSetSecondDerivatives(const double* y, int n, double yp1, double ypn, double* y2,
                                double* u);
double SplineSetInterpolate(const double* za, const double* z2, int n, double t);
