// Array Params Dims: the parameter and dimension counts of the array on the
// input as plain values.
#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Two outputs stacked in a column: pin 1 for the parameter count and pin 2 for the dimension
// count.
void ParamsDimsGeometry(const Part&, ShellGeometry* g) { ShellOutputColumn(g, 2); }

void ParamsDimsTexts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Array");
  ShellTextEndingAt(win, g.pin[1].left - 4, g.pin[1].bottom, "Params");
  ShellTextEndingAt(win, g.pin[2].left - 4, g.pin[2].bottom, "Dims");
}

// Only pin 0 is an array pin. Pins 1 and 2 carry plain numbers, and the body is drawn in a fixed
// colour rather than one taken from a pin.
const ArrayShellRow kParamsDims = {
    .type = ARRAYPARAMDIM_TYPE,
    .name = "Array Params Dims",
    .fixedPins = 3,
    .fixedInputs = 0b1,
    .geometry = ParamsDimsGeometry,
    .arrayPins = 0b1,
    .fill = ShellFill::Fixed,
    .fixedColor = 0x00DD55FF,
    .texts = ParamsDimsTexts,
    .title = "Array Parameters and Dimensions",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
};

}  // namespace

void ArrayParamsDimsPropagate(WINDOW win, Part* parts, int count, int i) {
  int t = -1;
  // The input is rounded to a whole number before lookup. ArrayFind leaves its list position in t,
  // which both count queries use.
  const bool ok = GetInputValue(parts, i, 0) && ArrayFind(static_cast<double>(ShellWhole(parts[i].term[0].value)), &t);
  // A failed lookup yields 0.0 on both outputs. ok is passed on as well, so the finish step still
  // sees the failure.
  const double out[2] = {ok ? ArrayParameterCountAt(t) : 0.0, ok ? ArrayDimensionCountAt(t) : 0.0};
  ArrayShellFinishValues(win, parts, count, i, ok, out, 2);
}

VX_ARRAY_SHELL_SLOTS(ArrayParamsDims, kParamsDims)
