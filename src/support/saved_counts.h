// Counts kept in a circuit file or the settings store (columns, rows,
// points, pens...) size arrays and drawing loops. A count is kept within
// what its part can show or use before it sizes anything; a value that had
// to be cut is said once, so a circuit saved with a huge count opens at
// once and the user learns why it shows less.
#pragma once

#include <cstdint>

// Brings *count into lo .. hi and returns it; when it was outside, says
// once, e.g. "Array Grid Input: the column count 16000 is cut to 4000, the
// most it takes." (or "... is raised to 1, the fewest it takes.").
int32_t SavedCountBound(int32_t* count, int32_t lo, int32_t hi, const char* part, const char* what);
// The same for a size kept as a double (a font size, a width in pixels);
// a value that is not a number becomes lo.
double SavedSizeBound(double* size, double lo, double hi, const char* part, const char* what);
