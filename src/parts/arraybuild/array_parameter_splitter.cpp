// Array Parameter Splitter: the parameters of one array dealt out, 1 to 4 at
// a time, over up to 16 output arrays.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/parameter_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// The output count is clamped to 1 .. 16. This matches the control list of 16 entries from 1, and
// the io buffer of 17.
int Outputs(const Part& p) { return std::clamp(p.choice, 1, 16); }
// Parameters per output are clamped to 1 .. 4, the four entries of the second list.
int PerOutput(const Part& p) { return std::clamp(p.choice2, 1, 4); }

// The body grows 32 units per output. The input, pin 0, sits on the bottom edge at y 25, and the
// output row runs above the body at y -35.
void Geometry(const Part& p, ShellGeometry* g) {
  const int m = Outputs(p);
  g->body = ShellRect(-16 * m - 10, -25, 16 * m + 10, 25);
  ShellPin(g, 0, -5, 25);
  ShellRow(g, 1, m, -35);
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const Part& p = parts[i];
  const int top = g.body.top;
  // With one output the body is only -26 .. 26 wide, so the shorter word is drawn.
  ShellTextCentred(win, x, top + 30, g.pins - 1 == 1 ? "Param." : "Parameter");
  ShellTextCentred(win, x, top + 44, "Splitter");
  char buf[16];
  const int per = PerOutput(p);
  for (int k = 1; k < g.pins; ++k) {
    // Each label is the first parameter index its output receives. With 3 per output the labels
    // read "0+", "3+", "6+".
    if (per == 1) std::snprintf(buf, sizeof buf, "%d", k - 1);
    else std::snprintf(buf, sizeof buf, "%d+", (k - 1) * per);
    ShellTextCentred(win, (g.pin[k].left + g.pin[k].right) / 2, top + 16, buf);
  }
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 22, .text = "Number of Outputs:"},
    {.kind = ShellCtlKind::List, .id = 23, .field = ShellField::Choice, .key = "ARRAYSPLITTER_OUTPUTS",
     .defaultValue = 2, .count = 16, .first = 1},
    {.kind = ShellCtlKind::Text, .id = 32, .text = "Parameters per Output:"},
    {.kind = ShellCtlKind::List, .id = 33, .field = ShellField::Choice2, .key = "ARRAYSPLITTER_PARAMS",
     .defaultValue = 1, .count = 4, .first = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYSPLITTER_TYPE,
    .name = "Array Parameter Splitter",
    .fixedPins = 1,
    .fixedInputs = 0b1,
    .countField = ShellField::Choice,
    .countFn = Outputs,
    .countedInputs = false,
    .geometry = Geometry,
    .arrayPins = ~uint64_t{0},
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = Texts,
    .title = "Array Splitter",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 4,
    .pinHookMin = 1,
};

}  // namespace

void ArrayParameterSplitterPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  // Outputs are snapshotted before being overwritten, so ArrayShellReport can compare old and new
  // values.
  CopyTerminalValues(p, before);
  // m is the smaller of the configured output count and the pins that actually exist, so io never
  // has more than 16 outputs written.
  const int m = std::min(Outputs(p), p.terminalCount - 1);
  // io[0] carries the input array and io[1 .. m] receive the outputs. Filling with NOVALUE first
  // means an output the operation leaves alone comes out empty.
  double io[17];
  std::fill(io, io + 17, NOVALUE);
  bool ok = false;
  if (GetInputValue(parts, i, 0)) {
    io[0] = p.term[0].value;
    ok = ArrayParameterSplitterOp(parts, i, io, m, PerOutput(p));
  }
  // On failure every output is cleared, not only those the operation touched.
  for (int k = 1; k <= m; ++k) p.term[k].value = ok ? io[k] : NOVALUE;
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayParameterSplitter, kRow)
VX_ARRAY_SHELL_PIN_HOOK(ArrayParameterSplitterSetOutputs, kRow)
