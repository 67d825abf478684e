// A hostile circuit: N AND gates with no position, so that every gate
// stands at one spot and every output touches every other gate's output.
// File > Open (read, lay out, link with its short check, draw) into an
// empty workspace window, for 10,000, 30,000 and 100,000 gates, and the
// rebuild alone. Goal: cost linear in the gates whatever their positions.
//
// Measured (release build, CPU time; the shared machine at load 20-28):
//   before: open 10k 1,242 ms, 30k 11,031 ms, 100k not done in 400 s;
//           rebuild 10k 972 ms, 30k 10,963 ms
//   after:  open 10k 302 ms, 30k 713 ms, 100k 3,055 ms;
//           rebuild 10k 5.7 ms, 30k 20.7 ms, 100k 77.8 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arrays/arraylist.h"
#include "bench_parts.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/open_circuit.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

int32_t NoHandler(WINDOW, EVENT*) { return 0; }

struct Window {
  Workspace ws{};
  WINDOW win = NULL_WIN;
  Window() {
    StartBenchToolkit();
    ws.autoCalculate = 1;
    ws.heldPart = ws.statusPart = ws.followedPart = -1;
    ws.clientWidth = 800;
    ws.clientHeight = 600;
    ws.canvasWidth = ws.canvasHeight = 4000;
    RCT r{40, 40, 640, 840};
    win = xvt_win_create(W_DOC, &r, "Stacked", 0, NULL_WIN, 0x8F, EM_ALL, NoHandler, &ws);
  }
  ~Window() {
    if (win) xvt_vobj_destroy(win);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    ws.partCount = 0;
    ConfigGroupsRelease(&ws);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

// A file of n gate elements without a point, in a folder of its own.
std::string StackedFile(int n) {
  char folder[] = "/tmp/vorlanix-stacked-bench-XXXXXX";
  if (!mkdtemp(folder)) return "";
  std::string parts;
  for (int i = 0; i < n; ++i) parts += "<part>\n<type>ANDGATE</type>\n</part>\n";
  const std::string path = std::string(folder) + "/stacked.cct";
  return WriteBenchCircuit(path, parts) ? path : "";
}

void RemoveFile(const std::string& path) {
  std::remove(path.c_str());
  rmdir(std::string(path, 0, path.rfind('/')).c_str());
}

void BM_StackedFileOpen(benchmark::State& state) {
  StartBenchToolkit();
  const std::string path = StackedFile(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("no scratch file");
    return;
  }
  WindowHooksGet().RedrawWorkspace = RedrawWorkspace;
  for (auto _ : state) {
    Window w;
    xvt_test_push_file_answer(FL_OK, path);
    OpenCircuit(w.win, 0);
    state.counters["parts"] = w.ws.partCount;
    state.counters["shorted"] = w.ws.shorted;
    xvt_test_clear_messages();
  }
  WindowHooksGet().RedrawWorkspace = nullptr;
  RemoveFile(path);
}
BENCHMARK(BM_StackedFileOpen)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StackedRebuild(benchmark::State& state) {
  StartBenchToolkit();
  const std::string path = StackedFile(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("no scratch file");
    return;
  }
  Window w;
  xvt_test_push_file_answer(FL_OK, path);
  OpenCircuit(w.win, 0);
  for (auto _ : state) RebuildCircuit(w.win);
  state.counters["parts"] = w.ws.partCount;
  xvt_test_clear_messages();
  RemoveFile(path);
}
BENCHMARK(BM_StackedRebuild)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
