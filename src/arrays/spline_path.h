// A point moved along a smooth path (a parametric cubic spline over the
// point index) through a one-dimensional list of 2-D or 3-D points, for the
// Array Analog Spline and Array Digital Spline parts.
//
// closing: 0 open; 1 closed, appending the first point when the last does
// not already coincide with it (within tolerance, per coordinate); 2 closed
// only when it already does. positionMode: 0 point index (0 the first
// point), 1 percent of the polyline length. out[0..2] are x, y, z and
// out[3] the range end (the last position); all start at 0.0. False with an
// end point in out when the position lies outside the path.
#pragma once

struct Part;

bool ArrayDigitalSplineOp(double points, double position, int closing, int positionMode,
                          double tolerance, double out[4]);
// The same, or for an array of positions (index mode always) one Double
// array per coordinate in slots 0, 1, 2 whose ids go to out[0..2].
bool ArrayAnalogSplineOp(Part* parts, int partIndex, double points, double position, int closing,
                         int positionMode, double tolerance, double out[4]);
