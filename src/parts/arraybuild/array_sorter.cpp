// Array Sorter: the rows of an array (its cells in flat order, all
// parameters together) sorted by one key parameter, duplicates optionally
// dropped.
#include <cstdio>

#include "arrays/sorter.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Pin 0 is the array input below the body (top 30) and pin 1 the output above it (top -50). Both
// are drawn as array terminals.
constexpr PNT kPins[] = {ShellCorner(-5, 30), ShellCorner(-5, -50)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry&, int x, int y) {
  static const char* const kOrders[3] = {"Ascend", "Decend", "No Sort"};
  const Part& p = parts[i];
  ShellText(win, x - 25, y - 25, "Sorter");
  // "p" plus the key parameter, e.g. choice 2 gives "p2". It is hidden under No Sort.
  if (p.choice2 != SORTER_NO_SORT) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "p%d", p.choice);
    ShellText(win, x - 25, y - 10, buf);
  }
  // Guards the kOrders index against an out-of-range choice2.
  if (p.choice2 >= 0 && p.choice2 < 3) ShellText(win, x - 25, y + 5, kOrders[p.choice2]);
  if (p.shorts[0]) ShellText(win, x - 25, y + 20, "Unique");
}

// Ten controls, matching controlCount. The list has no items, so its 32 entries are "%d" of 0..31.
// The three radios share Choice2 and its key, and each stores its radioValue when checked.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::GroupBegin, .id = 50, .text = "Sort all parameters based on"},
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .key = "ARRAYSORTER_PARAM", .count = 32},
    {.kind = ShellCtlKind::Check, .id = 30, .text = "Remove Duplicate Values", .field = ShellField::Short0,
     .key = "ARRAYSORTER_UNIQUE"},
    {.kind = ShellCtlKind::GroupEnd},
    {.kind = ShellCtlKind::GroupBegin, .id = 51, .text = "Sort order"},
    {.kind = ShellCtlKind::Radio, .id = 10, .text = "Ascending", .field = ShellField::Choice2,
     .key = "ARRAYSORTER_ORDER", .radioValue = SORTER_ASCENDING},
    {.kind = ShellCtlKind::Radio, .id = 11, .text = "Decending", .field = ShellField::Choice2,
     .key = "ARRAYSORTER_ORDER", .radioValue = SORTER_DESCENDING},
    {.kind = ShellCtlKind::Radio, .id = 12, .text = "No Sort", .field = ShellField::Choice2,
     .key = "ARRAYSORTER_ORDER", .radioValue = SORTER_NO_SORT},
    {.kind = ShellCtlKind::GroupEnd},
};

// Resource 0 gives 91000 + type, and the dialog uses the default OK, Cancel and Delete ids 1, 2
// and 3.
const ArrayShellRow kRow = {
    .type = ARRAYSORTER_TYPE,
    .name = "Array Sorter",
    .fixedPins = 2,
    .fixedInputs = 0b01,
    .body = ShellRect(-30, -40, 30, 30),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Array Sorter",
    .controls = kControls,
    .controlCount = 10,
};

}  // namespace

void ArraySorterPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {0};
  // Input pin 0 is required and the result goes on pin 1. A negative key parameter fails without
  // calling ArraySorterOp.
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 1,
                      [](Part* ps, int k) { return ps[k].choice >= 0 && ArraySorterOp(ps, k, 0); });
}

VX_ARRAY_SHELL_SLOTS(ArraySorter, kRow)
