/*
 * Radix-2 transforms of 1-based interleaved complex float arrays, with real-input, two-real and
 * convolution routines built on them. ComplexFft bit-reverses the data, then runs butterfly stages
 * that read their twiddles from one process-wide table. That table only ever grows. When it cannot
 * be allocated, RecurrenceFft finishes the stages with twiddles generated on the fly. RealFft
 * wraps a half-length ComplexFft with a split or merge pass, TwoRealFft separates one complex
 * transform into two real spectra, and FftConvolve multiplies or divides those spectra before
 * RealFft's inverse.
 */
#include "numeric/fft.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "numeric/numeric_storage.h"

namespace {

// Twiddles of every stage, computed once for the longest transform seen:
// the stage whose butterflies span L elements uses re/im[L + k] =
// cos, sin (pi k / L) for k < L. A table made for N serves every N' <= N.
struct TwiddleTable {
  // Both arrays belong to the table and are freed only when a larger table replaces them.
  float* re = nullptr;
  float* im = nullptr;
  unsigned size = 0;  // stages up to span size / 2 present
};
// The single table every call reads; EnsureTwiddles replaces it only with a larger one.
TwiddleTable twiddles;

// Grows the table to nn entries when it is smaller, filling span L at slots [L, 2L) for L = 1, 2,
// ..., nn/2. For example, nn = 8 fills slot 1, slots 2–3 and slots 4–7; slot 0 is written but no
// stage reads it. The old arrays are freed only after both new ones exist, so on failure the old
// table still serves the shorter lengths it covers.
bool EnsureTwiddles(unsigned nn) {
  if (twiddles.size >= nn) return true;
  auto* re = static_cast<float*>(std::malloc(sizeof(float) * nn));
  auto* im = static_cast<float*>(std::malloc(sizeof(float) * nn));
  if (!re || !im) {
    std::free(re);
    std::free(im);
    return false;
  }
  re[0] = 1.0f;
  im[0] = 0.0f;
  // Each angle is computed in double and rounded once, so the float entries carry no accumulated
  // error.
  for (unsigned span = 1; span < nn; span *= 2) {
    const double step = 3.141592653589793 / span;
    for (unsigned k = 0; k < span; ++k) {
      re[span + k] = static_cast<float>(std::cos(step * k));
      im[span + k] = static_cast<float>(std::sin(step * k));
    }
  }
  std::free(twiddles.re);
  std::free(twiddles.im);
  twiddles = {re, im, nn};
  return true;
}

// Complex elements k and its bit-reversed partner swap places.
void BitReverse(float* d, unsigned nn) {
  // j holds i with its log2(nn) bits reversed. It is advanced by clearing set bits from the top
  // and then setting the first clear one. For nn = 8 this swaps elements 1↔4 and 3↔6, and the j >
  // i test keeps each pair from swapping twice.
  unsigned j = 0;
  for (unsigned i = 0; i < nn; ++i) {
    if (j > i) {
      std::swap(d[2 * i], d[2 * j]);
      std::swap(d[2 * i + 1], d[2 * j + 1]);
    }
    unsigned m = nn >> 1;
    while (m >= 1 && j >= m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }
}

// One stage of span L over elements [begin, end) (0-based, interleaved).
// sign is +1 or -1 (the twiddles' imaginary parts are conjugated for -1).
inline void Stage(float* __restrict d, unsigned begin, unsigned end, unsigned span, float sign) {
  // Within each block of 2·span elements, x[k] is paired with y[k] = x[k + span] using w =
  // cos(πk/span) + i·sign·sin(πk/span); y becomes x − w·y and x becomes x + w·y. For example, span
  // 4 and k = 1 give w = cos(π/4) + i·sign·sin(π/4). Callers pass begin and end on multiples of
  // 2·span.
  const float* __restrict wr = twiddles.re + span;
  const float* __restrict wi = twiddles.im + span;
  for (unsigned b = begin; b < end; b += 2 * span) {
    float* __restrict x = d + 2 * b;
    float* __restrict y = d + 2 * (b + span);
    for (unsigned k = 0; k < span; ++k) {
      const float cr = wr[k], ci = sign * wi[k];
      const float yr = y[2 * k], yi = y[2 * k + 1];
      const float tr = cr * yr - ci * yi;
      const float ti = cr * yi + ci * yr;
      const float xr = x[2 * k], xi = x[2 * k + 1];
      y[2 * k] = xr - tr;
      y[2 * k + 1] = xi - ti;
      x[2 * k] = xr + tr;
      x[2 * k + 1] = xi + ti;
    }
  }
}

// The first two stages at once: spans 1 and 2 need no multiplication.
inline void FirstStages(float* __restrict d, unsigned begin, unsigned end, float sign) {
  // Works on groups of four elements, so begin and end are multiples of 4. Span 1 uses twiddle 1
  // (a plain sum and difference), and span 2 uses 1 for k = 0 and sign·i for k = 1.
  for (unsigned b = begin; b < end; b += 4) {
    float* x = d + 2 * b;
    const float a0r = x[0] + x[2], a0i = x[1] + x[3];
    const float a1r = x[0] - x[2], a1i = x[1] - x[3];
    const float b0r = x[4] + x[6], b0i = x[5] + x[7];
    const float b1r = x[4] - x[6], b1i = x[5] - x[7];
    // The second pair's odd element turns by sign * i.
    const float tr = -sign * b1i, ti = sign * b1r;
    x[0] = a0r + b0r;
    x[1] = a0i + b0i;
    x[4] = a0r - b0r;
    x[5] = a0i - b0i;
    x[2] = a1r + tr;
    x[3] = a1i + ti;
    x[6] = a1r - tr;
    x[7] = a1i - ti;
  }
}

// Stages whose blocks fit the cache run block by block before the rest.
constexpr unsigned kCacheBlock = 1u << 12;

// The transform with the twiddles recomputed by recurrence, for when the
// table cannot be had.
void RecurrenceFft(float* data, unsigned nn, int isign) {
  // Works on the 1-based, already bit-reversed array, where mmax is twice the span in floats, so
  // theta = isign·π/span, the angle Stage takes from the table. Since wpr = cos θ − 1 and wpi =
  // sin θ, each update multiplies w by e^(iθ) in double.
  const unsigned n = nn << 1;
  unsigned mmax = 2;
  while (n > mmax) {
    const unsigned istep = mmax << 1;
    const double theta = isign * (6.28318530717959 / mmax);
    double wtemp = std::sin(0.5 * theta);
    const double wpr = -2.0 * wtemp * wtemp;
    const double wpi = std::sin(theta);
    double wr = 1.0, wi = 0.0;
    for (unsigned m = 1; m < mmax; m += 2) {
      // i visits the real slot of each pair's first element, and j = i + mmax is its partner one
      // span later.
      for (unsigned i = m; i <= n; i += istep) {
        const unsigned j = i + mmax;
        const float tempr = static_cast<float>(wr * data[j] - wi * data[j + 1]);
        const float tempi = static_cast<float>(wr * data[j + 1] + wi * data[j]);
        data[j] = data[i] - tempr;
        data[j + 1] = data[i + 1] - tempi;
        data[i] += tempr;
        data[i + 1] += tempi;
      }
      wtemp = wr;
      wr = wr + (wr * wpr - wi * wpi);
      wi = wi + (wi * wpr + wtemp * wpi);
    }
    mmax = istep;
  }
}

}  // namespace

bool ComplexFft(float* data, unsigned nn, int isign) {
  // Capping nn at 2^30 keeps 2·nn float indices within unsigned.
  if (!FftIsPowerOfTwo(nn) || nn > (1u << 30)) return false;
  const int s = isign >= 0 ? 1 : -1;
  // d is 0-based, with element k at d[2k] and d[2k + 1].
  float* d = data + 1;
  BitReverse(d, nn);
  // Lengths 1 and 2 never touch the table: length 1 is its own transform, and length 2 is one
  // butterfly with twiddle 1.
  if (nn < 4) {
    if (nn == 2) {
      const float xr = d[0], xi = d[1];
      d[0] = xr + d[2];
      d[1] = xi + d[3];
      d[2] = xr - d[2];
      d[3] = xi - d[3];
    }
    return true;
  }
  if (!EnsureTwiddles(nn)) {
    RecurrenceFft(data, nn, s);  // bit reversal is done; the stages remain
    return true;
  }
  const float sign = static_cast<float>(s);
  // Spans below block keep every butterfly inside one aligned block, so running them block by
  // block matches running them stage by stage. For example, nn = 16384 runs spans 1..2048 in each
  // of four 4096-element blocks, then spans 4096 and 8192 over the whole array.
  const unsigned block = nn < kCacheBlock ? nn : kCacheBlock;
  for (unsigned b = 0; b < nn; b += block) {
    FirstStages(d, b, b + block, sign);
    for (unsigned span = 4; span < block; span *= 2) Stage(d, b, b + block, span, sign);
  }
  for (unsigned span = block; span < nn; span *= 2) Stage(d, 0, nn, span, sign);
  return true;
}

bool ComplexFftByRecurrence(float* data, unsigned nn, int isign) {
  // Bit-reverses first, since RecurrenceFft expects that already done.
  if (!FftIsPowerOfTwo(nn) || nn > (1u << 30)) return false;
  BitReverse(data + 1, nn);
  RecurrenceFft(data, nn, isign >= 0 ? 1 : -1);
  return true;
}

bool RealFft(float* data, unsigned n, int isign) {
  // Treats the n reals as n/2 complex values. The forward direction transforms first and then
  // untangles the two half-spectra in the loop; the inverse runs the loop first with θ and c2
  // negated, then the complex inverse. n = 1 is refused because it would give 0 complex elements.
  if (!FftIsPowerOfTwo(n) || n < 2 || n > (1u << 30)) return false;
  double theta = 3.141592653589793 / static_cast<double>(n >> 1);
  const float c1 = 0.5f;
  float c2;
  if (isign == 1) {
    c2 = -0.5f;
    ComplexFft(data, n >> 1, 1);
  } else {
    c2 = 0.5f;
    theta = -theta;
  }
  double wtemp = std::sin(0.5 * theta);
  const double wpr = -2.0 * wtemp * wtemp;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;
  const unsigned np3 = n + 3;
  // Each pass pairs complex element i − 1 with its mirror n/2 − (i − 1), using w = e^(iθ(i−1)),
  // which starts at cos θ, sin θ for i = 2. For example, n = 8 runs only i = 2, where i1..i4 = 3,
  // 4, 7, 8, which are elements 1 and 3.
  for (unsigned i = 2; i <= (n >> 2); ++i) {
    const unsigned i1 = i + i - 1, i2 = i1 + 1, i3 = np3 - i2, i4 = i3 + 1;
    const float h1r = c1 * (data[i1] + data[i3]);
    const float h1i = c1 * (data[i2] - data[i4]);
    const float h2r = -c2 * (data[i2] + data[i4]);
    const float h2i = c2 * (data[i1] - data[i3]);
    data[i1] = static_cast<float>(h1r + wr * h2r - wi * h2i);
    data[i2] = static_cast<float>(h1i + wr * h2i + wi * h2r);
    data[i3] = static_cast<float>(h1r - wr * h2r + wi * h2i);
    data[i4] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
    wtemp = wr;
    wr = wr + (wr * wpr - wi * wpi);
    wi = wi + (wi * wpr + wtemp * wpi);
  }
  // Element 0's real and imaginary parts combine into F_0 and F_(n/2), which are both real and
  // share slots 1 and 2.
  const float h1r = data[1];
  if (isign == 1) {
    data[1] = h1r + data[2];
    data[2] = h1r - data[2];
  } else {
    data[1] = c1 * (h1r + data[2]);
    data[2] = c1 * (h1r - data[2]);
    ComplexFft(data, n >> 1, -1);
  }
  return true;
}

bool TwoRealFft(const float* data1, const float* data2, float* fft1, float* fft2, unsigned n) {
  // data1 fills the real parts and data2 the imaginary parts of one transform Z. Then F1_k = (Z_k
  // + conj Z_(n−k))/2 and F2_k = (Z_k − conj Z_(n−k))/(2i), each written at k and mirrored as a
  // conjugate at n − k.
  if (!FftIsPowerOfTwo(n) || n > (1u << 29)) return false;
  for (unsigned j = 1, jj = 2; j <= n; ++j, jj += 2) {
    fft1[jj - 1] = data1[j];
    fft1[jj] = data2[j];
  }
  ComplexFft(fft1, n, 1);
  // Z_0's real part is F1_0 and its imaginary part is F2_0; both spectra are real there, so the
  // value is moved and both imaginary parts are zeroed.
  fft2[1] = fft1[2];
  fft1[2] = fft2[2] = 0.0f;
  const unsigned nn2 = n + n + 2, nn3 = nn2 + 1;
  // j = 2k + 1 is element k's real slot and nn2 − j = 2(n − k) + 1 is its mirror's. At k = n/2
  // both name the same element, and aim is exactly 0.
  for (unsigned j = 3; j <= n + 1; j += 2) {
    const float rep = 0.5f * (fft1[j] + fft1[nn2 - j]);
    const float rem = 0.5f * (fft1[j] - fft1[nn2 - j]);
    const float aip = 0.5f * (fft1[j + 1] + fft1[nn3 - j]);
    const float aim = 0.5f * (fft1[j + 1] - fft1[nn3 - j]);
    fft1[j] = rep;
    fft1[j + 1] = aim;
    fft1[nn2 - j] = rep;
    fft1[nn3 - j] = -aim;
    fft2[j] = aip;
    fft2[j + 1] = -rem;
    fft2[nn2 - j] = aip;
    fft2[nn3 - j] = rem;
  }
  return true;
}

int FftConvolve(const float* data, unsigned n, float* respns, unsigned m, int isign, float* ans) {
  if (isign != 1 && isign != -1) return 0;
  if (!FftIsPowerOfTwo(n) || n < 2 || n > (1u << 28) || m % 2 == 0 || m > n) return 0;
  // n doubles hold the 2n floats of the work array.
  double* block = vector(1, static_cast<int>(n));
  if (!block) return 0;
  // Viewed as floats, the block of n doubles gives fft[1..2n].
  float* fft = reinterpret_cast<float*>(&block[1]) - 1;
  // Taps after the centre move to the top of respns and the gap is zeroed. For example, m = 3 and
  // n = 8 set respns[8] = respns[3] and zero respns[3..7], leaving r1 r2 0 0 0 0 0 r3.
  for (unsigned i = 1; i <= (m - 1) / 2; ++i) respns[n + 1 - i] = respns[m + 1 - i];
  for (unsigned i = (m + 3) / 2; i <= n - (m - 1) / 2; ++i) respns[i] = 0.0f;
  // fft receives the data's spectrum and ans receives the response's.
  TwoRealFft(data, respns, fft, ans, n);
  const float no2 = static_cast<float>(n >> 1);
  // Only elements 0..n/2 feed the real inverse, and dividing by n/2 cancels the factor RealFft's
  // inverse leaves. Deconvolution multiplies by conj H over |H|², which equals F/H, with a zero
  // |H|² replaced by 1e-6.
  for (unsigned i = 2; i <= n + 2; i += 2) {
    const float fr = fft[i - 1], fi = fft[i], hr = ans[i - 1], hi = ans[i];
    if (isign == 1) {
      ans[i - 1] = (fr * hr - fi * hi) / no2;
      ans[i] = (fi * hr + fr * hi) / no2;
    } else {
      float mag2 = hr * hr + hi * hi;
      if (mag2 == 0.0f) mag2 = 1.0e-6f;
      ans[i - 1] = (fr * hr + fi * hi) / mag2 / no2;
      ans[i] = (fi * hr - fr * hi) / mag2 / no2;
    }
  }
  // Moves F_(n/2)'s real part into slot 2, where RealFft's packed layout expects it.
  ans[2] = ans[n + 1];
  RealFft(ans, n, -1);
  NrFreeVector(block, 1, static_cast<int>(n));
  return 1;
}
