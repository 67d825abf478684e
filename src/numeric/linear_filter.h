// Finite impulse response filters with a kernel of at most 32 taps, given
// as a kernel array on a wire or as the coefficient list (`doubles`) of the
// part: a stream of samples in time (the Linear Filter part, whose history
// of the newest samples lives in its record) and a whole one- or
// two-dimensional array in space, edges repeated (the Array Linear Filter).
// NOVALUE has no meaning of its own here: it is summed as the number it is.
#pragma once

#include "core/part.h"

inline constexpr int LINEAR_FILTER_MAX_TAPS = 32;
// The history of a Linear Filter: per-type doubles 0..31 newest first, the
// count of valid samples in per-type word 0.
inline constexpr int LINEAR_FILTER_HISTORY_WORD = 0;

// Built-in kernels: 0 Boxcar, 1 Triangle, 2 Cosine, 3 Gaussian, 4 Vaskel.
// Writes the `width` coefficients (at most 16) into out; types 0 to 3 are
// normalised to sum 1. Returns the taps written.
int LinearFilterKernel(int type, int width, double* out);

// Takes one sample `in` into part partIndex's history and puts the filter
// output at *out (0.0 first). `kernel` is the "Coefs." value: a live array
// id (1 parameter, 1 dimension, at most 32 elements) or anything else for
// the coefficient list with trunc(`setting`) taps. False, the history
// untouched, for an unusable kernel array.
bool LinearFilterArrayOp(Part* parts, int partIndex, double kernel, double in, double* out);

// Convolves every parameter of the array `in` (1 or 2 dimensions) with the
// kernel centred on each cell into slot 0 of part partIndex; the list
// kernel has `choice2` taps. *out is 0.0. False when the input, the kernel
// or slot 0 cannot serve (slot 0 is then unchanged).
bool ArrayLinearFilterOp(Part* parts, int partIndex, double kernel, double in, double* out);
