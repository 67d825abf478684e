/*
 * Computes local clock times of moonrise and moonset by refining interpolated Moon positions, and
 * of sunrise and sunset with a solar chain that works in degrees. MoonRiseSet turns the date into
 * Julian centuries and samples the Moon one day apart through MoonTriple. It passes the three
 * equatorial positions to RiseTransitSet, which refines transit, rise and set as fractions of a
 * day and reports edge cases as flags. SunRiseSet converts its radian place to degrees. SunriseUtc
 * and SunsetUtc share SolarEventUtc, which estimates the event once and then re-evaluates
 * declination and equation of time at that estimate.
 */
#include "astro/rise_set.h"

#include <cmath>

#include "astro/astro_time.h"
#include "astro/earth_orientation.h"
#include "astro/lunar_theory.h"
#include "numeric/small_helpers.h"

namespace {

constexpr double kSiderealPerDay = 6.300388092591991;    // 360.985647 degrees in radians
// Equals 1/36525; it spaces the three Moon samples and steps MoonRiseSet back to the previous day.
constexpr double kOneDay = 2.7378507871321012e-5;        // Julian centuries
// Multiplying deltaT seconds by this gives centuries, so td is t shifted by deltaT.
constexpr double kSecondsToCenturies = 3.168808781402895e-10;
constexpr double kRadToDeg = 57.29577951308232;

struct Equatorial {
  double alpha, delta;
};

Equatorial MoonEquatorial(double t, double epsilon) {
  const MoonEcliptic m = MoonPosition(t);
  Equatorial e{};
  EclipticToEquatorial(m.lambda, m.beta, epsilon, &e.alpha, &e.delta);
  return e;
}

// The three samples, one day before td, at td and one day after, are the points RiseTransitSet
// interpolates, in that order.
void MoonTriple(double td, double epsilon, Equatorial out[3]) {
  out[0] = MoonEquatorial(td - kOneDay, epsilon);
  out[1] = MoonEquatorial(td, epsilon);
  out[2] = MoonEquatorial(td + kOneDay, epsilon);
}

double SinDeg(double d) { return std::sin(d * DEGREES_TO_RADIANS); }
double CosDeg(double d) { return std::cos(d * DEGREES_TO_RADIANS); }

// Latitude and declination are in degrees and the angle comes back in radians. The negated range
// test also rejects NaN. An x outside [-1, 1] means the Sun stays above or below the event
// altitude all day, and the result is false.
bool HourAngle(double latitude, double declination, double* angle) {
  const double latRad = latitude * DEGREES_TO_RADIANS;
  const double decRad = declination * DEGREES_TO_RADIANS;
  const double x = std::cos(1.5853349194640094) / (std::cos(latRad) * std::cos(decRad)) -
                   std::tan(latRad) * std::tan(decRad);
  if (!(x >= -1.0 && x <= 1.0)) return false;
  *angle = std::acos(x);
  return true;
}

// The rise (sign +1) or set (-1) time in minutes, refined once at the first
// estimate.
bool SolarEventUtc(double julianDay, double latitude, double longitude, int sign, double* minutes) {
  const double t = SolarCenturies(julianDay);
  double h = 0.0;
  if (!HourAngle(latitude, SunDeclination(t), &h)) return false;
  // 720 is noon in minutes, and each degree of longitude is 4 minutes, with west positive. For
  // example, longitude 15, h of 90 degrees and an equation of time of 0 give a rise at 720 +
  // 4*(15-90) = 420 minutes.
  const double first = 720.0 + 4.0 * (longitude - sign * h * kRadToDeg) - EquationOfTime(t);
  // first/1440 turns the estimate into a fraction of a day added to the input Julian day, so the
  // second pass evaluates the Sun at the estimated instant.
  const double t2 = SolarCenturies(SolarJulianDayFromCenturies(t) + first / 1440.0);
  if (!HourAngle(latitude, SunDeclination(t2), &h)) return false;
  *minutes = 720.0 + 4.0 * (longitude - sign * h * kRadToDeg) - EquationOfTime(t2);
  return true;
}

}  // namespace

// Each time is a day fraction m, refined from an estimate built on the middle position. The
// transit is corrected by the hour angle alone, while rise and set are corrected by the altitude
// error against h0. Angles are in radians and longitude is west positive.
void RiseTransitSet(double t, double deltaT, double alpha1, double delta1, double alpha2, double delta2,
                    double alpha3, double delta3, double h0, double longitude, double latitude, double* rise,
                    double* transit, double* set, int32_t* flags) {
  int32_t f = 0;
  // Unwraps the outer right ascensions around the middle one, so the interpolation does not jump
  // across the 0 to 2 pi seam.
  alpha1 = alpha2 + NormalizeAngleSigned(alpha1 - alpha2);
  alpha3 = alpha2 + NormalizeAngleSigned(alpha3 - alpha2);
  const double theta0 = GreenwichMeanSiderealTime(t);
  const double cosH0 = (std::sin(h0) - std::sin(latitude) * std::sin(delta2)) / (std::cos(latitude) * std::cos(delta2));
  double m[3];
  // Transit estimate, wrapped into [0, 1). For example, alpha2 1.0, longitude 0.5 and theta0 2.0
  // give -0.0796, which becomes 0.9204.
  m[0] = (alpha2 + longitude - theta0) / TWO_PI;
  if (m[0] < 0.0) m[0] += 1.0;
  // Continuing the example with cosH0 0.5, h is pi/3, a sixth of a day, so rise is 0.7537 and set
  // is 1.0871; the set is later wrapped to 0.0871.
  if (std::fabs(cosH0) <= 1.0) {
    const double h = std::acos(cosH0);
    m[1] = m[0] - h / TWO_PI;
    m[2] = m[0] + h / TWO_PI;
  } else if (cosH0 < -1.0) {
    m[1] = m[0] - 0.5;
    m[2] = m[0] + 0.5;
    f |= ALWAYS_ABOVE;
  } else {
    // The object stays below h0, so all three share the transit estimate.
    m[1] = m[2] = m[0];
    f |= ALWAYS_BELOW;
  }
  if (m[1] < 0.0) m[1] += 1.0;
  if (m[2] > 1.0) m[2] -= 1.0;
  // Either always-flag limits refinement to the transit alone.
  const int events = f != 0 ? 1 : 3;
  // All events share this counter, so the 100-step limit bounds the whole refinement, not each
  // event.
  int counter = 0;
  for (int k = 0; k < events; ++k) {
    for (;;) {
      const double theta = theta0 + kSiderealPerDay * m[k];
      // deltaT seconds become a day fraction, which gives the interpolation argument n.
      const double n = m[k] + deltaT / 86400.0;
      const double alpha = Interpolate3(alpha1, alpha2, alpha3, n);
      const double hAngle = NormalizeAngleSigned(theta - longitude - alpha);
      double dm;
      if (k == 0) {
        dm = -hAngle / TWO_PI;
      } else {
        const double delta = Interpolate3(delta1, delta2, delta3, n);
        const double alt = std::asin(std::sin(latitude) * std::sin(delta) +
                                     std::cos(latitude) * std::cos(delta) * std::cos(hAngle));
        // Corrects m by the altitude error alt - h0, divided by the rate set by declination,
        // latitude and hour angle.
        dm = std::cos(alt) * (alt - h0) / (TWO_PI * std::cos(delta) * std::cos(latitude) * std::sin(hAngle));
      }
      m[k] += dm;
      // 0.0002 of a day is about 17 seconds.
      if (std::fabs(dm) <= 0.0002) break;
      if (counter++ >= 100) break;
    }
  }
  // Reaching the step limit marks both rise and set as missing.
  if (counter > 99) f |= RISE_NONE | SET_NONE;
  // Only ordinary events are wrapped back into the day, with flags saying which side they left.
  // For example, a set refined to 1.02 becomes 0.02 with SET_AFTER_DAY.
  if (f == 0) {
    if (m[1] > 1.0) { m[1] -= 1.0; f |= RISE_AFTER_DAY; }
    else if (m[1] < 0.0) { m[1] += 1.0; f |= RISE_BEFORE_DAY; }
    if (m[2] > 1.0) { m[2] -= 1.0; f |= SET_AFTER_DAY; }
    else if (m[2] < 0.0) { m[2] += 1.0; f |= SET_BEFORE_DAY; }
  }
  *rise = m[1] * TWO_PI;
  *transit = m[0] * TWO_PI;
  *set = m[2] * TWO_PI;
  *flags = f;
}

// parallax is in radians; the result is the h0 that RiseTransitSet compares with altitudes.
double MoonStandardAltitude(double parallax) { return 0.7275 * parallax - 0.009890780871051864; }

double RadiansToHours(double angle) { return angle * 3.819718634205488 + 0.00833333333; }

void MoonRiseSet(int32_t year, int32_t month, int32_t day, double latitude, double longitude, double tz,
                 double* riseHour, double* setHour, int32_t* flags) {
  // Adding tz hours turns local midnight of the date into universal time.
  const double jd = JulianDayFromDate(CalendarDate{year, month, static_cast<double>(day)}) + tz / 24.0;
  double t = JulianCenturiesFromJ2000(jd);
  const double deltaT = DeltaT(t);
  double td = t + deltaT * kSecondsToCenturies;
  const double epsilon = MeanObliquity(t);
  const MoonEcliptic now = MoonPosition(t);
  // The arcsine of 6378.14 over the Moon's distance is the parallax. It is taken once, for the
  // requested day, and reused for the earlier day.
  const double h0 = MoonStandardAltitude(std::asin(6378.14 / now.distance));
  Equatorial eq[3];
  MoonTriple(td, epsilon, eq);
  double r1 = 0.0, transit = 0.0, s1 = 0.0;
  int32_t f1 = 0;
  RiseTransitSet(t, deltaT, eq[0].alpha, eq[0].delta, eq[1].alpha, eq[1].delta, eq[2].alpha, eq[2].delta, h0,
                 longitude, latitude, &r1, &transit, &s1, &f1);
  double rise = r1, set = s1;
  int32_t f = f1;
  // When this day's rise falls past its end, the rise comes from the earlier day and the set stays
  // from this day.
  if (f1 & RISE_AFTER_DAY) {
    // This day's rise fell into the next day: take the previous day's.
    t -= kOneDay;
    td = t + deltaT * kSecondsToCenturies;
    MoonTriple(td, epsilon, eq);
    double r2 = 0.0, s2 = 0.0;
    int32_t f2 = 0;
    RiseTransitSet(t, deltaT, eq[0].alpha, eq[0].delta, eq[1].alpha, eq[1].delta, eq[2].alpha, eq[2].delta, h0,
                   longitude, latitude, &r2, &transit, &s2, &f2);
    // Flags are replaced outright. RISE_NONE is set only when the earlier rise differs from this
    // day's by more than 3 radians and lies more than 0.0034 radians from 2 pi; otherwise every
    // flag is cleared.
    f = (std::fabs(r2 - r1) > 3.0 && std::fabs(r2 - TWO_PI) > 0.0034) ? RISE_NONE : 0;
    rise = r2;
    set = s1;
  } else {
    if (f & RISE_BEFORE_DAY) f = RISE_NONE;
    if (f & SET_BEFORE_DAY) f = SET_NONE;
    if (f & SET_AFTER_DAY) f = SET_NONE;
  }
  *flags = f;
  *riseHour = (f & RISE_NONE) ? 0.0 : RadiansToHours(rise);
  *setHour = (f & SET_NONE) ? 0.0 : RadiansToHours(set);
}

// Julian day at 0h of a Gregorian date, with January and February counted as months 13 and 14 of
// the previous year. For 2000-01-01: year 1999, month 13, a 19, b -13, giving 2452653 + 428 + 1 -
// 13 - 1524.5 = 2451544.5.
double SolarJulianDay(int32_t year, int32_t month, int32_t day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int32_t a = year / 100;
  const int32_t b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

double SolarCenturies(double julianDay) { return (julianDay - 2451545.0) / 36525.0; }
double SolarJulianDayFromCenturies(double t) { return t * 36525.0 + 2451545.0; }

// Degrees, wrapped into [0, 360].
double SunGeometricMeanLongitude(double t) {
  double l0 = 280.46646 + t * (36000.76983 + 0.0003032 * t);
  while (l0 > 360.0) l0 -= 360.0;
  while (l0 < 0.0) l0 += 360.0;
  return l0;
}

double SunGeometricMeanAnomaly(double t) { return 357.52911 + t * (35999.05029 - 0.0001537 * t); }
double EarthOrbitEccentricity(double t) { return 0.016708634 - t * (0.000042037 + 0.0000001267 * t); }

double SunEquationOfCenter(double t) {
  const double m = SunGeometricMeanAnomaly(t);
  return SinDeg(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) + SinDeg(2 * m) * (0.019993 - 0.000101 * t) +
         SinDeg(3 * m) * 0.000289;
}

double SunTrueLongitude(double t) { return SunGeometricMeanLongitude(t) + SunEquationOfCenter(t); }

double SunApparentLongitude(double t) {
  return SunTrueLongitude(t) - 0.00569 - 0.00478 * SinDeg(125.04 - 1934.136 * t);
}

double SolarMeanObliquity(double t) {
  return 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - 0.001813 * t))) / 60.0) / 60.0;
}

double SolarObliquityCorrected(double t) { return SolarMeanObliquity(t) + 0.00256 * CosDeg(125.04 - 1934.136 * t); }

double SunDeclination(double t) {
  return std::asin(SinDeg(SolarObliquityCorrected(t)) * SinDeg(SunApparentLongitude(t))) * kRadToDeg;
}

// Returns minutes: radians become degrees, at 4 minutes per degree. y is tan squared of half the
// corrected obliquity.
double EquationOfTime(double t) {
  const double epsilon = SolarObliquityCorrected(t);
  const double l0 = SunGeometricMeanLongitude(t) * DEGREES_TO_RADIANS;
  const double e = EarthOrbitEccentricity(t);
  const double m = SunGeometricMeanAnomaly(t) * DEGREES_TO_RADIANS;
  double y = std::tan(epsilon * DEGREES_TO_RADIANS / 2.0);
  y *= y;
  const double eq = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                    0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
  return eq * kRadToDeg * 4.0;
}

bool SunriseUtc(double julianDay, double latitude, double longitude, double* minutes) {
  return SolarEventUtc(julianDay, latitude, longitude, 1, minutes);
}

bool SunsetUtc(double julianDay, double latitude, double longitude, double* minutes) {
  return SolarEventUtc(julianDay, latitude, longitude, -1, minutes);
}

int SunRiseSet(int32_t year, int32_t month, int32_t day, double latitude, double longitude, double tz,
               double* riseHour, uint16_t* riseValid, double* setHour, uint16_t* setValid) {
  const double jd = SolarJulianDay(year, month, day);
  // Latitude and longitude arrive in radians; the solar chain works in degrees.
  const double lat = latitude * kRadToDeg;
  const double lon = longitude * kRadToDeg;
  // Clock hours are brought into 0..24: far from the zone's meridian an
  // event would otherwise read as a negative hour or one past midnight.
  const auto clock = [](double h) { return h - 24.0 * std::floor(h / 24.0); };
  // minutes is reused by both calls, and each hour is read only after its own call succeeds.
  double minutes = 0.0;
  *riseValid = SunriseUtc(jd, lat, lon, &minutes) ? 1 : 0;
  *riseHour = *riseValid ? clock(minutes / 60.0 - tz) : 0.0;
  *setValid = SunsetUtc(jd, lat, lon, &minutes) ? 1 : 0;
  *setHour = *setValid ? clock(minutes / 60.0 - tz) : 0.0;
  return 1;
}
