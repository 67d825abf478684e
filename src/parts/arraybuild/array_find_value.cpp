// Array Find Value: the indices of the first element of one parameter that
// passes a comparison, and whether there was one.
#include <algorithm>
#include <cstdio>

#include "arrays/array_shape.h"
#include "arrays/find_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pins 0 and 1 are operands A and B, pin 2 is the array, pins 3 to 5 are the found indices for
// dimensions 0 to 2, and pin 6 is Ready.
constexpr PNT kPins[] = {ShellCorner(-100, -13), ShellCorner(-100, 19), ShellCorner(-5, 50), ShellCorner(90, -29),
                         ShellCorner(90, -13),   ShellCorner(90, 3),    ShellCorner(90, 19)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const Part& p = parts[i];
  ShellText(win, g.body.left + 13, y - 47, "Array Find Value ");
  const double array = p.term[2].value;
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  if (ArrayGetShape3(array, &params, &dims, &s0, &s1, &s2)) {
    char label[64];
    // Unlike Find Index, here choice2 holds the parameter and choice the comparison mode.
    SearchParameterText(array, p.choice2, "parameter %d", label, sizeof label);
    ShellText(win, g.body.left + 18, y - 34, label);
    SearchModeLines(win, p.choice, FIND_MODE_COUNT - 1, g.body.left + 3, g.pin[0].bottom, nullptr);
    // Each index pin is labelled with its dimension; dimensions the array lacks show "n/a", so for
    // a 2-D array pin 5 shows "n/a".
    for (int d = 0; d < 3; ++d) {
      char buf[64];
      if (d >= dims) std::snprintf(buf, sizeof buf, "n/a");
      else if (!ArrayGetDimensionLabel(array, d, buf, sizeof buf) || !buf[0])
        std::snprintf(buf, sizeof buf, "Dimension %d", d);
      ShellTextEndingAt(win, g.body.right - 3, g.pin[3 + d].bottom, buf);
    }
  }
  // "Ready" is drawn even when the array has no readable shape.
  ShellTextEndingAt(win, g.body.right - 3, g.pin[6].bottom, "Ready");
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 40, .field = ShellField::Choice2, .key = "ARRAY_FINDVALUE_PARAMETER",
     .count = 32},
    {.kind = ShellCtlKind::List, .id = 60, .field = ShellField::Choice, .key = "ARRAY_FINDVALUE_MODE",
     .items = SearchModeTexts, .count = FIND_MODE_COUNT, .width = 320},
};

const ArrayShellRow kRow = {
    .type = ARRAYFINDVALUE_TYPE,
    .name = "Array Find Value",
    .fixedPins = 7,
    .fixedInputs = 0b0000111,
    .body = ShellRect(-90, -65, 90, 50),
    .pinCorners = kPins,
    .arrayPins = 0b100,
    .fill = ShellFill::PinValue,
    .fillPin = 6,
    .texts = Texts,
    .resource = 5677,
    .title = "Array Find Value Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 3,
};

}  // namespace

void ArrayFindValuePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const bool haveArray = GetInputValue(parts, i, 2) != 0;
  // A missing operand is read as 0.0, but the search still needs at least one of A and B to be
  // present.
  const double a = ArrayShellInputOr(parts, i, 0, 0.0);
  const bool haveA = GetInputValue(parts, i, 0) != 0;
  const double b = ArrayShellInputOr(parts, i, 1, 0.0);
  const bool haveB = GetInputValue(parts, i, 1) != 0;
  // Three indices, NOVALUE until found, then the Ready level; Ready becomes 5.0 only when the op
  // succeeds.
  double out[4] = {NOVALUE, NOVALUE, NOVALUE, 0.0};
  if (haveArray && (haveA || haveB) && ArrayFindValueOp(p.term[2].value, p.choice, a, b, p.choice2, out, 3)) out[3] = 5.0;
  // Pin values are saved before the outputs are written so the report can compare old and new
  // values.
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  // Pins 3 to 6 are always written, so a failed search leaves NOVALUE indices and Ready at 0.0.
  for (int k = 0; k < 4; ++k) p.term[3 + k].value = out[k];
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayFindValue, kRow)
