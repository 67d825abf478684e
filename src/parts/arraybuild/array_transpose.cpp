// Array Transpose: a two-dimensional array with its dimensions exchanged;
// the plainest shell: one array in below, one array out above, no settings.
#include "numeric/transpose_ops.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, 20), ShellCorner(-5, -30)};

void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) { ShellText(win, x - 35, y + 5, "Transpose"); }

const ArrayShellRow kRow = {
    .type = ARRAYTRANSPOSE_TYPE,
    .name = "Array Transpose",
    .fixedPins = 2,
    .fixedInputs = 0b01,
    .body = ShellRect(-40, -20, 40, 20),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Array Transpose",
};

}  // namespace

void ArrayTransposePropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {0};
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 1, [](Part* ps, int k) { return ArrayTransposeOp(ps, k, 0); });
}

VX_ARRAY_SHELL_SLOTS(ArrayTranspose, kRow)
