// Array Scalar Splitter: element 0 of each parameter of an array on its own
// output as a plain value, each output labelled with its parameter's label.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "numeric/transpose_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// The output count is clamped to 1 .. 32. The dialog list offers 2 .. 32, so 1 only comes from a
// stored value.
int Outputs(const Part& p) { return std::clamp(p.inputCount2, 1, 32); }

void Geometry(const Part& p, ShellGeometry* g) {
  const int m = Outputs(p);
  // The body grows 16 units per output. Pin 0, the input, sits on the bottom edge at y 8m + 10,
  // and the outputs run in a column on the right edge at x 70.
  g->body = ShellRect(-70, -8 * m - 15, 70, 8 * m + 10);
  ShellPin(g, 0, -5, 8 * m + 10);
  ShellColumn(g, 1, m, 70, 0);
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const Part& p = parts[i];
  ShellTextCentred(win, x, g.body.top + 16, "Splitter");
  // Labels come from the array currently on pin 0, so they change with the input.
  const int params = ArrayParameterCount(p.term[0].value);
  char text[64];
  for (int k = 1; k < g.pins; ++k) {
    // Outputs beyond the array's parameter count read "n/a". A missing or empty label falls back
    // to "param" and its index.
    if (k > params) {
      std::snprintf(text, sizeof text, "n/a");
    } else if (!ArrayGetParameterLabel(p.term[0].value, k - 1, text, sizeof text) || !*text) {
      std::snprintf(text, sizeof text, "param %d", k - 1);
    }
    // Shortened from its end until it fits beside the body.
    for (size_t n = std::strlen(text); n > 0 && xvt_dwin_get_text_width(win, text, -1) >= 131; --n) text[n - 1] = '\0';
    ShellTextEndingAt(win, g.pin[k].left - 4, g.pin[k].bottom, text);
  }
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Outputs:"},
    {.kind = ShellCtlKind::List, .id = 16, .field = ShellField::Outputs, .key = "ARRAYSPLITTER2_OUTPUTS",
     .defaultValue = 3, .count = 31, .first = 2},
};

const ArrayShellRow kRow = {
    .type = ARRAYSPLITTER2_TYPE,
    .name = "Array Scalar Splitter",
    .fixedPins = 1,
    .fixedInputs = 0b1,
    .countField = ShellField::Outputs,
    .countedInputs = false,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = Texts,
    .title = "Scalar Splitter",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
    .pinHookMin = 1,
};

}  // namespace

void ArrayScalarSplitterPropagate(WINDOW win, Part* parts, int count, int i) {
  // m follows the real terminals, clamped so the operation never writes past out[32].
  const int m = std::clamp(parts[i].terminalCount - 1, 0, 32);
  double out[32];
  // The input is rounded to a whole number before it is used as the array to split.
  const bool ok = GetInputValue(parts, i, 0) && ArrayScalarSplitterOp(ShellWhole(parts[i].term[0].value), m, out);
  ArrayShellFinishValues(win, parts, count, i, ok, out, m);
}

VX_ARRAY_SHELL_SLOTS(ArrayScalarSplitter, kRow)
VX_ARRAY_SHELL_PIN_HOOK(ArrayScalarSplitterSetOutputs, kRow)
