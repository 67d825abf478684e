// The second family of array operations on large inputs: set union of a
// million elements (hash lookups: compare 10^5 and 10^6 for near-linear
// growth), FFT convolution of a million points, a histogram of ten million
// cells, and direct convolution and deconvolution through the operations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "array_bench_store.h"
#include "arrays/arraylist.h"
#include "arrays/segment_histogram.h"
#include "numeric/fft.h"
#include "numeric/fft_ops.h"
#include "numeric/set_ops.h"

namespace {

using Store = BenchStore;
// Local name for the shared mixing function. It fills inputs from their indices, giving the same
// values on every run.
uint32_t Scramble(uint32_t x) { return BenchScramble(x); }

void BM_SetUnion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Store s;
  // The two inputs are arrays in parts 1 and 2. Part 0 is left as the operation's own part, the
  // index 0 passed to ArraySetUnionOp.
  const double in[2] = {s.Make(1, {n}, "D"), s.Make(2, {n}, "D")};
  double* a = s.Cells(in[0]);
  double* b = s.Cells(in[1]);
  for (int i = 0; i < n; ++i) {
    // Values are reduced modulo 2n, so both inputs draw from the same 2n values and overlap. For n
    // = 100000 every value lies in 0 to 199999, with duplicates possible.
    a[i] = Scramble(static_cast<uint32_t>(i)) % (2u * static_cast<uint32_t>(n));
    b[i] = Scramble(static_cast<uint32_t>(i + n)) % (2u * static_cast<uint32_t>(n));
  }
  for (auto _ : state) benchmark::DoNotOptimize(ArraySetUnionOp(s.parts.data(), 0, in));
  // Each call is counted as 2n items, the elements of both inputs.
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_SetUnion)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FftConvolveMillion(benchmark::State& state) {
  const unsigned n = 1u << 20;  // 1,048,576 points
  // The loops use indices 1 to n, so element 0 of each buffer is unused. Data and respns hold n +
  // 1 floats, and ans holds 2n + 2.
  std::vector<float> data(n + 1), respns(n + 1), ans(2 * n + 2);
  for (unsigned i = 1; i <= n; ++i) data[i] = static_cast<float>(std::sin(i * 0.001));
  for (auto _ : state) {
    // The response is rewritten inside the timed loop, so every call sees the same 101-tap box of
    // weight 1/101 with zeros after it, whatever the previous call left there.
    for (unsigned i = 1; i <= n; ++i) respns[i] = 0.0f;
    for (unsigned i = 1; i <= 101; ++i) respns[i] = 1.0f / 101;
    benchmark::DoNotOptimize(FftConvolve(data.data(), n, respns.data(), 101, 1, ans.data()));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FftConvolveMillion)->Unit(benchmark::kMillisecond);

void BM_Histogram(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Store s;
  const double in = s.Make(1, {n}, "D");
  double* v = s.Cells(in);
  // (Scramble % 100000) * 0.01 gives values from 0 to 999.99 in steps of 0.01.
  for (int i = 0; i < n; ++i) v[i] = (Scramble(static_cast<uint32_t>(i)) % 100000) * 0.01;
  for (auto _ : state) benchmark::DoNotOptimize(ArrayHistogramOp(s.parts.data(), 0, in, 1.0));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Histogram)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_Deconvolution32768(benchmark::State& state) {
  Store s;
  const double in[2] = {s.Make(1, {32768}, "D"), s.Make(2, {9}, "D")};
  double* a = s.Cells(in[0]);
  for (int i = 0; i < 32768; ++i) a[i] = std::sin(i * 0.01);
  double* r = s.Cells(in[1]);
  // A nine-tap response: weight 1 at the centre tap 4 and 0.05 at each of the other eight.
  for (int i = 0; i < 9; ++i) r[i] = i == 4 ? 1.0 : 0.05;
  for (auto _ : state) benchmark::DoNotOptimize(ArrayConvolutionOp2(s.parts.data(), 0, in[0], in[1]));
}
BENCHMARK(BM_Deconvolution32768)->Unit(benchmark::kMillisecond);

}  // namespace
