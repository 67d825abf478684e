// Small functions of one or a few doubles that the astronomy series share:
// polynomials, integer parts, angle reduction, multiple-angle sines and
// three-point interpolation. Angles are radians.
#pragma once

inline constexpr double TWO_PI = 6.283185307179586;

// c[0] + c[1] x + ... + c[degree] x^degree (Horner).
double PolyEval(const double* c, int degree, double x);
// Integer part toward zero.
double IntegerPart(double x);
// a reduced to [0, 2 pi) and to [-pi, pi).
double NormalizeAngle(double a);
double NormalizeAngleSigned(double a);
// s[k] = sin kx, c[k] = cos kx for k = 1..n (both indexed from 1, so the
// arrays hold n + 1 elements); two trigonometric calls whatever n is.
void MultipleAngleSinCos(double x, int n, double* s, double* c);
// Value between three equally spaced values at factor n (-1 at y1, 0 at y2,
// 1 at y3), and the factor at which it reaches y0.
double Interpolate3(double y1, double y2, double y3, double n);
double Interpolate3Inverse(double y1, double y2, double y3, double y0);
// (longitude, latitude, radius) <-> (x, y, z).
void SphericalToRectangular(const double s[3], double r[3]);
void RectangularToSpherical(const double r[3], double s[3]);
