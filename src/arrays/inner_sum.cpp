/*
 * Combines values inside one array: ArrayInnerSumOp sums or multiplies along one dimension and
 * drops it, ArrayInnerSumOp2 keeps the shape and runs a sum, difference or product along one
 * dimension, and ArrayCombineOp folds each element's parameters into one. Each prepares its result
 * in slot 0, finds its input again before reading it, and ends by setting labels and calling
 * ArrayChanged. Along dimension d, flat element indices step by the product of the sizes before d,
 * with dimension 0 varying fastest.
 */
#include "arrays/inner_sum.h"

#include <algorithm>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

bool ArrayInnerSumOp(Part* parts, int partIndex, const double* input) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !input || !ArrayFind(*input, &st)) return false;
  const int nd = ArrayDimensionCountAt(st);
  int d = std::max(parts[partIndex].choice, 0);
  // One-dimensional arrays are refused, since dropping their only dimension would leave nothing,
  // and so is any choice past the dimension count. A choice equal to the count is taken as the
  // last dimension.
  if (nd == 1 || nd < 1 || nd < d || nd > ARRAY_MAX_OP_DIMS) return false;
  if (d == nd) d = nd - 1;  // the last dimension
  const bool product = parts[partIndex].choice2 == INNER_ROW_PRODUCT;
  const std::vector<int32_t> inSizes = ArrayRecordAt(st).sizes;
  std::vector<int32_t> sizes = inSizes;
  sizes.erase(sizes.begin() + d);
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int np = static_cast<int>(codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, nd - 1, sizes.data(), codes.data(), true,
                                      true, nullptr);
  if (rt < 0 || !ArrayFind(*input, &st)) return false;
  // Element e lies in result element low + high * below, low and high being
  // its index parts under and over dimension d.
  int64_t below = 1;
  // Example: sizes {2,3,4} with d = 1 give below 2 and span 3. Element 7 (indices 1,0,1) then has
  // low 1 and high 1, so it adds into result element 3 of the {2,4} result, whose indices are 1,1.
  for (int k = 0; k < d; ++k) below *= inSizes[static_cast<size_t>(k)];
  const int64_t span = inSizes[static_cast<size_t>(d)];
  const int n = ArrayElementCountAt(st);
  const int m = ArrayElementCountAt(rt);
  for (int p = 0; p < np; ++p) {
    // Every result cell starts at 1 for a product and 0 for a sum, and NOVALUE inputs are skipped.
    // A row with no values therefore gives that start value, not NOVALUE.
    for (int e = 0; e < m; ++e) ArraySetValue(rt, e, p, product ? 1.0 : 0.0);
    for (int e = 0; e < n; ++e) {
      const double v = ArrayGetValue(st, e, p);
      if (v == NOVALUE) continue;
      const int64_t low = e % below;
      const int64_t high = e / below / span;
      const int r = static_cast<int>(low + high * below);
      // Held in the parameter's own type after every step.
      const double held = ArrayGetValue(rt, r, p);
      ArraySetValue(rt, r, p, product ? held * v : held + v);
    }
  }
  ArrayRecord& res = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(st);
  for (int p = 0; p < np; ++p)
    ArraySetLabelText(res.parameterLabels[static_cast<size_t>(p)], in.parameterLabels[static_cast<size_t>(p)].text);
  // Dimension labels shift down past d: input dimension k above d gives its label to result
  // dimension k - 1.
  for (int k = 0, j = 0; k < nd; ++k)
    if (k != d) ArraySetLabelText(res.dimensionLabels[static_cast<size_t>(j++)], in.dimensionLabels[static_cast<size_t>(k)].text);
  ArrayChanged(rt);
  return true;
}

bool ArrayInnerSumOp2(Part* parts, int partIndex, const double* input) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !input || !ArrayFind(*input, &st)) return false;
  const int nd = ArrayDimensionCountAt(st);
  int d = std::max(parts[partIndex].choice, 0);
  // A dimension index equal to the count names no dimension: refused.
  if (nd < 1 || d >= nd) return false;
  const int process = parts[partIndex].choice2;
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int np = static_cast<int>(codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, nd, sizes.data(), codes.data(), true, true,
                                      nullptr);
  if (rt < 0 || !ArrayFind(*input, &st)) return false;
  int64_t below = 1;
  for (int k = 0; k < d; ++k) below *= sizes[static_cast<size_t>(k)];
  const int64_t span = sizes[static_cast<size_t>(d)];
  const int n = ArrayElementCountAt(st);
  for (int p = 0; p < np; ++p) {
    std::vector<double> in(static_cast<size_t>(n));
    for (int e = 0; e < n; ++e) in[static_cast<size_t>(e)] = ArrayGetValue(st, e, p);
    for (int e = 0; e < n; ++e) {
      const double x = in[static_cast<size_t>(e)];
      double y = x;
      // (e / below) % span is the element's index along d. At 0 the input is copied as it is,
      // NOVALUE included, so every later element has one below places before it.
      if ((e / below) % span == 0) {
        ArraySetValue(rt, e, p, y);
        continue;
      }
      // The previous element along d: its own result or input, in flat order
      // already final. NOVALUE on either side gives NOVALUE.
      const double prev = process == INNER_SUBTRACT ? in[static_cast<size_t>(e - below)]
                                                    : ArrayGetValue(rt, static_cast<int>(e - below), p);
      // Add and any process other than Add or Subtract chain through the result, so one NOVALUE
      // makes every later element along d NOVALUE. Subtract reads only the input, so a NOVALUE
      // spoils just its own element and the next. Along 1, 3, 6: Add gives 1, 4, 10, Subtract 1,
      // 2, 3, Multiply 1, 3, 18.
      if (x == NOVALUE || prev == NOVALUE) {
        y = NOVALUE;
      } else if (process == INNER_ADD) {
        y = prev + x;
      } else if (process == INNER_SUBTRACT) {
        y = x - prev;
      } else {
        y = prev * x;
      }
      ArraySetValue(rt, e, p, y);
    }
  }
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}

bool ArrayCombineOp(Part* parts, int partIndex, const double* input) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !input || !ArrayFind(*input, &st) || ArrayParameterCountAt(st) < 1) return false;
  const bool product = parts[partIndex].choice2 == 1;
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const char codes[1] = {ArrayTypeCodeAt(st, 0)};
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, static_cast<int>(sizes.size()), sizes.data(),
                                      codes, true, true, nullptr);
  if (rt < 0 || !ArrayFind(*input, &st)) return false;
  const int np = ArrayParameterCountAt(st);
  const int n = ArrayElementCountAt(st);
  std::vector<double> out(static_cast<size_t>(n));
  for (int e = 0; e < n; ++e) {
    double v = ArrayGetValue(st, e, 0);
    // Parameters fold in order from parameter 0, and the first NOVALUE ends the fold with NOVALUE.
    // A one-parameter array is copied through unchanged.
    for (int p = 1; p < np && v != NOVALUE; ++p) {
      const double x = ArrayGetValue(st, e, p);
      v = x == NOVALUE ? NOVALUE : (product ? v * x : v + x);
    }
    out[static_cast<size_t>(e)] = v;
  }
  for (int e = 0; e < n; ++e) ArraySetValue(rt, e, 0, out[static_cast<size_t>(e)]);
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}
