// Array Compress: the values on N inputs gathered into one array (numbers
// into a list, arrays of one shape stacked along a new last dimension).
#include <algorithm>

#include "arrays/common_type.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Keeps the input count between 1 and MAX_TERMINALS - 1, leaving one terminal for the output.
int Inputs(const Part& p) { return std::clamp(p.inputCount, 1, MAX_TERMINALS - 1); }

void Geometry(const Part& p, ShellGeometry* g) { ShellInputColumn(g, Inputs(p)); }

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Compress");
  ShellPinNumbers(win, g, 1, 1, true);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Inputs:"},
    {.kind = ShellCtlKind::List, .id = 16, .field = ShellField::Inputs, .key = "ARRAYCOMPRESS_INPUTS",
     .defaultValue = 3, .count = 31, .first = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYCOMPRESS_TYPE,
    .name = "Array Compress",
    .fixedPins = 1,
    .fixedInputs = 0,
    .countField = ShellField::Inputs,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = Texts,
    .title = "Array Compress",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
    .pinHookMin = 1,
};

}  // namespace

void ArrayCompressPropagate(WINDOW win, Part* parts, int count, int i) {
  // Inputs are pins 1 to terminalCount - 1; the clamp keeps the count within the values buffer.
  const int n = std::clamp(parts[i].terminalCount - 1, 0, MAX_TERMINALS - 1);
  double values[MAX_TERMINALS];
  bool any = false;
  ArrayShellReadPins(parts, i, 1, n, values, &any);
  // The op runs only when ArrayShellReadPins reported a value on some input; otherwise the part
  // finishes with false.
  ArrayShellFinish(win, parts, count, i, 0, any && ArrayCompressOp(parts, i, values, n));
}

VX_ARRAY_SHELL_SLOTS(ArrayCompress, kRow)
VX_ARRAY_SHELL_PIN_HOOK(ArrayCompressSetPinCount, kRow)
