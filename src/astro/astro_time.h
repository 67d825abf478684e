// Time scales and calendar arithmetic of the astronomy parts: Julian Days,
// Julian centuries from J2000.0, Delta T, Greenwich mean sidereal time and
// the base-year rule by which a part reads a Julian Day from a pin.
#pragma once

#include <cstdint>

inline constexpr double J2000_JULIAN_DAY = 2451545.0;
inline constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
inline constexpr double ARCSECONDS_TO_RADIANS = 4.84813681109536e-6;

struct CalendarDate {
  int32_t year;   // astronomical numbering: 1 BC is 0
  int32_t month;  // 1..12
  double day;     // the fraction carries the time of day
};

struct CalendarDateTime {
  int32_t year;
  int32_t month;
  double day;
  int32_t hour;
  int32_t minute;
  double second;
};

double JulianDayFromDate(const CalendarDate& date);
double JulianDayFromDateTime(const CalendarDateTime& date);
double JulianCenturiesFromJ2000(double julianDay);
// Dynamical minus universal time, seconds.
double DeltaT(double t);
// Radians in [0, 2 pi).
double GreenwichMeanSiderealTime(double t);

// Base year modes: 0 "4712 BC" (the pin holds the Julian Day), 1 "2000 AD"
// (days from J2000.0); any other value reads as 0.
double JulianDayFromPin(double value, int32_t baseYear);
double PinFromJulianDay(double julianDay, int32_t baseYear);
