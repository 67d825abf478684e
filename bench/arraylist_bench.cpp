// The store's hot paths: cell get and set through the checked accessors,
// the checksum that ArrayChanged recomputes over a whole array, and id
// lookup with and without a good cached index.
#include <benchmark/benchmark.h>

#include <vector>

#include "arrays/arraylist.h"

namespace {

constexpr int kCells = 1000000;

// Makes a one-dimensional array with one parameter of the given code and cells elements. It
// returns the table index t that the accessors take.
int MakeArray(char code, int cells = kCells) {
  const int32_t size = cells;
  return ArrayNew(1, 1, &size, &code);
}

void BM_ArrayGetValue(benchmark::State& state, char code) {
  // The store is reset first, so each benchmark's array is made in a known empty list.
  ArrayListResetForTests();
  const int t = MakeArray(code);
  for (int e = 0; e < kCells; ++e) ArraySetValue(t, e, 0, e * 0.5);
  for (auto _ : state) {
    double sum = 0;
    // Every read goes through ArrayGetValue, to be compared with the raw loop in
    // BM_PlainVectorSum.
    for (int e = 0; e < kCells; ++e) sum += ArrayGetValue(t, e, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
// The same body runs once per cell code: Double 'D', Single 'F' and Long 'L'.
BENCHMARK_CAPTURE(BM_ArrayGetValue, Double, 'D');
BENCHMARK_CAPTURE(BM_ArrayGetValue, Single, 'F');
BENCHMARK_CAPTURE(BM_ArrayGetValue, Long, 'L');

void BM_ArraySetValue(benchmark::State& state, char code) {
  ArrayListResetForTests();
  const int t = MakeArray(code);
  for (auto _ : state) {
    for (int e = 0; e < kCells; ++e) ArraySetValue(t, e, 0, e * 0.5);
    // ClobberMemory keeps the stores from being discarded as unused writes.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK_CAPTURE(BM_ArraySetValue, Double, 'D');
BENCHMARK_CAPTURE(BM_ArraySetValue, Single, 'F');
BENCHMARK_CAPTURE(BM_ArraySetValue, Long, 'L');

// Text cells format and parse numbers: far slower, measured on fewer cells.
void BM_ArraySetGetText32(benchmark::State& state) {
  ArrayListResetForTests();
  constexpr int kText = 100000;
  const int t = MakeArray('t', kText);
  for (auto _ : state) {
    double sum = 0;
    for (int e = 0; e < kText; ++e) {
      // Setting and reading back in the same loop times the number-to-text and text-to-number
      // round trip on each cell.
      ArraySetValue(t, e, 0, e * 0.25);
      sum += ArrayGetValue(t, e, 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kText);
}
BENCHMARK(BM_ArraySetGetText32);

// A plain vector loop for scale.
void BM_PlainVectorSum(benchmark::State& state) {
  std::vector<double> v(kCells);
  for (int e = 0; e < kCells; ++e) v[static_cast<size_t>(e)] = e * 0.5;
  for (auto _ : state) {
    double sum = 0;
    for (double x : v) sum += x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_PlainVectorSum);

void BM_ArrayChangedChecksum(benchmark::State& state) {
  ArrayListResetForTests();
  const int t = MakeArray('D');
  for (int e = 0; e < kCells; ++e) ArraySetValue(t, e, 0, e * 0.5);
  // The array is filled once. Each iteration recomputes the checksum over the same 10^6 cells,
  // counted as 8 bytes each, or 8 MB per call.
  for (auto _ : state) benchmark::DoNotOptimize(ArrayChanged(t));
  state.SetBytesProcessed(state.iterations() * int64_t{kCells} * 8);
}
BENCHMARK(BM_ArrayChangedChecksum);

void BM_ArrayFind(benchmark::State& state) {
  ArrayListResetForTests();
  ArrayListInit();
  const int count = static_cast<int>(state.range(0));
  // Makes count small arrays of 4 cells each, whose records are indexes 0 to count - 1 after the
  // reset.
  for (int i = 0; i < count; ++i) MakeArray('D', 4);
  const bool cached = state.range(1) != 0;
  std::vector<double> ids;
  // Every seventh array's id is kept: for count 10000 that is i = 0, 7, ..., 9996, which is 1429
  // ids.
  for (int i = 0; i < count; i += 7) ids.push_back(ArrayRecordAt(i).id);
  for (auto _ : state) {
    uint32_t found = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
      // With cached set, the hint is the array's true index k * 7. Otherwise the hint is 0, which
      // is correct only for the first id.
      uint32_t index = cached ? static_cast<uint32_t>(k * 7) : 0;
      benchmark::DoNotOptimize(ArrayFind(ids[k], &index));
      // Adding up the returned indexes keeps each lookup's result in use.
      found += index;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
// Args are {array count, cached flag}.
BENCHMARK(BM_ArrayFind)->Args({10000, 1})->Args({10000, 0});

}  // namespace
