/*
 * Runs three array operations that each read an input array named by a pin value and write a
 * result into the part's slot 0. Each finds the input, checks its shape and has Prepare build slot
 * 0 with the chosen types and sizes. It then fills the result element by element, copies labels
 * from the input and announces the change with ArrayChanged. The spline operation borrows a
 * temporary SplineSet, with x and y as its two curves, and frees it before returning.
 */
#include "numeric/spline_array_ops.h"

#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "numeric/spline.h"

namespace {

// Slot 0 as (codes, sizes), cleared unless reused; the input looked up again.
int Prepare(Part* parts, int partIndex, double input, const std::vector<char>& codes,
            const std::vector<int32_t>& sizes, int* st) {
  if (parts[partIndex].arraySlots[0] == input) return -1;  // its own result would be read while rewritten
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(), true, true, nullptr);
  // The input's index is taken afresh after slot 0 is prepared; if the input can no longer be
  // found, the operation fails.
  if (rt < 0 || !ArrayFind(input, st)) return -1;
  return rt;
}

void CopyFirstDimensionLabel(int rt, int st) {
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& s = ArrayRecordAt(st);
  if (r.dimensions > 0 && s.dimensions > 0) ArraySetLabelText(r.dimensionLabels[0], s.dimensionLabels[0].text);
}

// Parameter labels and the first dimension label from the input, then the
// change is announced.
bool FinishWithLabels(int rt, int st) {
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& s = ArrayRecordAt(st);
  // Labels are copied only up to the smaller of the two parameter counts.
  for (size_t p = 0; p < static_cast<size_t>(r.parameters) && p < static_cast<size_t>(s.parameters); ++p)
    ArraySetLabelText(r.parameterLabels[p], s.parameterLabels[p].text);
  CopyFirstDimensionLabel(rt, st);
  ArrayChanged(rt);
  return true;
}

}  // namespace

bool ArraySplineOp(Part* parts, int partIndex, int arrayPin, int countPin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double input = ArrayPinValue(parts, partIndex, arrayPin);
  int st = 0;
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) != 1) return false;
  const int m = ArrayElementCountAt(st), np = ArrayParameterCountAt(st);
  const int n = ArrayTruncToLong(ArrayPinValue(parts, partIndex, countPin));
  if (m < 2 || n < 2 || n > 1000 || np < 2 || np > 3) return false;
  const std::vector<char> codes = {ArrayTypeCodeAt(st, 0), ArrayTypeCodeAt(st, 1)};
  const int rt = Prepare(parts, partIndex, input, codes, {n + 1}, &st);
  if (rt < 0) return false;
  // x and y are two separate curves over point number, so the resampled path can double back in x.
  SplineSet* set = SplineSetNew(m, 2);
  if (!set) return false;
  for (int e = 0; e < m; ++e) {
    const double y[2] = {ArrayGetValue(st, e, 0), ArrayGetValue(st, e, 1)};
    SplineSetSetPoint(set, e + 1, y);
  }
  // Sample 0 is copied from point 0 rather than evaluated.
  for (int p = 0; p < 2; ++p) ArraySetValue(rt, 0, p, ArrayGetValue(st, 0, p));
  // Samples run over the point index up to m: with m = 5 and n = 4, step is 1 and t takes 2, 3, 4
  // and 5 after sample 0.
  const double step = static_cast<double>(m - 1) / n;
  double t = 1.0;
  for (int e = 1; e <= n; ++e) {
    t += step;
    double out[2] = {0.0, 0.0};
    SplineSetEval(set, t, out);
    for (int p = 0; p < 2; ++p) ArraySetValue(rt, e, p, out[p]);
  }
  SplineSetFree(set);
  CopyFirstDimensionLabel(rt, st);
  ArrayChanged(rt);
  return true;
}

bool ArrayIntegrateOp(Part* parts, int partIndex, int pin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const int mode = parts[partIndex].choice;
  const double input = ArrayPinValue(parts, partIndex, pin);
  int st = 0;
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) != 1) return false;
  const int np = ArrayParameterCountAt(st), m = ArrayElementCountAt(st);
  if (mode == INTEGRATE_X_VS_Y && np != 2) return false;
  std::vector<char> codes = ArrayRecordAt(st).types;
  // This mode keeps a single output parameter, the integral, with the input's first type.
  if (mode == INTEGRATE_X_VS_Y) codes.resize(1);
  const int rt = Prepare(parts, partIndex, input, codes, {m}, &st);
  if (rt < 0) return false;
  if (mode == INTEGRATE_SQUARE || mode == INTEGRATE_LINEAR) {
    for (int p = 0; p < np; ++p) {
      double sum = 0.0, before = 0.0;
      for (int e = 0; e < m; ++e) {
        const double v = ArrayGetValue(st, e, p);
        // Rectangles add each value. Trapezoids average it with the previous value, which starts
        // at 0, so the first term is half the first value.
        sum += mode == INTEGRATE_SQUARE ? v : (before + v) / 2;
        before = v;
        ArraySetValue(rt, e, p, sum);
      }
    }
  } else if (mode == INTEGRATE_X_VS_Y && m > 0) {
    double sum = 0.0;
    // The step before element 0 is taken equal to the first real step: x = 1, 3 gives before = -1,
    // so element 0 adds y0 * 2. A single element gives before = x0 and a zero step.
    double before = m > 1 ? 2 * ArrayGetValue(st, 0, 0) - ArrayGetValue(st, 1, 0) : ArrayGetValue(st, 0, 0);
    for (int e = 0; e < m; ++e) {
      const double x = ArrayGetValue(st, e, 0);
      sum += ArrayGetValue(st, e, 1) * (x - before);
      before = x;
      ArraySetValue(rt, e, 0, sum);
    }
  }
  return FinishWithLabels(rt, st);
}

bool ArrayDifferentiateOp(Part* parts, int partIndex, int pin) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double input = ArrayPinValue(parts, partIndex, pin);
  int st = 0;
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) >= 3) return false;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const int rt = Prepare(parts, partIndex, input, codes, sizes, &st);
  if (rt < 0) return false;
  // An input with no dimensions leaves nx and ny at 0, so nothing is written before the labels.
  const int nx = sizes.empty() ? 0 : sizes[0];
  const int np = static_cast<int>(codes.size());
  if (sizes.size() == 1) {
    for (int p = 0; p < np; ++p)
      for (int x = 0; x < nx; ++x)
        ArraySetValue(rt, x, p, x > 0 ? ArrayGetValue(st, x, p) - ArrayGetValue(st, x - 1, p) : 0.0);
    return FinishWithLabels(rt, st);
  }
  // Two passes: the difference along y, stored in the result (so it takes
  // the element type), then the difference of that along x, in place from
  // the last x down so that each cell still reads its neighbour's pass-1
  // value. Together: the mixed second difference, a plain difference along
  // y in column x = 0 and 0 in row y = 0.
  const int ny = sizes.size() == 2 ? sizes[1] : 0;
  for (int p = 0; p < np; ++p) {
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const int e = x + nx * y;
        ArraySetValue(rt, e, p, y > 0 ? ArrayGetValue(st, e, p) - ArrayGetValue(st, e - nx, p) : 0.0);
      }
    for (int y = 0; y < ny; ++y)
      for (int x = nx - 1; x > 0; --x) {
        const int e = x + nx * y;
        ArraySetValue(rt, e, p, ArrayGetValue(rt, e, p) - ArrayGetValue(rt, e - 1, p));
      }
  }
  return FinishWithLabels(rt, st);
}
