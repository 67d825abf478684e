/*
 * Computes one statistic over one parameter's cells by feeding every element, read as a double,
 * through StatisticAccumulate and then reading StatisticResult. Codes built on moments need
 * earlier passes: ArrayStatistic first runs a mean pass and, for skewness and kurtosis, a
 * standard-deviation pass, storing the results in the accumulator's mean and sd. StatisticReset
 * carries those two values from one pass to the next and clears everything else. Peaks and valleys
 * are found by PeakOrValley, which tracks the rising or falling trend between consecutive values
 * and stops at the first turn.
 */
#include "arrays/array_stats.h"

#include <cmath>

#include "arrays/arraylist.h"

// Names are listed in code order, so ArrayStatisticNames[STAT_VARIANCE] is "Variance".
const char* const ArrayStatisticNames[STAT_CODE_COUNT] = {
    "Sum",           "Mean",          "Minimum Value",      "Maximum Value",
    "Index of Minimum", "Index of Maximum", "Entries",       "Variance",
    "Standard Deviation", "Average Deviation", "Product",    "Skewness (3rd)",
    "Kurtosis (4th)", "Value Range",  "Next Peak",          "Index of Next Peak",
    "Next Valley",   "Index of Next Valley",
};

namespace {

// For these codes count is raised even for NOVALUE cells, so it equals the element index of the
// next cell.
bool IsIndexCode(int code) {
  return code == STAT_INDEX_OF_MINIMUM || code == STAT_INDEX_OF_MAXIMUM ||
         code == STAT_INDEX_OF_NEXT_PEAK || code == STAT_INDEX_OF_NEXT_VALLEY;
}

// Adds to the running value, which starts as NOVALUE.
void AddRunning(StatisticAccumulator& a, double v) { a.running = a.count == 0 ? v : a.running + v; }

void PeakOrValley(StatisticAccumulator& a, double x, int index, bool peak) {
  if (a.recordedIndex >= 0) return;  // the first one ends the search
  // A turn is recognised at the value after the extreme, so the position recorded is index - 1.
  // Equal neighbours neither rise nor fall and keep the trend, so on 1, 3, 3, 2 the peak is
  // recorded at index 2, the last value of the plateau.
  if (a.havePrevious) {
    const bool up = x > a.previous;
    const bool down = x < a.previous;
    if (peak) {
      if (up) {
        a.trend = StatisticAccumulator::Rising;
      } else if (down) {
        // Only a fall that follows a rise marks a peak; a series that starts by falling records
        // nothing until it has risen once.
        if (a.trend == StatisticAccumulator::Rising) {
          a.running = a.previous;
          a.recordedIndex = index - 1;
        }
        a.trend = StatisticAccumulator::Falling;
      }
    } else {
      if (down) {
        a.trend = StatisticAccumulator::Falling;
      } else if (up) {
        if (a.trend == StatisticAccumulator::Falling) {
          a.running = a.previous;
          a.recordedIndex = index - 1;
        }
        a.trend = StatisticAccumulator::Rising;
      }
    }
  }
  a.previous = x;
  a.havePrevious = true;
}

}  // namespace

void StatisticReset(StatisticAccumulator& a) {
  // mean and sd survive the reset because they hold the results of earlier passes that this pass
  // depends on; every running value, count and trend returns to its default.
  const double mean = a.mean;
  const double sd = a.sd;
  a = StatisticAccumulator{};
  a.mean = mean;
  a.sd = sd;
}

void StatisticAccumulate(StatisticAccumulator& a, int code, double x) {
  if (x == NOVALUE) {
    // The count of the index codes is the element index, gaps included.
    if (IsIndexCode(code)) ++a.count;
    // A gap clears the trend, so a rise seen before it no longer counts toward a peak or valley,
    // although the value before the gap is still compared with the next one.
    a.trend = StatisticAccumulator::None;
    return;
  }
  switch (code) {
    case STAT_SUM:
    case STAT_MEAN:
      AddRunning(a, x);
      break;
    case STAT_MINIMUM:
    case STAT_INDEX_OF_MINIMUM:
      // recordedIndex < 0 means that nothing has been taken yet; the strict < keeps the first of
      // equal minima, so on 4, 1, 1 the index is 1.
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
      // Squared deviations from the mean handed in by the earlier pass; StatisticResult divides
      // their sum by n - 1.
      AddRunning(a, (x - a.mean) * (x - a.mean));
      break;
    case STAT_AVERAGE_DEVIATION:
      AddRunning(a, std::fabs(x - a.mean));
      break;
    case STAT_PRODUCT:
      a.running = a.count == 0 ? x : a.running * x;
      break;
    case STAT_SKEWNESS:
      // Standardised third power; with sd 0 the quotient is not finite, and StatisticResult
      // answers NOVALUE in that case.
      AddRunning(a, std::pow((x - a.mean) / a.sd, 3));
      break;
    case STAT_KURTOSIS:
      AddRunning(a, std::pow((x - a.mean) / a.sd, 4));
      break;
    case STAT_VALUE_RANGE:
      // running keeps the minimum and second the maximum; example: 5, 2, 9 gives running 2 and
      // second 9, a range of 7. After the first value a new minimum cannot also be a new maximum,
      // so the else chain is enough.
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
      PeakOrValley(a, x, a.count, true);
      break;
    case STAT_NEXT_VALLEY:
    case STAT_INDEX_OF_NEXT_VALLEY:
      if (a.recordedIndex >= 0) return;
      PeakOrValley(a, x, a.count, false);
      break;
    default:
      return;
  }
  // NOVALUE cells and unknown codes returned above without counting, so for the codes that do not
  // give an index, count is the number of values used.
  ++a.count;
}

double StatisticResult(const StatisticAccumulator& a, int code) {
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
      // Example: 2, 4, 9 gives running 15 and a mean of 5; with no values the mean is NOVALUE.
      return n >= 1 ? a.running / n : NOVALUE;
    case STAT_AVERAGE_DEVIATION:
      return n >= 2 ? a.running / n : NOVALUE;
    case STAT_SKEWNESS:
      // Constant data has no spread to measure the moments against.
      return n >= 2 && a.sd > 0 ? a.running / n : NOVALUE;
    case STAT_VARIANCE:
      // Sample variance with divisor n - 1; example: 2, 4, 9 around the mean 5 gives 9 + 1 + 16 =
      // 26, so 13.
      return n >= 2 ? a.running / (n - 1) : NOVALUE;
    case STAT_STANDARD_DEVIATION:
      return n >= 2 ? std::sqrt(a.running / (n - 1)) : NOVALUE;
    case STAT_KURTOSIS:
      // Excess kurtosis: 3, the value for a normal distribution, is subtracted from the mean
      // fourth power.
      return n >= 2 && a.sd > 0 ? a.running / n - 3.0 : NOVALUE;
    case STAT_VALUE_RANGE:
      return n >= 2 ? a.second - a.running : NOVALUE;
    case STAT_ENTRIES:
      return n;
    case STAT_INDEX_OF_MINIMUM:
    case STAT_INDEX_OF_MAXIMUM:
    case STAT_INDEX_OF_NEXT_PEAK:
    case STAT_INDEX_OF_NEXT_VALLEY:
      // The position is returned as a double; with no position recorded the answer is NOVALUE.
      return a.recordedIndex >= 0 ? a.recordedIndex : NOVALUE;
    default:
      return NOVALUE;
  }
}

// Returns true in every case; the accumulator is reset first, so one accumulator can run several
// passes in turn and keep only mean and sd between them.
bool ArrayStatisticPass(StatisticAccumulator& a, int t, int code, int param, double* out) {
  StatisticReset(a);
  const int n = ArrayRecordAt(t).elementCount;
  for (int e = 0; e < n; ++e) StatisticAccumulate(a, code, ArrayGetValue(t, e, param));
  *out = StatisticResult(a, code);
  return true;
}

bool ArrayStatistic(double value, int code, int param, double* out) {
  uint32_t u = 0;
  if (!ArrayFind(value, &u)) return false;
  const int t = static_cast<int>(u);
  // Each check fails before *out is touched.
  if (param < 0 || param >= ArrayRecordAt(t).parameters) return false;
  if (code < 0 || code >= STAT_CODE_COUNT) return false;
  ArrayOperationScope scope;
  StatisticAccumulator a;
  double r = 0.0;
  if (code == STAT_VARIANCE || code == STAT_STANDARD_DEVIATION || code == STAT_AVERAGE_DEVIATION ||
      code == STAT_SKEWNESS || code == STAT_KURTOSIS) {
    // The mean pass runs first; its result feeds the deviations of every later pass.
    ArrayStatisticPass(a, t, STAT_MEAN, param, &r);
    a.mean = r;
    if (code == STAT_SKEWNESS || code == STAT_KURTOSIS) {
      // The sd pass reuses the mean just stored; an sd with no value (fewer than two cells)
      // becomes 0, which makes skewness and kurtosis answer NOVALUE.
      ArrayStatisticPass(a, t, STAT_STANDARD_DEVIATION, param, &r);
      a.sd = r == NOVALUE ? 0.0 : r;
    }
  }
  // The final pass; for codes that need no moments it is the only pass.
  ArrayStatisticPass(a, t, code, param, out);
  return true;
}
