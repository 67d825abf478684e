/*
 * Builds result arrays for three choosing parts: a two-way switch and a blend driven by a select
 * value, and an n-way pick driven by an index array. Each operation first checks that every array
 * input has the shape of the deciding array; a plain number passes and acts as the same value in
 * every cell. It then picks result element codes from the inputs' codes. Prepare makes slot 0 in
 * that shape and looks the sources up again. Cells are filled per parameter and element, and
 * ArrayChanged runs last so the checksum covers them.
 */
#include "arrays/choose_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/elementwise.h"
#include "arrays/op_steps.h"

namespace {

// One data input: an array (table index) or a number.
struct Source {
  // The wire value; t holds its table index once looked up, or -1 for a number.
  double value;
  int t = -1;
};

bool FitsOrNumber(double v, double shape) { return !IsArray(v) || ArraysSameSize(v, shape); }

// Slot 0 in the shape of `shape` with the given codes, the sources looked up
// again afterwards. Returns the result's table index or -1.
int Prepare(Part* parts, int partIndex, double shape, const std::vector<char>& codes,
            Source* sources, int count) {
  int st = 0;
  if (!ArrayFind(shape, &st)) return -1;
  // Copied, not referenced, because preparing the result creates a record, which can move every
  // record's address.
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, static_cast<int>(codes.size()),
                                      static_cast<int>(sizes.size()), sizes.data(), codes.data(),
                                      false, false, nullptr);
  if (rt < 0) return -1;
  // Sources are looked up only after the result exists, since preparing it can delete the part's
  // old arrays and shift table indices; an array source no longer found fails the operation.
  for (int k = 0; k < count; ++k) {
    sources[k].t = -1;
    if (IsArray(sources[k].value) && !ArrayFind(sources[k].value, &sources[k].t)) return -1;
  }
  return rt;
}

// An array source copies the same cell; a number is written as a value into every cell it reaches.
void Put(int rt, int e, int p, const Source& s) {
  if (s.t >= 0) {
    ArrayCopyElement(rt, e, p, s.t, e, p);
  } else {
    ArraySetValue(rt, e, p, s.value);
  }
}

double Read(const Source& s, int e, int p) { return s.t >= 0 ? ArrayGetValue(s.t, e, p) : s.value; }

// Labels of a when it is an array, else of b.
void LabelsFrom(int rt, const Source& a, const Source& b) {
  if (a.t >= 0) {
    ArrayCopyLabels(rt, a.t);
  } else if (b.t >= 0) {
    ArrayCopyLabels(rt, b.t);
  }
}

std::vector<char> CodesOf(double v) {
  int t = 0;
  return ArrayFind(v, &t) ? ArrayRecordAt(t).types : std::vector<char>{};
}

}  // namespace

bool MultiplexArrayOp(Part* parts, int partIndex, double a, double b, double select) {
  ArrayOperationScope scope;
  if (!parts || !IsArray(select) || !FitsOrNumber(a, select) || !FitsOrNumber(b, select))
    return false;
  std::vector<char> codes(static_cast<size_t>(ArrayParameterCount(select)), 'D');
  const std::vector<char> ca = CodesOf(a);
  const std::vector<char> cb = CodesOf(b);
  // Where both inputs are arrays the two codes are joined by ArrayCommonType; where only one is,
  // its codes are used; two numbers leave 'D'.
  for (size_t p = 0; p < codes.size(); ++p) {
    if (!ca.empty() && !cb.empty()) {
      codes[p] = ArrayCommonType(ca[p], cb[p]);
    } else if (!ca.empty()) {
      codes[p] = ca[p];
    } else if (!cb.empty()) {
      codes[p] = cb[p];
    }
  }
  Source src[3] = {{a}, {b}, {select}};
  const int rt = Prepare(parts, partIndex, select, codes, src, 3);
  if (rt < 0) return false;
  const int np = ArrayParameterCountAt(rt);
  const int n = ArrayElementCountAt(rt);
  for (int p = 0; p < np; ++p)
    for (int e = 0; e < n; ++e) Put(rt, e, p, ArrayGetValue(src[2].t, e, p) > 2.0 ? src[1] : src[0]);
  LabelsFrom(rt, src[0], src[1]);
  ArrayChanged(rt);
  return true;
}

bool MultiplexArrayOp2(Part* parts, int partIndex, double a, double b, double select) {
  ArrayOperationScope scope;
  // At least one of select, a and b must be an array; select gives the shape when it is one, then
  // a, then b.
  if (!parts || a == NOVALUE || b == NOVALUE) return false;
  double shape = 0.0;
  if (IsArray(select)) {
    if (!FitsOrNumber(a, select) || !FitsOrNumber(b, select)) return false;
    shape = select;
  } else if (IsArray(a)) {
    if (IsArray(b) && !ArraysSameSize(a, b)) return false;
    shape = a;
  } else if (IsArray(b)) {
    shape = b;
  } else {
    return false;
  }
  std::vector<char> codes = CodesOf(IsArray(a) ? a : b);
  if (codes.empty()) codes.assign(static_cast<size_t>(ArrayParameterCount(shape)), 'D');
  Source src[3] = {{a}, {b}, {select}};
  const int rt = Prepare(parts, partIndex, shape, codes, src, 3);
  if (rt < 0) return false;
  const int np = ArrayParameterCountAt(rt);
  const int n = ArrayElementCountAt(rt);
  for (int p = 0; p < np; ++p) {
    for (int e = 0; e < n; ++e) {
      const double s = Read(src[2], e, p);
      const double x = Read(src[0], e, p);
      const double y = Read(src[1], e, p);
      if (s == NOVALUE || x == NOVALUE || y == NOVALUE) {
        ArraySetValue(rt, e, p, NOVALUE);
        continue;
      }
      // The select value is scaled to a fraction clamped to 0..1: s = 2.5 gives f = 0.5, the
      // midpoint of x and y, and s = 10 gives y alone.
      double f = s / 5.0;
      if (f > 1.0) f = 1.0;
      if (f < 0.0) f = 0.0;
      ArraySetValue(rt, e, p, f * y + (1.0 - f) * x);
    }
  }
  LabelsFrom(rt, src[0], src[1]);
  ArrayChanged(rt);
  return true;
}

bool SelectorArrayOp(Part* parts, int partIndex) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const Part& part = parts[partIndex];
  const double index = part.term[0].value;
  // Data inputs start at terminal 2, since terminal 0 carries the index array.
  const int nData = std::min(part.inputCount - 1, MAX_TERMINALS - 2);
  if (nData < 1 || !IsArray(index)) return false;
  std::vector<Source> src(static_cast<size_t>(nData));
  for (int k = 0; k < nData; ++k) {
    src[static_cast<size_t>(k)].value = part.term[k + 2].value;
    if (!FitsOrNumber(part.term[k + 2].value, index)) return false;
  }
  std::vector<char> codes(static_cast<size_t>(ArrayParameterCount(index)), 'D');
  for (int k = 0; k < nData; ++k) {
    const std::vector<char> ck = CodesOf(src[static_cast<size_t>(k)].value);
    if (ck.empty()) continue;
    // Codes start as 'D'. An array in the first data input replaces them outright, and later
    // arrays widen them with ArrayCommonType, so a number first keeps 'D' in the mix.
    for (size_t p = 0; p < codes.size(); ++p) codes[p] = k == 0 ? ck[p] : ArrayCommonType(codes[p], ck[p]);
  }
  const int rt = Prepare(parts, partIndex, index, codes, src.data(), nData);
  int it = 0;
  // The index is looked up again after Prepare for the same reason as the sources.
  if (rt < 0 || !ArrayFind(index, &it)) return false;
  const int np = ArrayParameterCountAt(rt);
  const int n = ArrayElementCountAt(rt);
  for (int p = 0; p < np; ++p) {
    for (int e = 0; e < n; ++e) {
      if (ArrayGetValue(it, e, p) == NOVALUE) {  // no index, no choice
        ArraySetValue(rt, e, p, NOVALUE);
        continue;
      }
      // Out-of-range indices are clamped: with three data inputs, an index of 7 picks input 2 and
      // an index of -1 picks input 0.
      const int k = std::clamp(ArrayGetInt(it, e, p), 0, nData - 1);
      Put(rt, e, p, src[static_cast<size_t>(k)]);
    }
  }
  // Unlike the two multiplexers, no labels are copied to the result.
  ArrayChanged(rt);
  return true;
}
