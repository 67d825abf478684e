// Array Mirror: the array reflected along one dimension.
#include <cstdio>

#include "arrays/reorder_ops.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Pins in pin order. Pin 0, the input (bit 0 of fixedInputs), sits on the body's bottom edge at y
// 30. Pin 1, the output, sits at y -40, above the body's top at -30.
constexpr PNT kPins[] = {ShellCorner(-5, 30), ShellCorner(-5, -40)};

// The 16-byte buffer holds "dim " plus any int. For example, choice 2 draws "Mirror" over "dim 2".
void Texts(WINDOW win, Part* parts, int i, const ShellGeometry&, int x, int y) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "dim %d", parts[i].choice);
  ShellText(win, x - 25, y - 15, "Mirror");
  ShellText(win, x - 25, y, buf);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Reflect on:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .key = "ARRAYMIRROR_DIMENSION",
     .count = 32, .format = "dim %d"},
};

const ArrayShellRow kRow = {
    .type = ARRAYMIRROR_TYPE,
    .name = "Array Mirror",
    .fixedPins = 2,
    .fixedInputs = 0b01,
    .body = ShellRect(-30, -30, 30, 30),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Array Mirror",
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayMirrorPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {0};
  // kIn lists pin 0 as the only input given to the shell. The lambda's result is whatever
  // ArrayMirrorOp returns for pin 0 reflected along the dimension stored in choice.
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 1,
                      [](Part* ps, int k) { return ArrayMirrorOp(ps, k, 0, ps[k].choice); });
}

VX_ARRAY_SHELL_SLOTS(ArrayMirror, kRow)
