#include "support/saved_counts.h"

#include <string>

#include "support/say_once.h"

int32_t SavedCountBound(int32_t* count, int32_t lo, int32_t hi, const char* part, const char* what) {
  const int32_t was = *count;
  if (was >= lo && was <= hi) return was;
  const bool above = was > hi;
  *count = above ? hi : lo;
  SayOnce(std::string(part) + ": the " + what + " " + std::to_string(was) + " is " + (above ? "cut" : "raised") +
          " to " + std::to_string(*count) + (above ? ", the most it can show." : ", the fewest it can use."));
  return *count;
}
