// Image operations: the minimum and maximum filters on one 4000 x 3000
// channel at radius 15 against the plain O(r) line scans (the naive form,
// measured in the same run), the blur and a transition frame at 1024 x 768.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "parts/image/image_ops.h"

namespace {

// The blur and transition run at 1024 x 768. The minimum and maximum filters use the 4000 x 3000
// channel.
constexpr int kW = 1024, kH = 768;
constexpr int kBigW = 4000, kBigH = 3000;

// Fills w*h bytes from a fixed-seed linear congruential sequence, keeping the top byte of each
// state. Every run and both filter forms therefore see the same noise.
std::vector<uint8_t> Picture(int w = kW, int h = kH) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  uint32_t s = 12345;
  for (auto& v : px) {
    s = s * 1103515245u + 12345u;
    v = static_cast<uint8_t>(s >> 24);
  }
  return px;
}

// range(0): radius; range(1): 1 for the naive form.
void Extreme(benchmark::State& state, int mode) {
  // The 12,000,000-byte channel and its output buffer are made once, outside the timed loop.
  const std::vector<uint8_t> in = Picture(kBigW, kBigH);
  std::vector<uint8_t> out(in.size());
  const int r = static_cast<int>(state.range(0));
  // A nonzero second argument selects the O(r) line scans; zero selects the form labelled van
  // Herk.
  const bool naive = state.range(1) != 0;
  for (auto _ : state) {
    ImageFilterPlane(in.data(), out.data(), kBigW, kBigH, mode, r, naive);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBigW * kBigH);
  state.SetLabel(naive ? "naive" : "van Herk");
}

void Minimum(benchmark::State& state) { Extreme(state, IMAGE_MINIMUM); }
void Maximum(benchmark::State& state) { Extreme(state, IMAGE_MAXIMUM); }
// Minimum also runs radius 1 in the fast form. Maximum has only the two radius-15 cases.
BENCHMARK(Minimum)->Args({15, 0})->Args({15, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(Maximum)->Args({15, 0})->Args({15, 1})->Unit(benchmark::kMillisecond);

// Whole operations through a part record, result array reused.
struct OpDesk {
  // A single part record whose terminal values carry the operation's inputs.
  Part parts[1]{};
  OpDesk() {
    ArrayListResetForTests();
    ArrayListInit();
    InitPart(parts, 0);
  }
  // Makes a kW x kH array with one byte-coded parameter per channel. Each channel is filled with
  // the same noise picture and checksummed with ArrayChanged, and the array's id is returned for
  // use as a terminal value.
  double Image(int channels) {
    const int32_t sizes[2] = {kW, kH};
    // Four codes allow up to four channels. Only the first `channels` of them are used.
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
  // Terminal 2 takes the three-channel image and terminal 1 the radius from range(0), which is 3
  // as registered.
  d.parts[0].term[2].value = d.Image(3);
  d.parts[0].term[1].value = static_cast<double>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ImageFilterOp(d.parts, 0, 2, 1, IMAGE_GAUSSIAN));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(GaussianBlur)->Arg(3)->Unit(benchmark::kMillisecond);

void RadarTransition(benchmark::State& state) {
  OpDesk d;
  d.parts[0].term[2].value = d.Image(3);
  // The transition reads a three-channel image on terminal 2, a one-channel image on terminal 3
  // and 0.4 on terminal 1.
  d.parts[0].term[3].value = d.Image(1);
  d.parts[0].term[1].value = 0.4;
  for (auto _ : state) benchmark::DoNotOptimize(ImageTransitionOp(d.parts, 0, 2, 3, 1, 9));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(RadarTransition)->Unit(benchmark::kMillisecond);

}  // namespace
