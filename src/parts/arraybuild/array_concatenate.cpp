// Array Concatenate: 2 to 32 arrays joined along the first or the last
// dimension, or their texts joined cell by cell.
#include <algorithm>

#include "arrays/concatenate.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Keeps between 2 and 32 inputs, which matches the 32-slot buffer read in propagate.
int Inputs(const Part& p) { return std::clamp(p.inputCount, 2, 32); }

void Geometry(const Part& p, ShellGeometry* g) { ShellInputColumn(g, Inputs(p)); }

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  static const char* const kModes[3] = {"First", "Last", "Text"};
  // Any choice other than 1 or 2 is shown as First, matching the default branch in propagate.
  const int mode = parts[i].choice == 1 || parts[i].choice == 2 ? parts[i].choice : 0;
  ShellTextCentred(win, x, g.body.top + 16, "Concat");
  ShellText(win, x - 10, g.body.top + 30, kModes[mode]);
  ShellPinNumbers(win, g, 1, 1, true);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Inputs:"},
    {.kind = ShellCtlKind::List, .id = 16, .field = ShellField::Inputs, .key = "ARRAYCONCAT_INPUTS",
     .defaultValue = 2, .count = 31, .first = 2},
    {.kind = ShellCtlKind::Radio, .id = 20, .text = "Concatenate on first dimension", .field = ShellField::Choice,
     .key = "ARRAYCONCAT_MODE", .radioValue = 0},
    {.kind = ShellCtlKind::Radio, .id = 21, .text = "Concatenate on last dimension", .field = ShellField::Choice,
     .key = "ARRAYCONCAT_MODE", .radioValue = 1},
    {.kind = ShellCtlKind::Radio, .id = 22, .text = "Concatenate text dimension", .field = ShellField::Choice,
     .key = "ARRAYCONCAT_MODE", .radioValue = 2},
};

const ArrayShellRow kRow = {
    .type = ARRAYCONCAT_TYPE,
    .name = "Array Concatenate",
    .fixedPins = 1,
    .fixedInputs = 0,
    .countField = ShellField::Inputs,
    .geometry = Geometry,
    .arrayPins = 0b1,
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = Texts,
    .title = "Array Concatenate",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 5,
};

}  // namespace

void ArrayConcatenatePropagate(WINDOW win, Part* parts, int count, int i) {
  // The cap at 32 keeps values[32] from overflowing. A part with only its output pin gives n 0,
  // and then no result.
  const int n = std::clamp(parts[i].terminalCount - 1, 0, 32);
  double values[32];
  // Every one of the n pins must give a value, not just some of them.
  const bool all = ArrayShellReadPins(parts, i, 1, n, values) && n > 0;
  bool ok = false;
  if (all) {
    // Follows the dialog's radio values: 1 joins on the last dimension with Op2, 2 joins texts
    // with Op, and anything else joins on the first dimension with Op3.
    switch (parts[i].choice) {
      case 1: ok = ArrayConcatenateOp2(parts, i, values, n); break;
      case 2: ok = ArrayConcatenateOp(parts, i, values, n); break;
      default: ok = ArrayConcatenateOp3(parts, i, values, n); break;
    }
  }
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayConcatenate, kRow)
