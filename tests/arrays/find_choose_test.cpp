/*
 * Checks the find and choose operations through the ArrayOpTest fixture. Make builds each input
 * array in a part's slot, and the fixture's Result() is read back through Cells, Codes and Texts.
 * The find tests run the mode table, the first match's indices, and the index list with its
 * parameter labels. The choose tests cover the switching, cross-fade and selector operations,
 * including how results are typed and labelled. They also cover which mismatched or non-array
 * inputs make the operation fail.
 */
#include <cmath>
#include <vector>

#include "arrays/choose_ops.h"
#include "arrays/find_ops.h"
#include "op_fixture.h"

namespace {

using FindTest = ArrayOpTest;
using ChooseTest = ArrayOpTest;

// Mode 5 with a bound of 1 matches 0, 2 and NaN but not 1. No other case matches NaN, and no case
// matches NOVALUE. Mode 6 with equal bounds, mode 14 (past the table) and a NaN bound all match
// nothing.
TEST_F(FindTest, FourteenModesByTheTable) {
  const double nan = std::nan("");
  struct Case {
    int mode;
    double a, b;
    std::vector<bool> match;  // for cells 0, 1, 2, NaN, NOVALUE
  };
  const std::vector<Case> cases = {
      {0, 1, 0, {0, 1, 0, 0, 0}},  {1, 1, 0, {1, 0, 0, 0, 0}},  {2, 1, 0, {1, 1, 0, 0, 0}},
      {3, 1, 0, {0, 0, 1, 0, 0}},  {4, 1, 0, {0, 1, 1, 0, 0}},  {5, 1, 0, {1, 0, 1, 1, 0}},
      {6, 0, 2, {0, 1, 0, 0, 0}},  {7, 0, 2, {1, 1, 0, 0, 0}},  {8, 0, 2, {0, 1, 1, 0, 0}},
      {9, 0, 2, {1, 1, 1, 0, 0}},  {10, 1, 1, {1, 0, 1, 0, 0}}, {11, 1, 1, {1, 1, 1, 0, 0}},
      {12, 1, 1, {1, 1, 1, 0, 0}}, {13, 2, 0, {1, 0, 1, 0, 0}}, {6, 1, 1, {0, 0, 0, 0, 0}},
      {14, 1, 1, {0, 0, 0, 0, 0}}, {0, nan, 0, {0, 0, 0, 0, 0}},
  };
  // Each cell's position here is the position of its flag in every Case's match vector.
  const double cells[5] = {0, 1, 2, nan, NOVALUE};
  for (const Case& c : cases)
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(c.match[static_cast<size_t>(k)], FindValueTest(c.mode, cells[k], c.a, c.b))
          << "mode " << c.mode << " cell " << k;
  // Index 7 is the mode that the table shows matching 0 and 1 for the bounds 0 and 2.
  EXPECT_STREQ("Greater than or equal to AND Less than inputs", FindModes[7].text);
}

// The first dimension varies fastest, so flat element 3 + 2 * 4 = 11 of a 4 by 5 array sits at
// indices (3, 2).
TEST_F(FindTest, FindValueGivesTheFirstMatchsIndices) {
  std::vector<double> v(20, 0.0);
  v[3 + 2 * 4] = 7;
  const double a = Make(1, {4, 5}, "SD", v);
  double out[3] = {-1, -1, -1};
  ASSERT_TRUE(ArrayFindValueOp(a, 0, 7, 0, 0, out, 3));
  // With two dimensions only two indices exist, so the third output slot gets NOVALUE.
  EXPECT_EQ((std::vector<double>{3, 2, NOVALUE}), std::vector<double>(out, out + 3));
  EXPECT_FALSE(ArrayFindValueOp(a, 0, 8, 0, 0, out, 3));
  // A fifth argument of 2 is refused for this array, whose codes "SD" give it only parameters 0
  // and 1.
  EXPECT_FALSE(ArrayFindValueOp(a, 0, 7, 0, 2, out, 3));
  EXPECT_EQ(3.0, out[0]);  // untouched by the failures

  std::vector<double> w(16, 0.0);
  w[15] = 1;
  double four[3];
  // In mode 3, zero finds the last cell, 15, which is (1, 1, 1, 1) in a 2x2x2x2 array. The output
  // holds three values, so only the first three indices are written.
  ASSERT_TRUE(ArrayFindValueOp(Make(2, {2, 2, 2, 2}, "D", w), 3, 0, 0, 0, four, 3));
  EXPECT_EQ((std::vector<double>{1, 1, 1}), std::vector<double>(four, four + 3));
}

TEST_F(FindTest, FindIndexListsEveryMatchAndChecksItsParameter) {
  // Mode 0 is equality, so cells equal to 5 give the Long list 0, 2, 9.
  const double list = Make(1, {10}, "D", {5, 0, 5, 0, 0, 0, 0, 0, 0, 5});
  ASSERT_TRUE(ArrayFindIndexOp(parts(), 0, list, 0, 0, 5, 0));
  EXPECT_EQ("L", Codes(Result()));
  EXPECT_EQ((std::vector<double>{0, 2, 9}), Cells(Result()));

  std::vector<double> grid(12, 0.0);
  // In a 3 by 4 grid, flat e is (e % 3, e / 3). So 1, 4, 5, 10, 11 become (1,0), (1,1), (2,1),
  // (1,3), (2,3), which are the two columns checked below.
  for (int e : {1, 4, 5, 10, 11}) grid[static_cast<size_t>(e)] = 1;
  const double g = Make(2, {3, 4}, "D", grid);
  // The source's second dimension label should come out as the result's second parameter label.
  std::strcpy(ArrayRecordAt(Index(g)).dimensionLabels[1].text, "col");
  ASSERT_TRUE(ArrayFindIndexOp(parts(), 0, g, 0, 3, 0.5, 0));
  const int r = Result();
  EXPECT_EQ("LL", Codes(r));
  EXPECT_EQ((std::vector<double>{1, 1, 2, 1, 2}), Cells(r, 0));
  EXPECT_EQ((std::vector<double>{0, 1, 1, 3, 3}), Cells(r, 1));
  EXPECT_STREQ("col", ArrayRecordAt(r).parameterLabels[1].text);

  EXPECT_FALSE(ArrayFindIndexOp(parts(), 0, g, 1, 3, 0.5, 0));  // no parameter 1
  // The failed call left the previous result in slot 0.
  EXPECT_TRUE(IsArray(parts_[0].arraySlots[0]));
  EXPECT_FALSE(ArrayFindIndexOp(parts(), 0, g, 0, 3, 5.0, 0));  // no match frees the result
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
  ASSERT_TRUE(ArrayFindIndexOp(parts(), 0, list, 0, 0, 5, 0));
  EXPECT_FALSE(ArrayFindIndexOp(parts(), 0, 3.0, 0, 0, 5, 0));  // no array deletes it
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
}

// Selector values 0 and 2 choose the first input and 5 chooses the second. NaN falls to the first
// input.
TEST_F(ChooseTest, SwitchingUsesTheSameThresholdAsASingleValue) {
  const double select = Make(1, {4}, "D", {0, 2, 5, std::nan("")});
  ASSERT_TRUE(MultiplexArrayOp(parts(), 0, 10, 20, select));
  EXPECT_EQ((std::vector<double>{10, 10, 20, 10}), Cells(Result()));

  const double a = Make(2, {4}, "L", {1, 2, 3, 4});
  // The inputs differ in shape and type but both hold four cells. The result becomes Double and
  // keeps the first input's labels.
  const double b = Make(3, {2, 2}, "D", {0.5, 0.5, 0.5, 0.5});
  std::strcpy(ArrayRecordAt(Index(a)).parameterLabels[0].text, "from a");
  ASSERT_TRUE(MultiplexArrayOp(parts(), 0, a, b, select));
  EXPECT_EQ("D", Codes(Result()));
  EXPECT_EQ((std::vector<double>{1, 2, 0.5, 4}), Cells(Result()));
  EXPECT_STREQ("from a", ArrayRecordAt(Result()).parameterLabels[0].text);
  // Five cells against four is refused, as is a selector that is not an array.
  EXPECT_FALSE(MultiplexArrayOp(parts(), 0, Make(4, {5}, "D"), b, select));
  EXPECT_FALSE(MultiplexArrayOp(parts(), 0, 1, 2, 3.0));
}

TEST_F(ChooseTest, CrossFadeMixesAndNoValueIsNeverANumber) {
  const double select = Make(1, {5}, "D", {0, 2.5, 5, 10, -3});
  // The mix grows with the selector up to 5 and is held at the ends: 2.5 gives 50, while 10 gives
  // 100 and -3 gives 0.
  ASSERT_TRUE(MultiplexArrayOp2(parts(), 0, 0, 100, select));
  EXPECT_EQ((std::vector<double>{0, 50, 100, 100, 0}), Cells(Result()));
  EXPECT_FALSE(MultiplexArrayOp2(parts(), 0, NOVALUE, 100, select));
  const double a = Make(2, {5}, "D", {1, NOVALUE, 1, 1, 1});
  ASSERT_TRUE(MultiplexArrayOp2(parts(), 0, a, 100, 2.5));
  // Halfway between 1 and 100 is 50.5, and a NOVALUE cell stays NOVALUE rather than being mixed.
  EXPECT_EQ((std::vector<double>{50.5, NOVALUE, 50.5, 50.5, 50.5}), Cells(Result()));
  EXPECT_FALSE(MultiplexArrayOp2(parts(), 0, a, Make(3, {4}, "D"), 2.5));
}

TEST_F(ChooseTest, SelectorPicksTheDataInputEachIndexNames) {
  // Pin 0 carries the index array, and pins 2 to 4 carry the three data inputs.
  parts_[0].inputCount = 4;
  SetPin(0, Make(1, {7}, "D", {0, 1, 2, 7, -4, 1.9, NOVALUE}));
  SetPin(2, 1), SetPin(3, 2), SetPin(4, 3);
  ASSERT_TRUE(SelectorArrayOp(parts(), 0));
  // Indices are held within 0..2 (7 becomes 2, -4 becomes 0), 1.9 selects input 1, and NOVALUE
  // passes through.
  EXPECT_EQ((std::vector<double>{1, 2, 3, 3, 1, 2, NOVALUE}), Cells(Result()));

  SetPin(2, Make(2, {7}, "F", {9, 9, 9, 9, 9, 9, 9}));
  ASSERT_TRUE(SelectorArrayOp(parts(), 0));
  EXPECT_EQ("F", Codes(Result()));  // the first data input's type; numbers add none
  EXPECT_EQ((std::vector<double>{9, 2, 3, 3, 9, 2, NOVALUE}), Cells(Result()));
  // Data inputs whose cell counts differ (5 against 7) make the selector fail.
  SetPin(3, Make(2, {5}, "D"));
  EXPECT_FALSE(SelectorArrayOp(parts(), 0));
}

}  // namespace
