// The Array Tabbed Reader on the costliest shapes of small files: one wide
// line over many empty ones, in two dimensions (48 KB) and with columns as
// parameters (1 MB), next to a dense 1 MB table for scale and the largest
// padded array a small file may still make. Counters: whether the file
// loaded and the process's peak resident size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/delimited_reader.h"
#include "support/say_once.h"

namespace {

std::string Shape(int shape) {
  std::string text;
  switch (shape) {
    case 0:  // one row of 16000 values, then 16000 empty rows
      for (int k = 0; k < 16000; ++k) text += "1,";
      text += "\n" + std::string(16000, '\n');
      break;
    case 1:  // a row of 100 columns, then 1048000 empty rows
      for (int k = 0; k < 99; ++k) text += "1,";
      text += "1\n" + std::string(1048000, '\n');
      break;
    case 3:  // the most a small file may make: 2896 x 2896 doubles, just under 64 MiB
      for (int k = 0; k < 2896; ++k) text += "1,";
      text += "\n" + std::string(2895, '\n');
      break;
    default:  // 1 MB of ten columns of numbers
      while (text.size() < (1u << 20)) text += "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5\n";
  }
  return text;
}

void BM_TabbedReaderHostileShapes(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlanix-tabbed-bench-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(tmpl.data());
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const std::string text = Shape(shape);
  if (FILE* f = std::fopen("shape.csv", "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  ArrayListResetForTests();
  ArrayListInit();
  std::vector<Part> parts(1, Part{});
  std::snprintf(parts[0].text2, PART_TEXT_SIZE, "shape.csv");
  parts[0].choice = shape == 1 || shape == 2 ? 0 : 1;  // columns as parameters, else two dimensions
  parts[0].shorts[1] = 1;                // comma
  bool loaded = false;
  for (auto _ : state) {
    SayOnceResetForTests();
    double inputs[2] = {5, 0};
    loaded = ArrayTabbedReaderOp(parts.data(), 0, inputs);
    ArrayFreePartArrays(parts.data(), 0);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_KB"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["loaded"] = loaded ? 1 : 0;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TabbedReaderHostileShapes)
    ->Arg(2)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->ArgName("shape")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
