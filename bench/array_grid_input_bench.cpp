// File > Open of a small circuit whose one array part was saved with a
// huge shape: an Array Grid Input of 16000 x 16000 (and 4096 x 4096) lamps,
// an Array Data Gather of ranges 32767 x 4000. The file read, the part's
// array made as the rebuild after a load makes it, and the part drawn into
// a window-sized picture. The rule: a file of at most 1 MB loads within
// 400 MB and 5 s. Counters: the file's size, the count the part kept (or
// whether it made its array) and the process's peak resident size. Run one
// argument per process: the peak is the process's.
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
#include "parts/arraymath/array_table_parts.h"

namespace {

// Opens the circuit of the one part that shape made, makes its array and
// draws it, as often as the benchmark asks; kept is what keep read of it.
void OpenAndDraw(benchmark::State& state, void (*shape)(Part& p), int (*keep)(const Part& p)) {
  StartBenchToolkit();
  std::string tmpl = (std::filesystem::temp_directory_path() / "vorlanix-sizes-bench-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(tmpl.data());
  const std::string path = (folder / "big.cct").string();
  {
    Workspace ws{};
    Part& p = AddBenchPart(ws, 0, 300, 250);
    shape(p);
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
    kept = keep(ws.parts[0]);
    xvt_vobj_set_data(window, nullptr);
    FreePartResources(ws.parts, 0);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    ConfigGroupsRelease(&ws);
  }
  xvt_pmap_destroy(window);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["kept"] = kept;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(folder);
}

int g_count = 0;

void BM_GridInputOpenAndDraw(benchmark::State& state) {
  g_count = static_cast<int>(state.range(0));
  OpenAndDraw(
      state,
      [](Part& p) {
        p.type = ARRAYGRIDINPUT_TYPE;
        p.choice = p.choice2 = g_count;
        p.setting = p.setting2 = 61.0;
        p.terminalCount = 4;
        p.term[0].isOutput = 1;
        for (int k = 1; k < 4; ++k) p.term[k].isInput = 1;
        std::snprintf(p.name, sizeof p.name, "ArrayGridInput.ary");
      },
      [](const Part& p) { return p.choice; });
}
BENCHMARK(BM_GridInputOpenAndDraw)->Arg(4096)->Arg(16000)->ArgName("count")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DataGatherOpenAndDraw(benchmark::State& state) {
  OpenAndDraw(
      state,
      [](Part& p) {
        p.type = ARRAYDATAGATHER_TYPE;
        p.choice = 1;
        p.choice2 = 2;
        p.shorts[0] = 32767;
        p.shorts[1] = 4000;
        p.colors[0] = 'D';
        p.terminalCount = 5;
        for (int k = 0; k < 4; ++k) p.term[k].isInput = 1;
        p.term[4].isOutput = 1;
      },
      [](const Part& p) { return IsArray(p.arraySlots[0]) ? 1 : 0; });
}
BENCHMARK(BM_DataGatherOpenAndDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
