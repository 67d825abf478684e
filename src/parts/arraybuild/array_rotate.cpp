// Array Rotate: a 2-D or 3-D array turned by quarter or half turns; a 1-D
// array reversed.
#include "arrays/reorder_ops.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Same layout as the mirror part: pin 0, the input, on the bottom edge, and pin 1, the output,
// above the top.
constexpr PNT kPins[] = {ShellCorner(-5, 30), ShellCorner(-5, -40)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry&, int x, int y) {
  const Part& p = parts[i];
  ShellText(win, x - 55, y - 15, "Rotate");
  // A mode only a circuit file can hold shows no text.
  if (p.choice >= 0 && p.choice < ARRAY_ROTATE_MODES2) ShellText(win, x - 45, y, ArrayRotate2Names[p.choice]);
  // The second line shows the 3-D mode. An out-of-range value draws nothing.
  if (p.choice2 >= 0 && p.choice2 < ARRAY_ROTATE_MODES3)
    ShellText(win, x - 45, y + 15, ArrayRotate3Names[p.choice2]);
}

// The dialog holds a 2-D mode in choice and a 3-D mode in choice2. There is no setting for 1-D
// arrays.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "1D arrays are Mirrored."},
    {.kind = ShellCtlKind::Text, .id = 20, .text = "2D arrays:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .key = "ARRAYROTATE_DIMENSION2",
     .items = ArrayRotate2Entries, .count = ARRAY_ROTATE_MODES2, .width = 200},
    {.kind = ShellCtlKind::Text, .id = 30, .text = "3D arrays:"},
    {.kind = ShellCtlKind::List, .id = 31, .field = ShellField::Choice2, .key = "ARRAYROTATE_DIMENSION3",
     .items = ArrayRotate3Entries, .count = ARRAY_ROTATE_MODES3, .width = 200},
};

const ArrayShellRow kRow = {
    .type = ARRAYROTATE_TYPE,
    .name = "Array Rotate",
    .fixedPins = 2,
    .fixedInputs = 0b01,
    .body = ShellRect(-60, -30, 60, 30),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Array Rotate",
    .controls = kControls,
    .controlCount = 5,
};

}  // namespace

void ArrayRotatePropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {0};
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 1, [](Part* ps, int k) {
    const Part& p = ps[k];
    // Both modes are checked whatever the array's rank. A bad stored 3-D mode therefore refuses a
    // 2-D array too.
    if (p.choice < 0 || p.choice >= ARRAY_ROTATE_MODES2 || p.choice2 < 0 || p.choice2 >= ARRAY_ROTATE_MODES3)
      return false;
    // The array on pin 0 is passed with both modes.
    return ArrayRotateOp(ps, k, 0, p.choice, p.choice2);
  });
}

VX_ARRAY_SHELL_SLOTS(ArrayRotate, kRow)
