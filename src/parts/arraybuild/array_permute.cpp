// Array Permute: every k-element combination of a pool's cells, one per
// column of a k x C(n, k) array.
#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "numeric/stack_combination_ops.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-65, -5), ShellCorner(-5, 30), ShellCorner(-5, -40)};

void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) {
  ShellText(win, x - 45, y - 16, "Array Permute");
  ShellText(win, x - 52, y + 5, "Group Size");
  ShellText(win, x - 14, y + 25, "Pool");
}

const ArrayShellRow kRow = {
    .type = ARRAYPERMUTE_TYPE,
    .name = "Array Permute",
    .fixedPins = 3,
    .fixedInputs = 0b011,
    .body = ShellRect(-55, -30, 55, 30),
    .pinCorners = kPins,
    .arrayPins = 0b110,
    .texts = Texts,
    .title = "Array Permute Settings",
    .keys = true,
};

}  // namespace

void ArrayPermutePropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {1, 0};
  ArrayShellPropagate(win, parts, count, i, kIn, 2, 2, [](Part* ps, int k) {
    // Group sizes outside 1 .. 33 or beyond the pool are refused.
    const int size = ShellWhole(ps[k].term[0].value);
    if (size < 1 || size > 33 || size > ArrayElementCount(ps[k].term[1].value)) return false;
    return ArrayPermuteOp(ps, k, ps[k].term[1].value, size);
  });
}

VX_ARRAY_SHELL_SLOTS(ArrayPermute, kRow)
