// Sums and products inside one array: along a dimension that goes away (Row
// Sum, Row Product), running along a dimension (Add, Subtract, Multiply),
// or across the parameters (Array Combine).
#pragma once

struct Part;

inline constexpr int INNER_ROW_SUM = 0;
inline constexpr int INNER_ROW_PRODUCT = 1;
inline constexpr int INNER_ADD = 2;
inline constexpr int INNER_SUBTRACT = 3;
inline constexpr int INNER_MULTIPLY = 4;

// Dimension in choice (negative as 0), process in choice2.
bool ArrayInnerSumOp(Part* parts, int partIndex, const double* input);
bool ArrayInnerSumOp2(Part* parts, int partIndex, const double* input);
// Process in choice2: 0 sum, 1 product of the parameters per element.
bool ArrayCombineOp(Part* parts, int partIndex, const double* input);
