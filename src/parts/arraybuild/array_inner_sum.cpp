// Array Inner Sum: sums or products along one dimension, which goes away, or
// running sums, differences and products along it.
#include <cstdio>

#include "arrays/inner_sum.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

// Pin 0 is the output above and pin 1 the input below; it is declared outside the anonymous
// namespace, so it has external linkage.
const PNT kOutAboveInBelow[2] = {ShellCorner(-5, -35), ShellCorner(-5, 25)};

namespace {

// The order is the choice2 value 0 to 4; the list defaults to 2, "Add".
const char* const kProcesses[] = {"Row Sum", "Row Product", "Add", "Subtract", "Multiply"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const Part& p = parts[i];
  ShellTextCentred(win, x, g.body.top + 16, "Inner");
  // A process index outside 0..4 draws no process name, but the dimension line is still drawn.
  if (p.choice2 >= 0 && p.choice2 < 5) ShellTextCentred(win, x, g.body.top + 30, kProcesses[p.choice2]);
  char buf[32];
  std::snprintf(buf, sizeof buf, "Dimension: %d", p.choice);
  ShellTextCentred(win, x, g.body.top + 44, buf);
}

// choice holds the dimension to scan along, 1 by default, shown as "Dimension: n".
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Scan along:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .key = "ARRAYSUM_INNERDIM", .defaultValue = 1,
     .count = 32, .format = "Dimension: %d", .width = 140},
    {.kind = ShellCtlKind::Text, .id = 22, .text = "Process:"},
    {.kind = ShellCtlKind::List, .id = 23, .field = ShellField::Choice2, .key = "ARRAYSUM_PROCESS", .defaultValue = 2,
     .items = kProcesses, .count = 5, .width = 140},
};

const ArrayShellRow kRow = {
    .type = ARRAYSUM_TYPE,
    .name = "Array Inner Sum",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = ShellRect(-50, -25, 50, 25),
    .pinCorners = kOutAboveInBelow,
    .arrayPins = 0b11,
    .texts = Texts,
    .resource = 2673,
    .title = "Array Inner Sum",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 4,
};

// Row sum and row product remove the scanned dimension through ArrayInnerSumOp; every other
// process is a running operation through ArrayInnerSumOp2. Both read the value on pin 1.
bool Op(Part* parts, int i) {
  const Part& p = parts[i];
  if (p.choice2 == INNER_ROW_SUM || p.choice2 == INNER_ROW_PRODUCT) return ArrayInnerSumOp(parts, i, &p.term[1].value);
  return ArrayInnerSumOp2(parts, i, &p.term[1].value);
}

}  // namespace

void ArrayInnerSumPropagate(WINDOW win, Part* parts, int count, int i) {
  // Pin 1 is the only input listed for the shell, matching fixedInputs 0b10.
  static constexpr int kIn[] = {1};
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 0, Op);
}

VX_ARRAY_SHELL_SLOTS(ArrayInnerSum, kRow)
