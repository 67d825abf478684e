// String Subset: the stretches of one text between start and end strings,
// with prefixes, suffixes and separators, as one Character array.
#include "arrays/arraylist.h"
#include "arrays/string_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/string_parts.h"

namespace {

// Pin 0 is the output at the top and pin 1 is the text at the bottom. Pins 2 to 5 sit down the
// left side 16 apart and match the Prefix, Start, End and Suffix labels that Texts draws at the
// same 16-unit steps.
constexpr PNT kPins[] = {ShellCorner(-5, -62),  ShellCorner(-5, 42),  ShellCorner(-60, -29),
                         ShellCorner(-60, -13), ShellCorner(-60, 3), ShellCorner(-60, 19)};

void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) {
  ShellText(win, x - 45, y - 19, "Prefix");
  ShellText(win, x - 45, y - 3, "Start");
  ShellText(win, x - 45, y + 13, "End");
  ShellText(win, x - 45, y + 29, "Suffix");
  ShellText(win, x - 43, y - 37, "String SubSet");
}

const char* const kStart[] = {"Begin after start string", "Include start string"};
const char* const kEnd[] = {"End before end string", "Include end string"};
const char* const kOrder[] = {"Find inputs in order", "Inputs work anywhere"};
const char* const kRepeat[] = {"Single Replacement", "Multiple Replacement"};
const char* const kSeparator[] = {"None", "Space", "Tab", "Comma", "Dash", "Slash", "Back Slash", "Plus Sign",
                                  "Return", "Linefeed"};

// Start mode goes to choice and end mode to choice2. Order, repeat and separator go to the three
// short fields. Each list also keeps its choice under the settings key it names.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Start Mode:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .key = "ARRAYSTRINGSUBSET_STARTMODE",
     .items = kStart, .count = 2, .width = 180},
    {.kind = ShellCtlKind::Text, .id = 20, .text = "End Mode:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice2, .key = "ARRAYSTRINGSUBSET_ENDMODE",
     .items = kEnd, .count = 2, .width = 180},
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Order:"},
    {.kind = ShellCtlKind::List, .id = 31, .field = ShellField::Short0, .key = "ARRAYSTRINGSUBSET_ORDER",
     .items = kOrder, .count = 2, .width = 180},
    {.kind = ShellCtlKind::Text, .id = 40, .text = "Repeat:"},
    {.kind = ShellCtlKind::List, .id = 41, .field = ShellField::Short1, .key = "ARRAYSTRINGSUBSET_REPEAT",
     .items = kRepeat, .count = 2, .width = 180},
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Seperator:"},
    {.kind = ShellCtlKind::List, .id = 51, .field = ShellField::Short2, .key = "ARRAYSTRINGSUBSET_SEPERATOR",
     .items = kSeparator, .count = 10, .width = 180},
};

// fixedInputs 0b111110 makes pins 1 to 5 inputs and leaves pin 0 as the one output. controlCount
// 10 matches kControls.
const ArrayShellRow kRow = {
    .type = ARRAYSTRINGSUBSET_TYPE,
    .name = "String Subset",
    .fixedPins = 6,
    .fixedInputs = 0b111110,
    .body = ShellRect(-50, -52, 50, 42),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "String SubSet",
    .controls = kControls,
    .controlCount = 10,
};

// Element count of a one-parameter array on the pin; -1 when the pin has no
// value or its value is not such an array.
int OneParameterCount(Part* parts, int i, int pin) {
  // An unvalued pin gives -1 before any array lookup is tried. ArrayFind turns the pin's value
  // into the array index t, which the two count queries need.
  if (!GetInputValue(parts, i, pin)) return -1;
  int t = -1;
  if (!ArrayFind(parts[i].term[pin].value, &t) || ArrayParameterCountAt(t) != 1) return -1;
  return ArrayElementCountAt(t);
}

// The text (pin 1), the start strings (pin 3) and the end strings (pin 4) must all be
// one-parameter arrays. If any of them is not, the part gets no result.
bool CountsFit(Part* parts, int i) {
  if (OneParameterCount(parts, i, 1) < 0) return false;
  const int starts = OneParameterCount(parts, i, 3);
  if (starts < 0) return false;
  const int ends = OneParameterCount(parts, i, 4);
  if (ends < 0) return false;
  // Optional: without a value they count as absent.
  int extra[2] = {0, 0};
  const int optional[2] = {2, 5};
  for (int k = 0; k < 2; ++k) {
    // An optional pin without a value is skipped, and its count stays 0, which the final check
    // always accepts.
    if (!GetInputValue(parts, i, optional[k])) continue;
    extra[k] = OneParameterCount(parts, i, optional[k]);
    if (extra[k] < 0) return false;
  }
  // Example: 3 starts and 3 ends give common 3, so a prefix array of 1 or 3 items fits but 2 does
  // not. With 3 starts and 1 end, common stays 1, and any prefix or suffix longer than 1 fails.
  int common = 1;
  if (starts != 1 && ends != 1) {
    if (starts != ends) return false;
    common = starts;
  }
  for (int n : extra)
    if (n > 1 && n != common) return false;
  return true;
}

}  // namespace

void StringSubsetPropagate(WINDOW win, Part* parts, int count, int i) {
  // The && means StringSubsetOp only runs once the counts fit. ArrayShellFinish is told the
  // outcome either way.
  const bool ok = CountsFit(parts, i) && StringSubsetOp(parts, i, 1, 2, 3, 4, 5);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(StringSubset, kRow)
