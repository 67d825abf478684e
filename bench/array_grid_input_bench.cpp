// File > Open of a small circuit whose one Array Grid Input was saved with a
// huge grid (16000 x 16000, and 4096 x 4096): the file read, the part's
// array made as the rebuild after a load makes it, and the part drawn into
// a window-sized picture. The rule: a file of at most 1 MB loads within
// 400 MB and 5 s. Counters: the file's size, the column count the part
// kept and the process's peak resident size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_parts.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "parts/arraymath/array_editor.h"

namespace {

void BM_GridInputOpenAndDraw(benchmark::State& state) {
  StartBenchToolkit();
  const int count = static_cast<int>(state.range(0));
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlanix-grid-bench-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(tmpl.data());
  const std::string path = (folder / "grid.cct").string();
  {
    Workspace ws{};
    Part& p = AddBenchPart(ws, ARRAYGRIDINPUT_TYPE, 300, 250);
    p.choice = p.choice2 = count;
    p.setting = p.setting2 = 61.0;
    p.terminalCount = 4;
    p.term[0].isOutput = 1;
    for (int k = 1; k < 4; ++k) p.term[k].isInput = 1;
    std::snprintf(p.name, sizeof p.name, "ArrayGridInput.ary");
    if (!WriteCircuitFile(path.c_str(), &ws)) state.SkipWithError("write failed");
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
  PIXMAP window = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 1280, 1024, nullptr);
  int kept = 0;
  for (auto _ : state) {
    Workspace ws{};
    ws.autoCalculate = 1;
    if (!OpenCircuitFile(path.c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 1, nullptr, 1, 0) ||
        ws.partCount != 1) {
      state.SkipWithError("open failed");
      break;
    }
    xvt_vobj_set_data(window, &ws);
    const PartClass& c = PartClassOf(ws.parts[0].type);
    c.Propagate(window, ws.parts, ws.partCount, 0);
    c.Draw(window, 0, nullptr);
    kept = ws.parts[0].choice;
    xvt_vobj_set_data(window, nullptr);
    FreePartResources(ws.parts, 0);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    ConfigGroupsRelease(&ws);
  }
  xvt_pmap_destroy(window);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["columns_kept"] = kept;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GridInputOpenAndDraw)->Arg(4096)->Arg(16000)->ArgName("count")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
