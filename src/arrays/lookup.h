// Array Lookup (table cells at given positions, or where a mask is true) and
// the text a Text Display shows for an array.
#pragma once

struct Part;

inline constexpr int LOOKUP_INDEXES = 0;
inline constexpr int LOOKUP_BOOLEANS = 1;

bool ArrayLookupOp(Part* parts, int partIndex, int tablePin, int indexPin, int mode);
// A Character array's characters or a text array's first cell.
bool TextDisplayArrayText(Part* parts, int partIndex, double value, char* buf, int len);
