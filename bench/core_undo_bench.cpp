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

namespace {

constexpr int kSource = 22;
constexpr int kGate = 38;
constexpr int kWire = 29;

void Report(WINDOW win, Part* parts, int count, int i) {
  if (OutputChanged(parts, i, 0)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

void SourcePropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].value[0] = parts[i].setting;
  Report(win, parts, count, i);
}

void GatePropagate(WINDOW win, Part* parts, int count, int i) {
  const bool a = GetInputValue(parts, i, 1), b = GetInputValue(parts, i, 2);
  Part& p = parts[i];
  p.value[0] = a || b ? (a ? p.value[1] : 0.0) + (b ? p.value[2] : 0.0) : NOVALUE;
  Report(win, parts, count, i);
}

void RegisterBenchTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  InitPartClasses();
  static const PartClass source = [] {
    PartClass c;
    c.Propagate = SourcePropagate;
    c.ClassRecord = 1;
    c.Connects = 1;
    c.Source = 1;
    return c;
  }();
  static const PartClass gate = [] {
    PartClass c;
    c.Propagate = GatePropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{kSource, &source}, {kGate, &gate}};
  RegisterPartFamily(rows);
}

Workspace g_ws{};
char g_handle;
WINDOW BenchWindow() { return reinterpret_cast<WINDOW>(&g_handle); }
Workspace* LookUp(WINDOW win) { return win == BenchWindow() ? &g_ws : nullptr; }

Part& Append(int type) {
  SetPartsCapacity(&g_ws.parts, &g_ws.capacity, g_ws.partCount + 1);
  InitPart(g_ws.parts, g_ws.partCount);
  Part& p = g_ws.parts[g_ws.partCount++];
  p.type = type;
  p.pointCount = 1;
  return p;
}

void Pin(Part& p, int pin, int x, int y, bool input, bool output) {
  p.pinRect[pin] = RCT{static_cast<short>(y - 5), static_cast<short>(x - 5),
                       static_cast<short>(y + 5), static_cast<short>(x + 5)};
  p.isInput[pin] = input;
  p.isOutput[pin] = output;
  if (p.terminalCount < pin + 1) p.terminalCount = pin + 1;
}

// Rows of source -> wire -> gate -> wire -> gate ...: 10,000 parts.
void BuildCircuit() {
  SetPartsCapacity(&g_ws.parts, &g_ws.capacity, 0);
  g_ws.partCount = 0;
  g_ws.autoCalculate = 1;
  g_ws.heldPart = g_ws.statusPart = g_ws.followedPart = -1;
  constexpr int kRows = 50, kPerRow = 200;
  for (int r = 0; r < kRows; ++r) {
    const int y = 20 + r * 40;
    Part& s = Append(kSource);
    s.x[0] = 10;
    s.y[0] = y;
    s.setting = r;
    Pin(s, 0, 10, y, false, true);
    int x = 10;
    for (int k = 1; k < kPerRow; k += 2) {
      Part& w = Append(kWire);
      w.pointCount = 2;
      w.x[0] = x;
      w.y[0] = y;
      w.x[1] = x + 20;
      w.y[1] = y - 10;
      Pin(w, 0, x, y, false, false);
      Pin(w, 1, x + 20, y - 10, false, false);
      Part& g = Append(kGate);
      g.x[0] = x + 40;
      g.y[0] = y;
      Pin(g, 0, x + 60, y, false, true);
      Pin(g, 1, x + 20, y - 10, true, false);
      Pin(g, 2, x + 20, y + 10, true, false);
      x += 60;
    }
  }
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
  RegisterBenchTypes();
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
