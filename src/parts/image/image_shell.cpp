/*
 * ImageOpPropagate checks that the part's required pins (and, for allInputs rows, pins 1 to the
 * input count) have values. It sets missing optional pins to 0.0 and runs the operation. It then
 * writes slot 0's id, or NOVALUE, to the output and reports whether it changed.
 * ImageOpCreateWithMode stores the mode as the setting before creating the part, then sets its
 * choice.
 */
#include "parts/image/image_shell.h"

#include "core/part_window.h"
#include "core/propagate.h"
#include "support/settings.h"

void ImageOpPropagate(WINDOW win, Part* parts, int count, int i, const ImageOpRow& row) {
  Part& p = parts[i];
  bool ready = true;
  if (row.allInputs) {
    // Pin 0 is not checked here; the count is capped at MAX_TERMINALS - 1 when the input count
    // reaches MAX_TERMINALS.
    const int n = p.inputCount < MAX_TERMINALS ? p.inputCount : MAX_TERMINALS - 1;
    for (int k = 1; k <= n && ready; ++k) ready = GetInputValue(parts, i, k) != 0;
  }
  for (int k = 0; k < row.requiredCount && ready; ++k) ready = GetInputValue(parts, i, row.required[k]) != 0;
  double out = NOVALUE;
  if (ready) {
    for (int k = 0; k < row.optionalCount; ++k)
      if (!GetInputValue(parts, i, row.optional[k])) p.term[row.optional[k]].value = 0.0;
    // The output carries slot 0's id only when the operation returns true; a refusal leaves
    // NOVALUE.
    if (row.run && row.run(parts, i)) out = parts[i].arraySlots[0];
  }
  parts[i].term[row.output].value = out;
  ModuleReport(win, parts, count, i, OutputChanged(parts, i, row.output));
}

void ImageOpCreateWithMode(WINDOW win, const ModuleRow& row, const char* key, int mode, const char* name) {
  SettingsSetInt(key, mode);
  const int i = ModuleCreateNamed(win, row, name, 1);
  if (Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr) p->choice = mode;
}
