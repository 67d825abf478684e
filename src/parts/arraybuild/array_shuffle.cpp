// Array Shuffle: the cells of an array rearranged by one of eight
// card-shuffling rules each time the trigger fires; between firings the
// output keeps the last shuffle.
#include <algorithm>

#include "arrays/arraylist.h"
#include "arrays/shuffle_ravel.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Each mode drawn as two words, one under the other.
const char* const kWords[SHUFFLE_ORDER_COUNT][2] = {
    {"No", "Change"},     {"Perfect", "Interleave"}, {"Sloppy", "Interleave"}, {"Completly", "Random"},
    {"Reverse", "Order"}, {"Perfect", "Cut"},        {"Random", "Cut"},        {"Undo", "Interleave"}};
// The trigger list: its index goes into choice2, where entry 0 fires only on a rising edge and
// entry 1 fires on every evaluation while the trigger is high.
const char* const kTriggers[] = {"Edge Only", "Input Enabled"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const int mode = parts[i].choice;
  ShellTextCentred(win, x, g.body.top + 16, "Shuffle");
  // A mode outside the table shows only the heading, so kWords is never indexed out of range.
  if (mode < 0 || mode >= SHUFFLE_ORDER_COUNT) return;
  ShellTextCentred(win, x, g.body.top + 30, kWords[mode][0]);
  ShellTextCentred(win, x, g.body.top + 44, kWords[mode][1]);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Process:"},
    {.kind = ShellCtlKind::List, .id = 22, .field = ShellField::Choice, .key = "ARRAYSHUFFLE_TYPE",
     .defaultValue = 3, .items = ShuffleOrderNames, .count = SHUFFLE_ORDER_COUNT, .width = 140},
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Trigger:"},
    {.kind = ShellCtlKind::List, .id = 32, .field = ShellField::Choice2, .key = "ARRAYSHUFFLE_TRIGGER",
     .writeBack = false, .items = kTriggers, .count = 2, .width = 140},
};

// Three pins: pin 0 is the output (bit 0 of fixedInputs is clear), pin 1 is the trigger and pin 2
// the array. Pins 0 and 2 are drawn as array terminals. Resource 0 makes the dialog 91000 + type.
const ArrayShellRow kRow = {
    .type = ARRAYSHUFFLE_TYPE,
    .name = "Array Shuffle",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -25, 40, 25),
    .pinCorners = kShellOutLeftBelow,
    .arrayPins = 0b101,
    .texts = Texts,
    .title = "Array Shuffle",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 4,
};

}  // namespace

void ArrayShufflePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  // Read before GetInputValue refreshes pin 1, so this is the previous trigger level. Edge
  // detection needs that order, and above 2.0 counts as high.
  const bool wasHigh = p.term[1].value > 2.0;
  // If pin 2 has no value, || skips reading pin 1. Its old level then stays for the next wasHigh.
  if (!GetInputValue(parts, i, 2) || !GetInputValue(parts, i, 1)) {
    p.term[0].value = NOVALUE;
  } else {
    const bool high = p.term[1].value > 2.0;
    // With choice2 0, a trigger going from 0 to 5 fires once and staying at 5 fires again never.
    // With 1 it fires each time. Any other value never fires.
    const bool fire = p.choice2 == 0 ? high && !wasHigh : p.choice2 == 1 && high;
    // Not firing leaves term[0] alone, so the last shuffle stays on the output.
    if (fire) {
      const bool ok = p.choice >= 0 && p.choice < SHUFFLE_ORDER_COUNT && ArrayShuffleOp(parts, i, p.term[2].value);
      p.term[0].value = ok && IsArray(p.arraySlots[0]) ? p.arraySlots[0] : NOVALUE;
    }
  }
  // Settles only when an output differs from before. A new array id counts as a change.
  ArrayShellReport(win, parts, count, i, 0, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayShuffle, kRow)
