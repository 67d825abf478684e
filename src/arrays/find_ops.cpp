/*
 * Searches one parameter of an array for cells that pass a comparison chosen by mode, testing each
 * cell with FindValueTest. ArrayFindValueOp writes the indices of the first match into a caller's
 * buffer. ArrayFindIndexOp builds in slot 0 an array with one element per match and one Long
 * parameter per dimension, holding that match's indices.
 */
#include "arrays/find_ops.h"

#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

// Rows in mode order, 0 to 13, matching the cases of FindValueTest.
const FindModeInfo FindModes[FIND_MODE_COUNT] = {
    {"=", "", "n/a", "Equals input"},
    {"<", "", "n/a", "Less than input"},
    {"<=", "", "n/a", "Less than or equal to input"},
    {">", "", "n/a", "Greater than input"},
    {">=", "", "n/a", "Greater than or equal to input"},
    {"!=", "", "n/a", "Not equal to input"},
    {">", "and", "<", "Greater than AND Less than inputs"},
    {">=", "and", "<", "Greater than or equal to AND Less than inputs"},
    {">", "and", "<=", "Greater than AND Less than or equal to inputs"},
    {">=", "and", "<=", "Greater than or equal to AND Less than or equal to inputs"},
    {">", "or", "<", "Greater than OR Less than inputs"},
    {">=", "or", "<", "Greater than or equal to OR Less than inputs"},
    {">", "or", "<=", "Greater than OR Less than or equal to inputs"},
    {">=", "or", "<=", "Greater than or equal to OR Less than or equal to inputs"},
};

bool FindValueTest(int mode, double x, double a, double b) {
  // NOVALUE never matches, not even in mode 5.
  if (x == NOVALUE) return false;
  switch (mode) {
    case 0: return x == a;
    case 1: return x < a;
    case 2: return x <= a;
    case 3: return x > a;
    case 4: return x >= a;
    case 5: return x != a;
    case 6: return x > a && x < b;
    case 7: return x >= a && x < b;
    case 8: return x > a && x <= b;
    case 9: return x >= a && x <= b;
    // The OR modes accept values outside the span from b to a: with a = 10 and b = 0, mode 10
    // accepts 11 and -1 but not 5.
    case 10: return x > a || x < b;
    case 11: return x >= a || x < b;
    case 12: return x > a || x <= b;
    case 13: return x >= a || x <= b;
    default: return false;
  }
}

bool ArrayFindFirst(int t, int param, int mode, double a, double b, int indices[]) {
  const ArrayRecord& r = ArrayRecordAt(t);
  // The mode's range is checked here as well as the parameter's, so a bad mode fails before any
  // cell is read.
  if (param < 0 || param >= r.parameters || mode < 0 || mode >= FIND_MODE_COUNT) return false;
  for (int e = 0; e < r.elementCount; ++e) {
    if (FindValueTest(mode, ArrayGetValue(t, e, param), a, b))
      return ArrayIndicesOf(r.dimensions, r.elementCount, r.sizes.data(), e, indices);
  }
  return false;
}

bool ArrayFindValueOp(double arrayId, int mode, double a, double b, int param, double* out, int n) {
  ArrayOperationScope scope;
  int t = 0;
  if (!out || !ArrayFind(arrayId, &t) || param < 0 || param >= ArrayParameterCountAt(t)) return false;
  const int nd = ArrayDimensionCountAt(t);
  std::vector<int> indices(static_cast<size_t>(nd) + 1);
  if (!ArrayFindFirst(t, param, mode, a, b, indices.data())) return false;
  // Indices fill the first nd outputs and NOVALUE fills the rest: with nd = 2 and n = 3, out holds
  // two indices, then NOVALUE.
  for (int k = 0; k < n; ++k) out[k] = k < nd ? indices[static_cast<size_t>(k)] : NOVALUE;
  return true;
}

bool ArrayFindIndexOp(Part* parts, int partIndex, double arrayId, int param, int mode, double a,
                      double b) {
  ArrayOperationScope scope;
  if (!parts) return false;
  Part& part = parts[partIndex];
  int t = 0;
  // An input that is not an array deletes the array held in slot 0 and clears the slot, so no
  // stale result remains.
  if (!ArrayFind(arrayId, &t)) {
    int held = 0;
    if (ArrayFind(part.arraySlots[0], &held)) {
      ArrayDelete(held);
      part.arraySlots[0] = 0.0;
    }
    return false;
  }
  // The parameter is checked first: a missing one has no cells to search.
  if (param < 0 || param >= ArrayParameterCountAt(t)) return false;
  const int nd = ArrayDimensionCountAt(t);
  // Each dimension becomes one Long parameter, and codes holds 30 of them, hence the limit.
  if (nd > 30) return false;
  std::vector<int> matches;
  const int n = ArrayElementCountAt(t);
  for (int e = 0; e < n; ++e)
    if (FindValueTest(mode, ArrayGetValue(t, e, param), a, b)) matches.push_back(e);
  if (matches.empty()) {
    // With no match, the part's arrays are freed and false is returned.
    ArrayFreePartArrays(parts, partIndex);
    return false;
  }
  const int32_t sizes[1] = {static_cast<int32_t>(matches.size())};
  const char codes[] = "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL";
  const int rt = ArrayPrepareResult(parts, partIndex, nd, 1, sizes, codes, true, nullptr);
  // The input is looked up again after the result is prepared, before its record is read.
  if (rt < 0 || !ArrayFind(arrayId, &t)) return false;
  const ArrayRecord& in = ArrayRecordAt(t);
  std::vector<int> indices(static_cast<size_t>(nd) + 1);
  for (size_t k = 0; k < matches.size(); ++k) {
    ArrayIndicesOf(nd, in.elementCount, in.sizes.data(), matches[k], indices.data());
    for (int d = 0; d < nd; ++d) ArraySetLong(rt, static_cast<int>(k), d, indices[static_cast<size_t>(d)]);
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  // Result parameter d is labelled with the input's label for dimension d.
  for (int d = 0; d < nd; ++d)
    ArraySetLabelText(r.parameterLabels[static_cast<size_t>(d)], in.dimensionLabels[static_cast<size_t>(d)].text);
  ArrayChanged(rt);
  return true;
}
