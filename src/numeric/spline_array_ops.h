// Array Spline (a parametric cubic spline through (x, y) points resampled
// at even steps of point number), Array Integrate and Array Differentiate.
#pragma once

struct Part;

// Points: one dimension of at least 2 elements with 2 or 3 parameters
// (x, y; a third is ignored); count from countPin, 2..1000. Slot 0: count + 1
// samples, the first the first point itself.
bool ArraySplineOp(Part* parts, int partIndex, int arrayPin, int countPin);

enum ArrayIntegrateMode { INTEGRATE_SQUARE, INTEGRATE_LINEAR, INTEGRATE_X_VS_Y };
// Running sums of every parameter (choice 0: rectangles, 1: trapezoids
// from 0), or (choice 2) the integral of parameter 1 over parameter 0 with
// the first step taken as the second; a single element has no step and
// integrates to 0.
bool ArrayIntegrateOp(Part* parts, int partIndex, int pin);

// First differences (the first cell 0): in one dimension along it; in two
// dimensions the difference along the first dimension plus the difference
// along the second, each a plain first difference of the input (0 where a
// cell has no neighbour before it along that dimension).
bool ArrayDifferentiateOp(Part* parts, int partIndex, int pin);
