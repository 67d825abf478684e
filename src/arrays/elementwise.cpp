/*
 * Applies functions cell by cell over whole arrays: one-operand functions, binary operators,
 * three-operand logic and a generic callback. Each engine opens an ArrayOperationScope, checks
 * that its array operands share parameter and element counts, and makes the part's result slot
 * match the lead operand through ArrayPrepareResultSlot. Only after that step does it look the
 * tables up again, because creating or resizing a record may move the records. The loops then run
 * per parameter and per element; a no-value input gives NOVALUE, and the engine calls ArrayChanged
 * on its result. Labels are carried from the inputs in a way specific to each engine.
 */
#include "arrays/elementwise.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "arrays/arraylist.h"
#include "parts/logic/function_table.h"

namespace {

// ---- Cells as doubles ---------------------------------------------------------

template <class T>
inline T Load(const unsigned char* p) {
  // memcpy because cells need not be aligned within their buffer.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A cell read as a double, the no-value markers given back as NOVALUE.
inline double CellValue(int t, int p, int e) {
  // The argument order is (table, parameter, element), unlike ArrayGetValue's (table, element,
  // parameter).
  const ArrayRecord& r = ArrayRecordAt(t);
  const unsigned char* d = r.data[static_cast<size_t>(p)].data();
  const size_t i = static_cast<size_t>(e);
  switch (r.types[static_cast<size_t>(p)]) {
    case 'D': return Load<double>(d + i * 8);
    case 'F': {
      uint32_t bits = Load<uint32_t>(d + i * 4);
      return bits == ARRAY_SINGLE_NOVALUE_BITS ? NOVALUE : static_cast<double>(Load<float>(d + i * 4));
    }
    case 'L': {
      int32_t v = Load<int32_t>(d + i * 4);
      return v == ARRAY_LONG_NOVALUE ? NOVALUE : v;
    }
    case 'S': return Load<int16_t>(d + i * 2);
    case 'C': return static_cast<int8_t>(d[i]);
    case 'c': return d[i];
    // Text cells are parsed through the cell access layer rather than read here.
    default: return ArrayGetValue(t, e, p);  // text cells
  }
}

std::string_view TextOf(int t, int e, int p) {
  // strnlen bounds the view by the text width, so a cell full to its last byte is not overrun.
  const char* cell = ArrayTextCell(t, e, p);
  return std::string_view(cell, strnlen(cell, static_cast<size_t>(ArrayTextLength(t, p))));
}

// ---- Result slot --------------------------------------------------------------

bool SlotFits(int rt, int st, char code) {
  // A slot fits when parameter count, dimension count, every dimension size and every type code
  // match. A code of 0 requires the source's own types; any other code requires that code for
  // every parameter.
  const ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& s = ArrayRecordAt(st);
  if (r.parameters != s.parameters || r.dimensions != s.dimensions) return false;
  for (int d = 0; d < s.dimensions; ++d) {
    if (r.sizes[d] != s.sizes[d]) return false;
  }
  for (int p = 0; p < s.parameters; ++p) {
    if (r.types[p] != (code ? code : s.types[p])) return false;
  }
  return true;
}

void CopyLabel(ArrayLabel& dst, const ArrayLabel& src) {
  // Copies ARRAY_LABEL_SIZE - 1 bytes and sets the last one to the terminator, so the result is
  // always terminated.
  std::memcpy(dst.text, src.text, ARRAY_LABEL_SIZE - 1);
  dst.text[ARRAY_LABEL_SIZE - 1] = '\0';
}

bool LabelEmpty(const ArrayLabel& l) { return l.text[0] == '\0'; }

// Every label of src into the result (number-with-array results).
void CopyAllLabels(int rt, int st) {
  // Only indices present in both records are copied, empty labels included.
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& s = ArrayRecordAt(st);
  for (int d = 0; d < r.dimensions && d < s.dimensions; ++d) CopyLabel(r.dimensionLabels[d], s.dimensionLabels[d]);
  for (int p = 0; p < r.parameters && p < s.parameters; ++p) CopyLabel(r.parameterLabels[p], s.parameterLabels[p]);
}

// Each label from a when it has one, else from b, else the result's own.
void MergeLabels(int rt, int at, int bt) {
  // A label that is empty in both a and b leaves the result's label as it was.
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& a = ArrayRecordAt(at);
  const ArrayRecord& b = ArrayRecordAt(bt);
  for (int d = 0; d < r.dimensions; ++d) {
    if (d < a.dimensions && !LabelEmpty(a.dimensionLabels[d])) {
      CopyLabel(r.dimensionLabels[d], a.dimensionLabels[d]);
    } else if (d < b.dimensions && !LabelEmpty(b.dimensionLabels[d])) {
      CopyLabel(r.dimensionLabels[d], b.dimensionLabels[d]);
    }
  }
  for (int p = 0; p < r.parameters; ++p) {
    if (p < a.parameters && !LabelEmpty(a.parameterLabels[p])) {
      CopyLabel(r.parameterLabels[p], a.parameterLabels[p]);
    } else if (p < b.parameters && !LabelEmpty(b.parameterLabels[p])) {
      CopyLabel(r.parameterLabels[p], b.parameterLabels[p]);
    }
  }
}

// The non-empty labels of src into the result (logic results).
void CopyNonEmptyLabels(int rt, int st) {
  // Empty source labels leave the result's label as it was.
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& s = ArrayRecordAt(st);
  for (int d = 0; d < r.dimensions && d < s.dimensions; ++d) {
    if (!LabelEmpty(s.dimensionLabels[d])) CopyLabel(r.dimensionLabels[d], s.dimensionLabels[d]);
  }
  for (int p = 0; p < r.parameters && p < s.parameters; ++p) {
    if (!LabelEmpty(s.parameterLabels[p])) CopyLabel(r.parameterLabels[p], s.parameterLabels[p]);
  }
}

// An input array still covers the result: a part that reads its own
// output may have had that input reshaped by the result step.
bool Covers(int t, int rt) {
  // Counts only: parameter and element totals must match, not dimension sizes.
  const ArrayRecord& a = ArrayRecordAt(t);
  const ArrayRecord& r = ArrayRecordAt(rt);
  return a.parameters == r.parameters && a.elementCount == r.elementCount;
}

// ---- Kernels ------------------------------------------------------------------

// One operand of a cell loop: an array (table index) or a plain number.
struct Operand {
  // t is -1 until an array operand is looked up.
  bool array = false;
  double number = 0.0;
  int t = -1;
};

// A plain number acts as the same value in every cell.
inline double Value(const Operand& o, int p, int e) { return o.array ? CellValue(o.t, p, e) : o.number; }

inline const double* DoubleColumn(const Operand& o, int p) {
  // A null return selects the general path in BinaryColumn, for plain numbers and for non-'D'
  // parameters.
  if (!o.array || ArrayRecordAt(o.t).types[static_cast<size_t>(p)] != 'D') return nullptr;
  return ArrayParameterDataAs<const double>(o.t, p);
}

// NOVALUE tests on the bit pattern: integer compares keep the loops
// vectorisable (a double compare must honour NaN).
inline bool IsNoValueBits(uint64_t bits) { return bits == std::bit_cast<uint64_t>(NOVALUE); }

template <class F>
void BinaryColumn(double* out, int n, const Operand& a, const Operand& b, int p, F f) {
  const double* pa = DoubleColumn(a, p);
  const double* pb = DoubleColumn(b, p);
  const uint64_t noBits = std::bit_cast<uint64_t>(NOVALUE);
  // A plain number that is NOVALUE is no number: every cell has no value.
  if ((!a.array && a.number == NOVALUE) || (!b.array && b.number == NOVALUE)) {
    // Checked before any path, so a NOVALUE number wins over every array cell.
    std::fill(out, out + n, NOVALUE);
    return;
  }
  // Both operands are 'D' columns: the result is computed for every cell and then replaced by
  // NOVALUE where either input has the no-value bit pattern.
  if (pa && pb) {
    for (int e = 0; e < n; ++e) {
      const double x = pa[e], y = pb[e];
      const bool none = IsNoValueBits(std::bit_cast<uint64_t>(x)) | IsNoValueBits(std::bit_cast<uint64_t>(y));
      const uint64_t r = std::bit_cast<uint64_t>(f(x, y));
      out[e] = std::bit_cast<double>(none ? noBits : r);
    }
  } else if (pa && !b.array) {
    // Array column with a plain number: only the column can carry NOVALUE, since a NOVALUE number
    // was handled above.
    const double y = b.number;
    for (int e = 0; e < n; ++e) {
      const double x = pa[e];
      const uint64_t r = std::bit_cast<uint64_t>(f(x, y));
      out[e] = std::bit_cast<double>(IsNoValueBits(std::bit_cast<uint64_t>(x)) ? noBits : r);
    }
  } else if (pb && !a.array) {
    const double x = a.number;
    for (int e = 0; e < n; ++e) {
      const double y = pb[e];
      const uint64_t r = std::bit_cast<uint64_t>(f(x, y));
      out[e] = std::bit_cast<double>(IsNoValueBits(std::bit_cast<uint64_t>(y)) ? noBits : r);
    }
  } else {
    // Mixed types go cell by cell through CellValue, which also turns the single and long markers
    // into NOVALUE.
    for (int e = 0; e < n; ++e) {
      double x = Value(a, p, e), y = Value(b, p, e);
      out[e] = ((a.array && x == NOVALUE) || (b.array && y == NOVALUE)) ? NOVALUE : f(x, y);
    }
  }
}

// The arithmetic operators inline; every other id through the evaluator.
void BinaryColumnOp(double* out, int n, const Operand& a, const Operand& b, int p, int op,
                    double s) {
  // The operators handled inline here return the same results as the evaluator for them.
  switch (op) {
    case FUNCTION_ADD: BinaryColumn(out, n, a, b, p, [](double x, double y) { return x + y; }); break;
    case FUNCTION_SUBTRACT: BinaryColumn(out, n, a, b, p, [](double x, double y) { return x - y; }); break;
    case FUNCTION_MULTIPLY: BinaryColumn(out, n, a, b, p, [](double x, double y) { return x * y; }); break;
    case FUNCTION_DIVIDE:
      // Division by zero gives NOVALUE rather than an infinity: 6 / 0 is NOVALUE, 6 / 3 is 2.
      BinaryColumn(out, n, a, b, p, [](double x, double y) { return y == 0.0 ? NOVALUE : x / y; });
      break;
    default:
      // The scale s is passed on only to evaluated functions.
      BinaryColumn(out, n, a, b, p, [op, s](double x, double y) { return EvaluateFunction2(op, x, y, s); });
      break;
  }
}

}  // namespace

// ---- Shared steps -------------------------------------------------------------

bool ArraysSameSize(double a, double b) {
  int ta = 0;
  int tb = 0;
  // An argument that names no array makes the sizes count as different.
  if (!ArrayFind(a, &ta) || !ArrayFind(b, &tb)) return false;
  const ArrayRecord& ra = ArrayRecordAt(ta);
  const ArrayRecord& rb = ArrayRecordAt(tb);
  return ra.parameters == rb.parameters && ra.elementCount == rb.elementCount;
}

bool ArrayPrepareResultSlot(double source, Part* parts, int partIndex, int slot, char code) {
  // Only slots 0 .. PART_ARRAY_SLOTS - 1 exist.
  if (slot < 0 || slot >= PART_ARRAY_SLOTS) return false;
  int st = 0;
  if (!ArrayFind(source, &st)) return false;
  int rt = 0;
  const bool live = ArrayFind(parts[partIndex].arraySlots[slot], &rt);
  // A slot that already fits is returned as it is, without clearing; the engines then overwrite
  // every cell.
  if (live && SlotFits(rt, st, code)) return true;
  // Reshaping: copy the shape, since records move when one is created.
  const ArrayRecord& s = ArrayRecordAt(st);
  // Copies sizes and types before the create or resize, because s refers into the record storage,
  // which may move.
  std::vector<int32_t> sizes(s.sizes.begin(), s.sizes.end());
  std::vector<char> codes(s.types.begin(), s.types.end());
  // A non-zero code overrides every parameter's type, for example 'D' for numeric results.
  if (code) codes.assign(codes.size(), code);
  const int np = s.parameters;
  const int nd = s.dimensions;
  // An existing slot is resized; a missing one is created.
  bool ok = live ? ArrayResizePartArray(parts, partIndex, slot, np, nd, sizes.data(), codes.data())
                 : ArrayNewPartArray(parts, partIndex, slot, np, nd, sizes.data(), codes.data());
  // The new shape is cleared, and a failed clear reports failure.
  return ok && ArrayClear(parts[partIndex].arraySlots[slot]);
}

// ---- Engines ------------------------------------------------------------------

bool ArrayUnaryFunction(double x, Part* parts, int partIndex, int functionId, double scale) {
  ArrayOperationScope scope;
  // The result is all 'D' with x's shape.
  if (!ArrayPrepareResultSlot(x, parts, partIndex, 0, 'D')) return false;
  int xt = 0;
  int rt = 0;
  // x is looked up again after the slot step, and Covers guards against the result step having
  // reshaped x.
  if (!ArrayFind(x, &xt) || !ArrayFind(parts[partIndex].arraySlots[0], &rt) || !Covers(xt, rt)) {
    return false;
  }
  const int np = ArrayRecordAt(rt).parameters;
  const int n = ArrayRecordAt(rt).elementCount;
  for (int p = 0; p < np; ++p) {
    double* out = ArrayParameterDataAs<double>(rt, p);
    // 'D' inputs read straight from the buffer; other types go through CellValue for marker
    // translation.
    if (ArrayRecordAt(xt).types[p] == 'D') {
      const double* in = ArrayParameterDataAs<const double>(xt, p);
      for (int e = 0; e < n; ++e) {
        double v = in[e];
        out[e] = v == NOVALUE ? NOVALUE : EvaluateFunction(functionId, v, scale);
      }
    } else {
      for (int e = 0; e < n; ++e) {
        double v = CellValue(xt, p, e);
        out[e] = v == NOVALUE ? NOVALUE : EvaluateFunction(functionId, v, scale);
      }
    }
  }
  ArrayChanged(rt);
  return true;
}

bool ArrayBinaryOp(double a, double b, Part* parts, int partIndex, int op, double scale) {
  const bool aArray = IsArray(a);
  const bool bArray = IsArray(b);
  // Two plain numbers need no array work; the call reports success and leaves the slot alone.
  if (!aArray && !bArray) return true;
  ArrayOperationScope scope;
  if (aArray && bArray && !ArraysSameSize(a, b)) return false;
  // The result takes b's shape unless only a is an array.
  const double shape = bArray ? b : a;
  // With both operands arrays, their counts already match, so b's shape serves.
  if (!ArrayPrepareResultSlot(shape, parts, partIndex, 0, 'D')) return false;
  int rt = 0;
  if (!ArrayFind(parts[partIndex].arraySlots[0], &rt)) return false;
  // Table indices are filled in only after the result slot exists.
  Operand oa{aArray, a, -1};
  Operand ob{bArray, b, -1};
  if ((aArray && (!ArrayFind(a, &oa.t) || !Covers(oa.t, rt))) ||
      (bArray && (!ArrayFind(b, &ob.t) || !Covers(ob.t, rt)))) {
    return false;
  }
  const int np = ArrayRecordAt(rt).parameters;
  const int n = ArrayRecordAt(rt).elementCount;
  // Text comparison is chosen from parameter 0 alone and then used for every parameter;
  // ArrayCellsEqual compares non-text cells by value.
  const bool textEquals = op == FUNCTION_EQUALS && aArray && bArray && np > 0 &&
                          ArrayIsTextParameter(oa.t, 0) && ArrayIsTextParameter(ob.t, 0);
  for (int p = 0; p < np; ++p) {
    double* out = ArrayParameterDataAs<double>(rt, p);
    if (textEquals) {
      // Equal cells give 5.0, others 0.0.
      for (int e = 0; e < n; ++e) out[e] = ArrayCellsEqual(oa.t, e, p, ob.t, e, p) ? 5.0 : 0.0;
    } else {
      BinaryColumnOp(out, n, oa, ob, p, op, scale);
    }
  }
  // Two arrays merge labels with a taking precedence; one array gives all its labels to the
  // result.
  if (aArray && bArray) {
    MergeLabels(rt, oa.t, ob.t);
  } else {
    CopyAllLabels(rt, aArray ? oa.t : ob.t);
  }
  ArrayChanged(rt);
  return true;
}

bool ArrayLogicOp(double a, double b, double c, Part* parts, int partIndex, int logicId,
                  int invert) {
  // The values are reordered so the arrays come first; o[k].array then follows from k < arrays.
  double v[3] = {a, b, c};
  const int arrays = IsArray(a) + IsArray(b) + IsArray(c);
  if (arrays == 0) return false;
  // One array: it is swapped into v[0]. For (number, array, number) the result is (array, number,
  // number).
  if (arrays == 1) {
    if (IsArray(v[1])) std::swap(v[0], v[1]);
    if (IsArray(v[2])) std::swap(v[0], v[2]);
  } else if (arrays == 2) {
    // Two arrays: the number goes to v[2]. For (number, array, array) swapping v[0] and v[2] gives
    // (array, array, number). The logic is evaluated on the reordered values.
    if (!IsArray(v[0])) {
      std::swap(v[0], v[2]);
    } else if (!IsArray(v[1])) {
      std::swap(v[1], v[2]);
    }
  }
  ArrayOperationScope scope;
  // All arrays are compared against the lead v[0].
  if (arrays >= 2 && !ArraysSameSize(v[0], v[1])) return false;
  if (arrays == 3 && !ArraysSameSize(v[0], v[2])) return false;
  if (!ArrayPrepareResultSlot(v[0], parts, partIndex, 0, 'D')) return false;
  int rt = 0;
  if (!ArrayFind(parts[partIndex].arraySlots[0], &rt)) return false;
  Operand o[3];
  for (int k = 0; k < 3; ++k) {
    // A NOVALUE plain number also makes every cell NOVALUE, through the check below.
    o[k].array = k < arrays;
    o[k].number = v[k];
    if (o[k].array && (!ArrayFind(v[k], &o[k].t) || !Covers(o[k].t, rt))) return false;
  }
  const int np = ArrayRecordAt(rt).parameters;
  const int n = ArrayRecordAt(rt).elementCount;
  for (int p = 0; p < np; ++p) {
    double* out = ArrayParameterDataAs<double>(rt, p);
    for (int e = 0; e < n; ++e) {
      double x = Value(o[0], p, e);
      double y = Value(o[1], p, e);
      double z = Value(o[2], p, e);
      if (x == NOVALUE || y == NOVALUE || z == NOVALUE) {
        out[e] = NOVALUE;
      } else {
        // Every operand has a value here; invert is passed through to the evaluator.
        out[e] = EvaluateLogic3(logicId, x, y, z, invert);
      }
    }
  }
  ArrayChanged(rt);
  // Labels come from the lead array, the one the result was shaped from.
  CopyNonEmptyLabels(rt, o[0].t);
  return true;
}

bool ArrayApplyFunction(double* values, int nIn, int nOut, Part* parts, int partIndex,
                        void* context, ArrayCellCallback callback, char code) {
  // Limits: nIn + nOut at most ARRAY_APPLY_MAX_VALUES and nOut at most ARRAY_APPLY_MAX_OUTPUTS,
  // and a callback is required.
  if (nIn < 0 || nOut < 0 || nIn + nOut >= ARRAY_APPLY_MAX_VALUES + 1 ||
      nOut >= ARRAY_APPLY_MAX_OUTPUTS + 1 || !callback) {
    return false;
  }
  // The first array among the inputs leads: it sets the result shape and the loop counts.
  int lead = -1;
  for (int k = 0; k < nIn; ++k) {
    if (IsArray(values[k])) {
      lead = k;
      break;
    }
  }
  // No array input: the callback runs once on values itself, and the part's result arrays are
  // dropped.
  if (lead < 0) {
    callback(context, values);
    ArrayFreePartArrays(parts, partIndex);
    return true;
  }
  ArrayOperationScope scope;
  // Only inputs after the lead need checking; earlier ones are plain numbers.
  for (int k = lead + 1; k < nIn; ++k) {
    if (IsArray(values[k]) && !ArraysSameSize(values[lead], values[k])) return false;
  }
  if (nOut > 0) {
    for (int k = 0; k < nOut; ++k) {
      if (!ArrayPrepareResultSlot(values[lead], parts, partIndex, k, code)) return false;
    }
  } else {
    // Without outputs no result arrays are kept.
    ArrayFreePartArrays(parts, partIndex);
  }
  // Table indices only now: the result step may have moved records.
  int inT[ARRAY_APPLY_MAX_VALUES];
  int outT[ARRAY_APPLY_MAX_VALUES];
  // buf holds the inputs in 0 .. nIn - 1 and the callback's outputs from nIn on.
  double buf[ARRAY_APPLY_MAX_VALUES + ARRAY_APPLY_MAX_OUTPUTS] = {};
  int leadT = 0;
  if (!ArrayFind(values[lead], &leadT)) return false;
  const int np = ArrayRecordAt(leadT).parameters;
  const int n = ArrayRecordAt(leadT).elementCount;
  // Plain inputs keep their value in buf for every cell; inT stays -1 for them so the loop skips
  // them.
  for (int k = 0; k < nIn; ++k) {
    inT[k] = -1;
    buf[k] = values[k];
    if (IsArray(values[k]) && (!ArrayFind(values[k], &inT[k]) || !Covers(inT[k], leadT))) return false;
  }
  for (int k = 0; k < nOut; ++k) {
    // Each output slot must still match the lead after all slots were prepared.
    if (!ArrayFind(parts[partIndex].arraySlots[k], &outT[k]) || !Covers(outT[k], leadT)) return false;
  }
  for (int p = 0; p < np; ++p) {
    for (int e = 0; e < n; ++e) {
      bool none = false;
      // Any NOVALUE input marks the whole cell as having no value.
      for (int k = 0; k < nIn; ++k) {
        if (inT[k] < 0) continue;
        buf[k] = CellValue(inT[k], p, e);
        none = none || buf[k] == NOVALUE;
      }
      // The callback is skipped for no-value cells; their outputs are set to NOVALUE instead.
      if (!none) callback(context, buf);
      // ArraySetValue converts each output to the slot's type, which a non-'D' code makes
      // possible.
      for (int k = 0; k < nOut; ++k) ArraySetValue(outT[k], e, p, none ? NOVALUE : buf[nIn + k]);
    }
  }
  // Each output array gets its change notice after the loops.
  for (int k = 0; k < nOut; ++k) ArrayChanged(outT[k]);
  return true;
}

// A failed check of either cell reports the cells as unequal.
bool ArrayCellsEqual(int ta, int ea, int pa, int tb, int eb, int pb) {
  if (!ArrayCheckCell(ta, ea, pa) || !ArrayCheckCell(tb, eb, pb)) return false;
  const char ca = ArrayTypeCodeAt(ta, pa);
  const char cb = ArrayTypeCodeAt(tb, pb);
  // Different codes: two texts compare by content up to their widths; otherwise both cells are
  // compared as doubles, with the markers read as NOVALUE.
  if (ca != cb) {
    if (ArrayIsTextCode(ca) && ArrayIsTextCode(cb)) return TextOf(ta, ea, pa) == TextOf(tb, eb, pb);
    return ArrayGetValue(ta, ea, pa) == ArrayGetValue(tb, eb, pb);
  }
  const unsigned char* a = ArrayParameterData(ta, pa);
  const unsigned char* b = ArrayParameterData(tb, pb);
  const size_t i = static_cast<size_t>(ea);
  const size_t j = static_cast<size_t>(eb);
  // Same code: raw typed compare with no marker translation.
  switch (ca) {
    case 'C':
    case 'c': return a[i] == b[j];
    case 'S': return Load<int16_t>(a + i * 2) == Load<int16_t>(b + j * 2);
    case 'L': return Load<int32_t>(a + i * 4) == Load<int32_t>(b + j * 4);
    // Float compare: NaN is never equal, and -0 equals 0.
    case 'F': return Load<float>(a + i * 4) == Load<float>(b + j * 4);
    case 'D': return Load<double>(a + i * 8) == Load<double>(b + j * 8);
    default:
      // Text codes compare by content; any other unlisted code counts as unequal.
      if (ArrayIsTextCode(ca)) return TextOf(ta, ea, pa) == TextOf(tb, eb, pb);
      return false;
  }
}
