// Array FFT and Array Convolution operations: the result in the part's
// slot 0, true on success (the shell puts NOVALUE on its output on false).
//
// Convolution orientation, the same in one and two dimensions: with k the
// response length along a dimension and h = floor(k / 2),
//   result[i] = sum_j S[i + j - h] * R[k - 1 - j]
// (the response reversed and centred), so a response of 1, 0, 0 moves the
// signal one step toward the start. Deconvolution undoes exactly that
// (circularly, over the signal padded to a power of two).
#pragma once

struct Part;

// The transform (sign +1, unscaled) or the inverse scaled by 1/N (sign -1)
// of a one-dimensional array of 8..32768 (a power of two) elements with one
// parameter (real parts) or two (real, imaginary), in single precision.
// A no-value input cell makes every result cell NOVALUE; infinite and NaN
// cells enter as 0.
bool ArrayFftOp(Part* parts, int partIndex, int pin, int sign);

// Direct convolution of one- or two-dimensional arrays of equal parameter
// and dimension counts; the larger is the signal (the first on a tie), the
// result has its sizes and the common element type of the two, in pin
// order. One dimension: cells beyond the signal count as 0. Two dimensions:
// cells where the response does not fit wholly are copied from the signal.
// A sum that meets a NOVALUE cell is NOVALUE.
bool ArrayConvolutionOp(Part* parts, int partIndex, double first, double second);

// Deconvolution of the longer one-dimensional array by the shorter (at least
// 8 elements), through FFTs over N = the signal length rounded up to a power
// of two (at most 32768): every response tap is used as given and a
// frequency where the response is 0 gives 0. A parameter holding NOVALUE
// gives NOVALUE throughout.
bool ArrayConvolutionOp2(Part* parts, int partIndex, double first, double second);
