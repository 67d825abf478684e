/*
 * Helpers shared by the array operations. Labels are copied under a length cap and always end with
 * a terminator. Lookups of several ids fail as a whole.
 */
#include "arrays/op_steps.h"

#include <cstring>

void ArraySetLabelText(ArrayLabel& label, const char* text) {
  // The length is capped at ARRAY_LABEL_SIZE-1 to leave room for the terminator. A null text gives
  // an empty label, and memmove allows the source to overlap the label.
  const size_t n = text ? strnlen(text, ARRAY_LABEL_SIZE - 1) : 0;
  if (n) std::memmove(label.text, text, n);
  label.text[n] = '\0';
}

void ArrayCopyLabels(int dt, int st) {
  // Copying a table onto itself would change nothing.
  if (dt == st) return;
  ArrayRecord& d = ArrayRecordAt(dt);
  const ArrayRecord& s = ArrayRecordAt(st);
  for (int p = 0; p < d.parameters && p < s.parameters; ++p)
    ArraySetLabelText(d.parameterLabels[static_cast<size_t>(p)],
                      s.parameterLabels[static_cast<size_t>(p)].text);
  for (int k = 0; k < d.dimensions && k < s.dimensions; ++k)
    ArraySetLabelText(d.dimensionLabels[static_cast<size_t>(k)],
                      s.dimensionLabels[static_cast<size_t>(k)].text);
}

bool ArrayFindAll(const double ids[], int tables[], int n) {
  for (int k = 0; k < n; ++k)
    if (!ArrayFind(ids[k], &tables[k])) return false;
  return true;
}
