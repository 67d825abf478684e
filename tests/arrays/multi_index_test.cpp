/*
 * Exercises the multi-index helpers with a plain fixture that builds arrays directly instead of in
 * parts. Each test starts from an emptied array list and message log, so the empty-message checks
 * see only that test's posts. The tests cover the flat index and its inverse, the interpolation
 * modes and their NOVALUE rules, indexed stores and the store mode table, clamped reads, the value
 * op with numbers, index arrays, text and ellipse probes, and the data store copy into a part's
 * slot.
 */
#include "arrays/multi_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "toolkit/xvt_test.h"

namespace {

class MultiIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    xvt_test_clear_messages();
    parts_.assign(2, Part{});
  }
  // Fills parameter 0 only, element by element, and returns the record's id rather than its index.
  static double Make(std::vector<int32_t> sizes, const char* codes,
                     std::vector<double> values = {}) {
    const int t = ArrayNew(static_cast<int>(std::strlen(codes)), static_cast<int>(sizes.size()),
                           sizes.data(), codes);
    for (size_t e = 0; e < values.size(); ++e) ArraySetValue(t, static_cast<int>(e), 0, values[e]);
    return ArrayRecordAt(t).id;
  }
  static double At(double id, int e, int p = 0) { return ArrayGetValue(ArrayIndexOf(id), e, p); }
  std::vector<Part> parts_;
};

// The first index varies fastest, so (2, 1) in 3 by 4 is 2 + 1 * 3 = 5. Only the total of 12
// bounds the result: (0, 4) would give 12 and yields 0, while (3, 0) yields 3.
TEST_F(MultiIndexTest, FlatIndexAndItsInverse) {
  const int32_t sizes[2] = {3, 4};
  const int a[2] = {2, 1}, b[2] = {0, 4}, c[2] = {3, 0};
  EXPECT_EQ(ArrayFlatIndex(2, 12, sizes, a), 5);
  EXPECT_EQ(ArrayFlatIndex(2, 12, sizes, b), 0);
  EXPECT_EQ(ArrayFlatIndex(2, 12, sizes, c), 3);
  int idx[2] = {9, 9};
  EXPECT_TRUE(ArrayIndicesOf(2, 12, sizes, 11, idx));
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 3);
  // Flat 12 is past the 12 cells: the call fails and zeroes the indices.
  EXPECT_FALSE(ArrayIndicesOf(2, 12, sizes, 12, idx));
  EXPECT_EQ(idx[0], 0);
  EXPECT_EQ(idx[1], 0);
}

TEST_F(MultiIndexTest, InterpolateModes) {
  const double id = Make({3}, "D", {10, 20, 30});
  struct Case {
    int mode;
    double c;
    bool ok;
    double out;
  };
  // Mode 2 is linear within 0..2, so 1.25 gives 20 + 0.25 * 10 = 22.5. Mode 0 drops the fraction,
  // so 2.9 gives 30 and -0.6 gives 10, while 3.0 fails. Mode 1 rounds. Mode 3 is refused.
  const Case cases[] = {
      {2, 1.25, true, 22.5}, {2, 2.0, true, 30}, {2, 2.0001, false, 0}, {2, -0.1, false, 0},
      {0, 2.9, true, 30},    {0, -0.6, true, 10}, {0, 3.0, false, 0},   {1, 1.5, true, 20},
      {1, 0.5000000000011, true, 20},             {1, 1.4999, true, 20}, {3, 1.0, false, 0},
  };
  for (const Case& c : cases) {
    double out = -1;
    EXPECT_EQ(ArrayInterpolate(id, &c.c, c.mode, 1, &out), c.ok) << c.mode << " " << c.c;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(out, c.out) << c.mode << " " << c.c;
    }
  }
  double out = 0;
  // Two coordinates for a one-dimensional array fail, as does a plain number.
  EXPECT_FALSE(ArrayInterpolate(id, &cases[0].c, 2, 2, &out));
  EXPECT_FALSE(ArrayInterpolate(5.0, &cases[0].c, 2, 1, &out));
}

TEST_F(MultiIndexTest, RoundModeRoundsAnExactHalfDown) {
  const double id = Make({5}, "D", {0, 1, 2, 3, 4});
  double out = 0;
  // The second value is just above the half, so it rounds up to 3.
  const double half = 2.5, above = 2.5000000000011;
  ASSERT_TRUE(ArrayInterpolate(id, &half, 1, 1, &out));
  EXPECT_EQ(out, 2);
  ASSERT_TRUE(ArrayInterpolate(id, &above, 1, 1, &out));
  EXPECT_EQ(out, 3);
}

TEST_F(MultiIndexTest, InterpolationRespectsNoValue) {
  const double id = Make({3}, "D", {10, 20, NOVALUE});
  double out = 0;
  const double mid = 1.5, whole = 1.0;
  ASSERT_TRUE(ArrayInterpolate(id, &mid, 2, 1, &out));
  EXPECT_EQ(out, NOVALUE);
  ASSERT_TRUE(ArrayInterpolate(id, &whole, 2, 1, &out));
  EXPECT_EQ(out, 20);
  // When an end is NOVALUE, the result is NOVALUE unless the weight lands wholly on the other end.
  EXPECT_EQ(LerpNoValue(0, NOVALUE, 5), NOVALUE);
  EXPECT_EQ(LerpNoValue(1, NOVALUE, 5), 5);
  EXPECT_EQ(LerpNoValue(0.5, NOVALUE, 5), NOVALUE);
  EXPECT_EQ(LerpNoValue(0.25, 4, 8), 5);
}

TEST_F(MultiIndexTest, BilinearInterpolationOverTwoDimensions) {
  // The cells sit at (0,0)=0, (1,0)=10, (0,1)=20 and (1,1)=30. So (1, 0.25) gives 10 + 0.25 * 20 =
  // 15.
  const double id = Make({2, 2}, "D", {0, 10, 20, 30});
  double out = 0;
  ASSERT_TRUE(ArrayInterpolateAt3(id, 0.5, 0.5, 0, 2, 1, &out));
  EXPECT_DOUBLE_EQ(out, 15);
  ASSERT_TRUE(ArrayInterpolateAt3(id, 1.0, 0.25, 0, 2, 1, &out));
  EXPECT_DOUBLE_EQ(out, 15);
}

TEST_F(MultiIndexTest, SetAtIndicesChecksEveryIndex) {
  const double id = Make({3, 3}, "DD");
  const int good[2] = {1, 2}, bad[2] = {3, 0};
  // Indices (1, 2) in a 3 by 3 array are flat 1 + 2 * 3 = 7.
  EXPECT_TRUE(ArraySetAtIndices(id, good, 2, 4.5));
  EXPECT_EQ(At(id, 7, 1), 4.5);
  // Calls with one, three or zero indices fail without posting a message.
  EXPECT_FALSE(ArraySetAtIndices(id, bad, 1, 1));
  EXPECT_FALSE(ArraySetAtIndices(id, good, 3, 1));
  EXPECT_FALSE(ArraySetAtIndices(id, good, 0, 1));
  // Indices (2, 2) are flat 8.
  ArraySetAt3(id, 2, 2, 0, 1, 6.0);
  EXPECT_EQ(At(id, 8, 0), 6.0);
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(MultiIndexTest, InsertAndDeletePoints) {
  const double id = Make({4}, "DD");
  const int t = ArrayIndexOf(id);
  const double pts[4] = {0, 1, 2, 9};
  for (int e = 0; e < 4; ++e) {
    ArraySetValue(t, e, 0, pts[e]);
    ArraySetValue(t, e, 1, pts[e]);
  }
  // The size stays at four, so inserting 5 at position 2 shifts later points down and drops the
  // last point, 9.
  ASSERT_TRUE(ArrayInsertPoint(id, 2, 5, 5));
  const double inserted[4] = {0, 1, 5, 2};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(At(id, e, 1), inserted[e]);
  ASSERT_TRUE(ArrayDeletePoint(id, 1));
  // Deleting shifts points up and repeats the last point.
  const double deleted[4] = {0, 5, 2, 2};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(At(id, e, 0), deleted[e]);
  EXPECT_FALSE(ArrayInsertPoint(id, 0, 1, 1));
  EXPECT_FALSE(ArrayDeletePoint(id, 4));
}

TEST_F(MultiIndexTest, StoreValuesCountMode) {
  const double id = Make({3}, "D", {NOVALUE, NOVALUE, NOVALUE});
  for (double expected : {1.0, 2.0, 3.0}) {
    // Count mode treats a NOVALUE cell as zero and adds one per store.
    ASSERT_TRUE(ArrayStoreValues(id, 1, 7, ARRAY_STORE_COUNT, 0));
    EXPECT_EQ(At(id, 1), expected);
  }
  // Storing NOVALUE in count mode leaves the cell NOVALUE.
  ASSERT_TRUE(ArrayStoreValues(id, 0, NOVALUE, ARRAY_STORE_COUNT, 0));
  EXPECT_EQ(At(id, 0), NOVALUE);
}

TEST_F(MultiIndexTest, StoreValuesModeTable) {
  struct Case {
    int mode;
    double old, v, out;
  };
  // Mode 0 replaces, mode 1 keeps the smaller, mode 2 keeps the larger and mode 4 adds. Modes 1
  // and 4 treat an empty old cell as absent. Mode 5 takes 1 with 3 to 10, and an empty cell with 3
  // to 9. Mode 6 takes 1 with 2 to 9, and an empty cell with 2 to 8. Mode 9 leaves the cell alone.
  const Case cases[] = {
      {0, 4, 2, 2},        {1, 4, 2, 2},         {1, 4, 6, 4},      {1, NOVALUE, 6, 6},
      {2, 4, 6, 6},        {2, 4, 2, 4},         {4, 4, 2, 6},      {4, NOVALUE, 2, 2},
      {5, 1, 3, 10},       {5, NOVALUE, 3, 9},   {6, 1, 2, 9},      {6, NOVALUE, 2, 8},
      {9, 1, 2, 1},
  };
  for (const Case& c : cases) {
    const double id = Make({1}, "D", {c.old});
    ASSERT_TRUE(ArrayStoreValues(id, 0, c.v, c.mode, 0));
    EXPECT_EQ(At(id, 0), c.out) << c.mode;
  }
}

TEST_F(MultiIndexTest, StoreValuesGathersValuesAndIndices) {
  const double target = Make({1}, "DD");
  const double values = Make({3}, "D", {5, 6, 7});
  // A value array fills the parameters of one element in turn: 5 and 6, with 7 unused.
  ASSERT_TRUE(ArrayStoreValues(target, 0, values, 0, 0));
  EXPECT_EQ(At(target, 0, 0), 5);
  EXPECT_EQ(At(target, 0, 1), 6);

  const double grid = Make({3, 3}, "D");
  const double index = Make({2}, "D", {1, 2});
  // An index array names a cell by its indices, here (1, 2), which is flat 7.
  ASSERT_TRUE(ArrayStoreValues(grid, index, 4.0, 0, 0));
  EXPECT_EQ(At(grid, 7), 4.0);
  EXPECT_FALSE(ArrayStoreValues(Make({5}, "D"), 5, 1.0, 0, 0));
}

TEST_F(MultiIndexTest, StoreValuesParameterModeNeedsEnoughValues) {
  const double target = Make({3}, "DD", {1, 1, 1});
  const double shortValues = Make({2}, "D", {1, 2});
  // Too few values, a plain number, or a start of 2 fail here. A start of 0 with three values
  // takes element 2's first parameter from 1 to 4.
  EXPECT_FALSE(ArrayStoreValues(target, 1, shortValues, 4, 1));
  EXPECT_FALSE(ArrayStoreValues(target, 1, 5.0, 4, 1));
  const double values = Make({3}, "D", {1, 2, 3});
  ASSERT_TRUE(ArrayStoreValues(target, 0, values, 4, 1));
  EXPECT_EQ(At(target, 2, 0), 4);
  EXPECT_FALSE(ArrayStoreValues(target, 2, values, 4, 1));
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(MultiIndexTest, GetClampedNeverPosts) {
  const double id = Make({10}, "D", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Indices are held to the ends instead of failing, and a non-array or empty array gives 0.
  EXPECT_EQ(ArrayGetClamped(id, -3, 0), 0);
  EXPECT_EQ(ArrayGetClamped(id, 1000, 5), 9);
  EXPECT_EQ(ArrayGetClamped(3.0, 1, 0), 0.0);
  EXPECT_EQ(ArrayGetClamped(Make({0}, "D"), 0, 0), 0.0);
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(MultiIndexTest, GetValueOpWithNumbersAndIndexArrays) {
  const double src = Make({5}, "D", {0, 10, 20, 30, 40});
  double out = 0;
  // Mode 0 drops the fraction, so 2.9 reads element 2. Mode 2 reads 1.5 as 15.
  ASSERT_TRUE(ArrayGetValueOp(parts_.data(), 0, src, 2.9, 0, 0, 1, 1, &out));
  EXPECT_EQ(out, 20);
  // An out-of-range index fails and leaves out at NOVALUE.
  EXPECT_FALSE(ArrayGetValueOp(parts_.data(), 0, src, 7, 0, 0, 1, 1, &out));
  EXPECT_EQ(out, NOVALUE);
  ASSERT_TRUE(ArrayGetValueOp(parts_.data(), 0, src, 1.5, 2, 0, 1, 1, &out));
  EXPECT_EQ(out, 15);

  const double index = Make({4}, "D", {0, 1.5, 9, 4});
  // An index array gives a result array in slot 0, and out is set to its id. The index 9 yields
  // NOVALUE.
  ASSERT_TRUE(ArrayGetValueOp(parts_.data(), 0, src, index, 2, 0, 1, 1, &out));
  EXPECT_EQ(out, parts_[0].arraySlots[0]);
  const double expected[4] = {0, 15, NOVALUE, 40};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(At(out, e), expected[e]);
  EXPECT_FALSE(ArrayGetValueOp(parts_.data(), 0, src, index, 0, 1, 1, 1, &out));
}

TEST_F(MultiIndexTest, GetValueOpOnTextGivesTextCells) {
  const double src = Make({3}, "s");
  std::strcpy(ArrayTextCell(ArrayIndexOf(src), 1, 0), "hello");
  double out = 0;
  ASSERT_TRUE(ArrayGetValueOp(parts_.data(), 0, src, 1, 0, 0, 1, 1, &out));
  EXPECT_STREQ(ArrayTextCell(ArrayIndexOf(out), 0, 0), "hello");
  // A text source gives a text result. An out-of-range index still succeeds, with an empty cell.
  ASSERT_TRUE(ArrayGetValueOp(parts_.data(), 0, src, 8, 0, 0, 1, 1, &out));
  EXPECT_STREQ(ArrayTextCell(ArrayIndexOf(out), 0, 0), "");
}

TEST_F(MultiIndexTest, ProbeEllipseTakesTheExtremeOfOutlineAndInterior) {
  std::vector<double> cells(25, 0.0);
  cells[1 * 5 + 3] = 9;   // (3, 1): inside
  cells[0 * 5 + 0] = 50;  // (0, 0): outside the ellipse
  cells[2 * 5 + 2] = -4;  // centre
  const double src = Make({5, 5}, "D", cells);
  const int t = ArrayIndexOf(src);
  const double centre[2] = {2, 2};
  // Mode 3 takes the largest cell within radius 1.5 of (2, 2), and mode 4 takes the smallest. (3,
  // 1) lies inside and (0, 0) outside.
  EXPECT_EQ(ArrayProbeEllipse(t, centre, 3, 0, 1.5, 1.5), 9);
  EXPECT_EQ(ArrayProbeEllipse(t, centre, 4, 0, 1.5, 1.5), -4);
  const double outside[2] = {7, 2};
  EXPECT_EQ(ArrayProbeEllipse(t, outside, 3, 0, 1.5, 1.5), 0.0);
  // Huge radii visit only the cells of the array.
  EXPECT_EQ(ArrayProbeEllipse(t, centre, 3, 0, 1e9, 1e9), 50);

  const double points = Make({1, 2}, "DD");
  ArraySetValue(ArrayIndexOf(points), 0, 0, 2);
  ArraySetValue(ArrayIndexOf(points), 0, 1, 2);
  double out = 0;
  // A points array supplies each probe's centre from its two parameters.
  ASSERT_TRUE(ArrayGetValueOp(parts_.data(), 0, src, points, 3, 0, 1.5, 1.5, &out));
  EXPECT_EQ(At(out, 0), 9);
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(MultiIndexTest, DataStoreCopy) {
  const int32_t sizes[1] = {3};
  // Creates the target in part 0's slot 0: three elements with two parameters.
  ASSERT_TRUE(ArrayNewPartArray(parts_.data(), 0, 0, 2, 1, sizes, "DD"));
  const double target = parts_[0].arraySlots[0];
  const double one = Make({1}, "DD");
  ArraySetValue(ArrayIndexOf(one), 0, 1, 8);
  // A one-element source is copied into every element.
  ASSERT_TRUE(ArrayDataStoreCopyOp(parts_.data(), 0, one));
  for (int e = 0; e < 3; ++e) EXPECT_EQ(At(target, e, 1), 8);
  const double list = Make({2}, "D", {4, 5});
  // A two-element list reaches only elements 0 and 1, setting both their parameters. Element 2
  // keeps the 8.
  ASSERT_TRUE(ArrayDataStoreCopyOp(parts_.data(), 0, list));
  EXPECT_EQ(At(target, 1, 0), 5);
  EXPECT_EQ(At(target, 1, 1), 5);
  EXPECT_EQ(At(target, 2, 1), 8);
  // A plain number sets every cell. Part 1 has no array, so copying there fails.
  ASSERT_TRUE(ArrayDataStoreCopyOp(parts_.data(), 0, 3.0));
  EXPECT_EQ(At(target, 2, 1), 3);
  EXPECT_FALSE(ArrayDataStoreCopyOp(parts_.data(), 1, 3.0));
}

}  // namespace
