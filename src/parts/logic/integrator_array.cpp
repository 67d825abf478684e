/*
 * Keeps an integrator's running sum when its inputs carry arrays. The sum is an accumulator array
 * whose handle is held in the part's arraySlots[0] and copied to output terminal 4.
 * IntegratorArrayOp reseeds that array from the initial-value input. IntegratorArrayOp2 adds one
 * step of dt × (a − b) to each Double or Single cell. Both find array records with ArrayFind on
 * the double a terminal carries, and both build the accumulator with NewAccumulatorLike, shaped
 * after an input's record. IntegratorArrayOp frees the accumulator when no pin carries an array.
 * IntegratorArrayOp2 replaces it when its shape or element types no longer match.
 */
#include <vector>

#include "arrays/arraylist.h"
#include "parts/logic/integrator.h"

namespace {

// The driver's value on terminal pin, 0.0 when it is not driven or its
// driver holds no value.
double DrivenValueOr0(const Part* parts, int i, int pin) {
  // The value is read from the driving part's pin, found through driverPart and driverPin. The
  // driver's hasValue decides whether it counts, whatever this part's own terminal holds.
  const Part& p = parts[i];
  if (!p.term[pin].driven) return 0.0;
  const Part& d = parts[p.term[pin].driverPart];
  return d.hasValue ? d.term[p.term[pin].driverPin].value : 0.0;
}

// Same parameter count, dimension count and element count: the arrays pair
// cell by cell.
bool SameLayout(int ta, int tb) {
  const ArrayRecord& a = ArrayRecordAt(ta);
  const ArrayRecord& b = ArrayRecordAt(tb);
  return a.parameters == b.parameters && a.dimensions == b.dimensions && a.elementCount == b.elementCount;
}

// This is stricter than SameLayout: per-dimension sizes and per-parameter type codes must match
// too. A 2×3 and a 3×2 array pass SameLayout, with 6 elements each, but fail here.
bool SameShapeAndTypes(int ta, int tb) {
  const ArrayRecord& a = ArrayRecordAt(ta);
  const ArrayRecord& b = ArrayRecordAt(tb);
  return a.parameters == b.parameters && a.dimensions == b.dimensions && a.sizes == b.sizes && a.types == b.types;
}

// Makes slot 0 a new cleared array shaped like table entry t.
bool NewAccumulatorLike(Part* parts, int i, int t) {
  const ArrayRecord& s = ArrayRecordAt(t);
  // The sizes and codes are copied out first because s is a reference into the record table, and
  // creating an array moves records.
  std::vector<int32_t> sizes(s.sizes.begin(), s.sizes.end());
  std::vector<char> codes(s.types.begin(), s.types.end());
  const int np = s.parameters, nd = s.dimensions;
  if (!ArrayNewPartArray(parts, i, 0, np, nd, sizes.data(), codes.data())) return false;
  // The new accumulator starts cleared, so the sum begins at zero in every cell.
  return ArrayClear(parts[i].arraySlots[0]);
}

}  // namespace

bool IntegratorArrayOp(Part* parts, int i) {
  double in[4];
  int tables[4] = {-1, -1, -1, -1};
  int last = -1;
  // last ends as the highest pin carrying an array, and its record is the shape reference. With
  // arrays on pins 1 and 3, last is 3.
  for (int pin = 0; pin < 4; ++pin) {
    in[pin] = DrivenValueOr0(parts, i, pin);
    if (ArrayFind(in[pin], &tables[pin])) last = pin;
  }
  Part& p = parts[i];
  if (last < 0) {
    // Numbers again: an accumulator array left from before is released.
    ArrayFreePartArrays(parts, i);
    p.held[INTEGRATOR_OUTPUT] = in[2];
    return true;
  }
  // Only the parameter and dimension counts of each array pin are compared with pin last's record.
  for (int pin = 0; pin < 4; ++pin) {
    if (tables[pin] < 0) continue;
    const ArrayRecord& a = ArrayRecordAt(tables[pin]);
    const ArrayRecord& b = ArrayRecordAt(tables[last]);
    if (a.parameters != b.parameters || a.dimensions != b.dimensions) return false;
  }
  int st = -1;
  // An accumulator that is still an array is kept as it is. Otherwise slot 0 is zeroed and a new
  // one is made after pin last's shape.
  if (!ArrayFind(p.arraySlots[0], &st)) {
    p.arraySlots[0] = 0.0;
    if (!NewAccumulatorLike(parts, i, tables[last])) return false;
  }
  // Terminal 2's value refills the whole accumulator. This is the restart the header describes.
  if (!ArrayFillOrCopy(parts[i].arraySlots[0], in[2])) return false;
  // The output carries the accumulator's handle, so readers see the array itself.
  parts[i].held[INTEGRATOR_OUTPUT] = parts[i].arraySlots[0];
  return true;
}

bool IntegratorArrayOp2(Part* parts, int i, const double in[2], double dt) {
  int ta = -1, tb = -1;
  const bool aArray = ArrayFind(in[0], &ta);
  const bool bArray = ArrayFind(in[1], &tb);
  if (!aArray && !bArray) return false;
  if (aArray && bArray && !SameLayout(ta, tb)) return false;
  // The shape comes from the minus input when it is an array, otherwise from the plus input. A
  // number minus an array therefore integrates in the minus array's shape.
  const double shape = bArray ? in[1] : in[0];
  int shapeT = bArray ? tb : ta;
  int st = -1;
  const bool live = ArrayFind(parts[i].arraySlots[0], &st);
  // A mismatched accumulator is deleted before slot 0 gets a new one, so the part holds one
  // accumulator at a time.
  if (!live || !SameShapeAndTypes(st, shapeT)) {
    if (live) ArrayDelete(st);
    parts[i].arraySlots[0] = 0.0;
    if (!NewAccumulatorLike(parts, i, shapeT)) return false;
    // Creation moves records: look everything up again.
    if (!ArrayFind(parts[i].arraySlots[0], &st) || !ArrayFind(shape, &shapeT)) return false;
    if (aArray && !ArrayFind(in[0], &ta)) return false;
    if (bArray && !ArrayFind(in[1], &tb)) return false;
  }
  ArrayOperationScope scope;
  const ArrayRecord& s = ArrayRecordAt(st);
  const int np = s.parameters;
  const int n = s.elementCount;
  for (int param = 0; param < np; ++param) {
    const char code = s.types[static_cast<size_t>(param)];
    // Cells of other parameter types keep their values untouched.
    if (code != 'D' && code != 'F') continue;
    for (int e = 0; e < n; ++e) {
      // A number operand acts as the same constant for every cell.
      const double a = aArray ? ArrayGetValue(ta, e, param) : in[0];
      const double b = bArray ? ArrayGetValue(tb, e, param) : in[1];
      // Each cell is read, stepped and written back. With dt 0.1, a 3 and b 1, a cell at 2 becomes
      // 2.2.
      ArraySetValue(st, e, param, ArrayGetValue(st, e, param) + dt * (a - b));
    }
  }
  // Readers that compare hashes see the new cells.
  ArrayChanged(st);
  return true;
}
