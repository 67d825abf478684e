// The Array Sorter: the rows (elements with all their parameters) of an
// array in the order of one key parameter, as a one-dimension result.
// Equal keys keep their input order ascending (descending is the exact
// reverse); NOVALUE sorts below every number and NaN above.
#pragma once

struct Part;

inline constexpr int SORTER_ASCENDING = 0;
inline constexpr int SORTER_DESCENDING = 1;
inline constexpr int SORTER_NO_SORT = 2;

// Key parameter in choice, order in choice2, unique rows when shorts[0].
bool ArraySorterOp(Part* parts, int partIndex, int inputPin);
