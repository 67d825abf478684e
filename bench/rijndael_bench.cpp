// Rijndael-256 block throughput (bytes per second), one 32-byte block at a
// time as the AES Cypher operation uses it. For scale: OpenSSL's AES-256
// without AES instructions runs at some 150-200 MB/s per core; the goal is
// to stay within ten times that per byte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "arrays/rijndael.h"

static void BM_RijndaelEncrypt(benchmark::State& state) {
  uint8_t key[32];
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i * 7);
  RijndaelContext ctx;
  RijndaelSetKey(key, 32, 3, &ctx);
  std::vector<uint8_t> data(1 << 20, 0x5A);
  for (auto _ : state) {
    for (size_t at = 0; at < data.size(); at += 32) RijndaelEncryptBlock(&data[at], &data[at], &ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_RijndaelEncrypt);

static void BM_RijndaelDecrypt(benchmark::State& state) {
  uint8_t key[32] = {1, 2, 3};
  RijndaelContext ctx;
  RijndaelSetKey(key, 32, 3, &ctx);
  std::vector<uint8_t> data(1 << 20, 0xA5);
  for (auto _ : state) {
    for (size_t at = 0; at < data.size(); at += 32) RijndaelDecryptBlock(&data[at], &data[at], &ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_RijndaelDecrypt);
