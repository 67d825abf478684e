// The numeric library's heavy routines: complex FFTs of 2^16 and 2^20 points
// (with FFTW's single-precision transform beside them as the reference when
// it is installed), LU decomposition of 500 x 500 and SVD of 200 x 50.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numeric/fft.h"
#include "numeric/lu.h"
#include "numeric/numeric_storage.h"
#include "numeric/svd_fit.h"

#ifdef VX_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<float> Signal(unsigned nn) {
  std::vector<float> d(2 * static_cast<size_t>(nn) + 1);
  for (size_t k = 1; k < d.size(); ++k) d[k] = static_cast<float>(std::sin(0.37 * k) + 0.25 * std::cos(1.9 * k));
  return d;
}

void BM_ComplexFft(benchmark::State& state) {
  const unsigned nn = 1u << state.range(0);
  std::vector<float> d = Signal(nn);
  // Running the transform once before the timed loop also leaves d transformed, which is harmless
  // because only the timing matters here, not the values.
  ComplexFft(d.data(), nn, 1);  // the twiddle table is made once
  // The sign flips every iteration, so the timed loop runs one direction and then the other in
  // turn, always in place on the same buffer.
  int sign = 1;
  for (auto _ : state) {
    ComplexFft(d.data(), nn, sign);
    sign = -sign;
    benchmark::DoNotOptimize(d.data());
  }
  // One item is one point of a transform, so at range 16 each iteration counts 65,536 items.
  state.SetItemsProcessed(state.iterations() * nn);
}
BENCHMARK(BM_ComplexFft)->Arg(16)->Arg(20)->Unit(benchmark::kMicrosecond);

#ifdef VX_HAVE_FFTW
void BM_FftwReference(benchmark::State& state) {
  const unsigned nn = 1u << state.range(0);
  auto* d = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * nn));
  // The plan is in place (d is both input and output) and made before d is filled, because
  // FFTW_ESTIMATE plans without running trial transforms on the arrays.
  fftwf_plan plan = fftwf_plan_dft_1d(static_cast<int>(nn), d, d, FFTW_BACKWARD, FFTW_ESTIMATE);
  const std::vector<float> s = Signal(nn);
  // Signal keeps each point's real and imaginary parts at 2k+1 and 2k+2 (element 0 is unused), so
  // they are copied into FFTW's [k][0] and [k][1] pairs.
  for (unsigned k = 0; k < nn; ++k) {
    d[k][0] = s[2 * k + 1];
    d[k][1] = s[2 * k + 2];
  }
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations() * nn);
  fftwf_destroy_plan(plan);
  fftwf_free(d);
}
BENCHMARK(BM_FftwReference)->Arg(16)->Arg(20)->Unit(benchmark::kMicrosecond);
#endif

void BM_LuDecompose500(benchmark::State& state) {
  const int n = 500;
  // The matrix is indexed from 1 to n in both directions, which is why the loops below run 1..n
  // and indx has n+1 slots.
  double** a = NrMatrix(1, n, 1, n);
  std::vector<int> indx(n + 1);
  for (auto _ : state) {
    // The matrix is refilled before every timed decomposition, with timing paused, so each run
    // starts from the same input. The added n makes each diagonal entry at least 499, while the
    // other 499 entries in its row total at most 499.
    state.PauseTiming();
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) a[i][j] = std::sin(0.7 * i + 1.3 * j) + (i == j ? n : 0);
    state.ResumeTiming();
    double d;
    benchmark::DoNotOptimize(LuDecompose(a, n, indx.data(), &d));
  }
  NrFreeMatrix(a, 1, n, 1, n);
}
BENCHMARK(BM_LuDecompose500)->Unit(benchmark::kMillisecond);

void BM_Svd200x50(benchmark::State& state) {
  const int m = 200, n = 50;
  double** a = NrMatrix(1, m, 1, n);
  double** v = NrMatrix(1, n, 1, n);
  // w and v, like a, are used from index 1, so w needs n+1 slots.
  std::vector<double> w(n + 1);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) a[i][j] = std::sin(0.31 * i * j + j);
    state.ResumeTiming();
    benchmark::DoNotOptimize(SVDCMP(a, m, n, w.data(), v));
  }
  NrFreeMatrix(v, 1, n, 1, n);
  NrFreeMatrix(a, 1, m, 1, n);
}
BENCHMARK(BM_Svd200x50)->Unit(benchmark::kMillisecond);

}  // namespace
