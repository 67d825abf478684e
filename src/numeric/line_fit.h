// Straight-line fits y = a + b x and how good they are: the least-squares
// line with optional errors in y, the line with unit errors in both
// coordinates (chi-square minimised over the line's angle), the incomplete
// gamma function Q(a, x) for the goodness of fit, and the one-variable
// minimiser and root finder the second fit needs. Arrays are indexed from 1.
//
// Nothing here ends the program: a routine that runs out of iterations or
// gets unusable input records its text with NrError and answers false.
#pragma once

// A function of one double, with the caller's context.
using NrFunction = double (*)(double x, void* context);

// Least-squares line; sig is read only when useSig is nonzero. Without
// errors and with exactly two points the scatter cannot be estimated:
// sigA and sigB are then NOVALUE. False for n < 2, for x values that are all
// equal, or when the goodness of fit cannot be computed.
bool LineFit(const double* x, const double* y, int n, const double* sig, int useSig, double* a,
             double* b, double* sigA, double* sigB, double* chi2, double* q);
// The line with equal unit errors in x and y. Unreachable error bounds give
// sigA = sigB = 1e30. False for n < 2, for x or y values that are all equal,
// or when the minimiser or root finder fails.
bool LineFitBothErrors(const double* x, const double* y, int n, double* a, double* b,
                       double* sigA, double* sigB, double* chi2, double* q);

// Q(a, x) = 1 - P(a, x); 0.0 for x < 0 or a <= 0. *ok (may be null) is
// false when the series or the continued fraction did not converge.
double GammaQ(double a, double x, bool* ok = nullptr);
// P(a, x) by its series and Q(a, x) by its continued fraction; gln receives
// ln Gamma(a). Their iteration limits grow with sqrt(a), which both need.
bool gser(double* gamser, double a, double x, double* gln);
bool gcf(double* gammcf, double a, double x, double* gln);
// ln Gamma(x) for x > 0 (Lanczos).
double LogGamma(double x);
void MeanVariance(const double* data, unsigned n, double* ave, double* var);

// A bracket ax, bx, cx with f(bx) below f(ax) and f(cx), and the values.
void BracketMinimum(double* ax, double* bx, double* cx, double* fa, double* fb, double* fc,
                    NrFunction f, void* context);
// Brent's minimum within the bracket: *fmin and *xmin. False after 100
// iterations without convergence.
bool brent(double ax, double bx, double cx, NrFunction f, void* context, double tol, double* xmin,
           double* fmin);
// A root between x1 and x2 (0.0 when f(x1) and f(x2) have the same sign).
// False after 100 iterations without convergence.
bool zbrent(NrFunction f, void* context, double x1, double x2, double tol, double* root);
