/*
 * Three array operations that write into a part's slots. ArraySegmenterOp finds runs of elements
 * whose chosen parameter passes an ArraySegmentCondition test and copies each run into its own
 * slot. ArrayHistogramOp counts values per bin, using an edges array or a bin width. ArrayRepeatOp
 * tiles an array or a single number. Each prepares every result array before writing and then
 * looks its inputs up again.
 */
#include "arrays/segment_histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

const char* const SegmentConditionNames[SEGMENT_CONDITION_COUNT] = {
    "Equals input",
    "Less than input",
    "Less than or equal to input",
    "Greater than input",
    "Greater than or equal to input",
    "Not equal to input",
    "Greater than AND Less than inputs",
    "Greater than or equal to AND Less than inputs",
    "Greater than AND Less than or equal to inputs",
    "Greater than or equal to AND Less than or equal to inputs",
    "Greater than OR Less than inputs",
    "Greater than or equal to OR Less than inputs",
    "Greater than OR Less than or equal to inputs",
    "Greater than or equal to OR Less than or equal to inputs",
    "Empty value",
    "Not empty value"};

// Codes 6 to 13 use both bounds. The OR forms match outside a band: code 10 with a 5 and b 2
// matches x above 5 or below 2.
bool ArraySegmentCondition(int code, double x, double a, double b) {
  switch (code) {
    case 0: return x == a;
    case 1: return x < a;
    case 2: return x <= a;
    case 3: return x > a;
    case 4: return x >= a;
    case 5: return !(x == a);
    case 6: return x > a && x < b;
    case 7: return x >= a && x < b;
    case 8: return x > a && x <= b;
    case 9: return x >= a && x <= b;
    case 10: return x > a || x < b;
    case 11: return x >= a || x < b;
    case 12: return x > a || x <= b;
    case 13: return x >= a || x <= b;
    case 14: return x == NOVALUE;
    case 15: return x != NOVALUE;
    default: return false;
  }
}

namespace {

struct Segment {
  int start, length;
};

std::vector<Segment> FindSegments(int t, int param, int code, double a, double b, int gap,
                                  int minLength) {
  std::vector<Segment> segs;
  bool inside = false;
  const int n = ArrayElementCountAt(t);
  for (int i = 0; i < n; ++i) {
    const bool match = ArraySegmentCondition(code, ArrayGetValue(t, i, param), a, b);
    if (match && inside) {
      ++segs.back().length;
    } else if (match) {
      // A match that comes fewer than gap elements after the last segment's end joins that
      // segment, gap included. A segment at 3..4 ends at 5; with gap 2, a match at 6 makes it
      // start 3, length 4.
      if (!segs.empty() && i - (segs.back().start + segs.back().length) < gap) {
        segs.back().length = i - segs.back().start + 1;
      } else {
        // Keeps at most 32 segments: the scan stops where a 33rd would begin.
        if (segs.size() == 32) break;
        segs.push_back({i, 1});
      }
      inside = true;
    } else if (inside) {
      inside = false;
      // A run that ends shorter than minLength is dropped. Its length includes any merged gaps.
      if (segs.back().length < minLength) segs.pop_back();
    }
  }
  return segs;
}

}  // namespace

bool ArraySegmenterOp(Part* parts, int partIndex, double data, int code, double a, double b,
                      int parameter, int maxOutputs, int gap, int minLength, int* found) {
  ArrayOperationScope scope;
  if (found) *found = 0;
  int st = 0;
  if (!parts || !ArrayFind(data, &st) || parameter < 0 || parameter >= ArrayParameterCountAt(st))
    return false;
  const std::vector<Segment> segs = FindSegments(st, parameter, code, a, b, gap, minLength);
  if (segs.empty()) return false;
  // found counts every segment, so it can exceed the number of slots filled.
  if (found) *found = static_cast<int>(segs.size());
  // One slot per segment in order, capped by maxOutputs and by the part's slot count.
  const int outputs = std::min({static_cast<int>(segs.size()), maxOutputs, PART_ARRAY_SLOTS});
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int np = static_cast<int>(codes.size());
  for (int k = 0; k < outputs; ++k) {
    const int32_t size = segs[static_cast<size_t>(k)].length;
    if (ArrayPrepareResultIn(parts, partIndex, k, np, 1, &size, codes.data(), true, true, nullptr) < 0)
      return false;
  }
  // Creations may have moved every table index: look everything up again.
  if (!ArrayFind(data, &st)) return false;
  for (int k = 0; k < outputs; ++k) {
    int rt = 0;
    if (!ArrayFind(parts[partIndex].arraySlots[k], &rt)) return false;
    const Segment& s = segs[static_cast<size_t>(k)];
    for (int p = 0; p < np; ++p)
      for (int i = 0; i < s.length; ++i) ArrayCopyElement(rt, i, p, st, s.start + i, p);
    ArrayRecord& out = ArrayRecordAt(rt);
    const ArrayRecord& in = ArrayRecordAt(st);
    for (int p = 0; p < np; ++p)
      ArraySetLabelText(out.parameterLabels[static_cast<size_t>(p)], in.parameterLabels[static_cast<size_t>(p)].text);
    ArrayChanged(rt);
  }
  return true;
}

bool ArrayHistogramOp(Part* parts, int partIndex, double data, double bins) {
  ArrayOperationScope scope;
  int st = 0;
  if (!parts || !ArrayFind(data, &st) || ArrayParameterCountAt(st) > 32) return false;
  const int np = ArrayParameterCountAt(st);
  const int n = ArrayElementCountAt(st);
  int et = -1;
  const bool edges = ArrayFind(bins, &et);
  int64_t nBins = 0;
  if (edges) {
    if (ArrayDimensionCountAt(et) != 1) return false;
    const int ep = ArrayParameterCountAt(et);
    // An edges array with one parameter serves every data parameter. Otherwise edge parameter p
    // bins data parameter p.
    if (ep != np && ep != 1) return false;
    nBins = int64_t{ArrayElementCountAt(et)} - 1;
  } else {
    // The largest value of every cell; NaN never wins and never seeds it.
    double m = -INFINITY;
    for (int p = 0; p < np; ++p)
      for (int e = 0; e < n; ++e) {
        const double v = ArrayGetValue(st, e, p);
        if (v > m) m = v;
      }
    // Bins start at 0 and are bins wide. A largest value of 9.5 with width 2 gives floor(4.75) + 1
    // = 5 bins, [0,2) to [8,10). Empty or all-NaN data, and width 0, fail the check below.
    const double count = std::floor(m / bins) + 1;
    if (!(count >= 1) || count > INT32_MAX) return false;
    nBins = static_cast<int64_t>(count);
  }
  if (nBins < 1 || nBins > INT32_MAX) return false;
  const int32_t size = static_cast<int32_t>(nBins);
  const std::vector<char> codes(static_cast<size_t>(np), 'L');
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, &size, codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(data, &st) || (edges && !ArrayFind(bins, &et))) return false;

  std::vector<int32_t> counts(static_cast<size_t>(nBins));
  std::vector<double> edge;
  for (int p = 0; p < np; ++p) {
    std::fill(counts.begin(), counts.end(), 0);
    if (edges) {
      const int ep = ArrayParameterCountAt(et) == 1 ? 0 : p;
      edge.resize(static_cast<size_t>(nBins) + 1);
      for (int k = 0; k <= nBins; ++k) edge[static_cast<size_t>(k)] = ArrayGetValue(et, k, ep);
      for (int e = 0; e < n; ++e) {
        const double v = ArrayGetValue(st, e, p);
        // Values outside the first and last edge are skipped, NaN included. The edges are searched
        // as if they were ascending.
        if (!(v >= edge.front() && v <= edge.back())) continue;
        // upper_bound finds the first edge above v, and that edge's index minus one is the bin.
        // With edges 0, 10, 20, the value 0 goes to bin 0 and 10 to bin 1. The value 20 gives
        // index 3, beyond the two bins, and is not counted.
        const auto k = std::upper_bound(edge.begin() + 1, edge.end(), v) - edge.begin();
        if (k <= nBins) ++counts[static_cast<size_t>(k - 1)];
      }
    } else {
      for (int e = 0; e < n; ++e) {
        const double v = ArrayGetValue(st, e, p);
        if (v == NOVALUE) continue;
        const double k = std::floor(v / bins);
        // Negative values, values beyond the last bin, and NaN are skipped.
        if (k >= 0 && k <= static_cast<double>(nBins - 1)) ++counts[static_cast<size_t>(k)];
      }
    }
    for (int k = 0; k < nBins; ++k) ArraySetLong(rt, k, p, counts[static_cast<size_t>(k)]);
  }
  ArrayChanged(rt);
  return true;
}

bool ArrayRepeatOp(Part* parts, int partIndex, double input, int times, int eachElement) {
  ArrayOperationScope scope;
  if (!parts) return false;
  times = std::max(times, 1);
  int st = 0;
  // A value that is not an array id becomes one parameter of times copies. Times below 1 count as
  // 1.
  if (!ArrayFind(input, &st)) {
    const int32_t size = times;
    const char code = 'D';
    const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, 1, &size, &code, false, false, nullptr);
    if (rt < 0) return false;
    for (int e = 0; e < times; ++e) ArraySetValue(rt, e, 0, input);
    ArrayChanged(rt);
    return true;
  }
  const int np = ArrayParameterCountAt(st), nd = ArrayDimensionCountAt(st);
  if (np > 32 || nd > 32 || nd < 1) return false;
  // Its own result on its input would be reshaped under the reading.
  if (parts[partIndex].arraySlots[0] == input) return false;
  std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  // Only the last dimension grows: sizes 3 by 2 with times 3 give 3 by 6.
  const int64_t last = int64_t{sizes.back()} * times;
  if (last > INT32_MAX) return false;
  sizes.back() = static_cast<int32_t>(last);
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, nd, sizes.data(), codes.data(), false,
                                      false, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  const int n = ArrayElementCountAt(st);
  for (int p = 0; p < np; ++p)
    for (int r = 0; r < times; ++r)
      for (int e = 0; e < n; ++e) {
        // eachElement repeats each element in place (a a b b for times 2). Otherwise the whole run
        // repeats (a b a b).
        const int at = eachElement ? e * times + r : r * n + e;
        ArrayCopyElement(rt, at, p, st, e, p);
      }
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}
