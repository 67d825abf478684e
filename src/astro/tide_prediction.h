// Tide prediction for one station and day: 37 harmonic constituents summed
// at 5-minute steps over three days, high and low waters from the turning
// points, corrected for a subordinate station, and the day's curve drawn
// between them along half cosine waves. Heights in feet, times in steps of
// 5 minutes from local midnight (daylight saving applied).
#pragma once

#include <cstdint>
#include <vector>

#include "astro/tide_files.h"

struct TideDate {
  int32_t month, day, year;
};

struct TideExtremum {
  char kind;  // 'H' or 'L'
  int32_t step;
  double time;  // steps, fractional
  double height;
  double correctedHeight;
};

inline constexpr int TIDE_MAX_EXTREMA = 14;
inline constexpr int TIDE_CURVE_POINTS = 289;

// Constituent speeds, radians per hour, in file order.
const double* TideSpeedTable();

struct TidePrediction {
  TideStationRecord station;
  TidePortRecord port;
  std::vector<TideYearRecord> years;
  TideDate date{};
  double curve[TIDE_CURVE_POINTS] = {};
  TideExtremum extrema[TIDE_MAX_EXTREMA] = {};
  int extremaCount = 0;
  double curveMin = 0.0, curveMax = 0.0;  // range of the last day's curve
};

bool IsLeapYear(int32_t year);
int DaysInMonth(const TideDate& d);
int DayOfYear(const TideDate& d);
int FirstWeekdayOfMonth(const TideDate& d);
bool IsDaylightSavingDate(const TideDate& d);

// Predicts the prediction's date from its loaded station (TideLoadStation
// already done): true with the curve and the day's extrema.
bool TidePredictLoaded(TidePrediction* p);
// Loads the station and predicts; false when the file cannot be read or has
// no data for the year.
bool TidePredictDay(int stateIndex, int stationIndex, TidePrediction* p);
