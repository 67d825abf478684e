/*
 * Computes the shared scalar helpers with closed formulas or short loops; none keeps state, and
 * each writes only through the output arrays it is given.
 */
#include "numeric/small_helpers.h"

#include <cmath>

double PolyEval(const double* c, int degree, double x) {
  double v = c[degree];
  for (int k = degree - 1; k >= 0; --k) v = v * x + c[k];
  return v;
}

double IntegerPart(double x) {
  double whole = 0.0;
  std::modf(x, &whole);
  return whole;
}

// floor rather than truncation keeps negative angles in range: -1 becomes -1 + 2 pi.
double NormalizeAngle(double a) { return a - std::floor(a / TWO_PI) * TWO_PI; }

double NormalizeAngleSigned(double a) { return a - std::floor(a / TWO_PI + 0.5) * TWO_PI; }

void MultipleAngleSinCos(double x, int n, double* s, double* c) {
  s[1] = std::sin(x);
  c[1] = std::cos(x);
  for (int k = 2; k <= n; ++k) {
    // Angle-addition formulas build each multiple from the previous one, so only k = 1 calls sin
    // and cos.
    s[k] = s[k - 1] * c[1] + c[k - 1] * s[1];
    c[k] = c[k - 1] * c[1] - s[k - 1] * s[1];
  }
}

double Interpolate3(double y1, double y2, double y3, double n) {
  const double a = y2 - y1;
  const double b = y3 - y2;
  const double c = b - a;
  return (a + b + n * c) * n / 2.0 + y2;
}

double Interpolate3Inverse(double y1, double y2, double y3, double y0) {
  const double d = y3 - y1;
  const double e = 2.0 * (y3 - 2.0 * y2 + y1);
  const double t = y0 - y2;
  double m = t / d;
  // Fixed-point iteration on the quadratic, at most six rounds, stopping once a round moves m by
  // 1e-8 or less.
  for (int i = 0; i < 6; ++i) {
    const double next = t / (m * e + d);
    const bool settled = std::fabs(next - m) <= 1e-8;
    m = next;
    if (settled) break;
  }
  return 2.0 * m;
}

void SphericalToRectangular(const double s[3], double r[3]) {
  const double cl = std::cos(s[1]);
  r[0] = s[2] * cl * std::cos(s[0]);
  r[1] = s[2] * cl * std::sin(s[0]);
  r[2] = s[2] * std::sin(s[1]);
}

void RectangularToSpherical(const double r[3], double s[3]) {
  double lon = std::atan2(r[1], r[0]);
  // atan2 can answer negative; adding 2 pi makes the longitude non-negative.
  if (lon < 0.0) lon += TWO_PI;
  const double radius = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  s[0] = lon;
  s[1] = std::asin(r[2] / radius);
  s[2] = radius;
}
