// The array search and value parts driven through the shell: find, lookup,
// scan, zero crossing, replace, labels, format, inner sum, combine, spline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "numeric/zero_crossing.h"
#include "parts/arraybuild/array_search_parts.h"

using namespace vxtest;

namespace {

class SearchParts : public ArrayShellTest {};

// Element 5 of a 3 x 2 array is (2, 1), because 5 = 2 + 3 * 1 with dimension 0 varying fastest.
double Grid32(int e, int) { return e == 5 ? 7.0 : 0.0; }  // 3 x 2: (2, 1) holds 7

TEST_F(SearchParts, FindIndexCases) {
  const double list = List({5, 3, 7, 3});
  SetLabels(list, "Temp", "Time");
  // The value goes to pin 0 and the array to pin 2, and the indices come out on pin 3. The value 3
  // sits at indices 1 and 3.
  int i = RunWith(ARRAYFINDINDEX_TYPE, {{0, 3}, {2, list}}, 0, 0);
  ASSERT_TRUE(IsArray(Out(i, 3)));
  EXPECT_EQ(Cells(Out(i, 3)), (std::vector<double>{1, 3}));
  // The index array has type L, and its parameter label is the list's dimension label "Time".
  EXPECT_EQ(ArrayTypeCodeAt(ArrayIndexOf(Out(i, 3)), 0), 'L');
  EXPECT_EQ(ParamLabel(Out(i, 3), 0), "Time");
  // (2, 1) of a 3 x 2 array: two parameters, one element.
  i = RunWith(ARRAYFINDINDEX_TYPE, {{0, 7}, {2, NewArray({3, 2}, "D", Grid32)}}, 0, 0);
  // Each dimension of the hit gets its own parameter.
  EXPECT_EQ(Cells(Out(i, 3), 0), std::vector<double>{2});
  EXPECT_EQ(Cells(Out(i, 3), 1), std::vector<double>{1});
  // A two-input mode without B finds nothing; a one-input mode searches.
  EXPECT_EQ(Out(RunWith(ARRAYFINDINDEX_TYPE, {{0, 3}, {2, list}}, 0, 6), 3), NOVALUE);
  // Mode 3 with 4 picks indices 0 and 2, which hold 5 and 7.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYFINDINDEX_TYPE, {{0, 4}, {2, list}}, 0, 3), 3)), (std::vector<double>{0, 2}));
  // No match: NOVALUE and the slot freed; NOVALUE cells never match.
  i = RunWith(ARRAYFINDINDEX_TYPE, {{0, 99}, {2, list}}, 0, 0);
  // A miss also releases the part's array slot.
  EXPECT_EQ(Out(i, 3), NOVALUE);
  EXPECT_FALSE(IsArray(P(i).arraySlots[0]));
  // A list of only NOVALUE cells matches nothing, and mode 40 gives NOVALUE.
  EXPECT_EQ(Out(RunWith(ARRAYFINDINDEX_TYPE, {{0, 1}, {2, List({NOVALUE, NOVALUE})}}, 0, 5), 3), NOVALUE);
  EXPECT_EQ(Out(RunWith(ARRAYFINDINDEX_TYPE, {{0, 1}, {2, list}}, 0, 40), 3), NOVALUE);
}

TEST_F(SearchParts, FindValueCases) {
  // Mode 1 against 0 hits -1 at index 1. Pins 4 and 5 stay NOVALUE because the list has one
  // dimension, and pin 6 reads 5.0 on a hit.
  int i = RunWith(ARRAYFINDVALUE_TYPE, {{0, 0}, {2, List({4, -1, -2})}}, 1, 0);
  EXPECT_EQ(Out(i, 3), 1);
  EXPECT_EQ(Out(i, 4), NOVALUE);
  EXPECT_EQ(Out(i, 5), NOVALUE);
  EXPECT_EQ(Out(i, 6), 5.0);
  // A miss, and a two-input mode with B unconnected reading 0.
  i = RunWith(ARRAYFINDVALUE_TYPE, {{0, 10}, {2, List({4, -1, -2})}}, 3, 0);
  // A miss gives NOVALUE on pin 3 and 0.0 on pin 6.
  EXPECT_EQ(Out(i, 3), NOVALUE);
  EXPECT_EQ(Out(i, 6), 0.0);
  // With B unconnected reading 0, the only cell inside the range is -1, at index 1.
  i = RunWith(ARRAYFINDVALUE_TYPE, {{0, -3}, {2, List({4, -1, -2})}}, 6, 0);  // -3 < v < 0
  EXPECT_EQ(Out(i, 3), 1);
  // Four dimensions: the first three indices only.
  const double four = NewArray({2, 2, 2, 2}, "D", [](int e, int) { return e == 15 ? 1.0 : 0.0; });
  // The hit is element 15, the last cell, (1, 1, 1, 1); only three index pins exist, so the fourth
  // index is dropped.
  i = RunWith(ARRAYFINDVALUE_TYPE, {{0, 1}, {2, four}}, 0, 0);
  EXPECT_EQ(Out(i, 3), 1);
  EXPECT_EQ(Out(i, 4), 1);
  EXPECT_EQ(Out(i, 5), 1);
  EXPECT_EQ(Out(i, 6), 5.0);
  // No A and no B: no search.
  EXPECT_EQ(Out(RunWith(ARRAYFINDVALUE_TYPE, {{2, List({0})}}, 0, 0), 6), 0.0);
}

TEST_F(SearchParts, FindMatchAndLookup) {
  const double list = List({2, 5, 2});
  // The choice2 of 1 reports every match, {0, 2}, and 0 reports only the first.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYFINDMATCH_TYPE, {{0, 2}, {1, list}}, 0, 1), 2)), (std::vector<double>{0, 2}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYFINDMATCH_TYPE, {{0, 2}, {1, list}}, 0, 0), 2)), (std::vector<double>{0}));
  const double words = Texts({"ABC", "abc ", "abc"});
  // The match is exact, so case and trailing spaces keep "ABC" and "abc " from matching.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYFINDMATCH_TYPE, {{0, Texts({"abc"})}, {1, words}}, 0, 1), 2)),
            (std::vector<double>{2}));
  // With no search value on pin 0, the output is NOVALUE.
  EXPECT_EQ(Out(RunWith(ARRAYFINDMATCH_TYPE, {{1, list}}, 0, 1), 2), NOVALUE);
  // Lookup by index (NOVALUE skipped), by boolean, and by a number.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYLOOKUP_TYPE, {{0, List({2, 0, NOVALUE, 2})}, {1, List({10, 20, 30})}}, 0), 2)),
            (std::vector<double>{30, 10, 30}));
  // Mode 1 takes the elements whose cells hold 5 (indices 0 and 2), giving 10 and 30; the cells 0
  // and 1 select nothing.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYLOOKUP_TYPE, {{0, List({5, 0, 5, 1})}, {1, List({10, 20, 30, 40})}}, 1), 2)),
            (std::vector<double>{10, 30}));
  // A scalar index of 1.9 reads element 1, giving 20. A two-dimensional table is refused.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYLOOKUP_TYPE, {{0, 1.9}, {1, List({10, 20, 30})}}, 0), 2)), std::vector<double>{20});
  EXPECT_EQ(Out(RunWith(ARRAYLOOKUP_TYPE, {{0, List({1})}, {1, NewArray({3, 2}, "D", Grid32)}}, 0), 2), NOVALUE);
}

TEST_F(SearchParts, ScanReadsTheFirstText) {
  // Leading spaces are skipped and the number is read up to the text after it. Text with no number
  // gives 0.0, a numeric list gives NOVALUE, and no input gives NOVALUE.
  EXPECT_EQ(Out(RunWith(ARRAYSCAN_TYPE, {{1, Texts({" 12.5 volts"})}}), 0), 12.5);
  EXPECT_EQ(Out(RunWith(ARRAYSCAN_TYPE, {{1, Texts({"volts"})}}), 0), 0.0);
  EXPECT_EQ(Out(RunWith(ARRAYSCAN_TYPE, {{1, List({3})}}), 0), NOVALUE);
  EXPECT_EQ(Out(RunWith(ARRAYSCAN_TYPE, {}), 0), NOVALUE);
}

// This builds a two-parameter D array with x in parameter 0 and y in parameter 1. It reads y[e]
// for every x, so y must be at least as long as x.
double XY(const std::vector<double>& x, const std::vector<double>& y) {
  const int32_t n[1] = {static_cast<int32_t>(x.size())};
  const int t = ArrayNew(2, 1, n, "DD");
  for (size_t e = 0; e < x.size(); ++e) {
    ArraySetValue(t, static_cast<int>(e), 0, x[e]);
    ArraySetValue(t, static_cast<int>(e), 1, y[e]);
  }
  // ArrayChanged is called once, after all the cells have been written.
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

TEST_F(SearchParts, ZeroCrossingCases) {
  struct Case {
    double input;
    int mode;
    double want;  // NOVALUE: none
  };
  // Mode 1 uses the index as x: for {3, 1, -1, -3}, 1 + 1 / (1 - (-1)) = 1.5. Mode 0 uses the x
  // parameter: 20 + 10 * 2 / (2 - (-2)) = 25. A zero in the last sample, a NOVALUE between the
  // signs, or a list and mode that do not go together all give no crossing.
  const Case cases[] = {
      {List({3, 1, -1, -3}), 1, 1.5},      {List({2, 0, -2}), 1, 1},
      {List({1, 2, 3}), 1, NOVALUE},       {XY({10, 20, 30}, {4, 2, -2}), 0, 25},
      {XY({10, 20, 30}, {5, 0, -5}), 0, 20}, {List({1, 0}), 1, NOVALUE},
      {List({1, NOVALUE, -1}), 1, NOVALUE}, {List({NOVALUE, 1, -1}), 1, 1.5},
      {XY({0, 1}, {1, -1}), 1, NOVALUE},   {List({1, -1}), 0, NOVALUE},
      {XY({0, 10, 20}, {2, 1, -1}), 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.want);
    const int i = RunWith(ARRAYZEROCROSSING_TYPE, {{0, c.input}}, c.mode);
    EXPECT_DOUBLE_EQ(Out(i, 1), c.want);
    // Pin 2 reads 5.0 when a crossing was found and 0.0 when none was.
    EXPECT_EQ(Out(i, 2), c.want == NOVALUE ? 0.0 : 5.0);
  }
  EXPECT_EQ(Out(RunWith(ARRAYZEROCROSSING_TYPE, {}), 2), 0.0);
}

TEST_F(SearchParts, ZeroCrossingAgreesWithNumpy) {
  // A sampled sine with its first sign change found by numpy and linear
  // interpolation between the two samples around it.
  const std::vector<double> y =
      Numpy("y = np.sin(np.linspace(0.3, 9, 40)) + 0.2\nprint(' '.join(repr(v) for v in y))");
  // Numpy finds the first sample k where the sign changes to the next one and interpolates
  // linearly: k + y[k] / (y[k] - y[k + 1]).
  const std::vector<double> want = Numpy(
      "y = np.sin(np.linspace(0.3, 9, 40)) + 0.2\n"
      "k = np.nonzero(np.sign(y[:-1]) * np.sign(y[1:]) < 0)[0][0]\n"
      "print(repr(k + y[k] / (y[k] - y[k + 1])))");
  ASSERT_EQ(y.size(), 40u);
  ASSERT_EQ(want.size(), 1u);
  double crossing = 0;
  // The operation is called directly, not through a part, in Y-only mode.
  ASSERT_TRUE(ArrayZeroCrossingOp(nullptr, 0, List(y), ZERO_CROSSING_Y_ONLY, &crossing));
  EXPECT_NEAR(crossing, want[0], 1e-12);
}

TEST_F(SearchParts, ReplaceCases) {
  struct Case {
    double x, y, times;
    int type;
    std::vector<double> input, want;
    double found, replaced;
  };
  // The pins are x (find), y (replace with), a count limit and the array. The outputs are the
  // array, the number found and the number replaced. In type 3, 7 and 9 (the cells above 5) become
  // 5, so found and replaced are both 2. A NOVALUE x finds a NOVALUE cell, and a NOVALUE y writes
  // one.
  const Case cases[] = {
      {3, 0, NOVALUE, 0, {3, 1, 3, 3}, {0, 1, 0, 0}, 3, 3},
      {3, 0, 2, 0, {3, 1, 3, 3}, {0, 1, 0, 3}, 3, 2},
      {5, 5, NOVALUE, 3, {1, 7, 9, 5}, {1, 5, 5, 5}, 2, 2},
      {NOVALUE, 4, NOVALUE, 0, {1, NOVALUE, 2}, {1, 4, 2}, 1, 1},
      {2, NOVALUE, NOVALUE, 0, {1, 2}, {1, NOVALUE}, 1, 1},
      {9, 1, NOVALUE, 0, {1, 2}, {1, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    const int i = RunWith(ARRAYREPLACE_TYPE, {{0, c.x}, {1, c.y}, {2, c.times}, {3, List(c.input)}}, c.type);
    EXPECT_EQ(Cells(Out(i, 4)), c.want);
    EXPECT_EQ(Out(i, 5), c.found);
    EXPECT_EQ(Out(i, 6), c.replaced);
  }
  // The array gone: all three outputs NOVALUE.
  const int i = RunWith(ARRAYREPLACE_TYPE, {{0, 1}}, 0);
  // With the array missing, the array and found outputs are NOVALUE.
  EXPECT_EQ(Out(i, 4), NOVALUE);
  EXPECT_EQ(Out(i, 5), NOVALUE);
}

TEST_F(SearchParts, LabelerAndLabels) {
  const double two = NewArray({3}, "DD", [](int e, int p) { return e + 10.0 * p; });
  SetLabels(two, "a\tb", "d");
  // The default texts "Label" replace parameter 0's label and dimension 0's label, while parameter
  // 1 keeps "b".
  int i = RunWith(ARRAYLABELER_TYPE, {{3, two}});
  ASSERT_TRUE(IsArray(Out(i, 0)));
  EXPECT_EQ(ParamLabel(Out(i, 0), 0), "Label");
  EXPECT_EQ(ParamLabel(Out(i, 0), 1), "b");
  EXPECT_EQ(DimLabel(Out(i, 0), 0), "Label");
  EXPECT_EQ(Cells(Out(i, 0), 1), (std::vector<double>{10, 11, 12}));
  // An empty typed entry takes the label input; a typed one wins over it.
  i = Make(ARRAYLABELER_TYPE);
  // The leading tab leaves entry 0 empty, so it takes "fromPin" from pin 1. The typed "Speed"
  // beats "lost" for entry 1.
  std::snprintf(P(i).name, sizeof P(i).name, "\tSpeed");
  P(i).text2[0] = 0;
  Link(i, 3, Feed(two));
  Link(i, 1, Feed(Texts({"fromPin", "lost"})));
  Propagate(i);
  EXPECT_EQ(ParamLabel(Out(i, 0), 0), "fromPin");
  EXPECT_EQ(ParamLabel(Out(i, 0), 1), "Speed");
  EXPECT_EQ(Out(RunWith(ARRAYLABELER_TYPE, {}), 0), NOVALUE);
  // Labels out as text arrays.
  const double three = NewArray({2, 2}, "DDD", [](int, int) { return 0.0; });
  // The middle parameter label is empty, so its text comes out as "".
  SetLabels(three, "x\t\tz", "rows\tcols");
  i = RunWith(ARRAYLABELS_TYPE, {{2, three}});
  EXPECT_EQ(Text(Out(i, 0), 0, 0), "x");
  EXPECT_EQ(Text(Out(i, 0), 1, 0), "");
  EXPECT_EQ(Text(Out(i, 0), 2, 0), "z");
  EXPECT_EQ(Shape(Out(i, 1)), std::vector<int>{2});
  EXPECT_EQ(Text(Out(i, 1), 1, 0), "cols");
  EXPECT_EQ(Out(RunWith(ARRAYLABELS_TYPE, {}), 1), NOVALUE);
}

TEST_F(SearchParts, FormatCases) {
  struct Case {
    int width, decimals, zero;
    double in;
    std::string want;
  };
  // With no decimals, 42.9 and -3.7 give 42 and -3. A width too small for 123456 still shows every
  // digit, and a width of 100 pads to 100 characters.
  const Case cases[] = {
      {8, 2, 0, 1.2, "    1.20"}, {5, 0, 1, 42.9, "00042"}, {5, 0, 0, -3.7, "   -3"}, {3, 0, 0, 123456, "123456"},
      {100, 0, 0, 5, std::string(99, ' ') + "5"}, {100, 1, 0, -7, std::string(96, ' ') + "-7.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const int i = Make(ARRAYFORMAT_TYPE);
    P(i).choice = c.width;
    P(i).choice2 = c.decimals;
    P(i).stabilizer = static_cast<uint16_t>(c.zero);
    Link(i, 1, Feed(c.in));
    Propagate(i);
    EXPECT_EQ(Text(Out(i, 0), 0, 0), c.want);
  }
  // Decimals not below the width: nothing happens, the output stays.
  int i = Make(ARRAYFORMAT_TYPE);
  // Decimals equal to the width do nothing, so the preset output value 12 stays.
  P(i).choice = 8;
  P(i).choice2 = 8;
  P(i).term[0].value = 12;
  Link(i, 1, Feed(1));
  Propagate(i);
  EXPECT_EQ(Out(i, 0), 12);
  // An array: a Text 32 array of its shape; a width of 100 gets cells that hold it.
  i = Make(ARRAYFORMAT_TYPE);
  // Element 5 holds 5 * 1.25 = 6.25, shown in six columns with one decimal as "   6.2". Changing
  // the fields and propagating again reformats the same input.
  P(i).choice = 6;
  P(i).choice2 = 1;
  Link(i, 1, Feed(NewArray({3, 2}, "D", [](int e, int) { return e * 1.25; })));
  Propagate(i);
  EXPECT_EQ(Shape(Out(i, 0)), (std::vector<int>{3, 2}));
  EXPECT_EQ(ArrayTypeCodeAt(ArrayIndexOf(Out(i, 0)), 0), 't');
  EXPECT_EQ(Text(Out(i, 0), 5, 0), "   6.2");
  P(i).choice = 100;
  P(i).choice2 = 2;
  Propagate(i);
  EXPECT_EQ(Text(Out(i, 0), 1, 0), std::string(96, ' ') + "1.25");
}

TEST_F(SearchParts, InnerSumCombineAndSpline) {
  // Cells 1 to 12 in element order. Mode 1 sums along dimension 1, giving one total per row, for
  // example 1 + 4 + 7 + 10 = 22.
  const double grid = NewArray({3, 4}, "D", [](int e, int) { return e + 1.0; });
  int i = RunWith(ARRAYSUM_TYPE, {{1, grid}}, 1, 0);
  EXPECT_EQ(Cells(Out(i, 0)), (std::vector<double>{1 + 4 + 7 + 10, 2 + 5 + 8 + 11, 3 + 6 + 9 + 12}));
  // The dimension count itself names the last dimension; beyond it fails.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYSUM_TYPE, {{1, grid}}, 2, 0), 0)), Cells(Out(i, 0)));
  // Dimension 3 is beyond the two dimensions, so the output is NOVALUE. Processes 2, 3 and 4 on
  // {1, 2, 3} give 1, 3, 6; 1, 1, 1; and 1, 2, 6.
  EXPECT_EQ(Out(RunWith(ARRAYSUM_TYPE, {{1, grid}}, 3, 0), 0), NOVALUE);
  EXPECT_EQ(Cells(Out(RunWith(ARRAYSUM_TYPE, {{1, List({1, 2, 3})}}, 0, 2), 0)), (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYSUM_TYPE, {{1, List({1, 2, 3})}}, 0, 3), 0)), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYSUM_TYPE, {{1, List({1, 2, 3})}}, 0, 4), 0)), (std::vector<double>{1, 2, 6}));
  const double pairs = XY({1, 2}, {10, 20});
  // Combine process 0 adds each x to its y (11, 22), and process 1 multiplies them (10, 40).
  EXPECT_EQ(Cells(Out(RunWith(ARRAYCOMBINE_TYPE, {{1, pairs}}, 0, 0), 0)), (std::vector<double>{11, 22}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYCOMBINE_TYPE, {{1, pairs}}, 0, 1), 0)), (std::vector<double>{10, 40}));
  // Spline: 5 points, 8 intervals give 9 points from the first to the last.
  const double curve = XY({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
  // The interval count goes to pin 1 and the curve to pin 2. The output runs from x = 0 to y = 16,
  // and with no interval count it is NOVALUE.
  i = RunWith(ARRAYSPLINE_TYPE, {{1, 8}, {2, curve}});
  ASSERT_EQ(Shape(Out(i, 0)), std::vector<int>{9});
  EXPECT_EQ(Cells(Out(i, 0), 0).front(), 0);
  EXPECT_EQ(Cells(Out(i, 0), 1).back(), 16);
  EXPECT_EQ(Out(RunWith(ARRAYSPLINE_TYPE, {{2, curve}}), 0), NOVALUE);
}

}  // namespace
