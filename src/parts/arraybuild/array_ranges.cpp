// Array Ranges: the size of each of the first m dimensions of the array on
// the input as plain values (0.0 past its dimensions).
#include <algorithm>

#include "arrays/transform_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// The output count is clamped to 1 .. 32. This matches the control list of 32 entries from 1, and
// the 32-value buffer in Propagate.
int RangesOutputs(const Part& p) { return std::clamp(p.inputCount2, 1, 32); }

void RangesGeometry(const Part& p, ShellGeometry* g) { ShellOutputColumn(g, RangesOutputs(p)); }

void RangesTexts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Ranges");
  // The output pins are numbered from 1.
  ShellPinNumbers(win, g, 1, 1, false);
}

const ShellControl kRangesControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Outputs:"},
    {.kind = ShellCtlKind::List, .id = 16, .field = ShellField::Outputs, .key = "ARRAYRANGES_OUTPUTS",
     .defaultValue = 3, .count = 32, .first = 1},
};

const ArrayShellRow kRanges = {
    .type = ARRAYRANGES_TYPE,
    .name = "Array Ranges",
    .fixedPins = 1,
    .fixedInputs = 0b1,
    .countField = ShellField::Outputs,
    .countedInputs = false,
    .geometry = RangesGeometry,
    .arrayPins = 0b1,
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = RangesTexts,
    .title = "Array Ranges",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kRangesControls,
    .controlCount = 2,
};

}  // namespace

void ArrayRangesPropagate(WINDOW win, Part* parts, int count, int i) {
  // m follows the terminals the part really has, clamped so ArrayRangesOp can never write past
  // out[32].
  const int m = std::clamp(parts[i].terminalCount - 1, 0, 32);
  double out[32];
  // Without an input value the operation does not run, and ok stays false.
  const bool ok = GetInputValue(parts, i, 0) && ArrayRangesOp(ShellWhole(parts[i].term[0].value), m, out);
  ArrayShellFinishValues(win, parts, count, i, ok, out, m);
}

VX_ARRAY_SHELL_SLOTS(ArrayRanges, kRanges)
