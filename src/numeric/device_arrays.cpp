/*
 * Builds arrays in a part's slot 0 from delivered data. A socket reply becomes either one text
 * cell or numbers split from it, and a recording is filled in place by a caller-supplied recorder.
 * Each call prepares the result first, then fills it and marks it changed.
 */
#include "numeric/device_arrays.h"

#include <cstdlib>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"
#include "core/part.h"

namespace {
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
}  // namespace

bool SocketClientArrayOp(Part* parts, int partIndex, const char* reply) {
  const size_t len = std::strlen(reply);
  char code = 0;
  size_t room = 16;
  // Takes the first text code whose room is greater than the reply length, leaving space for the
  // zero byte. Room starts at 16 for 's' and doubles up to 2048 for 'z'; a 20-character reply
  // needs 32 and gets 't'.
  for (char c : {'s', 't', 'u', 'v', 'w', 'x', 'y', 'z'}) {
    if (len < room) {
      code = c;
      break;
    }
    room *= 2;
  }
  if (!code) return false;
  const int32_t one = 1;
  const int t = ArrayPrepareResult(parts, partIndex, 1, 1, &one, &code, true, nullptr);
  if (t < 0) return false;
  ArrayClear(parts[partIndex].arraySlots[0]);
  // Copies the reply together with its terminating zero.
  std::memcpy(ArrayTextCell(t, 0, 0), reply, len + 1);
  ArrayChanged(t);
  return true;
}

bool SocketClientArrayOp2(Part* parts, int partIndex, const char* reply) {
  // Fields by a two-state scan: a separator in a field ends it, any other
  // character between fields starts the next.
  int32_t fields = 0;
  // Starting inside a field means an empty reply gives one field of value 0. A leading separator
  // also counts a field: ",1 2" counts 3, and its first value is atof of the separator, 0.
  bool inField = true;
  for (const char* s = reply; *s; ++s) {
    if (inField && IsSeparator(*s)) {
      ++fields;
      inField = false;
    } else if (!inField && !IsSeparator(*s)) {
      inField = true;
    }
  }
  if (inField) ++fields;
  const char code = 'D';
  const int t = ArrayPrepareResult(parts, partIndex, 1, 1, &fields, &code, true, nullptr);
  if (t < 0) return false;
  ArrayClear(parts[partIndex].arraySlots[0]);
  int cell = 0;
  const char* start = reply;
  inField = true;
  for (const char* s = reply; *s; ++s) {
    if (!inField && !IsSeparator(*s)) {
      start = s;
      inField = true;
    } else if (inField && IsSeparator(*s)) {
      // atof reads from the field's start and stops at the first character it cannot take.
      if (cell < fields) ArraySetValue(t, cell++, 0, std::atof(start));
      inField = false;
    }
  }
  if (inField && cell < fields) ArraySetValue(t, cell, 0, std::atof(start));
  ArrayChanged(t);
  return true;
}

bool AudioCaptureArrayOp(Part* parts, int partIndex, uint32_t byteCount, uint32_t rate,
                         uint32_t bytesPerSample, uint32_t channels, SampleRecorder record) {
  if (bytesPerSample != 1 && bytesPerSample != 2) return false;
  const char code = bytesPerSample == 1 ? 'C' : 'S';
  // The cell count is the byte count divided by the bytes per sample, rounded down; fewer than one
  // sample fails.
  const int64_t n = byteCount / bytesPerSample;
  if (n < 1 || n > INT32_MAX) return false;
  const int32_t size = static_cast<int32_t>(n);
  const int t = ArrayPrepareResult(parts, partIndex, 1, 1, &size, &code, true, nullptr);
  if (t < 0) return false;
  // The recorder writes straight into the cells. A missing recorder or a nonzero result fails
  // after the result is prepared, without ArrayChanged.
  if (!record || record(ArrayParameterData(t, 0), static_cast<uint32_t>(n) * bytesPerSample, rate, bytesPerSample,
                        channels) != 0)
    return false;
  ArrayChanged(t);
  return true;
}
