/*
 * Tests for string and time helpers: clock text in three forms, a timed wait, case-insensitive
 * comparison, shortening of paths for display, truncation and quote trimming. Clock text depends
 * on the current time, so Matches checks it against a pattern of letter classes rather than exact
 * text. Path cases pass the buffer size including the terminator and check that the result never
 * exceeds it.
 */
#include "support/text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Pattern letters: A upper case, a lower case, 9 digit, _ digit or blank;
// anything else stands for itself.
bool Matches(const std::string& text, const std::string& pattern) {
  // Lengths must match, so a pattern also fixes every field width.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i], p = pattern[i];
    // "_" accepts the blank that pads a one-digit day of the month.
    bool ok = p == 'A'   ? (c >= 'A' && c <= 'Z')
              : p == 'a' ? (c >= 'a' && c <= 'z')
              : p == '9' ? (c >= '0' && c <= '9')
              : p == '_' ? (c == ' ' || (c >= '0' && c <= '9'))
                         : c == p;
    if (!ok) return false;
  }
  return true;
}
}  // namespace

TEST(TextUtils, TimeTextForms) {
  // Form 0 is the full weekday, month, day, time and year; form 1 only the time; form 2 only the
  // date.
  std::string whole = TimeText(0);
  EXPECT_TRUE(Matches(whole, "Aaa Aaa _9 99:99:99 9999")) << whole;
  std::string time = TimeText(1);
  EXPECT_TRUE(Matches(time, "99:99:99")) << time;
  std::string date = TimeText(2);
  EXPECT_TRUE(Matches(date, "Aaa Aaa _9 9999")) << date;
}

TEST(TextUtils, WaitMilliseconds) {
  int64_t start = TimeNowPrecise();
  WaitMilliseconds(20);
  // The elapsed time, in the same units, is at least the requested wait.
  EXPECT_GE(TimeNowPrecise() - start, 20);
}

TEST(TextUtils, CompareNoCase) {
  struct Case {
    const char* a;
    const char* b;
    int n;
    int result;
  };
  // With n of 2, "abc" and "ABD" compare equal, as only two characters are looked at.
  const Case cases[] = {
      {"abc", "ABD", 2, 0},  {"abc", "ABD", 3, -1}, {"abd", "ABC", 3, 1},
      {"ab", "ab", 5, -1},   {"abc", "ab", 5, 1},   {"ab", "abc", 5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareNoCaseN(c.a, c.b, c.n), c.result) << c.a << c.b;
  // Gives 0 when the first string is a case-insensitive prefix of the second, 1 when it runs past
  // the end of the second, and -1 when "i" sorts before "L".
  EXPECT_EQ(CompareNoCasePrefix("Heil", "HELVETICA"), -1);
  EXPECT_EQ(CompareNoCasePrefix("Helvetica Bold", "HELVETICA"), 1);
  EXPECT_EQ(CompareNoCasePrefix("helv", "HELVETICA"), 0);
  char t[16] = "abcdef";
  // The size counts the terminator, so 4 keeps three characters.
  EXPECT_STREQ(TruncateText(t, 4), "abc");
}

TEST(TextUtils, ShortenPath) {
  char out[64];
  // A path that already fits returns 0 and is copied unchanged.
  EXPECT_EQ(ShortenPath("/a/b", out, 10, '/'), 0);
  EXPECT_STREQ(out, "/a/b");
  struct Case {
    const char* path;
    int size;
    const char* result;
  };
  // The drive part, "..." and as many trailing components as fit are kept: "C:\...\file.cct" is 15
  // characters for size 20, and adding "three\" would make 21. When not even the file name fits,
  // the end of the name follows "..."; with no separator only "..." is left.
  const Case cases[] = {
      {"C:\\one\\two\\three\\file.cct", 20, "C:\\...\\file.cct"},
      {"C:\\one\\two\\three\\file.cct", 24, "C:\\...\\three\\file.cct"},
      {"C:\\one\\two\\three\\averyveryverylongname.cct", 20, "...verylongname.cct"},
      {"nofolderatallinthisname", 10, "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenPath(c.path, out, c.size, '\\'), 1) << c.path;
    EXPECT_STREQ(out, c.result) << c.path;
    EXPECT_LE(std::strlen(out), static_cast<size_t>(c.size - 1));
  }
}

TEST(TextUtils, TrimQuotes) {
  // Surrounding blanks and one pair of quotes are removed.
  char a[32] = "  \"quoted text\"  ";
  EXPECT_STREQ(TrimQuotes(a), "quoted text");
  char b[32] = "  plain";
  // Without a leading quote the same pointer comes back.
  EXPECT_EQ(TrimQuotes(b), b);
  char c[32] = "\"open only";
  EXPECT_STREQ(TrimQuotes(c), "open only");
}
