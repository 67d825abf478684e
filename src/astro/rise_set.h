// Local clock times of rising and setting of the Moon (the interpolated
// rising, transit and setting method) and of the Sun (the low-precision
// NOAA solar chain, self-contained, degrees inside). Places: latitude north
// positive and longitude west positive, in radians; time zone tz in hours
// added to local time to give universal time.
#pragma once

#include <cstdint>

// Event flags of RiseTransitSet and MoonRiseSet.
enum : int32_t {
  RISE_NONE = 1,
  SET_NONE = 2,
  RISE_AFTER_DAY = 4,
  RISE_BEFORE_DAY = 8,
  SET_AFTER_DAY = 16,
  SET_BEFORE_DAY = 32,
  ALWAYS_ABOVE = 64,
  ALWAYS_BELOW = 128,
};

// Rise, transit and set as angles of the day (2 pi = 24 hours).
void RiseTransitSet(double t, double deltaT, double alpha1, double delta1, double alpha2, double delta2,
                    double alpha3, double delta3, double h0, double longitude, double latitude, double* rise,
                    double* transit, double* set, int32_t* flags);
double MoonStandardAltitude(double parallax);
// Hours, plus half a minute so that a display cutting the minutes rounds.
double RadiansToHours(double angle);
void MoonRiseSet(int32_t year, int32_t month, int32_t day, double latitude, double longitude, double tz,
                 double* riseHour, double* setHour, int32_t* flags);

double SolarJulianDay(int32_t year, int32_t month, int32_t day);
double SolarCenturies(double julianDay);
double SolarJulianDayFromCenturies(double t);
double SunGeometricMeanLongitude(double t);
double SunGeometricMeanAnomaly(double t);
double EarthOrbitEccentricity(double t);
double SunEquationOfCenter(double t);
double SunTrueLongitude(double t);
double SunApparentLongitude(double t);
double SolarMeanObliquity(double t);
double SolarObliquityCorrected(double t);
double SunDeclination(double t);
double EquationOfTime(double t);
// Minutes of universal time after 0h; false: no event.
bool SunriseUtc(double julianDay, double latitude, double longitude, double* minutes);
bool SunsetUtc(double julianDay, double latitude, double longitude, double* minutes);
// Always 1; hours are local clock hours in [0, 24); a missing event gives
// its valid flag 0 and hour 0.0.
int SunRiseSet(int32_t year, int32_t month, int32_t day, double latitude, double longitude, double tz,
               double* riseHour, uint16_t* riseValid, double* setHour, uint16_t* setValid);
