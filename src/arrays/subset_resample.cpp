/*
 * Builds slot 0 from a region of an input array in one of three ways. ArraySubsetOp takes a
 * rectangular block, optionally shifted by a fractional start along dimension 0. ArraySubsetOp2
 * takes the union of up to 15 ranges of a one-dimensional array, and ArrayResampleOp takes a
 * regular grid of interpolated samples. Each operation computes the result sizes first and then
 * prepares slot 0 with the input's parameters and types through PrepareLike. The block and grid
 * operations walk the result elements with NextIndices and map each one to input coordinates.
 * Every operation ends with Finish, which copies the input's labels and marks the result changed.
 */
#include "arrays/subset_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

namespace {

// Slot 0 with the input's parameters and types and the given sizes; the
// input's table index is refreshed. -1 on failure.
int PrepareLike(Part* parts, int partIndex, double input, int* st, const std::vector<int32_t>& sizes) {
  // The types are copied before preparing, and the input's table index is refreshed afterwards;
  // callers use only the refreshed st.
  const std::vector<char> codes = ArrayRecordAt(*st).types;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, st)) return -1;
  return rt;
}

void Finish(int rt, int st) {
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
}

// Odometer over the indices of an array of the given sizes.
bool NextIndices(std::vector<int>& idx, const std::vector<int32_t>& sizes) {
  // Dimension 0 advances fastest. Example: sizes {2, 3} step (0,0), (1,0), (0,1) and so on; after
  // the last index false is returned, with idx back at all zeros.
  for (size_t d = 0; d < idx.size(); ++d) {
    if (++idx[d] < sizes[d]) return true;
    idx[d] = 0;
  }
  return false;
}

}  // namespace

bool ArraySubsetOp(Part* parts, int partIndex, int inputPin, const double starts[], const int sizes[]) {
  ArrayOperationScope scope;
  if (!parts || !starts || !sizes) return false;
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  const ArrayRecord& in = ArrayRecordAt(st);
  const int nd = in.dimensions;
  // choice is how many leading dimensions take a start and a size; the remaining dimensions are
  // kept whole.
  const int m = parts[partIndex].choice;
  if (nd > ARRAY_MAX_OP_DIMS) return false;
  double f = 0.0;
  // choice2 1 is the fractional mode. At most one dimension may be cut, and the range must fit
  // within the element count. The fractional part of a non-negative start becomes the
  // interpolation weight.
  if (parts[partIndex].choice2 == 1) {
    if (sizes[0] == 0 || m > 1 || in.elementCount < starts[0] + sizes[0]) return false;
    if (starts[0] >= 0) f = starts[0] - std::trunc(starts[0]);
  }
  // The sizes are copied because only this copy is read after slot 0 is prepared.
  const std::vector<int32_t> inSizes = in.sizes;
  std::vector<int> start(static_cast<size_t>(nd), 0);
  std::vector<int32_t> size(inSizes);
  for (int d = 0; d < nd && d < m; ++d) {
    const int32_t s = inSizes[static_cast<size_t>(d)];
    // A start at or past the dimension's size fails; a negative start is moved to 0.
    if (s <= starts[d]) return false;
    int64_t a = ArrayTruncToLong(starts[d]);
    int64_t n = sizes[d];
    if (a < 0) a = 0;
    if (n < 1) n = 1;
    if (n > s) n = s;
    // Example: dimension size 10 with start 7.5 and size 5 gives start 7 and 3 elements, cut at
    // the array's end.
    if (a + n > s) n = s - a;
    start[static_cast<size_t>(d)] = static_cast<int>(a);
    size[static_cast<size_t>(d)] = static_cast<int32_t>(n);
  }
  const int rt = PrepareLike(parts, partIndex, input, &st, size);
  if (rt < 0) return false;
  const int np = ArrayParameterCountAt(st);
  const int n = ArrayElementCountAt(rt);
  std::vector<int> idx(static_cast<size_t>(nd), 0);
  std::vector<int> at(static_cast<size_t>(nd), 0);
  const int total = ArrayElementCountAt(st);
  for (int e = 0; e < n; ++e, NextIndices(idx, size)) {
    for (int d = 0; d < nd; ++d) at[static_cast<size_t>(d)] = idx[static_cast<size_t>(d)] + start[static_cast<size_t>(d)];
    // ArrayFlatIndex turns the input coordinates into the element number that is read.
    const int from = ArrayFlatIndex(nd, total, inSizes.data(), at.data());
    if (f == 0.0) {
      for (int p = 0; p < np; ++p) ArrayCopyElement(rt, e, p, st, from, p);
      continue;
    }
    // The second sample is the next cell along the first dimension (the
    // same cell at its end).
    const int next = at[0] + 1 < inSizes[0] ? from + 1 : from;
    // Example: start 2.25 gives weight 0.25, so result element 0 is the blend of input elements 2
    // and 3 at 0.25.
    for (int p = 0; p < np; ++p)
      ArraySetValue(rt, e, p, LerpNoValue(f, ArrayGetValue(st, from, p), ArrayGetValue(st, next, p)));
  }
  Finish(rt, st);
  return true;
}

bool ArraySubsetOp2(Part* parts, int partIndex, int inputPin, const double starts[], const int sizes[]) {
  ArrayOperationScope scope;
  if (!parts || !starts || !sizes) return false;
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  int st = 0;
  // Only arrays with at most one dimension are accepted, so element numbers are the positions.
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) > 1) return false;
  const int n = ArrayElementCountAt(st);
  const Part& part = parts[partIndex];
  if (part.choice2 == 1 && (sizes[0] == 0 || part.choice > 1 || n < starts[0] + sizes[0])) return false;
  // Ranges past the 15th are ignored, and at least one range is always read, so starts and sizes
  // must hold that many entries.
  const int ranges = std::clamp<int>(part.shorts[0], 1, 15);
  std::vector<char> inside(static_cast<size_t>(n), 0);
  for (int r = 0; r < ranges; ++r) {
    const int64_t a = ArrayTruncToLong(starts[r]);
    const int64_t size = sizes[r];
    // A range with a negative start or size, or starting past the end, is skipped; an end past the
    // array is cut to the array's end.
    if (a < 0 || size < 0 || a >= n) continue;
    const int64_t end = std::min<int64_t>(a + size, n);
    std::fill(inside.begin() + a, inside.begin() + end, 1);
  }
  // Overlapping ranges count once, and selected elements keep their input order. Example: 10
  // elements with ranges (2, 3) and (4, 4) select elements 2 to 7, six in all.
  const int32_t count = static_cast<int32_t>(std::count(inside.begin(), inside.end(), 1));
  const int rt = PrepareLike(parts, partIndex, input, &st, {count});
  if (rt < 0) return false;
  const int np = ArrayParameterCountAt(st);
  for (int p = 0; p < np; ++p) {
    int k = 0;
    for (int e = 0; e < n; ++e)
      if (inside[static_cast<size_t>(e)]) ArrayCopyElement(rt, k++, p, st, e, p);
  }
  Finish(rt, st);
  return true;
}

bool ArrayResampleOp(Part* parts, int partIndex, int inputPin, const double starts[],
                     const int counts[], const double steps[]) {
  ArrayOperationScope scope;
  if (!parts || !starts || !counts || !steps) return false;
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  const int nd = ArrayDimensionCountAt(st);
  // The choice setting must equal the input's dimension count.
  if (nd != parts[partIndex].choice || nd < 1 || nd > ARRAY_MAX_OP_DIMS) return false;
  const std::vector<int32_t> inSizes = ArrayRecordAt(st).sizes;
  std::vector<int32_t> sizes(static_cast<size_t>(nd));
  for (int d = 0; d < nd; ++d) {
    // Both ends of the grid inside the array; a NaN or an infinity never is.
    const double last = starts[d] + (counts[d] - 1.0) * steps[d];
    const double top = inSizes[static_cast<size_t>(d)] - 1.0;
    // Steps may be negative or zero, since only the two ends are checked. Example: size 5 with
    // start 0.5, count 3 and step 1.5 reaches 3.5, which lies within 0..4.
    if (!(starts[d] >= 0 && starts[d] <= top && last >= 0 && last <= top) || counts[d] < 1) return false;
    sizes[static_cast<size_t>(d)] = counts[d];
  }
  const int rt = PrepareLike(parts, partIndex, input, &st, sizes);
  if (rt < 0) return false;
  const int np = ArrayParameterCountAt(st);
  const int n = ArrayElementCountAt(rt);
  std::vector<int> idx(static_cast<size_t>(nd), 0);
  std::vector<int> base(static_cast<size_t>(nd), 0);
  std::vector<double> frac(static_cast<size_t>(nd), 0.0);
  for (int e = 0; e < n; ++e, NextIndices(idx, sizes)) {
    for (int d = 0; d < nd; ++d) {
      const double x = starts[d] + idx[static_cast<size_t>(d)] * steps[d];
      // Continuing the example, positions 0.5, 2.0 and 3.5 give bases 0, 2, 3 and fractions 0.5,
      // 0, 0.5, which are passed to ArrayLerpCorners.
      base[static_cast<size_t>(d)] = static_cast<int>(std::trunc(x));
      frac[static_cast<size_t>(d)] = x - base[static_cast<size_t>(d)];
    }
    for (int p = 0; p < np; ++p)
      ArraySetValue(rt, e, p, ArrayLerpCorners(st, p, base.data(), frac.data(), nd));
  }
  Finish(rt, st);
  return true;
}
