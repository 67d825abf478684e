// Array Replace: cells that pass a comparison replaced up to a number of
// times, or search texts replaced in character arrays, with the counts of
// what was found and replaced.
#include <algorithm>

#include "arrays/arraylist.h"
#include "arrays/replace_expand.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Seven pins. Pins 0 to 2 sit on the left (compare value, replacement, times), the array input is
// pin 3 below the body, and the array output is pin 4 above it. The found and replaced counts are
// pins 5 and 6 on the right.
constexpr PNT kPins[] = {ShellCorner(-100, -16), ShellCorner(-100, 0), ShellCorner(-100, 16), ShellCorner(-5, 40),
                         ShellCorner(-5, -50),   ShellCorner(90, 0),   ShellCorner(90, 16)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const int type = parts[i].choice;
  ShellTextCentred(win, x, g.body.top + 16, "Replace");
  // In string mode pin 0 is labelled "String". Otherwise it takes the comparison's name, or
  // nothing when choice is outside the list.
  const char* name = type == REPLACE_STRING ? "String" : type >= 0 && type < REPLACE_TEST_COUNT ? ReplaceTestNames[type] : "";
  ShellText(win, g.pin[0].right + 4, g.pin[0].bottom, name);
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom, "Replace with");
  ShellText(win, g.pin[2].right + 4, g.pin[2].bottom, "Times");
  ShellTextEndingAt(win, g.pin[5].left - 4, g.pin[5].bottom, "Found");
  ShellTextEndingAt(win, g.pin[6].left - 4, g.pin[6].bottom, "Replaced");
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Compare:"},
    {.kind = ShellCtlKind::List, .id = 22, .field = ShellField::Choice, .key = "ARRAYREPLACE_TYPE",
     .items = ReplaceTestNames, .count = REPLACE_TEST_COUNT, .width = 160},
};

const ArrayShellRow kRow = {
    .type = ARRAYREPLACE_TYPE,
    .name = "Array Replace",
    .fixedPins = 7,
    .fixedInputs = 0b0001111,
    .body = ShellRect(-90, -40, 90, 40),
    .pinCorners = kPins,
    .arrayPins = 0b0011000,
    .texts = Texts,
    .resource = 2693,
    .title = "Array Replace",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayReplacePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  // Outputs are snapshotted before this pass overwrites them, for the report at the end.
  CopyTerminalValues(p, before, MAX_TERMINALS);
  int found = 0, replaced = 0;
  bool ok = false;
  // The array on pin 3 is required. Without it all three outputs are cleared.
  if (GetInputValue(parts, i, 3)) {
    if (p.choice != REPLACE_STRING) {
      for (int pin = 0; pin < 3; ++pin)
        if (!GetInputValue(parts, i, pin)) p.term[pin].value = NOVALUE;
      ok = ArrayReplaceOp(parts, i, &found, &replaced);
    } else {
      // Without search or replacement texts the outputs keep their values.
      if (!GetInputValue(parts, i, 0) || !GetInputValue(parts, i, 1)) return;
      // An unwired times pin in string mode allows up to 30000 replacements.
      if (!GetInputValue(parts, i, 2)) p.term[2].value = 30000.0;
      ok = ArrayReplaceOp2(parts, i, &found, &replaced);
    }
    // The output array is published only when the operation succeeded and slot 0 holds an array.
    p.term[4].value = ok && IsArray(p.arraySlots[0]) ? p.arraySlots[0] : NOVALUE;
    // On failure the counts fall to 0.0 rather than NOVALUE.
    p.term[5].value = ok ? found : 0.0;
    p.term[6].value = ok ? replaced : 0.0;
  } else {
    p.term[4].value = p.term[5].value = p.term[6].value = NOVALUE;
  }
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayReplace, kRow)
