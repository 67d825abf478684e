// String Length: the length of every text of a text array, as Short cells.
#include "arrays/string_ops.h"
#include "parts/arraybuild/string_parts.h"

// Shared by String Length, String CRC and String Trimmer. It puts "String" 10 above the centre and
// the given word 6 below it, both 28 left of centre, so the two lines sit inside kStringPairBody,
// which spans 70 by 50.
void StringPairTexts(WINDOW win, int x, int y, const char* word) {
  ShellText(win, x - 28, y - 10, "String");
  ShellText(win, x - 28, y + 6, word);
}

namespace {

// The second line of the label reads "Length".
void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) { StringPairTexts(win, x, y, "Length"); }

// fixedInputs 0b10 makes pin 1, the lower pin, the only input. Pin 0, the upper pin, carries the
// result.
const ArrayShellRow kRow = {
    .type = STRINGLENGTH_TYPE,
    .name = "String Length",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = kStringPairBody,
    .pinCorners = kStringPairPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "String Length",
};

}  // namespace

// Only pin 1 is handed to the shell as an input, and the result goes to pin 0. The lambda runs
// StringLengthOp on the text array that pin 1 holds.
void StringLengthPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {1};
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 0,
                      [](Part* ps, int k) { return StringLengthOp(ps, k, 1); });
}

VX_ARRAY_SHELL_SLOTS(StringLength, kRow)
