// Array Assemble: on each rising Trigger the data input is appended to the
// output array (a number as one more element, an array as one more slice);
// a rising Clear empties it; with a size limit the oldest piece goes.
#include <algorithm>

#include "arrays/arraylist.h"
#include "arrays/transform_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, -40), ShellCorner(-50, -5), ShellCorner(-50, 11), ShellCorner(-5, 30)};

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Assemble");
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom, "Trigger");
  ShellText(win, g.pin[2].right + 4, g.pin[2].bottom, "Clear");
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 23, .text = "Size Limit:"},
    {.kind = ShellCtlKind::LimitEdit, .id = 24, .field = ShellField::Choice, .key = "ARRAYASSEMBLE_SIZELIMIT"},
};

// A new limit starts the assembly again.
void Restart(WINDOW, Part* parts, int i) {
  parts[i].term[0].value = NOVALUE;
  parts[i].hasValue = 0;
  ArrayFreePartArrays(parts, i);
}

const ArrayShellRow kRow = {
    .type = ARRAYASSEMBLE_TYPE,
    .name = "Array Assemble",
    .fixedPins = 4,
    .fixedInputs = 0b1110,
    .body = ShellRect(-40, -30, 40, 30),
    .pinCorners = kPins,
    .arrayPins = 0b1001,
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = Texts,
    .title = "Array Assemble",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
    .afterOk = Restart,
};

// A rise from not above 2.0 (NaN and NOVALUE included) to above it.
bool Rises(Part* parts, int i, int pin) {
  const bool was = parts[i].term[pin].value > 2.0;
  GetInputValue(parts, i, pin);
  return !was && parts[i].term[pin].value > 2.0;
}

}  // namespace

void ArrayAssemblePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  const bool trigger = Rises(parts, i, 1);
  const bool clear = Rises(parts, i, 2);
  if (!trigger && !clear) return;
  // Clear first: both together leave only the new piece.
  if (clear) {
    p.term[0].value = NOVALUE;
    ArrayFreePartArrays(parts, i);
  }
  if (trigger && GetInputValue(parts, i, 3)) {
    const bool ok = ArrayAssembleOp(parts, i, p.term[3].value);
    p.term[0].value = ok && IsArray(p.arraySlots[0]) ? p.arraySlots[0] : NOVALUE;
  }
  ArrayShellReport(win, parts, count, i, 0, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayAssemble, kRow)
