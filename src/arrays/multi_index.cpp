/*
 * Reads and writes cells of arrays addressed by one index per dimension. Each array id is turned
 * into a table index with ArrayFind, and cells are reached through ArrayGetValue, ArraySetValue
 * and ArrayCopyElement. Positions are flattened with the first dimension fastest, and the writers
 * finish with ArrayChanged on the table they touched. Coordinate reads share one scheme: clip and
 * round modes truncate to a single cell, interpolate mode blends neighbouring cells through
 * ArrayLerpCorners, and the probe modes search an ellipse. ArrayGetValueOp may create its result
 * array in the part's slot 0, so it looks its inputs up again after that creation.
 */
#include "arrays/multi_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"

namespace {

// Any flat index outside the array comes back as 0 from ArrayFlatIndex, so callers check each
// index against its size before using this.
inline int FlatOf(int t, const int indices[]) {
  const ArrayRecord& r = ArrayRecordAt(t);
  return ArrayFlatIndex(r.dimensions, r.elementCount, r.sizes.data(), indices);
}

// Index of a coordinate by mode 0, 1 or 2 (truncation toward zero).
inline int IndexOf(double c, int mode) {
  // Round mode adds just under one half before truncating. For example, 2.6 becomes 3.0999… and
  // gives 3, while 2.5 becomes 2.9999… and stays 2. Because truncation goes toward zero, -0.4
  // gives index 0 in either mode, so slightly negative coordinates are accepted.
  if (mode == ARRAY_ROUND_INPUT) c += 0.499999999999;
  return ArrayTruncToLong(c);
}

inline bool InRange(int i, int size) { return i >= 0 && i < size; }
// This is a continuous range from 0 to size-1. A size of 1 admits only 0.0, and a size of 0 admits
// nothing.
inline bool CoordInRange(double c, int size) { return c >= 0.0 && c <= size - 1.0; }

// The storing mode rule: false when the cell is to stay as it is.
bool Combine(int mode, double old, double v, double* result) {
  const bool oldNone = old == NOVALUE;
  switch (mode) {
    case ARRAY_STORE_DATA:
      *result = v;
      return true;
    case ARRAY_STORE_MINIMUM:
      if (oldNone || v < old) {
        *result = v;
        return true;
      }
      return false;
    case ARRAY_STORE_MAXIMUM:
      if (oldNone || v > old) {
        *result = v;
        return true;
      }
      return false;
    case ARRAY_STORE_COUNT:
      if (v == NOVALUE) return false;
      *result = oldNone ? 1.0 : old + 1.0;
      return true;
    case ARRAY_STORE_SUM:
      *result = oldNone ? v : old + v;
      return true;
    case ARRAY_STORE_SUM_SQUARES:
      *result = oldNone ? v * v : old + v * v;
      return true;
    case ARRAY_STORE_SUM_CUBES:
      *result = oldNone ? v * v * v : old + v * v * v;
      return true;
    default:
      return false;
  }
}

// The cell is read first and written only when Combine accepts the value, so a minimum or maximum
// that does not improve leaves the cell untouched.
void StoreCombined(int t, int e, int p, int mode, double v) {
  double result = 0.0;
  if (Combine(mode, ArrayGetValue(t, e, p), v, &result)) ArraySetValue(t, e, p, result);
}

}  // namespace

// With sizes {3,4} and indices {2,1}, the flat index is 2 + 1·3 = 5.
int ArrayFlatIndex(int dimensions, int elementCount, const int32_t sizes[], const int indices[]) {
  int64_t e = 0;
  int64_t stride = 1;
  for (int d = 0; d < dimensions; ++d) {
    e += static_cast<int64_t>(indices[d]) * stride;
    stride *= sizes[d];
    // Callers check indices first; these caps only keep wild ones from
    // overflowing the sum.
    if (stride > INT32_MAX) stride = int64_t{INT32_MAX} + 1;
    if (e > (int64_t{1} << 61) || e < -(int64_t{1} << 61)) return 0;
  }
  // Any result outside the array folds to 0, which cannot be told apart from a real element 0.
  return (e >= 0 && e < elementCount) ? static_cast<int>(e) : 0;
}

// Peels off one index per dimension by remainder and quotient. For element 5 with sizes {3,4}: 5 %
// 3 = 2, then 5 / 3 = 1, and 1 % 4 = 1, giving {2,1}. A dimension of size 0 yields index 0.
bool ArrayIndicesOf(int dimensions, int elementCount, const int32_t sizes[], int element,
                    int indices[]) {
  if (element < 0 || element >= elementCount) {
    for (int d = 0; d < dimensions; ++d) indices[d] = 0;
    return false;
  }
  int rest = element;
  for (int d = 0; d < dimensions; ++d) {
    indices[d] = sizes[d] > 0 ? rest % sizes[d] : 0;
    rest = sizes[d] > 0 ? rest / sizes[d] : 0;
  }
  return true;
}

double ArrayGet2D(int t, int i, int j, int param) {
  if (t < 0 || t >= ArrayListCount()) return ArrayGetValue(t, 0, param);
  // Only two-dimensional arrays are read; any other shape gives 0.0. i and j are not range-checked
  // here, so a pair outside the array reads element 0 through FlatOf.
  if (ArrayRecordAt(t).dimensions != 2) return 0.0;
  const int indices[2] = {i, j};
  return ArrayGetValue(t, FlatOf(t, indices), param);
}

bool ArraySetAtIndices(double value, const int indices[], int param, double v) {
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return false;
  const ArrayRecord& r = ArrayRecordAt(static_cast<int>(t));
  for (int d = 0; d < r.dimensions; ++d)
    if (!InRange(indices[d], r.sizes[static_cast<size_t>(d)])) return false;
  // param is counted from 1 here and turned into a 0-based parameter for ArraySetValue.
  if (param < 1 || param > r.parameters) return false;
  ArraySetValue(static_cast<int>(t), FlatOf(static_cast<int>(t), indices), param - 1, v);
  ArrayChanged(static_cast<int>(t));
  return true;
}

void ArraySetAt3(double value, int i0, int i1, int i2, int param, double v) {
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return;
  // Dimensions past the third are taken at index 0.
  int indices[ARRAY_MAX_OP_DIMS] = {i0, i1, i2};
  // Arrays with more dimensions than the index buffer holds are skipped without writing anything.
  if (ArrayRecordAt(static_cast<int>(t)).dimensions > ARRAY_MAX_OP_DIMS) return;
  ArraySetAtIndices(value, indices, param, v);
}

// Point lists keep a fixed length: the last element is shifted out and lost. pos runs from 1 to
// count, so nothing can be inserted before element 0.
bool ArrayInsertPoint(double value, int pos, double x, double y) {
  ArrayOperationScope scope;
  uint32_t u = 0;
  if (!ArrayFind(value, &u)) return false;
  const int t = static_cast<int>(u);
  const ArrayRecord& r = ArrayRecordAt(t);
  const int count = r.elementCount;
  if (pos < 1 || pos > count) return false;
  for (int p = 0; p < r.parameters; ++p)
    for (int e = count - 2; e >= pos; --e) ArrayCopyElement(t, e + 1, p, t, e, p);
  ArraySetValue(t, pos, 0, x);
  ArraySetValue(t, pos, 1, y);
  ArrayChanged(t);
  return true;
}

// Shifting runs upward over pos..count-2. The last element keeps its old value, so it appears
// twice. With count 5 and pos 1, elements 2→1, 3→2 and 4→3 are copied.
bool ArrayDeletePoint(double value, int pos) {
  ArrayOperationScope scope;
  uint32_t u = 0;
  if (!ArrayFind(value, &u)) return false;
  const int t = static_cast<int>(u);
  const ArrayRecord& r = ArrayRecordAt(t);
  const int count = r.elementCount;
  if (pos < 0 || pos >= count) return false;
  for (int p = 0; p < r.parameters; ++p)
    for (int e = pos; e <= count - 2; ++e) ArrayCopyElement(t, e, p, t, e + 1, p);
  ArrayChanged(t);
  return true;
}

bool ArrayStoreValues(double target, double index, double values, int mode, int paramMode) {
  ArrayOperationScope scope;
  uint32_t tu = 0;
  if (!ArrayFind(target, &tu)) return false;
  const int t = static_cast<int>(tu);
  const ArrayRecord& tr = ArrayRecordAt(t);
  if (tr.dimensions > ARRAY_MAX_OP_DIMS) return false;

  double gathered[ARRAY_MAX_OP_DIMS];
  int valueCount = 0;
  bool copyText = false;
  uint32_t vu = 0;
  // The values are gathered in one of four ways. A plain number gives one value. An array with two
  // or more parameters gives its first element's parameters. A one-parameter list gives its first
  // elements. A single text cell is copied whole. Gathering is capped by the target's parameter
  // count.
  const bool valuesIsArray = ArrayFind(values, &vu);
  const int v = static_cast<int>(vu);
  if (paramMode != 1) {
    if (!valuesIsArray) {
      gathered[valueCount++] = values;
    } else {
      const ArrayRecord& vr = ArrayRecordAt(v);
      if (vr.parameters >= 2) {
        valueCount = std::min({static_cast<int>(vr.parameters), ARRAY_MAX_OP_DIMS,
                               static_cast<int>(tr.parameters)});
        // An empty values array gathers nothing. The call still reports success and marks the
        // target changed.
        if (vr.elementCount < 1) valueCount = 0;
        for (int i = 0; i < valueCount; ++i) gathered[i] = ArrayGetValue(v, 0, i);
      } else if (vr.parameters == 1 && vr.elementCount >= 2) {
        valueCount = std::min({vr.elementCount, ARRAY_MAX_OP_DIMS, static_cast<int>(tr.parameters)});
        for (int i = 0; i < valueCount; ++i) gathered[i] = ArrayGetValue(v, i, 0);
      } else if (vr.parameters == 1 && vr.elementCount == 1 && ArrayIsTextCode(vr.types[0])) {
        copyText = true;
      }
    }
  }

  int indices[ARRAY_MAX_OP_DIMS] = {};
  uint32_t iu = 0;
  if (ArrayFind(index, &iu)) {
    // In paramMode 1 the index names a parameter, so it must be a plain number.
    if (paramMode == 1) return false;
    const int it = static_cast<int>(iu);
    const int n = std::min(ArrayRecordAt(it).elementCount, ARRAY_MAX_OP_DIMS);
    if (n >= 2)
      for (int i = 0; i < n; ++i) indices[i] = ArrayGetInt(it, i, 0);
  } else {
    // A plain-number index only sets the first dimension; the remaining indices stay 0.
    indices[0] = ArrayTruncToLong(index);
  }

  if (paramMode == 0) {
    for (int d = 0; d < tr.dimensions; ++d)
      if (!InRange(indices[d], tr.sizes[static_cast<size_t>(d)])) return false;
  } else if (paramMode == 1) {
    // In paramMode 1, indices[0] is a 0-based parameter number of the target.
    if (!InRange(indices[0], tr.parameters)) return false;
  } else {
    return false;
  }

  // Element e of the values' parameter 0 is combined into element e of the chosen parameter. Extra
  // value elements are ignored.
  if (paramMode == 1) {
    // The values must cover every element of the target.
    if (!valuesIsArray || ArrayRecordAt(v).parameters < 1 ||
        ArrayRecordAt(v).elementCount < tr.elementCount)
      return false;
    for (int e = 0; e < tr.elementCount; ++e)
      StoreCombined(t, e, indices[0], mode, ArrayGetValue(v, e, 0));
  } else {
    const int flat = FlatOf(t, indices);
    if (copyText) {
      // Text is copied as it is, and the storing mode is not applied.
      ArrayCopyElement(t, flat, 0, v, 0, 0);
    } else {
      // Gathered value i goes into parameter i of the addressed cell. For example, a
      // three-parameter values array stored into a two-parameter target fills parameters 0 and 1.
      for (int i = 0; i < valueCount; ++i) StoreCombined(t, flat, i, mode, gathered[i]);
    }
  }
  ArrayChanged(t);
  return true;
}

// Fills the array in the part's slot 0 from source. A number is written to every cell. A
// multi-parameter source is copied parameter by parameter, and a one-element source is spread over
// every target element. A one-parameter list has its only parameter copied into each target
// parameter, up to the shorter length. A one-parameter, one-element source copies nothing but
// still reports success.
bool ArrayDataStoreCopyOp(Part* parts, int partIndex, double source) {
  ArrayOperationScope scope;
  if (!parts) return false;
  uint32_t tu = 0;
  if (!ArrayFind(parts[partIndex].arraySlots[0], &tu)) return false;
  const int t = static_cast<int>(tu);
  const ArrayRecord& tr = ArrayRecordAt(t);
  uint32_t su = 0;
  if (ArrayFind(source, &su)) {
    const int s = static_cast<int>(su);
    const ArrayRecord& sr = ArrayRecordAt(s);
    const int n = std::min(tr.elementCount, sr.elementCount);
    if (sr.parameters >= 2) {
      const int np = std::min(tr.parameters, sr.parameters);
      for (int p = 0; p < np; ++p) {
        if (sr.elementCount == 1) {
          for (int e = 0; e < tr.elementCount; ++e) ArrayCopyElement(t, e, p, s, 0, p);
        } else {
          for (int e = 0; e < n; ++e) ArrayCopyElement(t, e, p, s, e, p);
        }
      }
    } else if (sr.parameters == 1 && sr.elementCount >= 2) {
      for (int p = 0; p < tr.parameters; ++p)
        for (int e = 0; e < n; ++e) ArrayCopyElement(t, e, p, s, e, 0);
    }
  } else {
    for (int p = 0; p < tr.parameters; ++p)
      for (int e = 0; e < tr.elementCount; ++e) ArraySetValue(t, e, p, source);
  }
  ArrayChanged(t);
  return true;
}

double ArrayGetClamped(double value, int element, int param) {
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return 0.0;
  const ArrayRecord& r = ArrayRecordAt(static_cast<int>(t));
  if (r.elementCount < 1 || r.parameters < 1) return 0.0;  // no edge cell to show
  // Out-of-range requests read the nearest edge cell; for example, element -3 reads element 0.
  element = std::clamp(element, 0, r.elementCount - 1);
  param = std::clamp(param, 0, r.parameters - 1);
  return ArrayGetValue(static_cast<int>(t), element, param);
}

double LerpNoValue(double t, double a, double b) {
  // The exact endpoints return one side unchanged, so a NOVALUE on the side with zero weight does
  // not spoil the result.
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  if (a == NOVALUE || b == NOVALUE) return NOVALUE;
  return (1.0 - t) * a + t * b;
}

// Recurses over dimension k-1. a is the blend at base, and b is the blend one step further in that
// dimension. b is read only when the fraction is nonzero, so a coordinate exactly on the last
// index never reads past the edge. In one dimension with base {2} and frac {0.25}, the result is
// 0.75·cell2 + 0.25·cell3. At most 2^k cells are read, and base is bumped and then restored.
double ArrayLerpCorners(int t, int param, int base[], const double frac[], int k) {
  if (k <= 0) return ArrayGetValue(t, FlatOf(t, base), param);
  const double a = ArrayLerpCorners(t, param, base, frac, k - 1);
  const double f = frac[k - 1];
  double b = a;
  if (f != 0.0) {
    ++base[k - 1];
    b = ArrayLerpCorners(t, param, base, frac, k - 1);
    --base[k - 1];
  }
  return LerpNoValue(f, a, b);
}

bool ArrayInterpolate(double value, const double coords[], int mode, int param, double* out) {
  ArrayOperationScope scope;
  uint32_t u = 0;
  if (!ArrayFind(value, &u)) return false;
  const int t = static_cast<int>(u);
  const ArrayRecord& r = ArrayRecordAt(t);
  // param is counted from 1. The dimension count must stay strictly below the buffer size.
  if (param < 1 || param > r.parameters || r.dimensions >= ARRAY_MAX_OP_DIMS) return false;
  const int nd = r.dimensions;
  int indices[ARRAY_MAX_OP_DIMS] = {};
  double frac[ARRAY_MAX_OP_DIMS] = {};
  // Clip and round modes read the single truncated cell and do no blending.
  if (mode == ARRAY_CLIP_INPUT || mode == ARRAY_ROUND_INPUT) {
    for (int d = 0; d < nd; ++d) {
      indices[d] = IndexOf(coords[d], mode);
      if (!InRange(indices[d], r.sizes[static_cast<size_t>(d)])) return false;
    }
    *out = ArrayGetValue(t, FlatOf(t, indices), param - 1);
    return true;
  }
  if (mode != ARRAY_INTERPOLATE) return false;
  for (int d = 0; d < nd; ++d) {
    if (!CoordInRange(coords[d], r.sizes[static_cast<size_t>(d)])) return false;
    indices[d] = IndexOf(coords[d], mode);
    // For example, coordinate 2.5 on a size-4 dimension gives base 2 and fraction 0.5, while 3.0
    // gives base 3 and fraction 0.
    frac[d] = coords[d] - indices[d];
  }
  *out = ArrayLerpCorners(t, param - 1, indices, frac, nd);
  return true;
}

bool ArrayInterpolateAt3(double value, double c0, double c1, double c2, int mode, int param,
                         double* out) {
  // Dimensions past the third are taken at coordinate 0.
  const double coords[ARRAY_MAX_OP_DIMS] = {c0, c1, c2};
  return ArrayInterpolate(value, coords, mode, param, out);
}

// Two passes feed take(). The first samples the ellipse outline at steps of a tenth of a turn,
// interpolating any sample that falls inside the array. The second reads each whole cell strictly
// inside the ellipse. Mode ARRAY_PROBE_ABOVE keeps the largest value and any other mode the
// smallest. If no sample lands inside the array, the result is NOVALUE.
double ArrayProbeEllipse(int t, const double centre[2], int mode, int param, double rx,
                         double ry) {
  const ArrayRecord& r = ArrayRecordAt(t);
  if (r.dimensions != 2) return 0.0;
  const int s0 = r.sizes[0];
  const int s1 = r.sizes[1];
  const double cx = centre[0];
  const double cy = centre[1];
  if (!CoordInRange(cx, s0) || !CoordInRange(cy, s1)) return 0.0;
  bool found = false;
  double best = NOVALUE;
  auto take = [&](double sample) {
    // The first sample is always taken, whatever its value.
    if (!found || (mode == ARRAY_PROBE_ABOVE ? sample > best : sample < best)) best = sample;
    found = true;
  };
  for (double a = 0.0; a < 6.283185307179586; a += 0.6283185307179586) {
    const double x = cx + rx * std::cos(a);
    const double y = cy + ry * std::sin(a);
    if (CoordInRange(x, s0) && CoordInRange(y, s1)) {
      int base[2] = {ArrayTruncToLong(x), ArrayTruncToLong(y)};
      const double frac[2] = {x - base[0], y - base[1]};
      take(ArrayLerpCorners(t, param, base, frac, 2));
    }
  }
  // Only whole positions inside the array are visited, however large the radii.
  const double i0 = std::max(std::ceil(cx - rx), 0.0);
  const double i1 = std::min(std::floor(cx + rx), s0 - 1.0);
  const double j0 = std::max(std::ceil(cy - ry), 0.0);
  const double j1 = std::min(std::floor(cy + ry), s1 - 1.0);
  if (i0 <= i1 && j0 <= j1) {
    for (int i = static_cast<int>(i0); i <= static_cast<int>(i1); ++i)
      for (int j = static_cast<int>(j0); j <= static_cast<int>(j1); ++j) {
        const double dx = cx - i;
        const double dy = cy - j;
        // The test is strict. With centre (2,2) and both radii 1, only cell (2,2) passes, because
        // (1,2) gives exactly 1.0. The edge points are covered by the outline samples instead.
        if (dx * dx / (rx * rx) + dy * dy / (ry * ry) < 1.0) {
          const int at[2] = {i, j};
          take(ArrayGetValue(t, FlatOf(t, at), param));
        }
      }
  }
  return found ? best : NOVALUE;
}

// param is counted from 0. With a plain-number index, the source must be one-dimensional, and a
// numeric value is returned directly in out. With an index array, each element holds one
// coordinate per source dimension. The results then go into a slot-0 array shaped like the index
// array, with one parameter of the source's type, and out receives that array's id.
bool ArrayGetValueOp(Part* parts, int partIndex, double source, double index, int mode, int param,
                     double rx, double ry, double* out) {
  ArrayOperationScope scope;
  uint32_t su = 0;
  if (!parts || !ArrayFind(source, &su)) return false;
  int s = static_cast<int>(su);
  {
    const ArrayRecord& sr = ArrayRecordAt(s);
    if (param < 0 || param >= sr.parameters || sr.dimensions >= ARRAY_MAX_OP_DIMS) return false;
  }
  if (mode < ARRAY_CLIP_INPUT || mode > ARRAY_PROBE_BELOW) return false;
  const char code = ArrayRecordAt(s).types[static_cast<size_t>(param)];
  const bool text = ArrayIsTextCode(code);
  const int sourceDims = ArrayRecordAt(s).dimensions;

  uint32_t iu = 0;
  const bool indexIsArray = ArrayFind(index, &iu);
  int it = static_cast<int>(iu);
  std::vector<int32_t> resultSizes;
  bool withResult = false;
  if (indexIsArray) {
    const ArrayRecord& ir = ArrayRecordAt(it);
    // For example, a two-dimensional source needs index elements of two parameters, an x and a y
    // each.
    if (ir.parameters != sourceDims) return false;
    if ((mode == ARRAY_PROBE_ABOVE || mode == ARRAY_PROBE_BELOW) &&
        (sourceDims != 2 || ir.dimensions != 2))
      return false;
    resultSizes = ir.sizes;
    withResult = true;
  } else {
    if (sourceDims != 1) return false;
    if (mode == ARRAY_PROBE_ABOVE || mode == ARRAY_PROBE_BELOW) return false;
    if (text) {
      resultSizes = {1};
      withResult = true;
    }
  }

  int rt = -1;
  if (withResult) {
    const int nd = static_cast<int>(resultSizes.size());
    const char codes[1] = {code};
    Part& part = parts[partIndex];
    uint32_t ru = 0;
    if (ArrayFind(part.arraySlots[0], &ru)) {
      const ArrayRecord& rr = ArrayRecordAt(static_cast<int>(ru));
      // A matching slot array is reused as it is. Otherwise it is reshaped and cleared, so values
      // from an earlier shape do not survive.
      const bool same = rr.parameters == 1 && rr.types[0] == code && rr.sizes == resultSizes;
      if (!same) {
        if (!ArrayResize(static_cast<int>(ru), 1, nd, resultSizes.data(), codes)) return false;
        ArrayClear(part.arraySlots[0]);
      }
    } else {
      if (!ArrayNewPartArray(parts, partIndex, 0, 1, nd, resultSizes.data(), codes)) return false;
      if (!ArrayFind(part.arraySlots[0], &ru)) return false;
      ArrayClear(part.arraySlots[0]);
      // The creation may have freed the part's other arrays and moved records.
      if (!ArrayFind(source, &su)) return false;
      s = static_cast<int>(su);
      if (indexIsArray) {
        if (!ArrayFind(index, &iu)) return false;
        it = static_cast<int>(iu);
      }
    }
    rt = static_cast<int>(ru);
  }

  // A plain-number index makes a single pass, and only its final value is reported.
  const int passes = indexIsArray ? ArrayRecordAt(it).elementCount : 1;
  double value = NOVALUE;
  for (int e = 0; e < passes; ++e) {
    double coords[ARRAY_MAX_OP_DIMS] = {};
    if (indexIsArray)
      for (int d = 0; d < sourceDims; ++d) coords[d] = ArrayGetValue(it, e, d);
    else
      coords[0] = index;
    const ArrayRecord& sr = ArrayRecordAt(s);
    int indices[ARRAY_MAX_OP_DIMS] = {};
    double frac[ARRAY_MAX_OP_DIMS] = {};
    bool inside = true;
    int sourceCell = -1;  // text cell to copy, when one is found
    value = NOVALUE;
    if (mode == ARRAY_CLIP_INPUT || mode == ARRAY_ROUND_INPUT) {
      // The loop stops at the first dimension that falls out of range and leaves inside false, so
      // nothing is read for that pass.
      for (int d = 0; d < sourceDims && inside; ++d) {
        indices[d] = IndexOf(coords[d], mode);
        inside = InRange(indices[d], sr.sizes[static_cast<size_t>(d)]);
      }
      if (inside) {
        const int flat = FlatOf(s, indices);
        if (text)
          sourceCell = flat;
        else
          value = ArrayGetValue(s, flat, param);
      }
    } else if (mode == ARRAY_INTERPOLATE) {
      for (int d = 0; d < sourceDims && inside; ++d) {
        inside = CoordInRange(coords[d], sr.sizes[static_cast<size_t>(d)]);
        if (inside) {
          indices[d] = IndexOf(coords[d], mode);
          frac[d] = coords[d] - indices[d];
        }
      }
      // Text cells are never blended, so interpolate mode on text leaves the result cell blank.
      if (inside && !text) value = ArrayLerpCorners(s, param, indices, frac, sourceDims);
    } else if (!text) {
      value = ArrayProbeEllipse(s, coords, mode, param, rx, ry);
    }
    // Without a result array, the loop only computes value.
    if (rt < 0) continue;
    if (text) {
      // A text cell that was found is copied; otherwise the result cell is emptied.
      if (sourceCell >= 0)
        ArrayCopyElement(rt, e, 0, s, sourceCell, param);
      else if (char* cell = ArrayTextCell(rt, e, 0); cell && e < ArrayRecordAt(rt).elementCount)
        cell[0] = 0;
    } else {
      ArraySetValue(rt, e, 0, value);
    }
  }

  if (rt >= 0) {
    *out = parts[partIndex].arraySlots[0];
    ArrayChanged(rt);
    return true;
  }
  *out = value;
  // A scalar read outside the array, or of a NOVALUE cell, reports false.
  return value != NOVALUE;
}
