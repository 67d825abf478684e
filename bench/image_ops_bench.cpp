// Image operations on a 1024 x 768 picture: the minimum filter at radius 15
// with the O(1) line against the plain window scan, the blur, and a
// transition frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "parts/image/image_ops.h"

namespace {

constexpr int kW = 1024, kH = 768;

std::vector<uint8_t> Picture() {
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH);
  uint32_t s = 12345;
  for (auto& v : px) {
    s = s * 1103515245u + 12345u;
    v = static_cast<uint8_t>(s >> 24);
  }
  return px;
}

// Rows then columns, as the filter runs them.
template <void (*Line)(const uint8_t*, uint8_t*, int, int)>
void Separable(benchmark::State& state) {
  const std::vector<uint8_t> in = Picture();
  std::vector<uint8_t> out(in.size()), col(kH), colOut(kH);
  const int r = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) Line(&in[static_cast<size_t>(y) * kW], &out[static_cast<size_t>(y) * kW], kW, r);
    for (int x = 0; x < kW; ++x) {
      for (int y = 0; y < kH; ++y) col[y] = out[static_cast<size_t>(y) * kW + x];
      Line(col.data(), colOut.data(), kH, r);
      for (int y = 0; y < kH; ++y) out[static_cast<size_t>(y) * kW + x] = colOut[y];
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void MinimumFast(benchmark::State& state) { Separable<ImageFilterLineMin>(state); }
void MinimumNaive(benchmark::State& state) { Separable<ImageFilterLineMinNaive>(state); }
BENCHMARK(MinimumFast)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(MinimumNaive)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

// Whole operations through a part record, result array reused.
struct OpDesk {
  Part parts[1]{};
  OpDesk() {
    ArrayListResetForTests();
    ArrayListInit();
    InitPart(parts, 0);
  }
  double Image(int channels) {
    const int32_t sizes[2] = {kW, kH};
    const char codes[4] = {'c', 'c', 'c', 'c'};
    const int t = ArrayNew(channels, 2, sizes, codes);
    const std::vector<uint8_t> px = Picture();
    for (int k = 0; k < channels; ++k)
      std::copy(px.begin(), px.end(), ArrayParameterData(t, k));
    ArrayChanged(t);
    return ArrayRecordAt(t).id;
  }
};

void GaussianBlur(benchmark::State& state) {
  OpDesk d;
  d.parts[0].value[2] = d.Image(3);
  d.parts[0].value[1] = static_cast<double>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ImageFilterOp(d.parts, 0, 2, 1, IMAGE_GAUSSIAN));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(GaussianBlur)->Arg(3)->Unit(benchmark::kMillisecond);

void RadarTransition(benchmark::State& state) {
  OpDesk d;
  d.parts[0].value[2] = d.Image(3);
  d.parts[0].value[3] = d.Image(1);
  d.parts[0].value[1] = 0.4;
  for (auto _ : state) benchmark::DoNotOptimize(ImageTransitionOp(d.parts, 0, 2, 3, 1, 9));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(RadarTransition)->Unit(benchmark::kMillisecond);

}  // namespace
