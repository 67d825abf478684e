// The first zero crossing of a sampled curve: Y values alone (the abscissa
// is the element number) or X, Y pairs, interpolated linearly between the
// two elements that straddle zero.
#pragma once

struct Part;

inline constexpr int ZERO_CROSSING_XY = 0;
inline constexpr int ZERO_CROSSING_Y_ONLY = 1;

// XY mode needs exactly two parameters (X, Y), Y only exactly one. A Y of
// exactly 0 is a crossing at its element unless it is the last; NOVALUE Y
// values never start a crossing. False when there is none.
bool ArrayZeroCrossingOp(Part* parts, int partIndex, double input, int mode, double* crossing);
