// The image filter: minimum and maximum over a square, a binomial blur, and
// brightness and contrast by one amount or by a map stretched over the
// picture. Separable filters run along the rows, then along the columns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "arrays/element_access.h"
#include "arrays/op_steps.h"
#include "parts/image/image_op_common.h"
#include "parts/image/image_ops.h"

using namespace imageop;

namespace {

// More passes than this make no visible difference and would let one pin
// value stall the program.
constexpr int kMaxGaussPasses = 256;

struct MinOp {
  static constexpr uint8_t kIdentity = 255;
  static uint8_t Of(uint8_t a, uint8_t b) { return a < b ? a : b; }
};
struct MaxOp {
  static constexpr uint8_t kIdentity = 0;
  static uint8_t Of(uint8_t a, uint8_t b) { return a > b ? a : b; }
};

thread_local std::vector<uint8_t> t_padded, t_prefix, t_suffix;

// van Herk / Gil-Werman: blocks of the window length with running prefix
// and suffix extremes; each window is one suffix and one prefix.
template <class Op>
void LineExtreme(const uint8_t* in, uint8_t* out, int n, int r) {
  if (n <= 0) return;
  if (r <= 0) {
    std::memmove(out, in, static_cast<size_t>(n));
    return;
  }
  r = std::min(r, n);
  const int k = 2 * r + 1;
  const int len = n + 2 * r;
  t_padded.assign(static_cast<size_t>(len), Op::kIdentity);
  t_prefix.resize(static_cast<size_t>(len));
  t_suffix.resize(static_cast<size_t>(len));
  uint8_t* p = t_padded.data();
  uint8_t* g = t_prefix.data();
  uint8_t* h = t_suffix.data();
  std::memcpy(p + r, in, static_cast<size_t>(n));
  for (int j = 0; j < len; ++j) g[j] = j % k == 0 ? p[j] : Op::Of(g[j - 1], p[j]);
  for (int j = len - 1; j >= 0; --j) h[j] = (j % k == k - 1 || j == len - 1) ? p[j] : Op::Of(h[j + 1], p[j]);
  for (int i = 0; i < n; ++i) out[i] = Op::Of(h[i], g[i + k - 1]);
}

template <class Op>
void LineExtremeNaive(const uint8_t* in, uint8_t* out, int n, int r) {
  for (int i = 0; i < n; ++i) {
    uint8_t v = in[i];
    for (int j = i - r; j <= i + r; ++j)
      if (j >= 0 && j < n) v = Op::Of(v, in[j]);
    out[i] = v;
  }
}

// Where pixel i of a line of n falls in a map dimension of m cells.
inline int MapCell(int i, int n, int m) {
  if (n <= 0 || m <= 0) return 0;
  const double scale = static_cast<double>(n) / m;
  const int c = static_cast<int>(i / scale);
  return c < 0 ? 0 : c >= m ? m - 1 : c;
}

// The amount of a brightness or contrast map at pixel (x, y).
struct AmountMap {
  int t = -1;
  int dims = 0;
  int32_t m0 = 0, m1 = 0;
  int32_t w = 0, h = 0;
  double At(int x, int y) const {
    int e = MapCell(x, w, m0);
    if (dims == 2) e += MapCell(y, h, m1) * m0;
    return ArrayGetValue(t, e, 0);
  }
};

int BrightnessOf(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -255.0, 255.0));
}

double ContrastFactor(double v) {
  if (!(v == v)) return 1.0;
  const double f = v > 0 ? 1.0 + v / 40.0 : 1.0 + v / 100.0;
  return std::clamp(f, 0.0, 4.0);
}

inline uint8_t Contrast(uint8_t in, double f) {
  return ClampByte(static_cast<int64_t>(std::trunc((in - 127) * f)) + 127);
}

void ToneLine(const uint8_t* in, uint8_t* out, int n, int mode, int32_t amount, const AmountMap* map, int y) {
  if (mode == IMAGE_BRIGHTNESS) {
    if (!map) {
      const int a = BrightnessOf(amount);
      for (int i = 0; i < n; ++i) out[i] = ClampByte(in[i] + a);
    } else {
      for (int i = 0; i < n; ++i) out[i] = ClampByte(in[i] + BrightnessOf(map->At(i, y)));
    }
    return;
  }
  if (!map) {
    const double f = ContrastFactor(amount);
    for (int i = 0; i < n; ++i) out[i] = Contrast(in[i], f);
  } else {
    for (int i = 0; i < n; ++i) out[i] = Contrast(in[i], ContrastFactor(map->At(i, y)));
  }
}

thread_local std::vector<uint8_t> t_lineA, t_lineB, t_rowPrefix, t_rowSuffix;

// The column pass of the minimum or maximum in place, whole rows at a time
// (contiguous, so it vectorises): the line's van Herk scheme with rows for
// cells, over the image padded with r identity rows above and below.
template <class Op>
void ColumnsExtreme(uint8_t* img, int32_t w, int32_t h, int r) {
  if (r <= 0 || w <= 0 || h <= 0) return;
  r = std::min(r, static_cast<int>(h));
  const int k = 2 * r + 1;
  const int len = h + 2 * r;
  const size_t W = static_cast<size_t>(w);
  t_rowPrefix.resize(static_cast<size_t>(len) * W);
  t_rowSuffix.resize(static_cast<size_t>(len) * W);
  uint8_t* g = t_rowPrefix.data();
  uint8_t* s = t_rowSuffix.data();
  auto row = [&](int j) -> const uint8_t* {
    static thread_local std::vector<uint8_t> identity;
    if (j >= r && j < r + h) return img + static_cast<size_t>(j - r) * W;
    if (identity.size() != W || (W && identity[0] != Op::kIdentity)) identity.assign(W, Op::kIdentity);
    return identity.data();
  };
  for (int j = 0; j < len; ++j) {
    const uint8_t* in = row(j);
    uint8_t* out = g + static_cast<size_t>(j) * W;
    if (j % k == 0) {
      std::memcpy(out, in, W);
    } else {
      const uint8_t* prev = out - W;
      for (size_t x = 0; x < W; ++x) out[x] = Op::Of(prev[x], in[x]);
    }
  }
  for (int j = len - 1; j >= 0; --j) {
    const uint8_t* in = row(j);
    uint8_t* out = s + static_cast<size_t>(j) * W;
    if (j % k == k - 1 || j == len - 1) {
      std::memcpy(out, in, W);
    } else {
      const uint8_t* next = out + W;
      for (size_t x = 0; x < W; ++x) out[x] = Op::Of(next[x], in[x]);
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* a = s + static_cast<size_t>(y) * W;
    const uint8_t* b = g + static_cast<size_t>(y + k - 1) * W;
    uint8_t* out = img + static_cast<size_t>(y) * W;
    for (size_t x = 0; x < W; ++x) out[x] = Op::Of(a[x], b[x]);
  }
}

// The row pass of the minimum or maximum: strips of kStrip rows turned on
// their side (a column of the strip becomes kStrip contiguous bytes), so
// the van Herk scans work on whole columns of the strip at once and
// vectorise across the rows; the result is turned back into dst.
constexpr int kStrip = 16;
thread_local std::vector<uint8_t> t_side, t_sidePrefix, t_sideSuffix;

template <class Op>
void RowsExtreme(const uint8_t* src, uint8_t* dst, int32_t w, int32_t h, int r) {
  if (w <= 0 || h <= 0) return;
  const size_t W = static_cast<size_t>(w);
  if (r <= 0) {
    std::memcpy(dst, src, W * static_cast<size_t>(h));
    return;
  }
  r = std::min(r, static_cast<int>(w));
  const int k = 2 * r + 1;
  const int len = w + 2 * r;
  const size_t cells = static_cast<size_t>(len) * kStrip;
  t_side.resize(cells);
  t_sidePrefix.resize(cells);
  t_sideSuffix.resize(cells);
  uint8_t* side = t_side.data();
  uint8_t* g = t_sidePrefix.data();
  uint8_t* s = t_sideSuffix.data();
  std::memset(side, Op::kIdentity, static_cast<size_t>(r) * kStrip);
  std::memset(side + static_cast<size_t>(r + w) * kStrip, Op::kIdentity, static_cast<size_t>(r) * kStrip);
  for (int32_t y0 = 0; y0 < h; y0 += kStrip) {
    const int rows = std::min<int>(kStrip, h - y0);
    const uint8_t* in[kStrip];
    for (int b = 0; b < kStrip; ++b) in[b] = src + static_cast<size_t>(y0 + std::min(b, rows - 1)) * W;
    uint8_t* body = side + static_cast<size_t>(r) * kStrip;
    for (size_t x = 0; x < W; ++x)
      for (int b = 0; b < kStrip; ++b) body[x * kStrip + b] = in[b][x];
    for (int j0 = 0; j0 < len; j0 += k) {
      const int j1 = std::min(j0 + k, len);
      std::memcpy(g + static_cast<size_t>(j0) * kStrip, side + static_cast<size_t>(j0) * kStrip, kStrip);
      for (int j = j0 + 1; j < j1; ++j) {
        const uint8_t* a = g + static_cast<size_t>(j - 1) * kStrip;
        const uint8_t* c = side + static_cast<size_t>(j) * kStrip;
        uint8_t* o = g + static_cast<size_t>(j) * kStrip;
        for (int b = 0; b < kStrip; ++b) o[b] = Op::Of(a[b], c[b]);
      }
      std::memcpy(s + static_cast<size_t>(j1 - 1) * kStrip, side + static_cast<size_t>(j1 - 1) * kStrip, kStrip);
      for (int j = j1 - 2; j >= j0; --j) {
        const uint8_t* a = s + static_cast<size_t>(j + 1) * kStrip;
        const uint8_t* c = side + static_cast<size_t>(j) * kStrip;
        uint8_t* o = s + static_cast<size_t>(j) * kStrip;
        for (int b = 0; b < kStrip; ++b) o[b] = Op::Of(a[b], c[b]);
      }
    }
    // Window i is the suffix from i and the prefix to i + k - 1; the combined
    // strip goes back the right way up through side.
    for (size_t x = 0; x < W; ++x) {
      const uint8_t* a = s + x * kStrip;
      const uint8_t* c = g + (x + static_cast<size_t>(k - 1)) * kStrip;
      uint8_t* o = body + x * kStrip;
      for (int b = 0; b < kStrip; ++b) o[b] = Op::Of(a[b], c[b]);
    }
    for (int b = 0; b < rows; ++b) {
      uint8_t* out = dst + static_cast<size_t>(y0 + b) * W;
      for (size_t x = 0; x < W; ++x) out[x] = body[x * kStrip + b];
    }
  }
}

}  // namespace

void ImageFilterPlane(const uint8_t* src, uint8_t* dst, int32_t w, int32_t h, int mode, int amount, bool naive) {
  auto line = [&](uint8_t* in, uint8_t* out, int n) {
    if (mode == IMAGE_MINIMUM) (naive ? ImageFilterLineMinNaive : ImageFilterLineMin)(in, out, n, amount);
    else if (mode == IMAGE_MAXIMUM) (naive ? ImageFilterLineMaxNaive : ImageFilterLineMax)(in, out, n, amount);
    else ImageFilterLineGauss(in, out, n, amount);
  };
  if (!naive && (mode == IMAGE_MINIMUM || mode == IMAGE_MAXIMUM)) {
    if (mode == IMAGE_MINIMUM) {
      RowsExtreme<MinOp>(src, dst, w, h, amount);
      ColumnsExtreme<MinOp>(dst, w, h, amount);
    } else {
      RowsExtreme<MaxOp>(src, dst, w, h, amount);
      ColumnsExtreme<MaxOp>(dst, w, h, amount);
    }
    return;
  }
  const size_t longest = static_cast<size_t>(std::max(w, h));
  t_lineA.resize(longest);
  t_lineB.resize(longest);
  for (int32_t y = 0; y < h; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
    std::memcpy(t_lineA.data(), src + row, static_cast<size_t>(w));
    line(t_lineA.data(), dst + row, w);
  }
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) t_lineA[static_cast<size_t>(y)] = dst[static_cast<size_t>(y) * w + x];
    line(t_lineA.data(), t_lineB.data(), h);
    for (int32_t y = 0; y < h; ++y) dst[static_cast<size_t>(y) * w + x] = t_lineB[static_cast<size_t>(y)];
  }
}

void ImageFilterLineMin(const uint8_t* in, uint8_t* out, int n, int r) { LineExtreme<MinOp>(in, out, n, r); }
void ImageFilterLineMax(const uint8_t* in, uint8_t* out, int n, int r) { LineExtreme<MaxOp>(in, out, n, r); }
void ImageFilterLineMinNaive(const uint8_t* in, uint8_t* out, int n, int r) { LineExtremeNaive<MinOp>(in, out, n, r); }
void ImageFilterLineMaxNaive(const uint8_t* in, uint8_t* out, int n, int r) { LineExtremeNaive<MaxOp>(in, out, n, r); }

void ImageFilterLineGauss(uint8_t* in, uint8_t* out, int n, int passes) {
  if (n <= 0) return;
  passes = std::min(passes, kMaxGaussPasses);
  if (passes < 1) {
    std::memmove(out, in, static_cast<size_t>(n));
    return;
  }
  // Quarter, half, quarter, each truncated on its own, with zero beyond the
  // ends: the blur darkens slightly, and the border more.
  uint8_t* a = in;
  uint8_t* b = out;
  for (int k = 0; k < passes; ++k) {
    for (int i = 0; i < n; ++i) {
      const int left = i > 0 ? a[i - 1] / 4 : 0;
      const int right = i < n - 1 ? a[i + 1] / 4 : 0;
      b[i] = static_cast<uint8_t>(left + a[i] / 2 + right);
    }
    std::swap(a, b);
  }
  if (a != out) std::memcpy(out, a, static_cast<size_t>(n));
}

bool ImageFilterOp(Part* parts, int part, int imagePin, int amountPin, int mode) {
  Part& p = parts[part];
  const double imageId = p.term[imagePin].value;
  Plane img;
  if (!FindPlane(imageId, &img, true, "image")) return false;
  if (mode < IMAGE_MINIMUM || mode > IMAGE_CONTRAST) return Refuse("unknown filter mode");
  const int32_t amount = PinInt(p, amountPin);
  AmountMap map;
  const bool tone = mode == IMAGE_BRIGHTNESS || mode == IMAGE_CONTRAST;
  double mapId = 0.0;
  if (tone && MapIndex(amount) >= 0) {
    mapId = static_cast<double>(amount);
    const int mt = MapIndex(amount);
    map.dims = ArrayDimensionCountAt(mt);
    if (map.dims != 1 && map.dims != 2) return Refuse("a filter map must have one or two dimensions");
    if (ArrayParameterCountAt(mt) < 1) return Refuse("a filter map has no values");
  }
  const int out = OutputLike(parts, part, img, img.w, img.h, true);
  if (out < 0 || !Refind(imageId, &img)) return false;
  if (map.dims) {
    if (!ArrayFind(mapId, &map.t)) return Refuse("the filter map went away");
    map.m0 = ArrayDimensionSizeAt(map.t, 0);
    map.m1 = map.dims == 2 ? ArrayDimensionSizeAt(map.t, 1) : 1;
    map.w = img.w;
    map.h = img.h;
  }
  const bool copy = ((mode == IMAGE_MINIMUM || mode == IMAGE_MAXIMUM) && amount < 0) ||
                    (mode == IMAGE_GAUSSIAN && amount < 1);
  const size_t n = static_cast<size_t>(img.w) * static_cast<size_t>(img.h);
  for (int k = 0; k < img.channels; ++k) {
    const uint8_t* src = Bytes(img.t, k);
    uint8_t* dst = Bytes(out, k);
    if (copy || n == 0) {
      if (n) std::memcpy(dst, src, n);
    } else if (tone) {
      for (int32_t y = 0; y < img.h; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(img.w);
        ToneLine(src + row, dst + row, img.w, mode, amount, map.dims ? &map : nullptr, y);
      }
    } else {
      ImageFilterPlane(src, dst, img.w, img.h, mode, amount);
    }
  }
  ArrayCopyLabels(out, img.t);
  ArrayChanged(out);
  return Succeed();
}
