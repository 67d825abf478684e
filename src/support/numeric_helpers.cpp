#include "support/numeric_helpers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t SaturateRoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  return SaturateToInt32(std::round(v));
}

int64_t SaturateToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

int TextToInt(const char* s) {
  if (!s) return 0;
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  int64_t n = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    n = n * 10 + (*s - '0');
    if (n > 2147483648LL) n = 2147483648LL;  // keep saturating
  }
  if (negative) n = -n;
  if (n > 2147483647LL) n = 2147483647LL;
  return static_cast<int>(n);
}

bool TextToDoubleChecked(const char* s, double* out, const char** end) {
  if (end) *end = s;
  if (!s) return false;
  const char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool plus = false;
  if (*p == '+') {
    plus = true;
    ++p;
    if (*p == '-') return false;
  }
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
  if (ptr == p) return false;
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves v alone on overflow; atof gives +-HUGE_VAL or 0.
    const char* q = p;
    bool negative = (*q == '-');
    const char* e = std::strpbrk(q, "eE");
    bool tiny = e && e < ptr && e[1] == '-';
    v = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  (void)plus;
  if (out) *out = v;
  if (end) *end = ptr;
  return true;
}

double TextToDouble(const char* s) {
  double v = 0.0;
  return TextToDoubleChecked(s, &v) ? v : 0.0;
}

int FormatDoubleG(double v, int precision, char* buf, int size) {
  if (!buf || size < 1) return 0;
  char tmp[400];
  if (precision < 1) precision = 1;
  if (precision > 40) precision = 40;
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
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFFu);
}

void VxSrand(uint32_t seed) { g_randState = seed; }

void VxRandResetForTests() { g_randState = 1; }
