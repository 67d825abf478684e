// The astronomy series against the worked values they are known by and
// against independent libraries (erfa, ephem) at a spread of instants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/astro_time.h"
#include "astro/earth_orientation.h"
#include "astro/lunar_theory.h"
#include "astro/rise_set.h"
#include "numeric/small_helpers.h"
#include "testsupport/python_oracle.h"

namespace {

// Degrees per radian, 180 / pi.
constexpr double kRad = 57.29577951308232;
// Radians per arcsecond, pi / 648000.
constexpr double kArcsec = 4.84813681109536e-6;

TEST(AstroTime, JulianDaysOfKnownDates) {
  struct Case { int y, m; double d, jd; };
  // JD 0 falls on 4712 BC January 1.5. Julian 1582 October 4 and Gregorian October 15 are
  // consecutive days. October 5, inside the dropped days, is read on the Gregorian calendar, ten
  // days before the 15th.
  const Case cases[] = {
      {2000, 1, 1.5, 2451545.0},   {1957, 10, 4.81, 2436116.31}, {-4712, 1, 1.5, 0.0},
      {1582, 10, 4, 2299159.5},    {1582, 10, 15, 2299160.5},    {1582, 10, 5, 2299150.5},
  };
  for (const Case& c : cases) EXPECT_NEAR(JulianDayFromDate({c.y, c.m, c.d}), c.jd, 1e-9) << c.y << "-" << c.m;
  // 12:30:36 adds 0.5 / 24 of a day for the half hour past noon and 36 / 86400 for the seconds.
  EXPECT_NEAR(JulianDayFromDateTime({2000, 1, 1, 12, 30, 36.0}), 2451545.0 + 0.5 / 24 + 36.0 / 86400, 1e-9);
  // A Julian century is 36525 days.
  EXPECT_DOUBLE_EQ(JulianCenturiesFromJ2000(2451545.0 + 36525.0), 1.0);
}

TEST(AstroTime, JulianDaysMatchErfaForGregorianDates) {
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import erfa
for y, m, d in [(1600,3,1),(1900,2,28),(1988,6,19),(2024,2,29),(2100,12,31),(3000,7,4)]:
    a, b = erfa.cal2jd(y, m, d)
    print(repr(a + b))
)");
  // erfa.cal2jd returns the day in two parts, which the script sums; the dates include a century
  // year with no leap day, a leap day and dates far from J2000.
  ASSERT_EQ(ref.size(), 6u);
  const int dates[6][3] = {{1600, 3, 1}, {1900, 2, 28}, {1988, 6, 19}, {2024, 2, 29}, {2100, 12, 31}, {3000, 7, 4}};
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(JulianDayFromDate({dates[i][0], dates[i][1], double(dates[i][2])}), ref[i]);
}

TEST(AstroTime, DeltaTBranches) {
  struct Case { double year, seconds; };
  const Case cases[] = {{2000, 62.4}, {1992, 58.0}, {1620, 124.0}, {1000, 1625.6}, {2100, 258.3}};
  // DeltaT takes centuries from 2000, so 1620 is passed as -3.8; each case lands in a different
  // branch, checked to 0.05 s.
  for (const Case& c : cases) EXPECT_NEAR(DeltaT((c.year - 2000) / 100), c.seconds, 0.05) << c.year;
}

TEST(AstroTime, SiderealTimeMatchesErfa) {
  const double t = JulianCenturiesFromJ2000(2446895.5);
  // At JD 2446895.5 (0h UT) the mean sidereal time is 197.693195 degrees.
  EXPECT_NEAR(GreenwichMeanSiderealTime(t) * kRad, 197.693195, 1e-6);
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import erfa
for jd in [2415020.5, 2446895.5, 2451545.0, 2460000.25, 2488069.5]:
    print(repr(erfa.gmst82(jd, 0.0)))
)");
  ASSERT_EQ(ref.size(), 5u);
  const double jds[5] = {2415020.5, 2446895.5, 2451545.0, 2460000.25, 2488069.5};
  // The result is kept in 0..2pi, so it is compared with erfa's through NormalizeAngleSigned to
  // allow for a whole turn between them.
  for (int i = 0; i < 5; ++i) {
    const double g = GreenwichMeanSiderealTime(JulianCenturiesFromJ2000(jds[i]));
    EXPECT_GE(g, 0.0);
    EXPECT_LT(g, TWO_PI);
    EXPECT_NEAR(NormalizeAngleSigned(g - ref[i]), 0.0, 1e-8) << jds[i];
  }
}

TEST(AstroTime, BaseYearRule) {
  // Mode 1 counts days from J2000, so pin 0 is JD 2451545 and JD 2451550 is pin 5; mode 0 passes
  // the Julian Day through.
  EXPECT_EQ(JulianDayFromPin(0.0, 1), 2451545.0);
  EXPECT_EQ(JulianDayFromPin(2451545.0, 0), 2451545.0);
  EXPECT_EQ(JulianDayFromPin(7.0, 5), 7.0);  // unknown modes read as "4712 BC"
  EXPECT_EQ(PinFromJulianDay(2451550.0, 1), 5.0);
}

TEST(EarthOrientation, NutationAndObliquityWorkedValues) {
  double dpsi = 0, deps = 0;
  // At T = 0, nutation is -13.923 arcseconds in longitude and -5.774 in obliquity, checked to 1.5
  // milliarcseconds.
  Nutation(0.0, &dpsi, &deps);
  EXPECT_NEAR(dpsi / kArcsec, -13.923, 0.0015);
  EXPECT_NEAR(deps / kArcsec, -5.774, 0.0015);
  Nutation(-0.127296372348, &dpsi, &deps);
  EXPECT_NEAR(dpsi / kArcsec, -3.788, 0.0015);
  EXPECT_NEAR(deps / kArcsec, 9.443, 0.0015);
  // 84381.448 arcseconds is 23 degrees 26 minutes 21.448 seconds.
  EXPECT_NEAR(MeanObliquity(0.0) / kArcsec, 84381.448, 1e-6);
}

TEST(EarthOrientation, NutationAndObliquityMatchErfa) {
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import erfa
for jd in [2378497.0, 2433282.5, 2446895.5, 2451545.0, 2469807.5, 2488069.5]:
    dp, de = erfa.nut80(jd, 0.0)
    print(repr(dp), repr(de), repr(erfa.obl80(jd, 0.0)))
)");
  // Three numbers per date in print order (longitude nutation, obliquity nutation, obliquity),
  // hence ref[3 * i + k].
  ASSERT_EQ(ref.size(), 18u);
  const double jds[6] = {2378497.0, 2433282.5, 2446895.5, 2451545.0, 2469807.5, 2488069.5};
  for (int i = 0; i < 6; ++i) {
    const double t = JulianCenturiesFromJ2000(jds[i]);
    double dpsi = 0, deps = 0;
    Nutation(t, &dpsi, &deps);
    // The 63-term truncation leaves out terms below 0.0003" each.
    EXPECT_NEAR(dpsi, ref[3 * i], 0.01 * kArcsec) << jds[i];
    EXPECT_NEAR(deps, ref[3 * i + 1], 0.01 * kArcsec) << jds[i];
    // Laskar's and Lieske's obliquities agree closely within a few centuries.
    EXPECT_NEAR(MeanObliquity(t), ref[3 * i + 2], 0.05 * kArcsec) << jds[i];
  }
}

TEST(EarthOrientation, EclipticToEquatorialAgreesWithARotation) {
  double alpha = 1, delta = 1;
  // The point at zero longitude and latitude maps to itself whatever the obliquity.
  EclipticToEquatorial(0.0, 0.0, 0.4, &alpha, &delta);
  EXPECT_EQ(alpha, 0.0);
  EXPECT_EQ(delta, 0.0);
  const double eps = MeanObliquity(0.0);
  for (double lambda : {0.3, 1.9, 3.5, 5.9}) {
    for (double beta : {-0.7, 0.0, 0.2}) {
      // The ecliptic unit vector turned about the x axis by epsilon.
      const double x = std::cos(beta) * std::cos(lambda);
      const double y0 = std::cos(beta) * std::sin(lambda), z0 = std::sin(beta);
      const double y = y0 * std::cos(eps) - z0 * std::sin(eps);
      const double z = y0 * std::sin(eps) + z0 * std::cos(eps);
      EclipticToEquatorial(lambda, beta, eps, &alpha, &delta);
      EXPECT_NEAR(alpha, NormalizeAngle(std::atan2(y, x)), 1e-12);
      EXPECT_NEAR(delta, std::asin(z), 1e-12);
    }
  }
  // An angle unit of 7 falls back to a factor of 1.
  EXPECT_EQ(AngleUnitFactor(2), 63.66198);
  EXPECT_EQ(AngleUnitFactor(7), 1.0);
}

TEST(LunarTheory, WorkedPositionAndPhases) {
  // T = -0.077221081451 gives longitude 133.162660 degrees, latitude -3.229127 degrees and
  // distance 368409.68 km.
  const MoonEcliptic m = MoonPosition(-0.077221081451);
  EXPECT_NEAR(m.lambda * kRad, 133.162660, 2e-6);
  EXPECT_NEAR(m.beta * kRad, -3.229127, 2e-6);
  EXPECT_NEAR(m.distance, 368409.68, 0.01);
  // Count 0 gives JDE 2451550.26025 and count -283 gives 2443192.65117.
  EXPECT_NEAR(MoonPhaseJulianDay(-283), 2443192.65117, 1e-5);
  EXPECT_NEAR(MoonPhaseJulianDay(0), 2451550.26025, 1e-5);
  // A count of 12.9 lands on the same instant as lunation 13.
  EXPECT_DOUBLE_EQ(MoonPhaseJulianDay(12.9), MoonPhaseJulianDay(13));
  // A negative count keeps a negative fraction: the New Moon of its own lunation.
  EXPECT_NEAR(MoonPhaseJulianDay(-283.3), 2443192.65117, 1e-5);
  EXPECT_NEAR(MoonPhaseJulianDay(-283.9), 2443192.65117, 1e-5);
}

TEST(LunarTheory, NegativeFractionalCyclesGiveTheNewMoonOfTheirLunation) {
  // ephem's New Moon nearest the mean one of the truncated lunation.
  const double cycles[] = {-283.3, -283.9, -0.2, -0.6, -12.25, -150.5, -1000.8};
  // ephem searches from five days before 2451550.1 + 29.530588853 k for the truncated count k, so
  // it finds that lunation's New Moon; its dates count from JD 2415020.
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import ephem, math
for c in [-283.3, -283.9, -0.2, -0.6, -12.25, -150.5, -1000.8]:
    k = math.trunc(c)
    d = ephem.Date(2451550.1 + 29.530588853 * k - 2415020.0 - 5)
    print(repr(float(ephem.next_new_moon(d)) + 2415020.0))
)");
  ASSERT_EQ(ref.size(), std::size(cycles));
  for (size_t i = 0; i < std::size(cycles); ++i) {
    const double jde = MoonPhaseJulianDay(cycles[i]);
    // MoonPhaseJulianDay gives dynamical time; subtracting DeltaT seconds over 86400 gives the
    // universal time ephem reports, checked to two minutes.
    const double ut = jde - DeltaT(JulianCenturiesFromJ2000(jde)) / 86400.0;
    EXPECT_NEAR(ut, ref[i], 2.0 / 1440) << cycles[i];
  }
}

TEST(LunarTheory, PositionAndPhasesMatchEphem) {
  // ephem's apparent geocentric place, turned to the ecliptic of date, less
  // our nutation in longitude (our longitude is geometric, mean equinox of date).
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import ephem, math
for jd in [2415020.5, 2440000.5, 2448724.5, 2455000.25, 2462000.75]:
    # Our T is dynamical time: give ephem the universal time of that instant.
    d = ephem.Date(jd - 2415020.0)
    d = ephem.Date(d - ephem.delta_t(d) / 86400.0)
    m = ephem.Moon(d)
    e = ephem.Ecliptic(ephem.Equatorial(m.g_ra, m.g_dec, epoch=d), epoch=d)
    print(repr(float(e.lon)), repr(float(e.lat)), repr(m.earth_distance * 149597870.7))
for k in [0, 10, 100, 500, -300]:
    d = ephem.Date(2451550.26 + 29.530588853 * k - 2415020.0 - 2)
    print(repr(float(ephem.next_new_moon(d)) + 2415020.0))
    print(repr(float(ephem.next_full_moon(d)) + 2415020.0))
)");
  // Five dates times three numbers, then five counts times a New and a Full Moon: 15 + 10 = 25
  // values, so the phases start at ref[15].
  ASSERT_EQ(ref.size(), 25u);
  const double jds[5] = {2415020.5, 2440000.5, 2448724.5, 2455000.25, 2462000.75};
  for (int i = 0; i < 5; ++i) {
    const double t = JulianCenturiesFromJ2000(jds[i]);
    const MoonEcliptic m = MoonPosition(t);
    double dpsi = 0, deps = 0;
    Nutation(t, &dpsi, &deps);
    // ephem's place is apparent (aberration ~0.0002 rad at most for the Moon's light time).
    EXPECT_NEAR(NormalizeAngleSigned(m.lambda + dpsi - ref[3 * i]) * kRad, 0.0, 0.01) << i;
    EXPECT_NEAR((m.beta - ref[3 * i + 1]) * kRad, 0.0, 0.01) << jds[i];
    EXPECT_NEAR(m.distance, ref[3 * i + 2], 30.0) << jds[i];
  }
  const int ks[5] = {0, 10, 100, 500, -300};
  for (int i = 0; i < 5; ++i) {
    for (int full = 0; full < 2; ++full) {
      if (ks[i] < 0 && full) continue;  // a negative fraction always selects the New Moon
      // Adding 0.5 to the count asks for the Full Moon of the same lunation.
      const double jde = MoonPhaseJulianDay(ks[i] + 0.5 * full);
      const double ut = jde - DeltaT(JulianCenturiesFromJ2000(jde)) / 86400.0;
      EXPECT_NEAR(ut, ref[15 + 2 * i + full], 2.0 / 1440) << ks[i] << (full ? " full" : " new");
    }
  }
}

TEST(RiseSet, SunWorkedValues) {
  struct Case { int y, m, d; double lat, lon, tz, rise, set; };
  // 40 N at longitude 105 in zone 7 rises at 4.5231 and sets at 19.5397 clock hours; 0 N, 0 E
  // rises at 5.9690 and sets at 18.0919.
  const Case cases[] = {{2000, 6, 21, 40, 105, 7, 4.5231, 19.5397}, {2000, 6, 21, 0, 0, 0, 5.9690, 18.0919}};
  for (const Case& c : cases) {
    double rise = 0, set = 0;
    uint16_t rv = 0, sv = 0;
    EXPECT_EQ(SunRiseSet(c.y, c.m, c.d, c.lat / kRad, c.lon / kRad, c.tz, &rise, &rv, &set, &sv), 1);
    EXPECT_EQ(rv, 1);
    EXPECT_EQ(sv, 1);
    EXPECT_NEAR(rise, c.rise, 1e-4);
    EXPECT_NEAR(set, c.set, 1e-4);
  }
  for (int month : {6, 12}) {
    double rise = 9, set = 9;
    uint16_t rv = 1, sv = 1;
    // At 70 degrees north the Sun neither rises nor sets at either solstice, and both times and
    // both valid flags are written as 0.
    SunRiseSet(2000, month, 21, 70 / kRad, 0, 0, &rise, &rv, &set, &sv);
    EXPECT_EQ(rv + sv, 0);
    EXPECT_EQ(rise + set, 0.0);
  }
  // Far east of its zone's meridian the set comes after midnight UTC: the
  // clock hour stays in 0..24.
  double rise = 0, set = 0;
  uint16_t rv = 0, sv = 0;
  SunRiseSet(2000, 6, 21, 0, -170 / kRad, 0, &rise, &rv, &set, &sv);
  EXPECT_GE(set, 0.0);
  EXPECT_LT(set, 24.0);
  // 170 degrees is 170 / 15 = 11.33 hours, so the equator's 18.0919 moves to about 6.76; the
  // 24-hour term applies only when that difference is negative.
  EXPECT_NEAR(set, 18.0919 - 170.0 / 15.0 + 24.0 * (18.0919 - 170.0 / 15.0 < 0), 0.05);
  // SolarJulianDay counts from midnight and reads 1582 October 4 on the Gregorian calendar, ten
  // days before JulianDayFromDate's 2299159.5.
  EXPECT_EQ(SolarJulianDay(2000, 1, 1), 2451544.5);
  EXPECT_EQ(SolarJulianDay(1582, 10, 4), 2299149.5);
}

TEST(RiseSet, SunMatchesEphem) {
  // Places: (lat, lon east) in degrees; ephem with the Sun's centre at -0:50.
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import ephem
for lat, lon, date in [(51.48, 0.0, '2021/3/20'), (-33.9, 151.2, '2022/12/1'), (64.1, -21.9, '2023/9/5'), (19.4, -99.1, '2024/1/15')]:
    o = ephem.Observer(); o.lat = str(lat); o.lon = str(lon); o.date = date; o.pressure = 0; o.horizon = '-0:50'
    o.date = ephem.Date(ephem.Date(date) - lon / 360.0)
    s = ephem.Sun()
    r = o.next_rising(s, use_center=True); t = o.next_setting(s, use_center=True)
    base = ephem.Date(date)
    print(repr((r - base) * 24), repr((t - base) * 24))
)");
  // Two numbers per place, rise and set, in hours after 0h UT of the date; ephem starts its search
  // at the place's local midnight, date - lon / 360.
  ASSERT_EQ(ref.size(), 8u);
  const double places[4][5] = {{51.48, 0.0, 2021, 3, 20}, {-33.9, 151.2, 2022, 12, 1}, {64.1, -21.9, 2023, 9, 5},
                               {19.4, -99.1, 2024, 1, 15}};
  for (int i = 0; i < 4; ++i) {
    double rise = 0, set = 0;
    uint16_t rv = 0, sv = 0;
    // Our longitudes are west positive; tz 0 gives universal time.
    SunRiseSet(int(places[i][2]), int(places[i][3]), int(places[i][4]), places[i][0] / kRad, -places[i][1] / kRad, 0,
               &rise, &rv, &set, &sv);
    ASSERT_EQ(rv + sv, 2);
    // Moves our hour by whole days to the one nearest ephem's: 23.5 against -0.4 becomes -0.5,
    // since (23.5 + 0.4) / 24 rounds to 1.
    auto wrap = [](double h, double ref) { return h - 24.0 * std::round((h - ref) / 24.0); };
    EXPECT_NEAR(wrap(rise, ref[2 * i]), ref[2 * i], 2.0 / 60) << i;
    EXPECT_NEAR(wrap(set, ref[2 * i + 1]), ref[2 * i + 1], 2.0 / 60) << i;
  }
}

TEST(RiseSet, MoonWorkedValuesAndPolarDays) {
  struct Case { double lat, lon, tz, rise, set; };
  const Case cases[] = {{51.4769, 0, 0, 7.6736, 16.0961}, {40.7, 74, 5, 7.1147, 16.8603}};
  for (const Case& c : cases) {
    double rise = 0, set = 0;
    int32_t flags = -1;
    MoonRiseSet(2000, 1, 6, c.lat / kRad, c.lon / kRad, c.tz, &rise, &set, &flags);
    // Flags 0 on 2000 January 6 means both events were found; the times agree with the worked ones
    // to 0.001 h.
    EXPECT_EQ(flags, 0);
    EXPECT_NEAR(rise, c.rise, 1e-3);
    EXPECT_NEAR(set, c.set, 1e-3);
  }
  EXPECT_NEAR(RadiansToHours(0.0), 0.00833, 1e-5);
  // High in the Arctic the Moon stays up or down for days at a time.
  bool sawAbove = false, sawBelow = false;
  // Within 28 days of January 2005 at 80 N, both an all-day-up case and an all-day-down case must
  // occur, and in each the two reported times coincide.
  for (int day = 1; day <= 28; ++day) {
    double rise = 0, set = 0;
    int32_t flags = 0;
    MoonRiseSet(2005, 1, day, 80 / kRad, 0, 0, &rise, &set, &flags);
    if (flags == ALWAYS_ABOVE) {
      sawAbove = true;
      EXPECT_NEAR(std::fabs(rise - set), 0.0, 1e-9);
    }
    if (flags == ALWAYS_BELOW) {
      sawBelow = true;
      EXPECT_DOUBLE_EQ(rise, set);
    }
  }
  EXPECT_TRUE(sawAbove);
  EXPECT_TRUE(sawBelow);
}

TEST(RiseSet, MoonMatchesEphem) {
  const std::vector<double> ref = vxtest::PythonNumbers(R"(
import ephem
for lat, lon, date in [(51.48, 0.0, '2021/3/20'), (-33.9, 151.2, '2022/12/1'), (40.7, -74.0, '2024/1/15')]:
    o = ephem.Observer(); o.lat = str(lat); o.lon = str(lon); o.pressure = 0; o.horizon = '-0:34'
    base = ephem.Date(date)
    o.date = base
    m = ephem.Moon()
    r = o.next_rising(m); t = o.next_setting(m)
    print(repr((r - base) * 24), repr((t - base) * 24))
)");
  ASSERT_EQ(ref.size(), 6u);
  const double places[3][5] = {{51.48, 0.0, 2021, 3, 20}, {-33.9, 151.2, 2022, 12, 1}, {40.7, -74.0, 2024, 1, 15}};
  for (int i = 0; i < 3; ++i) {
    double rise = 0, set = 0;
    int32_t flags = 0;
    MoonRiseSet(int(places[i][2]), int(places[i][3]), int(places[i][4]), places[i][0] / kRad, -places[i][1] / kRad, 0,
                &rise, &set, &flags);
    // Compare only events ephem finds on the same day.
    if (!(flags & RISE_NONE) && ref[2 * i] < 24.0) {
      EXPECT_NEAR(rise, ref[2 * i], 4.0 / 60) << i;
    }
    if (!(flags & SET_NONE) && ref[2 * i + 1] < 24.0) {
      EXPECT_NEAR(set, ref[2 * i + 1], 4.0 / 60) << i;
    }
  }
}

}  // namespace
