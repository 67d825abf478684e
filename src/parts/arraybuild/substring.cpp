// Substring: a piece of every text of a text array, by start and size.
#include "arrays/string_ops.h"
#include "parts/arraybuild/string_parts.h"

namespace {

// Pin 0 is the output at the top and pin 1 the text array at the bottom. Pins 2 and 3 sit on the
// left, 16 apart, beside the Start and Size labels that Texts draws.
constexpr PNT kPins[] = {ShellCorner(-5, -46), ShellCorner(-5, 26), ShellCorner(-50, -13), ShellCorner(-50, 3)};

void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) {
  ShellText(win, x - 35, y - 3, "Start");
  ShellText(win, x - 35, y + 13, "Size");
  ShellText(win, x - 33, y - 21, "Substring");
}

// fixedInputs 0b1110 makes pins 1, 2 and 3 inputs.
const ArrayShellRow kRow = {
    .type = SUBSTRING_TYPE,
    .name = "Substring",
    .fixedPins = 4,
    .fixedInputs = 0b1110,
    .body = ShellRect(-40, -36, 40, 26),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Substring",
};

}  // namespace

// All three inputs are listed for the shell. SubstringOp gets them as text (pin 1), start (pin 2)
// and size (pin 3), and pin 0 takes the result.
void SubstringPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {1, 2, 3};
  ArrayShellPropagate(win, parts, count, i, kIn, 3, 0,
                      [](Part* ps, int k) { return SubstringOp(ps, k, 1, 2, 3); });
}

VX_ARRAY_SHELL_SLOTS(Substring, kRow)
