// A settings file of about 1 MB (the most the reader takes), of distinct
// keys or of one key given again on every line: loaded at start, then one
// setting changed, as Run does at once, and saved. Target: within 5 s and
// 400 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/settings.h"
#include "toolkit/xvt_test.h"

namespace {

// A scratch start-up folder holding the settings file of that shape.
bool WriteSettings(bool distinct) {
  static bool entered = false;
  if (!entered) {
    char folder[] = "/tmp/vorlanix-settings-bench-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return false;
    xvt_test_start();
    entered = true;
  }
  FILE* f = std::fopen("userset.dat", "wb");
  if (!f) return false;
  long written = 0;
  for (int i = 0; written + 32 < SETTINGS_FILE_MAX; ++i) {
    const int n = distinct ? std::fprintf(f, "KEY_%07d = %d\n", i, i) : std::fprintf(f, "AUTO_CALCULATE = 1\n");
    written += n;
  }
  return std::fclose(f) == 0;
}

void BM_LoadChangeAndSaveSettings(benchmark::State& state) {
  const bool distinct = state.range(0) != 0;
  if (!WriteSettings(distinct)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  int pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!WriteSettings(distinct)) state.SkipWithError("the file was not written");
    SettingsResetForTests();
    xvt_test_clear_messages();
    state.ResumeTiming();
    if (SettingsLoad() != SETTINGS_OK || !xvt_test_messages().empty()) state.SkipWithError("the file was not read");
    pairs = SettingsGetInt("KEY_0000001", -1) == 1 || SettingsGetInt("AUTO_CALCULATE", -1) == 1;
    SettingsSetInt("AUTO_CALCULATE", 0);
    if (SettingsSave() != SETTINGS_OK) state.SkipWithError("the file was not saved");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["read"] = pairs;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadChangeAndSaveSettings)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
