/*
 * Tests the array operations that transpose a two-dimensional array, join numbers into one
 * element, split an element into numbers, and find matching cells. Each op runs on the fixture's
 * parts and leaves its result on part 0. Each test also pins the inputs that an op refuses.
 * FindMatch in particular clears the part's result when it finds nothing or is given no array.
 */
#include "numeric/transpose_ops.h"

#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using TransposeOpsTest = ArrayOpTest;

TEST_F(TransposeOpsTest, TransposeMatchesNumpyAndSwapsLabels) {
  std::vector<double> v;
  for (int i = 0; i < 12; ++i) v.push_back(i * 1.5);
  SetPin(0, Make(1, {3, 4}, "DL", v));
  ArraySetDimensionLabels(parts_[0].term[0].value, "rows\tcols");
  ArraySetParameterLabels(parts_[0].term[0].value, "x\ty");
  ASSERT_TRUE(ArrayTransposeOp(parts(), 0, 0));
  const int r = Result();
  EXPECT_EQ((std::vector<int32_t>{4, 3}), Sizes(r));
  EXPECT_EQ("DL", Codes(r));
  const std::vector<double> want =
      Numpy("r = np.reshape(" + PyList(std::vector<double>(v.begin(), v.begin() + 12)) + ", (3, 4), order='F').T\n");
  EXPECT_EQ(want, Cells(r, 0));
  EXPECT_STREQ("cols", ArrayRecordAt(r).dimensionLabels[0].text);
  EXPECT_STREQ("rows", ArrayRecordAt(r).dimensionLabels[1].text);
  EXPECT_STREQ("y", ArrayRecordAt(r).parameterLabels[1].text);
  // Only two dimensions are accepted: a 1-D array of 4 and a 2 x 2 x 2 array are both refused.
  for (std::vector<int32_t> sizes : {std::vector<int32_t>{4}, std::vector<int32_t>{2, 2, 2}}) {
    SetPin(0, Make(2, sizes, "D"));
    EXPECT_FALSE(ArrayTransposeOp(parts(), 0, 0));
  }
}

TEST_F(TransposeOpsTest, JoinerAndSplitter) {
  const double id = Make(1, {2}, "D", {9, 8});
  const double values[3] = {1.5, NOVALUE, id};
  // Three numbers become one element with three D parameters; the array id in the third is kept as
  // a plain number, and NOVALUE stays as it is.
  ASSERT_TRUE(ArrayScalarJoinerOp(parts(), 0, values, 3));
  const int r = Result();
  EXPECT_EQ("DDD", Codes(r));
  EXPECT_EQ((std::vector<int32_t>{1}), Sizes(r));
  EXPECT_EQ(id, ArrayGetValue(r, 0, 2));
  EXPECT_EQ(NOVALUE, ArrayGetValue(r, 0, 1));
  double out[4] = {-1, -1, -1, -1};
  // The DL array's parameters are 1..3 and 4..6; the splitter outputs element 0 of each parameter
  // and 0 for the outputs past the second.
  ASSERT_TRUE(ArrayScalarSplitterOp(Make(2, {3}, "DL", {1, 2, 3, 4, 5, 6}), 4, out));
  EXPECT_EQ((std::vector<double>{1, 4, 0, 0}), std::vector<double>(out, out + 4));
  out[0] = -1;
  EXPECT_FALSE(ArrayScalarSplitterOp(7.0, 4, out));
  EXPECT_EQ(-1, out[0]);
}

TEST_F(TransposeOpsTest, FindMatchReportsIndicesPerDimension) {
  const double a = Make(1, {3}, "D", {5, 7, 5});
  // With 0 as the fifth argument only the first match, index 0, comes back; with 1 every match
  // does, here 0 and 2 of 5, 7, 5.
  ASSERT_TRUE(ArrayFindMatchOp(parts(), 0, a, 0, 0, 5));
  EXPECT_EQ((std::vector<double>{0}), Cells(Result()));
  ASSERT_TRUE(ArrayFindMatchOp(parts(), 0, a, 0, 1, 5));
  EXPECT_EQ((std::vector<double>{0, 2}), Cells(Result()));
  EXPECT_EQ("L", Codes(Result()));

  const double grid = Make(2, {2, 3}, "D", {0, 1, 1, 0, 0, 1});
  ArraySetDimensionLabels(grid, "x\ty");
  // The grid stores the first index fastest, so the 1s at cells 1, 2 and 5 are (1,0), (0,1) and
  // (1,2), with one parameter per dimension named from the dimension labels.
  ASSERT_TRUE(ArrayFindMatchOp(parts(), 0, grid, 0, 1, 1));
  EXPECT_EQ((std::vector<double>{1, 0, 1}), Cells(Result(), 0));
  EXPECT_EQ((std::vector<double>{0, 1, 2}), Cells(Result(), 1));
  EXPECT_STREQ("y", ArrayRecordAt(Result()).parameterLabels[1].text);

  const double texts = MakeTexts(3, {3}, 't', {"12", "ab", "12.0"});
  ASSERT_TRUE(ArrayFindMatchOp(parts(), 0, texts, 0, 1, 12));  // texts read as numbers
  EXPECT_EQ((std::vector<double>{0, 2}), Cells(Result()));
  ASSERT_TRUE(ArrayFindMatchOp(parts(), 0, texts, 0, 1, MakeTexts(4, {1}, 's', {"ab"})));
  EXPECT_EQ((std::vector<double>{1}), Cells(Result()));
  EXPECT_FALSE(ArrayFindMatchOp(parts(), 0, a, 0, 1, MakeTexts(4, {1}, 's', {"ab"})));
  EXPECT_FALSE(ArrayFindMatchOp(parts(), 0, a, 1, 1, 5));

  EXPECT_FALSE(ArrayFindMatchOp(parts(), 0, a, 0, 1, 99));  // no match frees the result
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
  ASSERT_TRUE(ArrayFindMatchOp(parts(), 0, a, 0, 1, 7));
  // A plain number as the array input fails and also clears the result held from the call before.
  EXPECT_FALSE(ArrayFindMatchOp(parts(), 0, 3.0, 0, 1, 7));
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
}

}  // namespace
