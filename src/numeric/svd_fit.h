// General linear least squares by singular value decomposition (Householder
// bidiagonalisation and implicit-shift QR), with a polynomial fit, a
// polynomial surface fit z(x, y) of total degree 0..3, and the Chebyshev
// coefficients of sampled data. Matrices are DoubleMatrix, vectors
// DoubleVector (numeric_storage.h), indexed from 1 unless stated.
//
// Nothing here ends the program: fewer rows than columns, a singular value
// that does not converge or a refused work array record their text with
// NrError and the routine answers false.
#pragma once

// Fills p[1..ma] with the basis functions at x.
using NrBasis = void (*)(double x, double* p, int ma);

// a[1..m][1..n] is replaced by U, w[1..n] gets the singular values (unsorted,
// non-negative) and v[1..n][1..n] the matrix V of A = U diag(w) V^T.
bool SVDCMP(double** a, int m, int n, double* w, double** v);
// x[1..n] minimising |A x - b|, every w[j] == 0 ignored.
bool SvdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b,
                       double* x);
// Fit of y = sum a[j] basis_j(x) weighted by 1 / sig; singular values below
// 1e-10 of the largest are dropped (the smallest-norm solution).
bool SvdFitWithBasis(const double* x, const double* y, const double* sig, int n, double* a,
                     int ma, double** u, double** v, double* w, double* chisq, NrBasis basis);
void PowerBasis(double x, double* p, int np);
// Polynomial: a[j] multiplies x^(j - 1).
bool SvdFit(const double* x, const double* y, const double* sig, int n, double* a, int ma,
            double* chisq);
// Surface over the points (xs[i], ys[i]); ma 1, 3, 6 or 10 (degree 0..3),
// any other ma computes nothing and answers false.
bool SvdFitSurface(const double* xs, const double* ys, const double* z, const double* sig, int n,
                   double* a, int ma, double* chisq);
void SurfaceBasis(double t, double* p, int ma);
// c[0..m - 1] of data[0..n - 1] seen as a function of the index over
// [lo, hi]; the series is sum c[j] T_j minus c[0] / 2.
bool ChebyshevFit(const double* data, int n, double lo, double hi, double* c, int m);
