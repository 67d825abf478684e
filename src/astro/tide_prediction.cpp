/*
 * Predicts one station's tides for one day. Each constituent with a non-zero amplitude becomes a
 * rotating term, and all of them are stepped together over 865 five-minute steps, starting one day
 * before the date's local midnight. Each sign change of the summed slope becomes a high or low
 * water. TideDropSmallExtrema then prunes tiny high/low pairs. The day's 289-point curve is filled
 * with half cosines between neighbouring extremes, and only the extremes inside the middle day are
 * kept. TidePredictLoaded needs the station already loaded; TidePredictDay loads it first.
 */
#include "astro/tide_prediction.h"

#include <cmath>
#include <ctime>

#include "toolkit/xvt.h"

namespace {

constexpr double kRadPerDeg = 1.0 / 57.29577951308232;
// One twelfth of an hour, so a step is five minutes; 865 steps are three days of 288 plus the
// closing point.
constexpr double kStepHours = 0.08333333333333333;
constexpr int kSteps = 865;

// Drops neighbouring high/low pairs whose height difference is below a
// hundredth of the range of the turning points, smallest first. (The range
// comes from this prediction's own extremes, so a fresh record behaves like
// any other.)
void TideDropSmallExtrema(TidePrediction* p) {
  if (p->extremaCount == 0) return;
  double lo = p->extrema[0].height, hi = lo;
  for (int j = 1; j < p->extremaCount; ++j) {
    lo = std::fmin(lo, p->extrema[j].height);
    hi = std::fmax(hi, p->extrema[j].height);
  }
  // Example: extremes from 0.5 to 6.5 feet give a threshold of 0.06 feet.
  const double threshold = (hi - lo) / 100.0;
  for (;;) {
    int best = -1;
    double smallest = 10000.0;
    for (int j = 1; j < p->extremaCount; ++j) {
      const double d = std::fabs(p->extrema[j - 1].height - p->extrema[j].height);
      if (d < threshold && d < smallest) {
        smallest = d;
        best = j;
      }
    }
    if (best < 0) return;
    // Removes entries best-1 and best by moving the tail down two places, which keeps highs and
    // lows alternating. Example: with 5 entries and best 2, entries 3 and 4 move to 1 and 2, and
    // the count drops to 3.
    for (int j = best + 1; j < p->extremaCount; ++j) p->extrema[j - 2] = p->extrema[j];
    p->extremaCount -= 2;
  }
}

}  // namespace

const double* TideSpeedTable() {
  static const double kDegreesPerHour[TIDE_CONSTITUENTS] = {
      15.5854433, 15.0410686, 30.0821373, 29.5284789, 14.4920521, 28.9841042, 43.4761563, 57.9682084,
      86.9523126, 115.9364168, 28.4397295, 27.8953548, 13.9430356, 16.1391017, 14.9589314, 13.3986609,
      12.8542862, 30.0410667, 15.0,       30.0,       60.0,       90.0,       29.9589333, 29.4556253,
      27.9682084, 28.5125831, 13.4715145, 44.0251729, 42.9271398, 57.4238338, 58.9841042, 31.0158958,
      1.0980331,  1.0158958,  0.5443747,  0.0410686,  0.0821373};
  // Built once on the first call, with each speed converted from degrees to radians per hour.
  static const auto table = [] {
    struct T { double v[TIDE_CONSTITUENTS]; } t{};
    for (int k = 0; k < TIDE_CONSTITUENTS; ++k) t.v[k] = kDegreesPerHour[k] / 57.29577951308232;
    return t;
  }();
  return table.v;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int32_t year) { return year % 100 != 0 ? year % 4 == 0 : year % 400 == 0; }

int DaysInMonth(const TideDate& d) {
  switch (d.month) {
    case 2: return IsLeapYear(d.year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

int DayOfYear(const TideDate& d) {
  if (d.month < 1 || d.month > 12) return 0;
  int days = d.day;
  // Adds the lengths of the earlier months. Example: 5 March of a leap year gives 31 + 29 + 5 =
  // 65.
  for (int m = 1; m < d.month; ++m) days += DaysInMonth(TideDate{m, 1, d.year});
  return days;
}

int FirstWeekdayOfMonth(const TideDate& d) {
  std::tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = 1;
  t.tm_hour = 12;  // noon: no daylight saving shift can move it to another day
  t.tm_isdst = -1;
  // timegm fills tm_wday; on failure the user hears a beep and the month is treated as starting on
  // a Sunday.
  if (timegm(&t) == static_cast<time_t>(-1)) {
    xvt_scr_beep();
    return 0;
  }
  return t.tm_wday;
}

bool IsDaylightSavingDate(const TideDate& d) {
  const int w = FirstWeekdayOfMonth(d);
  // Date of the month's first Sunday. Example: a month starting on a Wednesday (w 3) has its first
  // Sunday on the 5th.
  const int firstSunday = w == 0 ? 1 : 8 - w;
  if (d.year >= 2007) {
    // The United States rule since 2007: second Sunday of March to first Sunday of November.
    switch (d.month) {
      case 3: return d.day >= firstSunday + 7;
      case 4: case 5: case 6: case 7: case 8: case 9: case 10: return true;
      // Ends on the first Sunday of November.
      case 11: return d.day < firstSunday;
      default: return false;
    }
  }
  switch (d.month) {
    // Before 2007: from the first Sunday of April.
    case 4: return d.day >= firstSunday;
    case 5: case 6: case 7: case 8: case 9: return true;
    // Until the last Sunday of October, which falls on 29 - w, or on 36 - w when w is 5 or 6.
    // Example: w 2 puts it on the 27th, so the 26th is the last daylight saving day.
    case 10: return w < 5 ? d.day + w < 29 : d.day + w < 36;
    default: return false;
  }
}

bool TidePredictLoaded(TidePrediction* p) {
  const TideStationRecord& s = p->station;
  const bool reference = TideIsReferenceStation(s);
  // The station's time differences are in minutes; converted to hours.
  const double highTime = s.highTimeDifference / 60.0, lowTime = s.lowTimeDifference / 60.0;
  // Hours from 1 January 00:00 to the midnight before the date, so the three computed days are the
  // day before, the date and the day after.
  double t0 = (DayOfYear(p->date) - 1) * 24.0 - 24.0;
  // Local daylight midnight is one standard hour earlier.
  if (IsDaylightSavingDate(p->date)) t0 -= 1.0;
  const double scale = reference ? 1.0 : s.highRatio;
  const double offset = reference ? 0.0 : (s.highDifference + s.lowDifference) / 2.0;
  const TideYearRecord* year = nullptr;
  for (const TideYearRecord& y : p->years) {
    if (y.year == static_cast<uint16_t>(p->date.year)) {
      year = &y;
      break;
    }
  }
  if (!year) return false;

  const double* speed = TideSpeedTable();
  // Each term holds amplitude times the sine and cosine of its current argument, plus the cosine
  // and sine of one step's rotation. The argument then advances by angle addition instead of new
  // sin/cos calls.
  struct Term { double speed, s, c, rc, rs; };
  Term terms[TIDE_CONSTITUENTS];
  int n = 0;
  for (int i = 0; i < TIDE_CONSTITUENTS; ++i) {
    const double a = p->port.amplitude[i];
    if (a == 0.0) continue;
    const double phase = (year->argument[i] - p->port.lag[i]) * kRadPerDeg;
    const double arg = speed[i] * t0 + phase;
    const double amp = a * year->nodeFactor[i];
    terms[n++] = Term{speed[i], amp * std::sin(arg), amp * std::cos(arg), std::cos(speed[i] * kStepHours),
                      std::sin(speed[i] * kStepHours)};
  }
  p->extremaCount = 0;
  double previousSlope = 0.0;
  for (int k = 0; k < kSteps; ++k) {
    double height = 0.0, slope = 0.0;
    for (int j = 0; j < n; ++j) {
      Term& t = terms[j];
      // The summed cosines give the height. slope is the negated rate of change, so non-negative
      // turning negative marks a low.
      height += t.c;
      slope += t.speed * t.s;
      // The sine is computed before the cosine is overwritten, because both use the old values.
      const double ns = t.s * t.rc + t.c * t.rs;
      t.c = t.c * t.rc - t.s * t.rs;
      t.s = ns;
    }
    const double raw = height + p->port.meanLevel;
    if (k > 0) {
      char kind = 0;
      if (slope < 0 && previousSlope >= 0) kind = 'L';
      else if (slope >= 0 && previousSlope < 0) kind = 'H';
      // Once TIDE_MAX_EXTREMA entries are stored, further turning points are ignored.
      if (kind && p->extremaCount < TIDE_MAX_EXTREMA) {
        const bool high = kind == 'H';
        // The turn lies where the slope crosses zero between steps k-1 and k, plus the station's
        // time difference in steps. Example: slopes 3 then -1 put it 0.75 into the step, and a 0.5
        // hour difference adds 6 steps.
        const double time = (k - 1) + previousSlope / (previousSlope - slope) + (high ? highTime : lowTime) / kStepHours;
        const double ratio = reference ? 1.0 : (high ? s.highRatio : s.lowRatio);
        const double diff = reference ? 0.0 : (high ? s.highDifference : s.lowDifference);
        // height uses the common scale and offset; correctedHeight uses the ratio and difference
        // of its own kind.
        p->extrema[p->extremaCount++] = TideExtremum{kind, k, time, raw * scale + offset, raw * ratio + diff};
      }
    }
    previousSlope = slope;
  }
  TideDropSmallExtrema(p);

  for (double& v : p->curve) v = 0.0;
  bool first = true;
  for (int j = 1; j < p->extremaCount; ++j) {
    const TideExtremum& a = p->extrema[j - 1];
    const TideExtremum& b = p->extrema[j];
    // Curve indices count from the middle day's midnight, so 288 steps are subtracted.
    const int start = static_cast<int>(a.time + 0.5) - 288;
    const int steps = static_cast<int>(b.time - a.time + 0.5);
    for (int m = 0; m <= steps; ++m) {
      const int pos = start + m;
      if (pos < 0) continue;
      // Only the 289 points of the middle day are written.
      if (pos > 288) break;
      // Two extremes less than half a step apart: the later one's height.
      const double v = steps == 0 ? b.correctedHeight
                                  : (std::cos(m * 3.14159265359 / steps) + 1.0) *
                                            (a.correctedHeight - b.correctedHeight) / 2.0 +
                                        b.correctedHeight;
      p->curve[pos] = v;
      // The first written point, or index 0, restarts the minimum and maximum.
      if (pos == 0 || first) {
        p->curveMin = p->curveMax = v;
        first = false;
      } else if (v < p->curveMin) {
        p->curveMin = v;
      } else if (v > p->curveMax) {
        p->curveMax = v;
      }
    }
  }
  int kept = 0;
  for (int j = 0; j < p->extremaCount; ++j) {
    TideExtremum e = p->extrema[j];
    // Keeps the extremes of the middle day only and moves them to that day's steps.
    if (e.time < 288.0 || e.time >= 576.0) continue;
    e.time -= 288.0;
    e.step = static_cast<int32_t>(e.time + 0.5);
    e.height = e.correctedHeight;
    p->extrema[kept++] = e;
  }
  p->extremaCount = kept;
  return true;
}

bool TidePredictDay(int stateIndex, int stationIndex, TidePrediction* p) {
  // A failed load leaves the prediction uncomputed.
  if (!TideLoadStation(stateIndex, stationIndex, p)) return false;
  return TidePredictLoaded(p);
}
