// Array Expand: the first N values of a one-dimensional array spread over
// N output pins (0.0 where the array is shorter).
#include <algorithm>

#include "arrays/replace_expand.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Clamps the stored output count to 1..MAX_TERMINALS-1, leaving room for input pin 0; a stored 0
// gives 1 output, a stored 200 gives MAX_TERMINALS-1.
int Outputs(const Part& p) { return std::clamp(p.inputCount2, 1, MAX_TERMINALS - 1); }

// The output column is sized from the same clamped count, so the drawing and the pins agree.
void Geometry(const Part& p, ShellGeometry* g) { ShellOutputColumn(g, Outputs(p)); }

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Expand");
  ShellPinNumbers(win, g, 1, 1, false);
}

// The list offers 31 counts starting at 1 (1 to 31), and 3 is the default.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Outputs:"},
    {.kind = ShellCtlKind::List, .id = 16, .field = ShellField::Outputs, .key = "ARRAYEXPAND_OUTPUTS",
     .defaultValue = 3, .count = 31, .first = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYEXPAND_TYPE,
    .name = "Array Expand",
    .fixedPins = 1,
    .fixedInputs = 0b1,
    .countField = ShellField::Outputs,
    .countedInputs = false,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .fill = ShellFill::PinValue,
    .fillPin = 0,
    .texts = Texts,
    .title = "Array Expand",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
    .pinHookMin = 1,
};

}  // namespace

void ArrayExpandPropagate(WINDOW win, Part* parts, int count, int i) {
  // n is the number of output pins, that is every terminal except input pin 0, clamped so out[]
  // cannot overflow; a part with 4 terminals gives n = 3.
  const int n = std::clamp(parts[i].terminalCount - 1, 0, MAX_TERMINALS - 1);
  double out[MAX_TERMINALS];
  // With no input value the op is skipped and ok is false; otherwise ShellWhole is applied to the
  // array on pin 0 before it is spread over out[0..n).
  const bool ok = GetInputValue(parts, i, 0) && ArrayExpandOp(ShellWhole(parts[i].term[0].value), n, 1, out);
  ArrayShellFinishValues(win, parts, count, i, ok, out, n);
}

VX_ARRAY_SHELL_SLOTS(ArrayExpand, kRow)
VX_ARRAY_SHELL_PIN_HOOK(ArrayExpandSetPinCount, kRow)
