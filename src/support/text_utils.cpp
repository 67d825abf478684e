/*
 * Formats the local time into one shared static buffer, waits on a monotonic millisecond clock,
 * and trims, compares and shortens C strings. TimeToText and TimeText both return that same
 * buffer, so each call overwrites the text the previous call returned. TruncateText and TrimQuotes
 * write terminators into the caller's text. ShortenPath builds its result in a std::string and
 * copies it out.
 */
#include "support/text_utils.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "support/error_report.h"

namespace {
// Shared result of TimeToText and TimeText; 32 bytes hold the 24-character text and its
// terminator.
char g_timeText[32];

void FormatTime(std::time_t t, char* out, size_t size) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  // localtime_r fills this local tm rather than a shared one; the % 7 and % 12 below keep the
  // table indexes in range.
  localtime_r(&t, &tm);
  // Day names in English whatever the locale, as the runtime wrote them.
  std::snprintf(out, size, "%.3s %.3s%3d %02d:%02d:%02d %d", kDays[tm.tm_wday % 7],
                kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                tm.tm_year + 1900);
}
}  // namespace

std::time_t TimeNow() { return std::time(nullptr); }

char* TimeToText(std::time_t t) {
  FormatTime(t, g_timeText, sizeof g_timeText);
  return g_timeText;
}

// Works on the fixed layout "Www Mmm dd hh:mm:ss yyyy": the clock starts at offset 11 and the year
// at offset 20. Form 1 moves the 8 clock characters to the front; form 2 pulls the year and its
// terminator left over the clock.
char* TimeText(int form) {
  char* s = TimeToText(TimeNow());
  if (form == 1) {
    std::memmove(s, s + 11, 8);
    s[8] = '\0';
  } else if (form == 2) {
    std::memmove(s + 11, s + 20, std::strlen(s + 20) + 1);
  }
  return s;
}

int64_t TimeNowPrecise() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WaitMilliseconds(int ms) {
  // Polls in 1 ms sleeps until the monotonic clock passes end; a ms of 0 or less returns without
  // sleeping.
  int64_t end = TimeNowPrecise() + ms;
  while (TimeNowPrecise() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

char* TruncateText(char* s, int n) {
  // Example: "hello" with n = 3 becomes "he". A null s or an n below 1 leaves the text untouched.
  if (s && n >= 1 && std::strlen(s) > static_cast<size_t>(n - 1)) s[n - 1] = '\0';
  return s;
}

int CompareNoCaseN(const char* a, const char* b, int n) {
  // With n of 0 or less nothing is compared and the result is 0; the unsigned char casts keep
  // tolower defined for bytes above 127.
  for (int i = 0; i < n; ++i) {
    if (!a[i] || !b[i]) return a[i] ? 1 : -1;
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

int CompareNoCasePrefix(const char* a, const char* b) {
  // The count is a's length, so an empty a matches anything, "ab" against "ABC" gives 0, and "abc"
  // against "AB" gives 1 because b ends first.
  return CompareNoCaseN(a, b, static_cast<int>(std::strlen(a)));
}

int CompareNoCase(const char* a, const char* b) {
  // Stops at the first differing character or when both end together; the shorter of two texts
  // compares smaller, because its 0 sorts below any other character.
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

// Keeps the first component with its separator when it fits, then as many whole trailing
// components as avail allows. Example: "/usr/local/share/app/file.txt" (29 characters) with size
// 20 gives room 19, head "/", avail 15; the walk back stops before "/share" and out gets
// "/.../app/file.txt".
int ShortenPath(const char* path, char* out, int size, char separator) {
  if (!path || !out || size < 1) return 0;
  std::string p(path);
  if (p.size() < static_cast<size_t>(size)) {
    std::memcpy(out, path, p.size() + 1);
    return 0;
  }
  // Below 5 bytes the room is under 4 characters, too little for "..." and one character of the
  // path.
  if (size < 5) {
    out[0] = '\0';
    ErrorReport(29871, "I need space");
    return 1;
  }
  size_t room = static_cast<size_t>(size) - 1;
  size_t first = p.find(separator);
  size_t last = p.rfind(separator);
  std::string result = "...";
  // A path without any separator leaves result as just "...".
  if (first != std::string::npos) {
    std::string head = p.substr(0, first + 1);
    size_t lastLen = p.size() - last;
    bool useHead = head.size() + 3 + lastLen <= room;
    size_t avail = room - 3 - (useHead ? head.size() : 0);
    std::string tail;
    // Reached only without the head: the last component alone exceeds room - 3, so its end is kept
    // and the result is exactly room characters long.
    if (lastLen > avail) {
      tail = p.substr(p.size() - avail);  // the newest characters stay
    } else {
      size_t start = last;
      while (start > 0) {
        size_t prev = p.rfind(separator, start - 1);
        // Every accepted start keeps the tail within avail, so the result never exceeds room.
        if (prev == std::string::npos || p.size() - prev > avail) break;
        start = prev;
      }
      tail = p.substr(start);
    }
    result = (useHead ? head : std::string()) + "..." + tail;
  }
  std::memcpy(out, result.c_str(), result.size() + 1);
  return 1;
}

// Works in place: trailing white space and one closing quote become terminators. Example: '  "abc"
// ' yields abc; a lone quote yields an empty text; without a closing quote the rest after the
// opening one is returned.
char* TrimQuotes(char* s) {
  if (!s) return s;
  char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p != '"') return s;
  size_t n = std::strlen(p);
  while (n > 1 && std::isspace(static_cast<unsigned char>(p[n - 1]))) p[--n] = '\0';
  if (n > 1 && p[n - 1] == '"') p[--n] = '\0';
  return p + 1;
}
