/*
 * Computes the Moon's geocentric ecliptic longitude, latitude and distance from periodic series,
 * and the Julian Day of a chosen lunar phase. MoonPosition reduces the fundamental arguments and
 * precomputes sines and cosines of their multiples. RowArgument then builds each term's angle from
 * a row of the included tables, scaling terms in the Sun's anomaly by the eccentricity factor E.
 * MoonPhaseJulianDay stands apart: it rounds the lunation fraction to a quarter, takes the mean
 * phase and adds the periodic corrections for that phase. No state is kept between calls.
 */
#include "astro/lunar_theory.h"

#include <cmath>
#include <cstdint>

#include "astro/angle_sum.h"
#include "astro/astro_time.h"
#include "numeric/small_helpers.h"

namespace {
#include "astro/astro_series_tables.inc"

// Polynomials in T, coefficients in degrees starting at the constant term; the five-element arrays
// are evaluated to degree 4, kSunAnomaly to degree 3.
constexpr double kMeanLongitude[5] = {218.3164591, 481267.88134236, -0.0013268, 1.855835e-06, -1.53388e-08};
constexpr double kElongation[5] = {297.8502042, 445267.1115168, -0.00163, 1.831945e-06, -8.84447e-09};
constexpr double kSunAnomaly[4] = {357.5291092, 35999.0502909, -0.0001536, 4.083299e-08};
constexpr double kMoonAnomaly[5] = {134.9634114, 477198.8676313, 0.008997, 1.434741e-05, -6.79717e-08};
constexpr double kLatitudeArgument[5] = {93.2720993, 483202.0175273, -0.0034029, -2.836075e-07, 1.15833e-09};
constexpr double kNode[5] = {125.044555, -1934.1361849, 0.0020762, 2.139449e-06, -1.64973e-08};

// Evaluates in degrees, converts to radians and normalizes, so large multiples of T become a
// usable angle.
double Reduced(const double* c, int degree, double t) {
  return NormalizeAngle(PolyEval(c, degree, t) * DEGREES_TO_RADIANS);
}

// The row's argument over D, M, M', F; a nonzero M multiple scales the
// term by E or E^2.
AngleSum RowArgument(const int32_t* k, const double (&s)[4][5], const double (&c)[4][5], double e) {
  AngleSum arg;
  for (int j = 0; j < 4; ++j) {
    if (k[j] == 0) continue;
    // Only the M column (j == 1) is scaled: k = 1 or -1 takes E, any other multiple E squared, so
    // k = -2 with E = 0.9975 weighs the term by about 0.995.
    const double scale = j != 1 ? 1.0 : (k[j] == 1 || k[j] == -1) ? e : e * e;
    arg.Add(k[j], s[j], c[j], scale);
  }
  return arg;
}

}  // namespace

MoonArguments MoonFundamentalArguments(double t) {
  MoonArguments a;
  a.omega = Reduced(kNode, 4, t);
  a.d = Reduced(kElongation, 4, t);
  a.m = Reduced(kSunAnomaly, 3, t);
  a.mPrime = Reduced(kMoonAnomaly, 4, t);
  a.f = Reduced(kLatitudeArgument, 4, t);
  // E shrinks slowly with T: at T = 1 it is 1 - 0.002516 - 0.0000074 = 0.9974766.
  a.e = 1.0 - 0.002516 * t - 0.0000074 * t * t;
  return a;
}

MoonEcliptic MoonPosition(double t) {
  const double lp = Reduced(kMeanLongitude, 4, t);
  const MoonArguments a = MoonFundamentalArguments(t);
  // Three extra arguments used only by the additive terms applied after the table sums.
  const double a1 = (119.75 + 131.849 * t) * DEGREES_TO_RADIANS;
  const double a2 = (53.09 + 479264.29 * t) * DEGREES_TO_RADIANS;
  const double a3 = (313.45 + 481266.484 * t) * DEGREES_TO_RADIANS;
  // Rows hold multiples of D, M, M' and F up to 4, 2, 4 and 3, in the order RowArgument reads
  // k[0..3].
  double s[4][5] = {}, c[4][5] = {};
  MultipleAngleSinCos(a.d, 4, s[0], c[0]);
  MultipleAngleSinCos(a.m, 2, s[1], c[1]);
  MultipleAngleSinCos(a.mPrime, 4, s[2], c[2]);
  MultipleAngleSinCos(a.f, 3, s[3], c[3]);
  double sumL = 0.0, sumR = 0.0, sumB = 0.0;
  // Fields 4 and 5 of each row are the longitude term (sine, millionths of a degree) and the
  // distance term (cosine, metres), sharing one argument.
  for (const auto& row : kMoonLongitudeDistanceTerms) {
    const AngleSum arg = RowArgument(row, s, c, a.e);
    sumL += row[4] * arg.sine;
    sumR += row[5] * arg.cosine;
  }
  // Latitude rows use only field 4, a sine coefficient in millionths of a degree.
  for (const auto& row : kMoonLatitudeTerms) {
    sumB += row[4] * RowArgument(row, s, c, a.e).sine;
  }
  sumL += 3958.0 * std::sin(a1) + 1962.0 * std::sin(lp - a.f) + 318.0 * std::sin(a2);
  sumB += -2235.0 * std::sin(lp) + 382.0 * std::sin(a3) + 350.0 * std::sin(a1) * std::cos(a.f) +
          127.0 * std::sin(lp - a.mPrime) - 115.0 * std::sin(lp + a.mPrime);
  MoonEcliptic out;
  // 1.7453292519943295e-8 is 0.000001 degrees in radians, the same scale the latitude sum gets
  // below; only negative results are wrapped upward.
  out.lambda = lp + sumL * 1.7453292519943295e-8;
  while (out.lambda < 0.0) out.lambda += TWO_PI;
  out.beta = sumB * 0.000001 * DEGREES_TO_RADIANS;
  // Mean distance in km plus the cosine sum converted from metres.
  out.distance = 385000.56 + sumR * 0.001;
  return out;
}

double MoonPhaseJulianDay(double input) {
  // Truncated toward zero: a negative count keeps a negative fraction, so
  // -283.3 and -283.9 both give the New Moon of lunation -283.
  const double i = std::trunc(input);
  const double f = input - i;
  double phase = 0.0;
  // Rounds the fraction to the nearest quarter: 10.3 gives k = 10.25 (First Quarter), and 10.9
  // gives phase 1.0, so k = 11, the New Moon of the next lunation.
  if (f >= 0.875) phase = 1.0;
  else if (f >= 0.625) phase = 0.75;
  else if (f >= 0.375) phase = 0.5;
  else if (f >= 0.125) phase = 0.25;
  const double k = i + phase;
  // t is k expressed in centuries, used for the slow polynomial and eccentricity terms.
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  // Mean time of the phase, then the Sun's anomaly, Moon's anomaly, argument of latitude and node
  // at that lunation, all in radians.
  double jde = 2451550.09765 + 29.530588853 * k + 0.0001337 * t2 - 0.00000015 * t3 + 0.00000000073 * t4;
  const double r = DEGREES_TO_RADIANS;
  const double m = (2.5534 + 29.10535669 * k - 0.0000218 * t2 - 0.00000011 * t3) * r;
  const double mp = (201.5643 + 385.81693528 * k + 0.0107438 * t2 + 0.00001239 * t3 - 0.000000058 * t4) * r;
  const double ff = (160.7108 + 390.67050274 * k - 0.0016341 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * r;
  const double om = (124.7746 - 1.5637558 * k + 0.0020691 * t2 + 0.00000215 * t3) * r;
  const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;

  // Fourteen further corrections of x[3] days times the sine of an argument linear in k; only the
  // first row has a nonzero t squared term.
  static const double kExtra[14][4] = {
      {299.77, 0.107408, -0.009173, 0.000325}, {251.88, 0.016321, 0, 0.000165}, {251.83, 26.651886, 0, 0.000164},
      {349.42, 36.412478, 0, 0.000126},        {84.66, 18.206239, 0, 0.000110}, {141.74, 53.303771, 0, 0.000062},
      {207.14, 2.453732, 0, 0.000061},         {154.84, 7.306860, 0, 0.000056}, {34.52, 27.261239, 0, 0.000047},
      {207.19, 0.121824, 0, 0.000042},         {291.34, 1.844379, 0, 0.000040}, {161.72, 24.198154, 0, 0.000037},
      {239.56, 25.513099, 0, 0.000035},        {331.55, 3.592518, 0, 0.000023}};
  for (const auto& x : kExtra) jde += x[3] * std::sin((x[0] + x[1] * k + x[2] * t2) * r);

  using std::sin;
  using std::cos;
  // New Moon (phase 0 or 1) and Full Moon share one list of terms and differ only in the
  // coefficients chosen by full.
  if (phase == 0.0 || phase == 1.0 || phase == 0.5) {
    const bool full = phase == 0.5;
    jde += (full ? -0.40614 : -0.40720) * sin(mp) + (full ? 0.17302 : 0.17241) * e * sin(m) +
           (full ? 0.01614 : 0.01608) * sin(2 * mp) + (full ? 0.01043 : 0.01039) * sin(2 * ff) +
           (full ? 0.00734 : 0.00739) * e * sin(mp - m) + (full ? -0.00515 : -0.00514) * e * sin(mp + m) +
           (full ? 0.00209 : 0.00208) * e * e * sin(2 * m) - 0.00111 * sin(mp - 2 * ff) -
           0.00057 * sin(mp + 2 * ff) + 0.00056 * e * sin(2 * mp + m) - 0.00042 * sin(3 * mp) +
           0.00042 * e * sin(m + 2 * ff) + 0.00038 * e * sin(m - 2 * ff) - 0.00024 * e * sin(2 * mp - m) -
           0.00017 * sin(om) - 0.00007 * sin(mp + 2 * m) + 0.00004 * sin(2 * mp - 2 * ff) +
           0.00004 * sin(3 * m) + 0.00003 * sin(mp + m - 2 * ff) + 0.00003 * sin(2 * mp + 2 * ff) -
           0.00003 * sin(mp + m + 2 * ff) + 0.00003 * sin(mp - m + 2 * ff) - 0.00002 * sin(mp - m - 2 * ff) -
           0.00002 * sin(3 * mp + m) + 0.00002 * sin(4 * mp);
  } else {
    // Quarters use their own list of terms plus the W correction.
    jde += -0.62801 * sin(mp) + 0.17172 * e * sin(m) - 0.01183 * e * sin(mp + m) + 0.00862 * sin(2 * mp) +
           0.00804 * sin(2 * ff) + 0.00454 * e * sin(mp - m) + 0.00204 * e * e * sin(2 * m) -
           0.00180 * sin(mp - 2 * ff) - 0.00070 * sin(mp + 2 * ff) - 0.00040 * sin(3 * mp) -
           0.00034 * e * sin(2 * mp - m) + 0.00032 * e * sin(m + 2 * ff) + 0.00032 * e * sin(m - 2 * ff) -
           0.00028 * e * e * sin(mp + 2 * m) + 0.00027 * e * sin(2 * mp + m) - 0.00017 * sin(om) -
           0.00005 * sin(mp - m - 2 * ff) + 0.00004 * sin(2 * mp + 2 * ff) - 0.00004 * sin(mp + m + 2 * ff) +
           0.00004 * sin(mp - 2 * m) + 0.00003 * sin(mp + m - 2 * ff) + 0.00003 * sin(3 * m) +
           0.00002 * sin(2 * mp - 2 * ff) + 0.00002 * sin(mp - m + 2 * ff) - 0.00002 * sin(3 * mp + m);
    const double w = 0.00306 - 0.00038 * e * cos(m) + 0.00026 * cos(mp) - 0.00002 * cos(mp - m) +
                     0.00002 * cos(mp + m) + 0.00002 * cos(2 * ff);
    // W is added at First Quarter and subtracted at Last Quarter (phase 0.75).
    jde += phase == 0.25 ? w : -w;
  }
  return jde;
}
