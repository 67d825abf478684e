/*
 * Builds coordinate-system arrays, lists dimension sizes, and appends items to a growing array.
 * ArrayTransformOp reads the matrix input M, lines its matrices up with the value inputs element
 * by element, and fills a transform T through the callback. It stores M times T per element via
 * ReadSystem and WriteSystem. ArrayRangesOp copies dimension sizes out. ArrayAssembleOp keeps slot
 * 0's array as a stack of items along its last dimension, growing it or shifting out the oldest
 * items once the part's maximum is reached.
 */
#include "arrays/transform_ops.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "support/geometry.h"

namespace {

constexpr int kMaxValueInputs = 3;

// Matrix e of M (entry (i, j) = cell (j, i, e)) into rows of 4.
void ReadSystem(int mt, int n, int64_t e, double* m) {
  const ArrayRecord& r = ArrayRecordAt(mt);
  const int64_t s0 = r.sizes[0];
  const int64_t plane = s0 * r.sizes[1];
  // Only the top-left n x n block is read, so M may be larger than n in its first two dimensions.
  // Each row goes into a stride of 4 whatever n is.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      m[i * 4 + j] = ArrayGetValue(mt, static_cast<int>(j + i * s0 + e * plane), 0);
}

// Writes the block densely. For n = 3 and e = 1, entry (2, 0) lands at 9 + 6 = 15.
void WriteSystem(int rt, int n, int e, const double* m) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) ArraySetValue(rt, e * n * n + i * n + j, 0, m[i * 4 + j]);
}

}  // namespace

bool ArrayTransformOp(Part* parts, int partIndex, int n, int wordA, int wordB,
                      const double* values, int nIn, int matrixPos,
                      ArrayTransformCallback callback) {
  ArrayOperationScope scope;
  if (!parts || !values || !callback || (n != 3 && n != 4) || nIn < 0 || nIn > kMaxValueInputs ||
      matrixPos < 0) {
    return false;
  }
  const double matrix = values[matrixPos];
  int mt = 0;
  if (!ArrayFind(matrix, &mt)) return false;
  {
    const ArrayRecord& m = ArrayRecordAt(mt);
    if (m.dimensions < 2 || m.sizes[0] < n || m.sizes[1] < n || m.parameters < 1) return false;
  }
  // Every dimension beyond the second counts further matrices. A 3 x 3 x 5 M holds 5 systems.
  int64_t systems = 1;  // matrices held by M
  for (int d = 2; d < ArrayDimensionCountAt(mt); ++d) systems *= ArrayDimensionSizeAt(mt, d);
  const bool several = ArrayDimensionCountAt(mt) > 2;

  int firstArray = -1;
  for (int k = 0; k < nIn; ++k) {
    if (!IsArray(values[k])) continue;
    if (firstArray < 0) firstArray = k;
    // Every array value input must have as many elements as the first one.
    if (ArrayElementCount(values[k]) != ArrayElementCount(values[firstArray])) return false;
  }
  int64_t count = systems;
  if (firstArray >= 0) {
    count = ArrayElementCount(values[firstArray]);
    // If M holds several matrices, their count must equal the inputs' element count. A
    // single-matrix M is reused for every element.
    if (several && systems != count) return false;
  }
  // Only one matrix and all scalar inputs give a plain n x n result. Otherwise a third dimension
  // of count is added.
  const bool single = !several && firstArray < 0;
  const int32_t sizes[3] = {n, n, static_cast<int32_t>(count)};
  const char codes[1] = {'D'};
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, 1, single ? 2 : 3, sizes, codes, false,
                                      false, nullptr);
  if (rt < 0 || !ArrayFind(matrix, &mt)) return false;

  double buf[kMaxValueInputs];
  int in[kMaxValueInputs] = {-1, -1, -1};
  for (int k = 0; k < nIn; ++k) {
    buf[k] = values[k];
    if (IsArray(values[k]) && !ArrayFind(values[k], &in[k])) return false;
  }
  double m[16] = {};
  double t[16] = {};
  double r[16] = {};
  // For each element, array inputs supply their element e and scalar inputs their number. T is
  // cleared before the callback, so entries it leaves alone stay 0.
  auto combine = [&](int e) {
    bool none = false;
    for (int k = 0; k < nIn; ++k) {
      if (in[k] >= 0) buf[k] = ArrayGetValue(in[k], e, 0);
      none = none || buf[k] == NOVALUE;
    }
    if (none) {
      std::fill(r, r + 16, NOVALUE);
    } else {
      std::fill(t, t + 16, 0.0);
      callback(buf, wordA, wordB, t);
      if (n == 3) {
        MatMul3x3(r, m, t);
      } else {
        MatMul4x4(r, m, t);
      }
    }
    WriteSystem(rt, n, e, r);
  };
  if (!several) ReadSystem(mt, n, 0, m);
  for (int64_t e = 0; e < count; ++e) {
    if (several) ReadSystem(mt, n, e, m);
    combine(static_cast<int>(e));
  }
  ArrayChanged(rt);
  return true;
}

bool ArrayRangesOp(double arrayId, int n, double* out) {
  int t = 0;
  if (!ArrayFind(arrayId, &t) || !out) return false;
  const int nd = ArrayDimensionCountAt(t);
  for (int k = 0; k < n; ++k) out[k] = k < nd ? ArrayDimensionSizeAt(t, k) : 0.0;
  return true;
}

bool ArrayAssembleOp(Part* parts, int partIndex, double value) {
  ArrayOperationScope scope;
  if (!parts) return false;
  Part& part = parts[partIndex];
  // A choice below 1 means ARRAY_ASSEMBLE_LIMIT items.
  const int64_t max = part.choice < 1 ? ARRAY_ASSEMBLE_LIMIT : part.choice;

  // The item's shape.
  int vt = -1;
  int np = 1;
  std::vector<int32_t> itemSizes;  // the appended array's sizes
  std::vector<char> codes{'D'};
  int64_t itemCells = 1;
  // A number is an item of one 'D' cell with no dimensions of its own. An array brings its own
  // parameters, types and sizes.
  if (ArrayFind(value, &vt)) {
    const ArrayRecord& v = ArrayRecordAt(vt);
    if (v.parameters > ARRAY_MAX_OP_DIMS || v.dimensions + 1 > ARRAY_MAX_OP_DIMS) return false;
    np = v.parameters;
    itemSizes = v.sizes;
    codes = v.types;
    itemCells = v.elementCount;
  }
  const int nd = static_cast<int>(itemSizes.size()) + 1;

  int st = 0;
  // With no array in slot 0 yet, a new array holds the item with a last dimension of 1.
  if (!ArrayFind(part.arraySlots[0], &st)) {
    std::vector<int32_t> sizes = itemSizes;
    sizes.push_back(1);
    const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, nd, sizes.data(), codes.data(),
                                        false, false, nullptr);
    if (rt < 0) return false;
    if (vt < 0) {
      ArraySetValue(rt, 0, 0, value);
    } else {
      if (!ArrayFind(value, &vt)) return false;
      for (int p = 0; p < np; ++p) ArrayCopyParameter(rt, p, vt, p);
    }
    ArrayChanged(rt);
    return true;
  }

  {
    const ArrayRecord& s = ArrayRecordAt(st);
    // Every later item must match the stored parameters, types and leading sizes exactly, or
    // nothing is appended.
    if (s.parameters != np || s.dimensions != nd || s.types != codes) return false;
    for (int d = 0; d + 1 < nd; ++d)
      if (s.sizes[static_cast<size_t>(d)] != itemSizes[static_cast<size_t>(d)]) return false;
  }
  const int64_t held = ArrayDimensionSizeAt(st, nd - 1);
  // With max 3 and 3 items held, keep = 2. Items 1 and 2 move down to 0 and 1, and the new item
  // lands at 2. If the maximum was lowered below held, several oldest items are dropped at once.
  const int64_t keep = std::min(held, max - 1);  // newest items kept
  std::vector<int32_t> sizes = itemSizes;
  sizes.push_back(static_cast<int32_t>(keep + 1));
  if (!ArrayShapeFits(np, nd, sizes.data(), codes.data())) return false;
  if (keep < held) {
    // Full: the oldest items make room by moving toward the start.
    for (int p = 0; p < np; ++p) {
      const size_t itemBytes = static_cast<size_t>(itemCells) * static_cast<size_t>(ArrayElementSize(st, p));
      unsigned char* d = ArrayParameterData(st, p);
      std::memmove(d, d + static_cast<size_t>(held - keep) * itemBytes, static_cast<size_t>(keep) * itemBytes);
    }
  } else if (np > 0) {
    // Room grows geometrically, so appending one item at a time stays linear.
    const int64_t cells = (keep + 1) * itemCells;
    // Room is parameter 0's capacity in cells. With 4-cell items and keep + 1 = 5, 20 cells are
    // needed; a room of 16 reserves 40, capped at max items and INT32_MAX.
    const int64_t room = static_cast<int64_t>(ArrayRecordAt(st).data[0].capacity()) /
                         ArrayTypeSize(codes[0]);
    if (cells > room) ArrayReserve(st, std::min({2 * cells, max * itemCells, int64_t{INT32_MAX}}));
  }
  if (!ArrayResize(st, np, nd, sizes.data(), codes.data())) return false;
  // The new item starts after the kept items, at cell keep * itemCells.
  const int at = static_cast<int>(keep * itemCells);
  if (vt < 0) {
    ArraySetValue(st, at, 0, value);
  } else {
    if (!ArrayFind(value, &vt)) return false;
    for (int p = 0; p < np; ++p)
      for (int e = 0; e < itemCells; ++e) ArrayCopyElement(st, at + e, p, vt, e, p);
  }
  // Appended in place: only the new item's cells need reading for the checksum.
  if (keep < held)
    ArrayChanged(st);
  else
    ArrayChangedFrom(st, at);
  return true;
}
