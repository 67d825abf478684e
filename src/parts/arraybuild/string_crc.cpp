// String CRC: the CRC-32 of every text of a text array, as Long cells.
#include "arrays/string_ops.h"
#include "parts/arraybuild/string_parts.h"

namespace {

void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) { StringPairTexts(win, x, y, "CRC"); }

const ArrayShellRow kRow = {
    .type = STRINGCRC_TYPE,
    .name = "String CRC",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = kStringPairBody,
    .pinCorners = kStringPairPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "String CRC",
};

}  // namespace

void StringCrcPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {1};
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 0, [](Part* ps, int k) { return StringCrcOp(ps, k, 1); });
}

VX_ARRAY_SHELL_SLOTS(StringCrc, kRow)
