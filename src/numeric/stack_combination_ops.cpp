/*
 * Holds three array operations that write a part's slot 0. The first is a Memory Stack mirror
 * changed in place, the second a table of combinations built by stepping an index set, and the
 * third Bezier samples over numbers or arrays. Each opens an ArrayOperationScope first and, on
 * success, ends with ArrayChanged. The combination count is computed separately so that the
 * permute can refuse sizes before it allocates.
 */
#include "numeric/stack_combination_ops.h"

#include <cstdio>
#include <vector>

#include "arrays/array_messages.h"
#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

bool MemoryStackArrayOp(Part* parts, int partIndex, bool push, bool pop, double value, double* popped) {
  ArrayOperationScope scope;
  if (!parts || (!push && !pop)) return false;
  Part& part = parts[partIndex];
  int t = -1;
  const bool have = ArrayFind(part.arraySlots[0], &t);
  if (pop) {
    // *popped is set to NOVALUE before any check, so every early return leaves that value.
    if (popped) *popped = NOVALUE;
    if (!have) return false;
    const int n = ArrayElementCountAt(t);
    // An empty stack array pops nothing: *popped stays NOVALUE and the call still succeeds.
    if (n > 0) {
      double* cells = ArrayParameterDataAs<double>(t, 0);
      // LIFO shifts every element down one before the array shrinks, dropping element 0; FIFO just
      // drops the last element.
      if (part.choice == 0) {
        if (popped) *popped = cells[0];
        for (int e = 0; e + 1 < n; ++e) cells[e] = cells[e + 1];
      } else if (popped) {
        *popped = cells[n - 1];
      }
      const int32_t size = n - 1;
      const char code = 'D';
      if (!ArrayResize(t, 1, 1, &size, &code)) return false;
    }
  }
  if (push) {
    if (!have) {
      const int32_t one = 1;
      const char code = 'D';
      if (!ArrayNewPartArray(parts, partIndex, 0, 1, 1, &one, &code) || !ArrayFind(part.arraySlots[0], &t))
        return false;
    } else {
      const int n = ArrayElementCountAt(t);
      const int32_t size = n + 1;
      const char code = 'D';
      if (!ArrayResize(t, 1, 1, &size, &code)) return false;
      double* cells = ArrayParameterDataAs<double>(t, 0);
      // Elements shift up starting from the top, so none is overwritten before it moves, and
      // element 0 is freed for the new value.
      for (int e = n; e > 0; --e) cells[e] = cells[e - 1];
    }
    ArraySetValue(t, 0, 0, value);
  }
  ArrayChanged(t);
  return true;
}

int64_t ArrayCombinationCount(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0;
  // Using the smaller of k and n - k shortens the loop without changing the count.
  if (k > n - k) k = n - k;
  // C(n, i) = C(n, i - 1) * (n - k + i) / i stays whole at every step.
  __int128 c = 1;
  for (int i = 1; i <= k; ++i) {
    // For C(5, 2), c goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10. Because c stays at most INT32_MAX,
    // the 128-bit product cannot overflow before the check.
    c = c * (n - k + i) / i;
    if (c > INT32_MAX) return -1;
  }
  return static_cast<int64_t>(c);
}

bool ArrayPermuteOp(Part* parts, int partIndex, double input, int k) {
  ArrayOperationScope scope;
  if (!parts) return false;
  Part& part = parts[partIndex];
  int st = 0;
  if (!ArrayFind(input, &st)) {
    int old = 0;
    // A non-array input also deletes the previous result, so slot 0 no longer names a stale array.
    if (ArrayFind(part.arraySlots[0], &old)) ArrayDelete(old);
    part.arraySlots[0] = 0.0;
    return false;
  }
  const int n = ArrayElementCountAt(st);
  char text[160];
  if (k < 1 || k > n || ArrayParameterCountAt(st) < 1) {
    std::snprintf(text, sizeof text, "Array Permute: a group size of %d cannot be drawn from %d elements.", k, n);
    ArrayPostError(text);
    return false;
  }
  const int64_t count = ArrayCombinationCount(n, k);
  const char code = ArrayTypeCodeAt(st, 0);
  // The result holds k elements per combination: element c * k + j is member j of combination c.
  const int32_t sizes[2] = {k, static_cast<int32_t>(count < 0 ? 0 : count)};
  if (count < 0 || !ArrayShapeFits(1, 2, sizes, &code)) {
    std::snprintf(text, sizeof text, "Array Permute: too many combinations of %d from %d elements.", k, n);
    ArrayPostError(text);
    return false;
  }
  // Its own result on its input would be reshaped under the reading.
  if (part.arraySlots[0] == input) return false;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, 2, sizes, &code, true, true, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  std::vector<int> idx(static_cast<size_t>(k));
  for (int j = 0; j < k; ++j) idx[static_cast<size_t>(j)] = j;
  for (int64_t c = 0; c < count; ++c) {
    for (int j = 0; j < k; ++j)
      ArrayCopyElement(rt, static_cast<int>(c * k + j), 0, st, idx[static_cast<size_t>(j)], 0);
    // Next index set in lexicographic order.
    int j = k - 1;
    while (j >= 0 && idx[static_cast<size_t>(j)] == n - k + j) --j;
    if (j < 0) break;
    ++idx[static_cast<size_t>(j)];
    // Indices after the raised one restart as a run just above it, so each set stays increasing.
    for (int i = j + 1; i < k; ++i) idx[static_cast<size_t>(i)] = idx[static_cast<size_t>(i - 1)] + 1;
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& in = ArrayRecordAt(st);
  // The parameter label comes from the input's first dimension label, or is empty when the input
  // has no dimensions.
  ArraySetLabelText(r.parameterLabels[0], in.dimensions > 0 ? in.dimensionLabels[0].text : "");
  ArrayChanged(rt);
  return true;
}

double BezierValue(const double p[4], double t, int order) {
  const double u = 1 - t;
  switch (order) {
    case 0: return u * p[0] + t * p[1];
    case 1: return u * u * p[0] + 2 * u * t * p[1] + t * t * p[2];
    default: return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
  }
}

bool BezierArrayOp(const double p[4], double t, Part* parts, int partIndex, int order) {
  ArrayOperationScope scope;
  if (!parts || !p) return false;
  int np = -1;
  for (int i = 0; i < 4; ++i) {
    int ct = 0;
    if (!ArrayFind(p[i], &ct)) continue;
    const int c = ArrayParameterCountAt(ct);
    // Array control points must agree in parameter count; when none is an array, one coordinate is
    // computed.
    if (np >= 0 && c != np) return false;
    np = c;
  }
  if (np < 0) np = 1;
  if (np >= 32 || np < 1) return false;
  int tt = -1;
  const bool tArray = ArrayFind(t, &tt);
  const int n = tArray ? ArrayElementCountAt(tt) : 1;
  const std::vector<char> codes(static_cast<size_t>(np), 'D');
  const int32_t size = n;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, &size, codes.data(), true, true, nullptr);
  if (rt < 0 || (tArray && !ArrayFind(t, &tt))) return false;
  // Control point coordinates, read once.
  std::vector<double> c(4 * static_cast<size_t>(np));
  for (int i = 0; i < 4; ++i) {
    int ct = 0;
    const bool isArray = ArrayFind(p[i], &ct);
    for (int q = 0; q < np; ++q)
      c[static_cast<size_t>(i * np + q)] =
          isArray ? (ArrayElementCountAt(ct) > 0 ? ArrayGetValue(ct, 0, q) : 0.0) : p[i];
  }
  for (int e = 0; e < n; ++e) {
    const double s = tArray ? ArrayGetValue(tt, e, 0) : t;
    for (int q = 0; q < np; ++q) {
      const double cq[4] = {c[static_cast<size_t>(q)], c[static_cast<size_t>(np + q)],
                            c[static_cast<size_t>(2 * np + q)], c[static_cast<size_t>(3 * np + q)]};
      bool missing = s == NOVALUE;
      // Only the control points this order uses are checked, so a NOVALUE in an unused one does
      // not blank the result.
      for (int k = 0; k <= (order == 0 ? 1 : order == 1 ? 2 : 3); ++k) missing = missing || cq[k] == NOVALUE;
      ArraySetValue(rt, e, q, missing ? NOVALUE : BezierValue(cq, s, order));
    }
  }
  ArrayChanged(rt);
  return true;
}
