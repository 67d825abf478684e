// Array Parameter: one parameter of an array, chosen by an input or by the
// dialog, as an array of its own.
#include <cstdio>

#include "arrays/parameter_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// The parameter number in use: pin 1 when the array and pin 1 have values,
// else the part's choice.
int ParameterNumber(const Part* parts, int i) {
  double array = NOVALUE, index = NOVALUE;
  if (ReadInputValue(parts, i, 2, &array) && ReadInputValue(parts, i, 1, &index)) return ShellWhole(index);
  return parts[i].choice;
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int y) {
  ShellTextCentred(win, x, g.body.top + 16, "Parameter");
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom, "index");
  if (!parts[i].hasValue) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", ParameterNumber(parts, i));
  ShellText(win, x + 14, y + 14, buf);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .count = 32},
};

const ArrayShellRow kRow = {
    .type = ARRAYPARAMETER_TYPE,
    .name = "Array Parameter",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -25, 40, 25),
    .pinCorners = kShellOutLeftBelow,
    .arrayPins = 0b101,
    .texts = Texts,
    .title = "Array Parameter Selecter",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayParameterPropagate(WINDOW win, Part* parts, int count, int i) {
  bool ok = false;
  if (GetInputValue(parts, i, 2)) {
    const int number = GetInputValue(parts, i, 1) ? ShellWhole(parts[i].term[1].value) : parts[i].choice;
    ok = ArrayParameterOp(parts, i, parts[i].term[2].value, number);
  }
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayParameter, kRow)
