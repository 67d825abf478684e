// One statistic over the cells of one parameter (codes 0..17: sums, moments,
// extremes and their positions, counts, range, first peak and valley). Cells
// read as doubles, so every type's no-value marker is skipped. Each call
// keeps its running sums in an accumulator of its own.
#pragma once

enum ArrayStatisticCode {
  STAT_SUM = 0,
  STAT_MEAN = 1,
  STAT_MINIMUM = 2,
  STAT_MAXIMUM = 3,
  STAT_INDEX_OF_MINIMUM = 4,
  STAT_INDEX_OF_MAXIMUM = 5,
  STAT_ENTRIES = 6,
  STAT_VARIANCE = 7,
  STAT_STANDARD_DEVIATION = 8,
  STAT_AVERAGE_DEVIATION = 9,
  STAT_PRODUCT = 10,
  STAT_SKEWNESS = 11,
  STAT_KURTOSIS = 12,
  STAT_VALUE_RANGE = 13,
  STAT_NEXT_PEAK = 14,
  STAT_INDEX_OF_NEXT_PEAK = 15,
  STAT_NEXT_VALLEY = 16,
  STAT_INDEX_OF_NEXT_VALLEY = 17,
  STAT_CODE_COUNT = 18,
};

// The statistic list's texts, by code.
extern const char* const ArrayStatisticNames[STAT_CODE_COUNT];

// False for a non-array, a parameter out of range or an unknown code (*out
// untouched); else true with *out set, possibly to NOVALUE.
bool ArrayStatistic(double value, int code, int param, double* out);

// One pass of a statistic over cells; mean and sd are handed in from the
// earlier passes (the moments need both; a zero sd gives them no value).
struct StatisticAccumulator {
  enum Trend { None, Rising, Falling };
  double running = -1.7976e308;  // no value yet
  double second = -1.7976e308;
  int count = 0;
  int recordedIndex = -1;  // -1: none
  Trend trend = None;
  bool havePrevious = false;
  double previous = 0.0;
  double mean = 0.0;
  double sd = 0.0;
};
bool ArrayStatisticPass(StatisticAccumulator& a, int tableIndex, int code, int param, double* out);
void StatisticReset(StatisticAccumulator& a);
void StatisticAccumulate(StatisticAccumulator& a, int code, double x);
double StatisticResult(const StatisticAccumulator& a, int code);
