/*
 * Reorders or retypes one input array into a slot of the part. Mirroring and rotation describe the
 * result with a table of Axis entries, one per result dimension. CopyRearranged then walks the
 * input in flat order, moving the destination offset by a fixed step per input dimension.
 * Conversion and plain copies reshape a slot to the input and copy each parameter. The string
 * tables name the rotation modes in the same order as kRotate2 and kRotate3.
 */
#include "arrays/reorder_ops.h"

#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"

const char* const ArrayRotate2Entries[ARRAY_ROTATE_MODES2] = {
    "Rotate +90 degrees", "Rotate -90 degrees", "Rotate 180 degrees"};
const char* const ArrayRotate2Names[ARRAY_ROTATE_MODES2] = {"2D: +90 deg", "2D: -90 deg",
                                                           "2D: 180 deg"};
const char* const ArrayRotate3Entries[ARRAY_ROTATE_MODES3] = {
    "Rotate X axis  +90 degrees", "Rotate X axis  -90 degrees", "Rotate X axis 180 degrees",
    "Rotate Y axis  +90 degrees", "Rotate Y axis  -90 degrees", "Rotate Y axis 180 degrees",
    "Rotate Z axis  +90 degrees", "Rotate Z axis  -90 degrees", "Rotate Z axis 180 degrees"};
const char* const ArrayRotate3Names[ARRAY_ROTATE_MODES3] = {
    "3D: X, +90 deg", "3D: X, -90 deg", "3D: X, 180 deg", "3D: Y, +90 deg", "3D: Y, -90 deg",
    "3D: Y, 180 deg", "3D: Z, +90 deg", "3D: Z, -90 deg", "3D: Z, 180 deg"};

namespace {

// Result dimension r takes input dimension axis[r].from, reversed when flip.
struct Axis {
  int from;
  bool flip;
};

// For mode 0 (+90), result dimension 0 is input dimension 1, and result dimension 1 is input
// dimension 0 reversed. An input of 3×2 therefore gives a 2×3 result.
constexpr Axis kRotate2[ARRAY_ROTATE_MODES2][2] = {
    {{1, false}, {0, true}},
    {{1, true}, {0, false}},
    {{0, true}, {1, true}},
};

constexpr Axis kRotate3[ARRAY_ROTATE_MODES3][3] = {
    {{0, false}, {2, false}, {1, true}},  // X +90
    {{0, false}, {2, true}, {1, false}},  // X -90
    {{0, false}, {1, true}, {2, true}},   // X 180
    {{2, true}, {1, false}, {0, false}},  // Y +90
    {{2, false}, {1, false}, {0, true}},  // Y -90
    {{0, true}, {1, false}, {2, true}},   // Y 180
    {{1, false}, {0, true}, {2, false}},  // Z +90
    {{1, true}, {0, false}, {2, false}},  // Z -90
    {{0, true}, {1, true}, {2, false}},   // Z 180
};

// Copies every cell of the input to its place in slot 0 of the part, the
// result's dimensions being the input's rearranged by axes.
bool CopyRearranged(Part* parts, int partIndex, double input, const Axis axes[], int nd) {
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  std::vector<int32_t> inSizes = ArrayRecordAt(st).sizes;
  std::vector<char> codes = ArrayRecordAt(st).types;
  const int np = ArrayRecordAt(st).parameters;
  std::vector<int32_t> sizes(static_cast<size_t>(nd));
  for (int r = 0; r < nd; ++r) sizes[static_cast<size_t>(r)] = inSizes[static_cast<size_t>(axes[r].from)];
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, nd, sizes.data(), codes.data(),
                                      false, false, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;

  // The result's flat index moves by coef[d] per step of input index d.
  std::vector<int64_t> coef(static_cast<size_t>(nd));
  int64_t base = 0;
  int64_t stride = 1;
  for (int r = 0; r < nd; ++r) {
    const int d = axes[r].from;
    const int32_t s = inSizes[static_cast<size_t>(d)];
    coef[static_cast<size_t>(d)] = axes[r].flip ? -stride : stride;
    // A reversed dimension starts at its far end. For a size-4 mirror, base is 3 and coef is -1,
    // so elements 0, 1, 2, 3 land at 3, 2, 1, 0.
    if (axes[r].flip) base += (s - 1) * stride;
    stride *= sizes[static_cast<size_t>(r)];
  }
  const int n = ArrayRecordAt(st).elementCount;
  std::vector<int32_t> idx(static_cast<size_t>(nd));
  for (int p = 0; p < np; ++p) {
    const size_t w = static_cast<size_t>(ArrayElementSize(st, p));
    std::vector<unsigned char> own;
    const unsigned char* src = ArrayParameterData(st, p);
    // When the result is the input itself, the source bytes are copied out first, so no cell is
    // read after it has been overwritten.
    if (st == rt) {  // a part fed its own result
      own = ArrayRecordAt(st).data[static_cast<size_t>(p)];
      src = own.data();
    }
    unsigned char* dst = ArrayParameterData(rt, p);
    std::fill(idx.begin(), idx.end(), 0);
    int64_t at = base;
    for (int e = 0; e < n; ++e) {
      std::memcpy(dst + static_cast<size_t>(at) * w, src + static_cast<size_t>(e) * w, w);
      // The loop stops after the last element, before the carry below could step past the last
      // dimension.
      if (e + 1 == n) break;
      int d = 0;
      ++idx[0];
      at += coef[0];
      // A carry works like an odometer: when index d wraps, its whole span of coef·size is undone
      // and the next dimension advances by one.
      while (idx[static_cast<size_t>(d)] == inSizes[static_cast<size_t>(d)]) {
        at -= coef[static_cast<size_t>(d)] * inSizes[static_cast<size_t>(d)];
        idx[static_cast<size_t>(d)] = 0;
        ++d;
        ++idx[static_cast<size_t>(d)];
        at += coef[static_cast<size_t>(d)];
      }
    }
  }
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}

}  // namespace

bool ArrayMirrorOp(Part* parts, int partIndex, int inputPin, int dimension) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  const int nd = ArrayDimensionCountAt(st);
  // dimension is counted from 0, and the dimension count is limited to the index buffer's size.
  if (nd > ARRAY_MAX_OP_DIMS || dimension < 0 || dimension >= nd) return false;
  Axis axes[ARRAY_MAX_OP_DIMS];
  for (int d = 0; d < nd; ++d) axes[d] = Axis{d, d == dimension};
  return CopyRearranged(parts, partIndex, input, axes, nd);
}

bool ArrayRotateOp(Part* parts, int partIndex, int inputPin, int mode2, int mode3) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  switch (ArrayDimensionCountAt(st)) {
    // A one-dimensional array is simply reversed, whatever mode is chosen.
    case 1: return ArrayMirrorOp(parts, partIndex, inputPin, 0);
    case 2:
      if (mode2 < 0 || mode2 >= ARRAY_ROTATE_MODES2) return false;
      return CopyRearranged(parts, partIndex, input, kRotate2[mode2], 2);
    case 3:
      if (mode3 < 0 || mode3 >= ARRAY_ROTATE_MODES3) return false;
      return CopyRearranged(parts, partIndex, input, kRotate3[mode3], 3);
    default: return false;
  }
}

namespace {

// Slot `slot` made to the input's shape with every parameter of `code` (0:
// the input's own codes), each parameter copied by the cell copy rule.
bool CopyConverted(Part* parts, int partIndex, double input, int slot, char code) {
  // A code of 0 keeps the input's types; any other code makes every parameter that type. Values
  // are converted inside ArrayCopyParameter.
  int st = 0;
  if (!ArrayFind(input, &st)) return false;
  const ArrayRecord& in = ArrayRecordAt(st);
  const int np = in.parameters;
  const int nd = in.dimensions;
  std::vector<int32_t> sizes = in.sizes;
  std::vector<char> codes = in.types;
  if (code) codes.assign(codes.size(), code);
  const int rt = ArrayPrepareResultIn(parts, partIndex, slot, np, nd, sizes.data(), codes.data(),
                                      false, false, nullptr);
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  for (int p = 0; p < np; ++p) ArrayCopyParameter(rt, p, st, p);
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}

}  // namespace

bool ArrayConverterOp(Part* parts, int partIndex, int inputPin, char typeCode) {
  ArrayOperationScope scope;
  if (!parts || !ArrayIsTypeCode(typeCode)) return false;
  const double input = ArrayPinValue(parts, partIndex, inputPin);
  // Inputs with more parameters than ARRAY_MAX_OP_DIMS are refused before any result is made.
  if (ArrayParameterCount(input) > ARRAY_MAX_OP_DIMS) return false;
  return CopyConverted(parts, partIndex, input, 0, typeCode);
}

// Copies the input unchanged, with its own types, into the chosen slot rather than slot 0.
bool ArrayCopyInputToSlot(Part* parts, int partIndex, int inputPin, int slot) {
  ArrayOperationScope scope;
  if (!parts) return false;
  return CopyConverted(parts, partIndex, ArrayPinValue(parts, partIndex, inputPin), slot, 0);
}
