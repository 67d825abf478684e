/*
 * Reads cells of a table array at positions given by a plain number, by an index array with one
 * parameter per table dimension, or by a mask. The cells go into a one-dimensional result with the
 * table's parameters. All positions are gathered first, the result is sized by their count, and
 * then each cell is copied or set to NOVALUE. TextDisplayArrayText copies the leading text of a
 * Character or text array into a buffer.
 */
#include "arrays/lookup.h"

#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

namespace {

bool Typed(char code) { return code == 'D' || code == 'F' || code == 'L'; }

}  // namespace

bool ArrayLookupOp(Part* parts, int partIndex, int tablePin, int indexPin, int mode) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double table = ArrayPinValue(parts, partIndex, tablePin);
  const double index = ArrayPinValue(parts, partIndex, indexPin);
  int tt = 0;
  if (!ArrayFind(table, &tt)) return false;
  const int nd = ArrayDimensionCountAt(tt);
  int it = -1;
  if (ArrayFind(index, &it)) {
    // An index array must give one parameter per table dimension. A plain number can index only a
    // one-dimensional table.
    if (ArrayParameterCountAt(it) != nd || ArrayDimensionCountAt(it) > ARRAY_MAX_OP_DIMS) return false;
  } else if (nd != 1) {
    return false;
  }

  // Positions, one row of nd indices per lookup.
  std::vector<int64_t> at;
  if (it < 0) {
    at.push_back(ArrayTruncToLong(index));
  } else {
    const int n = ArrayElementCountAt(it);
    const char code = ArrayTypeCodeAt(it, 0);
    for (int k = 0; k < n; ++k) {
      const double v = ArrayGetValue(it, k, 0);
      if (mode == LOOKUP_BOOLEANS) {
        // Only D, F and L masks are filtered by value; for any other type every element is kept. A
        // kept element's own index k becomes its position.
        if (Typed(code) && !(v != NOVALUE && v > 2.0)) continue;
        for (int d = 0; d < nd; ++d) at.push_back(k);
      } else {
        // Only the first parameter's value decides whether a row is skipped.
        if (Typed(code) && v == NOVALUE) continue;
        for (int d = 0; d < nd; ++d) at.push_back(ArrayGetInt(it, k, d));
      }
    }
  }
  const int32_t sizes[1] = {static_cast<int32_t>(nd ? at.size() / static_cast<size_t>(nd) : 0)};
  const std::vector<char> codes = ArrayRecordAt(tt).types;
  const int np = static_cast<int>(codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, sizes, codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(table, &tt) || (it >= 0 && !ArrayFind(index, &it))) return false;
  const ArrayRecord& tr = ArrayRecordAt(tt);
  for (int j = 0; j < sizes[0]; ++j) {
    // Dimension 0 fastest; an index past its size folds into the next.
    int64_t pos = 0;
    int64_t stride = 1;
    for (int d = 0; d < nd; ++d) {
      // Example: a table of sizes {3,4} with indices (5,1) gives position 5 + 1 * 3 = 8, the cell
      // at (2,2).
      pos += at[static_cast<size_t>(j * nd + d)] * stride;
      stride *= tr.sizes[static_cast<size_t>(d)];
    }
    for (int p = 0; p < np; ++p) {
      if (pos >= 0 && pos < tr.elementCount) {
        ArrayCopyElement(rt, j, p, tt, static_cast<int>(pos), p);
      } else {
        // A position outside the table gives NOVALUE in every parameter rather than a refusal.
        ArraySetValue(rt, j, p, NOVALUE);
      }
    }
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  for (int p = 0; p < np; ++p)
    ArraySetLabelText(r.parameterLabels[static_cast<size_t>(p)], tr.parameterLabels[static_cast<size_t>(p)].text);
  if (it >= 0 && ArrayDimensionCountAt(it) > 0)
    ArraySetLabelText(r.dimensionLabels[0], ArrayRecordAt(it).dimensionLabels[0].text);
  ArrayChanged(rt);
  return true;
}

bool TextDisplayArrayText(Part* /*parts*/, int /*partIndex*/, double value, char* buf, int len) {
  if (!buf || len < 1) return false;
  // The buffer is emptied first, so every false return leaves empty text.
  buf[0] = '\0';
  int t = 0;
  if (!ArrayFind(value, &t) || ArrayParameterCountAt(t) < 1 || ArrayElementCountAt(t) < 1) return false;
  const char* text = nullptr;
  size_t n = 0;
  if (ArrayTypeCodeAt(t, 0) == 'C') {
    text = reinterpret_cast<const char*>(ArrayParameterData(t, 0));
    // strnlen stops at the dimension size, so text that fills the whole dimension needs no
    // terminator.
    n = strnlen(text, static_cast<size_t>(ArrayDimensionSizeAt(t, 0)));
  } else if (ArrayIsTextParameter(t, 0)) {
    text = ArrayTextCell(t, 0, 0);
    n = strnlen(text, static_cast<size_t>(ArrayTextLength(t, 0)));
  } else {
    return false;
  }
  // Longer text is cut to len - 1 characters and is always terminated.
  if (n > static_cast<size_t>(len - 1)) n = static_cast<size_t>(len - 1);
  std::memcpy(buf, text, n);
  buf[n] = '\0';
  return true;
}
