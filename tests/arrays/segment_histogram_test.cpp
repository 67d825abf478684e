/*
 * Checks the segment conditions, the segmenter that cuts a parameter into runs meeting a
 * condition, histograms by bin width and by edge array, and the repeat operation. Inputs are built
 * in fixture parts 1 and up, and results are read from part 0's slots. The segmenter fills one
 * slot per kept segment and leaves the next slot at 0, and it reports the segments it found
 * separately from those it kept. A Python Counter is the reference for the large histogram.
 */
#include "arrays/segment_histogram.h"

#include <cmath>
#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using SegmentHistogramTest = ArrayOpTest;

TEST_F(SegmentHistogramTest, ConditionsTable) {
  const double nan = std::nan("");
  struct Case {
    int code;
    double x, a, b;
    bool want;
  };
  // Each row gives a code, a value x and bounds a and b; the pairs at codes 6 and 13 pin the
  // edges, e.g. code 6 accepts 2 but not 3 between 1 and 3. NaN fails codes 3 and 9, and code 16
  // is false even when x equals both bounds.
  const Case cases[] = {
      {0, 1, 1, 0, true},    {1, 0, 1, 0, true},   {2, 1, 1, 0, true},   {3, 1, 1, 0, false},
      {4, 1, 1, 0, true},    {5, nan, 1, 0, true}, {5, 1, 1, 0, false},  {6, 2, 1, 3, true},
      {6, 3, 1, 3, false},   {7, 1, 1, 3, true},   {8, 3, 1, 3, true},   {9, 1, 1, 1, true},
      {10, 0, 5, 1, true},   {10, 1, 5, 1, false}, {11, 5, 5, 1, true},  {12, 1, 5, 1, true},
      {13, 5, 5, 1, true},   {13, 3, 5, 1, false}, {14, NOVALUE, 0, 0, true}, {15, NOVALUE, 0, 0, false},
      {15, nan, 0, 0, true}, {3, nan, 0, 0, false}, {9, nan, -1e300, 1e300, false}, {16, 1, 1, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, ArraySegmentCondition(c.code, c.x, c.a, c.b)) << c.code << " " << c.x;
}

TEST_F(SegmentHistogramTest, SegmentsWithGapsAndMinimumLengths) {
  // With code 3 and 0.5 the cells equal to 1 match, giving runs at rows 1-2, 4 and 7-9.
  const std::vector<double> data = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1};
  struct Case {
    int gap, minLength, maxOutputs;
    std::vector<std::vector<double>> want;  // the row numbers of each output
    int found;
  };
  // Gap 2 joins {1,2} and {4} across row 3, and row 3 joins the segment; a minimum length of 2
  // drops {4}; a cap of 2 outputs keeps two segments while found still counts 3.
  const Case cases[] = {
      {0, 0, 16, {{1, 2}, {4}, {7, 8, 9}}, 3},
      {0, 2, 16, {{1, 2}, {7, 8, 9}}, 2},
      {2, 0, 16, {{1, 2, 3, 4}, {7, 8, 9}}, 2},
      {0, 0, 2, {{1, 2}, {4}}, 3},
  };
  for (const Case& c : cases) {
    // Each case restarts the fixture, so slots left over from the last case cannot pass the
    // zero-slot check.
    SetUp();
    std::vector<double> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(i);
    std::vector<double> values = data;
    // Parameter 1 carries the row numbers, so Cells(r, 1) shows which rows each segment took.
    values.insert(values.end(), rows.begin(), rows.end());
    const double id = Make(1, {10}, "DL", values);
    int found = -1;
    // The arguments after the condition are a, b, the parameter tested, the output cap, the gap
    // and the minimum length.
    ASSERT_TRUE(ArraySegmenterOp(parts(), 0, id, 3, 0.5, 0, 0, c.maxOutputs, c.gap, c.minLength, &found));
    EXPECT_EQ(c.found, found);
    for (size_t k = 0; k < c.want.size(); ++k) {
      const int r = Index(parts_[0].arraySlots[k]);
      EXPECT_EQ(c.want[k], Cells(r, 1)) << "gap " << c.gap << " output " << k;
      EXPECT_EQ("DL", Codes(r));
    }
    EXPECT_EQ(0.0, parts_[0].arraySlots[c.want.size()]);
  }
}

TEST_F(SegmentHistogramTest, SegmentsOfEmptyCellsAndRefusals) {
  const double id = Make(1, {6}, "D", {NOVALUE, NOVALUE, 1, 2, NOVALUE, 3});
  int found = 0;
  // Code 14 matches the empty cells: rows 0-1 and row 4 make two segments, and the first holds two
  // cells.
  ASSERT_TRUE(ArraySegmenterOp(parts(), 0, id, 14, 0, 0, 0, 16, 0, 0, &found));
  EXPECT_EQ(2, found);
  EXPECT_EQ((std::vector<int32_t>{2}), Sizes(Index(parts_[0].arraySlots[0])));
  // Code 15 takes the non-empty runs instead: 1, 2 and then 3.
  ASSERT_TRUE(ArraySegmenterOp(parts(), 0, id, 15, 0, 0, 0, 16, 0, 0, &found));
  EXPECT_EQ((std::vector<double>{1, 2}), Cells(Index(parts_[0].arraySlots[0])));
  EXPECT_EQ((std::vector<double>{3}), Cells(Index(parts_[0].arraySlots[1])));
  EXPECT_FALSE(ArraySegmenterOp(parts(), 0, id, 15, 0, 0, 1, 16, 0, 0, &found));  // no parameter 1
  // When nothing matches, the call is refused and found is reset to 0.
  EXPECT_FALSE(ArraySegmenterOp(parts(), 0, id, 0, 99, 0, 0, 16, 0, 0, &found));   // nothing matches
  EXPECT_EQ(0, found);
  // At most 32 segments are kept.
  std::vector<double> alternating;
  for (int i = 0; i < 100; ++i) alternating.push_back(i % 2);
  // Fifty separate runs of 1 match, but found stops at 32.
  ASSERT_TRUE(ArraySegmenterOp(parts(), 0, Make(2, {100}, "D", alternating), 0, 1, 0, 0, 16, 0, 0, &found));
  EXPECT_EQ(32, found);
}

TEST_F(SegmentHistogramTest, HistogramByWidthMatchesACounter) {
  // Width 1 puts 0.5 in bin 0, 1.5 and 1.7 in bin 1 and 2.0 in bin 2; the negative -0.5 is not
  // counted, and the L counts run from 0 up to floor(max / width).
  EXPECT_TRUE(ArrayHistogramOp(parts(), 0, Make(1, {5}, "D", {0.5, 1.5, 1.7, 2.0, -0.5}), 1.0));
  EXPECT_EQ((std::vector<double>{1, 2, 1}), Cells(Result()));
  EXPECT_EQ("L", Codes(Result()));
  // NaN and NOVALUE cells are skipped, also as the first cell.
  EXPECT_TRUE(ArrayHistogramOp(parts(), 0, Make(1, {4}, "D", {std::nan(""), NOVALUE, 0.2, 3.9}), 2.0));
  EXPECT_EQ((std::vector<double>{1, 1}), Cells(Result()));

  std::vector<double> values;
  // The values fall between -3 and 20; the reference drops the negatives and makes floor(max /
  // 1.5) + 1 bins, and the 20x20 input is counted as one flat list.
  for (int i = 0; i < 400; ++i) values.push_back(std::fmod(i * 7.31, 23.0) - 3.0);
  const std::vector<double> want = Numpy(
      "import collections, math\nv = " + PyList(values) +
      "\nc = collections.Counter(math.floor(x / 1.5) for x in v if x >= 0)\n"
      "n = math.floor(max(v) / 1.5) + 1\nr = [c[k] for k in range(n)]\n");
  ASSERT_TRUE(ArrayHistogramOp(parts(), 0, Make(1, {20, 20}, "D", values), 1.5));
  EXPECT_EQ(want, Cells(Result()));
}

TEST_F(SegmentHistogramTest, HistogramByEdges) {
  // Edges 0, 1, 2 make two half-open bins per parameter: 0 and 0.5 fall in [0,1), 1 falls in
  // [1,2), and 2 and 2.5 are not counted.
  const double data = Make(1, {5}, "DDD", {0, 0.5, 1, 2, 2.5, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1});
  ASSERT_TRUE(ArrayHistogramOp(parts(), 0, data, Make(2, {3}, "D", {0, 1, 2})));
  EXPECT_EQ((std::vector<double>{2, 1}), Cells(Result(), 0));
  EXPECT_EQ((std::vector<double>{5, 0}), Cells(Result(), 1));
  EXPECT_EQ((std::vector<double>{0, 5}), Cells(Result(), 2));
  // The edge array must have one parameter, one dimension and at least two edges.
  EXPECT_FALSE(ArrayHistogramOp(parts(), 0, data, Make(2, {3}, "DD")));
  EXPECT_FALSE(ArrayHistogramOp(parts(), 0, data, Make(2, {3, 2}, "D")));
  EXPECT_FALSE(ArrayHistogramOp(parts(), 0, data, Make(2, {1}, "D")));  // no bin
}

TEST_F(SegmentHistogramTest, HistogramBinCountsAreCheckedBeforeAllocating) {
  const double data = Make(1, {2}, "D", {1e300, 1});
  const double before = parts_[0].arraySlots[0];
  // Width 1e-300 against 1e300 would need a huge bin count; that width, zero, negative and NaN
  // widths are all refused, and slot 0 keeps its earlier array.
  for (double w : {1e-300, 0.0, -1.0, std::nan("")}) EXPECT_FALSE(ArrayHistogramOp(parts(), 0, data, w)) << w;
  EXPECT_EQ(before, parts_[0].arraySlots[0]);
  ArraySetSizeCap(4 * 1000);
  // A value of 5000 at width 1 needs 5001 bins, which is more than the lowered cap allows.
  EXPECT_FALSE(ArrayHistogramOp(parts(), 0, Make(1, {1}, "D", {5000}), 1.0));
}

TEST_F(SegmentHistogramTest, RepeatArraysElementsAndNumbers) {
  const double id = Make(1, {3}, "D", {1, 2, 3});
  // Mode 0 repeats the whole array and mode 1 repeats each element in place.
  ASSERT_TRUE(ArrayRepeatOp(parts(), 0, id, 3, 0));
  EXPECT_EQ((std::vector<double>{1, 2, 3, 1, 2, 3, 1, 2, 3}), Cells(Result()));
  ASSERT_TRUE(ArrayRepeatOp(parts(), 0, id, 3, 1));
  EXPECT_EQ((std::vector<double>{1, 1, 1, 2, 2, 2, 3, 3, 3}), Cells(Result()));
  // Two copies of a 2x3 LS array grow the last dimension to 6 and keep both codes.
  ASSERT_TRUE(ArrayRepeatOp(parts(), 0, Make(1, {2, 3}, "LS", {1, 2, 3, 4, 5, 6}), 2, 0));
  EXPECT_EQ((std::vector<int32_t>{2, 6}), Sizes(Result()));
  EXPECT_EQ("LS", Codes(Result()));
  // A plain number with count 0 still gives one D cell holding the number.
  ASSERT_TRUE(ArrayRepeatOp(parts(), 0, 7.0, 0, 0));
  EXPECT_EQ((std::vector<double>{7}), Cells(Result()));
  EXPECT_EQ("D", Codes(Result()));
  // 70000 times 70000 cells is more than 32 bits can count, so the call is refused.
  EXPECT_FALSE(ArrayRepeatOp(parts(), 0, Make(1, {70000}, "C"), 70000, 0));  // beyond 32 bits
}

}  // namespace
