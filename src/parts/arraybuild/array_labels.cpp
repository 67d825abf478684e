// Array Labels: an array's parameter and dimension labels as two text
// arrays.
#include <algorithm>

#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "numeric/label_ops.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pins 0 and 1 output the parameter and dimension label arrays, and pin 2 is the input array.
constexpr PNT kPins[] = {ShellCorner(60, -13), ShellCorner(60, 3), ShellCorner(-5, 25)};

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Labels");
  ShellTextEndingAt(win, g.pin[0].left - 4, g.pin[0].bottom, "Parameter Label(s)");
  ShellTextEndingAt(win, g.pin[1].left - 4, g.pin[1].bottom, "Dimension Label(s)");
}

const ArrayShellRow kRow = {
    .type = ARRAYLABELS_TYPE,
    .name = "Array Labels",
    .fixedPins = 3,
    .fixedInputs = 0b100,
    .body = ShellRect(-60, -35, 60, 25),
    .pinCorners = kPins,
    .arrayPins = 0b100,
    .texts = Texts,
    .resource = 2664,
    .title = "Array Labels",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .nameLabel = false,
};

}  // namespace

void ArrayLabelsPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  // Pin values are saved so the report can compare old and new values.
  CopyTerminalValues(p, before, MAX_TERMINALS);
  // On success the op leaves the two label arrays in arraySlots[0] and arraySlots[1].
  const bool ok = GetInputValue(parts, i, 2) && ArrayLabelsOp(parts, i, p.term[2].value);
  // Each output is set on its own: it gets its slot only when the op succeeded and the slot holds
  // an array, otherwise NOVALUE, so one label output can be set while the other is empty.
  p.term[0].value = ok && IsArray(p.arraySlots[0]) ? p.arraySlots[0] : NOVALUE;
  p.term[1].value = ok && IsArray(p.arraySlots[1]) ? p.arraySlots[1] : NOVALUE;
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayLabels, kRow)
