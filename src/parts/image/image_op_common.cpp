/*
 * Helpers shared by the image operations. A refusal reason is kept in process-wide strings and
 * printed to standard error only when it differs from the last one printed. FindPlane checks an
 * array id and fills a Plane. Output and OutputLike make or reuse slot 0. Because making the
 * result can move table indices, an operation finds its input planes, makes its output, then calls
 * Refind on each plane before touching pixels, and ends with Succeed or Refuse.
 */
#include "parts/image/image_op_common.h"

#include <cstdio>
#include <string>

#include "arrays/common_type.h"
#include "parts/image/image_ops.h"
#include "support/numeric_helpers.h"

namespace imageop {

namespace {
// The latest refusal reason. Succeed clears it, and ImageOpLastRefusal hands it out.
std::string g_refusal;
// The reason last printed. While the same reason repeats, the two strings match and nothing is
// printed. Succeed clears both, so a refusal that returns after a success is printed again.
std::string g_written;
}  // namespace

bool Refuse(const char* why) {
  g_refusal = why;
  // An operation runs at every propagation: say it once, not every tick.
  if (g_written != g_refusal) {
    std::fprintf(stderr, "image operation: %s\n", why);
    g_written = g_refusal;
  }
  return false;
}

bool Succeed() {
  g_refusal.clear();
  g_written.clear();
  return true;
}

bool AllBytes(int t) {
  for (int k = 0; k < ArrayParameterCountAt(t); ++k)
    if (ArrayTypeCodeAt(t, k) != 'c') return false;
  return true;
}

bool FindPlane(double id, Plane* out, bool bytes, const char* what) {
  // 96 bytes leaves room for the fixed text plus a short `what`; snprintf cuts a longer message
  // rather than overrunning.
  char why[96];
  int t = -1;
  if (!ArrayFind(id, &t)) {
    std::snprintf(why, sizeof why, "the %s is not an array", what);
    return Refuse(why);
  }
  if (ArrayDimensionCountAt(t) != 2) {
    std::snprintf(why, sizeof why, "the %s is not two-dimensional", what);
    return Refuse(why);
  }
  if (ArrayParameterCountAt(t) < 1) {
    std::snprintf(why, sizeof why, "the %s has no channel", what);
    return Refuse(why);
  }
  if (bytes && !AllBytes(t)) {
    std::snprintf(why, sizeof why, "the %s has a channel that is not of unsigned bytes", what);
    return Refuse(why);
  }
  out->t = t;
  out->channels = ArrayParameterCountAt(t);
  out->w = ArrayDimensionSizeAt(t, 0);
  out->h = ArrayDimensionSizeAt(t, 1);
  return true;
}

bool Refind(double id, Plane* plane) {
  if (!ArrayFind(id, &plane->t)) return Refuse("an input array went away");
  return true;
}

int Output(Part* parts, int i, int channels, int dims, const int32_t* sizes, const char* codes, bool clear) {
  const int t = ArrayPrepareResult(parts, i, channels, dims, sizes, codes, clear, nullptr);
  if (t < 0) Refuse("the result array cannot be made");
  return t;
}

int OutputLike(Part* parts, int i, const Plane& img, int32_t w, int32_t h, bool clear) {
  char codes[64];
  // Clamps n to the 64-entry codes buffer. The check below refuses anything above 64, so on the
  // path that goes on n equals img.channels.
  const int n = img.channels < 64 ? img.channels : 64;
  if (img.channels > 64) {
    Refuse("the image has too many channels");
    return -1;
  }
  for (int k = 0; k < n; ++k) codes[k] = ArrayTypeCodeAt(img.t, k);
  const int32_t sizes[2] = {w, h};
  return Output(parts, i, n, 2, sizes, codes, clear);
}

int32_t PinInt(const Part& p, int pin) { return SaturateToInt32(p.term[pin].value); }

int MapIndex(int32_t v) {
  int t = -1;
  return ArrayFind(static_cast<double>(v), &t) ? t : -1;
}

}  // namespace imageop

// A reference to the shared reason, empty after the last Succeed; the next Refuse or Succeed
// changes it in place.
const std::string& ImageOpLastRefusal() { return imageop::g_refusal; }
