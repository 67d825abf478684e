/*
 * Tests the sorts. SortWithIndex sorts int keys and moves a companion array in step, and the exact
 * order it gives equal keys is fixed. The other tests cover index sorts by double, by fixed-width
 * string records and by string pointers, a ranged int quicksort, and a swap of shorts.
 */
#include "support/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "support/numeric_helpers.h"

namespace {
std::vector<int> Iota(size_t n) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}
}  // namespace

// The order of equal keys is part of the behaviour: callers depend on it.
TEST(Sorting, SortWithIndexExactOrder) {
  struct Case {
    std::vector<int> keys;
    std::vector<int> sorted;
    std::vector<int> other;
  };
  // The companion starts as 0 to n-1, so it ends up holding each key's original position. For {5,
  // 5, 5} it ends as {1, 2, 0}, so equal keys do not keep their input order.
  const Case cases[] = {
      {{3, 1, 2}, {1, 2, 3}, {1, 2, 0}},
      {{5, 5, 5}, {5, 5, 5}, {1, 2, 0}},
      {{2, 1, 2, 1}, {1, 1, 2, 2}, {1, 3, 2, 0}},
      {{7}, {7}, {0}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> keys = c.keys;
    std::vector<int> other = Iota(keys.size());
    SortWithIndex(keys.data(), other.data(), static_cast<int>(keys.size()));
    EXPECT_EQ(keys, c.sorted);
    EXPECT_EQ(other, c.other);
  }
}

TEST(Sorting, LargeInputsSortAndKeepCompanions) {
  // The generator is reset so that every run sorts the same keys.
  VxRandResetForTests();
  for (int n : {2, 5, 6, 26, 126, 1000, 20000}) {
    std::vector<int> keys(static_cast<size_t>(n));
    for (int& k : keys) k = VxRand() % 50 - 25;
    std::vector<int> original = keys;
    std::vector<int> other = Iota(keys.size());
    SortWithIndex(keys.data(), other.data(), n);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << n;
    // original[other[i]] == keys[i] shows the companion moved with each key.
    for (int i = 0; i < n; ++i) ASSERT_EQ(original[static_cast<size_t>(other[static_cast<size_t>(i)])], keys[static_cast<size_t>(i)]);
  }
  // All keys equal: deep partitions must not exhaust the stack.
  std::vector<int> same(10000, 4);
  std::vector<int> other = Iota(same.size());
  SortWithIndex(same.data(), other.data(), static_cast<int>(same.size()));
  std::vector<int> seen = other;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, Iota(same.size()));
}

TEST(Sorting, IndexByDouble) {
  const double keys[] = {2.5, -1.0, 7.0, 0.0, -1.0};
  std::vector<int> idx = Iota(5);
  SortIndexByDouble(keys, idx.data(), 5);
  for (int i = 1; i < 5; ++i) EXPECT_LE(keys[idx[static_cast<size_t>(i - 1)]], keys[idx[static_cast<size_t>(i)]]);
  // Only the index array is reordered.
  EXPECT_EQ(keys[0], 2.5);  // keys stay in place
  // NaN is never smaller, so it never moves before a pivot; everything else
  // still comes out once.
  const double withNan[] = {3.0, NAN, 1.0, 2.0};
  std::vector<int> j = Iota(4);
  SortIndexByDouble(withNan, j.data(), 4);
  std::vector<int> seen = j;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, Iota(4));
}

TEST(Sorting, RecordsAndPointersByString) {
  char recs[4][8] = {"pear", "Apple", "apple", "fig"};
  std::vector<int> idx = Iota(4);
  // Each record is 8 bytes wide. The result puts "Apple" before "apple", then "fig", then "pear".
  SortRecordsByString(&recs[0][0], 8, idx.data(), 4);
  EXPECT_EQ(idx, (std::vector<int>{1, 2, 3, 0}));
  char* texts[] = {recs[0], recs[1], recs[2], recs[3]};
  std::vector<int> j = Iota(4);
  SortIndexByStringPointers(texts, j.data(), 4);
  EXPECT_EQ(j, (std::vector<int>{1, 2, 3, 0}));
}

TEST(Sorting, QuickSortIntsRangeOnly) {
  int a[] = {9, 4, 3, 2, 1, 0};
  // The bounds 1 and 4 are both inclusive, so only a[1] to a[4] are sorted and a[0] and a[5] stay
  // put.
  QuickSortInts(a, 1, 4);
  EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{9, 1, 2, 3, 4, 0}));
  int16_t s1 = 1, s2 = 2;
  SwapShort(&s1, &s2);
  EXPECT_EQ(s1, 2);
}
