// LU decomposition with partial pivoting and implicit row scaling (Crout),
// and the solve for one right-hand side at a time; a fixed 3 x 3 variant and
// the 3 x 3 inverse built on it. Matrices are DoubleMatrix a[1..n][1..n].
#pragma once

// Results of the decompositions.
inline constexpr int LU_OK = 0;
inline constexpr int LU_ZERO_ROW = 100;      // a row of zeros; a is unchanged
inline constexpr int LU_SINGULAR = 103;      // a pivot vanished (to rounding); a is spoilt
inline constexpr int LU_NO_MEMORY = 104;     // work vector refused (NrError recorded)
inline constexpr int INVERT3_ZERO_ROW = 101;
inline constexpr int LU3_ZERO_ROW = 102;

// Factors a in place (U on and above the diagonal, L below); indx[j] is the
// row interchanged with row j, *d = +1 or -1 the interchange parity. A pivot
// that is zero relative to its row's scale reports the matrix singular
// instead of going on with a tiny stand-in, whose inverse would be huge
// numbers of no meaning.
int LuDecompose(double** a, int n, int* indx, double* d);
// b[1..n] in, x with A x = b out; a and indx as LuDecompose left them.
void LuBackSubstitute(double** a, int n, const int* indx, double* b);

// The same over indexes 0..2 of a row-major 3 x 3 array.
int LuDecompose3(double a[3][3], int indx[3], double* d);
void LuBackSubstitute3(const double a[3][3], const int indx[3], double b[3]);
// y = the inverse of a (a is overwritten by its factors).
int Invert3x3(double y[3][3], double a[3][3]);
