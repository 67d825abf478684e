// Array Transpose, Array Scalar Joiner and Splitter, Array Find Match.
#pragma once

struct Part;

// The two dimensions of the array on `pin` swapped, into slot 0 (labels
// follow their dimensions). False for anything but two dimensions.
bool ArrayTransposeOp(Part* parts, int partIndex, int pin);
// values[0..n-1] as one element of n Double parameters in slot 0.
bool ArrayScalarJoinerOp(Part* parts, int partIndex, const double values[], int n);
// out[p] = element 0 of parameter p (0.0 past the parameter count); false
// with out untouched when in is no array.
bool ArrayScalarSplitterOp(double in, int n, double* out);
// Positions of the cells of parameter `param` of `in` equal to value (a
// number, or a text array whose element 0 is compared with a text
// parameter): one Long parameter per dimension of `in`, one element per
// match (only the first unless reportAll). No match frees the part's arrays
// and fails; a value that is not an array id frees slot 0 and fails.
bool ArrayFindMatchOp(Part* parts, int partIndex, double in, int param, short reportAll, double value);
