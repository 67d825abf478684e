// Reading the index of a package of many small entries, as Import Package
// does before its dialog and again before it writes: 1,000, 10,000 and
// 50,000 entries (the last about 1 MB, the most entries a 1 MB package
// holds with names of ten characters). Every tenth entry names an earlier
// one in other letter case, so the check for entries landing on the same
// file has work to do. Target: a 1 MB package within 5 s and 400 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "circuit/packages.h"
#include "support/settings.h"
#include "toolkit/xvt_test.h"

namespace {

// A scratch start-up folder with the program's folders in it.
bool EnterScratchFolder() {
  static bool entered = false;
  if (entered) return true;
  char folder[] = "/tmp/vorlanix-package-bench-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) return false;
  xvt_test_start();
  SettingsLoad();
  entered = InitDirectories();
  return entered;
}

void PutI32(std::string* out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

std::string Package(int entries) {
  static const uint8_t kCategories[] = {0, 10, 12, 15};
  std::string bytes;
  char name[32];
  for (int i = 0; i < entries; ++i) {
    const bool again = i % 10 == 9;
    const int n = again ? i - 5 : i;
    std::snprintf(name, sizeof name, again ? "F%05d.DAT" : "f%05d.dat", n);
    bytes.push_back(static_cast<char>(kCategories[n % 4]));
    PutI32(&bytes, 10);
    bytes += name;
    PutI32(&bytes, 1);
    bytes += 'x';
  }
  bytes += '!';
  return bytes;
}

void BM_ReadPackageIndex(benchmark::State& state) {
  if (!EnterScratchFolder()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const std::string bytes = Package(count);
  std::vector<PackageEntry> entries;
  std::string error;
  for (auto _ : state) {
    if (!ReadPackageIndex(bytes, &entries, &error) || static_cast<int>(entries.size()) != count)
      state.SkipWithError("the index was not read");
    benchmark::DoNotOptimize(entries.data());
  }
  int refused = 0;
  for (const PackageEntry& e : entries) refused += !e.refusal.empty();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["package_kB"] = static_cast<double>(bytes.size()) / 1024.0;
  state.counters["refused"] = refused;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReadPackageIndex)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same where the folders the entries land in already hold 2,000 files
// of the user's each: a name not there is looked for ignoring letter case.
void BM_ReadPackageIndexBesideManyFiles(benchmark::State& state) {
  if (!EnterScratchFolder()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  char name[32];
  for (const std::filesystem::path& folder :
       {std::filesystem::path("."), FolderPath(FOLDER_SHAPES), FolderPath(FOLDER_SOUNDS), FolderPath(FOLDER_CIRCUITS)})
    for (int k = 0; k < 2000; ++k) {
      std::snprintf(name, sizeof name, "user%04d.txt", k);
      if (FILE* f = std::fopen((folder / name).c_str(), "wb")) std::fclose(f);
    }
  BM_ReadPackageIndex(state);
}
BENCHMARK(BM_ReadPackageIndexBesideManyFiles)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole import of a package of that many entries, every file written
// (into four folders) through a temporary file of its own.
void BM_ImportPackageFile(benchmark::State& state) {
  if (!EnterScratchFolder()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const std::string package = "many.pkg";
  if (FILE* f = std::fopen(package.c_str(), "wb")) {
    const std::string bytes = Package(count);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  int written = 0;
  for (auto _ : state) {
    std::string circuit;
    written = ImportPackageFile(package, IMPORT_ALL, &circuit);
    if (written != count - count / 10) state.SkipWithError("the package was not imported");
  }
  state.counters["written"] = written;
}
BENCHMARK(BM_ImportPackageFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
