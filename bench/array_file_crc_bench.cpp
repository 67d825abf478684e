// Array File CRC of a 1 GB sparse file: bytes per second, while the thread
// that asked keeps repainting the windows (the repaint steps and the longest
// time without one are reported as counters).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/file_info_ops.h"
#include "support/blocking_wait.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int64_t kSize = int64_t{1} << 30;

struct SparseFile {
  std::filesystem::path folder, previous;
  SparseFile() {
    char tmpl[] = "/tmp/vx_crc_bench_XXXXXX";
    folder = mkdtemp(tmpl);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const int fd = ::open("big.bin", O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
      // A few written bytes so that the CRC is not that of zeros alone.
      ::pwrite(fd, "vorlanix", 8, kSize / 2);
      if (::ftruncate(fd, kSize) != 0) std::abort();
      ::close(fd);
    }
  }
  ~SparseFile() {
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void FileCrcOfASparseGigabyte(benchmark::State& state) {
  xvt_test_start(nullptr);
  ArrayListInit();
  SparseFile file;
  std::vector<Part> parts(2, Part{});
  const int32_t one = 1;
  ArrayNewPartArray(parts.data(), 1, 0, 1, 1, &one, "t");
  int names = -1;
  ArrayFind(parts[1].arraySlots[0], &names);
  std::strcpy(ArrayTextCell(names, 0, 0), "big.bin");
  double inputs[2] = {0, parts[1].arraySlots[0]};
  int64_t steps = 0, longest = 0;
  for (auto _ : state) {
    if (!ArrayFileCrcOp(parts.data(), 0, inputs)) state.SkipWithError("the CRC failed");
    const RepaintWaitStats stats = LastRepaintWaitStats();
    steps += stats.steps;
    longest = std::max(longest, stats.longestGapMs);
  }
  state.SetBytesProcessed(state.iterations() * kSize);
  state.counters["repaints"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["longest_gap_ms"] = static_cast<double>(longest);
}
BENCHMARK(FileCrcOfASparseGigabyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
