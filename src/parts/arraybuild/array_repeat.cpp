// Array Repeat: an array repeated a number of times along its last
// dimension, whole or cell by cell; a plain number becomes a list of copies.
#include <algorithm>

#include "arrays/segment_histogram.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Repeat");
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom, "times");
  ShellTextCentred(win, x, g.body.bottom - 7, parts[i].choice ? "Elements" : "Array");
}

// The elements flag stays in the part: it is no default of new parts.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Check, .id = 20, .text = "Elements", .field = ShellField::Choice},
};

const ArrayShellRow kRow = {
    .type = ARRAYREPEAT_TYPE,
    .name = "Array Repeat",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -25, 40, 25),
    .pinCorners = kShellOutLeftBelow,
    .arrayPins = 0b101,
    .texts = Texts,
    .title = "Array Repeat",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 1,
};

}  // namespace

void ArrayRepeatPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {2, 1};
  ArrayShellPropagate(win, parts, count, i, kIn, 2, 0, [](Part* ps, int k) {
    const int times = std::max(ShellWhole(ps[k].term[1].value), 1);
    return ArrayRepeatOp(ps, k, ps[k].term[2].value, times, ps[k].choice ? 1 : 0);
  });
}

VX_ARRAY_SHELL_SLOTS(ArrayRepeat, kRow)
