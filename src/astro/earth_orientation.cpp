/*
 * Gathers the Earth-orientation pieces the astronomy parts share: angle unit factors and marks,
 * nutation in longitude and obliquity, the mean obliquity and the ecliptic-to-equatorial rotation.
 * The functions keep no state between calls; each takes radian angles and returns radians.
 */
#include "astro/earth_orientation.h"

#include <cmath>

#include "astro/angle_sum.h"
#include "astro/astro_time.h"
#include "numeric/small_helpers.h"

namespace {
#include "astro/astro_series_tables.inc"

}  // namespace

double AngleUnitFactor(int32_t mode) {
  switch (mode) {
    case 1: return 57.29577951308232;
    case 2: return 63.66198;
    default: return 1.0;
  }
}

const char* AngleUnitMark(int32_t mode) {
  switch (mode) {
    case 0: return "(R)";
    case 1: return "(D)";
    case 2: return "(G)";
    default: return "";
  }
}

void Nutation(double t, double* longitude, double* obliquity) {
  // Degree polynomials in t for the five arguments, in the order the kNutationTerms rows multiply
  // them through row[0..4].
  static const double coefficients[5][4] = {
      {134.9629814, 477198.8673981, 0.0086972, 1.778e-05},    // M'
      {357.5277233, 35999.05034, -0.0001603, -3.33e-06},      // M
      {93.2719103, 483202.0175381, -0.0036825, 3.056e-06},    // F
      {297.8503631, 445267.11148, -0.0019142, 5.278e-06},     // D
      {125.0445222, -1934.1362608, 0.00207083, 2.22e-06},     // Omega
  };
  // Largest multiple of each argument that MultipleAngleSinCos precomputes; s[j] and c[j] must
  // have room for it.
  static const int kMaxMultiple[5] = {3, 2, 4, 4, 2};
  double s[5][5] = {}, c[5][5] = {};
  double omega = 0.0;
  for (int j = 0; j < 5; ++j) {
    const double x = NormalizeAngle(PolyEval(coefficients[j], 3, t) * DEGREES_TO_RADIANS);
    MultipleAngleSinCos(x, kMaxMultiple[j], s[j], c[j]);
    if (j == 4) omega = x;
  }
  // The leading Omega term, in arcseconds, is evaluated directly, and the table rows are summed on
  // top of it.
  double dpsi = (-17.1996 - 0.01742 * t) * std::sin(omega);
  double deps = (9.2025 + 0.00089 * t) * std::cos(omega);
  for (const auto& row : kNutationTerms) {
    AngleSum arg;
    for (int j = 0; j < 5; ++j)
      if (row[j] != 0) arg.Add(row[j], s[j], c[j]);
    const double sine = arg.sine, cosine = arg.cosine;
    // Fields 5 and 6 are the longitude coefficient in 0.0001 arcseconds and its per-century change
    // in 0.00001; fields 7 and 8 are the obliquity pair, whose time part is skipped whenever field
    // 7 is zero.
    double sc = 0.0001 * row[5];
    if (row[6] != 0) sc += 0.00001 * t * row[6];
    double cc = 0.0;
    if (row[7] != 0) cc = 0.0001 * row[7] + 0.00001 * t * row[8];
    dpsi += sc * sine;
    deps += cc * cosine;
  }
  *longitude = dpsi * ARCSECONDS_TO_RADIANS;
  *obliquity = deps * ARCSECONDS_TO_RADIANS;
}

double MeanObliquity(double t) {
  static const double laskar[11] = {84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67,
                                    -39.05,    7.12,     27.87, 5.79,    2.45};
  // Polynomial of degree 10 in units of 100 centuries, in arcseconds; at t = 0 it is just
  // 84381.448 arcseconds.
  return PolyEval(laskar, 10, t / 100.0) * ARCSECONDS_TO_RADIANS;
}

void EclipticToEquatorial(double lambda, double beta, double epsilon, double* alpha, double* delta) {
  double a = std::atan2(std::sin(lambda) * std::cos(epsilon) * std::cos(beta) - std::sin(beta) * std::sin(epsilon),
                        std::cos(beta) * std::cos(lambda));
  // atan2 returns -pi..pi; shifting negatives puts right ascension in 0..2 pi.
  if (a < 0.0) a += TWO_PI;
  *alpha = a;
  *delta = std::asin(std::sin(beta) * std::cos(epsilon) + std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
}
