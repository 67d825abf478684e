/*
 * Runs a part's interior circuit over an array: the input is copied into the first plane of a
 * result with one more plane per repetition, and for each repetition r and element the values of
 * plane r are driven into interior input parts and the interior outputs stored in plane r + 1.
 * Interior inputs and outputs are matched to parameters by vertical position or by name. Up to ten
 * index parts receive the repetition number, and up to ten position parts the id of a
 * one-dimensional array of the current element's indexes, deleted at the end.
 */
#include "numeric/sequencer_op.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"
#include "arrays/multi_index.h"
#include "arrays/op_steps.h"
#include "circuit/pins.h"
#include "core/dispatch.h"
#include "core/part.h"
#include "support/sorting.h"

namespace {

constexpr int kInputType = 45, kOutputType = 46, kIndexType = 274, kPositionType = 275;
// Index and position parts past the first ten found are not driven.
constexpr int kMaxDrivers = 10;
constexpr int kEntries = SEQUENCER_MAX_PARAMETERS + 1;

// Puts v on pin 0 of interior part k and lets the interior settle, through
// the part type's own publication when it has one.
void Drive(Part* inner, int count, int k, double v) {
  inner[k].term[0].value = v;
  // A type without a publication of its own settles through IcInputTerminalTickPropagate.
  const PartPropagateFn publish = PartClassOf(inner[k].type).TickPropagate;
  (publish ? publish : IcInputTerminalTickPropagate)(nullptr, inner, count, k);
}

// The n-th part of the type counted from the smallest y[0] becomes entry n; parts beyond kEntries
// are left out.
void MapByY(const Part& p, int type, int list[]) {
  std::vector<int> keys, which;
  for (int k = 0; k < p.interiorCount; ++k) {
    if (p.interior[k].type != type) continue;
    keys.push_back(p.interior[k].y[0]);
    which.push_back(k);
  }
  SortWithIndex(keys.data(), which.data(), static_cast<int>(keys.size()));
  for (size_t n = 0; n < which.size() && n < static_cast<size_t>(kEntries); ++n) list[n] = which[n];
}

}  // namespace

void ArraySequencerCountPins(const Part& p, int* inputs, int* outputs) {
  *inputs = *outputs = 0;
  for (int k = 0; k < p.interiorCount; ++k) {
    if (p.interior[k].type == kInputType) ++*inputs;
    if (p.interior[k].type == kOutputType) ++*outputs;
  }
}

void ArraySequencerMapByPosition(const Part& p, int in[], int out[]) {
  std::fill(in, in + kEntries, -1);
  std::fill(out, out + kEntries, -1);
  MapByY(p, kInputType, in);
  MapByY(p, kOutputType, out);
}

// Each interior input or output part claims the first unclaimed parameter whose label equals its
// name, so two parts named alike fill two parameters labelled alike in turn. The strlen test
// requires the name to fit inside the label, rejecting a longer name that shares its leading
// characters.
void ArraySequencerMapByName(const Part& p, int t, int in[], int out[]) {
  std::fill(in, in + kEntries, -1);
  std::fill(out, out + kEntries, -1);
  const int params = std::min(ArrayParameterCountAt(t), SEQUENCER_MAX_PARAMETERS);
  for (int k = 0; k < p.interiorCount; ++k) {
    const Part& q = p.interior[k];
    int* list = q.type == kInputType ? in : q.type == kOutputType ? out : nullptr;
    if (!list) continue;
    for (int e = 0; e < params; ++e) {
      const ArrayLabel& label = ArrayRecordAt(t).parameterLabels[static_cast<size_t>(e)];
      if (list[e] < 0 && std::strncmp(label.text, q.name, sizeof label.text) == 0 &&
          std::strlen(q.name) < sizeof label.text) {
        list[e] = k;
        break;
      }
    }
  }
}

bool ArraySequencerOp(Part* parts, int partIndex, double input, int reps) {
  ArrayOperationScope scope;
  Part& p = parts[partIndex];
  int t = -1;
  if (!p.interior || !ArrayFind(input, &t)) return false;
  const int params = ArrayParameterCountAt(t), dims = ArrayDimensionCountAt(t);
  if (params < 1 || params > SEQUENCER_MAX_PARAMETERS || dims >= 32) return false;
  reps = std::max(reps, 1);
  const int n = ArrayElementCountAt(t);
  // n * (reps + 1) is the result's cell count, which must fit in an int32; 1000 elements over 3
  // repetitions make 4000.
  if (static_cast<int64_t>(n) * (reps + 1) > 0x7FFFFFFF) return false;
  std::vector<int32_t> sizes = ArrayRecordAt(t).sizes;
  const std::vector<int32_t> inSizes = sizes;
  // A single-cell list grows its one dimension to reps + 1 ({1} becomes {4} for 3 repetitions);
  // otherwise a dimension is added, so {5, 4} becomes {5, 4, 4}.
  const bool single = dims == 1 && n == 1;
  if (single) sizes[0] = reps + 1;
  else sizes.push_back(reps + 1);
  const std::vector<char> codes = ArrayRecordAt(t).types;
  int in[kEntries], out[kEntries];
  if (p.choice2 == SEQUENCER_BY_NAME) ArraySequencerMapByName(p, t, in, out);
  else ArraySequencerMapByPosition(p, in, out);
  // Every parameter needs a part to feed and a part to read.
  for (int k = 0; k < params; ++k)
    if (in[k] < 0 || out[k] < 0) return false;
  int rt = ArrayPrepareResultIn(parts, partIndex, 0, params, static_cast<int>(sizes.size()), sizes.data(),
                                      codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, &t)) return false;
  // Repetition 0 reads cells 0..n-1 of the result, so the input's values are copied in first.
  for (int k = 0; k < params; ++k) ArrayCopyParameter(rt, k, t, k);
  ArrayCopyLabels(rt, t);

  Part* inner = p.interior;
  const int count = p.interiorCount;
  std::vector<int> indexParts, positionParts;
  for (int k = 0; k < count; ++k) {
    if (inner[k].type == kIndexType && indexParts.size() < kMaxDrivers) indexParts.push_back(k);
    if (inner[k].type == kPositionType && positionParts.size() < kMaxDrivers) positionParts.push_back(k);
  }
  int pt = -1;
  if (!positionParts.empty()) {
    const int32_t d[1] = {dims};
    // The position array has one long cell per input dimension.
    pt = ArrayPrepareResultIn(parts, partIndex, 1, 1, 1, d, "L", true, true, nullptr);
    if (pt < 0) return false;
  }
  // These ids are what each later lookup goes by.
  const double resultId = ArrayRecordAt(rt).id;
  const double positionId = pt >= 0 ? ArrayRecordAt(pt).id : 0.0;
  EvaluateSources(nullptr, inner, count);
  std::vector<int> indices(static_cast<size_t>(std::max(dims, 1)));
  for (int r = 0; r < reps; ++r) {
    // Index parts see repetitions counted from 1.
    for (int k : indexParts) Drive(inner, count, k, r + 1);
    for (int e = 0; e < n; ++e) {
      const int c = r * n + e;
      // The interior may make or free arrays: find ours again.
      if (!ArrayFind(resultId, &rt)) return false;
      double values[SEQUENCER_MAX_PARAMETERS];
      // Cell c is element e of plane r; its values are read before any drive, since the interior
      // may move the result.
      for (int k = 0; k < params; ++k) values[k] = ArrayGetValue(rt, c, k);
      if (pt >= 0 && ArrayFind(positionId, &pt)) {
        // Indexes come from the input's sizes, since e counts input elements.
        ArrayIndicesOf(dims, n, inSizes.data(), e, indices.data());
        for (int d = 0; d < dims; ++d) ArraySetLong(pt, d, 0, indices[static_cast<size_t>(d)]);
        ArrayChanged(pt);
        for (int k : positionParts) Drive(inner, count, k, positionId);
      }
      for (int k = 0; k < params; ++k) Drive(inner, count, in[k], values[k]);
      if (!ArrayFind(resultId, &rt)) return false;
      for (int k = 0; k < params; ++k) {
        const Part& o = inner[out[k]];
        // An output part without a value stores NOVALUE; cell c + n is element e of plane r + 1,
        // which the next repetition reads.
        ArraySetValue(rt, c + n, k, o.hasValue ? o.term[0].value : NOVALUE);
      }
    }
  }
  if (single && ArrayFind(resultId, &rt)) ArraySetDimensionLabels(resultId, "");
  if (ArrayFind(resultId, &rt)) ArrayChanged(rt);
  // The position array is deleted and slot 1 reset to 0.0; success is reported only if the result
  // still exists.
  if (pt >= 0 && ArrayFind(positionId, &pt)) ArrayDelete(pt);
  p.arraySlots[1] = 0.0;
  return ArrayFind(resultId, &rt);
}
