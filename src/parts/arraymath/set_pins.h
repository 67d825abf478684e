// What the three set parts share: the pins (the result on top, A and B
// below), the body, the array fill and the dialog's button ids.
#pragma once

#include "parts/arraymath/module_frame.h"

inline constexpr ModulePin kSetPins[] = {{0, -30, false}, {-16, 30, true}, {16, 30, true}};
inline constexpr int kSetInputs[] = {1, 2};

// A set part's row: its own type, name, texts, dialog resource and
// controls, and op run, with the fields all three share filled in.
inline ModuleRow SetPartRow(ModuleRow row) {
  row.pins = kSetPins;
  row.pinCount = 3;
  row.layoutWritesTerminalCount = true;
  row.body = {-25, -42, 25, 42};
  row.fill = FillFrom::ArraySlot0;
  row.dialog.ok = 11;
  row.dialog.cancel = 13;
  row.dialog.del = 14;
  row.dialog.writeSettings = false;
  row.dialog.erase = false;
  row.dialog.redraw = false;
  row.op.inputs = kSetInputs;
  row.op.inputCount = 2;
  row.op.output = 0;
  return row;
}
