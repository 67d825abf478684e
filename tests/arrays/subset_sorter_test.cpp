/*
 * Exercises the subset, resample and sorter operations. Subset cuts blocks by integer or
 * fractional starts and merges several ranges. Resample reads a grid at evenly stepped positions
 * and is checked against SciPy's map_coordinates at order 1. The sorter orders rows by a key
 * parameter. Settings come from choice, choice2 and shorts[0], and results are read through Result
 * or the part's output slot.
 */
#include <cmath>
#include <string>
#include <vector>

#include "arrays/sorter.h"
#include "arrays/subset_resample.h"
#include "op_fixture.h"

namespace {

using SubsetTest = ArrayOpTest;
using SorterTest = ArrayOpTest;

// Strictly increasing values with uneven steps (1.75, 1.75, 1.0, repeating), so an interpolation
// that reads the wrong neighbours shows.
std::vector<double> Tenths(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(i * 1.5 + 0.25 * (i % 3));
  return v;
}

TEST_F(SubsetTest, IntegerBlocksAreClippedToTheArray) {
  struct Case {
    double start;
    int size;
    std::vector<double> cells;  // empty: fails
  };
  // A negative start shifts the whole block to 0 and keeps its size, while a block running past
  // the end is cut to {8,9}. Start 10 fails, and size 0 still returns one cell.
  const std::vector<Case> cases = {
      {3, 4, {3, 4, 5, 6}}, {-2, 4, {0, 1, 2, 3}}, {8, 5, {8, 9}}, {10, 1, {}}, {2, 0, {2}},
  };
  parts_[0].choice = 1;
  SetPin(1, Make(1, {10}, "L", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (const Case& c : cases) {
    const int sizes[1] = {c.size};
    EXPECT_EQ(!c.cells.empty(), ArraySubsetOp(parts(), 0, 1, &c.start, sizes)) << c.start;
    if (!c.cells.empty()) { EXPECT_EQ(c.cells, Cells(Result())) << c.start; }
  }
  // A part of one dimension takes the second dimension whole.
  SetPin(1, Make(2, {3, 2}, "D", {1, 2, 3, 4, 5, 6}));
  const double start = 1;
  const int size = 2;
  ASSERT_TRUE(ArraySubsetOp(parts(), 0, 1, &start, &size));
  EXPECT_EQ((std::vector<int32_t>{2, 2}), Sizes(Result()));
  EXPECT_EQ((std::vector<double>{2, 3, 5, 6}), Cells(Result()));
}

TEST_F(SubsetTest, FloatStartsInterpolateAndRangesMerge) {
  const std::vector<double> in = Tenths(10);
  SetPin(1, Make(1, {10}, "D", in));
  parts_[0].choice = 1;
  parts_[0].choice2 = 1;
  double start = 2.25;
  int size = 4;
  ASSERT_TRUE(ArraySubsetOp(parts(), 0, 1, &start, &size));
  const std::vector<double> got = Cells(Result());
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(0.75 * in[2 + k] + 0.25 * in[3 + k], got[k]);
  start = 6.5;
  // Four cells from 6.5 would reach position 9.5, which needs a cell 10 that does not exist.
  EXPECT_FALSE(ArraySubsetOp(parts(), 0, 1, &start, &size));

  parts_[0].choice2 = 0;
  parts_[0].shorts[0] = 5;
  // The spans 3 to 6, 5 to 8 and 3 to 4 merge into cells 3 to 8; the spans starting at -1 and 10
  // add nothing.
  const double starts[5] = {3, 5, 3, -1, 10};
  const int sizes[5] = {4, 4, 2, 3, 2};
  ASSERT_TRUE(ArraySubsetOp2(parts(), 0, 1, starts, sizes));
  EXPECT_EQ(std::vector<double>(in.begin() + 3, in.begin() + 9), Cells(Result()));
}

TEST_F(SubsetTest, ResampleMatchesScipyMapCoordinatesOrderOne) {
  std::vector<double> grid;
  for (int k = 0; k < 7 * 5; ++k) grid.push_back(std::sin(k * 0.7) * 10 + k);
  parts_[0].choice = 2;
  SetPin(1, Make(1, {7, 5}, "D", grid));
  // Dimension 0 runs from 0.5 to 0.5 + 8 × 0.625 = 5.5, and dimension 1 from 4 down to 4 − 4 ×
  // 0.75 = 1, both inside the 7 × 5 grid.
  const double starts[2] = {0.5, 4};
  const int counts[2] = {9, 5};
  const double steps[2] = {0.625, -0.75};
  ASSERT_TRUE(ArrayResampleOp(parts(), 0, 1, starts, counts, steps));
  const std::vector<double> want = Numpy(
      "from scipy.ndimage import map_coordinates\n"
      "a = np.reshape(" + PyList(grid) + ", (7, 5), order='F')\n"
      "i, j = np.meshgrid(0.5 + 0.625 * np.arange(9), 4 - 0.75 * np.arange(5), indexing='ij')\n"
      "r = map_coordinates(a, [i, j], order=1)\n");
  const std::vector<double> got = Cells(Result());
  ASSERT_EQ(want.size(), got.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(want[k], got[k], 1e-12) << k;

  // A midpoint beside NOVALUE is NOVALUE; a whole position reads its cell.
  parts_[2].choice = 1;
  parts_[2].term[1].value = Make(3, {5}, "D", {0, 2, NOVALUE, 6, 8});
  const double s1 = 0;
  const int c1 = 9;
  const double h = 0.5;
  // The positions run from 0 to 4 in halves. 1.5 and 2.5 lie beside the NOVALUE at 2, and 3.5
  // gives (6 + 8) / 2 = 7.
  ASSERT_TRUE(ArrayResampleOp(parts(), 2, 1, &s1, &c1, &h));
  EXPECT_EQ((std::vector<double>{0, 1, 2, NOVALUE, NOVALUE, NOVALUE, 6, 7, 8}),
            Cells(Index(parts_[2].arraySlots[0])));
  const int c2 = 10;
  // Ten steps of 0.5 reach 4.5, past the last cell, and start 1 stepping by -0.5 reaches -0.5. A
  // NaN start and choice 2 on a one-dimensional input also fail.
  EXPECT_FALSE(ArrayResampleOp(parts(), 2, 1, &s1, &c2, &h));
  const double back = -0.5;  // a negative step may not leave the array
  const double s3 = 1;
  const int c3 = 4;
  EXPECT_FALSE(ArrayResampleOp(parts(), 2, 1, &s3, &c3, &back));
  const double nan = std::nan("");
  EXPECT_FALSE(ArrayResampleOp(parts(), 2, 1, &nan, &c1, &h));
  parts_[2].choice = 2;
  EXPECT_FALSE(ArrayResampleOp(parts(), 2, 1, &s1, &c1, &h));
}

TEST_F(SorterTest, OrdersByTheKeyWithNoValueFirstAndTiesInInputOrder) {
  struct Case {
    int order;
    bool unique;
    std::vector<double> keys;
    std::vector<double> tags;  // parameter 1 of the result rows
  };
  const double inf = INFINITY;
  const std::vector<double> keys = {3, NOVALUE, 1, -inf, 3, -1.79769e308, 1};
  // Descending is the exact reverse of ascending, so ties come out in reverse input order (tag 4
  // before tag 0). Unique keeps the first row of each key, tags 2 and 0.
  const std::vector<Case> cases = {
      {SORTER_ASCENDING, false, {NOVALUE, -inf, -1.79769e308, 1, 1, 3, 3}, {1, 3, 5, 2, 6, 0, 4}},
      {SORTER_DESCENDING, false, {3, 3, 1, 1, -1.79769e308, -inf, NOVALUE}, {4, 0, 6, 2, 5, 3, 1}},
      {SORTER_NO_SORT, false, keys, {0, 1, 2, 3, 4, 5, 6}},
      {SORTER_ASCENDING, true, {NOVALUE, -inf, -1.79769e308, 1, 3}, {1, 3, 5, 2, 0}},
  };
  std::vector<double> cells = keys;
  for (int k = 0; k < 7; ++k) cells.push_back(k);
  // Seven keys followed by seven tags, so parameter 1 records each row's input position.
  SetPin(0, Make(1, {7}, "DL", cells));
  for (const Case& c : cases) {
    parts_[0].choice2 = c.order;
    parts_[0].shorts[0] = c.unique;
    ASSERT_TRUE(ArraySorterOp(parts(), 0, 0));
    EXPECT_EQ(c.keys, Cells(Result(), 0)) << c.order << c.unique;
    EXPECT_EQ(c.tags, Cells(Result(), 1)) << c.order << c.unique;
  }
  // Long keys with the Long marker, a 2 x 3 input, unique in input order.
  parts_[0].choice2 = SORTER_ASCENDING;
  parts_[0].shorts[0] = 0;
  SetPin(0, Make(2, {3}, "L", {5, NOVALUE, 2}));
  ASSERT_TRUE(ArraySorterOp(parts(), 0, 0));
  EXPECT_EQ((std::vector<double>{NOVALUE, 2, 5}), Cells(Result()));
  SetPin(0, Make(2, {2, 3}, "D", {6, 5, 4, 3, 2, 1}));
  ASSERT_TRUE(ArraySorterOp(parts(), 0, 0));
  EXPECT_EQ((std::vector<int32_t>{6}), Sizes(Result()));
  parts_[0].choice2 = SORTER_NO_SORT;
  parts_[0].shorts[0] = 1;
  SetPin(0, Make(2, {4}, "D", {1, 1, 2, 1}));
  ASSERT_TRUE(ArraySorterOp(parts(), 0, 0));
  // Without sorting, unique removes only a repeat of the previous key, so the second 1 stays.
  EXPECT_EQ((std::vector<double>{1, 2, 1}), Cells(Result()));
  // No key parameter 1; an empty input gives an empty result.
  parts_[0].choice = 1;
  EXPECT_FALSE(ArraySorterOp(parts(), 0, 0));
  parts_[0].choice = 0;
  SetPin(0, Make(3, {0}, "D"));
  ASSERT_TRUE(ArraySorterOp(parts(), 0, 0));
  EXPECT_EQ((std::vector<int32_t>{0}), Sizes(Result()));
}

TEST_F(SorterTest, TextsSortByTheirBytes) {
  SetPin(0, MakeTexts(1, {5}, 't', {"beta", "Zulu", "alpha", "Beta", "alpha"}));
  std::strcpy(ArrayRecordAt(Index(parts_[0].term[0].value)).parameterLabels[0].text, "names");
  parts_[0].shorts[0] = 1;
  ASSERT_TRUE(ArraySorterOp(parts(), 0, 0));
  // Byte order puts uppercase before lowercase, and unique drops the second "alpha". The parameter
  // label carries over to the result.
  EXPECT_EQ((std::vector<std::string>{"Beta", "Zulu", "alpha", "beta"}), Texts(Result()));
  EXPECT_STREQ("names", ArrayRecordAt(Result()).parameterLabels[0].text);
}

}  // namespace
