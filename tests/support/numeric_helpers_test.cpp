/*
 * Checks the numeric and number-text helpers against fixed inputs: saturating casts, parsing and
 * formatting that ignore the locale, classification of field text, the seeded random sequence,
 * axis tick steps, Julian day conversion, clamping, primality, hex text, 4-bit packing, display
 * rounding, and counts and offsets read from parts. The two tests that set the locale or install a
 * workspace hook restore them before returning, so later tests see the defaults.
 */
#include "support/numeric_helpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/part.h"
#include "core/workspace.h"
#include "support/core_hooks.h"

TEST(NumericHelpers, SaturatingConversions) {
  struct Case {
    double in;
    int32_t out;
  };
  // Conversion truncates toward zero, so -3.9 gives -3. NaN gives 0, and anything past the int32
  // range, infinity included, pins to the nearer bound.
  const Case cases[] = {{0.0, 0},         {-3.9, -3},        {3.9, 3},
                        {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {NAN, 0},
                        {INFINITY, INT32_MAX}, {2147483647.5, INT32_MAX}, {-2147483648.9, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(SaturateToInt32(c.in), c.out) << c.in;
  EXPECT_EQ(SaturatingCast<int16_t>(1e9), 32767);
  EXPECT_EQ(SaturatingCast<int16_t>(-1e9), -32768);
  EXPECT_EQ(SaturatingCast<int64_t>(1e30), INT64_MAX);
  // Rounding goes half away from zero: 2.5 gives 3 and -2.5 gives -3.
  EXPECT_EQ(SaturateRoundToInt32(2.5), 3);
  EXPECT_EQ(SaturateRoundToInt32(-2.5), -3);
}

TEST(NumericHelpers, NumberTextIgnoresLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed, "," would be the decimal mark
  // Leading spaces are skipped and reading stops at the first character that cannot extend the
  // number. Text with no number gives 0, and overflow gives HUGE_VAL.
  EXPECT_DOUBLE_EQ(TextToDouble("  1.5e3xyz"), 1500.0);
  EXPECT_DOUBLE_EQ(TextToDouble("+0.25"), 0.25);
  EXPECT_DOUBLE_EQ(TextToDouble("-7"), -7.0);
  EXPECT_EQ(TextToDouble("abc"), 0.0);
  EXPECT_EQ(TextToDouble("1e999"), HUGE_VAL);
  EXPECT_EQ(TextToInt(" -42abc"), -42);
  EXPECT_EQ(TextToInt("x"), 0);
  // Integer reading saturates rather than wrapping.
  EXPECT_EQ(TextToInt("99999999999"), INT32_MAX);
  EXPECT_EQ(TextToInt("-99999999999"), INT32_MIN);
  char buf[40];
  // Formatting works like %g with the given number of significant digits. Trailing zeros are
  // dropped, so 0.1 at 15 digits prints "0.1", and 1234567 at 3 digits switches to exponent form.
  FormatDoubleG(0.1, 15, buf, sizeof buf);
  EXPECT_STREQ(buf, "0.1");
  FormatDoubleG(1234567.0, 3, buf, sizeof buf);
  EXPECT_STREQ(buf, "1.23e+06");
  FormatDoubleG(-0.5, 6, buf, sizeof buf);
  EXPECT_STREQ(buf, "-0.5");
  // Puts the C locale back so that later tests are unaffected.
  std::setlocale(LC_ALL, "C");
}

// An entry field's text is a number, a number beyond what the field holds,
// or no number; a dialog that refuses it says which.
TEST(NumericHelpers, FieldTextIsANumberOutOfRangeOrNone) {
  using enum NumberText;
  // real is the verdict of ReadNumberText and whole that of ReadWholeNumberText; value is what
  // each writes when its verdict is Number.
  const struct {
    const char* text;
    NumberText real, whole;
    double value;
  } cases[] = {
      {" 2.5 ", Number, NotANumber, 2.5},   {"1e3", Number, Number, 1000},
      {"-2147483648", Number, Number, -2147483648.0},
      {"1e400", OutOfRange, OutOfRange, 0}, {"-1e400", OutOfRange, OutOfRange, 0},
      {"inf", OutOfRange, OutOfRange, 0},   {"3000000000", Number, OutOfRange, 3e9},
      {"1e-400", Number, Number, 0},        {"abc", NotANumber, NotANumber, 0},
      {"4x", NotANumber, NotANumber, 0},    {"", NotANumber, NotANumber, 0},
      {"nan", NotANumber, NotANumber, 0},   {"1e400x", NotANumber, NotANumber, 0},
  };
  // A whole number may be written with an exponent ("1e3"). "3000000000" is a real but exceeds
  // INT32_MAX. "1e-400" underflows to 0 yet still counts as a Number. "inf" is out of range while
  // "nan" is not a number. "1e400x" is NotANumber because trailing text outranks overflow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The -1 marks the output as unwritten; the value is only checked on a Number verdict.
    double v = -1;
    EXPECT_EQ(c.real, ReadNumberText(c.text, &v));
    if (c.real == Number) {
      EXPECT_EQ(c.value, v);
    }
    int32_t n = -1;
    EXPECT_EQ(c.whole, ReadWholeNumberText(c.text, &n));
    if (c.whole == Number) {
      EXPECT_EQ(c.value, n);
    }
    // TextIsFiniteNumber agrees with the real reading and accepts a null output pointer.
    EXPECT_EQ(c.real == Number, TextIsFiniteNumber(c.text, nullptr));
  }
  EXPECT_EQ("\"1e400\" is out of range.", NumberTextRefusal("1e400", OutOfRange, false));
  EXPECT_EQ("\"x\" is not a number.", NumberTextRefusal("x", NotANumber, false));
  // The last flag selects whole-number wording, turning NotANumber for "2.5" into "not a whole
  // number".
  EXPECT_EQ("\"2.5\" is not a whole number.", NumberTextRefusal("2.5", NotANumber, true));
}

TEST(NumericHelpers, RandomSequenceFromSeedOne) {
  VxRandResetForTests();
  // x = x * 214013 + 2531011 from 1, (x >> 16) & 0x7FFF.
  EXPECT_EQ(VxRand(), 41);
  EXPECT_EQ(VxRand(), 18467);
  EXPECT_EQ(VxRand(), 6334);
  // Reseeding with 1 restarts the same sequence.
  VxSrand(1);
  EXPECT_EQ(VxRand(), 41);
}

TEST(NumericHelpers, AxisTickSteps) {
  struct Case {
    double span, minor, major;
  };
  // A span of 0 or below gets the smallest pair, 1e-12 and 5e-12, and so does a span as small as
  // 2e-11.
  const Case cases[] = {{0, 1e-12, 5e-12}, {-5, 1e-12, 5e-12}, {7, 0.5, 1},
                        {100, 5, 10},      {150, 10, 50},      {2e-11, 1e-12, 5e-12},
                        {3e-11, 2e-12, 1e-11}, {1, 0.05, 0.1}, {0.3, 0.02, 0.1}};
  for (const auto& c : cases) {
    double minor = -1, major = -1;
    AxisTickSteps(c.span, &minor, &major);
    EXPECT_DOUBLE_EQ(minor, c.minor) << c.span;
    EXPECT_DOUBLE_EQ(major, c.major) << c.span;
  }
  double minor = -1, major = -1;
  // These calls only check that non-finite and huge spans let the call end; 1e300 must still give
  // a finite major step.
  AxisTickSteps(NAN, &minor, &major);  // must return
  AxisTickSteps(INFINITY, &minor, &major);
  AxisTickSteps(1e300, &minor, &major);
  EXPECT_TRUE(std::isfinite(major));
}

TEST(NumericHelpers, JulianDayToDate) {
  struct Case {
    double jd;
    int year, month;
    double day;
  };
  // Julian days begin at noon, so a whole jd falls on day x.5 and a jd ending in .5 falls on a
  // midnight. 2299160 and 2299161 are consecutive days on either side of the Gregorian switch, so
  // October 4 is followed by October 15.
  const Case cases[] = {{2451545.0, 2000, 1, 1.5},
                        {2299161.0, 1582, 10, 15.5},
                        {2299160.0, 1582, 10, 4.5},
                        {1721423.5, 1, 1, 1.0},
                        // Midnights that open a calendar's first day.
                        {2299160.5, 1582, 10, 15.0},
                        {2488128.5, 2100, 3, 1.0},
                        {0.0, -4713, 1, 1.5}};
  for (const auto& c : cases) {
    int y = 0, m = 0;
    double d = 0;
    JulianDayToDate(c.jd, &y, &m, &d);
    EXPECT_EQ(y, c.year) << c.jd;
    EXPECT_EQ(m, c.month) << c.jd;
    EXPECT_DOUBLE_EQ(d, c.day) << c.jd;
  }
}

TEST(NumericHelpers, ClampAndPrimes) {
  // The bound is ±32760. Inside it, values truncate toward zero, and NaN gives 0.
  EXPECT_EQ(ClampToShort(40000.7), 32760);
  EXPECT_EQ(ClampToShort(-40000.7), -32760);
  EXPECT_EQ(ClampToShort(-3.9), -3);
  EXPECT_EQ(ClampToShort(NAN), 0);
  // The argument is truncated first: 2.9 tests 2, which is prime, and 1.99 tests 1, which is not.
  EXPECT_TRUE(IsPrime(2.0));
  EXPECT_TRUE(IsPrime(2.9));
  EXPECT_TRUE(IsPrime(3.0));
  EXPECT_FALSE(IsPrime(1.99));
  EXPECT_FALSE(IsPrime(4.0));
  EXPECT_FALSE(IsPrime(100000007.0));
  EXPECT_TRUE(IsPrime(99999989.0));
  EXPECT_FALSE(IsPrime(99999999.0));
  EXPECT_FALSE(IsPrime(NAN));
  EXPECT_FALSE(IsPrime(25.0));
  EXPECT_TRUE(IsPrime(7919.0));
}

TEST(NumericHelpers, HexText) {
  unsigned char bytes[16];
  // Digits are read in pairs within each space-separated group, and a lone digit makes a byte of
  // its own. So "3" gives 0x03 and "abc" gives 0xAB then 0x0C. Letter case does not matter.
  EXPECT_EQ(HexStringToBytes("1A ff 3", bytes), 3);
  EXPECT_EQ(bytes[0], 0x1A);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0x03);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(HexStringToBytes("", bytes), 0);
  EXPECT_EQ(HexStringToBytes("abc", bytes), 2);
  EXPECT_EQ(bytes[1], 0x0C);
  char out[16];
  const unsigned char in[] = {0x00, 0xAB};
  // Output is uppercase. With the spacing flag, bytes are joined by one space; a count of zero
  // gives an empty string.
  BytesToHexString(in, 2, out, false);
  EXPECT_STREQ(out, "00AB");
  BytesToHexString(in, 2, out, true);
  EXPECT_STREQ(out, "00 AB");
  BytesToHexString(in, 0, out, true);
  EXPECT_STREQ(out, "");
  // Values below 0..15 give '-' and values above it give '+'. A non-hex character reads as 0.
  EXPECT_EQ(HexDigitChar(-1), '-');
  EXPECT_EQ(HexDigitChar(16), '+');
  EXPECT_EQ(HexDigitChar(11), 'B');
  EXPECT_EQ(HexDigitValue('g'), 0);
  EXPECT_EQ(HexDigitValue('e'), 14);
  EXPECT_FALSE(IsHexDigit('G'));
}

TEST(NumericHelpers, FourBitFields) {
  // The low field is masked to 4 bits (0x1F becomes 0xF), the middle one sits at bits 8 to 11 and
  // the high one at bits 16 to 19, giving 0x3020F.
  int v = Pack4BitFields(0x1F, 2, 3);
  EXPECT_EQ(v, 0x3020F);
  EXPECT_EQ(Unpack4BitLow(v), 15);
  EXPECT_EQ(Unpack4BitMid(v), 2);
  EXPECT_EQ(Unpack4BitHigh(v), 3);
}

TEST(NumericHelpers, RoundForDisplay) {
  struct Case {
    double in, out;
  };
  // Digits are cut, not rounded: 1.234567 gives 1.2345, not 1.2346. Positive values keep five
  // significant digits and negative ones keep four.
  const Case cases[] = {{1.234567, 1.2345}, {12.34567, 12.345}, {123.4567, 123.45},
                        {1234.567, 1234.5}, {12345.67, 12345},  {-1.234567, -1.234},
                        {-12.34567, -12.34}, {-123.4567, -123.4}, {-1234.5, -1234}};
  for (const auto& c : cases) EXPECT_NEAR(RoundForDisplay(c.in), c.out, 1e-9) << c.in;
}

TEST(NumericHelpers, WorkspaceCounts) {
  // These are static so the captureless hook lambda can return their address. The window passed in
  // is only a non-null handle, and the hook ignores it.
  static Workspace ws{};
  static Part parts[5]{};
  const int types[] = {59, 47, 61, 65, 77};
  for (int i = 0; i < 5; ++i) parts[i].type = types[i];
  ws.parts = parts;
  ws.partCount = 5;
  CoreHooksGet().workspaceOfWindow = [](WINDOW) { return &ws; };
  WINDOW fake = reinterpret_cast<WINDOW>(&ws);
  // Of types 59, 61, 65 and 77 (TRANSFORMER and three templates in the symbol table) and 47
  // (INTEGCKT), four count as template parts and one as an integrated circuit.
  EXPECT_EQ(CountTemplateParts(fake), 4);
  EXPECT_EQ(CountIntegratedCircuits(fake), 1);
  // Clears the hook so that later tests do not reach this workspace.
  CoreHooksGet().workspaceOfWindow = nullptr;
}

TEST(NumericHelpers, ValueToPixelOffset) {
  static Part parts[1]{};
  parts[0].setting = 10;
  parts[0].setting2 = 0;
  parts[0].choice = 50;
  // With setting 10, setting2 0 and choice 50, value 0 maps to 100, 10 maps to 0 and 5 maps to 50.
  // Once setting2 equals setting, value 5 gives 0.
  EXPECT_EQ(ValueToPixelOffset(parts, 0, 0), 100);
  EXPECT_EQ(ValueToPixelOffset(parts, 0, 10), 0);
  EXPECT_EQ(ValueToPixelOffset(parts, 0, 5), 50);
  parts[0].setting2 = 10;
  EXPECT_EQ(ValueToPixelOffset(parts, 0, 5), 0);
}
