/*
 * Reorders an array's elements for Array Shuffle, and reshapes or resamples them for Array Ravel;
 * both write slot 0 of the part. ShuffleSourceList turns an order into a list of source indices.
 * ArrayShuffleOp applies that list byte by byte to every parameter, after preparing a result of
 * the input's types and sizes. ArrayRavelOp works out the result sizes from the shape argument, or
 * from runs of non-NOVALUE values found by ScanGroups. It then prepares slot 0 and fills each
 * parameter by rewrapping, a nearest or interpolated stretch, or a group copy. Both look the input
 * up again after the result is prepared.
 */
#include "arrays/shuffle_ravel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "support/numeric_helpers.h"

const char* const ShuffleOrderNames[SHUFFLE_ORDER_COUNT] = {
    "No Change",   "Perfect Interleave", "Sloppy Interleave", "Completly Random",
    "Reverse Order", "Perfect Cut",      "Random Cut",        "Undo Interleave"};
const char* const RavelModeNames[5] = {"Just Rewrap", "Use Nearest", "Interpolate", "Valid Group",
                                       "Valid Groups"};

// s[i] is the input element that result element i takes, and s must hold n ints. h is the first
// half, which takes the extra element when n is odd.
bool ShuffleSourceList(int order, int n, int* s) {
  const int h = (n + 1) / 2;
  switch (order) {
    case SHUFFLE_NO_CHANGE:
      for (int i = 0; i < n; ++i) s[i] = i;
      return true;
    case SHUFFLE_PERFECT_INTERLEAVE:
      // For n = 5 (h = 3) the list is 0, 3, 1, 4, 2: even positions take the first half in order,
      // odd positions the second half.
      for (int i = 0; i < n; ++i) s[i] = i % 2 == 0 ? i / 2 : h + i / 2;
      return true;
    case SHUFFLE_SLOPPY_INTERLEAVE: {
      int a = 0, b = h;
      for (int i = 0; i < n; ++i) {
        // A draw below 16384 takes the next first-half element while any are left, and once b
        // reaches n only the first half remains. Each half is taken in order, and exactly n picks
        // are made.
        const bool first = VxRand() < 16384;
        if ((first && a < h) || b >= n)
          s[i] = a++;
        else
          s[i] = b++;
      }
      return true;
    }
    case SHUFFLE_RANDOM: {
      // Ordered by one draw per element, equal draws keeping their order
      // (what exchanging neighbours until none is out of order gives).
      std::vector<int> key;
      try {
        // The keys are the only allocation, and a failure returns false before s is touched.
        key.resize(static_cast<size_t>(n));
      } catch (const std::bad_alloc&) {
        return false;
      }
      for (int i = 0; i < n; ++i) {
        key[static_cast<size_t>(i)] = VxRand();
        s[i] = i;
      }
      std::stable_sort(s, s + n, [&key](int x, int y) {
        return key[static_cast<size_t>(x)] < key[static_cast<size_t>(y)];
      });
      return true;
    }
    case SHUFFLE_REVERSE:
      for (int i = 0; i < n; ++i) s[i] = n - 1 - i;
      return true;
    case SHUFFLE_PERFECT_CUT:
      // A rotation by the first half: for n = 5 the list is 3, 4, 0, 1, 2.
      for (int i = 0; i < n; ++i) s[i] = (h + i) % n;
      return true;
    case SHUFFLE_RANDOM_CUT: {
      // Returns before the clamp, whose upper bound n - 1 would lie below its lower bound when n =
      // 0.
      if (n == 0) return true;
      // The draw, scaled by n / 32768 and clamped to 0..n-1, picks the cut; the list then rotates
      // to start there.
      const int64_t c = std::clamp<int64_t>(int64_t{VxRand()} * n / 32768, 0, n - 1);
      for (int i = 0; i < n; ++i) s[i] = static_cast<int>((c + i) % n);
      return true;
    }
    case SHUFFLE_UNDO_INTERLEAVE:
      // The inverse of the perfect interleave: for n = 5 it is 0, 2, 4, 1, 3, which puts an
      // interleaved 0, 3, 1, 4, 2 back in order.
      for (int i = 0; i < n; ++i) s[i] = i < h ? 2 * i : 2 * (i - h) + 1;
      return true;
    default:
      return false;
  }
}

namespace {

// Slot 0 shaped (np parameters of codes, sizes), the input looked up again.
int Prepare(Part* parts, int partIndex, double input, const std::vector<char>& codes,
            const std::vector<int32_t>& sizes, int* st) {
  // Slot 0 gets one parameter per entry in codes and one dimension per entry in sizes.
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      true, true, nullptr);
  // Returns -1 if the slot could not be made or the input is no longer found; st is refreshed
  // because preparing the result may move records.
  if (rt < 0 || !ArrayFind(input, st)) return -1;
  return rt;
}

struct Group {
  int start, length;
};

// Runs of parameter 0 that are not NOVALUE, until `wanted` have ended.
std::vector<Group> ScanGroups(int t, int wanted) {
  std::vector<Group> groups;
  const int n = ArrayElementCountAt(t);
  int start = -1;
  // The loop runs to e == n, which counts as invalid, so a run reaching the last element is still
  // closed; it stops once `wanted` runs are found. For [NOVALUE, 1, 2, NOVALUE, 3] it gives {1, 2}
  // and {4, 1}.
  for (int e = 0; e <= n && static_cast<int>(groups.size()) < wanted; ++e) {
    const bool valid = e < n && ArrayGetValue(t, e, 0) != NOVALUE;
    if (valid && start < 0) start = e;
    if (!valid && start >= 0) {
      groups.push_back({start, e - start});
      start = -1;
    }
  }
  return groups;
}

}  // namespace

bool ArrayShuffleOp(Part* parts, int partIndex, double input) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(input, &st)) return false;
  const int order = parts[partIndex].choice;
  if (order < 0 || order >= SHUFFLE_ORDER_COUNT) return false;
  // Copied by value, since preparing the result may move the record they come from.
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int n = ArrayElementCountAt(st);
  std::vector<int> source;
  try {
    source.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The list is built before slot 0 is prepared, so an unknown order or failed allocation returns
  // before any result is made.
  if (!ShuffleSourceList(order, n, source.data())) return false;
  const int rt = Prepare(parts, partIndex, input, codes, sizes, &st);
  if (rt < 0) return false;
  // The result has the input's types, so cells move as bytes; a result that
  // is the input itself (its output wired back) is read from a copy.
  std::vector<unsigned char> from;
  for (int p = 0; p < static_cast<int>(codes.size()); ++p) {
    const size_t cell = static_cast<size_t>(ArrayTypeSize(codes[static_cast<size_t>(p)]));
    const unsigned char* in = ArrayParameterData(st, p);
    if (rt == st) {
      from.assign(in, in + cell * static_cast<size_t>(n));
      in = from.data();
    }
    unsigned char* out = ArrayParameterData(rt, p);
    for (int i = 0; i < n; ++i)
      std::memcpy(out + cell * static_cast<size_t>(i), in + cell * static_cast<size_t>(source[static_cast<size_t>(i)]), cell);
  }
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}

bool ArrayRavelOp(Part* parts, int partIndex, double input, double shape, int mode) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(input, &st) || mode < RAVEL_REWRAP || mode > RAVEL_VALID_GROUPS) return false;
  // Its own result on its input would be reshaped under the reading.
  if (parts[partIndex].arraySlots[0] == input) return false;
  const int inDims = ArrayDimensionCountAt(st);
  std::vector<int32_t> sizes;
  int shapeT = 0;
  if (ArrayFind(shape, &shapeT)) {
    // A shape array gives sizes only for modes 0..2: its parameter 0 lists nd sizes, one per
    // result dimension, so [3, 4] gives a 3 x 4 result.
    if (mode >= RAVEL_VALID_GROUP || ArrayDimensionCountAt(shapeT) < 1) return false;
    const int nd = ArrayDimensionSizeAt(shapeT, 0);
    if (nd > ARRAY_MAX_OP_DIMS || nd < 1) return false;
    for (int d = 0; d < nd; ++d) sizes.push_back(ArrayGetInt(shapeT, d, 0));
    // Stretching is one-dimensional, so both the input and the shape must have one dimension.
    if (mode != RAVEL_REWRAP && (inDims != 1 || nd != 1)) return false;
  } else {
    if (mode != RAVEL_REWRAP && inDims != 1) return false;
    // In modes 3 and 4 the number is a group index or a group count, and the size comes from the
    // groups below.
    if (mode <= RAVEL_INTERPOLATE) sizes.push_back(ArrayTruncToLong(shape));
  }
  for (int32_t s : sizes)
    if (s < 1) return false;

  std::vector<char> codes = ArrayRecordAt(st).types;
  std::vector<Group> groups;
  if (mode == RAVEL_VALID_GROUP) {
    // A negative index counts as 0. k + 1 runs are scanned so that run k exists, and only that run
    // is kept.
    const int k = std::max<int32_t>(0, ArrayTruncToLong(shape));
    groups = ScanGroups(st, k + 1);
    if (static_cast<int>(groups.size()) <= k) return false;
    groups.erase(groups.begin(), groups.begin() + k);
    sizes.push_back(groups[0].length);
  } else if (mode == RAVEL_VALID_GROUPS) {
    // One to 32 groups are taken. Each becomes a parameter of parameter 0's type, and the result
    // is as long as the longest group: groups of 2 and 5 give two parameters of 5 elements, the
    // first padded with NOVALUE.
    const int wanted = std::clamp<int32_t>(ArrayTruncToLong(shape), 1, 32);
    groups = ScanGroups(st, wanted);
    if (groups.empty() || codes.empty()) return false;
    int longest = 0;
    for (const Group& g : groups) longest = std::max(longest, g.length);
    sizes.push_back(longest);
    codes.assign(groups.size(), codes[0]);
  }
  const int rt = Prepare(parts, partIndex, input, codes, sizes, &st);
  if (rt < 0) return false;

  const int np = static_cast<int>(codes.size());
  const int n = ArrayElementCountAt(st), r = ArrayElementCountAt(rt);
  for (int p = 0; p < np; ++p) {
    switch (mode) {
      case RAVEL_REWRAP:
        ArrayCopyParameter(rt, p, st, p);
        // Result cells past the input's count are blanked, with a zero character for text and
        // NOVALUE otherwise; 7 elements rewrapped to 3 x 3 leave cells 7 and 8 blank.
        for (int e = n; e < r; ++e) {
          if (ArrayIsTextParameter(rt, p))
            ArraySetChar(rt, e, p, 0);
          else
            ArraySetValue(rt, e, p, NOVALUE);
        }
        break;
      case RAVEL_NEAREST:
      case RAVEL_INTERPOLATE: {
        if (n == 0) break;
        // ratio is result steps per input step, and e / ratio is the source position: for n = 3
        // and r = 5, ratio = 2 and e = 1 maps to 0.5. With one input or one result element, ratio
        // is 0 and every element takes cell 0.
        const double ratio = r > 1 && n > 1 ? static_cast<double>(r - 1) / (n - 1) : 0.0;
        for (int e = 0; e < r; ++e) {
          const double t = ratio > 0 ? std::min<double>(e / ratio, n - 1) : 0.0;
          const int lo = static_cast<int>(t);
          // Nearest copies the cell at the truncated position, so 0.5 gives cell 0; in both modes
          // the end elements are copied whole.
          if (mode == RAVEL_NEAREST || e == 0 || e == r - 1 || ratio == 0) {
            // The last interpolated element takes the last input cell even where the division
            // falls short of n - 1.
            const int from = mode == RAVEL_INTERPOLATE && e == r - 1 && r > 1 ? n - 1 : lo;
            ArrayCopyElement(rt, e, p, st, from, p);
          } else {
            const int hi = std::min(static_cast<int>(std::ceil(t)), n - 1);
            // Between the ends, cells lo and hi are blended by the fraction t - lo through
            // LerpNoValue.
            ArraySetValue(rt, e, p,
                          LerpNoValue(t - lo, ArrayGetValue(st, lo, p), ArrayGetValue(st, hi, p)));
          }
        }
        break;
      }
      case RAVEL_VALID_GROUP:
        for (int i = 0; i < groups[0].length; ++i) ArrayCopyElement(rt, i, p, st, groups[0].start + i, p);
        break;
      default: {
        const Group& g = groups[static_cast<size_t>(p)];
        for (int i = 0; i < r; ++i) {
          // Every group is read from input parameter 0, and places past a group's end get NOVALUE.
          if (i < g.length)
            ArrayCopyElement(rt, i, p, st, g.start + i, 0);
          else
            ArraySetValue(rt, i, p, NOVALUE);
        }
        break;
      }
    }
  }
  ArrayRecord& out = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(st);
  // Each result parameter takes the label of the matching input parameter, or of the input's last
  // one when the result has more; in Valid Groups all of them take parameter 0's label.
  for (int p = 0; p < np && in.parameters > 0; ++p)
    ArraySetLabelText(out.parameterLabels[static_cast<size_t>(p)],
                      in.parameterLabels[static_cast<size_t>(mode == RAVEL_VALID_GROUPS ? 0 : std::min(p, in.parameters - 1))].text);
  ArrayChanged(rt);
  return true;
}
