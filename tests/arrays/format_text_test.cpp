#include "arrays/format_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using FormatTextTest = ArrayOpTest;

TEST_F(FormatTextTest, ListsAreTypedByWhatTheirFieldsHold) {
  struct Case {
    const char* text;
    const char* code;
    std::vector<double> numbers;     // Long and Double lists
    std::vector<std::string> texts;  // Text lists and single texts
  };
  const Case cases[] = {
      {"[1,2,3]", "L", {1, 2, 3}, {}},
      {"[1.5,2]", "D", {1.5, 2}, {}},
      {"[-4, 7]", "L", {-4, 7}, {}},
      {"[ +2.5 , -.5]", "D", {2.5, -0.5}, {}},
      {"[a,b,c]", "x", {}, {"a", "b", "c"}},
      {"[1e3]", "x", {}, {"1e3"}},
      {"[A,B]", "x", {}, {"A", "B"}},
      {"[1,,2]", "L", {1, 0, 2}, {}},
      {"[2147483647,-2147483648]", "L", {2147483647, -2147483648.0}, {}},
      {"[3000000000,-5000000000,7]", "D", {3e9, -5e9, 7}, {}},
      {"[1,-2147483649]", "D", {1, -2147483649.0}, {}},
      {"[12345678901234567]", "D", {12345678901234568.0}, {}},
      {"[]", "x", {}, {"[]"}},
      {"[,]", "x", {}, {"[,]"}},
      {"[1,2", "x", {}, {"[1,2"}},
      {"[1,2]xyz", "L", {1, 2}, {}},
      {"Monday", "x", {}, {"Monday"}},
      {"", "x", {}, {""}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ArrayFromFormatText(parts(), 0, c.text)) << c.text;
    const int r = Result();
    EXPECT_EQ(c.code, Codes(r)) << c.text;
    EXPECT_EQ(1, ArrayRecordAt(r).dimensions);
    if (c.texts.empty())
      EXPECT_EQ(c.numbers, Cells(r)) << c.text;
    else
      EXPECT_EQ(c.texts, Texts(r)) << c.text;
  }
}

TEST_F(FormatTextTest, FormatWritesEveryCellAndNeverOverrunsOne) {
  char f[16];
  ArrayFormatPattern(6, 2, false, f, sizeof f);
  EXPECT_STREQ("%6.2f", f);
  SetPin(1, Make(1, {2}, "D", {3.14159, NOVALUE}));
  ASSERT_TRUE(ArrayFormatOp(parts(), 0, f, parts_[0].term[1].value, 2));
  EXPECT_EQ("t", Codes(Result()));
  const std::vector<std::string> got = Texts(Result());
  EXPECT_EQ("  3.14", got[0]);
  EXPECT_EQ("-1.80e+308", got[1]);  // over 300 digits: exponent form, never a prefix

  ArrayFormatPattern(4, 0, true, f, sizeof f);
  EXPECT_STREQ("%04d", f);
  SetPin(1, Make(1, {3}, "L", {42, -7, NOVALUE}));
  ASSERT_TRUE(ArrayFormatOp(parts(), 0, f, parts_[0].term[1].value, 0));
  EXPECT_EQ((std::vector<std::string>{"0042", "-007", "-006"}), Texts(Result()));

  ArrayFormatPattern(100, 99, false, f, sizeof f);
  EXPECT_STREQ("%100.99f", f);
  ASSERT_TRUE(ArrayFormatOp(parts(), 0, f, parts_[0].term[1].value, 99));
  EXPECT_EQ("42." + std::string(99, '0'), Texts(Result())[0]);

  char text[100];
  ArrayFormatNumber("%8.3f", 2.5, 3, text, sizeof text);
  EXPECT_STREQ("   2.500", text);
  ArrayFormatNumber("%8d", 2.9, 0, text, sizeof text);
  EXPECT_STREQ("       2", text);
}

// Without decimals a value past 32 bits prints as its whole number, with the
// width and fill of the format, never as a wrapped or saturated one.
TEST_F(FormatTextTest, FormatWithoutDecimalsPrintsWholeNumbersPast32Bits) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"%5d", 3e9, "3000000000"},         {"%5d", -5e9, "-5000000000"},
      {"%12d", 2147483648.7, "  2147483648"}, {"%012d", -2147483649.5, "-02147483649"},
      {"%5d", 2147483647.9, "2147483647"},  {"%5d", -2147483648.0, "-2147483648"},
      {"%4d", 42.9, "  42"},
  };
  std::vector<double> values;
  for (const auto& c : cases) {
    char text[100];
    ArrayFormatNumber(c.format, c.value, 0, text, sizeof text);
    EXPECT_STREQ(c.text, text) << c.format << " " << c.value;
    values.push_back(c.value);
  }
  // The same through an array of Double cells.
  SetPin(1, Make(1, {static_cast<int32_t>(values.size())}, "D", values));
  ASSERT_TRUE(ArrayFormatOp(parts(), 0, "%5d", parts_[0].term[1].value, 0));
  const std::vector<std::string> got = Texts(Result());
  EXPECT_EQ("3000000000", got[0]);
  EXPECT_EQ("-5000000000", got[1]);
  EXPECT_EQ("2147483648", got[2]);
}

// Every width up to 100 gets cells that hold it, and a number too long for
// its cell is given in exponent form (else stars), never cut to a prefix
// that reads as another number: each text reads back as its value.
TEST_F(FormatTextTest, FormattedCellsReadBackAsTheirValues) {
  const struct {
    int width, decimals;
    double value;
    char code;
    size_t length;
  } cases[] = {
      {40, 0, 5, 'u', 40},        {40, 0, -7, 'u', 40},        {100, 2, 1.25, 'v', 100},
      {31, 0, -7, 't', 31},       {32, 0, 5, 'u', 32},         {64, 0, 5, 'v', 64},
      {8, 0, 1e300, 't', 8},      {6, 1, 1e300, 't', 8},       {40, 0, 1e300, 'u', 40},
      {30, 2, -1e300, 't', 30},   {8, 0, 3e9, 't', 10},        {100, 99, 4.5e20, 'v', 121},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "." << c.decimals << " " << c.value);
    char f[16];
    ArrayFormatPattern(c.width, c.decimals, false, f, sizeof f);
    SetPin(1, Make(1, {1}, "D", {c.value}));
    ASSERT_TRUE(ArrayFormatOp(parts(), 0, f, parts_[0].term[1].value, c.decimals));
    EXPECT_EQ(std::string(1, c.code), Codes(Result()));
    const std::string cell = Texts(Result())[0];
    EXPECT_EQ(c.length, cell.size()) << cell;
    EXPECT_EQ(c.value, std::strtod(cell.c_str(), nullptr)) << cell;
  }
  // A number path's text of 99 wide holds all 302 digits of -1e300.
  char text[512];
  ArrayFormatNumber("%99d", -1e300, 0, text, sizeof text);
  EXPECT_EQ(302u, std::strlen(text));
  EXPECT_EQ(-1e300, std::strtod(text, nullptr));
  // Where not even the exponent form fits, stars fill the field.
  ArrayFormatNumber("%30.28f", 1e300, 28, text, 8);
  EXPECT_STREQ("*******", text);
  ArrayFormatNumber("%5d", -1e300, 0, text, 6);
  EXPECT_STREQ("*****", text);
}

TEST_F(FormatTextTest, FormatRefusesNonArraysAndUnsafeFormats) {
  EXPECT_FALSE(ArrayFormatOp(parts(), 0, "%6.2f", 3.0, 2));
  const double id = Make(1, {2}, "D", {1, 2});
  for (const char* bad : {"%s", "%6.2f%n", "%d", "%6.2f %6.2f", "", "%*d"})
    EXPECT_FALSE(ArrayFormatOp(parts(), 0, bad, id, 2)) << bad;
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
  char text[8];
  ArrayFormatNumber("%s", 1, 0, text, sizeof text);
  EXPECT_STREQ("", text);
}

}  // namespace
