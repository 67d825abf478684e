/*
 * Exercises the element-wise array operations: binary operators between arrays and plain numbers,
 * single-input functions, three-input logic, a per-cell callback and cell comparison across
 * storage codes. The fixture keeps four parts, builds input arrays in parts 1 to 3 and reads the
 * result that each operation leaves in part 0's first array slot. SetUp resets the array list
 * before each test, so ids and table indices do not carry over between tests. Arrays are looked up
 * by id through ArrayFind, and cells are read back as doubles, one parameter at a time.
 */
#include "arrays/elementwise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "parts/logic/function_table.h"

namespace {

// Part 0 computes; parts 1..3 own the input arrays.
class ElementwiseTest : public ::testing::Test {
 protected:
  // The reset must come before ArrayListInit so that each test sees an empty list. Four default
  // parts give the result part 0 and three input parts.
  void SetUp() override {
    ArrayListResetForTests();
    ASSERT_TRUE(ArrayListInit());
    parts_.assign(4, Part{});
  }
  // Creates an array in part k's slot 0 and returns its id. Values fill the elements of one
  // parameter before moving to the next. For example, with codes "DF", 3 elements and values 1 to
  // 6, parameter 0 gets 1, 2, 3 and parameter 1 gets 4, 5, 6. ArrayChanged is called even when no
  // values are given.
  double Make(int k, std::vector<int32_t> sizes, const char* codes, std::vector<double> values = {}) {
    EXPECT_TRUE(ArrayNewPartArray(parts_.data(), k, 0, static_cast<int>(std::strlen(codes)),
                                  static_cast<int>(sizes.size()), sizes.data(), codes));
    double id = parts_[k].arraySlots[0];
    int t = Index(id);
    for (size_t i = 0; i < values.size(); ++i) {
      int n = ArrayRecordAt(t).elementCount;
      // Index i goes to element i % n and parameter i / n, so i = 4 with n = 3 lands in element 1
      // of parameter 1.
      ArraySetValue(t, static_cast<int>(i) % n, static_cast<int>(i) / n, values[i]);
    }
    ArrayChanged(t);
    return id;
  }
  // Turns an array id into its table index. A failed lookup reports a test failure and returns -1.
  static int Index(double id) {
    int t = -1;
    EXPECT_TRUE(ArrayFind(id, &t));
    return t;
  }
  int Result() { return Index(parts_[0].arraySlots[0]); }
  // Reads one parameter of every element as doubles, whatever the cell's storage code.
  std::vector<double> Cells(int t, int p = 0) {
    std::vector<double> v;
    for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) v.push_back(ArrayGetValue(t, e, p));
    return v;
  }
  std::vector<Part> parts_;
};

// A number plus a float array gives a 'D' result that keeps the input's shape, its missing cell
// and its labels. The stored checksum must match a fresh ArrayChecksumOf of the result.
TEST_F(ElementwiseTest, NumberPlusSingleArrayGivesDoublesWithTheInputsLabels) {
  double x = Make(1, {3, 4}, "F");
  int xt = Index(x);
  for (int e = 0; e < 12; ++e) ArraySetValue(xt, e, 0, e);
  // Only cell 5 is marked missing through the single-precision setter, so only cell 5 of the
  // result should read NOVALUE.
  ArraySetSingle(xt, 5, 0, ARRAY_SINGLE_NOVALUE);
  std::strcpy(ArrayRecordAt(xt).parameterLabels[0].text, "volts");
  std::strcpy(ArrayRecordAt(xt).dimensionLabels[1].text, "col");
  ASSERT_TRUE(ArrayBinaryOp(1.0, x, parts_.data(), 0, FUNCTION_ADD, 1.0));
  int r = Result();
  const ArrayRecord& rr = ArrayRecordAt(r);
  EXPECT_EQ('D', rr.types[0]);
  ASSERT_EQ(2, rr.dimensions);
  EXPECT_EQ(3, rr.sizes[0]);
  EXPECT_EQ(4, rr.sizes[1]);
  for (int e = 0; e < 12; ++e) EXPECT_EQ(e == 5 ? NOVALUE : e + 1.0, ArrayGetValue(r, e, 0));
  EXPECT_STREQ("volts", rr.parameterLabels[0].text);
  EXPECT_STREQ("col", rr.dimensionLabels[1].text);
  EXPECT_EQ(rr.checksum, ArrayChecksumOf(parts_[0].arraySlots[0]));
  EXPECT_NE(0u, rr.checksum);
}

// Arrays with the same element count combine even when their shapes differ, and the result takes
// the second operand's shape. A 2x3 array plus a 6-cell array gives 1 dimension; swapped, it gives
// 2.
TEST_F(ElementwiseTest, ArraysFitByElementCountAndTheResultTakesTheSecondShape) {
  double a = Make(1, {2, 3}, "D", {1, 2, 3, 4, 5, 6});
  double b = Make(2, {6}, "L", {10, 20, 30, 40, 50, 60});
  ASSERT_TRUE(ArrayBinaryOp(a, b, parts_.data(), 0, FUNCTION_ADD, 1.0));
  EXPECT_EQ(1, ArrayRecordAt(Result()).dimensions);
  EXPECT_EQ((std::vector<double>{11, 22, 33, 44, 55, 66}), Cells(Result()));
  ASSERT_TRUE(ArrayBinaryOp(b, a, parts_.data(), 0, FUNCTION_SUBTRACT, 1.0));
  EXPECT_EQ(2, ArrayRecordAt(Result()).dimensions);
  // b - a gives 10-1, 20-2 and so on, i.e. 9, 18, 27, 36, 45, 54.
  EXPECT_EQ((std::vector<double>{9, 18, 27, 36, 45, 54}), Cells(Result()));

  double five = Make(3, {5}, "D");
  double kept = parts_[0].arraySlots[0];
  // A 5-cell array cannot fit the 6-cell one, so the call fails and leaves part 0's slot holding
  // the previous result.
  EXPECT_FALSE(ArrayBinaryOp(five, b, parts_.data(), 0, FUNCTION_ADD, 1.0));
  EXPECT_EQ(kept, parts_[0].arraySlots[0]);  // slot untouched
  EXPECT_TRUE(ArrayBinaryOp(1.0, 2.0, parts_.data(), 0, FUNCTION_ADD, 1.0));  // nothing to do
}

// Each row applies one operator between the 4-cell array {6, NOVALUE, NaN, 2} and a number, with
// the array first or second. NOVALUE cells stay NOVALUE, while NaN passes through or is decided by
// the operator.
TEST_F(ElementwiseTest, OperatorsOnArraysTable) {
  const double nan = std::nan("");
  double x = Make(1, {4}, "D", {6, NOVALUE, nan, 2});
  struct Case {
    bool arrayFirst;
    double number;
    int op;
    double scale;
    std::vector<double> expected;  // NaN compared as NaN
  } cases[] = {
      {true, 0.0, FUNCTION_DIVIDE, 1, {NOVALUE, NOVALUE, NOVALUE, NOVALUE}},
      {true, 2.0, FUNCTION_DIVIDE, 1, {3, NOVALUE, nan, 1}},
      {false, 12.0, FUNCTION_DIVIDE, 1, {2, NOVALUE, nan, 6}},
      {true, 1.0, FUNCTION_ADD, 1, {7, NOVALUE, nan, 3}},
      {true, 3.0, FUNCTION_MULTIPLY, 1, {18, NOVALUE, nan, 6}},
      {true, 2.0, 22, 1, {6, NOVALUE, 2, 2}},  // Maximum: NaN in a gives b
      {true, 2.0, 26, 1, {5, NOVALUE, 0, 0}},  // Greater Than
      {true, 0.0, FUNCTION_LOGIC_AND, 1, {5, NOVALUE, 5, 5}},  // inverted
      {false, NOVALUE, FUNCTION_ADD, 1, {NOVALUE, NOVALUE, NOVALUE, NOVALUE}},  // no number
  };
  for (const Case& c : cases) {
    double a = c.arrayFirst ? x : c.number;
    double b = c.arrayFirst ? c.number : x;
    // Every case writes into part 0's slot 0, so each result replaces the one before.
    ASSERT_TRUE(ArrayBinaryOp(a, b, parts_.data(), 0, c.op, c.scale));
    std::vector<double> got = Cells(Result());
    for (size_t e = 0; e < got.size(); ++e) {
      if (std::isnan(c.expected[e])) {
        EXPECT_TRUE(std::isnan(got[e])) << "op " << c.op << " cell " << e;
      } else {
        EXPECT_EQ(c.expected[e], got[e]) << "op " << c.op << " cell " << e;
      }
    }
  }
}

// Comparing two text arrays with FUNCTION_EQUALS compares the texts, so "12" and "12.0" differ.
// Not Equal reads both texts as numbers, and all three pairs then count as equal.
TEST_F(ElementwiseTest, TextEqualsComparesTextsOtherFunctionsReadNumbers) {
  double a = Make(1, {3}, "t");
  double b = Make(2, {3}, "w");
  const char* as[] = {"abc", "12", "x"};
  const char* bs[] = {"abc", "12.0", "y"};
  for (int e = 0; e < 3; ++e) {
    std::strcpy(ArrayTextCell(Index(a), e, 0), as[e]);
    std::strcpy(ArrayTextCell(Index(b), e, 0), bs[e]);
  }
  ASSERT_TRUE(ArrayBinaryOp(a, b, parts_.data(), 0, FUNCTION_EQUALS, 1.0));
  EXPECT_EQ((std::vector<double>{5, 0, 0}), Cells(Result()));
  ASSERT_TRUE(ArrayBinaryOp(a, b, parts_.data(), 0, 46, 1.0));  // Not Equal reads numbers
  EXPECT_EQ((std::vector<double>{0, 0, 0}), Cells(Result()));
}

// The first call creates part 0's result array. Later calls keep the same id, and each call adds
// exactly one to changeCount. A new shape is applied in place in the same slot.
TEST_F(ElementwiseTest, ResultSlotIsReusedUntilTheShapeChanges) {
  double a = Make(1, {4}, "D", {1, 2, 3, 4});
  ASSERT_TRUE(ArrayUnaryFunction(a, parts_.data(), 0, 18, 1.0));
  const double id = parts_[0].arraySlots[0];
  const uint16_t count = ArrayRecordAt(Result()).changeCount;
  ASSERT_TRUE(ArrayUnaryFunction(a, parts_.data(), 0, 27, 1.0));
  EXPECT_EQ(id, parts_[0].arraySlots[0]);
  EXPECT_EQ(count + 1, ArrayRecordAt(Result()).changeCount);  // one change per call
  // Function 27 yields the squares 1, 4, 9, 16 of the inputs 1 to 4.
  EXPECT_EQ((std::vector<double>{1, 4, 9, 16}), Cells(Result()));

  double b = Make(2, {2, 3}, "S", {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(ArrayUnaryFunction(b, parts_.data(), 0, 18, 1.0));
  EXPECT_EQ(id, parts_[0].arraySlots[0]);  // resized in its slot
  EXPECT_EQ(2, ArrayRecordAt(Result()).dimensions);
  EXPECT_EQ((std::vector<double>{-1, -2, -3, -4, -5, -6}), Cells(Result()));
  // A single-input function needs an array and fails on a plain number.
  EXPECT_FALSE(ArrayUnaryFunction(3.0, parts_.data(), 0, 18, 1.0));
}

// The inverter and square root pass only NOVALUE through as NOVALUE. NaN is treated as a value:
// the inverter turns it into 5, and square root returns NaN. In the inverter results, 2.5 counts
// as true while 2.0 and -1 count as false.
TEST_F(ElementwiseTest, InverterAndUnaryFunctionsTestOnlyNoValue) {
  double a = Make(1, {5}, "D", {2.0, 2.5, NOVALUE, std::nan(""), -1});
  ASSERT_TRUE(ArrayUnaryFunction(a, parts_.data(), 0, FUNCTION_LOGIC_NOT, 0.0));
  EXPECT_EQ((std::vector<double>{5, 0, NOVALUE, 5, 5}), Cells(Result()));
  ASSERT_TRUE(ArrayUnaryFunction(a, parts_.data(), 0, 15, 1.0));  // Square Root
  std::vector<double> r = Cells(Result());
  EXPECT_EQ(std::sqrt(2.0), r[0]);
  EXPECT_EQ(NOVALUE, r[2]);
  EXPECT_TRUE(std::isnan(r[3]));
  // The square root of -1 is expected to come out as 0, not NaN.
  EXPECT_EQ(0.0, r[4]);
}

// ArrayLogicOp accepts its array on any of the three inputs and builds the result from that array,
// dimension labels included. The last argument set to 1 inverts each outcome, as the paired 0s and
// 5s show. A NOVALUE cell in any array gives NOVALUE.
TEST_F(ElementwiseTest, ThreeInputLogicMovesTheArrayFirst) {
  double c = Make(1, {4}, "D", {5, 0, 5, NOVALUE});
  std::strcpy(ArrayRecordAt(Index(c)).dimensionLabels[0].text, "t");
  ASSERT_TRUE(ArrayLogicOp(5.0, 0.0, c, parts_.data(), 0, FUNCTION_LOGIC_AND, 0));
  EXPECT_EQ((std::vector<double>{0, 0, 0, NOVALUE}), Cells(Result()));
  EXPECT_STREQ("t", ArrayRecordAt(Result()).dimensionLabels[0].text);
  ASSERT_TRUE(ArrayLogicOp(5.0, 0.0, c, parts_.data(), 0, FUNCTION_LOGIC_AND, 1));
  EXPECT_EQ((std::vector<double>{5, 5, 5, NOVALUE}), Cells(Result()));

  double a = Make(2, {4}, "D", {5, 5, 2.0, 0});
  ASSERT_TRUE(ArrayLogicOp(a, 5.0, c, parts_.data(), 0, FUNCTION_LOGIC_AND, 1));
  // Cell by cell for (a, 5, c), inverted: (5, 5, 5) is true and gives 0; (5, 5, 0) gives 5; (2, 5,
  // 5) has 2 false and gives 5; cell 3 is NOVALUE.
  EXPECT_EQ((std::vector<double>{0, 5, 5, NOVALUE}), Cells(Result()));
  ASSERT_TRUE(ArrayLogicOp(0.0, a, c, parts_.data(), 0, FUNCTION_LOGIC_OR, 0));
  EXPECT_EQ((std::vector<double>{5, 5, 5, NOVALUE}), Cells(Result()));
  double six = Make(3, {6}, "D");
  // Arrays of 4 and 6 cells do not fit together, so the three-input call fails.
  EXPECT_FALSE(ArrayLogicOp(a, six, c, parts_.data(), 0, FUNCTION_LOGIC_OR, 0));
}

// A plain number that is NOVALUE beside an array has no value: it never
// enters the arithmetic as the number it is stored as.
TEST_F(ElementwiseTest, APlainNoValueGivesNoValueCells) {
  const double x = Make(1, {3}, "DF", {1, 2, 3, 4, 5, 6});
  const std::vector<double> none(3, NOVALUE);
  // Each operator is tried with the NOVALUE number on both sides, and both parameters of the
  // two-parameter array must come back all NOVALUE.
  for (int op : {FUNCTION_MULTIPLY, FUNCTION_ADD, FUNCTION_DIVIDE, 25, 22}) {
    SCOPED_TRACE(op);
    ASSERT_TRUE(ArrayBinaryOp(x, NOVALUE, parts_.data(), 0, op, 1.0));
    EXPECT_EQ(none, Cells(Result(), 0));
    EXPECT_EQ(none, Cells(Result(), 1));
    ASSERT_TRUE(ArrayBinaryOp(NOVALUE, x, parts_.data(), 0, op, 1.0));
    EXPECT_EQ(none, Cells(Result(), 0));
    EXPECT_EQ(none, Cells(Result(), 1));
  }
  const double c = Make(2, {3}, "D", {5, 5, 5});
  ASSERT_TRUE(ArrayLogicOp(5.0, NOVALUE, c, parts_.data(), 0, FUNCTION_LOGIC_OR, 0));
  EXPECT_EQ(none, Cells(Result()));
  const double d = Make(3, {3}, "D", {0, 5, 0});
  // Here the NOVALUE is the third input, beside two arrays.
  ASSERT_TRUE(ArrayLogicOp(c, d, NOVALUE, parts_.data(), 0, FUNCTION_LOGIC_AND, 1));
  EXPECT_EQ(none, Cells(Result()));
}

// Each parameter label comes from the first array when it has one there, otherwise from the
// second. a has only parameter 0 labelled, so parameter 1 takes b's "b1" and the dimension label
// takes "bd".
TEST_F(ElementwiseTest, TwoArrayLabelsComeFromTheFirstWhenItHasThem) {
  double a = Make(1, {3}, "DD");
  double b = Make(2, {3}, "DD");
  std::strcpy(ArrayRecordAt(Index(a)).parameterLabels[0].text, "a0");
  std::strcpy(ArrayRecordAt(Index(b)).parameterLabels[0].text, "b0");
  std::strcpy(ArrayRecordAt(Index(b)).parameterLabels[1].text, "b1");
  std::strcpy(ArrayRecordAt(Index(b)).dimensionLabels[0].text, "bd");
  ASSERT_TRUE(ArrayBinaryOp(a, b, parts_.data(), 0, FUNCTION_ADD, 1.0));
  const ArrayRecord& r = ArrayRecordAt(Result());
  EXPECT_STREQ("a0", r.parameterLabels[0].text);
  EXPECT_STREQ("b1", r.parameterLabels[1].text);
  EXPECT_STREQ("bd", r.dimensionLabels[0].text);
}

struct Sum {
  int calls = 0;
};

// Callback for ArrayApplyFunction: it counts its calls in the Sum context, reads the inputs v[0]
// and v[1], writes their sum to v[2] and their product to v[3], and returns 0.
int AddAndCount(void* context, double* v) {
  ++static_cast<Sum*>(context)->calls;
  v[2] = v[0] + v[1];
  v[3] = v[0] * v[1];
  return 0;
}

// ArrayApplyFunction runs the callback once for plain numbers, or once per cell when arrays are
// given, and writes the outputs into part 0's slots. Inputs sit in the first entries of the value
// array and outputs follow them.
TEST_F(ElementwiseTest, ApplyFunctionRunsTheCallbackPerCell) {
  Sum sum;
  double values[4] = {1.0, 2.0, 0, 0};
  parts_[0].arraySlots[0] = Make(0, {2}, "D");
  // With two plain numbers the outputs land in values[2] and values[3], and the array left in part
  // 0's slot is released, so the slot reads 0.
  ASSERT_TRUE(ArrayApplyFunction(values, 2, 2, parts_.data(), 0, &sum, AddAndCount, 0));
  EXPECT_EQ(1, sum.calls);
  EXPECT_EQ(3.0, values[2]);
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);  // the part's arrays were freed

  double a = Make(1, {3}, "S", {1, 2, 3});
  double b = Make(2, {3}, "D", {10, NOVALUE, 30});
  double in[4] = {a, b, 0, 0};
  sum.calls = 0;
  // For each cell the callback gets a[e] and b[e]. Cell 1 has NOVALUE in b, so only cells 0 and 2
  // call it: 1+10 = 11 and 3*30 = 90.
  ASSERT_TRUE(ArrayApplyFunction(in, 2, 2, parts_.data(), 0, &sum, AddAndCount, 0));
  EXPECT_EQ(2, sum.calls);  // the NOVALUE cell skips the callback
  int r0 = Index(parts_[0].arraySlots[0]);
  int r1 = Index(parts_[0].arraySlots[1]);
  EXPECT_EQ('S', ArrayRecordAt(r0).types[0]);  // the lead array's codes
  EXPECT_EQ((std::vector<double>{11, 0, 33}), Cells(r0));  // NOVALUE in S is 0
  EXPECT_EQ((std::vector<double>{10, 0, 90}), Cells(r1));

  double mixed[4] = {a, 4.0, 0, 0};
  ASSERT_TRUE(ArrayApplyFunction(mixed, 2, 2, parts_.data(), 0, &sum, AddAndCount, 'D'));
  // The plain number 4 is paired with each cell of a, giving 1+4, 2+4 and 3+4.
  EXPECT_EQ((std::vector<double>{5, 6, 7}), Cells(Index(parts_[0].arraySlots[0])));

  double many[11] = {a};
  // 8 inputs with 3 outputs are refused, as are arrays of 3 and 4 cells.
  EXPECT_FALSE(ArrayApplyFunction(many, 8, 3, parts_.data(), 0, &sum, AddAndCount, 0));
  double four = Make(3, {4}, "D");
  double misfit[4] = {a, four, 0, 0};
  EXPECT_FALSE(ArrayApplyFunction(misfit, 2, 2, parts_.data(), 0, &sum, AddAndCount, 0));
}

// ArrayCellsEqual compares cells by value across storage codes. Every code in the two arrays is
// written 7 in element 0. Element 1 of parameter 0 holds NaN in both arrays.
TEST_F(ElementwiseTest, CellsEqualAcrossTypes) {
  double a = Make(1, {2}, "DFLSCcst");
  double b = Make(2, {2}, "DFLSCcwD");
  int ta = Index(a), tb = Index(b);
  for (int p = 0; p < 8; ++p) {
    ArraySetValue(ta, 0, p, 7);
    ArraySetValue(tb, 0, p, 7);
  }
  ArraySetValue(ta, 1, 0, std::nan(""));
  ArraySetValue(tb, 1, 0, std::nan(""));
  for (int p = 0; p < 8; ++p) EXPECT_TRUE(ArrayCellsEqual(ta, 0, p, tb, 0, p)) << p;
  EXPECT_FALSE(ArrayCellsEqual(ta, 1, 0, tb, 1, 0));  // NaN equals nothing
  EXPECT_TRUE(ArrayCellsEqual(ta, 0, 0, tb, 0, 2));   // D 7 and L 7
  EXPECT_TRUE(ArrayCellsEqual(ta, 0, 6, tb, 0, 6));   // Text 16 and Text 256
  // Element 5 does not exist in a 2-cell array, so the comparison returns false.
  EXPECT_FALSE(ArrayCellsEqual(ta, 0, 0, tb, 5, 0));  // no such cell
}

}  // namespace
