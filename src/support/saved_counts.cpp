/*
 * Brings a count or size read from saved data into its allowed range and, only when it had to move
 * it, reports the change once through SayOnce, naming the part, the old and new value, and whether
 * it was cut or raised.
 */
#include "support/saved_counts.h"

#include <cstdio>
#include <string>

#include "support/say_once.h"

namespace {

void SayCut(const char* part, const char* what, const std::string& was, const std::string& now, bool above) {
  SayOnce(std::string(part) + ": the " + what + " " + was + " is " + (above ? "cut" : "raised") + " to " + now +
          (above ? ", the most it takes." : ", the fewest it takes."));
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

int32_t SavedCountBound(int32_t* count, int32_t lo, int32_t hi, const char* part, const char* what) {
  const int32_t was = *count;
  if (was >= lo && was <= hi) return was;
  *count = was > hi ? hi : lo;
  SayCut(part, what, std::to_string(was), std::to_string(*count), was > hi);
  return *count;
}

double SavedSizeBound(double* size, double lo, double hi, const char* part, const char* what) {
  const double was = *size;
  if (was >= lo && was <= hi) return was;
  *size = was > hi ? hi : lo;
  SayCut(part, what, Number(was), Number(*size), was > hi);
  return *size;
}
