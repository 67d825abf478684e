// Small steps the array operations share: label copies, looking inputs up
// again after a result was made, and the input id on a part's pin.
#pragma once

#include <cstdint>

#include "arrays/arraylist.h"

// Label text cut to 19 characters.
void ArraySetLabelText(ArrayLabel& label, const char* text);
inline bool ArrayLabelEmpty(const ArrayLabel& label) { return label.text[0] == '\0'; }
// Every parameter and dimension label of src onto the same position of dst
// (as far as both have them).
void ArrayCopyLabels(int dstIndex, int srcIndex);
// Table indices of n ids; false when one is no longer an array.
bool ArrayFindAll(const double ids[], int tables[], int n);
// The array id on input pin `pin` of the part (its current value).
inline double ArrayPinValue(const Part* parts, int partIndex, int pin) {
  return pin >= 0 && pin < MAX_TERMINALS ? parts[partIndex].term[pin].value : NOVALUE;
}
