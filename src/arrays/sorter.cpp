/*
 * Sorts an array's elements by one key parameter, can drop repeated neighbours, and writes the
 * result to slot 0. ArraySorterOp builds a list of row indices and stable-sorts it by key, using
 * TextAt for text and NumberBefore for numbers. It thins the list with CellsSame, then copies
 * whole rows byte by byte into a one-dimensional result of the input's types.
 */
#include "arrays/sorter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string_view>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

namespace {

std::string_view TextAt(int t, int e, int p) {
  const char* cell = ArrayTextCell(t, e, p);
  // The text ends at the first zero byte or at the parameter's text width, whichever comes first,
  // so a full cell without a terminator is still bounded.
  return {cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, p)))};
}

// Ascending order of numbers with NOVALUE lowest and NaN highest: a strict
// weak order, which a sort needs.
bool NumberBefore(double a, double b) {
  // For example, 2, NOVALUE, NaN, 1 sort as NOVALUE, 1, 2, NaN; two NaNs, or two NOVALUEs, compare
  // as equal.
  if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
  if (a == NOVALUE || b == NOVALUE) return a == NOVALUE && b != NOVALUE;
  return a < b;
}

bool CellsSame(int t, int p, int e1, int e2) {
  if (ArrayIsTextParameter(t, p)) return TextAt(t, e1, p) == TextAt(t, e2, p);
  return ArrayGetValue(t, e1, p) == ArrayGetValue(t, e2, p);  // NaN equals nothing
}

}  // namespace

bool ArraySorterOp(Part* parts, int partIndex, int inputPin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const Part& part = parts[partIndex];
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  // choice picks the key parameter and choice2 the order; any order other than ascending or
  // descending keeps the input order.
  const int key = part.choice;
  const int np = ArrayParameterCountAt(st);
  if (key < 0 || key >= np) return false;
  const int n = ArrayElementCountAt(st);
  const int order = part.choice2;
  const bool sorted = order == SORTER_ASCENDING || order == SORTER_DESCENDING;

  std::vector<int> rows(static_cast<size_t>(n));
  std::iota(rows.begin(), rows.end(), 0);
  if (sorted) {
    if (ArrayIsTextParameter(st, key)) {
      std::stable_sort(rows.begin(), rows.end(),
                       [st, key](int a, int b) { return TextAt(st, a, key) < TextAt(st, b, key); });
    } else {
      std::vector<double> keys(static_cast<size_t>(n));
      for (int e = 0; e < n; ++e) keys[static_cast<size_t>(e)] = ArrayGetValue(st, e, key);
      std::stable_sort(rows.begin(), rows.end(), [&keys](int a, int b) {
        return NumberBefore(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
      });
    }
  }
  // A nonzero shorts[0] removes repeats. After a sort, neighbours with the same key count as
  // equal; without a sort, only neighbours equal in every parameter do. NaN cells never match, so
  // rows with them are all kept.
  if (part.shorts[0] != 0 && n > 1) {
    // Runs of equal neighbours keep their first row.
    auto same = [&](int a, int b) {
      if (sorted) return CellsSame(st, key, a, b);
      for (int p = 0; p < np; ++p)
        if (!CellsSame(st, p, a, b)) return false;
      return true;
    };
    rows.erase(std::unique(rows.begin(), rows.end(), same), rows.end());
  }
  // Reversing after the stable sort puts rows with equal keys in reverse input order: keys 2, 1, 2
  // give rows 2, 0, 1.
  if (order == SORTER_DESCENDING) std::reverse(rows.begin(), rows.end());

  const int32_t sizes[1] = {static_cast<int32_t>(rows.size())};
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, sizes, codes.data(), true, true,
                                      nullptr);
  // The input is looked up again because preparing the result may move records.
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  for (int p = 0; p < np; ++p) {
    const size_t w = static_cast<size_t>(ArrayElementSize(st, p));
    std::vector<unsigned char> own;
    const unsigned char* src = ArrayParameterData(st, p);
    // The source parameter is copied first, so rows are not overwritten before they are read.
    if (st == rt) {  // a part fed its own result
      own = ArrayRecordAt(st).data[static_cast<size_t>(p)];
      src = own.data();
    }
    unsigned char* dst = ArrayParameterData(rt, p);
    for (size_t k = 0; k < rows.size(); ++k)
      std::memcpy(dst + k * w, src + static_cast<size_t>(rows[k]) * w, w);
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(st);
  for (int p = 0; p < np; ++p)
    ArraySetLabelText(r.parameterLabels[static_cast<size_t>(p)], in.parameterLabels[static_cast<size_t>(p)].text);
  // Only the first dimension's label is copied, as the result has one dimension.
  if (in.dimensions > 0) ArraySetLabelText(r.dimensionLabels[0], in.dimensionLabels[0].text);
  ArrayChanged(rt);
  return true;
}
