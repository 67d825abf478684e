// Image Mixer, Image Fader and Image Transition: operations that combine
// pictures of one size pixel by pixel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "parts/image/image_op_common.h"
#include "parts/image/image_ops.h"

using namespace imageop;

namespace {

// Sets the size of the src array in ImageMixerOp.
constexpr int kMaxInputs = 32;
constexpr double kTwoPi = 6.283185307179586;

// One byte picture among the inputs: its colour channels (grey repeated)
// and its alpha, null when it has none.
struct Source {
  const uint8_t* c[3] = {};
  const uint8_t* a = nullptr;
};

// Every input must be a byte image found by its id, with at most four channels and the first
// image's size. The output is colour when any input is colour and has alpha when any has. For
// example, a grey 10x10 and an RGBA 10x10 give 10x10 colour with alpha.
bool ValidateBytes(const double* ids, int count, int32_t* w, int32_t* h, bool* colour, bool* alpha) {
  *colour = *alpha = false;
  for (int k = 0; k < count; ++k) {
    Plane img;
    if (!FindPlane(ids[k], &img, true, "image")) return false;
    if (img.channels > 4) return Refuse("an image has more than four channels");
    if (k == 0) {
      *w = img.w;
      *h = img.h;
    } else if (img.w != *w || img.h != *h) {
      return Refuse("the images differ in size");
    }
    *colour = *colour || IsColour(img.channels);
    *alpha = *alpha || HasAlpha(img.channels);
  }
  return true;
}

int MakeOutput(Part* parts, int part, int32_t w, int32_t h, bool colour, bool alpha) {
  // Gives 1, 2, 3 or 4 channels, with alpha last.
  const int channels = (colour ? 3 : 1) + (alpha ? 1 : 0);
  const char codes[4] = {'c', 'c', 'c', 'c'};
  const int32_t sizes[2] = {w, h};
  return Output(parts, part, channels, 2, sizes, codes, true);
}

// A grey source repeats channel 0 for all three colour pointers, so it mixes into a colour output.
// Channel counts 2 and 4 carry alpha as the last channel.
bool Sources(const double* ids, int count, Source* out) {
  for (int k = 0; k < count; ++k) {
    int t = -1;
    if (!ArrayFind(ids[k], &t)) return Refuse("an input image went away");
    const int p = ArrayParameterCountAt(t);
    Source s;
    if (IsColour(p)) {
      for (int c = 0; c < 3; ++c) s.c[c] = Bytes(t, c);
      if (p == 4) s.a = Bytes(t, 3);
    } else {
      for (int c = 0; c < 3; ++c) s.c[c] = Bytes(t, 0);
      if (p == 2) s.a = Bytes(t, 1);
    }
    out[k] = s;
  }
  return true;
}

// A value as an input contributes it: weighted by its own alpha
// (premultiplied), so no sum leaves 0..255 per input.
inline int Weighted(const Source& s, int c, size_t e) {
  const int v = s.c[c][e];
  // Integer division is used. Value 200 with alpha 128 gives 200*128/255 = 100.
  return s.a ? v * s.a[e] / 255 : v;
}

}  // namespace

bool ImageMixerOp(Part* parts, int part, const double* inputs, int count, short* result) {
  if (result) *result = 0;
  const int mode = parts[part].choice;
  if (count < 1 || count > kMaxInputs) return Refuse("the mixer takes 2 to 32 images");
  if (mode < 0 || mode > 4) return Refuse("unknown mixing mode");
  int32_t w = 0, h = 0;
  bool colour = false, alpha = false;
  if (!ValidateBytes(inputs, count, &w, &h, &colour, &alpha)) return false;
  if (result) *result = 1;
  const int out = MakeOutput(parts, part, w, h, colour, alpha);
  Source src[kMaxInputs];
  if (out < 0 || !Sources(inputs, count, src)) return false;
  const int nc = colour ? 3 : 1;
  uint8_t* dst[4] = {};
  for (int c = 0; c < nc + (alpha ? 1 : 0); ++c) dst[c] = Bytes(out, c);
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  // Modes 0 to 2 sum every input: 0 averages, 1 keeps the plain sum and 2 subtracts (count-1)*255.
  // For 200 and 100 they give 150, 255 after clamping, and 45. Modes 3 and 4 take the first input,
  // in order, whose weighted colour is not all 0 (mode 3) or all 255 (mode 4); when every input
  // is, the last one is taken.
  const int start = mode == 4 ? 255 : 0;
  for (size_t e = 0; e < n; ++e) {
    int sum[3] = {start, start, start};
    int alphaSum = 0;
    for (int k = 0; k < count; ++k) {
      const Source& s = src[k];
      const int a = s.a ? s.a[e] : 255;
      if (mode <= 2) {
        for (int c = 0; c < nc; ++c) sum[c] += Weighted(s, c, e);
        alphaSum += a;
        continue;
      }
      bool open = true;
      // A channel stays open while every colour sum still equals the starting value, so a later
      // input replaces it.
      for (int c = 0; c < nc; ++c) open = open && sum[c] == start;
      if (!open) continue;
      for (int c = 0; c < nc; ++c) sum[c] = Weighted(s, c, e);
      alphaSum = a;
    }
    for (int c = 0; c < nc; ++c) {
      int v = sum[c];
      if (mode == 0) v /= count;
      else if (mode == 2) v -= (count - 1) * 255;
      dst[c][e] = ClampByte(v);
    }
    if (alpha) dst[nc][e] = ClampByte(alphaSum / count);
  }
  ArrayChanged(out);
  return Succeed();
}

bool ImageFaderOp(Part* parts, int part, const double* inputs, int count, short* result) {
  if (result) *result = 0;
  if (count != 3) return Refuse("the fader takes three images");
  int32_t w = 0, h = 0;
  bool colour = false, alpha = false;
  if (!ValidateBytes(inputs, 3, &w, &h, &colour, &alpha)) return false;
  if (result) *result = 1;
  const int out = MakeOutput(parts, part, w, h, colour, alpha);
  Source src[3];
  if (out < 0 || !Sources(inputs, 3, src)) return false;
  int tc = -1;
  ArrayFind(inputs[2], &tc);
  // The control image's own channel count decides how f is read.
  const bool controlColour = IsColour(ArrayParameterCountAt(tc));
  const int nc = colour ? 3 : 1;
  uint8_t* dst[4] = {};
  for (int c = 0; c < nc + (alpha ? 1 : 0); ++c) dst[c] = Bytes(out, c);
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  const Source& control = src[2];
  for (size_t e = 0; e < n; ++e) {
    // f is the control's grey value over 255, or its colour mean (r+g+b)/765, scaled by the
    // control's alpha. f weights the first image and 1-f the second. A control of 255 shows only
    // the first image and 0 only the second. The control is also checked by ValidateBytes, so it
    // must match the size and can make the output colour or give it alpha.
    double f = controlColour ? (control.c[0][e] + control.c[1][e] + control.c[2][e]) / 765.0 : control.c[0][e] / 255.0;
    if (control.a) f *= control.a[e] / 255.0;
    const float fw = static_cast<float>(f);
    const float fb = 1.0f - fw;
    int sum[3] = {0, 0, 0};
    int alphaSum = 0;
    for (int k = 0; k < 2; ++k) {
      const Source& s = src[k];
      const double wgt = k == 0 ? fw : fb;
      // Each input's share is truncated on its own before the shares are summed.
      alphaSum += static_cast<int>(std::trunc((s.a ? s.a[e] : 255.0) * wgt));
      for (int c = 0; c < nc; ++c) sum[c] += static_cast<int>(std::trunc(Weighted(s, c, e) * wgt));
    }
    for (int c = 0; c < nc; ++c) dst[c][e] = ClampByte(sum[c]);
    if (alpha) dst[nc][e] = ClampByte(alphaSum);
  }
  ArrayChanged(out);
  return Succeed();
}

namespace {

// The limits of a wipe pattern at one progress, computed once per frame.
struct Wipe {
  // t, b, l and r bound the centred box, and the rows and cols values drive the straight wipes.
  // limit is compared with a squared distance or with x+y, depending on the pattern.
  int pattern = 0;
  int32_t w = 0, h = 0, cx = 0, cy = 0;
  double p = 0, q = 0;
  int64_t t = 0, b = 0, l = 0, r = 0, rowsQ = 0, rowsP = 0, colsP = 0, colsQ = 0;
  double limit = 0;

  Wipe(int pat, int32_t W, int32_t H, double progress) : pattern(pat), w(W), h(H), cx(W / 2), cy(H / 2) {
    p = progress;
    q = 1.0 - p;
    // With H 100 and progress 0.25, q is 0.75. That gives t 37, b 63, rowsQ 75 and rowsP 25.
    t = static_cast<int64_t>(H * q / 2);
    b = H - t;
    l = static_cast<int64_t>(W * q / 2);
    r = W - l;
    rowsQ = static_cast<int64_t>(H * q);
    rowsP = static_cast<int64_t>(H * p);
    colsP = static_cast<int64_t>(W * p);
    colsQ = static_cast<int64_t>(W * q);
    const double diag = static_cast<double>(W) * W + static_cast<double>(H) * H;
    // The centre circle (17) compares against a quarter of the squared diagonal, which is the
    // half-diagonal squared, times p. The corner circles (18 to 21) use the full squared diagonal
    // times p. The diagonal lines (22 to 25) use (W+H)*p.
    if (pat == 17) limit = diag * p / 4.0;
    else if (pat >= 18 && pat <= 21) limit = diag * p;
    else limit = (static_cast<double>(W) + H) * p;
  }

  // The arguments stay integers until atan2: a negated double 0 would turn
  // the sweep's starting line from +pi to -pi, switching it first, not last.
  static bool Sweep(int64_t a, int64_t b, double p) {
    // The angle over 2*pi lies in -0.5..0.5. At p 0 the threshold is -0.5, so the first picture
    // shows everywhere. As p grows, the first picture's region shrinks around the circle.
    return std::atan2(static_cast<double>(a), static_cast<double>(b)) / kTwoPi >= p - 0.5;
  }

  // True where the first picture shows.
  bool First(int64_t x, int64_t y) const {
    // The centre is (W/2, H/2), truncated.
    const int64_t dx = x - cx, dy = y - cy;
    const int64_t W = w, H = h;
    switch (pattern) {
      // Patterns 1 to 4 are straight wipes. With H 100 and p 0.25, pattern 1 shows the first
      // picture in rows 0 to 74.
      case 1: return y < rowsQ;
      case 2: return y > rowsP;
      case 3: return x > colsP;
      case 4: return x < colsQ;
      // Pattern 5 shows the first picture outside both the box's row band and its column band.
      // Pattern 6 shows it everywhere outside the box itself.
      case 5: return !(t < y && y < b) && !(l < x && x < r);
      case 6: return !(t < y && y < b && l < x && x < r);
      case 7: return y <= t || y >= b;
      case 8: return x <= l || x >= r;
      // Patterns 9 to 16 are clock sweeps around the centre. Each swaps or negates dx and dy to
      // choose its starting line and direction.
      case 9: return Sweep(-dx, dy, p);
      case 10: return Sweep(dx, dy, p);
      case 11: return Sweep(dx, -dy, p);
      case 12: return Sweep(-dx, -dy, p);
      case 13: return Sweep(-dy, -dx, p);
      case 14: return Sweep(dy, -dx, p);
      case 15: return Sweep(dy, dx, p);
      case 16: return Sweep(-dy, dx, p);
      case 17: return static_cast<double>((x - cx) * (x - cx) + (y - cy) * (y - cy)) >= limit;
      case 18: return static_cast<double>(x * x + y * y) > limit;
      case 19: return static_cast<double>((W - x) * (W - x) + y * y) > limit;
      case 20: return static_cast<double>(x * x + (H - y) * (H - y)) > limit;
      case 21: return static_cast<double>((W - x) * (W - x) + (H - y) * (H - y)) > limit;
      case 22: return static_cast<double>(x + y) > limit;
      case 23: return static_cast<double>((W - x) + y) > limit;
      case 24: return static_cast<double>(x + (H - y)) > limit;
      case 25: return static_cast<double>((W - x) + (H - y)) > limit;
      default: return true;
    }
  }
};

}  // namespace

bool ImageTransitionOp(Part* parts, int part, int fromPin, int toPin, int progressPin, int pattern) {
  Part& pr = parts[part];
  const double ids[2] = {pr.term[fromPin].value, pr.term[toPin].value};
  Plane a, b;
  if (!FindPlane(ids[0], &a, true, "first image") || !FindPlane(ids[1], &b, true, "second image")) return false;
  if (a.w != b.w || a.h != b.h) return Refuse("the two images differ in size");
  // Only 1- or 3-channel images are accepted, so Sources gives neither of them alpha.
  if ((a.channels != 1 && a.channels != 3) || (b.channels != 1 && b.channels != 3))
    return Refuse("the transition takes grey or colour images without alpha");
  if (pattern < 0 || pattern > 25) return Refuse("unknown transition pattern");
  double p = pr.term[progressPin].value;
  // A NaN progress counts as 0. Otherwise progress is clamped to -0.01..1.01, and the dissolve
  // below clamps it again to 0..1.
  if (!(p == p)) p = 0.0;
  p = std::clamp(p, -0.01, 1.01);
  const bool colour = a.channels == 3 || b.channels == 3;
  const int out = MakeOutput(parts, part, a.w, a.h, colour, false);
  Source src[2];
  if (out < 0 || !Sources(ids, 2, src)) return false;
  const int nc = colour ? 3 : 1;
  const int32_t w = a.w, h = a.h;
  if (pattern == 0) {
    // Past the ends the dissolve holds the end picture.
    const double pd = std::clamp(p, 0.0, 1.0), q = 1.0 - pd;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (int c = 0; c < nc; ++c) {
      uint8_t* d = Bytes(out, c);
      for (size_t e = 0; e < n; ++e)
        d[e] = ClampByte(static_cast<int64_t>(std::trunc(src[0].c[c][e] * q)) +
                         static_cast<int64_t>(std::trunc(src[1].c[c][e] * pd)));
    }
  } else {
    const Wipe wipe(pattern, w, h, p);
    uint8_t* d[3] = {};
    for (int c = 0; c < nc; ++c) d[c] = Bytes(out, c);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        // Pixels are stored row by row, so row y starts at y*w.
        const size_t e = static_cast<size_t>(y) * w + x;
        const Source& s = wipe.First(x, y) ? src[0] : src[1];
        for (int c = 0; c < nc; ++c) d[c][e] = s.c[c][e];
      }
    }
  }
  ArrayChanged(out);
  return Succeed();
}
