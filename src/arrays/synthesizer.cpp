/*
 * Builds arrays from evenly spaced sequences and from pairs of input arrays, and writes each
 * result into slot 0 of the part. SynthSequence turns a sequence's three numbers into a count and
 * a step. Sequences applies it to every sequence, and either synthesizer stops at the first one it
 * rejects. ArraySynthesizerOp lays every combination along one dimension, one parameter per
 * sequence. ArraySynthesizerOp2 uses the counts as the dimension sizes of a single parameter.
 * ArrayOuterProductOp pairs every cell of one array with every cell of another and joins their
 * labels.
 */
#include "arrays/synthesizer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

// Worked counts: start 0, stop 10, step 3 gives trunc(3.33) + 1 = 4 values (0, 3, 6, 9). Start 0,
// count 5, stop 10 gives step 2.5, ending exactly at 10. A count of 1 there gets step 0, so no
// division by zero happens. Start 10, stop 0, step 3 gives -2, which the range check rejects.
bool SynthSequence(const double v[3], int kind, int* count, double* step) {
  double c = 0.0;
  switch (kind) {
    case SYNTH_START_STOP_STEP:
      c = std::trunc((v[1] - v[0]) / v[2]) + 1.0;
      *step = v[2];
      break;
    case SYNTH_START_COUNT_STEP:
      c = std::trunc(v[1]);
      *step = v[2];
      break;
    case SYNTH_START_COUNT_STOP:
      c = std::trunc(v[1]);
      *step = c > 1.0 ? (v[2] - v[0]) / (c - 1.0) : 0.0;
      break;
    default: return false;
  }
  // Checked as a double, before any conversion: a step of 0 gives an
  // infinite or undefined count.
  if (!(c >= 0.0 && c <= INT32_MAX)) return false;
  *count = static_cast<int>(c);
  return true;
}

namespace {

// Numbers are read three per sequence, so sequence p uses numbers[3p] to numbers[3p+2].
bool Sequences(const double numbers[], const int kinds[], int n, std::vector<int32_t>& counts,
               std::vector<double>& steps) {
  counts.assign(static_cast<size_t>(n), 0);
  steps.assign(static_cast<size_t>(n), 0.0);
  for (int p = 0; p < n; ++p)
    if (!SynthSequence(numbers + 3 * p, kinds[p], &counts[static_cast<size_t>(p)], &steps[static_cast<size_t>(p)]))
      return false;
  return true;
}

}  // namespace

bool ArraySynthesizerOp(Part* parts, int partIndex, const double numbers[], const int kinds[],
                        const char codes[], int n) {
  ArrayOperationScope scope;
  if (!parts || !numbers || !kinds || !codes || n < 1 || n > 8) return false;
  std::vector<int32_t> counts;
  std::vector<double> steps;
  if (!Sequences(numbers, kinds, n, counts, steps)) return false;
  // Each count is at most INT32_MAX and the total is checked after every multiplication, so the
  // 64-bit product never overflows before the check. A zero count makes the total 0, which is
  // rejected below.
  int64_t total = 1;
  for (int32_t c : counts) {
    total *= c;
    if (total > INT32_MAX) return false;  // 64-bit, before the store sees it
  }
  if (total < 1) return false;
  const int32_t sizes[1] = {static_cast<int32_t>(total)};
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, n, 1, sizes, codes, false, true, nullptr);
  if (rt < 0) return false;
  // i and r act as an odometer: i[p] is parameter p's position in its sequence and r[p] its
  // running value.
  std::vector<int32_t> i(static_cast<size_t>(n), 0);
  std::vector<double> r(static_cast<size_t>(n), 0.0);
  for (int64_t e = 0; e < total; ++e) {
    for (int p = 0; p < n; ++p) {
      // Restarting from the start number at position 0 drops the rounding built up by repeated
      // addition over the previous lap.
      if (i[static_cast<size_t>(p)] == 0) r[static_cast<size_t>(p)] = numbers[3 * p];
      ArraySetValue(rt, static_cast<int>(e), p, r[static_cast<size_t>(p)]);
    }
    // Parameter 0 advances fastest, and a parameter carries into the next only when it wraps.
    // Counts {2, 3} give (a0,b0), (a1,b0), (a0,b1), (a1,b1), (a0,b2), (a1,b2).
    for (int p = 0; p < n; ++p) {
      ++i[static_cast<size_t>(p)];
      r[static_cast<size_t>(p)] += steps[static_cast<size_t>(p)];
      if (i[static_cast<size_t>(p)] < counts[static_cast<size_t>(p)]) break;
      i[static_cast<size_t>(p)] = 0;
    }
  }
  ArrayChanged(rt);
  return true;
}

bool ArraySynthesizerOp2(Part* parts, int partIndex, const double numbers[], const int kinds[],
                         const char codes[], int n, int fill) {
  ArrayOperationScope scope;
  if (!parts || !numbers || !kinds || !codes || n < 1 || n > 3 || fill < 0 || fill > 3) return false;
  std::vector<int32_t> counts;
  std::vector<double> steps;
  if (!Sequences(numbers, kinds, n, counts, steps)) return false;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, n, counts.data(), codes, false, true, nullptr);
  if (rt < 0) return false;
  const int total = ArrayElementCountAt(rt);
  if (fill < 2) {
    for (int e = 0; e < total; ++e) ArraySetValue(rt, e, 0, fill);
  } else {
    // Running values by repeated addition, the innermost dimension last.
    const int32_t c0 = counts[0];
    // A missing dimension has size 1, and its term is 0 for sums or 1 for products, so it leaves
    // each value unchanged.
    const int32_t c1 = n > 1 ? counts[1] : 1;
    const int32_t c2 = n > 2 ? counts[2] : 1;
    double s0 = numbers[0];
    for (int32_t i = 0; i < c0; ++i, s0 += steps[0]) {
      double s1 = n > 1 ? numbers[3] : (fill == 2 ? 0.0 : 1.0);
      for (int32_t j = 0; j < c1; ++j) {
        double s2 = n > 2 ? numbers[6] : (fill == 2 ? 0.0 : 1.0);
        for (int32_t k = 0; k < c2; ++k) {
          const double v = fill == 2 ? s0 + s1 + s2 : s0 * s1 * s2;
          // Dimension 0 is fastest in flat order. With n = 2, fill 3 and sequences 1, 2 and 10,
          // 20, flat cells 0 to 3 receive 10, 20, 20, 40.
          ArraySetValue(rt, static_cast<int>(i + int64_t{j} * c0 + int64_t{k} * c0 * c1), 0, v);
          if (n > 2) s2 += steps[2];
        }
        if (n > 1) s1 += steps[1];
      }
    }
  }
  ArrayChanged(rt);
  return true;
}

bool ArrayOuterProductOp(Part* parts, int partIndex, const double inputs[2]) {
  ArrayOperationScope scope;
  int at = 0;
  int bt = 0;
  if (!parts || !inputs || !ArrayFind(inputs[0], &at) || !ArrayFind(inputs[1], &bt)) return false;
  const ArrayRecord& a = ArrayRecordAt(at);
  const ArrayRecord& b = ArrayRecordAt(bt);
  const int np = a.parameters;
  const int dims = a.dimensions + b.dimensions;
  if (np != b.parameters || np > 32 || dims < 2 || dims > 32) return false;
  std::vector<int32_t> sizes = a.sizes;
  sizes.insert(sizes.end(), b.sizes.begin(), b.sizes.end());
  std::vector<char> codes(static_cast<size_t>(np));
  for (int p = 0; p < np; ++p)
    codes[static_cast<size_t>(p)] = ArrayCommonType(a.types[static_cast<size_t>(p)], b.types[static_cast<size_t>(p)]);
  const int op = parts[partIndex].choice;
  if (op < 0 || op > 3) return false;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, dims, sizes.data(), codes.data(), true,
                                      true, nullptr);
  // Both inputs are looked up again after the result is prepared, and ra and rb below are fetched
  // afresh. No index or reference taken before ArrayPrepareResultIn is used after it.
  if (rt < 0 || !ArrayFind(inputs[0], &at) || !ArrayFind(inputs[1], &bt)) return false;
  const int na = ArrayElementCountAt(at);
  const int nb = ArrayElementCountAt(bt);
  for (int p = 0; p < np; ++p) {
    int k = 0;
    // A's cells vary fastest, so output cell k = i + j * na. A = [1, 2], B = [10, 20, 30] with
    // choice 0 gives 10, 20, 20, 40, 30, 60.
    for (int j = 0; j < nb; ++j) {
      const double y = ArrayGetValue(bt, j, p);
      for (int i = 0; i < na; ++i, ++k) {
        const double x = ArrayGetValue(at, i, p);
        double v = NOVALUE;
        if (x != NOVALUE && y != NOVALUE) {
          switch (op) {
            case 0: v = x * y; break;
            case 1: v = x + y; break;
            case 2: v = x - y; break;
            default: v = x / y; break;
          }
        }
        ArraySetValue(rt, k, p, v);
      }
    }
  }
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& ra = ArrayRecordAt(at);
  const ArrayRecord& rb = ArrayRecordAt(bt);
  static const char* const signs[4] = {"*", "+", "-", "/"};
  for (int p = 0; p < np; ++p) {
    const char* la = ra.parameterLabels[static_cast<size_t>(p)].text;
    const char* lb = rb.parameterLabels[static_cast<size_t>(p)].text;
    char joined[ARRAY_LABEL_SIZE * 2 + 2];
    // The labels are joined with the operator's sign only when both are non-empty and the result
    // fits below ARRAY_LABEL_SIZE; "x" and "y" with choice 1 give "x+y". Otherwise A's label is
    // used alone.
    if (la[0] && lb[0] && std::strlen(la) + std::strlen(lb) + 1 < ARRAY_LABEL_SIZE) {
      std::snprintf(joined, sizeof joined, "%s%s%s", la, signs[op], lb);
    } else {
      std::snprintf(joined, sizeof joined, "%s", la);
    }
    ArraySetLabelText(r.parameterLabels[static_cast<size_t>(p)], joined);
  }
  for (int d = 0; d < ra.dimensions; ++d)
    ArraySetLabelText(r.dimensionLabels[static_cast<size_t>(d)], ra.dimensionLabels[static_cast<size_t>(d)].text);
  for (int d = 0; d < rb.dimensions; ++d)
    ArraySetLabelText(r.dimensionLabels[static_cast<size_t>(ra.dimensions + d)], rb.dimensionLabels[static_cast<size_t>(d)].text);
  ArrayChanged(rt);
  return true;
}
