/*
 * Converts between calendar dates, Julian Days and Julian centuries from J2000.0, and provides
 * Delta T and Greenwich mean sidereal time as functions of those centuries. Delta T uses quadratic
 * formulas outside 1620..2000 and linear interpolation in a table of even years inside that range.
 * The pin helpers apply the base-year rule that the parts use to read and write Julian Days.
 */
#include "astro/astro_time.h"

#include "numeric/small_helpers.h"

namespace {

// Delta T in tenths of a second for the even years 1620..1992.
constexpr int32_t kDeltaTTable[187] = {
    1240, 1150, 1060, 980, 910, 850, 790, 740, 700, 650,  //
    620,  580,  550,  530, 500, 480, 460, 440, 420, 400,  //
    370,  350,  330,  310, 280, 260, 240, 220, 200, 180,  //
    160,  140,  130,  120, 110, 100, 90,  90,  90,  90,   //
    90,   90,   90,   90,  100, 100, 100, 100, 100, 110,  //
    110,  110,  110,  110, 110, 110, 110, 120, 120, 120,  //
    120,  120,  130,  130, 130, 130, 140, 140, 140, 150,  //
    150,  150,  150,  160, 160, 160, 160, 160, 170, 170,  //
    170,  170,  170,  170, 170, 170, 160, 160, 150, 140,  //
    137,  131,  127,  125, 125, 125, 125, 125, 125, 123,  //
    120,  114,  106,  96,  86,  75,  66,  60,  57,  56,   //
    57,   59,   62,   65,  68,  71,  73,  75,  77,  78,   //
    79,   75,   64,   54,  29,  16,  -10, -27, -36, -47,  //
    -54,  -52,  -55,  -56, -58, -59, -62, -64, -61, -47,  //
    -27,  0,    26,   54,  77,  105, 134, 160, 182, 202,  //
    212,  224,  235,  239, 243, 240, 239, 239, 237, 240,  //
    243,  253,  262,  273, 282, 291, 300, 307, 314, 322,  //
    331,  340,  350,  365, 383, 402, 422, 445, 465, 485,  //
    505,  522,  538,  549, 558, 569, 580};

}  // namespace

double JulianDayFromDate(const CalendarDate& date) {
  int32_t y = date.year;
  int32_t m = date.month;
  // January and February count as months 13 and 14 of the previous year.
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  // The Gregorian test uses the unshifted date, so 1582 October 4 and earlier stay Julian. For
  // 2000 January 1.5: y=1999, m=13, b=-13, giving 2452653 + 428 + 1.5 - 13 - 1524.5 = 2451545.0.
  const bool gregorian = date.year > 1582 || (date.year == 1582 && date.month > 10) ||
                         (date.year == 1582 && date.month == 10 && date.day > 4.0);
  int32_t b = 0;
  if (gregorian) {
    const int32_t a = y / 100;
    b = 2 - a + a / 4;
  }
  return IntegerPart(365.25 * (y + 4716)) + IntegerPart(30.6001 * (m + 1)) + date.day + b - 1524.5;
}

double JulianDayFromDateTime(const CalendarDateTime& date) {
  return JulianDayFromDate(CalendarDate{date.year, date.month, date.day}) + date.hour / 24.0 +
         date.minute / 1440.0 + date.second / 86400.0;
}

double JulianCenturiesFromJ2000(double julianDay) { return (julianDay - J2000_JULIAN_DAY) / 36525.0; }

double DeltaT(double t) {
  // Converts t from centuries into a calendar year. For example, t = 0.1 gives 2010, and the first
  // branch gives 102.3 + 12.35 + 0.325 ≈ 114.98 s.
  const double y = 100.0 * t + 2000.0;
  if (y > 2000.0) return 102.3 + 123.5 * t + 32.5 * t * t;
  if (y >= 1620.0) {
    // Each entry covers two years. For 1621, i = 0 and f = 810.5 - 0 - 810 = 0.5, which is halfway
    // between entries 0 and 1.
    int i = static_cast<int>((y - 1620.0) / 2.0);
    // From 1992 up to 2000 the index is clamped to 185, so f reaches 1 and beyond, and the last
    // segment is extended linearly.
    if (i > 185) i = 185;
    const double f = y / 2.0 - i - 810.0;
    return (kDeltaTTable[i] + (kDeltaTTable[i + 1] - kDeltaTTable[i]) * f) / 10.0;
  }
  if (y >= 948.0) return 50.6 + 67.5 * t + 22.5 * t * t;
  return 2715.6 + 573.36 * t + 46.5 * t * t;
}

double GreenwichMeanSiderealTime(double t) {
  const double degrees = 280.46061837 + ((0.000387933 - t / 38710000.0) * t + 13185000.770053742) * t;
  // The polynomial gives degrees, which are converted to radians and wrapped into one turn.
  return NormalizeAngle(degrees * DEGREES_TO_RADIANS);
}

double JulianDayFromPin(double value, int32_t baseYear) {
  // Only mode 1 treats the value as days from J2000.0, and every other mode passes it through as a
  // Julian Day.
  return baseYear == 1 ? value + J2000_JULIAN_DAY : value;
}

double PinFromJulianDay(double julianDay, int32_t baseYear) {
  return baseYear == 1 ? julianDay - J2000_JULIAN_DAY : julianDay;
}
