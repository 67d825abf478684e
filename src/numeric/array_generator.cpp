/*
 * Fills a Double result array of one to three dimensions from generator settings. ArrayGeneratorOp
 * first gets the dimension count from how many elements count and step carry, then reads the count
 * and step for each axis, then the amplitude, width, center and angle for each component. The
 * constant and random kinds fill every cell directly. Every other kind walks a grid centred on
 * zero and, at each point, sums Profile over all components. Plain numbers act as one-element
 * arrays through ElementsOf, ValueAt and AxisValue, and the array-input kind samples another array
 * through Shape and Lookup.
 */
#include "numeric/array_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "support/numeric_helpers.h"

// One name per kind, in the enum's order.
const char* const ArrayGeneratorKindNames[GENERATOR_KIND_COUNT] = {
    "Gaussian", "Pulse", "Triangle", "Gaussian Line", "Random", "Array Input", "Constant", "Lorentzian"};

namespace {

constexpr double kSqrt2Pi = 2.506628274595;
constexpr double kPi = 3.141592653589793;

// Element count of an array argument; a plain number counts as one element.
int ElementsOf(double v) {
  int t = 0;
  return ArrayFind(v, &t) ? ArrayElementCountAt(t) : 1;
}

// Element k and parameter p of an array argument, each clamped to its last index. A plain number
// is its own value for every k, and an empty array gives 0.
double ValueAt(double v, int k, int p = 0) {
  int t = 0;
  if (!ArrayFind(v, &t)) return v;
  if (ArrayElementCountAt(t) == 0) return 0.0;
  return ArrayGetValue(t, std::min(k, ArrayElementCountAt(t) - 1), std::min(p, ArrayParameterCountAt(t) - 1));
}

// Element k of an array as an integer count, or 0 past its end. A plain number is truncated to a
// long for every k.
int64_t CountAt(double v, int k) {
  int t = 0;
  if (!ArrayFind(v, &t)) return ArrayTruncToLong(v);
  return ArrayElementCountAt(t) > k ? ArrayGetInt(t, k, 0) : 0;
}

// Component k's value along axis a of nd dimensions.
double AxisValue(double v, int k, int axis, int nd) {
  int t = 0;
  if (!ArrayFind(v, &t)) return v;
  const int np = ArrayParameterCountAt(t);
  int p = 0;
  // In two dimensions the second axis reads parameter 1 only when there are at least two
  // parameters. In three dimensions each axis reads its own parameter only when there are exactly
  // three. Otherwise every axis shares parameter 0, so a one-parameter center array gives the same
  // center on all axes.
  if (nd == 2) p = axis == 1 && np >= 2 ? 1 : 0;
  if (nd == 3) p = np == 3 ? axis : 0;
  return ValueAt(v, k, p);
}

// The array sampled by the array-input kind: its index and its dimension sizes. At reads element e
// of its first parameter in flat order.
struct Shape {
  int t = -1;
  std::vector<int32_t> sizes;
  double At(int e) const { return ArrayGetValue(t, e, 0); }
};

double Lerp(double f, double a, double b) { return LerpNoValue(f, a, b); }

// Bilinear / trilinear lookup at fractional cell coordinates; 0 outside.
double Lookup(const Shape& s, const double* c, int nd) {
  // For each dimension this finds the lower cell, the upper cell clamped to the last one, and the
  // fraction between them. For example, c = 2.25 on a size of 3 gives lo 2, hi 2 and fraction
  // 0.25.
  int lo[3], hi[3];
  double f[3];
  for (int d = 0; d < nd; ++d) {
    const double fl = std::floor(c[d]);
    // A floor outside 0..size-1 gives 0, and so does NaN because the comparison fails.
    if (!(fl >= 0 && fl < s.sizes[static_cast<size_t>(d)])) return 0.0;
    lo[d] = static_cast<int>(fl);
    hi[d] = std::min(lo[d] + 1, s.sizes[static_cast<size_t>(d)] - 1);
    f[d] = c[d] - fl;
  }
  auto cell = [&](int x, int y, int z) {
    // Flat index with the first dimension fastest: x + sx*(y + sy*z).
    return s.At(x + s.sizes[0] * (y + (nd == 3 ? s.sizes[1] * z : 0)));
  };
  // Interpolates along x on both rows, then along y. Three dimensions do this on both z layers and
  // then interpolate between the layers.
  if (nd == 2)
    return Lerp(f[1], Lerp(f[0], cell(lo[0], lo[1], 0), cell(hi[0], lo[1], 0)),
                Lerp(f[0], cell(lo[0], hi[1], 0), cell(hi[0], hi[1], 0)));
  const double z0 = Lerp(f[1], Lerp(f[0], cell(lo[0], lo[1], lo[2]), cell(hi[0], lo[1], lo[2])),
                         Lerp(f[0], cell(lo[0], hi[1], lo[2]), cell(hi[0], hi[1], lo[2])));
  const double z1 = Lerp(f[1], Lerp(f[0], cell(lo[0], lo[1], hi[2]), cell(hi[0], lo[1], hi[2])),
                         Lerp(f[0], cell(lo[0], hi[1], hi[2]), cell(hi[0], hi[1], hi[2])));
  return Lerp(f[2], z0, z1);
}

// One peak: amplitude, center and width per axis, and an angle in radians that only the Gaussian
// line reads.
struct Component {
  double a, c[3], w[3], angle;
};

double Profile(int kind, int nd, const Component& k, const double* x, const Shape& shape) {
  double d[3], h[3];
  bool inside = true;
  // d is the offset from the center and h the half width. inside holds when x lies within center ±
  // half width on every axis, bounds included.
  for (int i = 0; i < nd; ++i) {
    d[i] = x[i] - k.c[i];
    h[i] = k.w[i] / 2;
    inside = inside && x[i] >= k.c[i] - h[i] && x[i] <= k.c[i] + h[i];
  }
  const double A = k.a;
  switch (kind) {
    case GENERATOR_GAUSSIAN: {
      // In one dimension the width is the standard deviation and the peak has area A; in more
      // dimensions the peak height is A. For example, A = 1 and w = 1 give about 0.399 at the
      // center.
      if (nd == 1) return A / (k.w[0] * kSqrt2Pi) * std::exp(-d[0] * d[0] / (2 * k.w[0] * k.w[0]));
      double e = 0;
      for (int i = 0; i < nd; ++i) e += d[i] * d[i] / (2 * k.w[i] * k.w[i]);
      return A * std::exp(-e);
    }
    case GENERATOR_PULSE: return inside ? A : 0.0;
    case GENERATOR_TRIANGLE:
      // A rise from 0 at the edges to A at the center. In two dimensions it is a pyramid built
      // from the larger of the two scaled offsets, and in three dimensions it is 0.
      if (!inside || nd == 3) return 0.0;
      if (nd == 1) {
        // Example: c = 0, w = 4, x = -1 gives 2*A*(-1 + 2)/4 = A/2.
        if (x[0] < k.c[0]) return 2 * A * (x[0] - (k.c[0] - h[0])) / k.w[0];
        if (x[0] > k.c[0]) return 2 * A * ((k.c[0] + h[0]) - x[0]) / k.w[0];
        return A;
      }
      return A * (1 - std::max(std::fabs(d[0]) / h[0], std::fabs(d[1]) / h[1]));
    case GENERATOR_GAUSSIAN_LINE: {
      if (nd != 2) return 0.0;
      // Vertical distance from the line y = tan(angle)*x + center[1]. The center's first
      // coordinate is not read, and width[1] sets the spread across the line.
      const double off = x[1] - (std::tan(k.angle) * x[0] + k.c[1]);
      return A / (k.w[1] * kSqrt2Pi) * std::exp(-off * off / (2 * k.w[1] * k.w[1]));
    }
    case GENERATOR_ARRAY_INPUT: {
      if (!inside) return 0.0;
      const int n = ArrayElementCountAt(shape.t);
      const int sd = static_cast<int>(shape.sizes.size());
      double v = 0.0;
      if (nd == 1) {
        // The component's span maps onto the shape's n elements as a fractional index. For
        // example, n = 10, a span of -2..2 and x = 0 give t = 5.
        const double t = n * (x[0] - (k.c[0] - h[0])) / k.w[0];
        const double kf = std::floor(t);
        if (!(kf >= 0 && kf < n)) return 0.0;
        const int i = static_cast<int>(kf);
        v = Lerp(t - kf, shape.At(i), shape.At(std::min(i + 1, n - 1)));
      } else if (nd == sd) {
        double c[3];
        for (int i = 0; i < nd; ++i) c[i] = shape.sizes[static_cast<size_t>(i)] * (x[i] - (k.c[i] - h[i])) / k.w[i];
        v = Lookup(shape, c, nd);
      } else if (nd == 2) {
        // A one-dimensional shape on a two-dimensional grid becomes a radial profile. The distance
        // from the center, divided by half of width[0], maps to 0..n, so the shape's first element
        // sits at the center.
        const double t = 2 * std::sqrt(d[0] * d[0] + d[1] * d[1]) * n / k.w[0];
        const double kf = std::floor(t);
        if (!(kf >= 0 && kf < n - 1)) return 0.0;
        const int i = static_cast<int>(kf);
        v = Lerp(t - kf, shape.At(i), shape.At(i + 1));
      }
      // NOVALUE from the shape passes through without scaling.
      return v == NOVALUE ? NOVALUE : A * v;
    }
    case GENERATOR_LORENTZIAN:
      if (nd != 1) return 0.0;
      // Cauchy profile with half width h: area A and peak height A/(π h).
      return A * h[0] / (kPi * (d[0] * d[0] + h[0] * h[0]));
    default: return 0.0;
  }
}

}  // namespace

bool ArrayGeneratorOp(Part* parts, int partIndex, int kind, double count, double step, double amplitude,
                      double width, double center, double extra) {
  ArrayOperationScope scope;
  if (!parts || kind < 0 || kind >= GENERATOR_KIND_COUNT) return false;
  // Both arguments with one element give one dimension. Both with 3 or more give three, and both
  // with 4 or more fail. Any other mix gives two; for example, a two-element count with a plain
  // step gives two dimensions.
  const int na = ElementsOf(count), nb = ElementsOf(step);
  int nd = 2;
  if (na == 1 && nb == 1) nd = 1;
  if (na >= 3 && nb >= 3) {
    if (na >= 4 && nb >= 4) return false;
    nd = 3;
  }
  int64_t n[3] = {1, 1, 1};
  double s[3] = {1, 1, 1};
  int ct = 0;
  const bool countArray = ArrayFind(count, &ct);
  for (int d = 0; d < nd; ++d) {
    // In two dimensions a single-element argument serves both axes. In three dimensions an
    // argument without exactly three elements feeds element 0 to every axis.
    int k = d;
    if (nd == 2 && d == 1 && na < 2) k = 0;
    if (nd == 3 && na != 3) k = 0;
    n[d] = countArray ? CountAt(count, k) : ArrayTruncToLong(count);
    int kb = d;
    if (nd == 2 && d == 1 && nb < 2) kb = 0;
    if (nd == 3 && nb != 3) kb = 0;
    s[d] = ValueAt(step, kb);
  }
  // One dimension takes a zero step as 1 and accepts any count of 1 or more. More dimensions need
  // counts of at least 2 and positive steps, so a NaN step fails.
  if (nd == 1) {
    if (s[0] == 0) s[0] = 1;
    if (n[0] < 1) return false;
  } else {
    for (int d = 0; d < nd; ++d)
      if (n[d] < 2 || !(s[d] > 0)) return false;
  }
  // Components.
  int components = -1;
  // Every array among amplitude, width, center and (for the line only) the angle must have the
  // same element count, which becomes the component count. With no arrays there is one component.
  const bool lineAngle = kind == GENERATOR_GAUSSIAN_LINE;
  for (double v : {amplitude, width, center, lineAngle ? extra : 0.0}) {
    if (!IsArray(v)) continue;
    const int c = ElementsOf(v);
    if (components >= 0 && c != components) return false;
    components = c;
  }
  if (components < 0) components = 1;
  // Zero components are accepted only in one dimension, where every peak cell sums to 0.
  if (nd > 1 && components == 0) return false;
  Shape shape;
  if (kind == GENERATOR_ARRAY_INPUT && !ArrayFind(extra, &shape.t)) return false;

  int32_t sizes[3];
  for (int d = 0; d < nd; ++d) {
    // Counts above 32 bits fail before the result is prepared.
    if (n[d] > INT32_MAX) return false;
    sizes[d] = static_cast<int32_t>(n[d]);
  }
  const char code = 'D';
  // Prepares the Double result with nd dimensions of these sizes in the part; a negative index
  // means failure.
  int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, nd, sizes, &code, false, false, nullptr);
  if (rt < 0) return false;
  if (kind == GENERATOR_ARRAY_INPUT) {
    if (!ArrayFind(extra, &shape.t)) return false;
    shape.sizes = ArrayRecordAt(shape.t).sizes;
  }
  const int total = ArrayElementCountAt(rt);
  double* out = ArrayParameterDataAs<double>(rt, 0);
  if (kind == GENERATOR_CONSTANT || kind == GENERATOR_RANDOM) {
    // The constant kind writes amplitude to every cell, and the random kind scales VxRand by
    // amplitude / 32768.
    for (int e = 0; e < total; ++e) out[e] = kind == GENERATOR_CONSTANT ? amplitude : VxRand() * amplitude / 32768;
    ArrayChanged(rt);
    return true;
  }
  std::vector<Component> comps(static_cast<size_t>(components));
  for (int k = 0; k < components; ++k) {
    Component& c = comps[static_cast<size_t>(k)];
    c.a = ValueAt(amplitude, k);
    c.angle = lineAngle ? ValueAt(extra, k) : 0.0;
    // Center and width are read for all three axes, but Profile uses only the first nd.
    for (int d = 0; d < 3; ++d) {
      c.c[d] = AxisValue(center, k, d, nd);
      c.w[d] = AxisValue(width, k, d, nd);
    }
  }
  // The grid: the first dimension outermost, each coordinate advanced by
  // adding its step once per cell and restarted with its outer one.
  double x[3];
  // Each axis starts at -n*s/2, so the grid runs up to n*s/2 - s. For example, n = 4 and s = 1
  // give -2, -1, 0, 1.
  x[0] = -static_cast<double>(n[0]) * s[0] / 2;
  for (int64_t i = 0; i < n[0]; ++i, x[0] += s[0]) {
    x[1] = -static_cast<double>(n[1]) * s[1] / 2;
    for (int64_t j = 0; j < n[1]; ++j, x[1] += s[1]) {
      x[2] = -static_cast<double>(n[2]) * s[2] / 2;
      for (int64_t l = 0; l < n[2]; ++l, x[2] += s[2]) {
        double sum = 0.0;
        for (const Component& c : comps) {
          const double v = Profile(kind, nd, c, x, shape);
          // One NOVALUE component makes the whole cell NOVALUE and stops the sum.
          if (v == NOVALUE || sum == NOVALUE) {
            sum = NOVALUE;
            break;
          }
          sum += v;
        }
        // Stored with the first index fastest, the same layout Lookup reads: i + n0*(j + n1*l).
        out[i + n[0] * (j + n[1] * l)] = sum;
      }
    }
  }
  ArrayChanged(rt);
  return true;
}
