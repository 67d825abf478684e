/*
 * Moves whole parameters between arrays held in the part's slots. Each operation finds its inputs
 * and prepares result arrays through RemakeSlot or ArrayPrepareResultIn. It then finds the inputs
 * again, because preparing a result can move records. Finally it copies data with
 * ArrayCopyParameter or ArrayCopyElement, copies the labels, and calls ArrayChanged.
 */
#include "arrays/parameter_ops.h"

#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

namespace {

// Slot `slot` holds an array of exactly this shape: a live one of another
// shape is deleted and made anew (a new id). Returns its table index or -1.
int RemakeSlot(Part* parts, int partIndex, int slot, int np, const std::vector<int32_t>& sizes,
               const std::vector<char>& codes, bool* created) {
  // id is held by reference, so clearing it after ArrayDelete leaves the slot empty before the new
  // array is prepared.
  double& id = parts[partIndex].arraySlots[slot];
  int t = 0;
  if (ArrayFind(id, &t)) {
    const ArrayRecord& r = ArrayRecordAt(t);
    bool same = r.parameters == np && r.sizes == sizes;
    for (int p = 0; same && p < np; ++p) same = r.types[static_cast<size_t>(p)] == codes[static_cast<size_t>(p)];
    // An array of the same shape keeps its id and table index, and created is left unchanged.
    if (same) return t;
    ArrayDelete(t);
    id = 0.0;
  }
  const int rt = ArrayPrepareResultIn(parts, partIndex, slot, np, static_cast<int>(sizes.size()),
                                      sizes.data(), codes.data(), true, true, nullptr);
  // created is only ever set, never cleared, so one flag can cover several slots.
  if (rt >= 0) *created = true;
  return rt;
}

// Source of one result parameter.
struct Pick {
  int input;
  int param;
};

// Each input adds all its parameters when all is set, and otherwise only its first. For example,
// inputs with 3 and 2 parameters give 5 picks, or 2 without all. Between 1 and 32 inputs are
// accepted.
bool Picks(const double inputs[], int count, bool all, std::vector<int>& tables, std::vector<Pick>& picks,
           int maxParams) {
  if (!inputs || count < 1 || count > 32) return false;
  tables.assign(static_cast<size_t>(count), 0);
  if (!ArrayFindAll(inputs, tables.data(), count)) return false;
  for (int k = 0; k < count; ++k) {
    const int np = ArrayParameterCountAt(tables[static_cast<size_t>(k)]);
    for (int p = 0; p < (all ? np : std::min(np, 1)); ++p) picks.push_back({k, p});
  }
  // Fails when there are more picks than maxParams, or none at all because every input has no
  // parameters.
  return static_cast<int>(picks.size()) <= maxParams && !picks.empty();
}

}  // namespace

bool ArrayParameterSplitterOp(Part* parts, int partIndex, double io[17], int outputs, int perOutput) {
  ArrayOperationScope scope;
  if (!parts || !io || outputs < 1 || outputs > 16 || perOutput < 1 || perOutput > 4) return false;
  int st = 0;
  if (!ArrayFind(io[0], &st)) return false;
  const int np = ArrayParameterCountAt(st);
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> inCodes = ArrayRecordAt(st).types;
  int used = 0;
  bool created = false;
  // Output o takes parameters o·perOutput onward. With 7 parameters, perOutput 3 and 4 outputs,
  // the outputs hold parameters 0–2, 3–5 and 6, and used becomes 3.
  for (int o = 0; o < outputs && o * perOutput < np; ++o, ++used) {
    const int first = o * perOutput;
    const int n = std::min(perOutput, np - first);
    const std::vector<char> codes(inCodes.begin() + first, inCodes.begin() + first + n);
    if (RemakeSlot(parts, partIndex, o, n, sizes, codes, &created) < 0) return false;
  }
  // The slots were remade above, which may have moved the input's record.
  if (!ArrayFind(io[0], &st)) return false;
  for (int o = 0; o < used; ++o) {
    int rt = 0;
    if (!ArrayFind(parts[partIndex].arraySlots[o], &rt)) return false;
    const int first = o * perOutput;
    ArrayRecord& r = ArrayRecordAt(rt);
    const ArrayRecord& in = ArrayRecordAt(st);
    for (int j = 0; j < r.parameters; ++j) {
      ArrayCopyParameter(rt, j, st, first + j);
      ArraySetLabelText(r.parameterLabels[static_cast<size_t>(j)], in.parameterLabels[static_cast<size_t>(first + j)].text);
    }
    for (int d = 0; d < r.dimensions; ++d)
      ArraySetLabelText(r.dimensionLabels[static_cast<size_t>(d)], in.dimensionLabels[static_cast<size_t>(d)].text);
    io[o + 1] = r.id;
    ArrayChanged(rt);
  }
  // Unused outputs report NOVALUE, and their slot arrays are left as they are.
  for (int o = used; o < 16; ++o) io[o + 1] = NOVALUE;
  return true;
}

// parameter is counted from 0. The result has the input's shape and that single parameter.
bool ArrayParameterOp(Part* parts, int partIndex, double input, int parameter) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || parameter < 0 || !ArrayFind(input, &st) || parameter >= ArrayParameterCountAt(st) ||
      ArrayDimensionCountAt(st) >= 32) {
    return false;
  }
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes{ArrayTypeCodeAt(st, parameter)};
  bool created = false;
  const int rt = RemakeSlot(parts, partIndex, 0, 1, sizes, codes, &created);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  ArrayCopyParameter(rt, 0, st, parameter);
  ArrayCopyLabels(rt, st);
  // ArrayCopyLabels gave parameter 0 the input's first label, so it is overwritten with the label
  // of the chosen parameter.
  ArraySetLabelText(ArrayRecordAt(rt).parameterLabels[0],
                    ArrayRecordAt(st).parameterLabels[static_cast<size_t>(parameter)].text);
  ArrayChanged(rt);
  return true;
}

bool ArrayParameterJoinerOp(Part* parts, int partIndex, const double inputs[], int count, bool all) {
  ArrayOperationScope scope;
  std::vector<int> in;
  std::vector<Pick> picks;
  if (!parts || !Picks(inputs, count, all, in, picks, 32)) return false;
  const ArrayRecord& first = ArrayRecordAt(in[0]);
  if (first.dimensions > 32) return false;
  for (int t : in)
    if (ArrayRecordAt(t).sizes != first.sizes) return false;
  const std::vector<int32_t> sizes = first.sizes;
  std::vector<char> codes;
  for (const Pick& k : picks) codes.push_back(ArrayTypeCodeAt(in[static_cast<size_t>(k.input)], k.param));
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      true, true, nullptr);
  if (rt < 0 || !ArrayFindAll(inputs, in.data(), count)) return false;
  ArrayRecord& r = ArrayRecordAt(rt);
  for (size_t j = 0; j < picks.size(); ++j) {
    const int t = in[static_cast<size_t>(picks[j].input)];
    ArrayCopyParameter(rt, static_cast<int>(j), t, picks[j].param);
    ArraySetLabelText(r.parameterLabels[j], ArrayRecordAt(t).parameterLabels[static_cast<size_t>(picks[j].param)].text);
  }
  for (int d = 0; d < r.dimensions; ++d) {
    // Each dimension label comes from the first input, in input order, whose label for that
    // dimension is not empty.
    for (int t : in) {
      const ArrayLabel& l = ArrayRecordAt(t).dimensionLabels[static_cast<size_t>(d)];
      if (!ArrayLabelEmpty(l)) {
        ArraySetLabelText(r.dimensionLabels[static_cast<size_t>(d)], l.text);
        break;
      }
    }
  }
  ArrayChanged(rt);
  return true;
}

// "Combine" builds every combination as a one-dimensional array. i works like an odometer with
// pick 0 turning fastest. For picks of 2 and 3 elements the result holds 6 elements:
// (0,0),(1,0),(0,1),(1,1),(0,2),(1,2). Two picks from the same input vary independently of each
// other. An input with no elements makes the result empty.
bool ArrayParameterJoinerOp2(Part* parts, int partIndex, const double inputs[], int count, bool all) {
  ArrayOperationScope scope;
  std::vector<int> in;
  std::vector<Pick> picks;
  if (!parts || !Picks(inputs, count, all, in, picks, 32)) return false;
  std::vector<int> n;
  std::vector<char> codes;
  int64_t total = 1;
  for (const Pick& k : picks) {
    const int t = in[static_cast<size_t>(k.input)];
    n.push_back(ArrayElementCountAt(t));
    codes.push_back(ArrayTypeCodeAt(t, k.param));
    total *= n.back();
    // The product is checked after each pick, so it stops growing as soon as it exceeds INT32_MAX.
    if (total > INT32_MAX) return false;  // more elements than an array holds
  }
  const int32_t sizes[1] = {static_cast<int32_t>(total)};
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()), 1, sizes,
                                      codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFindAll(inputs, in.data(), count)) return false;
  std::vector<int> i(picks.size(), 0);
  for (int64_t e = 0; e < total; ++e) {
    for (size_t k = 0; k < picks.size(); ++k)
      ArrayCopyElement(rt, static_cast<int>(e), static_cast<int>(k), in[static_cast<size_t>(picks[k].input)], i[k],
                       picks[k].param);
    for (size_t k = 0; k < picks.size(); ++k) {
      if (++i[k] < n[k]) break;
      i[k] = 0;
    }
  }
  ArrayChanged(rt);
  return true;
}
