/*
 * Checks the single-precision FFT routines against numpy and scipy, run through the oracle. It
 * covers the complex transform with and without a twiddle table in both directions, the packed
 * real transform and its inverse, two real transforms done at once, and FFT convolution and
 * deconvolution. Every buffer is 1-based, with element 0 unused. Tolerances scale with the largest
 * expected magnitude and with the log of the length. Lengths that are not powers of two and bad
 * convolution arguments must be refused.
 */
#include "numeric/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "oracle.h"

namespace {

using vxtest::PyList;
using vxtest::PythonNumbers;

std::vector<double> RandomValues(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  // Rounding each value through float makes it exact in single precision, so the float buffers and
  // the numbers sent to numpy hold the same inputs.
  for (double& x : v) x = static_cast<float>(dist(gen));  // exact in single precision
  return v;
}

// 1-based float copy.
std::vector<float> OneBased(const std::vector<double>& v) {
  // Element 0 stays zero and unused, so a complex transform of nn points reads f[1..2nn] as
  // interleaved real and imaginary parts.
  std::vector<float> f(v.size() + 1);
  for (size_t i = 0; i < v.size(); ++i) f[i + 1] = static_cast<float>(v[i]);
  return f;
}

double MaxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// The forward transform has the positive exponent: N times numpy's ifft.
// The fallback without a twiddle table must give the same.
TEST(FftTest, ComplexTransformMatchesNumpy) {
  for (unsigned nn : {1u, 2u, 4u, 8u, 64u, 4096u, 16384u}) {
    // Seeding with nn gives each length its own reproducible data, and 2*nn values make nn complex
    // points.
    const std::vector<double> x = RandomValues(2 * nn, nn);
    for (int isign : {1, -1}) {
      // numpy prints interleaved real and imaginary parts per point, the same layout as d[1..2nn].
      const std::vector<double> want = PythonNumbers(
          "v = np.array(" + PyList(x) + ", dtype=np.float64)\nz = v[0::2] + 1j * v[1::2]\n" +
          (isign == 1 ? "h = len(z) * np.fft.ifft(z)\n" : "h = np.fft.fft(z)\n") +
          "print(*np.column_stack([h.real, h.imag]).ravel())");
      ASSERT_EQ(2 * nn, want.size());
      // For example, nn 4096 gives log2(8192) = 13, so the allowed error is 2.6e-5 times the
      // largest expected magnitude.
      const double tol = 2e-6 * MaxAbs(want) * std::log2(2.0 * nn);
      for (auto transform : {ComplexFft, ComplexFftByRecurrence}) {
        // Each transform gets a fresh copy, because the transform works in place.
        std::vector<float> d = OneBased(x);
        ASSERT_TRUE(transform(d.data(), nn, isign));
        for (unsigned k = 0; k < 2 * nn; ++k)
          ASSERT_NEAR(want[k], d[k + 1], tol)
              << (transform == ComplexFft ? "table" : "recurrence") << " nn " << nn << " isign " << isign << " at " << k;
      }
    }
  }
}

TEST(FftTest, SmallCasesAndRoundTrip) {
  // Unit impulse at element 0 gives all (1, 0); all (1, 0) gives (nn, 0) at 0.
  std::vector<float> d(17, 0.0f);
  d[1] = 1.0f;
  // The transform of an impulse is 1 in every bin. Transforming those eight ones again gives 8 at
  // bin 0 and 0 elsewhere, because nothing is scaled.
  ASSERT_TRUE(ComplexFft(d.data(), 8, 1));
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(1.0f, d[2 * k + 1]);
    EXPECT_FLOAT_EQ(0.0f, d[2 * k + 2]);
  }
  ASSERT_TRUE(ComplexFft(d.data(), 8, 1));
  EXPECT_FLOAT_EQ(8.0f, d[1]);
  for (int k = 2; k <= 16; ++k) EXPECT_NEAR(0.0f, d[k], 1e-6);
  // Forward then inverse gives nn times the input.
  const std::vector<double> x = RandomValues(2 * 1024, 7);
  std::vector<float> r = OneBased(x);
  ComplexFft(r.data(), 1024, 1);
  // Neither direction is normalised, so values reach about 1024, and the absolute tolerance 2e-3
  // is set for that size.
  ComplexFft(r.data(), 1024, -1);
  for (size_t k = 0; k < x.size(); ++k) ASSERT_NEAR(1024.0 * x[k], r[k + 1], 2e-3);
}

TEST(FftTest, LengthsThatAreNotPowersOfTwoAreRefused) {
  // Twelve complex points, all 1.0, let the refusals below prove that the data are left as they
  // were.
  std::vector<float> d(2 * 12 + 1, 1.0f);
  for (unsigned n : {0u, 3u, 6u, 12u}) {
    EXPECT_FALSE(ComplexFft(d.data(), n, 1));
    EXPECT_FALSE(RealFft(d.data(), n, 1));
  }
  EXPECT_FALSE(RealFft(d.data(), 1, 1));
  for (size_t k = 1; k < d.size(); ++k) EXPECT_EQ(1.0f, d[k]);  // untouched
  std::vector<float> ans(25);
  // Refused cases: a data length of 12, an even response length, a response longer than the data,
  // and isign 0.
  EXPECT_EQ(0, FftConvolve(d.data(), 12, d.data(), 3, 1, ans.data()));
  EXPECT_EQ(0, FftConvolve(d.data(), 8, d.data(), 2, 1, ans.data()));  // even response
  EXPECT_EQ(0, FftConvolve(d.data(), 8, d.data(), 9, 1, ans.data()));  // longer than data
  EXPECT_EQ(0, FftConvolve(d.data(), 8, d.data(), 3, 0, ans.data()));
}

TEST(FftTest, RealTransformPacksTheSpectrum) {
  // Here x = [3, 5]: d[1] = 3 + 5 = 8 is the zero-frequency term, and d[2] = 3 - 5 = -2 is the
  // last real term. Larger n then add the real and imaginary pairs of bins 1 to n/2-1, which is
  // the order numpy prints below.
  std::vector<float> two = {0, 3, 5};
  ASSERT_TRUE(RealFft(two.data(), 2, 1));
  EXPECT_EQ(8.0f, two[1]);
  EXPECT_EQ(-2.0f, two[2]);
  for (unsigned n : {4u, 16u, 2048u}) {
    const std::vector<double> x = RandomValues(n, 100 + n);
    std::vector<float> d = OneBased(x);
    ASSERT_TRUE(RealFft(d.data(), n, 1));
    const std::vector<double> want = PythonNumbers(
        "x = np.array(" + PyList(x) + ")\nf = np.conj(np.fft.rfft(x))\n"
        "print(f[0].real, f[-1].real, *np.column_stack([f[1:-1].real, f[1:-1].imag]).ravel())");
    ASSERT_EQ(n, want.size());
    const double tol = 2e-6 * MaxAbs(want) * std::log2(2.0 * n);
    for (unsigned k = 0; k < n; ++k) ASSERT_NEAR(want[k], d[k + 1], tol) << n << " at " << k;
    ASSERT_TRUE(RealFft(d.data(), n, -1));
    // The inverse real transform returns n/2 times the input, not the input itself.
    for (unsigned k = 0; k < n; ++k) ASSERT_NEAR(n / 2.0 * x[k], d[k + 1], 1e-5 * n);
  }
}

TEST(FftTest, TwoRealTransformsEqualTwoComplexOnes) {
  const unsigned n = 256;
  const std::vector<double> a = RandomValues(n, 1), b = RandomValues(n, 2);
  std::vector<float> da = OneBased(a), db = OneBased(b), f1(2 * n + 1), f2(2 * n + 1);
  // f1 and f2 each get the full complex spectrum of 2n floats. This is compared with ComplexFft of
  // each input, placed as real parts with zero imaginary parts.
  ASSERT_TRUE(TwoRealFft(da.data(), db.data(), f1.data(), f2.data(), n));
  std::vector<float> ca(2 * n + 1, 0.0f), cb(2 * n + 1, 0.0f);
  for (unsigned j = 0; j < n; ++j) {
    ca[2 * j + 1] = da[j + 1];
    cb[2 * j + 1] = db[j + 1];
  }
  ComplexFft(ca.data(), n, 1);
  ComplexFft(cb.data(), n, 1);
  for (unsigned k = 1; k <= 2 * n; ++k) {
    ASSERT_NEAR(ca[k], f1[k], 1e-4);
    ASSERT_NEAR(cb[k], f2[k], 1e-4);
  }
}

// Circular convolution against scipy's wrapped convolution; deconvolution
// undoes it.
TEST(FftTest, ConvolutionMatchesScipy) {
  const unsigned n = 64;
  const std::vector<double> x = RandomValues(n, 5);
  for (const std::vector<double>& response :
       {std::vector<double>{1.0}, std::vector<double>{0.5, 0.25, 0.125},
        std::vector<double>{2.0, 0.5, -0.25, 0.25, 0.5}}) {
    const unsigned m = static_cast<unsigned>(response.size());
    // The response sits at resp[1..m] in a zeroed buffer of n entries, and ans holds 2n floats
    // after its unused element 0.
    std::vector<float> data = OneBased(x), resp(n + 1, 0.0f), ans(2 * n + 1);
    for (unsigned i = 0; i < m; ++i) resp[i + 1] = static_cast<float>(response[i]);
    ASSERT_EQ(1, FftConvolve(data.data(), n, resp.data(), m, 1, ans.data()));
    // Centred weights: lags -(m-1)/2 .. (m-1)/2.
    std::vector<double> w(response.begin() + (m + 1) / 2, response.end());
    // The response is in wrap-around order: element k is lag k, and the last elements are negative
    // lags. For example, m = 3 with {0.5, 0.25, 0.125} gives w = {0.125, 0.5, 0.25}, with lag 0 at
    // scipy's centre.
    w.insert(w.end(), response.begin(), response.begin() + (m + 1) / 2);
    const std::vector<double> want = PythonNumbers(
        "from scipy import ndimage\nprint(*ndimage.convolve1d(np.array(" + PyList(x) +
        "), np.array(" + PyList(w) + "), mode='wrap'))");
    ASSERT_EQ(n, want.size());
    for (unsigned k = 0; k < n; ++k) ASSERT_NEAR(want[k], ans[k + 1], 1e-5) << m << " at " << k;
    // The first n+1 floats of ans, with element 0 unused, become the data for deconvolution.
    std::vector<float> conv(ans.begin(), ans.begin() + n + 1), back(2 * n + 1);
    // The response is rebuilt from scratch, so whatever the convolution left in resp does not
    // carry into the deconvolution.
    std::fill(resp.begin(), resp.end(), 0.0f);
    for (unsigned i = 0; i < m; ++i) resp[i + 1] = static_cast<float>(response[i]);
    ASSERT_EQ(1, FftConvolve(conv.data(), n, resp.data(), m, -1, back.data()));
    for (unsigned k = 0; k < n; ++k) ASSERT_NEAR(x[k], back[k + 1], 1e-4) << m << " at " << k;
  }
  // A response of 2 deconvolves to half the data.
  std::vector<float> data = OneBased(x), resp(n + 1, 0.0f), ans(2 * n + 1);
  resp[1] = 2.0f;
  // A one-element response of 2 at lag 0 makes deconvolution divide each point by 2.
  ASSERT_EQ(1, FftConvolve(data.data(), n, resp.data(), 1, -1, ans.data()));
  for (unsigned k = 0; k < n; ++k) ASSERT_NEAR(x[k] / 2, ans[k + 1], 1e-6);
}

}  // namespace
