/*
 * Filters signals and arrays with linear kernels. LinearFilterKernel writes stock kernels of up to
 * 16 taps. LinearFilterArrayOp filters one input per call, keeping past inputs and their count in
 * the part. ArrayLinearFilterOp convolves a one- or two-dimensional array with the part's
 * coefficient list or with a kernel array. The kernel comes from a live array found by KernelIndex
 * when there is one, otherwise from the part's doubles. At the array's edges indices are clamped,
 * so border cells repeat.
 */
#include "numeric/linear_filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"
#include "arrays/op_steps.h"

namespace {

// Most coefficients the part's own list supplies or the generator writes.
constexpr int kListTaps = 16;

// An index outside 0..n-1 moves to the nearest end: with n = 5, -2 becomes 0 and 7 becomes 4.
int ClampIndex(int k, int n) { return k < 0 ? 0 : (k >= n ? n - 1 : k); }

// A live kernel array's table index, -1 when the value is no array.
int KernelIndex(double kernel) {
  int t = -1;
  return IsArray(kernel) && ArrayFind(kernel, &t) ? t : -1;
}

}  // namespace

// Writes w coefficients, w being width clamped to 0..16, and returns w. Type 0 is flat, 1 a
// falling ramp, 2 half a raised cosine, 3 a Gaussian about the centre and 4 an antisymmetric
// difference.
int LinearFilterKernel(int type, int width, double* out) {
  const int w = std::clamp(width, 0, kListTaps);
  double sum = 0.0;
  for (int j = 0; j < w; ++j) {
    double c = 0.0;
    switch (type) {
      case 0: c = 1.0; break;
      // Width 4 gives 1, 0.75, 0.5 and 0.25, summing to 2.5, which normalise to 0.4, 0.3, 0.2 and
      // 0.1.
      case 1: c = 1.0 - static_cast<double>(j) / width; break;
      case 2: c = (std::cos(j * M_PI / width) + 1.0) / 2.0; break;
      case 3: {
        const double d = j - (width - 1) / 2.0, s = width / 4.0;
        c = std::exp(-(d * d) / (s * s));
        break;
      }
      case 4:
        // Only odd widths get type-4 values, all zeros otherwise: width 3 gives h = 1, v = 0.5 and
        // the taps -0.5, 0, 0.5.
        if (width % 2 == 1) {
          const int h = width / 2;
          const double v = 1.0 / ((h + 1.0) * h);
          c = j < h ? -v : (j == h ? 0.0 : v);
        }
        break;
      default: break;
    }
    out[j] = c;
    sum += c;
  }
  // Types 0 to 3 are scaled to sum to 1; type 4 sums to zero and stays as it is.
  if (type >= 0 && type <= 3 && sum != 0.0)
    for (int j = 0; j < w; ++j) out[j] /= sum;
  return w;
}

bool LinearFilterArrayOp(Part* parts, int partIndex, double kernel, double in, double* out) {
  *out = 0.0;
  Part& p = parts[partIndex];
  const int kt = KernelIndex(kernel);
  // A kernel array must have one parameter, one dimension and at most LINEAR_FILTER_MAX_TAPS
  // elements.
  if (kt >= 0 && (ArrayParameterCountAt(kt) != 1 || ArrayDimensionCountAt(kt) != 1 ||
                  ArrayElementCountAt(kt) > LINEAR_FILTER_MAX_TAPS))
    return false;
  // The word counts the valid history samples; clamping keeps a bad stored value within the
  // state's bounds.
  int& count = p.words[LINEAR_FILTER_HISTORY_WORD];
  count = std::clamp(count, 0, LINEAR_FILTER_MAX_TAPS);
  // History shifts up by one slot, the oldest dropping off once the history is full, and the new
  // input goes to slot 0.
  for (int k = std::min(count, LINEAR_FILTER_MAX_TAPS - 1); k > 0; --k) p.state[k] = p.state[k - 1];
  p.state[0] = in;
  if (count < LINEAR_FILTER_MAX_TAPS) ++count;
  // A width beyond the 16 listed coefficients uses the 16.
  const int listTaps = std::clamp(static_cast<int>(std::trunc(std::clamp(p.setting, -1.0, 64.0))), 0, kListTaps);
  // Taps never outnumber the stored samples, so the first call uses only state[0].
  const int taps = std::min(kt >= 0 ? ArrayElementCountAt(kt) : listTaps, count);
  double sum = 0.0;
  // Coefficient j multiplies the input from j calls before.
  for (int j = 0; j < taps; ++j) sum += (kt >= 0 ? ArrayGetValue(kt, j, 0) : p.doubles[j]) * p.state[j];
  *out = sum;
  return true;
}

bool ArrayLinearFilterOp(Part* parts, int partIndex, double kernel, double in, double* out) {
  *out = 0.0;
  ArrayOperationScope scope;
  int it = -1;
  if (!IsArray(in) || !ArrayFind(in, &it)) return false;
  const int dims = ArrayDimensionCountAt(it);
  // Only one- and two-dimensional inputs are filtered.
  if (dims < 1 || dims > 2) return false;
  const int nx = ArrayDimensionSizeAt(it, 0);
  const int ny = dims == 2 ? ArrayDimensionSizeAt(it, 1) : 1;

  // Kernel extents and coefficients (list kernel and 1-dimensional arrays in k).
  int kt = KernelIndex(kernel);
  int kw = 0, kh = 0;
  bool kernel2d = false;
  double k[LINEAR_FILTER_MAX_TAPS] = {};
  if (kt >= 0) {
    const int kd = ArrayDimensionCountAt(kt);
    // A kernel array may not have more dimensions than the input.
    if (ArrayParameterCountAt(kt) != 1 || kd < 1 || kd > dims) return false;
    kw = ArrayDimensionSizeAt(kt, 0);
    if (kw > LINEAR_FILTER_MAX_TAPS || kw > nx) return false;
    kernel2d = kd == 2;
    // A one-dimensional kernel serves both directions, so kh equals kw.
    kh = kernel2d ? ArrayDimensionSizeAt(kt, 1) : kw;
    if (!kernel2d)
      for (int j = 0; j < kw; ++j) k[j] = ArrayGetValue(kt, j, 0);
  } else {
    // The list kernel's width comes from the part's choice2, clamped to 0..16.
    kw = kh = std::clamp(parts[partIndex].choice2, 0, kListTaps);
    if (nx < kw) return false;
    for (int j = 0; j < kw; ++j) k[j] = parts[partIndex].doubles[j];
  }

  const ArrayRecord& src = ArrayRecordAt(it);
  const std::vector<int32_t> sizes = src.sizes;
  const std::vector<char> codes = src.types;
  bool created = false;
  const int rt = ArrayPrepareResult(parts, partIndex, static_cast<int>(codes.size()), dims, sizes.data(),
                                    codes.data(), true, &created);
  if (rt < 0) return false;
  if (created) {
    // A new array frees the part's others and moves table indices.
    if (!ArrayFind(in, &it)) return false;
    kt = KernelIndex(kernel);
  }
  // The offsets centre the kernel: kw = 3 reads cells i-1 to i+1, and kw = 4 reads i-2 to i+1.
  const int hw = kw / 2, hh = kh / 2;
  const int params = ArrayParameterCountAt(it);
  std::vector<double> row(static_cast<size_t>(nx));
  for (int q = 0; q < params; ++q) {
    if (dims == 1) {
      for (int i = 0; i < nx; ++i) {
        double s = 0.0;
        for (int j = 0; j < kw; ++j) s += k[j] * ArrayGetValue(it, ClampIndex(i - hw + j, nx), q);
        ArraySetValue(rt, i, q, s);
      }
      continue;
    }
    if (kernel2d && kt >= 0) {
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
          double s = 0.0;
          for (int j = 0; j < kh; ++j)
            for (int i = 0; i < kw; ++i)
              s += ArrayGetValue(kt, i + kw * j, 0) *
                   ArrayGetValue(it, ClampIndex(x - hw + i, nx) + nx * ClampIndex(y - hh + j, ny), q);
          ArraySetValue(rt, x + nx * y, q, s);
        }
      continue;
    }
    // Separable: along the second dimension into the result, then along the
    // first in place (the cells between passes take the element type).
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        double s = 0.0;
        for (int j = 0; j < kw; ++j) s += k[j] * ArrayGetValue(it, x + nx * ClampIndex(y - hh + j, ny), q);
        ArraySetValue(rt, x + nx * y, q, s);
      }
    for (int y = 0; y < ny; ++y) {
      // The row is copied first so the pass reads this row's values from the first pass while it
      // writes the same cells.
      for (int x = 0; x < nx; ++x) row[static_cast<size_t>(x)] = ArrayGetValue(rt, x + nx * y, q);
      for (int x = 0; x < nx; ++x) {
        double s = 0.0;
        for (int j = 0; j < kw; ++j) s += k[j] * row[static_cast<size_t>(ClampIndex(x - hw + j, nx))];
        ArraySetValue(rt, x + nx * y, q, s);
      }
    }
  }
  // Labels come from the input; the values were computed above.
  ArrayCopyLabels(rt, it);
  ArrayChanged(rt);
  return true;
}
