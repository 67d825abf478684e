#include "arrays/format_text.h"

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
  EXPECT_EQ(31u, got[1].size());  // over 300 digits cut to the cell
  EXPECT_EQ(0u, got[1].rfind("-17976", 0));

  ArrayFormatPattern(4, 0, true, f, sizeof f);
  EXPECT_STREQ("%04d", f);
  SetPin(1, Make(1, {3}, "L", {42, -7, NOVALUE}));
  ASSERT_TRUE(ArrayFormatOp(parts(), 0, f, parts_[0].term[1].value, 0));
  EXPECT_EQ((std::vector<std::string>{"0042", "-007", "-006"}), Texts(Result()));

  ArrayFormatPattern(100, 99, false, f, sizeof f);
  EXPECT_STREQ("%100.99f", f);
  ASSERT_TRUE(ArrayFormatOp(parts(), 0, f, parts_[0].term[1].value, 99));
  EXPECT_EQ("42." + std::string(28, '0'), Texts(Result())[0]);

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
