/*
 * Provides four array operations: a two-dimensional transpose, packing numbers into a one-element
 * array and reading them back, and finding the elements of one parameter that equal a number or a
 * text. Inputs are array ids held in doubles and resolved with ArrayFind. Each builder prepares
 * its result in slot 0 with ArrayPrepareResultIn, fills it, copies the matching labels and calls
 * ArrayChanged. An ArrayOperationScope is open for the whole of every call.
 */
#include "numeric/transpose_ops.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "arrays/string_ops.h"

bool ArrayTransposeOp(Part* parts, int partIndex, int pin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double input = ArrayPinValue(parts, partIndex, pin);
  int st = 0;
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) != 2) return false;
  // Its own result on its input would be reshaped under the reading.
  if (parts[partIndex].arraySlots[0] == input) return false;
  const int n0 = ArrayDimensionSizeAt(st, 0), n1 = ArrayDimensionSizeAt(st, 1);
  // The result's first dimension takes the input's second size, so a 2 by 3 input gives a 3 by 2
  // result.
  const int32_t sizes[2] = {n1, n0};
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int np = static_cast<int>(codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 2, sizes, codes.data(), true, true, nullptr);
  // st is looked up again after the result is prepared, rather than relying on the index found
  // before.
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  // Result element (a, b) at flat index a + n1*b takes input element (b, a) at b + n0*a, with the
  // first dimension varying fastest. For n0 = 2 and n1 = 3, result index 4 reads input index 3.
  for (int p = 0; p < np; ++p)
    for (int b = 0; b < n0; ++b)
      for (int a = 0; a < n1; ++a) ArrayCopyElement(rt, a + n1 * b, p, st, b + n0 * a, p);
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(st);
  for (size_t p = 0; p < static_cast<size_t>(np); ++p) ArraySetLabelText(r.parameterLabels[p], in.parameterLabels[p].text);
  ArraySetLabelText(r.dimensionLabels[0], in.dimensionLabels[1].text);
  ArraySetLabelText(r.dimensionLabels[1], in.dimensionLabels[0].text);
  ArrayChanged(rt);
  return true;
}

bool ArrayScalarJoinerOp(Part* parts, int partIndex, const double values[], int n) {
  ArrayOperationScope scope;
  if (!parts || !values || n < 1) return false;
  const int32_t one = 1;
  // Every parameter is typed 'D' and the one dimension has size 1.
  const std::vector<char> codes(static_cast<size_t>(n), 'D');
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, n, 1, &one, codes.data(), false, true, nullptr);
  if (rt < 0) return false;
  for (int p = 0; p < n; ++p) ArraySetValue(rt, 0, p, values[p]);
  ArrayChanged(rt);
  return true;
}

bool ArrayScalarSplitterOp(double in, int n, double* out) {
  ArrayOperationScope scope;
  int t = 0;
  if (!out || !ArrayFind(in, &t)) return false;
  const int np = ArrayParameterCountAt(t);
  const bool any = ArrayElementCountAt(t) > 0;
  // An array with no elements still succeeds and fills out with zeros.
  for (int p = 0; p < n; ++p) out[p] = p < np && any ? ArrayGetValue(t, 0, p) : 0.0;
  return true;
}

bool ArrayFindMatchOp(Part* parts, int partIndex, double in, int param, short reportAll, double value) {
  ArrayOperationScope scope;
  if (!parts) return false;
  Part& part = parts[partIndex];
  int st = 0;
  if (!ArrayFind(in, &st)) {
    int old = 0;
    if (ArrayFind(part.arraySlots[0], &old)) ArrayDelete(old);
    part.arraySlots[0] = 0.0;
    return false;
  }
  if (param < 0 || param >= ArrayParameterCountAt(st)) return false;
  int vt = 0;
  const bool text = ArrayFind(value, &vt);
  std::string find;
  if (text) {
    // A text search needs a text parameter in both arrays and at least one element in the value
    // array; otherwise it fails before slot 0 is touched.
    if (ArrayParameterCountAt(vt) < 1 || !ArrayIsTextParameter(vt, 0) || !ArrayIsTextParameter(st, param) ||
        ArrayElementCountAt(vt) < 1)
      return false;
    find = ArrayCellText(vt, 0, 0);
  }
  std::vector<int> matches;
  const int n = ArrayElementCountAt(st);
  for (int e = 0; e < n; ++e) {
    const bool match = text ? ArrayCellText(st, e, param) == find : ArrayGetValue(st, e, param) == value;
    if (!match) continue;
    matches.push_back(e);
    if (!reportAll) break;
  }
  if (matches.empty()) {
    ArrayFreePartArrays(parts, partIndex);
    return false;
  }
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const int nd = static_cast<int>(sizes.size());
  const int32_t count = static_cast<int32_t>(matches.size());
  const std::vector<char> codes(static_cast<size_t>(nd), 'L');
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, nd, 1, &count, codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(in, &st)) return false;
  for (int32_t k = 0; k < count; ++k) {
    // Splits the flat element index into one coordinate per dimension, first dimension fastest.
    // Sizes {3, 4} and index 7 give 1 and 2.
    int64_t rest = matches[static_cast<size_t>(k)];
    for (int d = 0; d < nd; ++d) {
      const int32_t size = sizes[static_cast<size_t>(d)];
      ArraySetLong(rt, k, d, static_cast<int32_t>(size > 0 ? rest % size : 0));
      rest = size > 0 ? rest / size : 0;
    }
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& src = ArrayRecordAt(st);
  // Each result parameter is labelled with the dimension it reports.
  for (size_t d = 0; d < static_cast<size_t>(nd); ++d) ArraySetLabelText(r.parameterLabels[d], src.dimensionLabels[d].text);
  ArrayChanged(rt);
  return true;
}
