/*
 * Picks the element type for combined parameters, gets a part's result slot into a wanted shape,
 * and runs Array Compress on top of both. ArrayCompressOp requires its inputs to be all numbers or
 * all arrays of one shape. It folds each parameter's type over the inputs with ArrayCommonType,
 * asks ArrayPrepareResult for the result, then copies every input in turn into consecutive blocks
 * of it. When the result is newly made, the inputs are looked up again by id before copying.
 */
#include "arrays/common_type.h"

#include <cstring>
#include <vector>

#include "arrays/arraylist.h"

char ArrayCommonType(char a, char b) {
  // For two numbers, the first of D, F, L, S that either side holds wins, so S with F gives F and
  // C with L gives L; two eight-bit codes keep a.
  if (ArrayIsNumericCode(a)) {
    if (!ArrayIsNumericCode(b)) return 'D';
    for (char c : {'D', 'F', 'L', 'S'})
      if (a == c || b == c) return c;
    return a;  // both eight-bit
  }
  if (ArrayIsTextCode(a)) {
    // Two texts give the wider type, and a tie keeps a; a text with a non-text keeps a, and any
    // other first code gives D.
    if (ArrayIsTextCode(b)) return ArrayTypeSize(b) > ArrayTypeSize(a) ? b : a;
    return a;
  }
  return 'D';
}

int ArrayPrepareResult(Part* parts, int partIndex, int np, int nd, const int32_t sizes[],
                       const char codes[], bool clearAfterResize, bool* created) {
  return ArrayPrepareResultIn(parts, partIndex, 0, np, nd, sizes, codes, clearAfterResize, true,
                              created);
}

int ArrayPrepareResultIn(Part* parts, int partIndex, int slot, int np, int nd,
                         const int32_t sizes[], const char codes[], bool clearAfterResize,
                         bool clearAfterCreate, bool* created) {
  if (created) *created = false;
  // The shape check comes before the slot is touched, so a refused shape leaves the existing array
  // as it was.
  if (!parts || slot < 0 || slot >= PART_ARRAY_SLOTS) return -1;
  if (!ArrayShapeFits(np, nd, sizes, codes)) return -1;
  Part& part = parts[partIndex];
  uint32_t t = 0;
  if (ArrayFind(part.arraySlots[slot], &t)) {
    const ArrayRecord& r = ArrayRecordAt(static_cast<int>(t));
    bool same = r.parameters == np && r.dimensions == nd;
    for (int d = 0; same && d < nd; ++d) same = r.sizes[static_cast<size_t>(d)] == sizes[d];
    for (int p = 0; same && p < np; ++p) same = r.types[static_cast<size_t>(p)] == codes[p];
    // An exact match is returned untouched, with its contents kept whatever clearAfterResize says.
    if (same) return static_cast<int>(t);
    if (!ArrayResize(static_cast<int>(t), np, nd, sizes, codes)) return -1;
    if (clearAfterResize) ArrayClear(part.arraySlots[slot]);
    return static_cast<int>(t);
  }
  if (!ArrayNewPartArray(parts, partIndex, slot, np, nd, sizes, codes)) return -1;
  if (!ArrayFind(part.arraySlots[slot], &t)) return -1;
  if (clearAfterCreate) ArrayClear(part.arraySlots[slot]);
  if (created) *created = true;
  return static_cast<int>(t);
}

bool ArrayCompressOp(Part* parts, int partIndex, const double inputs[], int count) {
  ArrayOperationScope scope;
  if (!parts || !inputs || count < 1) return false;
  std::vector<int> in(static_cast<size_t>(count), 0);
  int arrays = 0;
  for (int k = 0; k < count; ++k) {
    uint32_t t = 0;
    if (ArrayFind(inputs[k], &t)) {
      in[static_cast<size_t>(k)] = static_cast<int>(t);
      ++arrays;
    }
  }
  if (arrays != 0 && arrays != count) return false;

  if (arrays == 0) {
    const int32_t sizes[1] = {count};
    const char codes[1] = {'D'};
    const int r = ArrayPrepareResult(parts, partIndex, 1, 1, sizes, codes, false, nullptr);
    if (r < 0) return false;
    for (int k = 0; k < count; ++k) {
      // A NOVALUE input makes the operation return false.
      if (inputs[k] == NOVALUE) return false;
      ArraySetValue(r, k, 0, inputs[k]);
    }
    ArrayChanged(r);
    return true;
  }

  const ArrayRecord& pattern = ArrayRecordAt(in[0]);
  // The result has one more dimension than the inputs, so an input already at the operation limit
  // is refused.
  if (pattern.dimensions >= ARRAY_MAX_OP_DIMS) return false;
  const int np = pattern.parameters;
  std::vector<char> codes(pattern.types);
  for (int k = 1; k < count; ++k) {
    const ArrayRecord& r = ArrayRecordAt(in[static_cast<size_t>(k)]);
    if (r.dimensions != pattern.dimensions || r.parameters != np || r.sizes != pattern.sizes)
      return false;
    for (int p = 0; p < np; ++p)
      codes[static_cast<size_t>(p)] =
          ArrayCommonType(codes[static_cast<size_t>(p)], r.types[static_cast<size_t>(p)]);
  }
  std::vector<int32_t> sizes;
  // Single-cell inputs stack into a plain list of count; otherwise count becomes a new last
  // dimension, so three 4 by 5 arrays give 4 by 5 by 3.
  if (pattern.dimensions == 1 && pattern.sizes[0] == 1) {
    sizes = {count};
  } else {
    sizes = pattern.sizes;
    sizes.push_back(count);
  }

  bool created = false;
  const int r = ArrayPrepareResult(parts, partIndex, np, static_cast<int>(sizes.size()),
                                   sizes.data(), codes.data(), false, &created);
  if (r < 0) return false;
  if (created) {
    for (int k = 0; k < count; ++k) {
      uint32_t t = 0;
      if (!ArrayFind(inputs[k], &t)) return false;
      in[static_cast<size_t>(k)] = static_cast<int>(t);
    }
  }

  // at runs through the result once per parameter; since every input has the same element count n,
  // input k fills elements k·n to k·n + n − 1, which is index k of the new last dimension.
  for (int p = 0; p < np; ++p) {
    int at = 0;
    for (int k = 0; k < count; ++k) {
      const int s = in[static_cast<size_t>(k)];
      const ArrayRecord& src = ArrayRecordAt(s);
      const int n = src.elementCount;
      const ArrayRecord& dst = ArrayRecordAt(r);
      const char code = src.types[static_cast<size_t>(p)];
      // The block copy needs a source other than the result itself, the same numeric type on both
      // sides and room left; text, or a type that must be converted, goes cell by cell through
      // ArrayCopyElement.
      if (s != r && code == dst.types[static_cast<size_t>(p)] && !ArrayIsTextCode(code) &&
          at + static_cast<int64_t>(n) <= dst.elementCount) {
        // Same numeric type: the slice is one block copy.
        const size_t w = static_cast<size_t>(ArrayTypeSize(code));
        if (n > 0)
          std::memcpy(ArrayParameterData(r, p) + static_cast<size_t>(at) * w,
                      ArrayParameterData(s, p), static_cast<size_t>(n) * w);
        at += n;
      } else {
        for (int e = 0; e < n; ++e) ArrayCopyElement(r, at++, p, s, e, p);
      }
    }
  }
  ArrayChanged(r);
  return true;
}
