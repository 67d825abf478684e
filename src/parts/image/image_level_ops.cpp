// Image Difference, Image Silhouette and Image Threshold: operations that
// compare pixel values with each other or with a level.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "arrays/element_access.h"
#include "arrays/op_steps.h"
#include "parts/image/image_op_common.h"
#include "parts/image/image_ops.h"

using namespace imageop;

namespace {

// The first label that is not empty wins; if both are empty, dst is left unchanged.
void CopyFirstLabel(ArrayLabel& dst, const ArrayLabel& a, const ArrayLabel& b) {
  if (!ArrayLabelEmpty(a)) ArraySetLabelText(dst, a.text);
  else if (!ArrayLabelEmpty(b)) ArraySetLabelText(dst, b.text);
}

// NaN (the only value not equal to itself) gives the fallback. Any other value is truncated, then
// clamped: 12.9 gives 12, 300.7 gives 255 and -4 gives 0.
int LimitByte(double v, int fallback) {
  if (!(v == v)) return fallback;
  return static_cast<int>(std::clamp(std::trunc(v), 0.0, 255.0));
}

}  // namespace

bool ImageDifferenceOp(Part* parts, int part, const double ids[2]) {
  int ta = -1, tb = -1;
  if (!ArrayFind(ids[0], &ta) || !ArrayFind(ids[1], &tb)) return Refuse("an image to compare is not an array");
  const int channels = ArrayParameterCountAt(ta);
  // Both images need the same channel count from 1 to 32, the size of codes below.
  if (channels != ArrayParameterCountAt(tb) || channels > 32 || channels < 1)
    return Refuse("the two images have different channels");
  if (!AllBytes(ta) || !AllBytes(tb)) return Refuse("an image to compare has a channel that is not of unsigned bytes");
  const int dims = ArrayDimensionCountAt(ta);
  if (dims != ArrayDimensionCountAt(tb)) return Refuse("the two images differ in size");
  int32_t sizes[ARRAY_MAX_OP_DIMS] = {};
  if (dims > ARRAY_MAX_OP_DIMS) return Refuse("the images have too many dimensions");
  for (int d = 0; d < dims; ++d) {
    sizes[d] = ArrayDimensionSizeAt(ta, d);
    if (sizes[d] != ArrayDimensionSizeAt(tb, d)) return Refuse("the two images differ in size");
  }
  char codes[32];
  // Every output channel is typed 'c'.
  std::memset(codes, 'c', sizeof codes);
  const int out = Output(parts, part, channels, dims, sizes, codes, true);
  if (out < 0) return false;
  // Both images are found again, since the first lookups are not reused after Output.
  if (!ArrayFind(ids[0], &ta) || !ArrayFind(ids[1], &tb)) return Refuse("an image to compare went away");
  int lo = LimitByte(parts[part].setting, 0), hi = LimitByte(parts[part].setting2, 255);
  // Settings given in reverse order are swapped rather than refused.
  if (lo > hi) std::swap(lo, hi);
  const size_t n = static_cast<size_t>(ArrayElementCountAt(out));
  for (int k = 0; k < channels; ++k) {
    const uint8_t* a = Bytes(ta, k);
    const uint8_t* b = Bytes(tb, k);
    uint8_t* d = Bytes(out, k);
    // The absolute difference is clamped to lo..hi. Bytes 10 and 200 give 190; with hi 100 the
    // result becomes 100, and with lo 20 any smaller difference rises to 20.
    for (size_t e = 0; e < n; ++e) d[e] = static_cast<uint8_t>(std::clamp(std::abs(a[e] - b[e]), lo, hi));
  }
  ArrayRecord& o = ArrayRecordAt(out);
  const ArrayRecord& ra = ArrayRecordAt(ta);
  const ArrayRecord& rb = ArrayRecordAt(tb);
  for (int k = 0; k < channels; ++k)
    CopyFirstLabel(o.parameterLabels[k], ra.parameterLabels[k], rb.parameterLabels[k]);
  for (int d = 0; d < dims; ++d) CopyFirstLabel(o.dimensionLabels[d], ra.dimensionLabels[d], rb.dimensionLabels[d]);
  ArrayChanged(out);
  return Succeed();
}

bool ImageSilhouetteOp(Part* parts, int part, int imagePin, int thresholdPin, int mode) {
  Part& p = parts[part];
  const double id = p.term[imagePin].value;
  Plane img;
  if (!FindPlane(id, &img, false, "image")) return false;
  if (mode < 0 || mode > 7) return Refuse("unknown silhouette mode");
  const double t = PinInt(p, thresholdPin);
  // Modes 0..3 scan for dark pixels and 4..7 for light ones. Side 0 scans columns from the top, 1
  // rows from the right, 2 columns from the bottom and 3 rows from the left.
  const int side = mode % 4;
  const bool white = mode >= 4;
  const int32_t w = img.w, h = img.h;
  const int32_t len = side == 0 || side == 2 ? w : h;
  // Distances are whole numbers of any size: a line without a hit gets the
  // full length, a hit in the first pixel 0.
  const char code = 'L';
  const int out = Output(parts, part, 1, 1, &len, &code, true);
  if (out < 0 || !Refind(id, &img)) return false;
  auto hit = [&](int32_t x, int32_t y) {
    // Only channel 0 is tested.
    const double v = ArrayGetValue(img.t, static_cast<int>(static_cast<int64_t>(y) * w + x), 0);
    return white ? v > t : v < t;
  };
  for (int32_t line = 0; line < len; ++line) {
    const int32_t depth = side == 0 || side == 2 ? h : w;
    // A line with no hit keeps the full depth.
    int32_t found = depth;
    for (int32_t s = 0; s < depth; ++s) {
      int32_t x = 0, y = 0;
      switch (side) {
        case 0: x = line; y = s; break;
        // s counts inward from the right edge. With w 5 and the first hit at x 3, s is 1 and the
        // stored distance is 1.
        case 1: x = w - 1 - s; y = line; break;
        case 2: x = line; y = h - 1 - s; break;
        default: x = s; y = line; break;
      }
      if (hit(x, y)) {
        found = s;
        break;
      }
    }
    ArraySetValue(out, line, 0, found);
  }
  ArrayRecord& o = ArrayRecordAt(out);
  const ArrayRecord& r = ArrayRecordAt(img.t);
  ArraySetLabelText(o.parameterLabels[0], r.parameterLabels[0].text);
  ArraySetLabelText(o.dimensionLabels[0], r.dimensionLabels[0].text);
  ArrayChanged(out);
  return Succeed();
}

bool ImageThresholdOp(Part* parts, int part, int imagePin, int levelPin, int mode) {
  Part& p = parts[part];
  const double id = p.term[imagePin].value;
  Plane img;
  if (!FindPlane(id, &img, true, "image")) return false;
  // Only 1 or 3 channels are taken, so the sample below never includes alpha.
  if (img.channels != 1 && img.channels != 3) return Refuse("the threshold takes grey or colour images without alpha");
  const int32_t level = PinInt(p, levelPin);
  const bool useMap = MapIndex(level) >= 0;
  const double mapId = level;
  if (useMap) {
    const int mt = MapIndex(level);
    if (ArrayDimensionCountAt(mt) != 1 && ArrayDimensionCountAt(mt) != 2)
      return Refuse("a threshold map must have one or two dimensions");
    if (ArrayParameterCountAt(mt) < 1) return Refuse("a threshold map has no values");
  }
  const int32_t sizes[2] = {img.w, img.h};
  const char code = 'c';
  const int out = Output(parts, part, 1, 2, sizes, &code, true);
  if (out < 0 || !Refind(id, &img)) return false;
  const bool colour = img.channels == 3;
  const uint8_t* c0 = Bytes(img.t, 0);
  const uint8_t* c1 = colour ? Bytes(img.t, 1) : nullptr;
  const uint8_t* c2 = colour ? Bytes(img.t, 2) : nullptr;
  uint8_t* d = Bytes(out, 0);
  const bool diffuse = mode == 1;
  const int32_t w = img.w, h = img.h;
  // A colour sample is the sum of three channels and is compared against three times the level.
  auto sample = [&](size_t e) -> int64_t { return colour ? int64_t{c0[e]} + c1[e] + c2[e] : c0[e]; };
  if (!useMap) {
    // Level 100 on colour gives T 300, so a pixel of 90, 100 and 120 (sum 310) turns white.
    const int64_t T = int64_t{std::clamp(level, 0, 255)} * (colour ? 3 : 1);
    int64_t err = 0;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t e = 0; e < n; ++e) {
      const int64_t s = sample(e);
      // Mode 1 diffuses error; any other mode is a plain cut.
      if (!diffuse) {
        d[e] = s <= T ? 0 : 255;
      } else if (s + err <= T) {
        d[e] = 0;
        // A black pixel carries its unshown brightness forward, and a white pixel pays back T.
        // With T 128 and two pixels of 100, the first stays black (err 100); the second sees 200
        // and turns white, leaving err -28.
        err += s;
      } else {
        d[e] = 255;
        err -= T;
      }
    }
  } else {
    int mt = -1;
    if (!ArrayFind(mapId, &mt)) return Refuse("the threshold map went away");
    const int dims = ArrayDimensionCountAt(mt);
    const int32_t m0 = ArrayDimensionSizeAt(mt, 0), m1 = dims == 2 ? ArrayDimensionSizeAt(mt, 1) : 1;
    // Each map cell covers w/m0 by h/m1 pixels. A one-dimensional map varies along x only.
    const double sx = static_cast<double>(w) / m0, sy = static_cast<double>(h) / m1;
    double err = 0.0;
    for (int32_t y = 0; y < h; ++y) {
      const int32_t iy = dims == 2 ? std::clamp(static_cast<int32_t>(y / sy), 0, m1 - 1) : 0;
      for (int32_t x = 0; x < w; ++x) {
        const int32_t ix = std::clamp(static_cast<int32_t>(x / sx), 0, m0 - 1);
        const size_t e = static_cast<size_t>(y) * w + x;
        const double M = ArrayGetValue(mt, ix + iy * m0, 0) * (colour ? 3 : 1);
        const double s = static_cast<double>(sample(e));
        if (!diffuse) {
          // A pixel turns white when it is strictly above the map level, the same rule as s <= T
          // giving black above.
          d[e] = M < s ? 255 : 0;
        } else if (M < s + err) {
          d[e] = 255;
          err -= M;
        } else {
          d[e] = 0;
          err += s;
        }
        // Non-finite map values would poison every later pixel through err, so err restarts at 0.
        if (!std::isfinite(err)) err = 0.0;
      }
    }
  }
  ArrayRecord& o = ArrayRecordAt(out);
  ArraySetLabelText(o.parameterLabels[0], "gray");
  const ArrayRecord& r = ArrayRecordAt(img.t);
  for (int k = 0; k < 2; ++k) ArraySetLabelText(o.dimensionLabels[k], r.dimensionLabels[k].text);
  ArrayChanged(out);
  return Succeed();
}
