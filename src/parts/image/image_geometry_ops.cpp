// Image Invert (levels, mirror, flip, quarter and half turns), Image Offset
// (a shift by numbers or by maps) and Image 2D Project (an affine mapping by
// a 2D transform, sampling the nearest pixel).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "arrays/element_access.h"
#include "arrays/op_steps.h"
#include "arrays/shape_engines.h"
#include "numeric/lu.h"
#include "parts/image/image_op_common.h"
#include "parts/image/image_ops.h"

using namespace imageop;

namespace {

// Mode numbers run 0 to 6 in this order. ImageInvertOp refuses any value outside
// INVERT_LEVELS..ROTATE_LEFT, and the name tables of the Image Invert part list the modes in the
// same order.
enum InvertMode : int { INVERT_LEVELS, AUTO_LEVELS, MIRROR, FLIP, ROTATE_RIGHT, ROTATE_180, ROTATE_LEFT };

// Auto Levels stretches the colour channels over 0..255 (rounded); the
// alpha channel of a grey-and-alpha or colour-and-alpha picture keeps its
// values.
void AutoLevels(const Plane& img, int out, size_t n) {
  const int alpha = img.channels == 2 ? 1 : img.channels == 4 ? 3 : -1;
  // Both bounds start past each other, so the first byte sets both. One range is shared by all
  // colour channels, which therefore get the same stretch and keep their balance.
  int lo = 255, hi = 0;
  for (int k = 0; k < img.channels; ++k) {
    if (k == alpha) continue;
    const uint8_t* s = Bytes(img.t, k);
    for (size_t e = 0; e < n; ++e) {
      lo = std::min<int>(lo, s[e]);
      hi = std::max<int>(hi, s[e]);
    }
  }
  for (int k = 0; k < img.channels; ++k) {
    const uint8_t* s = Bytes(img.t, k);
    uint8_t* d = Bytes(out, k);
    if (k == alpha) {
      std::memcpy(d, s, n);
    } else if (hi == lo) {
      // A flat picture would divide by zero below, so it becomes mid grey 128 instead.
      std::memset(d, 128, n);
    } else {
      uint8_t table[256];
      // Adding half the range rounds to the nearest value. For example, with lo 50 and hi 200: v
      // 50 gives 75/150 = 0, v 125 gives 19200/150 = 128, and v 200 gives 38325/150 = 255. Colour
      // bytes always lie in lo..hi, so table entries outside that span are never read.
      for (int v = 0; v < 256; ++v) table[v] = ClampByte(((v - lo) * 255 + (hi - lo) / 2) / (hi - lo));
      for (size_t e = 0; e < n; ++e) d[e] = table[s[e]];
    }
  }
}

}  // namespace

bool ImageInvertOp(Part* parts, int part, int imagePin, int mode) {
  const double id = parts[part].term[imagePin].value;
  Plane img;
  if (!FindPlane(id, &img, true, "image")) return false;
  if (mode < INVERT_LEVELS || mode > ROTATE_LEFT) return Refuse("unknown invert mode");
  // The quarter turns swap the sides, so a 4 x 2 picture gives a 2 x 4 output.
  const bool turn = mode == ROTATE_RIGHT || mode == ROTATE_LEFT;
  const int32_t w = img.w, h = img.h;
  const int out = OutputLike(parts, part, img, turn ? h : w, turn ? w : h, false);
  // The image is looked up again after the output is made, and the op stops if that second lookup
  // fails.
  if (out < 0 || !Refind(id, &img)) return false;
  // The pixel count is multiplied in size_t, so large pictures do not overflow int.
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (mode == AUTO_LEVELS) {
    AutoLevels(img, out, n);
  } else {
    for (int k = 0; k < img.channels; ++k) {
      const uint8_t* s = Bytes(img.t, k);
      uint8_t* d = Bytes(out, k);
      for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = s + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) {
          size_t to = 0;
          switch (mode) {
            case INVERT_LEVELS: to = static_cast<size_t>(y) * w + x; break;
            case MIRROR: to = static_cast<size_t>(y) * w + (w - 1 - x); break;
            case FLIP: to = static_cast<size_t>(h - 1 - y) * w + x; break;
            // The index is in an output of width h. With w 3 and h 2, pixel (0,0) goes to 0*2 + 1
            // = 1, the top-right corner, which is a clockwise turn. ROTATE_LEFT sends it to
            // (3-1-0)*2 = 4, the bottom-left corner.
            case ROTATE_RIGHT: to = static_cast<size_t>(x) * h + (h - 1 - y); break;
            case ROTATE_180: to = static_cast<size_t>(h - 1 - y) * w + (w - 1 - x); break;
            case ROTATE_LEFT: to = static_cast<size_t>(w - 1 - x) * h + y; break;
            default: break;
          }
          // Only INVERT_LEVELS changes values, for example 40 becomes 215, and it does so on every
          // channel including alpha. The other modes only move bytes.
          d[to] = mode == INVERT_LEVELS ? static_cast<uint8_t>(255 - row[x]) : row[x];
        }
      }
    }
  }
  ArrayCopyLabels(out, img.t);
  ArrayChanged(out);
  return Succeed();
}

namespace {

// One offset axis: a number of pixels, or a map stretched over the picture.
struct Axis {
  // A pixel shift, clamped to -size..size.
  int32_t shift = 0;
  // The map array index, or -1 when the axis is a plain shift. mapId is the id used to find the
  // map again after the output is made.
  int map = -1;
  double mapId = 0.0;
  int dims = 0;
  // The map sizes along x and y. They are filled in only after the output exists; m1 stays 1 for a
  // one-dimensional map.
  int32_t m0 = 1, m1 = 1;
};

// A pin value that MapIndex accepts names a map of one or two dimensions with at least one value.
// Any other value is a pixel count, so 500 on a 320-wide picture becomes 320.
bool ReadAxis(int32_t v, int32_t size, Axis* a) {
  if (MapIndex(v) >= 0) {
    const int t = MapIndex(v);
    a->dims = ArrayDimensionCountAt(t);
    if (a->dims != 1 && a->dims != 2) return Refuse("an offset map must have one or two dimensions");
    if (ArrayParameterCountAt(t) < 1) return Refuse("an offset map has no values");
    a->mapId = static_cast<double>(v);
    a->map = t;
    return true;
  }
  a->shift = std::clamp(v, -size, size);
  return true;
}

// Scales pixel i of n onto cell 0..m-1. With n 100 and m 3, the step is 33.3, so i 50 gives 1 and
// i 99 gives 2. Empty sizes give cell 0.
inline int Cell(int i, int n, int m) {
  if (n <= 0 || m <= 0) return 0;
  const int c = static_cast<int>(i / (static_cast<double>(n) / m));
  return c < 0 ? 0 : c >= m ? m - 1 : c;
}

// The source coordinate for a map axis at pixel (x, y); `along` is the
// coordinate being moved.
int32_t MapSource(const Axis& a, int32_t along, int32_t x, int32_t y, int32_t w, int32_t h, bool isX) {
  // A one-dimensional map runs along the moved axis. A two-dimensional map is read row by row at
  // xcell + ycell*m0. The source is trunc(along - value): x 10 with value 3.7 gives 6. NaN or
  // negative results give 0, and results past the edge give the last pixel.
  int e = 0;
  if (a.dims == 1) {
    e = isX ? Cell(x, w, a.m0) : Cell(y, h, a.m0);
  } else {
    e = Cell(x, w, a.m0) + Cell(y, h, a.m1) * a.m0;
  }
  const double v = ArrayGetValue(a.map, e, 0);
  const int32_t limit = (isX ? w : h) - 1;
  const double s = std::trunc(along - v);
  if (!(s >= 0)) return 0;
  return s > limit ? limit : static_cast<int32_t>(s);
}

// With size 10, shift 3 and at 1, s is -2. Edge mode 0 keeps the pixel where it is (1), mode 1
// repeats the edge (0) and mode 2 wraps around (8).
int32_t ScalarSource(int32_t at, int32_t shift, int32_t size, int edgeMode) {
  int32_t s = at - shift;
  if (s >= 0 && s < size) return s;
  switch (edgeMode) {
    case 0: return at;
    case 1: return shift > 0 ? 0 : size - 1;
    default: return shift > 0 ? s + size : s - size;
  }
}

}  // namespace

bool ImageOffsetOp(Part* parts, int part, int imagePin, int xPin, int yPin, int edgeMode) {
  Part& p = parts[part];
  const double id = p.term[imagePin].value;
  Plane img;
  if (!FindPlane(id, &img, false, "image")) return false;
  // An unknown edge mode falls back to repeating the edge instead of being refused.
  if (edgeMode < 0 || edgeMode > 2) edgeMode = 1;
  Axis ax, ay;
  if (!ReadAxis(PinInt(p, xPin), img.w, &ax) || !ReadAxis(PinInt(p, yPin), img.h, &ay)) return false;
  const int out = OutputLike(parts, part, img, img.w, img.h, true);
  if (out < 0 || !Refind(id, &img)) return false;
  // Map indexes are found again by id after the output is created, and only then are their sizes
  // read.
  for (Axis* a : {&ax, &ay}) {
    if (a->map < 0) continue;
    if (!ArrayFind(a->mapId, &a->map)) return Refuse("an offset map went away");
    a->m0 = ArrayDimensionSizeAt(a->map, 0);
    a->m1 = a->dims == 2 ? ArrayDimensionSizeAt(a->map, 1) : 1;
  }
  const int32_t w = img.w, h = img.h;
  for (int k = 0; k < img.channels; ++k) {
    const size_t es = static_cast<size_t>(ArrayElementSize(img.t, k));
    const uint8_t* s = Bytes(img.t, k);
    uint8_t* d = Bytes(out, k);
    for (int32_t x = 0; x < w; ++x) {
      // With x in the outer loop, a scalar x source is worked out once per column.
      const int32_t sxFixed = ax.map < 0 ? ScalarSource(x, ax.shift, w, edgeMode) : 0;
      for (int32_t y = 0; y < h; ++y) {
        const int32_t sx = ax.map < 0 ? sxFixed : MapSource(ax, x, x, y, w, h, true);
        const int32_t sy = ay.map < 0 ? ScalarSource(y, ay.shift, h, edgeMode) : MapSource(ay, y, x, y, w, h, false);
        // Whole elements of the channel's own size are copied, so channels wider than a byte move
        // intact.
        std::memcpy(d + (static_cast<size_t>(y) * w + x) * es, s + (static_cast<size_t>(sy) * w + sx) * es, es);
      }
    }
  }
  ArrayCopyLabels(out, img.t);
  ArrayChanged(out);
  return Succeed();
}

bool Image2DProjectOp(Part* parts, int part, int imagePin, int transformPin, int) {
  Part& p = parts[part];
  const double id = p.term[imagePin].value;
  const double transform = p.term[transformPin].value;
  Plane img;
  if (!FindPlane(id, &img, true, "image")) return false;
  int tt = -1;
  if (!ArrayFind(transform, &tt)) return Refuse("the transform is not an array");
  // The first parameter's type code must be 'D' or 'F'. An array without parameters gets '\0' and
  // is refused.
  const char code = ArrayParameterCountAt(tt) > 0 ? ArrayTypeCodeAt(tt, 0) : '\0';
  double m[16] = {};
  if (ArrayDimensionCountAt(tt) != 2 || (code != 'D' && code != 'F') || !ArrayGetMatrix(transform, 3, m))
    return Refuse("the transform is not a 3 x 3 matrix of numbers");
  double a[3][3];
  // The 3 x 3 matrix is read from m with a row stride of 4.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = m[r * 4 + c];
  int indx[3] = {};
  double parity = 0.0;
  if (LuDecompose3(a, indx, &parity) != LU_OK) return Refuse("the transform cannot be inverted");
  double inv[3][3];
  // The inverse is built one column at a time by back-substituting each unit vector through the LU
  // factors.
  for (int c = 0; c < 3; ++c) {
    double e[3] = {0.0, 0.0, 0.0};
    e[c] = 1.0;
    LuBackSubstitute3(a, indx, e);
    for (int r = 0; r < 3; ++r) inv[r][c] = e[r];
  }
  // Non-finite entries are refused like a failed decomposition, so NaN never reaches the
  // coordinates below.
  for (const auto& row : inv)
    for (double v : row)
      if (!std::isfinite(v)) return Refuse("the transform cannot be inverted");
  const int out = OutputLike(parts, part, img, img.w, img.h, true);
  if (out < 0 || !Refind(id, &img)) return false;
  // The mapping works about the picture centre; width 101 gives cx 50.
  const int32_t w = img.w, h = img.h, cx = w / 2, cy = h / 2;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // Each output pixel is mapped back through the inverse, so every output pixel gets exactly
      // one value and none is left empty. The third column is a translation, and the third row of
      // the inverse is never read.
      const double u = x - cx, v = y - cy;
      // Rounding down keeps every source pixel the same size in the output;
      // truncation would fold -1..1 onto the centre.
      const double fx = std::floor(u * inv[0][0] + v * inv[0][1] + inv[0][2]) + cx;
      const double fy = std::floor(u * inv[1][0] + v * inv[1][1] + inv[1][2]) + cy;
      const size_t to = static_cast<size_t>(y) * w + x;
      // Sources outside the picture give 0 on every channel.
      const bool inside = fx >= 0 && fx < w && fy >= 0 && fy < h;
      const size_t from = inside ? static_cast<size_t>(fy) * w + static_cast<size_t>(fx) : 0;
      for (int k = 0; k < img.channels; ++k) Bytes(out, k)[to] = inside ? Bytes(img.t, k)[from] : 0;
    }
  }
  ArrayCopyLabels(out, img.t);
  ArrayChanged(out);
  return Succeed();
}
