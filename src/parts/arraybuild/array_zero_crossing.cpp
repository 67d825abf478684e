// Array Zero Crossing: where a curve of Y values, or of X, Y pairs, first
// crosses zero, and whether it does.
#include <algorithm>

#include "core/propagate.h"
#include "numeric/zero_crossing.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, 30), ShellCorner(50, -13), ShellCorner(50, 3)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const int mode = parts[i].choice;
  ShellText(win, g.body.left + 8, y - 30, "Zero Crossing");
  // Choices other than 0 and 1 still draw, as "Mode ?".
  ShellText(win, g.body.left + 8, y - 14, mode == 0 ? "X, Y Mode" : mode == 1 ? "Y Only Mode" : "Mode ?");
  // The word "Array" is centred above input pin 0.
  ShellTextCentred(win, (g.pin[0].left + g.pin[0].right) / 2, g.pin[0].top - 6, "Array");
  ShellTextEndingAt(win, g.pin[1].left - 5, g.pin[1].bottom, "Y");
  ShellTextEndingAt(win, g.pin[2].left - 5, g.pin[2].bottom, "Found");
}

const char* const kModes[] = {"X, Y Mode", "Y Only Mode"};

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Mode:"},
    {.kind = ShellCtlKind::List, .id = 20, .field = ShellField::Choice, .key = "ARRAY_ZEROCROSSING_MODE",
     .items = kModes, .count = 2},
};

const ArrayShellRow kRow = {
    .type = ARRAYZEROCROSSING_TYPE,
    .name = "Array Zero Crossing",
    .fixedPins = 3,
    .fixedInputs = 0b001,
    .body = ShellRect(-50, -45, 50, 30),
    .pinCorners = kPins,
    .arrayPins = 0b001,
    .fill = ShellFill::PinValue,
    .fillPin = 2,
    .texts = Texts,
    .resource = 5287,
    .title = "Array Zero Crossing Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayZeroCrossingPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  double crossing = NOVALUE;
  // ArrayZeroCrossingOp runs only when pin 0 has a value; choice picks the X, Y or Y-only reading.
  const bool found = GetInputValue(parts, i, 0) && ArrayZeroCrossingOp(parts, i, p.term[0].value, p.choice, &crossing);
  // With no crossing, pin 1 is NOVALUE and pin 2 reads 0.0; a found crossing gives its value and
  // 5.0.
  p.term[1].value = found ? crossing : NOVALUE;
  p.term[2].value = found ? 5.0 : 0.0;
  // The snapshot from before the update goes to the shared reporter.
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayZeroCrossing, kRow)
