// The array operations on large inputs: resample and matrix multiply of
// 1000 x 1000 doubles, the sorter over a million numbers and a hundred
// thousand texts, and Array Assemble fed a million items one at a time
// (growth by doubling keeps it linear: compare the 10^5 and 10^6 runs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "array_bench_store.h"
#include "arrays/arraylist.h"
#include "arrays/matrix_ops.h"
#include "arrays/sorter.h"
#include "arrays/subset_resample.h"
#include "arrays/transform_ops.h"

namespace {

using Store = BenchStore;
uint32_t Scramble(uint32_t x) { return BenchScramble(x); }

void BM_Resample1000x1000(benchmark::State& state) {
  Store s;
  const double in = s.Make(1, {1000, 1000}, "D");
  int t = 0;
  ArrayFind(in, &t);
  // Element e of the one-parameter 1000 x 1000 array gets Scramble(e) % 1000, an integer from 0 to
  // 999, written through the checked setter.
  for (int e = 0; e < 1000000; ++e) ArraySetValue(t, e, 0, Scramble(e) % 1000);
  s.parts[0].choice = 2;
  // The operation reads its settings from part 0: choice, and the input array id on terminal 1.
  // Both must be set before the loop.
  s.parts[0].term[1].value = in;
  const double starts[2] = {0.25, 0.5};
  const int counts[2] = {1000, 1000};
  // For each dimension the values are a start, 1000 output samples and a step just under 1. The
  // last sample of the first dimension lands at 0.25 + 999 * 0.998 ≈ 997.25, and of the second at
  // 0.5 + 999 * 0.997 ≈ 996.5, both within the 1000 source cells.
  const double steps[2] = {0.998, 0.997};
  for (auto _ : state) benchmark::DoNotOptimize(ArrayResampleOp(s.parts.data(), 0, 1, starts, counts, steps));
}
BENCHMARK(BM_Resample1000x1000)->Unit(benchmark::kMillisecond);

void BM_MatrixMultiply1000x1000(benchmark::State& state) {
  Store s;
  const double in[2] = {s.Make(1, {1000, 1000}, "D"), s.Make(2, {1000, 1000}, "D")};
  for (int k = 0; k < 2; ++k) {
    int t = 0;
    ArrayFind(in[k], &t);
    // The second matrix uses Scramble(e + 1), so the two inputs differ. Values are hundredths from
    // 0 to 0.99.
    for (int e = 0; e < 1000000; ++e) ArraySetValue(t, e, 0, (Scramble(e + k) % 100) * 0.01);
  }
  for (auto _ : state) benchmark::DoNotOptimize(MatrixMultiplyOp(s.parts.data(), 0, in));
}
BENCHMARK(BM_MatrixMultiply1000x1000)->Unit(benchmark::kMillisecond);

void BM_SortNumbers(benchmark::State& state) {
  Store s;
  const int n = static_cast<int>(state.range(0));
  const double in = s.Make(1, {n}, "D");
  int t = 0;
  ArrayFind(in, &t);
  // Scramble(e) * 1e-3 gives unordered values from 0 up to about 4.29 million.
  for (int e = 0; e < n; ++e) ArraySetValue(t, e, 0, Scramble(e) * 1e-3);
  // The sorter takes its input array from terminal 0 of part 0.
  s.parts[0].term[0].value = in;
  for (auto _ : state) benchmark::DoNotOptimize(ArraySorterOp(s.parts.data(), 0, 0));
}
BENCHMARK(BM_SortNumbers)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortTexts(benchmark::State& state) {
  Store s;
  const int n = static_cast<int>(state.range(0));
  const double in = s.Make(1, {n}, "t");
  int t = 0;
  ArrayFind(in, &t);
  // Each text is "name " followed by eight hex digits, 13 characters in all, well inside the
  // 32-byte limit given to snprintf.
  for (int e = 0; e < n; ++e) std::snprintf(ArrayTextCell(t, e, 0), 32, "name %08x", Scramble(e));
  s.parts[0].term[0].value = in;
  for (auto _ : state) benchmark::DoNotOptimize(ArraySorterOp(s.parts.data(), 0, 0));
}
BENCHMARK(BM_SortTexts)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AssembleOneAtATime(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The store is rebuilt on each iteration, so the array starts empty every time. The timing
    // includes the store's reset and init.
    Store s;
    s.parts[0].choice = 0;
    // Each call adds item k to part 0's array, one at a time, for n calls.
    for (int k = 0; k < n; ++k) ArrayAssembleOp(s.parts.data(), 0, k);
    benchmark::DoNotOptimize(s.parts[0].arraySlots[0]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AssembleOneAtATime)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
