// Elementwise engines on arrays of a million Double cells, against a plain
// loop over std::vector<double>. The engine's time includes one checksum of
// the result (ArrayChanged), which is measured on its own as well.
#include <benchmark/benchmark.h>

#include <vector>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "parts/logic/function_table.h"

namespace {

// A million cells per array. The item counters multiply iterations by this, so each rate is
// reported in cells per second.
constexpr int kCells = 1000000;

// Builds two one-dimensional Double arrays of kCells cells, held in slot 0 of parts 1 and 2. Part
// 0 is left free to take the engines' results. The array list is reset first, so each benchmark
// starts from an empty list.
struct Fixture {
  std::vector<Part> parts = std::vector<Part>(3, Part{});
  double a = 0;
  double b = 0;
  Fixture() {
    ArrayListResetForTests();
    ArrayListInit();
    const int32_t size = kCells;
    const char code = 'D';
    ArrayNewPartArray(parts.data(), 1, 0, 1, 1, &size, &code);
    ArrayNewPartArray(parts.data(), 2, 0, 1, 1, &size, &code);
    // Each slot holds the array's id as a double. ArrayFind turns that id into a table index,
    // which is how the raw cells are reached for filling.
    a = parts[1].arraySlots[0];
    b = parts[2].arraySlots[0];
    int ta = 0, tb = 0;
    ArrayFind(a, &ta);
    ArrayFind(b, &tb);
    double* pa = ArrayParameterDataAs<double>(ta, 0);
    double* pb = ArrayParameterDataAs<double>(tb, 0);
    for (int i = 0; i < kCells; ++i) {
      pa[i] = i * 0.5;
      // Every seventh cell of b (i = 0, 7, 14, ...) is NOVALUE, so the engine's add also meets
      // no-value cells that the plain loop never sees.
      pb[i] = i % 7 == 0 ? NOVALUE : 1.0 + i;
    }
  }
};

// Same values as the fixture, without NOVALUE cells. DoNotOptimize and ClobberMemory keep the
// compiler from dropping the loop.
void BM_PlainVectorAdd(benchmark::State& state) {
  std::vector<double> a(kCells), b(kCells), out(kCells);
  for (int i = 0; i < kCells; ++i) {
    a[i] = i * 0.5;
    b[i] = 1.0 + i;
  }
  for (auto _ : state) {
    for (int i = 0; i < kCells; ++i) out[i] = a[i] + b[i];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_PlainVectorAdd);

void BM_ArrayBinaryOpAddTwoArrays(benchmark::State& state) {
  Fixture f;
  // This untimed call leaves the result array in part 0, so every timed iteration measures the
  // engine on an existing result.
  ArrayBinaryOp(f.a, f.b, f.parts.data(), 0, FUNCTION_ADD, 1.0);  // result slot made once
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArrayBinaryOp(f.a, f.b, f.parts.data(), 0, FUNCTION_ADD, 1.0));
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ArrayBinaryOpAddTwoArrays);

void BM_ArrayBinaryOpArrayTimesNumber(benchmark::State& state) {
  Fixture f;
  // The second operand is the number 3.0 where the add passes b's id, so this times the
  // array-with-scalar path.
  ArrayBinaryOp(f.a, 3.0, f.parts.data(), 0, FUNCTION_MULTIPLY, 1.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArrayBinaryOp(f.a, 3.0, f.parts.data(), 0, FUNCTION_MULTIPLY, 1.0));
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ArrayBinaryOpArrayTimesNumber);

void BM_ArrayUnaryFunctionSquareRoot(benchmark::State& state) {
  Fixture f;
  ArrayUnaryFunction(f.a, f.parts.data(), 0, 15, 1.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArrayUnaryFunction(f.a, f.parts.data(), 0, 15, 1.0));
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ArrayUnaryFunctionSquareRoot);

// The checksum that every engine call ends with, alone.
void BM_ResultChecksum(benchmark::State& state) {
  Fixture f;
  ArrayBinaryOp(f.a, f.b, f.parts.data(), 0, FUNCTION_ADD, 1.0);
  int t = 0;
  // Looks up the table index of the result that the untimed add left in part 0's slot 0, so the
  // loop times ArrayChanged alone.
  ArrayFind(f.parts[0].arraySlots[0], &t);
  for (auto _ : state) benchmark::DoNotOptimize(ArrayChanged(t));
  // kCells doubles of 8 bytes each make 8,000,000 bytes checksummed per iteration.
  state.SetBytesProcessed(state.iterations() * kCells * 8);
}
BENCHMARK(BM_ResultChecksum);

}  // namespace
