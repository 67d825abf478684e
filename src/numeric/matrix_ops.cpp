/*
 * Treats arrays found by id as matrices or vectors: cells are checked for shape, copied into
 * 1-based work storage and factored with LuDecompose, or, for the dot product, read directly. The
 * inverter prepares a result array with one double parameter per input parameter and fills it
 * column by column; the determinant and dot product return a number. NrOperationScope around the
 * factoring shows a recorded numeric failure once when the operation returns.
 */
#include "numeric/matrix_ops.h"

#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "core/part.h"
#include "numeric/lu.h"
#include "numeric/numeric_storage.h"

namespace {

// Side of a square matrix array of at least 2 x 2 with at most maxParams
// parameters; 0 for anything else.
int SquareSide(int t, int maxParams) {
  // A 3 x 3 array with one parameter gives 3, while 1 x 1, 3 x 4 or a one-dimensional array give
  // 0.
  const ArrayRecord& r = ArrayRecordAt(t);
  if (r.dimensions != 2 || r.parameters < 1 || r.parameters > maxParams) return 0;
  const int n = r.sizes[0];
  return n >= 2 && r.sizes[1] == n ? n : 0;
}

// Parameter p of the array into a[1..n][1..n]; false for a no-value cell,
// which is no number to compute with.
bool FillMatrix(int t, int p, int n, double** a) {
  // Cell i + j * n has dimension-0 index i and dimension-1 index j, so dimension 0 runs fastest; a
  // no-value cell stops the copy part way.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double v = ArrayGetValue(t, i + j * n, p);
      if (v == NOVALUE) return false;
      a[i + 1][j + 1] = v;
    }
  return true;
}

// The numeric library's work storage of one call, freed on every return.
struct LuWork {
  int n;
  double** a;
  int* indx;
  double* col;
  explicit LuWork(int side)
      : n(side), a(NrMatrix(1, side, 1, side)), indx(ivector(1, side)), col(vector(1, side)) {}
  ~LuWork() {
    NrFreeVector(col, 1, n);
    NrFreeIntVector(indx, 1, n);
    NrFreeMatrix(a, 1, n, 1, n);
  }
  bool ok() const { return a && indx && col; }
  LuWork(const LuWork&) = delete;
  LuWork& operator=(const LuWork&) = delete;
};

// Entries of a vector: the elements of a one-parameter list, or the
// parameters of a one-element list; 0 when the array is neither.
int VectorLength(int t, bool* byParameter) {
  const ArrayRecord& r = ArrayRecordAt(t);
  if (r.dimensions != 1) return 0;
  *byParameter = r.parameters != 1 && r.elementCount == 1;
  const int length = *byParameter ? r.parameters : (r.parameters == 1 ? r.elementCount : 0);
  return length >= 2 ? length : 0;
}

double VectorEntry(int t, bool byParameter, int k) {
  return byParameter ? ArrayGetValue(t, 0, k) : ArrayGetValue(t, k, 0);
}

}  // namespace

bool MatrixInverterOp(Part* parts, int partIndex, int inputPin) {
  ArrayOperationScope cells;
  NrOperationScope numeric;
  const double input = parts[partIndex].term[inputPin].value;
  uint32_t t = 0;
  if (!ArrayFind(input, &t)) return false;
  const int n = SquareSide(static_cast<int>(t), 32);
  if (n == 0) return false;
  const ArrayRecord& in = ArrayRecordAt(static_cast<int>(t));
  const int np = in.parameters;
  const int32_t sizes[2] = {n, n};
  const std::vector<char> codes(static_cast<size_t>(np), 'D');
  // The work storage is obtained before the result is prepared, so a refused allocation returns
  // false without preparing a result.
  LuWork work(n);
  if (!work.ok()) return false;
  const int out = ArrayPrepareResult(parts, partIndex, np, 2, sizes, codes.data(), true, nullptr);
  // The input is looked up again after the result is prepared, and src is taken from this second
  // lookup.
  if (out < 0 || !ArrayFind(input, &t)) return false;
  const int src = static_cast<int>(t);
  for (int p = 0; p < np; ++p) {
    double d;
    // A no-value cell or failed factoring in any parameter returns false at once, leaving earlier
    // parameters' inverses already written in out.
    if (!FillMatrix(src, p, n, work.a) || LuDecompose(work.a, n, work.indx, &d) != LU_OK)
      return false;
    // Column j of the inverse solves A x = e_j and is stored with the same cell layout FillMatrix
    // reads.
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) work.col[i] = i == j ? 1.0 : 0.0;
      LuBackSubstitute(work.a, n, work.indx, work.col);
      for (int i = 1; i <= n; ++i) ArraySetValue(out, (i - 1) + (j - 1) * n, p, work.col[i]);
    }
  }
  ArrayRecord& res = ArrayRecordAt(out);
  const ArrayRecord& src2 = ArrayRecordAt(src);
  for (int p = 0; p < np; ++p) res.parameterLabels[static_cast<size_t>(p)] = src2.parameterLabels[static_cast<size_t>(p)];
  res.dimensionLabels[0] = src2.dimensionLabels[0];
  ArrayChanged(out);
  return true;
}

// Only single-parameter matrices are accepted. The determinant is the interchange parity d times
// the product of U's diagonal: for [[2, 0], [0, 3]] no rows swap, d stays 1 and the result is 6. A
// singular matrix gives false with *singular true rather than 0; a zero row gives false with
// *singular false.
bool MatrixDeterminantOp(Part* parts, int partIndex, int inputPin, double* result, bool* singular) {
  if (singular) *singular = false;
  ArrayOperationScope cells;
  NrOperationScope numeric;
  uint32_t t = 0;
  if (!ArrayFind(parts[partIndex].term[inputPin].value, &t)) return false;
  const int n = SquareSide(static_cast<int>(t), 1);
  if (n == 0) return false;
  LuWork work(n);
  double d;
  if (!work.ok() || !FillMatrix(static_cast<int>(t), 0, n, work.a)) return false;
  if (const int lu = LuDecompose(work.a, n, work.indx, &d); lu != LU_OK) {
    if (singular) *singular = lu == LU_SINGULAR;
    return false;
  }
  for (int j = 1; j <= n; ++j) d *= work.a[j][j];
  *result = d;
  return true;
}

// The vectors may be laid out differently: a 3-element list [1, 2, 3] with a one-element list
// whose 3 parameters hold 4, 5, 6 gives 4 + 10 + 18 = 32. No numeric scope is opened, since
// nothing here calls the library.
bool VectorDotProductOp(Part* parts, int partIndex, int pinA, int pinB, double* result) {
  ArrayOperationScope cells;
  uint32_t ta = 0, tb = 0;
  if (!ArrayFind(parts[partIndex].term[pinA].value, &ta) || !ArrayFind(parts[partIndex].term[pinB].value, &tb))
    return false;
  bool byA = false, byB = false;
  const int length = VectorLength(static_cast<int>(ta), &byA);
  if (length == 0 || VectorLength(static_cast<int>(tb), &byB) != length) return false;
  double sum = 0.0;
  for (int k = 0; k < length; ++k) {
    const double a = VectorEntry(static_cast<int>(ta), byA, k);
    const double b = VectorEntry(static_cast<int>(tb), byB, k);
    if (a == NOVALUE || b == NOVALUE) return false;  // no number to multiply
    sum += a * b;
  }
  *result = sum;
  return true;
}
