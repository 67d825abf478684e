// Undo and redo of a large edit on a 10,000-part circuit (sources, gates and
// the wires between them, no integrated circuits): every part moved, then
// the edit undone and redone. Each iteration is one Undo or one Redo with
// its restore and rebuild; the target is a quarter second each.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/undo.h"
#include "core/window_hooks.h"
#include "core/workspace.h"

// The tests' circuit builder, header only.
#include "../tests/testsupport/engine_circuit.h"

namespace {

Workspace g_ws{};
char g_handle;
WINDOW BenchWindow() { return reinterpret_cast<WINDOW>(&g_handle); }
Workspace* LookUp(WINDOW win) { return win == BenchWindow() ? &g_ws : nullptr; }

// Rows of source -> wire -> gate -> wire -> gate ...: 10,000 parts.
void BuildCircuit() {
  vxtest::Circuit c;
  constexpr int kRows = 50, kPerRow = 200;
  for (int r = 0; r < kRows; ++r) {
    const int y = 20 + r * 40;
    c.Source(10, y, r);
    for (int k = 1, x = 10; k < kPerRow; k += 2, x += 60) {
      c.Wire(x, y, x + 20, y - 10);
      c.Gate(x + 40, y);
    }
  }
  // A fresh array, not the one the last benchmark left behind.
  SetPartsCapacity(&g_ws.parts, &g_ws.capacity, 0);
  SetPartsCapacity(&g_ws.parts, &g_ws.capacity, c.count());
  std::memcpy(static_cast<void*>(g_ws.parts), c.data(), sizeof(Part) * c.parts.size());
  g_ws.partCount = c.count();
  g_ws.autoCalculate = 1;
  g_ws.heldPart = g_ws.statusPart = g_ws.followedPart = -1;
  NotePartLinksChanged();
  RebuildCircuit(BenchWindow());
}

// Every part moves down one pixel: a large edit that changes every record.
void MoveEverything() {
  for (int i = 0; i < g_ws.partCount; ++i) {
    Part& p = g_ws.parts[i];
    for (int k = 0; k < p.pointCount; ++k) ++p.y[k];
    for (int t = 0; t < p.terminalCount; ++t) {
      ++p.pinRect[t].top;
      ++p.pinRect[t].bottom;
    }
  }
  RebuildCircuit(BenchWindow());
}

void Prepare() {
  vxtest::RegisterSourceAndGate();
  WindowHooksGet().WorkspaceOfWindow = LookUp;
  ClearUndoHistory(BenchWindow());
  BuildCircuit();
  RecordUndo(BenchWindow());
  MoveEverything();
}

void BM_UndoLargeEdit(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    if (CanRedo(BenchWindow())) RedoEdit(BenchWindow());
    state.ResumeTiming();
    benchmark::DoNotOptimize(UndoEdit(BenchWindow()));
  }
  state.counters["parts"] = g_ws.partCount;
}
BENCHMARK(BM_UndoLargeEdit)->Unit(benchmark::kMillisecond);

void BM_RedoLargeEdit(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    if (CanUndo(BenchWindow())) UndoEdit(BenchWindow());
    state.ResumeTiming();
    benchmark::DoNotOptimize(RedoEdit(BenchWindow()));
  }
  state.counters["parts"] = g_ws.partCount;
}
BENCHMARK(BM_RedoLargeEdit)->Unit(benchmark::kMillisecond);

// Recording the step before a small edit of the large circuit: compares,
// shares, copies one record.
void BM_RecordSmallEdit(benchmark::State& state) {
  Prepare();
  int k = 0;
  for (auto _ : state) {
    g_ws.parts[k % g_ws.partCount].setting += 1.0;
    ++k;
    RecordUndo(BenchWindow());
  }
}
BENCHMARK(BM_RecordSmallEdit)->Unit(benchmark::kMillisecond);

}  // namespace
