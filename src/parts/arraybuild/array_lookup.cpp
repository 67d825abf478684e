// Array Lookup: elements of a data array picked by a guide of positions or
// of true values.
#include "arrays/lookup.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pin 0 is the guide (indices or booleans), pin 1 the data array, and pin 2 the result.
constexpr PNT kPins[] = {ShellCorner(-40, -5), ShellCorner(-5, 30), ShellCorner(-5, -50)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int y) {
  // A nonzero choice means the guide is read as booleans, and zero means positions.
  ShellText(win, g.pin[0].right + 5, g.pin[0].bottom, parts[i].choice ? "Boolean" : "Index");
  ShellText(win, x - 25, y - 25, "Lookup");
}

const char* const kInputs[] = {"Indexes", "Booleans"};

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 11, .text = "Input:"},
    {.kind = ShellCtlKind::List, .id = 12, .field = ShellField::Choice, .items = kInputs, .count = 2},
};

const ArrayShellRow kRow = {
    .type = ARRAYLOOKUP_TYPE,
    .name = "Array Lookup",
    .fixedPins = 3,
    .fixedInputs = 0b011,
    .body = ShellRect(-30, -40, 30, 30),
    .pinCorners = kPins,
    .arrayPins = 0b110,
    .texts = Texts,
    .resource = 8826,
    .title = "Array Lookup",
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayLookupPropagate(WINDOW win, Part* parts, int count, int i) {
  const bool ok = GetInputValue(parts, i, 1) && GetInputValue(parts, i, 0) &&
                  ArrayLookupOp(parts, i, 1, 0, parts[i].choice ? LOOKUP_BOOLEANS : LOOKUP_INDEXES);
  // The result is reported on pin 2.
  ArrayShellFinish(win, parts, count, i, 2, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayLookup, kRow)
