// Writing and reading an array text file of a million Double cells.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "arrays/array_file.h"
#include "arrays/arraylist.h"

namespace {

constexpr int kCells = 1000000;

struct Fixture {
  std::vector<Part> parts = std::vector<Part>(2, Part{});
  std::filesystem::path folder;
  std::filesystem::path previous = std::filesystem::current_path();
  Fixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorlanix-bench-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, which is why the template is a writable
    // std::string and not a literal.
    folder = mkdtemp(tmpl.data());
    // The working directory becomes the temporary folder, so the bare name "bench.arr" given to
    // both parts resolves inside it.
    std::filesystem::current_path(folder);
    ArrayListResetForTests();
    ArrayListInit();
    const int32_t size = kCells;
    const char code = 'D';
    for (int k = 0; k < 2; ++k) {
      // Arguments: part k, slot 0, one parameter, one dimension of kCells, code 'D'. Both parts
      // get the same shape and the same file name.
      ArrayNewPartArray(parts.data(), k, 0, 1, 1, &size, &code);
      std::strcpy(parts[k].name, "bench.arr");
    }
    int t = 0;
    ArrayFind(parts[0].arraySlots[0], &t);
    double* p = ArrayParameterDataAs<double>(t, 0);
    // Only part 0 gets values; part 1 stays the destination that the read benchmark loads into.
    for (int i = 0; i < kCells; ++i) p[i] = i / 7.0;
  }
  ~Fixture() {
    // The old directory is restored before remove_all, so the process is never left standing in a
    // deleted folder.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
};

void BM_ArrayFileWriteMillionDoubles(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(ArrayFileWriteFromPart(f.parts.data(), 0, -1));
  // The byte rate uses the size of the file left by the last write. It holds only if every write
  // produces a file of the same size.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(f.folder / "bench.arr")));
}
BENCHMARK(BM_ArrayFileWriteMillionDoubles)->Unit(benchmark::kMillisecond);

void BM_ArrayFileReadMillionDoubles(benchmark::State& state) {
  Fixture f;
  // One untimed write creates the file. Each timed read then loads it into part 1, and part 0's
  // data is not touched.
  ArrayFileWriteFromPart(f.parts.data(), 0, -1);
  for (auto _ : state) benchmark::DoNotOptimize(ArrayFileReadIntoPart(f.parts.data(), 1));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(f.folder / "bench.arr")));
}
BENCHMARK(BM_ArrayFileReadMillionDoubles)->Unit(benchmark::kMillisecond);

}  // namespace
