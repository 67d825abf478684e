/*
 * Builds one-dimension result arrays in a part's slots: Planet Statistics answers (values or
 * names, per planet number) and tide tables of heights or of high and low waters. Each writer
 * prepares its slot through PrepareSlot, fills every element, sets labels where it has them and
 * calls ArrayChanged.
 */
#include "arrays/result_arrays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"

namespace {

// Slot holds a one-dimension array of n elements with these parameter codes
// (kept, resized or made and cleared); its table index, or -1.
int PrepareSlot(Part* parts, int partIndex, int slot, int parameters, const char* codes, int32_t n) {
  bool created = false;
  return ArrayPrepareResultIn(parts, partIndex, slot, parameters, 1, &n, codes, false, true, &created);
}

void CopyName(int index, int element, const char* name) {
  char* cell = ArrayTextCell(index, element, 0);
  if (!cell) return;
  // Writes at most 15 characters of the name plus a terminator.
  std::snprintf(cell, 16, "%s", name);
}

}  // namespace

// The number is clamped first: 0 and below give row 0, 12 gives row 8, and 4 gives row 3.
int PlanetIndexOf(int32_t planet) { return std::clamp(planet, 1, 9) - 1; }

double PlanetStatisticsOp(Part* parts, int partIndex, double planet, bool nameMode,
                          const char* const names[9], const double values[9]) {
  const bool isArray = IsArray(planet);
  // A single planet number outside name mode needs no array: the statistic itself is returned.
  if (!isArray && !nameMode) return values[PlanetIndexOf(ArrayTruncToLong(planet))];
  int source = -1;
  if (isArray) ArrayFind(planet, &source);
  const int32_t n = isArray ? ArrayRecordAt(source).elementCount : 1;
  const char code = nameMode ? 's' : 'D';
  const int index = PrepareSlot(parts, partIndex, 0, 1, &code, n);
  if (index < 0) return 0.0;
  if (isArray) ArrayFind(planet, &source);  // preparing may have moved the table
  for (int32_t k = 0; k < n; ++k) {
    // Each element of an array of planet numbers picks its own row. A single number fills one
    // element.
    const int row = PlanetIndexOf(isArray ? ArrayGetInt(source, k, 0) : ArrayTruncToLong(planet));
    if (nameMode) CopyName(index, k, names[row]);
    else ArraySetValue(index, k, 0, values[row]);
  }
  ArrayChanged(index);
  return ArrayRecordAt(index).id;
}

bool TideHeightTableOp(Part* parts, int partIndex, const double* heights, int n) {
  // Fewer than two points are refused before any slot is touched.
  if (n < 2) return false;
  const char code = 'D';
  const int index = PrepareSlot(parts, partIndex, 0, 1, &code, n);
  if (index < 0) return false;
  for (int k = 0; k < n; ++k) ArraySetValue(index, k, 0, heights[k]);
  const double id = ArrayRecordAt(index).id;
  ArraySetParameterLabels(id, "Height(ft)");
  ArraySetDimensionLabels(id, "Time Index");
  ArrayChanged(index);
  return true;
}

bool TideHeightTableOp2(Part* parts, int partIndex, const double* heights, const double* times,
                        const char* types, int n) {
  if (n < 2) return false;
  const char codes[3] = {'D', 'D', 'C'};
  // Slot 1 holds three parameters per element: two numbers and one character.
  const int index = PrepareSlot(parts, partIndex, 1, 3, codes, n);
  if (index < 0) return false;
  for (int k = 0; k < n; ++k) {
    ArraySetValue(index, k, 0, heights[k]);
    ArraySetValue(index, k, 1, times[k]);
    ArraySetChar(index, k, 2, static_cast<signed char>(types[k]));
  }
  const double id = ArrayRecordAt(index).id;
  ArraySetParameterLabels(id, "Height(ft)\tTime(hr)\tType");
  ArraySetDimensionLabels(id, "Index");
  ArrayChanged(index);
  return true;
}
