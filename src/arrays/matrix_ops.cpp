/*
 * Multiplies two arrays as matrices or lists, and takes cross products of three-component vectors,
 * working one parameter at a time. Both ops check the shapes, take each result parameter's type
 * from the two inputs' types through ArrayCommonType, prepare the result in slot 0, and find both
 * inputs again before reading them. Column turns one parameter into doubles with a NOVALUE flag
 * per cell. The matrix product uses these flags to mark every result cell whose row or column met
 * a NOVALUE.
 */
#include "arrays/matrix_ops.h"

#include <cstdio>
#include <vector>

#include "arrays/array_messages.h"
#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

namespace {

// One parameter as doubles, NOVALUE cells as 0 with a flag each.
void Column(int t, int p, std::vector<double>& v, std::vector<char>& none) {
  const int n = ArrayElementCountAt(t);
  v.resize(static_cast<size_t>(n));
  none.assign(static_cast<size_t>(n), 0);
  for (int e = 0; e < n; ++e) {
    const double x = ArrayGetValue(t, e, p);
    none[static_cast<size_t>(e)] = x == NOVALUE;
    v[static_cast<size_t>(e)] = x == NOVALUE ? 0.0 : x;
  }
}

}  // namespace

bool MatrixMultiplyOp(Part* parts, int partIndex, const double inputs[2]) {
  ArrayOperationScope scope;
  int at = 0;
  int bt = 0;
  if (!parts || !inputs || !ArrayFind(inputs[0], &at) || !ArrayFind(inputs[1], &bt)) return false;
  const int np = ArrayParameterCountAt(at);
  const int da = ArrayDimensionCountAt(at);
  const int db = ArrayDimensionCountAt(bt);
  if (np != ArrayParameterCountAt(bt) || da < 1 || da > 2 || db < 1 || db > 2) return false;
  const int rA = ArrayDimensionSizeAt(at, 0);
  const int cA = da == 2 ? ArrayDimensionSizeAt(at, 1) : 1;
  const int rB = ArrayDimensionSizeAt(bt, 0);
  const int cB = db == 2 ? ArrayDimensionSizeAt(bt, 1) : 1;
  // The product C(i, j) = sum over k of A(i, k) B(k, j) as rows x inner x
  // columns, with A and B read through strides.
  int rows = 0, inner = 0, cols = 0;
  std::vector<int32_t> sizes;
  bool outer = false;  // two lists of different lengths
  // Two lists of equal length give their dot product as a one-element list, and lists of different
  // lengths give their rA x rB outer product. A list times a matrix acts as a row vector: it needs
  // rA == rB and gives a list of cB. A matrix times a list or matrix needs cA == rB and gives rA x
  // cB, with cB 1 for a list.
  if (da == 1 && db == 1) {
    if (rA == rB) {
      rows = 1, inner = rA, cols = 1, sizes = {1};
    } else {
      rows = rA, inner = 1, cols = rB, sizes = {rA, rB}, outer = true;
    }
  } else if (da == 1) {
    if (rA != rB) {
      // A list whose length matches the matrix's columns instead of its rows gets a message before
      // the refusal; every other mismatch is refused silently.
      if (rA == cB) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Matrix Multiply: a list of %d values needs a matrix of %d rows, not %d.", rA, rA, rB);
        ArrayPostMessage(text);
      }
      return false;
    }
    rows = 1, inner = rA, cols = cB, sizes = {cB};
  } else {
    if (cA != rB) return false;
    rows = rA, inner = cA, cols = cB, sizes = {rA, cB};
  }
  std::vector<char> codes(static_cast<size_t>(np));
  for (int p = 0; p < np; ++p) codes[static_cast<size_t>(p)] = ArrayCommonType(ArrayTypeCodeAt(at, p), ArrayTypeCodeAt(bt, p));
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, static_cast<int>(sizes.size()), sizes.data(),
                                      codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(inputs[0], &at) || !ArrayFind(inputs[1], &bt)) return false;
  // A(i, k) at i + k * rA (a list as a row when the result has one row);
  // B(k, j) at k + j * rB (a list as a row for the outer product).
  const int64_t aRow = rows == 1 ? 0 : 1;
  const int64_t aInner = rows == 1 ? 1 : rA;
  const int64_t bInner = outer ? 0 : 1;
  const int64_t bCol = outer ? 1 : rB;
  std::vector<double> a, b, c(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  std::vector<char> aNone, bNone;
  std::vector<char> rowBad(static_cast<size_t>(rows)), colBad(static_cast<size_t>(cols));
  for (int p = 0; p < np; ++p) {
    Column(at, p, a, aNone);
    Column(bt, p, b, bNone);
    std::fill(rowBad.begin(), rowBad.end(), 0);
    std::fill(colBad.begin(), colBad.end(), 0);
    // A NOVALUE anywhere in A's row i or B's column j over the inner run makes C(i, j) NOVALUE.
    // Such cells read as 0 while summing, and the flag replaces the sum when the result is
    // written.
    for (int i = 0; i < rows; ++i)
      for (int k = 0; k < inner; ++k) rowBad[static_cast<size_t>(i)] |= aNone[static_cast<size_t>(i * aRow + k * aInner)];
    for (int j = 0; j < cols; ++j)
      for (int k = 0; k < inner; ++k) colBad[static_cast<size_t>(j)] |= bNone[static_cast<size_t>(k * bInner + j * bCol)];
    std::fill(c.begin(), c.end(), 0.0);
    // Column by column, k in order: each sum adds its terms in k order.
    for (int j = 0; j < cols; ++j) {
      double* cj = c.data() + static_cast<size_t>(j) * static_cast<size_t>(rows);
      for (int k = 0; k < inner; ++k) {
        const double bkj = b[static_cast<size_t>(k * bInner + j * bCol)];
        const double* ak = a.data() + k * aInner;
        for (int i = 0; i < rows; ++i) cj[i] += ak[i * aRow] * bkj;
      }
    }
    for (int j = 0; j < cols; ++j)
      for (int i = 0; i < rows; ++i) {
        const bool bad = rowBad[static_cast<size_t>(i)] || colBad[static_cast<size_t>(j)];
        // Results are stored dimension 0 fastest, the same order in which the inputs are read.
        ArraySetValue(rt, i + j * rows, p, bad ? NOVALUE : c[static_cast<size_t>(i + j * rows)]);
      }
  }
  ArrayChanged(rt);
  return true;
}

bool VectorCrossProductOp(Part* parts, int partIndex, const double inputs[2]) {
  ArrayOperationScope scope;
  int at = 0;
  int bt = 0;
  if (!parts || !inputs || !ArrayFind(inputs[0], &at) || !ArrayFind(inputs[1], &bt)) return false;
  const int pa = ArrayParameterCountAt(at);
  const int pb = ArrayParameterCountAt(bt);
  const int na = ArrayElementCountAt(at);
  const int nb = ArrayElementCountAt(bt);
  if (pa >= 32 || pb >= 32) return false;
  // In the single case, two one-parameter lists of three values give one cross product. Otherwise
  // both inputs hold x, y and z as three parameters per element. Their element counts must match
  // unless one input has a single element, which is then used against every element of the other.
  const bool single = pa == 1 && pb == 1 && na == 3 && nb == 3;
  if (!single && (pa != 3 || pb != 3)) return false;
  if (!single && na != 1 && nb != 1 && na != nb) return false;
  // The result takes its shape from the first input, or from the second when, outside the single
  // case, the first has only one element.
  const double shape = single || na != 1 ? inputs[0] : inputs[1];
  int st = 0;
  ArrayFind(shape, &st);
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  std::vector<char> codes(static_cast<size_t>(pa));
  for (int p = 0; p < pa; ++p) codes[static_cast<size_t>(p)] = ArrayCommonType(ArrayTypeCodeAt(at, p), ArrayTypeCodeAt(bt, p));
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, pa, static_cast<int>(sizes.size()), sizes.data(),
                                      codes.data(), true, true, nullptr);
  if (rt < 0 || !ArrayFind(inputs[0], &at) || !ArrayFind(inputs[1], &bt)) return false;
  auto cross = [](const double a[3], const double b[3], double r[3]) {
    const bool bad = a[0] == NOVALUE || a[1] == NOVALUE || a[2] == NOVALUE || b[0] == NOVALUE ||
                     b[1] == NOVALUE || b[2] == NOVALUE;
    // Example: a = (1, 0, 0) and b = (0, 1, 0) give r = (0, 0, 1). One NOVALUE component in either
    // input makes all three results NOVALUE.
    r[0] = bad ? NOVALUE : a[1] * b[2] - b[1] * a[2];
    r[1] = bad ? NOVALUE : a[2] * b[0] - b[2] * a[0];
    r[2] = bad ? NOVALUE : a[0] * b[1] - b[0] * a[1];
  };
  double a[3], b[3], r[3];
  if (single) {
    for (int k = 0; k < 3; ++k) a[k] = ArrayGetValue(at, k, 0), b[k] = ArrayGetValue(bt, k, 0);
    cross(a, b, r);
    for (int k = 0; k < 3; ++k) ArraySetValue(rt, k, 0, r[k]);
  } else {
    const int n = ArrayElementCountAt(rt);
    for (int e = 0; e < n; ++e) {
      for (int k = 0; k < 3; ++k) {
        a[k] = ArrayGetValue(at, na == 1 ? 0 : e, k);
        b[k] = ArrayGetValue(bt, nb == 1 ? 0 : e, k);
      }
      cross(a, b, r);
      for (int k = 0; k < 3; ++k) ArraySetValue(rt, e, k, r[k]);
    }
  }
  ArrayRecord& res = ArrayRecordAt(rt);
  const ArrayRecord& ra = ArrayRecordAt(at);
  const ArrayRecord& rb = ArrayRecordAt(bt);
  // Each label comes from the first input when it has a non-empty one there; otherwise it comes
  // from the second input when that one has a label.
  for (int p = 0; p < res.parameters; ++p) {
    const ArrayLabel& l = ra.parameterLabels[static_cast<size_t>(p)];
    const ArrayLabel& m = rb.parameterLabels[static_cast<size_t>(p)];
    if (!ArrayLabelEmpty(l)) ArraySetLabelText(res.parameterLabels[static_cast<size_t>(p)], l.text);
    else if (!ArrayLabelEmpty(m)) ArraySetLabelText(res.parameterLabels[static_cast<size_t>(p)], m.text);
  }
  for (int d = 0; d < res.dimensions; ++d) {
    if (d < ra.dimensions && !ArrayLabelEmpty(ra.dimensionLabels[static_cast<size_t>(d)]))
      ArraySetLabelText(res.dimensionLabels[static_cast<size_t>(d)], ra.dimensionLabels[static_cast<size_t>(d)].text);
    else if (d < rb.dimensions && !ArrayLabelEmpty(rb.dimensionLabels[static_cast<size_t>(d)]))
      ArraySetLabelText(res.dimensionLabels[static_cast<size_t>(d)], rb.dimensionLabels[static_cast<size_t>(d)].text);
  }
  ArrayChanged(rt);
  return true;
}
