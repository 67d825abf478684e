// Fitting and series operations on arrays: a polynomial surface z(x, y) by
// singular value decomposition (Array Singular Value Decomposition), a
// polynomial fit y(x) (Array Polynomial Fit), a polynomial evaluated over an
// array or a number (Array Polynomial), Chebyshev coefficients of sampled
// data (Array Chebyshev Fit) and a Chebyshev series, its derivative or its
// integral evaluated over an array or a number (Array Chebyshev).
//
// Points with a no-value coordinate are skipped; an evaluation over a no-value
// x or with a no-value coefficient gives NOVALUE in that cell.
#pragma once

#include <vector>

struct Part;

// coef[1..m] and the chi-square; m must be 1, 3, 6 or 10.
bool ArraySvdOp(double dataId, int m, double* coef, double* chiSquare);
// m coefficients into slot 0 (coefficient k multiplies x^k).
bool ArrayPolynomialFitOp(Part* parts, int partIndex, double dataId, int m, double* chiSquare);
// *result: the slot-0 id for an array x, the value for a number x; 0.0 on failure.
bool ArrayPolynomialOp(Part* parts, int partIndex, double coefId, double x, double* result);
bool ArrayChebyshevFitOp(Part* parts, int partIndex, double dataId, int m);
// mode 0 the series, 1 its derivative, 2 its integral (0 at the interval's start).
bool ArrayChebyshevOp(Part* parts, int partIndex, double coefId, double x, int mode, double* result);

// The series c[0..m-1] on [a, b] turned into its derivative (m terms) or its
// integral (m + 1 terms: the last input coefficient integrates into a term
// of its own). Empty for another mode.
std::vector<double> ChebyshevTransform(int mode, double a, double b, const std::vector<double>& c);
// c[0]/2 + sum c[j] T_j((2x - a - b) / (b - a)) (Clenshaw's recurrence).
double ChebyshevEvaluate(double a, double b, int m, const double* c, double x);
