/*
 * Computes the union, intersection and multiset difference of two arrays' elements (rows across
 * all parameters) and writes the chosen elements to the part's slot 0 as a one-dimensional list.
 * Each operation first resolves both input handles, requires identical type-code lists and refuses
 * when slot 0 is itself one of the inputs. It then builds a hash-sorted index of A, probes it with
 * each of B's elements and confirms every hash match with ArrayElementsEqual. The chosen (source,
 * element) pairs go to WriteResult, which prepares the result, re-resolves the inputs, copies the
 * cells and takes labels from A, falling back to B's.
 */
#include "numeric/set_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/elementwise.h"
#include "arrays/op_steps.h"

bool ArrayElementsEqual(int ta, int ea, int tb, int eb) {
  // Only parameters below the smaller of the two counts take part in the comparison.
  const int np = std::min(ArrayParameterCountAt(ta), ArrayParameterCountAt(tb));
  for (int p = 0; p < np; ++p)
    if (!ArrayCellsEqual(ta, ea, p, tb, eb, p)) return false;
  return true;
}

namespace {

// Folds one parameter's 64-bit value into the running hash; the result depends on the order of the
// parameters, not just their set.
uint64_t Mix(uint64_t h, uint64_t v) {
  v += 0x9E3779B97F4A7C15ull + h;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

// A hash that equal elements share (numbers compared as numbers: 0 and -0
// alike; texts up to their terminator).
uint64_t ElementHash(int t, int e) {
  uint64_t h = 0;
  for (int p = 0; p < ArrayParameterCountAt(t); ++p) {
    const char code = ArrayTypeCodeAt(t, p);
    const unsigned char* d = ArrayParameterData(t, p);
    const size_t cell = static_cast<size_t>(ArrayTypeSize(code));
    const unsigned char* c = d + cell * static_cast<size_t>(e);
    uint64_t v = 0;
    if (code == 'D') {
      double x;
      std::memcpy(&x, c, 8);
      // Turns -0 into +0 so that the two, which compare equal, also hash alike.
      if (x == 0) x = 0;
      std::memcpy(&v, &x, 8);
    } else if (code == 'F') {
      float x;
      std::memcpy(&x, c, 4);
      if (x == 0) x = 0;
      uint32_t u;
      std::memcpy(&u, &x, 4);
      v = u;
    } else if (ArrayIsTextCode(code)) {
      const size_t n = strnlen(reinterpret_cast<const char*>(c), cell);
      v = 1469598103934665603ull;
      // Byte hash over the text up to its terminator or the cell's width, whichever comes first,
      // so bytes after the terminator cannot make equal texts hash apart.
      for (size_t i = 0; i < n; ++i) v = (v ^ c[i]) * 1099511628211ull;
    } else {
      // Other codes hash their raw cell bytes, zero-extended into v.
      std::memcpy(&v, c, cell);
    }
    h = Mix(h, v);
  }
  return h;
}

// A's elements sorted by hash (ties in A's order), for lookups of B's.
struct Index {
  std::vector<std::pair<uint64_t, int>> byHash;
  int ta = 0;

  void Build(int t) {
    ta = t;
    const int n = ArrayElementCountAt(t);
    byHash.resize(static_cast<size_t>(n));
    for (int e = 0; e < n; ++e) byHash[static_cast<size_t>(e)] = {ElementHash(t, e), e};
    // Sorting the pairs orders equal hashes by element index, so each hash run keeps A's order.
    std::sort(byHash.begin(), byHash.end());
  }
  // Positions in byHash of the elements with b's hash.
  std::pair<size_t, size_t> Range(int tb, int eb) const {
    const uint64_t h = ElementHash(tb, eb);
    // Element indices are never negative and never reach INT32_MAX, so these two keys bracket
    // every entry whose hash is h.
    auto lo = std::lower_bound(byHash.begin(), byHash.end(), std::pair<uint64_t, int>{h, -1});
    auto hi = std::upper_bound(lo, byHash.end(), std::pair<uint64_t, int>{h, INT32_MAX});
    return {static_cast<size_t>(lo - byHash.begin()), static_cast<size_t>(hi - byHash.begin())};
  }
  bool Contains(int tb, int eb) const {
    auto [lo, hi] = Range(tb, eb);
    for (size_t i = lo; i < hi; ++i)
      if (ArrayElementsEqual(ta, byHash[i].second, tb, eb)) return true;
    return false;
  }
};

struct Inputs {
  double a, b;
  int ta = 0, tb = 0;
  bool Find() { return ArrayFind(a, &ta) && ArrayFind(b, &tb); }
};

bool CheckInputs(Part* parts, const double inputs[2], Inputs* in) {
  if (!parts || !inputs) return false;
  in->a = inputs[0];
  in->b = inputs[1];
  if (!in->Find()) return false;
  // Both arrays must have the same type codes in the same order: D,T against D,T passes, D,T
  // against T,D fails.
  return ArrayRecordAt(in->ta).types == ArrayRecordAt(in->tb).types;
}

// Slot 0 as the listed elements ((false, e) from A, (true, e) from B).
bool WriteResult(Part* parts, int partIndex, Inputs* in, const std::vector<std::pair<bool, int>>& list) {
  const std::vector<char> codes = ArrayRecordAt(in->ta).types;
  const int np = static_cast<int>(codes.size());
  const int32_t n = static_cast<int32_t>(list.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, &n, codes.data(), true, true, nullptr);
  // The handles are resolved again after the result is prepared, so the copies below read the
  // inputs as they stand after that call; a result placed on either input's table is refused.
  if (rt < 0 || !in->Find()) return false;
  if (rt == in->ta || rt == in->tb) return false;
  for (int32_t k = 0; k < n; ++k) {
    const auto [fromB, e] = list[static_cast<size_t>(k)];
    for (int p = 0; p < np; ++p) ArrayCopyElement(rt, k, p, fromB ? in->tb : in->ta, e, p);
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& a = ArrayRecordAt(in->ta);
  const ArrayRecord& b = ArrayRecordAt(in->tb);
  // Takes the first non-empty label, A's before B's, so a label set in only one input carries
  // over.
  auto pick = [](ArrayLabel& out, const ArrayLabel* x, const ArrayLabel* y) {
    if (x && !ArrayLabelEmpty(*x))
      ArraySetLabelText(out, x->text);
    else if (y && !ArrayLabelEmpty(*y))
      ArraySetLabelText(out, y->text);
  };
  for (size_t p = 0; p < static_cast<size_t>(np); ++p) pick(r.parameterLabels[p], &a.parameterLabels[p], &b.parameterLabels[p]);
  // Only the first dimension's label carries over, and only from an input that has dimensions.
  pick(r.dimensionLabels[0], a.dimensions > 0 ? &a.dimensionLabels[0] : nullptr,
       b.dimensions > 0 ? &b.dimensionLabels[0] : nullptr);
  ArrayChanged(rt);
  return true;
}

// The result would be the part's own slot 0 read while it is rewritten.
bool ReadsItsOwnResult(Part* parts, int partIndex, const double inputs[2]) {
  // Handles are compared as stored doubles; a match means the result would overwrite one of the
  // operands.
  const double slot = parts[partIndex].arraySlots[0];
  return slot == inputs[0] || slot == inputs[1];
}

}  // namespace

namespace {

// Union (all of A, then B's elements not in A) or intersection (B's elements
// in A), by membership in A's hashed index.
bool MembershipOp(Part* parts, int partIndex, const double inputs[2], bool unionOfAll) {
  ArrayOperationScope scope;
  Inputs in;
  if (!CheckInputs(parts, inputs, &in) || ReadsItsOwnResult(parts, partIndex, inputs)) return false;
  std::vector<std::pair<bool, int>> list;
  Index index;
  try {
    index.Build(in.ta);
    if (unionOfAll)
      for (int e = 0; e < ArrayElementCountAt(in.ta); ++e) list.push_back({false, e});
    // The test against unionOfAll keeps B's elements outside A for a union and inside A for an
    // intersection; duplicates within B stay, e.g. B = [5, 5] with no 5 in A adds both to a union.
    for (int e = 0; e < ArrayElementCountAt(in.tb); ++e)
      if (index.Contains(in.tb, e) != unionOfAll) list.push_back({true, e});
  } catch (const std::bad_alloc&) {
    // On a failed allocation the operation fails and slot 0 is left untouched.
    return false;
  }
  return WriteResult(parts, partIndex, &in, list);
}

}  // namespace

bool ArraySetUnionOp(Part* parts, int partIndex, const double inputs[2]) {
  return MembershipOp(parts, partIndex, inputs, true);
}

bool ArraySetIntersectionOp(Part* parts, int partIndex, const double inputs[2]) {
  return MembershipOp(parts, partIndex, inputs, false);
}

bool ArraySetDifferenceOp(Part* parts, int partIndex, const double inputs[2], int mode) {
  ArrayOperationScope scope;
  Inputs in;
  if (mode < SET_DIFFERENCE_SYMMETRIC || mode > SET_DIFFERENCE_ONLY_B) return false;
  if (!CheckInputs(parts, inputs, &in) || ReadsItsOwnResult(parts, partIndex, inputs)) return false;
  const int na = ArrayElementCountAt(in.ta), nb = ArrayElementCountAt(in.tb);
  std::vector<std::pair<bool, int>> list;
  Index index;
  try {
    index.Build(in.ta);
    // Marks the elements paired off; each B element cancels at most one A element.
    std::vector<char> cancelledA(static_cast<size_t>(na), 0), cancelledB(static_cast<size_t>(nb), 0);
    // Per run of equal hashes, the first position that may still be live.
    std::vector<size_t> firstLive(index.byHash.size());
    // Only the entry at a run's first position lo is ever used, and every B element with that hash
    // shares that lo, so it acts as one cursor per hash run.
    for (size_t i = 0; i < firstLive.size(); ++i) firstLive[i] = i;
    for (int e = 0; e < nb; ++e) {
      auto [lo, hi] = index.Range(in.tb, e);
      if (lo == hi) continue;
      // The cursor only moves past cancelled entries, which stay cancelled, so later equal B
      // elements skip them instead of rescanning.
      size_t& from = firstLive[lo];
      while (from < hi && cancelledA[static_cast<size_t>(index.byHash[from].second)]) ++from;
      for (size_t i = from; i < hi; ++i) {
        const int a = index.byHash[i].second;
        // The run is in A's order, so the first uncancelled equal A element is the one cancelled:
        // A = [1, 1, 2] and B = [1, 3] cancel A's first 1 and B's 1.
        if (!cancelledA[static_cast<size_t>(a)] && ArrayElementsEqual(in.ta, a, in.tb, e)) {
          cancelledA[static_cast<size_t>(a)] = 1;
          cancelledB[static_cast<size_t>(e)] = 1;
          break;
        }
      }
    }
    // On that example, mode 0 gives [1, 2, 3] (A's leftovers, then B's), mode 1 gives [1, 2] and
    // mode 2 gives [3].
    if (mode != SET_DIFFERENCE_ONLY_B)
      for (int e = 0; e < na; ++e)
        if (!cancelledA[static_cast<size_t>(e)]) list.push_back({false, e});
    if (mode != SET_DIFFERENCE_ONLY_A)
      for (int e = 0; e < nb; ++e)
        if (!cancelledB[static_cast<size_t>(e)]) list.push_back({true, e});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return WriteResult(parts, partIndex, &in, list);
}
