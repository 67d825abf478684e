// Coordinate systems as arrays of matrices (3 x 3 for 2D, 4 x 4 for 3D, row
// by row in flat order, one matrix per element along a third dimension):
// the Rotate, Scale and Translate parts post-multiply the system on their
// matrix input by their own transform. Also the Array Ranges and Array
// Assemble operations.
#pragma once

struct Part;

// Fills T (rows of 4 doubles, the top-left n x n used) from values[0..nIn-1].
using ArrayTransformCallback = void (*)(const double* values, int wordA, int wordB, double* T);

// values[0..nIn-1] are the value inputs (numbers or arrays), values[matrixPos]
// the matrix input. Slot 0 receives M x T: n x n for one system, n x n x count
// when an input is an array or M holds several matrices. An element whose
// value cell holds NOVALUE gets a matrix of NOVALUE.
bool ArrayTransformOp(Part* parts, int partIndex, int n, int wordA, int wordB,
                      const double* values, int nIn, int matrixPos, ArrayTransformCallback callback);
// out[k] = size of dimension k, 0.0 past the array's dimensions.
bool ArrayRangesOp(double arrayId, int n, double* out);
// Appends a number or an array as the newest item of slot 0's array; at the
// part's maximum (choice, 400000000 below 1) the oldest item is dropped.
bool ArrayAssembleOp(Part* parts, int partIndex, double value);

inline constexpr int ARRAY_ASSEMBLE_LIMIT = 400000000;
