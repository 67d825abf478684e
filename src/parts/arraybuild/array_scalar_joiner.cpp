// Array Scalar Joiner: 2 to 32 plain values made a one-element array with
// one Double parameter per input.
#include <algorithm>

#include "numeric/transpose_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

int Inputs(const Part& p) { return std::clamp(p.inputCount, 2, 32); }

void Geometry(const Part& p, ShellGeometry* g) { ShellInputColumn(g, Inputs(p)); }

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Joiner");
  ShellPinNumbers(win, g, 1, 1, true);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Inputs:"},
    {.kind = ShellCtlKind::List, .id = 16, .field = ShellField::Inputs, .key = "ARRAYJOINER2_INPUTS",
     .defaultValue = 3, .count = 31, .first = 2},
};

const ArrayShellRow kRow = {
    .type = ARRAYJOINER2_TYPE,
    .name = "Array Scalar Joiner",
    .fixedPins = 1,
    .fixedInputs = 0,
    .countField = ShellField::Inputs,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .texts = Texts,
    .title = "Scalar Joiner",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
    .pinHookMin = 2,
};

}  // namespace

// An array id on an input is joined as a number; the output is reported
// like every shell's, only when its contents changed.
void ArrayScalarJoinerPropagate(WINDOW win, Part* parts, int count, int i) {
  const int n = std::clamp(parts[i].terminalCount - 1, 0, 32);
  double values[32];
  const bool all = ArrayShellReadPins(parts, i, 1, n, values) && n > 0;
  ArrayShellFinish(win, parts, count, i, 0, all && ArrayScalarJoinerOp(parts, i, values, n));
}

VX_ARRAY_SHELL_SLOTS(ArrayScalarJoiner, kRow)
VX_ARRAY_SHELL_PIN_HOOK(ArrayScalarJoinerSetPinCount, kRow)
