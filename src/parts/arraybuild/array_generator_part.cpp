// Array Generator: a Double array of one to three dimensions filled with
// summed shapes, random values or a constant, from inputs that may be
// numbers or arrays.
#include <algorithm>

#include "core/propagate.h"
#include "numeric/array_generator.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pin 0 is the generated array; pins 1 to 6 are the inputs, as fixedInputs 0b1111110 shows.
constexpr PNT kPins[] = {ShellCorner(-5, -82),  ShellCorner(-80, -37), ShellCorner(-80, -21), ShellCorner(-80, -5),
                         ShellCorner(-80, 11), ShellCorner(-80, 27),  ShellCorner(-80, 43)};

// Pin labels 1..6 by kind.
const char* PinLabel(int kind, int pin) {
  // Each table holds the labels for pins 1 to 6, indexed by pin-1; "n/a" marks a pin the kind does
  // not read. Kinds without their own table use kShape.
  static const char* const kShape[6] = {"Count", "Step", "Amplitude", "Center", "n/a", "Width"};
  static const char* const kLine[6] = {"Count", "Step", "Amplitude", "Center", "Angle", "Width"};
  static const char* const kRandom[6] = {"Count", "n/a", "Amplitude", "n/a", "n/a", "n/a"};
  static const char* const kInput[6] = {"Count", "Step", "Amplitude", "Center", "Array Input", "Width"};
  static const char* const kConstant[6] = {"Count", "n/a", "Value", "n/a", "n/a", "n/a"};
  switch (kind) {
    case GENERATOR_GAUSSIAN_LINE: return kLine[pin - 1];
    case GENERATOR_RANDOM: return kRandom[pin - 1];
    case GENERATOR_ARRAY_INPUT: return kInput[pin - 1];
    case GENERATOR_CONSTANT: return kConstant[pin - 1];
    default: return kShape[pin - 1];
  }
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int) {
  const int kind = parts[i].choice;
  ShellText(win, g.body.left + 8, g.body.top + 14, "Array Generator");
  // An out-of-range kind draws only the title.
  if (kind < 0 || kind >= GENERATOR_KIND_COUNT) return;
  for (int pin = 1; pin <= 6; ++pin) ShellText(win, g.pin[pin].right + 5, g.pin[pin].bottom, PinLabel(kind, pin));
  ShellText(win, g.body.left + 16, g.body.bottom - 4, ArrayGeneratorKindNames[kind]);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Function:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .items = ArrayGeneratorKindNames,
     .count = GENERATOR_KIND_COUNT, .width = 140},
};

const ArrayShellRow kRow = {
    .type = ARRAYGENERATOR_TYPE,
    .name = "Array Generator",
    .fixedPins = 7,
    .fixedInputs = 0b1111110,
    .body = ShellRect(-70, -72, 70, 72),
    .pinCorners = kPins,
    .arrayPins = 0b1,
    .texts = Texts,
    .resource = 3382,
    .title = "Array Generator Settings",
    .okId = 10,
    .cancelId = 11,
    .deleteId = 12,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayGeneratorPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int k = p.choice;
  // Random and constant read only pin 1 (count) and pin 3 (amplitude or value).
  const bool few = k == GENERATOR_RANDOM || k == GENERATOR_CONSTANT;
  // The pins the kind reads, in reading order; the first without a value stops.
  int pins[7];
  // Pins are queued in the order they are read. Random gives {1,3}, Gaussian line gives
  // {1,2,3,6,5,4}, and array input gives {1,2,3,6,4,5}.
  int n = 0;
  pins[n++] = 1;
  if (!few) pins[n++] = 2;
  pins[n++] = 3;
  if (!few) pins[n++] = 6;
  if (k == GENERATOR_GAUSSIAN_LINE) pins[n++] = 5;
  if (!few) pins[n++] = 4;
  if (k == GENERATOR_ARRAY_INPUT) pins[n++] = 5;
  // Zeroed so that pins a kind does not read reach the op as 0.0.
  double v[7] = {};
  bool ok = true;
  // Stops at the first pin without a value; that pin's value is still copied, but ok is false, so
  // the op is skipped.
  for (int m = 0; m < n && ok; ++m) {
    ok = GetInputValue(parts, i, pins[m]) != 0;
    v[pins[m]] = p.term[pins[m]].value;
  }
  // Arguments are passed as count, step, amplitude, width (pin 6), center (pin 4), then pin 5
  // (angle or array input).
  ok = ok && ArrayGeneratorOp(parts, i, k, v[1], v[2], v[3], v[6], v[4], v[5]);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayGenerator, kRow)
