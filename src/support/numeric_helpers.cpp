/*
 * Turns doubles into integers by checking NaN and the range before any cast. Number text is read
 * in layers: TextToDoubleChecked finds a number prefix with from_chars, ReadNumberText requires
 * that only blanks follow and that the value is finite, and ReadWholeNumberText,
 * TextIsFiniteNumber and TextToDouble build on those two. VxRand, VxSrand and VxRandResetForTests
 * share one file-local 32-bit state that lasts for the whole process. The tick-step, Julian-day,
 * prime and hex routines keep no state.
 */
#include "support/numeric_helpers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// The bounds are tested before the cast because converting a double outside the int32 range is
// undefined behaviour. Both bounds are exact doubles, so 3e9 gives INT32_MAX and -2.9 truncates to
// -2.
int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t SaturateRoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, before the same
  // saturation applies.
  return SaturateToInt32(std::round(v));
}

int64_t SaturateToInt64(double v) {
  if (std::isnan(v)) return 0;
  // The literal rounds to 2^63, the first double that no longer fits, so anything that reaches it
  // saturates; -2^63 itself is exact and maps to the minimum.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

int TextToInt(const char* s) {
  if (!s) return 0;
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  // Only one sign is taken: "+-5" stops at the '-' and gives 0.
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  int64_t n = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    n = n * 10 + (*s - '0');
    // Capping at 2^31 rather than 2^31 - 1 lets "-2147483648" reach INT32_MIN. "99999999999" stays
    // at 2^31 and is then cut to INT32_MAX below, and "-3000000000" ends at INT32_MIN.
    if (n > 2147483648LL) n = 2147483648LL;  // keep saturating
  }
  if (negative) n = -n;
  if (n > 2147483647LL) n = 2147483647LL;
  return static_cast<int>(n);
}

bool TextToDoubleChecked(const char* s, double* out, const char** end) {
  // end points at s until a number is found, so a failed read reports that nothing was consumed.
  if (end) *end = s;
  if (!s) return false;
  const char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool plus = false;
  // from_chars takes no leading '+', so it is skipped here; a '-' right after it is refused, or
  // "+-5" would read as -5.
  if (*p == '+') {
    plus = true;
    ++p;
    if (*p == '-') return false;
  }
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
  // ptr equal to p means no number starts there, as with "abc" or an empty text.
  if (ptr == p) return false;
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves v alone on overflow; atof gives +-HUGE_VAL or 0.
    const char* q = p;
    bool negative = (*q == '-');
    // A minus sign in the exponent marks underflow: "1e-400" gives 0.0, while "-1e400" gives
    // -HUGE_VAL.
    const char* e = std::strpbrk(q, "eE");
    bool tiny = e && e < ptr && e[1] == '-';
    v = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  (void)plus;
  if (out) *out = v;
  if (end) *end = ptr;
  return true;
}

NumberText ReadNumberText(const char* s, double* out) {
  double v = 0.0;
  const char* end = nullptr;
  if (!TextToDoubleChecked(s, &v, &end)) return NumberText::NotANumber;
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0' || std::isnan(v)) return NumberText::NotANumber;
  if (std::isinf(v)) return NumberText::OutOfRange;
  if (out) *out = v;
  return NumberText::Number;
}

NumberText ReadWholeNumberText(const char* s, int32_t* out) {
  double v = 0.0;
  const NumberText reading = ReadNumberText(s, &v);
  if (reading != NumberText::Number) return reading;
  // Fractions are refused before the range test, so "2.5" is NotANumber. 1e10 passes
  // ReadNumberText and only fails on the next line, as OutOfRange.
  if (v != std::trunc(v)) return NumberText::NotANumber;
  if (v < INT32_MIN || v > INT32_MAX) return NumberText::OutOfRange;
  if (out) *out = static_cast<int32_t>(v);
  return NumberText::Number;
}

std::string NumberTextRefusal(const std::string& text, NumberText reading, bool whole) {
  if (reading == NumberText::OutOfRange) return "\"" + text + "\" is out of range.";
  return "\"" + text + "\" is not " + (whole ? "a whole number." : "a number.");
}

bool TextIsFiniteNumber(const char* s, double* out) { return ReadNumberText(s, out) == NumberText::Number; }

double TextToDouble(const char* s) {
  double v = 0.0;
  // Text without a number gives 0.0; out-of-range text gives the infinity or zero chosen in
  // TextToDoubleChecked.
  return TextToDoubleChecked(s, &v) ? v : 0.0;
}

int FormatDoubleG(double v, int precision, char* buf, int size) {
  if (!buf || size < 1) return 0;
  char tmp[400];
  if (precision < 1) precision = 1;
  if (precision > 40) precision = 40;
  // One byte of tmp stays free, and a conversion error leaves the result empty. The text is then
  // cut to size - 1 characters: 3.14159 at precision 6 in a buffer of 4 gives "3.1".
  auto [ptr, ec] = std::to_chars(tmp, tmp + sizeof tmp - 1, v, std::chars_format::general, precision);
  size_t n = ec == std::errc() ? static_cast<size_t>(ptr - tmp) : 0;
  if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
  std::memcpy(buf, tmp, n);
  buf[n] = '\0';
  return static_cast<int>(n);
}

namespace {
uint32_t g_randState = 1;
}

int VxRand() {
  // The multiply wraps modulo 2^32 in unsigned arithmetic. From state 1 the next state is 2745024,
  // and the result is 2745024 >> 16 = 41.
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFFu);
}

void VxSrand(uint32_t seed) { g_randState = seed; }

void VxRandResetForTests() { g_randState = 1; }

// ---- Chart axes, calendar, screen range, primes ---------------------------

void AxisTickSteps(double span, double* minorStep, double* majorStep) {
  // Spans up to 2e-11, and NaN, keep these smallest steps, 1e-12 and 5e-12.
  double minor = 1e-12, major = 5e-12;
  if (!std::isnan(span) && span > 2e-11) {
    // Rounds of three tests, all values ten times larger per round.
    double a = 2e-11, b = 5e-11, c = 1e-10;
    double m1 = 1e-12, M1 = 5e-12, m2 = 2e-12, M2 = 1e-11, m3 = 5e-12, M3 = 1e-11;
    // Each round covers one decade with cutoffs at 2, 5 and 10 times a power of ten. Span 3 stops
    // in round 11 at b = 5, giving minor 0.2 and major 1.
    for (int round = 0; round < 700; ++round) {
      if (span <= a) { minor = m1; major = M1; break; }
      if (span <= b) { minor = m2; major = M2; break; }
      if (span <= c) { minor = m3; major = M3; break; }
      a *= 10; b *= 10; c *= 10;
      m1 *= 10; M1 *= 10; m2 *= 10; M2 *= 10; m3 *= 10; M3 *= 10;
    }
  }
  // Multiplying by 10 over and over drifts in the last bits, so each step is rounded to a whole
  // number of 1e-12 units.
  auto roundPico = [](double x) {
    double scaled = x * 1e12;
    // Beyond 2^53 every double is whole already; rounding would overflow.
    return scaled < 9007199254740992.0 ? std::floor(scaled + 0.5) / 1e12 : x;
  };
  if (minorStep) *minorStep = roundPico(minor);
  if (majorStep) *majorStep = roundPico(major);
}

void JulianDayToDate(double jd, int* year, int* month, double* day) {
  double z = std::floor(jd);
  double f = jd - z + 0.5;
  // Midnight belongs to the next civil day: move to it before choosing the
  // calendar, or the first Gregorian day and each century's March 1 come out
  // as dates that do not exist (5 October 1582, 29 February 2100).
  if (f >= 1.0) {
    f -= 1.0;
    z += 1.0;
  }
  // Worked case: jd 2451545.0 gives z 2451545, f 0.5, alpha 15, a 2451558, b 2453082, c 6715, d
  // 2452653 and e 14. That yields month 13 - 12 = 1, year 2000 and day 1.5, which is noon on 1
  // January 2000.
  double a = z;
  if (z >= 2299161.0) {
    double alpha = std::floor((z - 1867216.0 - 0.25) / 36524.25);
    // alpha / 4 is integer division, taken after saturating alpha to int64.
    a = z + 1.0 + alpha - static_cast<double>(SaturateToInt64(alpha) / 4);
  }
  double b = a + 1524.0;
  double c = std::floor((b - 2439870.0 - 122.1) / 365.25 + 6680.0);
  double d = std::floor(c * 365.25);
  double e = std::floor((b - d) / 30.6001);
  double dd = std::floor(b - d - std::floor(30.6001 * e)) + f;
  int m = SaturateToInt32(e) - 1;
  if (m > 12) m -= 12;
  int y = SaturateToInt32(c) - 4715;
  if (m > 2) y -= 1;
  if (y < 1) y -= 1;  // there is no year 0
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = dd;
}

int ClampToShort(double v) {
  // 40000 gives 32760 and 100.9 gives 100; NaN fails both tests and gives 0 through
  // SaturateToInt32.
  if (v > 32760.0) return 32760;
  if (v < -32760.0) return -32760;
  return SaturateToInt32(v);
}

bool IsPrime(double v) {
  // !(v >= 2.0) also rejects NaN, and 7.9 is tested as 7.
  if (!(v >= 2.0) || v > 1e8) return false;
  int64_t n = SaturateToInt64(v);
  // Only 2 and 3 reach this line.
  if (n < 4) return true;
  if (n % 2 == 0) return false;
  // A divisor above the square root pairs with one below it: same answer as
  // trying every d below n.
  for (int64_t d = 3; d * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}

// ---- Hex text ----------------------------------------------------------------

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

char HexDigitChar(int n) {
  if (n < 0) return '-';
  if (n >= 16) return '+';
  return "0123456789ABCDEF"[n];
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexStringToBytes(const char* s, unsigned char* out) {
  if (!out) return 0;
  int count = 0;
  // A null text reads as empty, so out gets just the 0 byte and the count is 0. Example: "A 1F3"
  // yields 0x0A, 0x1F and 0x03, and returns 3.
  for (const char* p = s ? s : ""; *p;) {
    if (!IsHexDigit(*p)) {
      ++p;
      continue;
    }
    int v = HexDigitValue(*p++);
    // Digits pair greedily, so "123" gives 0x12 and then 0x03.
    if (IsHexDigit(*p)) v = v * 16 + HexDigitValue(*p++);
    out[count++] = static_cast<unsigned char>(v);
  }
  out[count] = 0;
  return count;
}

void BytesToHexString(const unsigned char* in, int n, char* out, bool spaced) {
  if (!out) return;
  char* o = out;
  // A null in writes only the terminator. out needs 2n + 1 bytes, or 3n when spaced.
  for (int i = 0; in && i < n; ++i) {
    if (spaced && i > 0) *o++ = ' ';
    *o++ = HexDigitChar(in[i] >> 4);
    *o++ = HexDigitChar(in[i] & 15);
  }
  *o = '\0';
}
