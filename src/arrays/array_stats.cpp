#include "arrays/array_stats.h"

#include <cmath>

#include "arrays/arraylist.h"

const char* const ArrayStatisticNames[STAT_CODE_COUNT] = {
    "Sum",           "Mean",          "Minimum Value",      "Maximum Value",
    "Index of Minimum", "Index of Maximum", "Entries",       "Variance",
    "Standard Deviation", "Average Deviation", "Product",    "Skewness (3rd)",
    "Kurtosis (4th)", "Value Range",  "Next Peak",          "Index of Next Peak",
    "Next Valley",   "Index of Next Valley",
};

namespace {

enum Trend { TREND_NONE, TREND_RISING, TREND_FALLING };

struct Accumulator {
  double running = NOVALUE;
  double second = NOVALUE;
  int count = 0;
  int recordedIndex = -1;  // -1: none
  Trend trend = TREND_NONE;
  bool havePrevious = false;
  double previous = 0.0;
  double mean = 0.0;  // handed from the earlier passes
  double sd = 0.0;
};

Accumulator g_acc;

bool IsIndexCode(int code) {
  return code == STAT_INDEX_OF_MINIMUM || code == STAT_INDEX_OF_MAXIMUM ||
         code == STAT_INDEX_OF_NEXT_PEAK || code == STAT_INDEX_OF_NEXT_VALLEY;
}

// Adds to the running value, which starts as NOVALUE.
void AddRunning(double v) { g_acc.running = g_acc.count == 0 ? v : g_acc.running + v; }

void PeakOrValley(double x, int index, bool peak) {
  Accumulator& a = g_acc;
  if (a.recordedIndex >= 0) return;  // the first one ends the search
  if (a.havePrevious) {
    const bool up = x > a.previous;
    const bool down = x < a.previous;
    if (peak) {
      if (up) {
        a.trend = TREND_RISING;
      } else if (down) {
        if (a.trend == TREND_RISING) {
          a.running = a.previous;
          a.recordedIndex = index - 1;
        }
        a.trend = TREND_FALLING;
      }
    } else {
      if (down) {
        a.trend = TREND_FALLING;
      } else if (up) {
        if (a.trend == TREND_FALLING) {
          a.running = a.previous;
          a.recordedIndex = index - 1;
        }
        a.trend = TREND_RISING;
      }
    }
  }
  a.previous = x;
  a.havePrevious = true;
}

}  // namespace

void StatisticReset(int /*code*/) {
  const double mean = g_acc.mean;
  const double sd = g_acc.sd;
  g_acc = Accumulator{};
  g_acc.mean = mean;
  g_acc.sd = sd;
}

void StatisticAccumulate(int code, double x) {
  Accumulator& a = g_acc;
  if (x == NOVALUE) {
    // The count of the index codes is the element index, gaps included.
    if (IsIndexCode(code)) ++a.count;
    a.trend = TREND_NONE;
    return;
  }
  switch (code) {
    case STAT_SUM:
    case STAT_MEAN:
      AddRunning(x);
      break;
    case STAT_MINIMUM:
    case STAT_INDEX_OF_MINIMUM:
      if (a.recordedIndex < 0 || x < a.running) {
        a.running = x;
        a.recordedIndex = a.count;
      }
      break;
    case STAT_MAXIMUM:
    case STAT_INDEX_OF_MAXIMUM:
      if (a.recordedIndex < 0 || x > a.running) {
        a.running = x;
        a.recordedIndex = a.count;
      }
      break;
    case STAT_ENTRIES:
      break;
    case STAT_VARIANCE:
    case STAT_STANDARD_DEVIATION:
      AddRunning((x - a.mean) * (x - a.mean));
      break;
    case STAT_AVERAGE_DEVIATION:
      AddRunning(std::fabs(x - a.mean));
      break;
    case STAT_PRODUCT:
      a.running = a.count == 0 ? x : a.running * x;
      break;
    case STAT_SKEWNESS:
      AddRunning(std::pow((x - a.mean) / a.sd, 3));
      break;
    case STAT_KURTOSIS:
      AddRunning(std::pow((x - a.mean) / a.sd, 4));
      break;
    case STAT_VALUE_RANGE:
      if (a.count == 0) {
        a.running = x;
        a.second = x;
      } else if (x < a.running) {
        a.running = x;
      } else if (x > a.second) {
        a.second = x;
      }
      break;
    case STAT_NEXT_PEAK:
    case STAT_INDEX_OF_NEXT_PEAK:
      if (a.recordedIndex >= 0) return;  // ignored and not counted
      PeakOrValley(x, a.count, true);
      break;
    case STAT_NEXT_VALLEY:
    case STAT_INDEX_OF_NEXT_VALLEY:
      if (a.recordedIndex >= 0) return;
      PeakOrValley(x, a.count, false);
      break;
    default:
      return;
  }
  ++a.count;
}

double StatisticResult(int code) {
  const Accumulator& a = g_acc;
  const int n = a.count;
  switch (code) {
    case STAT_SUM:
    case STAT_MINIMUM:
    case STAT_MAXIMUM:
    case STAT_PRODUCT:
    case STAT_NEXT_PEAK:
    case STAT_NEXT_VALLEY:
      return a.running;
    case STAT_MEAN:
      return n >= 1 ? a.running / n : NOVALUE;
    case STAT_AVERAGE_DEVIATION:
    case STAT_SKEWNESS:
      return n >= 2 ? a.running / n : NOVALUE;
    case STAT_VARIANCE:
      return n >= 2 ? a.running / (n - 1) : NOVALUE;
    case STAT_STANDARD_DEVIATION:
      return n >= 2 ? std::sqrt(a.running / (n - 1)) : NOVALUE;
    case STAT_KURTOSIS:
      return n >= 2 ? a.running / n - 3.0 : NOVALUE;
    case STAT_VALUE_RANGE:
      return n >= 2 ? a.second - a.running : NOVALUE;
    case STAT_ENTRIES:
      return n;
    case STAT_INDEX_OF_MINIMUM:
    case STAT_INDEX_OF_MAXIMUM:
    case STAT_INDEX_OF_NEXT_PEAK:
    case STAT_INDEX_OF_NEXT_VALLEY:
      return a.recordedIndex >= 0 ? a.recordedIndex : NOVALUE;
    default:
      return NOVALUE;
  }
}

bool ArrayStatisticPass(int t, int code, int param, double* out) {
  StatisticReset(code);
  const int n = ArrayRecordAt(t).elementCount;
  for (int e = 0; e < n; ++e) StatisticAccumulate(code, ArrayGetValue(t, e, param));
  *out = StatisticResult(code);
  return true;
}

bool ArrayStatistic(double value, int code, int param, double* out) {
  uint32_t u = 0;
  if (!ArrayFind(value, &u)) return false;
  const int t = static_cast<int>(u);
  if (param < 0 || param >= ArrayRecordAt(t).parameters) return false;
  if (code < 0 || code >= STAT_CODE_COUNT) return false;
  ArrayOperationScope scope;
  double r = 0.0;
  if (code == STAT_VARIANCE || code == STAT_STANDARD_DEVIATION || code == STAT_AVERAGE_DEVIATION ||
      code == STAT_SKEWNESS || code == STAT_KURTOSIS) {
    ArrayStatisticPass(t, STAT_MEAN, param, &r);
    g_acc.mean = r;
    if (code == STAT_SKEWNESS || code == STAT_KURTOSIS) {
      ArrayStatisticPass(t, STAT_STANDARD_DEVIATION, param, &r);
      g_acc.sd = r;
    }
  }
  ArrayStatisticPass(t, code, param, out);
  return true;
}
