// Array operations that treat arrays as matrices and vectors: the inverse of
// every parameter's square matrix (Matrix Inverter), the determinant
// (Matrix Determinant) and the dot product of two vectors (Vector Dot
// Product). Matrix entry (row i, column j) is the cell with dimension-0
// index i and dimension-1 index j. A matrix holding a no-value cell, or one
// that is singular, gives false (the part puts out NOVALUE).
#pragma once

struct Part;

bool MatrixInverterOp(Part* parts, int partIndex, int inputPin);
// *singular (when given) tells a singular matrix from the other failures.
bool MatrixDeterminantOp(Part* parts, int partIndex, int inputPin, double* result, bool* singular = nullptr);
bool VectorDotProductOp(Part* parts, int partIndex, int pinA, int pinB, double* result);
