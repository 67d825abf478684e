/*
 * Tests how values are stored in and read from cells of each type code. ArraySetValue and
 * ArrayGetValue convert through the cell's type, the typed getters and setters treat NOVALUE
 * markers their own way, and the copy and fill helpers convert cell by cell. Cells makes a
 * one-dimension array with one parameter per code, and Text reads a text cell as a string.
 */
#include "arrays/element_access.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "toolkit/xvt_test.h"

namespace {

class ElementAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArrayListResetForTests();
    xvt_test_clear_messages();
  }
  // One element per parameter, parameters of the given codes.
  static int Cells(const char* codes, int elements = 1) {
    const int32_t sizes[1] = {elements};
    return ArrayNew(static_cast<int>(std::strlen(codes)), 1, sizes, codes);
  }
  static std::string Text(int t, int e, int p) { return ArrayTextCell(t, e, p); }
};

TEST_F(ElementAccessTest, SetValueThenGetValueByType) {
  struct Case {
    char code;
    double in;
    double out;
  };
  // D, F and L keep NOVALUE while S, C and c store 0. L reads -6, and F -3.4028e38, back as
  // NOVALUE. Integers truncate and then wrap to the cell's width: 65537.9 gives 1 as S, -1.5 gives
  // 255 and 300.7 gives 44 as c. L goes to INT32_MIN past its range, and F overflows to infinity.
  // s keeps six significant digits, t all of them.
  const Case cases[] = {
      {'D', NOVALUE, NOVALUE},   {'F', NOVALUE, NOVALUE},      {'L', NOVALUE, NOVALUE},
      {'S', NOVALUE, 0},         {'C', NOVALUE, 0},            {'c', NOVALUE, 0},
      {'L', -6, NOVALUE},        {'F', -3.4028e38, NOVALUE},   {'L', 1e12, -2147483648.0},
      {'S', 65537.9, 1},         {'c', -1.5, 255},             {'c', 300.7, 44},
      {'C', 200, -56},           {'L', -7.9, -7},              {'F', 0.1, static_cast<float>(0.1)},
      {'F', 1e39, INFINITY},     {'S', -32769, 32767},         {'D', -0.0, 0.0},
      {'u', NOVALUE, NOVALUE},   {'s', 3.14159265, 3.14159},   {'t', 3.14159265, 3.14159265},
  };
  for (const Case& c : cases) {
    const char codes[2] = {c.code, 0};
    const int t = Cells(codes);
    ArraySetValue(t, 0, 0, c.in);
    EXPECT_EQ(ArrayGetValue(t, 0, 0), c.out) << c.code << " " << c.in;
  }
  // None of these conversions raises a message.
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(ElementAccessTest, MarkersAndNaNInCells) {
  const int t = Cells("FLF");
  ArraySetValue(t, 0, 0, NOVALUE);
  ArraySetValue(t, 0, 1, NOVALUE);
  uint32_t bits;
  std::memcpy(&bits, ArrayParameterData(t, 0), 4);
  EXPECT_EQ(bits, 0xFF7FFF8Bu);
  // L stores NOVALUE as -6.
  EXPECT_EQ(ArrayParameterDataAs<int32_t>(t, 1)[0], -6);
  ArraySetValue(t, 0, 2, std::nan(""));
  EXPECT_TRUE(std::isnan(ArrayGetValue(t, 0, 2)));
  ArraySetValue(t, 0, 1, std::nan(""));
  // F keeps NaN, but L stores it as INT32_MIN.
  EXPECT_EQ(ArrayParameterDataAs<int32_t>(t, 1)[0], INT32_MIN);
}

TEST_F(ElementAccessTest, NumbersFormattedIntoTextCells) {
  const int t = Cells("stuz");
  ArraySetValue(t, 0, 0, 3.14159265);
  ArraySetValue(t, 0, 1, 3.14159265);
  ArraySetValue(t, 0, 2, NOVALUE);
  ArraySetValue(t, 0, 3, 0.1);
  EXPECT_EQ(Text(t, 0, 0), "3.14159");
  EXPECT_EQ(Text(t, 0, 1), "3.14159265");
  // NOVALUE is written out as its number.
  EXPECT_EQ(Text(t, 0, 2), "-1.7976e+308");
  EXPECT_EQ(Text(t, 0, 3), "0.1");
  ArraySetValue(t, 0, 0, 1e-7);
  EXPECT_EQ(Text(t, 0, 0), "1e-07");
}

TEST_F(ElementAccessTest, TextCellsReadLikeTheCRuntime) {
  struct Case {
    const char* text;
    double value;
    int32_t asLong;
  };
  // The double reads the leading number, or 0 if there is none. ArrayGetInt takes only a leading
  // integer, so "-4.5e1x" gives -4, not -45, and values past the long range stop at INT32_MAX or
  // INT32_MIN.
  const Case cases[] = {
      {"", 0.0, 0},           {"12abc", 12.0, 12},       {"  -4.5e1x", -45.0, -4},
      {"+7", 7.0, 7},         {"abc", 0.0, 0},           {"99999999999", 99999999999.0, INT32_MAX},
      {"\t3.25", 3.25, 3},    {"-99999999999", -99999999999.0, INT32_MIN},
  };
  const int t = Cells("t");
  for (const Case& c : cases) {
    std::strcpy(ArrayTextCell(t, 0, 0), c.text);
    EXPECT_EQ(ArrayGetValue(t, 0, 0), c.value) << c.text;
    EXPECT_EQ(ArrayGetInt(t, 0, 0), c.asLong) << c.text;
  }
}

TEST_F(ElementAccessTest, TypedGettersTranslateOnlyTheirMarkers) {
  const int t = Cells("DLFSCc");
  ArraySetValue(t, 0, 0, NOVALUE);
  ArraySetValue(t, 0, 1, NOVALUE);
  ArraySetValue(t, 0, 2, NOVALUE);
  ArraySetValue(t, 0, 3, -300);
  ArraySetValue(t, 0, 4, -56);
  ArraySetValue(t, 0, 5, 200);
  // A D cell's NOVALUE reads through ArrayGetInt as -6 and through ArrayGetSingle as the
  // single-precision marker.
  EXPECT_EQ(ArrayGetInt(t, 0, 0), -6);
  EXPECT_EQ(std::bit_cast<uint32_t>(ArrayGetSingle(t, 0, 0)), ARRAY_SINGLE_NOVALUE_BITS);
  EXPECT_EQ(std::bit_cast<uint32_t>(ArrayGetSingle(t, 0, 1)), ARRAY_SINGLE_NOVALUE_BITS);
  EXPECT_EQ(ArrayGetInt(t, 0, 2), -6);
  EXPECT_EQ(ArrayGetInt(t, 0, 3), -300);
  // -300 as a byte is -300 + 512 = 212, 0xD4.
  EXPECT_EQ(ArrayGetByte(t, 0, 3), 0xD4);
  EXPECT_EQ(ArrayGetShort(t, 0, 4), -56);
  EXPECT_EQ(ArrayGetShort(t, 0, 5), 200);
  // c holds 200 unsigned, which read as a char is 200 - 256 = -56.
  EXPECT_EQ(ArrayGetChar(t, 0, 5), -56);
  EXPECT_EQ(ArrayGetByte(t, 0, 4), 200);
  EXPECT_EQ(ArrayGetInt(t, 0, 5), 200);
}

TEST_F(ElementAccessTest, TypedSettersStoreWithoutMarkersAndPadText16) {
  const int t = Cells("DFLSst");
  ArraySetShort(t, 0, 4, 7);
  // A short written to s is right-aligned in 15 characters; t below gets no padding.
  EXPECT_EQ(Text(t, 0, 4), std::string(14, ' ') + "7");
  ArraySetLong(t, 0, 5, -123456);
  EXPECT_EQ(Text(t, 0, 5), "-123456");
  ArraySetSingle(t, 0, 4, 2.5f);
  EXPECT_EQ(Text(t, 0, 4), std::string(12, ' ') + "2.5");
  ArraySetSingle(t, 0, 1, ARRAY_SINGLE_NOVALUE);
  EXPECT_EQ(ArrayGetValue(t, 0, 1), NOVALUE);
  ArraySetSingle(t, 0, 0, ARRAY_SINGLE_NOVALUE);
  // In a D cell, the single marker is kept as a plain float number, not NOVALUE.
  EXPECT_EQ(ArrayGetValue(t, 0, 0), static_cast<double>(ARRAY_SINGLE_NOVALUE));
  ArraySetLong(t, 0, 3, 70000);
  // 70000 - 65536 = 4464 in an S cell.
  EXPECT_EQ(ArrayGetShort(t, 0, 3), 4464);
  ArraySetChar(t, 0, 2, -3);
  EXPECT_EQ(ArrayGetInt(t, 0, 2), -3);
  ArraySetLong(t, 0, 2, -6);  // stored as it is, which reads as no value
  EXPECT_EQ(ArrayGetValue(t, 0, 2), NOVALUE);
}

TEST_F(ElementAccessTest, SetAllNoValueUsesEachTypesForm) {
  const int t = Cells("DFLSCt", 2);
  for (int p = 0; p < 6; ++p)
    for (int e = 0; e < 2; ++e) ArraySetValue(t, e, p, 9);
  ASSERT_TRUE(ArraySetAllNoValue(ArrayRecordAt(t).id));
  EXPECT_FALSE(ArraySetAllNoValue(1.0));
  // D, F and L get NOVALUE, S and C get 0, and the text cell becomes empty.
  const double expected[] = {NOVALUE, NOVALUE, NOVALUE, 0, 0, 0};
  for (int p = 0; p < 6; ++p)
    for (int e = 0; e < 2; ++e) EXPECT_EQ(ArrayGetValue(t, e, p), expected[p]) << p;
  EXPECT_EQ(Text(t, 1, 5), "");
  EXPECT_EQ(ArrayRecordAt(t).changeCount, 2);
}

TEST_F(ElementAccessTest, CopyParameterConvertsByTheCellRule) {
  const int src = Cells("D", 3);
  ArraySetValue(src, 0, 0, 1.5);
  ArraySetValue(src, 1, 0, NOVALUE);
  ArraySetValue(src, 2, 0, 2.5);
  const int dst = Cells("LSsF", 3);
  for (int p = 0; p < 4; ++p) ArrayCopyParameter(dst, p, src, 0);
  // Into L the copy truncates and keeps NOVALUE, S turns NOVALUE into 0, text gets "0" for it, and
  // F keeps it.
  const double asLong[] = {1, NOVALUE, 2};
  const double asShort[] = {1, 0, 2};
  const char* asText[] = {"1.5", "0", "2.5"};
  const double asSingle[] = {1.5, NOVALUE, 2.5};
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(ArrayGetValue(dst, e, 0), asLong[e]);
    EXPECT_EQ(ArrayGetValue(dst, e, 1), asShort[e]);
    EXPECT_EQ(Text(dst, e, 2), asText[e]);
    EXPECT_EQ(ArrayGetValue(dst, e, 3), asSingle[e]);
  }
}

TEST_F(ElementAccessTest, TextCopiesAreLimitedByTheDestinationWidth) {
  const int src = Cells("u");
  const std::string forty(40, 'a');
  std::strcpy(ArrayTextCell(src, 0, 0), forty.c_str());
  const int dst = Cells("tvu");
  ArrayCopyParameter(dst, 0, src, 0);
  ArrayCopyParameter(dst, 1, src, 0);
  ArrayCopyElement(dst, 0, 2, src, 0, 0);
  // The t cell keeps 31 of the 40 characters, while the v and u cells keep all 40.
  EXPECT_EQ(Text(dst, 0, 0), std::string(31, 'a'));
  EXPECT_EQ(Text(dst, 0, 1), forty);
  EXPECT_EQ(Text(dst, 0, 2), forty);
}

TEST_F(ElementAccessTest, CopyParameterTakesTheSmallerElementCount) {
  const int big = Cells("D", 10);
  const int small = Cells("D", 4);
  for (int e = 0; e < 10; ++e) ArraySetValue(big, e, 0, e + 1);
  ArrayCopyParameter(small, 0, big, 0);
  for (int e = 0; e < 4; ++e) EXPECT_EQ(ArrayGetValue(small, e, 0), e + 1);
  for (int e = 0; e < 4; ++e) ArraySetValue(small, e, 0, -1);
  ArrayCopyParameter(big, 0, small, 0);
  // Copying the 4 back overwrites only the first 4 of the 10.
  for (int e = 0; e < 10; ++e) EXPECT_EQ(ArrayGetValue(big, e, 0), e < 4 ? -1 : e + 1);
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(ElementAccessTest, FillOrCopy) {
  const int dst = Cells("DLt", 2);
  const double id = ArrayRecordAt(dst).id;
  // A number fills every cell of every parameter, the text one included.
  ASSERT_TRUE(ArrayFillOrCopy(id, 2.0));
  for (int p = 0; p < 3; ++p)
    for (int e = 0; e < 2; ++e) EXPECT_EQ(ArrayGetValue(dst, e, p), 2.0);
  EXPECT_EQ(ArrayRecordAt(dst).changeCount, 2);
  const int other = Cells("DDD", 2);
  ArraySetValue(other, 1, 2, 8.0);
  // An array with the same shape and parameter count is copied cell by cell, so 8.0 lands in the
  // text cell as "8".
  ASSERT_TRUE(ArrayFillOrCopy(id, ArrayRecordAt(other).id));
  EXPECT_EQ(Text(dst, 1, 2), "8");
  const int wrong = Cells("DD", 2);
  EXPECT_FALSE(ArrayFillOrCopy(id, ArrayRecordAt(wrong).id));
  // 4.0 names no array.
  EXPECT_FALSE(ArrayFillOrCopy(4.0, 2.0));
}

TEST_F(ElementAccessTest, TrimSpaces) {
  char text[] = "   a b  ";
  TrimSpaces(text);
  EXPECT_STREQ(text, "a b");
  char blanks[] = "    ";
  TrimSpaces(blanks);
  EXPECT_STREQ(blanks, "");
}

TEST_F(ElementAccessTest, ConversionHelpersSaturate) {
  // Inside the long range the value truncates toward zero; 2147483648.0 and NaN both give
  // INT32_MIN.
  EXPECT_EQ(ArrayTruncToLong(2147483647.9), INT32_MAX);
  EXPECT_EQ(ArrayTruncToLong(2147483648.0), INT32_MIN);
  EXPECT_EQ(ArrayTruncToLong(-2147483648.9), INT32_MIN);
  EXPECT_EQ(ArrayTruncToLong(std::nan("")), INT32_MIN);
  EXPECT_EQ(ArrayTruncToLong(-0.9), 0);
  // Values past the float range round to infinity, and the float maximum is kept.
  EXPECT_EQ(ArrayRoundToSingle(-1e300), -INFINITY);
  EXPECT_EQ(ArrayRoundToSingle(3.4028235e38), 3.4028235e38f);
}

}  // namespace
