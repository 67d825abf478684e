// String Trimmer: blanks and tabs removed from both ends of every text.
#include "arrays/string_ops.h"
#include "parts/arraybuild/string_parts.h"

namespace {

// The second line of the label reads "Trimmer".
void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) { StringPairTexts(win, x, y, "Trimmer"); }

// choice: what to trim at the start, choice2: at the end (bit 0 blanks, bit 1 tabs).
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::GroupBegin, .id = 10, .text = "Trim Leading:"},
    {.kind = ShellCtlKind::Check, .id = 11, .text = "Spaces", .field = ShellField::Choice, .bit = 0},
    {.kind = ShellCtlKind::Check, .id = 12, .text = "Tabs", .field = ShellField::Choice, .bit = 1},
    {.kind = ShellCtlKind::GroupEnd},
    {.kind = ShellCtlKind::GroupBegin, .id = 20, .text = "Trim Trailing:"},
    {.kind = ShellCtlKind::Check, .id = 21, .text = "Spaces", .field = ShellField::Choice2, .bit = 0},
    {.kind = ShellCtlKind::Check, .id = 22, .text = "Tabs", .field = ShellField::Choice2, .bit = 1},
    {.kind = ShellCtlKind::GroupEnd},
};

// initFields sets choice and choice2 to 1, so a new part trims leading and trailing spaces (bit 0)
// but not tabs (bit 1). controlCount 8 matches kControls, group markers included.
const ArrayShellRow kRow = {
    .type = STRINGTRIMMER_TYPE,
    .name = "String Trimmer",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = kStringPairBody,
    .pinCorners = kStringPairPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "String Trimmer",
    .controls = kControls,
    .controlCount = 8,
    .initFields = [](Part& p) { p.choice = p.choice2 = 1; },
};

// StringTrimmerSet turns each check-box bit field into the character set it stands for. Those sets
// are built on every call, so a change in the dialog counts at the next propagation.
// StringTrimmerOp then trims the text array on pin 1.
bool Trim(Part* parts, int i) {
  char leading[3], trailing[3];
  StringTrimmerSet(parts[i].choice, leading);
  StringTrimmerSet(parts[i].choice2, trailing);
  return StringTrimmerOp(parts, i, 1, leading, trailing);
}

}  // namespace

// Trim has the same (Part*, int) shape as the lambdas of the other string parts, so it goes
// straight to the shell. Pin 1 is the only input and pin 0 the output.
void StringTrimmerPropagate(WINDOW win, Part* parts, int count, int i) {
  static const int kIn[] = {1};
  ArrayShellPropagate(win, parts, count, i, kIn, 1, 0, Trim);
}

VX_ARRAY_SHELL_SLOTS(StringTrimmer, kRow)
