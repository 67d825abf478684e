// Closing a workspace: a shipped circuit opened in a window of its own, run
// for a few timer events and closed, round after round, with the live heap
// each round leaves behind as the counter "live_bytes_per_round" (0 when a
// closed window takes all it owned with it).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "circuit/folders.h"
#include "core/app.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

size_t LiveHeap() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The program started in test mode in a folder of its own, with the circuit
// in its Circuits folder; the folder goes with it.
struct Program {
  fs::path home, previous = fs::current_path();
  explicit Program(const char* circuit) {
    std::string tmpl = (fs::temp_directory_path() / "vorlanix-bench-XXXXXX").string();
    home = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path();
    fs::current_path(home);
    std::ofstream(home / "userset.dat") << "SUPPRESS_DEMO = 1\n";
    xvt_test_start(TaskEventHandler);
    fs::create_directories(FolderPath(FOLDER_CIRCUITS));
    fs::copy_file(fs::path(VX_SOURCE_DIR) / "data" / "Circuits" / circuit, FolderPath(FOLDER_CIRCUITS) / circuit,
                  fs::copy_options::overwrite_existing);
  }
  ~Program() {
    xvt_test_reset();
    std::error_code ec;
    fs::current_path(previous, ec);
    fs::remove_all(home, ec);
  }
};

// One round: the circuit in a new window, run, then closed with its close box.
void OpenRunClose(const char* circuit) {
  const WINDOW first = WindowListSnapshot().at(0);
  OpenCircuitInNewWindow(nullptr, circuit, 0);
  for (WINDOW w : WindowListSnapshot()) {
    if (w == first) continue;
    xvt_test_send_char(w, K_F4);
    xvt_test_fire_window_timers(w, 5);
    xvt_test_push_ask_button("Close");
    xvt_test_close(w);
  }
  xvt_test_run_events(0);  // the toolkit lets go of closed windows from its loop
  xvt_test_clear_messages();
}

void BM_WorkspaceOpenRunClose(benchmark::State& state) {
  const char* circuit = "Signal Light Cycles.cct";
  Program program(circuit);
  for (int i = 0; i < 5; ++i) OpenRunClose(circuit);  // what is made once
  const size_t before = LiveHeap();
  for (auto _ : state) OpenRunClose(circuit);
  state.counters["live_bytes_per_round"] =
      (static_cast<double>(LiveHeap()) - static_cast<double>(before)) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorkspaceOpenRunClose)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
