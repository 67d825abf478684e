/*
 * Checks ArrayCommonType, the code two types combine into, over every pair of fifteen codes. It
 * then checks ArrayCompressOp, which packs numbers, or arrays of one shape, into one array in part
 * 0's first slot. The compress tests build inputs with Make and read the packed result through
 * Result.
 */
#include "arrays/common_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "toolkit/xvt_test.h"

namespace {

// Row a, column b gives ArrayCommonType(codes[a], codes[b]). The table is not symmetric, so both
// orders are checked.
TEST(CommonTypeTest, WholeTable) {
  const std::string codes = "DFLSCcstuvwxyz?";
  // Row codeA, column codeB, as listed for every pair.
  const char* rows[] = {
      "DDDDDDDDDDDDDDD", "DFFFFFDDDDDDDDD", "DFLLLLDDDDDDDDD", "DFLSSSDDDDDDDDD",
      "DFLSCCDDDDDDDDD", "DFLSccDDDDDDDDD", "ssssssstuvwxyzs", "ttttttttuvwxyzt",
      "uuuuuuuuuvwxyzu", "vvvvvvvvvvwxyzv", "wwwwwwwwwwwxyzw", "xxxxxxxxxxxxyzx",
      "yyyyyyyyyyyyyzy", "zzzzzzzzzzzzzzz", "DDDDDDDDDDDDDDD",
  };
  for (size_t a = 0; a < codes.size(); ++a)
    for (size_t b = 0; b < codes.size(); ++b)
      EXPECT_EQ(ArrayCommonType(codes[a], codes[b]), rows[a][b]) << codes[a] << codes[b];
  // A long with a text code gives D, but with the text code first the text is kept.
  EXPECT_EQ(ArrayCommonType('L', 's'), 'D');
  EXPECT_EQ(ArrayCommonType('s', 'L'), 's');
  // Between C and c, the first argument wins.
  EXPECT_EQ(ArrayCommonType('C', 'c'), 'C');
  EXPECT_EQ(ArrayCommonType('c', 'C'), 'c');
  EXPECT_EQ(ArrayCommonType('t', 'x'), 'x');
  EXPECT_EQ(ArrayCommonType('x', 't'), 'x');
  // Q, a code outside the table, gives D.
  EXPECT_EQ(ArrayCommonType('F', 'Q'), 'D');
}

class CompressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    xvt_test_clear_messages();
    parts_.assign(2, Part{});
  }
  static double Make(std::vector<int32_t> sizes, const char* codes, double base = 0) {
    const int t = ArrayNew(static_cast<int>(std::strlen(codes)), static_cast<int>(sizes.size()),
                           sizes.data(), codes);
    // Element e of parameter 0 gets base + e, so Make({2}, "F", 2.5) holds {2.5, 3.5}.
    for (int e = 0; e < ArrayRecordAt(t).elementCount; ++e) ArraySetValue(t, e, 0, base + e);
    return ArrayRecordAt(t).id;
  }
  double Result() const { return parts_[0].arraySlots[0]; }
  std::vector<Part> parts_;
};

TEST_F(CompressTest, NumbersBecomeADoubleList) {
  const double in[3] = {1, 2, 3};
  ASSERT_TRUE(ArrayCompressOp(parts_.data(), 0, in, 3));
  const int t = ArrayIndexOf(Result());
  EXPECT_EQ(ArrayRecordAt(t).dimensions, 1);
  EXPECT_EQ(ArrayTypeCodeAt(t, 0), 'D');
  for (int e = 0; e < 3; ++e) EXPECT_EQ(ArrayGetValue(t, e, 0), e + 1);
  const double bad[3] = {1, NOVALUE, 3};
  // One NOVALUE among the numbers refuses the whole call.
  EXPECT_FALSE(ArrayCompressOp(parts_.data(), 0, bad, 3));
}

TEST_F(CompressTest, ArraysStackAlongANewLastDimension) {
  const double in[2] = {Make({4, 2}, "L", 0), Make({4, 2}, "L", 100)};
  // Two 4 x 2 arrays stack into 4 x 2 x 2, and the second's elements follow the first's from index
  // 8.
  ASSERT_TRUE(ArrayCompressOp(parts_.data(), 0, in, 2));
  const int t = ArrayIndexOf(Result());
  EXPECT_EQ(ArrayRecordAt(t).sizes, (std::vector<int32_t>{4, 2, 2}));
  for (int e = 0; e < 8; ++e) {
    EXPECT_EQ(ArrayGetValue(t, e, 0), e);
    EXPECT_EQ(ArrayGetValue(t, e + 8, 0), 100 + e);
  }
}

TEST_F(CompressTest, ResultShapes) {
  struct Case {
    std::vector<int32_t> in;
    int count;
    std::vector<int32_t> out;
  };
  // One-element lists act as numbers, so three make a list of 3. A 1 x 1 array stacks like any
  // array, one list of 5 still gains a last dimension of 1, and a single one-element list stays
  // {1}.
  const Case cases[] = {
      {{1}, 3, {3}},
      {{1, 1}, 3, {1, 1, 3}},
      {{5}, 1, {5, 1}},
      {{1}, 1, {1}},
  };
  for (const Case& c : cases) {
    std::vector<double> in;
    for (int k = 0; k < c.count; ++k) in.push_back(Make(c.in, "D"));
    ASSERT_TRUE(ArrayCompressOp(parts_.data(), 0, in.data(), c.count));
    EXPECT_EQ(ArrayRecordAt(ArrayIndexOf(Result())).sizes, c.out);
  }
}

TEST_F(CompressTest, MismatchedInputsFail) {
  const double a = Make({5}, "D");
  const double b = Make({5, 1}, "D");
  const double mixed[2] = {a, 3.0};
  const double shapes[2] = {a, b};
  EXPECT_FALSE(ArrayCompressOp(parts_.data(), 0, mixed, 2));
  EXPECT_FALSE(ArrayCompressOp(parts_.data(), 0, shapes, 2));
  // Neither refusal leaves a result id.
  EXPECT_EQ(Result(), 0.0);
}

TEST_F(CompressTest, TypesFoldFromTheLeft) {
  // L with F gives F, and F with S keeps F. The inputs hold {1, 2}, {2.5, 3.5} and {7, 8}, so
  // element 3 is 3.5 and element 5 is 8.
  const double in[3] = {Make({2}, "L", 1), Make({2}, "F", 2.5), Make({2}, "S", 7)};
  ASSERT_TRUE(ArrayCompressOp(parts_.data(), 0, in, 3));
  const int t = ArrayIndexOf(Result());
  EXPECT_EQ(ArrayTypeCodeAt(t, 0), 'F');
  EXPECT_EQ(ArrayGetValue(t, 3, 0), 3.5);
  EXPECT_EQ(ArrayGetValue(t, 5, 0), 8);
}

TEST_F(CompressTest, InputsOwnedByThePartAreLookedUpAgain) {
  // Slot 1 holds an input; making slot 0 frees it, so the operation fails.
  const int32_t sizes[1] = {2};
  parts_[0].arraySlots[0] = 0.0;
  ASSERT_TRUE(ArrayNewPartArray(parts_.data(), 0, 1, 1, 1, sizes, "D"));
  parts_[0].arraySlots[0] = 5.0;  // in use, not an array
  const double in[1] = {parts_[0].arraySlots[1]};
  EXPECT_FALSE(ArrayCompressOp(parts_.data(), 0, in, 1));
  // After the failed call, the input id no longer names an array.
  EXPECT_FALSE(IsArray(in[0]));
}

TEST_F(CompressTest, ReusesAMatchingResultInPlace) {
  const double in[2] = {1, 2};
  ASSERT_TRUE(ArrayCompressOp(parts_.data(), 0, in, 2));
  const double first = Result();
  const double again[2] = {5, 6};
  ASSERT_TRUE(ArrayCompressOp(parts_.data(), 0, again, 2));
  // Same shape and type, so the first result keeps its id and takes the new values.
  EXPECT_EQ(Result(), first);
  EXPECT_EQ(ArrayGetValue(ArrayIndexOf(first), 1, 0), 6);
}

}  // namespace
