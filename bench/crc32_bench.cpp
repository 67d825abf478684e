// CRC-32 over 1 MiB buffers: the sliced tables against the one-byte table
// loop (every saved file, array checksum and propagated value goes through
// it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/crc32.h"

namespace {

// A linear congruential generator with a fixed seed fills 1 MiB, so every run hashes the same
// bytes; bits 16 to 23 of the state become each byte.
std::vector<uint8_t> MakeBuffer() {
  std::vector<uint8_t> data(1 << 20);
  uint32_t x = 1;
  for (auto& b : data) {
    x = x * 214013u + 2531011u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return data;
}

void BM_Crc32Update1MiB(benchmark::State& state) {
  auto data = MakeBuffer();
  for (auto _ : state)
    benchmark::DoNotOptimize(Crc32Update(0, data.data(), static_cast<int>(data.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Crc32Update1MiB);

void BM_Crc32ByteTableLoop1MiB(benchmark::State& state) {
  auto data = MakeBuffer();
  for (auto _ : state) {
    uint32_t crc = 0;
    // Feeds one byte at a time, as the baseline for the sliced Crc32Update.
    for (uint8_t b : data) crc = Crc32Byte(crc, static_cast<char>(b));
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Crc32ByteTableLoop1MiB);

void BM_Crc32DoubleValue(benchmark::State& state) {
  double v = 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DoubleCrc(v));
    // Stepping v by 1.0 makes each call hash a different value.
    v += 1.0;
  }
}
BENCHMARK(BM_Crc32DoubleValue);

}  // namespace
