/*
 * Runs a shape callback over plain-number and array inputs, and reads matrices, point lists and
 * samples out of arrays for shape and sound parts. The 2D and 3D entry points fill an Engine and
 * hand it to Apply. Apply reads the transform and sorts the inputs into numbers, cells, ids and
 * labels. It then either calls the callback once with the values as given, or checks that the
 * array sizes fit and passes to Walk for one call per element. Walk prepares the output slots
 * first and looks every array up again afterwards. Matrices are held as 4 x 4 doubles with a row
 * stride of 4, whatever n is.
 */
#include "arrays/shape_engines.h"

#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/elementwise.h"
#include "core/part.h"

namespace {

// How one input enters the callback's buffer per element.
enum InputKind { kNumber, kCell, kId, kLabel };

// The two entry points set exactly one of call3 and call2, and Call uses the 2D form when call2 is
// set. nIn inputs sit at the front of values and nOut results follow them; n is the matrix size
// given to the matrix readers.
struct Engine {
  double* values;
  int nIn;
  int n;
  int nOut;
  Part* parts;
  int partIndex;
  void* context;
  ArrayShapeCallback call3;
  ArrayShape2DCallback call2;
};

// All 16 cells are filled, so a 3 x 3 read leaves the fourth row and column as identity; i * 5
// steps along the diagonal, cells 0, 5, 10 and 15.
void Identity(double* m) {
  std::memset(m, 0, 16 * sizeof(double));
  for (int i = 0; i < 4; ++i) m[i * 5] = 1.0;
}

int Call(const Engine& g, double* buf, const double* m, const char* label, int e) {
  return g.call2 ? g.call2(g.context, buf, m, label, e) : g.call3(g.context, buf, m);
}

// The transform: dimension count 2 (one matrix, read into m) or 3 (matrices
// read per element); anything else is refused.
bool ReadTransform(double transform, int n, double* m, int* systems) {
  int t = 0;
  if (!ArrayFind(transform, &t)) return false;
  const int nd = ArrayDimensionCountAt(t);
  // Reset before reading so a 3 x 3 matrix sits in the top-left of an identity, and a stacked
  // transform leaves m as the identity until Walk reads matrix e.
  Identity(m);
  if (nd == 2) {
    *systems = 0;
    return ArrayGetMatrix(transform, n, m);
  }
  // Each plane of a stack must be at least n x n; the third dimension's size is the number of
  // systems, and Walk reads them by element index.
  if (nd != 3 || ArrayDimensionSizeAt(t, 0) < n || ArrayDimensionSizeAt(t, 1) < n) return false;
  *systems = ArrayDimensionSizeAt(t, 2);
  return true;
}

// Label text of cell e of a label array: a text cell as it is, integers
// "%ld", other cells "%g"; none for a cell without a value.
const char* CellLabel(int t, int e, char* buf) {
  if (ArrayIsTextParameter(t, 0)) return ArrayTextCell(t, e, 0);
  const double v = ArrayGetValue(t, e, 0);
  if (v == NOVALUE) return nullptr;
  if (ArrayIsIntegerParameter(t, 0)) {
    std::snprintf(buf, ARRAY_SHAPE_LABEL_SIZE, "%ld", static_cast<long>(ArrayGetInt(t, e, 0)));
  } else {
    std::snprintf(buf, ARRAY_SHAPE_LABEL_SIZE, "%g", v);
  }
  return buf;
}

// Calls the callback per element (count of them) with the inputs' cells,
// matrix e of a stacked transform, and writes the outputs.
bool Walk(const Engine& g, const InputKind kinds[], const double transform, int systems,
          double* m, int count, int labelIndex, bool labelFromFirst, int lead) {
  // Sized for the 2D maximum, which is at least the 3D one; Apply has already checked nIn + nOut
  // against the engine's own maximum. buf holds the inputs first and the callback's results after
  // them.
  int in[ARRAY_SHAPE2D_MAX_VALUES];
  int out[ARRAY_SHAPE2D_MAX_VALUES];
  double buf[ARRAY_SHAPE2D_MAX_VALUES];
  // Plain numbers go into buf once and stay for every element, and in[k] stays -1 so the
  // per-element loop skips them. An id input keeps its array id in buf.
  for (int k = 0; k < g.nIn; ++k) {
    buf[k] = g.values[k];
    in[k] = -1;
    if (kinds[k] != kNumber && !ArrayFind(g.values[k], &in[k])) return false;
  }
  for (int k = 0; k < g.nOut; ++k) {
    // With a lead array each output slot is prepared from it; without one, each slot is a
    // one-dimensional Double array of count elements.
    const bool made = lead >= 0 ? ArrayPrepareResultSlot(g.values[lead], g.parts, g.partIndex, k, 0)
                                : [&] {
                                    const int32_t sizes[1] = {count};
                                    const char codes[1] = {'D'};
                                    return ArrayPrepareResultIn(g.parts, g.partIndex, k, 1, 1, sizes,
                                                                codes, true, true, nullptr) >= 0;
                                  }();
    if (!made) return false;
  }
  if (g.nOut == 0) ArrayFreePartArrays(g.parts, g.partIndex);
  // The result step may have moved records.
  for (int k = 0; k < g.nIn; ++k)
    if (kinds[k] != kNumber && !ArrayFind(g.values[k], &in[k])) return false;
  for (int k = 0; k < g.nOut; ++k)
    if (!ArrayFind(g.parts[g.partIndex].arraySlots[k], &out[k])) return false;

  char labelBuf[ARRAY_SHAPE_LABEL_SIZE];
  for (int e = 0; e < count; ++e) {
    bool bad = false;
    const char* label = nullptr;
    for (int k = 0; k < g.nIn; ++k) {
      if (in[k] < 0) continue;
      // An array of one cell feeds that cell to every element; larger arrays are read at e, Apply
      // having checked their size against the lead.
      const int cells = ArrayElementCountAt(in[k]);
      const int at = cells > 1 ? e : 0;
      switch (kinds[k]) {
        case kCell:
          buf[k] = ArrayGetValue(in[k], at, 0);
          // A NOVALUE cell marks the element bad: the callback is skipped and every output gets
          // NOVALUE for that element.
          bad = bad || buf[k] == NOVALUE;
          break;
        case kLabel:
          label = CellLabel(in[k], labelFromFirst ? 0 : at, labelBuf);
          break;
        default: break;
      }
    }
    // A label input that is a plain number is formatted "%g", so 3 gives "3" and 0.25 gives
    // "0.25"; a NOVALUE input gives no label.
    if (labelIndex >= 0 && in[labelIndex] < 0 && g.values[labelIndex] != NOVALUE) {
      std::snprintf(labelBuf, sizeof labelBuf, "%g", g.values[labelIndex]);
      label = labelBuf;
    }
    if (!bad) {
      // With a stacked transform, matrix e replaces m. A matrix that cannot be read ends the walk
      // with false, after the outputs of earlier elements were written.
      if (systems > 0 && !ArrayGetMatrixAt(transform, g.n, e, m)) return false;
      Call(g, buf, m, label, e);
    }
    // The callback writes its results to buf[nIn..], and they are copied to cell e of each output.
    for (int k = 0; k < g.nOut; ++k) ArraySetValue(out[k], e, 0, bad ? NOVALUE : buf[g.nIn + k]);
  }
  for (int k = 0; k < g.nOut; ++k) ArrayChanged(out[k]);
  return true;
}

bool Apply(const Engine& g, double transform, int labelIndex, int maxValues) {
  // A labelIndex of -1 means no label; an index past the inputs is refused, as are more than 16
  // outputs.
  if (g.nIn < 0 || g.nOut < 0 || g.nIn + g.nOut > maxValues || g.nOut > 16 || !g.parts ||
      (labelIndex >= g.nIn)) {
    return false;
  }
  ArrayOperationScope scope;
  double m[16];
  int systems = 0;
  if (!ReadTransform(transform, g.n, m, &systems)) return false;

  InputKind kinds[ARRAY_SHAPE2D_MAX_VALUES];
  int lead = -1;
  for (int k = 0; k < g.nIn; ++k) {
    int t = 0;
    kinds[k] = kNumber;
    if (!ArrayFind(g.values[k], &t)) continue;
    // The lead is the first input that is an array; its element count decides how many shapes are
    // drawn.
    if (lead < 0) lead = k;
    const bool text = ArrayParameterCountAt(t) > 0 && ArrayIsTextParameter(t, 0);
    // The label input counts as a label whenever it is an array. In the 2D engine other arrays
    // whose first parameter is text are passed by id; every other array is read cell by cell.
    kinds[k] = k == labelIndex ? kLabel : (g.call2 && text ? kId : kCell);
  }
  const int leadCount = lead >= 0 ? ArrayElementCount(g.values[lead]) : 0;

  // Drawn once in a single system.
  if (systems == 0) {
    const char* label = nullptr;
    char labelBuf[ARRAY_SHAPE_LABEL_SIZE];
    bool once = lead < 0;
    // When the first array input is the label array, one cell gives a single shape labeled with
    // that cell. A parameter of type 'C' also gives a single shape, labeled with its bytes as one
    // text, so five cells h e l l o give "hello".
    if (!once && lead == labelIndex) {
      int t = 0;
      ArrayFind(g.values[lead], &t);
      if (leadCount == 1) {
        once = true;
        label = CellLabel(t, 0, labelBuf);
      } else if (ArrayTypeCodeAt(t, 0) == 'C') {
        once = true;
        // The text stops at the first zero byte or after leadCount cells, whichever comes first,
        // and snprintf cuts it to the label size.
        const int len = static_cast<int>(strnlen(reinterpret_cast<const char*>(ArrayParameterData(t, 0)),
                                                 static_cast<size_t>(leadCount)));
        std::snprintf(labelBuf, sizeof labelBuf, "%.*s", len,
                      reinterpret_cast<const char*>(ArrayParameterData(t, 0)));
        label = labelBuf;
      }
    } else if (lead < 0 && labelIndex >= 0 && g.values[labelIndex] != NOVALUE) {
      std::snprintf(labelBuf, sizeof labelBuf, "%g", g.values[labelIndex]);
      label = labelBuf;
    }
    if (once) {
      // A single call gets values itself, so results land directly in values[nIn..] and any array
      // inputs reach the callback as their ids.
      Call(g, g.values, m, label, 0);
      ArrayFreePartArrays(g.parts, g.partIndex);
      return true;
    }
  }

  // Fit: arrays of more than one element against the lead; a text label
  // array that does not fit labels every shape with its first cell.
  bool labelFromFirst = false;
  for (int k = 0; k < g.nIn; ++k) {
    // Plain numbers, the lead and one-cell arrays always fit.
    if (kinds[k] == kNumber || k == lead || ArrayElementCount(g.values[k]) <= 1) continue;
    if (ArraysSameSize(g.values[lead], g.values[k])) continue;
    int t = 0;
    ArrayFind(g.values[k], &t);
    // Only the 2D engine forgives a mismatch, and only for a text label array; any other mismatch
    // refuses the whole call.
    if (g.call2 && k == labelIndex && ArrayIsTextParameter(t, 0)) {
      labelFromFirst = true;
      continue;
    }
    return false;
  }
  int count = leadCount;
  if (systems > 0) {
    // A stack of matrices must match the lead one to one. A lead of one cell, or no lead at all,
    // is drawn once per matrix, so 1 lead cell and 5 matrices give 5 shapes.
    if (leadCount > 1 && leadCount != systems) return false;
    if (leadCount <= 1) count = systems;
  }
  if (!g.call2 && lead >= 0) {
    // The 3D engine takes every array input cell by cell, fitted to the lead.
    for (int k = 0; k < g.nIn; ++k)
      if (kinds[k] != kNumber && k != lead && !ArraysSameSize(g.values[lead], g.values[k])) return false;
  }
  // Outputs take the lead's shape only when the lead supplies exactly count elements. Otherwise,
  // as when a one-cell lead is repeated over matrices, they are plain Double arrays of count
  // elements.
  return Walk(g, kinds, transform, systems, m, count, labelIndex, labelFromFirst,
              g.nOut > 0 && lead >= 0 && leadCount == count ? lead : -1);
}

}  // namespace

bool ArrayApply3DShape(double* values, int nIn, double transform, int n, int nOut, Part* parts,
                       int partIndex, void* context, ArrayShapeCallback callback) {
  if (!callback || !values) return false;
  const Engine g{values, nIn, n, nOut, parts, partIndex, context, callback, nullptr};
  return Apply(g, transform, -1, ARRAY_SHAPE3D_MAX_VALUES);
}

bool ArrayApply2DShape(double* values, int nIn, double transform, int n, int labelIndex, int nOut,
                       Part* parts, int partIndex, void* context, ArrayShape2DCallback callback) {
  if (!callback || !values) return false;
  const Engine g{values, nIn, n, nOut, parts, partIndex, context, nullptr, callback};
  return Apply(g, transform, labelIndex, ARRAY_SHAPE2D_MAX_VALUES);
}

bool ArrayApplyFunctionBend(double* values, int nIn, double transform, int n, int nOut,
                            Part* parts, int partIndex, void* context, ArrayShapeCallback callback) {
  if (!callback || !values || nIn < 0 || nOut < 0 || nIn + nOut > ARRAY_SHAPE3D_MAX_VALUES ||
      nOut > 16) {
    return false;
  }
  ArrayOperationScope scope;
  double m[16];
  int systems = 0;
  // With a two-dimensional transform, m is its matrix; with a stacked one, m stays the identity,
  // because ReadTransform reads no plane for it.
  if (!ReadTransform(transform, n, m, &systems)) return false;
  callback(context, values, m);
  ArrayFreePartArrays(parts, partIndex);
  return true;
}

namespace {

// m[i][j] = flat cell first + i * n + j of parameter 0 when it is Double or
// Single; other types leave m as it was.
void ReadMatrixCells(int t, int n, int64_t first, double* m) {
  // Only 'D' and 'F' parameters are read; for another type the caller's matrix keeps what it held,
  // such as the identity set by ReadTransform.
  const char code = ArrayTypeCodeAt(t, 0);
  if (code != 'D' && code != 'F') return;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[i * 4 + j] = ArrayGetValue(t, static_cast<int>(first + i * n + j), 0);
}

bool HoldsMatrices(int t, int n, int minDims) {
  const ArrayRecord& r = ArrayRecordAt(t);
  // The first two dimensions must each be at least n; minDims is 2 for one matrix and 3 for a
  // stack.
  return r.parameters > 0 && r.dimensions >= minDims && r.sizes[0] >= n && r.sizes[1] >= n;
}

}  // namespace

bool ArrayGetMatrix(double arrayId, int n, double* matrix) {
  int t = 0;
  if (!matrix || n < 1 || n > 4 || !ArrayFind(arrayId, &t) || !HoldsMatrices(t, n, 2)) return false;
  ReadMatrixCells(t, n, 0, matrix);
  return true;
}

bool ArrayGetMatrixAt(double arrayId, int n, int element, double* matrix) {
  int t = 0;
  if (!matrix || n < 1 || n > 4 || element < 0 || !ArrayFind(arrayId, &t) ||
      !HoldsMatrices(t, n, 3) || ArrayDimensionSizeAt(t, 2) <= element) {
    return false;
  }
  // Matrix e starts at flat cell e*n*n, computed in 64 bits. For n = 4 and element 2 that is cells
  // 32..47, so the array needs at least 48 cells.
  const int64_t first = int64_t{element} * n * n;
  if (first + n * n > ArrayElementCountAt(t)) return false;
  ReadMatrixCells(t, n, first, matrix);
  return true;
}

bool ArraySetMatrix(double arrayId, int n, const double* matrix) {
  int t = 0;
  // Only Double parameters are written, cell i*n+j taking matrix[i*4+j].
  if (!matrix || n < 1 || n > 4 || !ArrayFind(arrayId, &t) || !HoldsMatrices(t, n, 2) ||
      ArrayTypeCodeAt(t, 0) != 'D') {
    return false;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) ArraySetValue(t, i * n + j, 0, matrix[i * 4 + j]);
  ArrayChanged(t);
  return true;
}

int ArrayGetPointPairs(double arrayId, double* out) {
  int t = 0;
  // out must hold two doubles per element of the array. The return is the number of pairs written;
  // pairs holding NOVALUE are neither written nor counted.
  if (!out || !ArrayFind(arrayId, &t) || ArrayParameterCountAt(t) < 2) return 0;
  int pairs = 0;
  for (int e = 0; e < ArrayElementCountAt(t); ++e) {
    const double x = ArrayGetValue(t, e, 0);
    const double y = ArrayGetValue(t, e, 1);
    if (x == NOVALUE || y == NOVALUE) continue;
    out[2 * pairs] = x;
    out[2 * pairs + 1] = y;
    ++pairs;
  }
  return pairs;
}

int ArrayGetPolyline(double arrayId, int line, int flag, double* out) {
  int t = 0;
  if (!out || !ArrayFind(arrayId, &t) || ArrayParameterCountAt(t) < 2 ||
      ArrayDimensionCountAt(t) != 2 || line < 0) {
    return 0;
  }
  const int s0 = ArrayDimensionSizeAt(t, 0);
  const int s1 = ArrayDimensionSizeAt(t, 1);
  if (line >= (flag ? s0 : s1)) return 0;
  const int cells = flag ? s1 : s0;
  int pairs = 0;
  for (int k = 0; k < cells; ++k) {
    const int e = flag ? line + k * s0 : k + line * s0;
    const double x = ArrayGetValue(t, e, 0);
    const double y = ArrayGetValue(t, e, 1);
    if (x == NOVALUE || y == NOVALUE) continue;
    out[2 * pairs] = x;
    out[2 * pairs + 1] = y;
    ++pairs;
  }
  return pairs;
}

int ArrayGetParameterDoubles(double arrayId, int param, double* out) {
  int t = 0;
  // Returns the element count, so out must hold that many doubles.
  if (!out || !ArrayFind(arrayId, &t) || param < 0 || param >= ArrayParameterCountAt(t)) return 0;
  const int n = ArrayElementCountAt(t);
  for (int e = 0; e < n; ++e) {
    const double v = ArrayGetValue(t, e, param);
    out[e] = v == NOVALUE ? 0.0 : v;
  }
  return n;
}

namespace {

template <class Sample, class Read>
int Samples(double arrayId, const int params[], int channels, Sample* out, Read read) {
  int t = 0;
  if (!out || !ArrayFind(arrayId, &t)) return 0;
  // Every requested parameter is checked before anything is written, so a bad one returns 0 with
  // out untouched.
  for (int c = 0; c < channels; ++c)
    if (params[c] < 0 || params[c] >= ArrayParameterCountAt(t)) return 0;
  const int n = ArrayElementCountAt(t);
  for (int e = 0; e < n; ++e)
    for (int c = 0; c < channels; ++c) out[e * channels + c] = read(t, e, params[c]);
  return n * channels;
}

}  // namespace

int ArrayGetSamples16(double arrayId, int param, int16_t* out) {
  const int params[1] = {param};
  return Samples(arrayId, params, 1, out, ArrayGetShort);
}

int ArrayGetStereo16(double arrayId, int left, int right, int16_t* out) {
  const int params[2] = {left, right};
  return Samples(arrayId, params, 2, out, ArrayGetShort);
}
