// Saved counts and sizes brought into what a part can show, each cut said
// once with the part, the value and the bound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/saved_counts.h"
#include "support/say_once.h"

// Each case keeps a saved count within lo and hi and writes the kept value back. A value that had
// to move is reported on stderr, naming the part, the field, the value and the bound.
TEST(SavedCounts, CutsRaisesAndSaysOnce) {
  const struct {
    int32_t value, lo, hi, kept;
    const char* said;
  } counts[] = {
      {5, 1, 10, 5, ""},
      {10, 1, 10, 10, ""},
      {11, 1, 10, 10, "Lamps: the row count 11 is cut to 10, the most it takes.\n"},
      {INT32_MIN, 2, 10, 2, "Lamps: the row count -2147483648 is raised to 2, the fewest it takes.\n"},
  };
  for (const auto& c : counts) {
    // The reset lets each case's report appear even if an earlier case produced the same text.
    SayOnceResetForTests();
    testing::internal::CaptureStderr();
    // The value is bounded twice, and the captured text shows the report is written only once.
    for (int k = 0; k < 2; ++k) {
      int32_t v = c.value;
      EXPECT_EQ(SavedCountBound(&v, c.lo, c.hi, "Lamps", "row count"), c.kept);
      EXPECT_EQ(v, c.kept);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.value;
  }
  const struct {
    double value, kept;
    const char* said;
  } sizes[] = {
      {12.5, 12.5, ""},
      {1e300, 200, "Text: the size 1e+300 is cut to 200, the most it takes.\n"},
      {NAN, 1, "Text: the size nan is raised to 1, the fewest it takes.\n"},
  };
  // NaN counts as below the range and is raised to the lower bound, 1.
  for (const auto& c : sizes) {
    SayOnceResetForTests();
    testing::internal::CaptureStderr();
    double v = c.value;
    EXPECT_EQ(SavedSizeBound(&v, 1.0, 200.0, "Text", "size"), c.kept);
    EXPECT_EQ(v, c.kept);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.value;
  }
  SayOnceResetForTests();
}
