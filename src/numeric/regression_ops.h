// Straight lines through array data: one line through all points of an
// array of x, y and optionally the error of y (Array Linear Regression), and
// a moving local line through a window of a one-parameter array evaluated
// at a position (Array Loess). They return numbers and create no array.
#pragma once

struct Part;

// results: slope, intercept, chi-square, error of the slope, error of the
// intercept. Exactly two points without errors fit, but leave the two
// errors NOVALUE (no scatter to estimate them from).
bool ArrayLinearRegressionOp(double arrayId, int fitType, double results[5]);
// results: the line's value at x, slope, intercept. A window holding a
// no-value cell, or fewer than two elements, gives false.
bool ArrayLoessOp(Part* parts, int partIndex, double x, double width, double arrayId, int type,
                  double results[3]);
