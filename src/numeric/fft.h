// Fast Fourier transforms of single-precision data indexed from 1, and the
// convolution through them. The forward transform (isign = +1) is
// H_j = sum_k h_k e^(+2 pi i j k / N), the inverse uses e^(-...); nothing is
// divided by N. Complex data[1..2nn] holds element k as data[2k + 1] (real)
// and data[2k + 2] (imaginary). Lengths must be powers of 2: any other length
// (or 0) is refused with false and the data left as it was.
#pragma once

// In place, radix 2; false for a length that is not a power of 2.
bool ComplexFft(float* data, unsigned nn, int isign);
// The same transform with its twiddles recomputed by recurrence: slower, but
// it needs no table, so ComplexFft falls back on it when the table cannot be
// allocated.
bool ComplexFftByRecurrence(float* data, unsigned nn, int isign);
// Forward (isign == 1): the packed spectrum of n real values (data[1] = F_0,
// data[2] = F_(n/2), then the real and imaginary parts of F_1 .. F_(n/2-1)).
// Any other isign: the inverse, n/2 times the real sequence.
bool RealFft(float* data, unsigned n, int isign);
// The full complex transforms (layout of ComplexFft, nn = n) of two real
// sequences, for the price of one complex transform.
bool TwoRealFft(const float* data1, const float* data2, float* fft1, float* fft2, unsigned n);
// Circular convolution (isign 1) or deconvolution (isign -1) of data[1..n]
// with the odd-length response respns[1..m] in wrap-around order (respns has
// room for n values; it is overwritten). ans[1..2n] work, ans[1..n] result.
// 1 on success; 0 for another isign, a length that is not a power of 2, an
// even m or m > n (nothing touched), or a work array that cannot be had.
int FftConvolve(const float* data, unsigned n, float* respns, unsigned m, int isign, float* ans);

// True for 1, 2, 4, ...
inline bool FftIsPowerOfTwo(unsigned n) { return n != 0 && (n & (n - 1)) == 0; }
