// Array Spline: a curve of points resampled into equal steps of point
// number along a cubic spline.
#include "core/propagate.h"
#include "numeric/spline_array_ops.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Corners for pins 0, 1 and 2 in that order; pin 1 carries the count and pin 2 the array read by
// ArraySplinePropagate.
constexpr PNT kPins[] = {ShellCorner(-5, -35), ShellCorner(-50, -5), ShellCorner(-5, 25)};
const char* const kKinds[] = {"Spline", "Spline"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const int kind = parts[i].choice;
  ShellTextCentred(win, x, g.body.top + 16, "Array");
  // The kind is range-checked against the two entries of kKinds before indexing, so an
  // out-of-range choice draws only the word "Array".
  if (kind == 0 || kind == 1) ShellTextCentred(win, x, g.body.top + 30, kKinds[kind]);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 21, .text = "Process"},
    {.kind = ShellCtlKind::List, .id = 22, .field = ShellField::Choice, .key = "ARRAYSPLINE_TYPE", .items = kKinds,
     .count = 2},
};

const ArrayShellRow kRow = {
    .type = ARRAYSPLINE_TYPE,
    .name = "Array Spline",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -25, 40, 25),
    .pinCorners = kPins,
    .arrayPins = 0b101,
    .texts = Texts,
    .resource = 8903,
    .title = "Array Spline",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArraySplinePropagate(WINDOW win, Part* parts, int count, int i) {
  // Pin 2 must have a value before anything runs; without it ok stays false and the finish step
  // gets the failure.
  bool ok = GetInputValue(parts, i, 2) != 0;
  if (ok) {
    // An unconnected count reads 0, which no spline takes.
    if (!GetInputValue(parts, i, 1)) parts[i].term[1].value = 0.0;
    // The arguments pass the array pin (2) and then the count pin (1), after the count has been
    // forced to 0 when unconnected.
    ok = ArraySplineOp(parts, i, 2, 1);
  }
  // Output pin 0 and the success flag go to the shared finish step, which handles the output
  // whether or not the spline was built.
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArraySpline, kRow)
