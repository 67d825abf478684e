// Array Scan: the number written at the start of a text array's first cell.
#include <algorithm>

#include "core/propagate.h"
#include "numeric/label_ops.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pin 0, the output, sits on the right edge at x 30. Pin 1, the text-array input, sits on the
// bottom edge at y 25.
constexpr PNT kPins[] = {ShellCorner(30, -5), ShellCorner(-5, 25)};

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Scan");
  ShellTextEndingAt(win, g.pin[0].left - 4, g.pin[0].bottom, "Value(s)");
}

// The body is filled from pin 0's value, and the part's name is not drawn as a label.
const ArrayShellRow kRow = {
    .type = ARRAYSCAN_TYPE,
    .name = "Array Scan",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = ShellRect(-30, -35, 30, 25),
    .pinCorners = kPins,
    .arrayPins = 0b10,
    .fill = ShellFill::PinValue,
    .fillPin = 0,
    .texts = Texts,
    .resource = 3604,
    .title = "Array Scan",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .nameLabel = false,
};

}  // namespace

void ArrayScanPropagate(WINDOW win, Part* parts, int count, int i) {
  double value = NOVALUE;
  // The operation writes only into the local value, so the snapshot below still holds the previous
  // output.
  const bool ok = GetInputValue(parts, i, 1) && ArrayScanOp(parts, i, parts[i].term[1].value, &value);
  double before[MAX_TERMINALS];
  CopyTerminalValues(parts[i], before, MAX_TERMINALS);
  // A failed scan or a missing input clears the output to NOVALUE.
  parts[i].term[0].value = ok ? value : NOVALUE;
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayScan, kRow)
