// Array Converter: every parameter converted to one element type.
#include "arrays/arraylist.h"
#include "arrays/reorder_ops.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Pin 0 is the input (bit 0 of fixedInputs) and pin 1 the output; kRow marks both as array pins,
// and pin 1 is the fill pin.
constexpr PNT kPins[] = {ShellCorner(-5, 30), ShellCorner(-5, -40)};

struct TypeLists {
  const char* names[ARRAY_TYPE_COUNT];
  int codes[ARRAY_TYPE_COUNT];
};

// Builds the dialog list once, in ArrayTypeTable order, so list entry k shows names[k] and stands
// for codes[k]; being a function-local static, both arrays stay alive for the pointers that
// kControls keeps.
const TypeLists& Types() {
  static const TypeLists t = [] {
    TypeLists l{};
    for (int k = 0; k < ARRAY_TYPE_COUNT; ++k) {
      l.names[k] = ArrayTypeTable[k].longName;
      l.codes[k] = ArrayTypeTable[k].code;
    }
    return l;
  }();
  return t;
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry&, int x, int y) {
  ShellText(win, x - 25, y - 15, "Convert");
  ShellText(win, x - 25, y, "to");
  // The type code sits in the low byte of choice; that code picks the short name that is drawn
  // under "to".
  const char code = static_cast<char>(parts[i].choice & 0xFF);
  ShellText(win, x - 25, y + 15, ArrayTypeTable[ArrayTypeIndex(code)].shortName);
}

// The list shows the long type names, its values come from Types().codes, and 'D' is the default
// stored in choice.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Convert all parameters to:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .key = "ARRAYCONVERTER_TYPE",
     .defaultValue = 'D', .items = Types().names, .values = Types().codes, .count = ARRAY_TYPE_COUNT,
     .width = 140},
};

const ArrayShellRow kRow = {
    .type = ARRAYCONVERTER_TYPE,
    .name = "Array Converter",
    .fixedPins = 2,
    .fixedInputs = 0b01,
    .body = ShellRect(-30, -30, 30, 30),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .fill = ShellFill::PinArray,
    .fillPin = 1,
    .texts = Texts,
    .title = "Array Converter",
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayConverterPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {0};
  // Pin 0 is the only input handed to the shell; the lambda converts parameters of that input to
  // the chosen code.
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 1, [](Part* ps, int k) {
    // A code only a circuit file can hold is refused.
    const char code = static_cast<char>(ps[k].choice & 0xFF);
    // The && means ArrayConverterOp never runs with an unknown code; the lambda returns false
    // instead.
    return ArrayIsTypeCode(code) && ArrayConverterOp(ps, k, 0, code);
  });
}

VX_ARRAY_SHELL_SLOTS(ArrayConverter, kRow)
