/*
 * Checks the statistics computed over one parameter of an array: sums, moments, extremes and their
 * indices, entry counts, and the next peak or valley. Each array is 1-D with one parameter, and
 * Stat fails the test if a call is refused. NOVALUE cells are skipped, and a statistic with no
 * defined value comes back as NOVALUE.
 */
#include "arrays/array_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"

namespace {

constexpr double N = NOVALUE;

class ArrayStatsTest : public ::testing::Test {
 protected:
  void SetUp() override { ArrayListResetForTests(); }
  static double Make(const std::vector<double>& values, const char* code = "D") {
    const int32_t sizes[1] = {static_cast<int32_t>(values.size())};
    const int t = ArrayNew(1, 1, sizes, code);
    for (size_t e = 0; e < values.size(); ++e) ArraySetValue(t, static_cast<int>(e), 0, values[e]);
    return ArrayRecordAt(t).id;
  }
  // Prefills the output so a call that returns true without writing shows up as 12345.
  static double Stat(double id, int code) {
    double out = 12345;
    EXPECT_TRUE(ArrayStatistic(id, code, 0, &out));
    return out;
  }
};

TEST_F(ArrayStatsTest, MomentsOfAKnownSample) {
  const double id = Make({2, 4, 4, 4, 5, 5, 7, 9});
  struct Case {
    int code;
    double value;
  };
  // Squared deviations from 5 sum to 9+1+1+1+0+0+4+16 = 32, so variance divides by n-1 = 7;
  // absolute deviations sum to 12, so average deviation is 12/8 = 1.5.
  const Case cases[] = {
      {STAT_SUM, 40},           {STAT_MEAN, 5},
      {STAT_MINIMUM, 2},        {STAT_MAXIMUM, 9},
      {STAT_INDEX_OF_MINIMUM, 0}, {STAT_INDEX_OF_MAXIMUM, 7},
      {STAT_ENTRIES, 8},        {STAT_VARIANCE, 32.0 / 7},
      {STAT_STANDARD_DEVIATION, std::sqrt(32.0 / 7)},
      {STAT_AVERAGE_DEVIATION, 1.5}, {STAT_PRODUCT, 2 * 4 * 4 * 4 * 5 * 5 * 7 * 9},
      {STAT_VALUE_RANGE, 7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Stat(id, c.code), c.value) << c.code;
  // Third and fourth moments scaled by the sample standard deviation.
  const double sd = std::sqrt(32.0 / 7);
  double s3 = 0, s4 = 0;
  for (double x : {2, 4, 4, 4, 5, 5, 7, 9}) {
    s3 += std::pow((x - 5) / sd, 3);
    s4 += std::pow((x - 5) / sd, 4);
  }
  // Skewness and kurtosis use the sample deviation but divide by n, and kurtosis subtracts 3.
  EXPECT_DOUBLE_EQ(Stat(id, STAT_SKEWNESS), s3 / 8);
  EXPECT_DOUBLE_EQ(Stat(id, STAT_KURTOSIS), s4 / 8 - 3.0);
}

TEST_F(ArrayStatsTest, NoValueCellsAreSkipped) {
  // With every cell NOVALUE, values and indices come back NOVALUE and the entry count is 0.
  const double none = Make({N, N, N});
  for (int code : {STAT_SUM, STAT_MEAN, STAT_MINIMUM, STAT_PRODUCT, STAT_INDEX_OF_MINIMUM,
                   STAT_INDEX_OF_MAXIMUM, STAT_INDEX_OF_NEXT_PEAK, STAT_INDEX_OF_NEXT_VALLEY})
    EXPECT_EQ(Stat(none, code), N) << code;
  EXPECT_EQ(Stat(none, STAT_ENTRIES), 0);

  // Indices count the NOVALUE cell: the minimum 1 is at 2, and of the two maxima the first, at 1,
  // wins.
  const double gaps = Make({N, 5, 1, 5});
  EXPECT_EQ(Stat(gaps, STAT_INDEX_OF_MINIMUM), 2);
  EXPECT_EQ(Stat(gaps, STAT_INDEX_OF_MAXIMUM), 1);
  EXPECT_EQ(Stat(gaps, STAT_MINIMUM), 1);
  EXPECT_EQ(Stat(gaps, STAT_ENTRIES), 3);

  // F and L cells skip NOVALUE too, while the text parameter counts all three cells.
  EXPECT_EQ(Stat(Make({3, N, N}, "F"), STAT_ENTRIES), 1);
  EXPECT_EQ(Stat(Make({3, N, N}, "L"), STAT_SUM), 3);
  EXPECT_EQ(Stat(Make({3, 0, 0}, "t"), STAT_ENTRIES), 3);
}

TEST_F(ArrayStatsTest, SingleValueHasNoSpread) {
  // One value leaves every spread statistic undefined.
  const double id = Make({N, 3});
  EXPECT_EQ(Stat(id, STAT_MEAN), 3);
  EXPECT_EQ(Stat(id, STAT_ENTRIES), 1);
  for (int code : {STAT_VALUE_RANGE, STAT_VARIANCE, STAT_STANDARD_DEVIATION,
                   STAT_AVERAGE_DEVIATION, STAT_SKEWNESS, STAT_KURTOSIS})
    EXPECT_EQ(Stat(id, code), N) << code;
}

TEST_F(ArrayStatsTest, PeaksAndValleys) {
  struct Case {
    std::vector<double> values;
    double peak, peakIndex, valley, valleyIndex;
  };
  // Each row gives values, then the expected peak, its index, the valley and its index; on the
  // plateau 3, 3 the later index 2 is reported, and a NOVALUE after the rise blocks the result
  // while one before the rise is passed over.
  const Case cases[] = {
      {{1, 3, 3, 2, 4}, 3, 2, 2, 3},
      {{1, 3, N, 2}, N, N, N, N},
      {{N, 5, 3}, N, N, N, N},
      {{1, N, 3, 2}, 3, 2, N, N},
      {{5, 1, 2, 0, 9}, 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    const double id = Make(c.values);
    EXPECT_EQ(Stat(id, STAT_NEXT_PEAK), c.peak);
    EXPECT_EQ(Stat(id, STAT_INDEX_OF_NEXT_PEAK), c.peakIndex);
    EXPECT_EQ(Stat(id, STAT_NEXT_VALLEY), c.valley);
    EXPECT_EQ(Stat(id, STAT_INDEX_OF_NEXT_VALLEY), c.valleyIndex);
  }
}

TEST_F(ArrayStatsTest, EqualValuesAndBadArguments) {
  const double id = Make({2, 2, 2});
  EXPECT_EQ(Stat(id, STAT_VARIANCE), 0);
  // No spread: the moments have no value (never a NaN).
  EXPECT_EQ(Stat(id, STAT_SKEWNESS), NOVALUE);
  EXPECT_EQ(Stat(id, STAT_KURTOSIS), NOVALUE);
  double out = 77;
  // Code 18, parameter 1 of a one-parameter array and a non-array are all refused, and out is left
  // untouched.
  EXPECT_FALSE(ArrayStatistic(id, 18, 0, &out));
  EXPECT_FALSE(ArrayStatistic(id, STAT_SUM, 1, &out));
  EXPECT_FALSE(ArrayStatistic(4.0, STAT_SUM, 0, &out));
  EXPECT_EQ(out, 77);
}

TEST_F(ArrayStatsTest, NaNEntersSumsButNeverAnExtreme) {
  // NaN carries into the sum, while the maximum and minimum come from the other cells.
  const double id = Make({1, std::nan(""), 3});
  EXPECT_TRUE(std::isnan(Stat(id, STAT_SUM)));
  EXPECT_EQ(Stat(id, STAT_MAXIMUM), 3);
  EXPECT_EQ(Stat(id, STAT_MINIMUM), 1);
}

}  // namespace
