// Array Combine: the parameters of each element summed or multiplied into
// one.
#include "arrays/inner_sum.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

const char* const kProcesses[] = {"Sum", "Product"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  // A choice2 outside 0 and 1 draws no process name, so kProcesses is never indexed with it.
  const int process = parts[i].choice2;
  ShellTextCentred(win, x, g.body.top + 16, "Combine");
  if (process == 0 || process == 1) ShellTextCentred(win, x, g.body.top + 30, kProcesses[process]);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 22, .text = "Process:"},
    {.kind = ShellCtlKind::List, .id = 23, .field = ShellField::Choice2, .key = "ARRAYCOMBINE_PROCESS",
     .items = kProcesses, .count = 2},
};

// Pin 1 is the only input and pin 0 the output; both carry arrays.
const ArrayShellRow kRow = {
    .type = ARRAYCOMBINE_TYPE,
    .name = "Array Combine",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = ShellRect(-50, -25, 50, 25),
    .pinCorners = kOutAboveInBelow,
    .arrayPins = 0b11,
    .texts = Texts,
    .resource = 2273,
    .title = "Array Combine Parameters",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
};

// Combines the array whose id is on pin 1.
bool Op(Part* parts, int i) { return ArrayCombineOp(parts, i, &parts[i].term[1].value); }

}  // namespace

void ArrayCombinePropagate(WINDOW win, Part* parts, int count, int i) {
  static constexpr int kIn[] = {1};
  // Pin 1 is read as the single input, and the result goes to slot 0 through Op.
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 0, Op);
}

VX_ARRAY_SHELL_SLOTS(ArrayCombine, kRow)
