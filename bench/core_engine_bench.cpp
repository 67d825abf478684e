// Engine speed: settling gate networks and chains (items = part
// propagations), the connectivity rebuild, and the link flood alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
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

// Reads two inputs and writes one output, as the gates do.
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

Part MakePart(int type) {
  Part p;
  std::memset(static_cast<void*>(&p), 0, sizeof p);
  p.magic = PART_MAGIC;
  p.type = type;
  p.pointCount = 1;
  return p;
}

void Link(Part& p, int pin, int driver) {
  p.driven[pin] = 1;
  p.driverPart[pin] = driver;
  p.driverPin[pin] = 0;
  p.isInput[pin] = 1;
}

// Two sources, then layers of 32 gates; each gate reads two gates of the
// layer before, so one source change wakes every gate.
std::vector<Part> GateNetwork(int gates) {
  std::vector<Part> parts;
  parts.push_back(MakePart(kSource));
  parts.push_back(MakePart(kSource));
  for (Part& s : parts) {
    s.terminalCount = 1;
    s.isOutput[0] = 1;
    s.setting = 1.0;
  }
  constexpr int kWidth = 32;
  for (int g = 0; g < gates; ++g) {
    Part p = MakePart(kGate);
    p.terminalCount = 3;
    p.isOutput[0] = 1;
    if (g < kWidth) {
      Link(p, 1, 0);
      Link(p, 2, 1);
    } else {
      const int base = 2 + (g / kWidth - 1) * kWidth;
      Link(p, 1, base + g % kWidth);
      Link(p, 2, base + (g + 1) % kWidth);
    }
    parts.push_back(p);
  }
  return parts;
}

std::vector<Part> GateChain(int gates) {
  std::vector<Part> parts;
  Part s = MakePart(kSource);
  s.terminalCount = 1;
  s.isOutput[0] = 1;
  s.setting = 1.0;
  parts.push_back(s);
  for (int g = 0; g < gates; ++g) {
    Part p = MakePart(kGate);
    p.terminalCount = 3;
    p.isOutput[0] = 1;
    p.isInput[2] = 1;
    Link(p, 1, g);
    parts.push_back(p);
  }
  return parts;
}

void Settle(benchmark::State& state, std::vector<Part> parts) {
  RegisterBenchTypes();
  Part* data = parts.data();
  const int count = static_cast<int>(parts.size());
  NotePartLinksChanged();
  EvaluateSources(NULL_WIN, data, count);
  const uint64_t before = PropagateCallCount();
  double v = 1.0;
  for (auto _ : state) {
    v = v == 1.0 ? 2.0 : 1.0;
    data[0].setting = v;
    PropagatePart(NULL_WIN, data, count, 0);
  }
  state.SetItemsProcessed(static_cast<int64_t>(PropagateCallCount() - before));
}

void BM_SettleGateNetwork(benchmark::State& state) {
  Settle(state, GateNetwork(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SettleGateNetwork)->Arg(1000)->Arg(10000);

void BM_SettleChain(benchmark::State& state) { Settle(state, GateChain(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SettleChain)->Arg(10000);

// A laid-out circuit: rows of gates, each output wired to the next gate's
// first input, sources at the start of each row.
struct Layout {
  Workspace ws{};
  WINDOW win = reinterpret_cast<WINDOW>(&ws);
};

Workspace* BenchWorkspace(WINDOW win) { return reinterpret_cast<Workspace*>(win); }

void SetPin(Part& p, int pin, int x, int y, bool in, bool out) {
  p.pinRect[pin] = RCT{y - 5, x - 5, y + 5, x + 5};
  p.isInput[pin] = in;
  p.isOutput[pin] = out;
  if (p.terminalCount <= pin) p.terminalCount = pin + 1;
}

void BuildLayout(Layout& l, int gates) {
  std::vector<Part> parts;
  constexpr int kPerRow = 50;
  for (int g = 0; g < gates; ++g) {
    const int row = g / kPerRow, col = g % kPerRow;
    const int x = 100 + col * 100, y = 100 + row * 60;
    if (col == 0) {
      Part s = MakePart(kSource);
      s.setting = 1.0;
      SetPin(s, 0, x - 60, y - 10, false, true);
      parts.push_back(s);
    }
    Part p = MakePart(kGate);
    p.x[0] = x;
    p.y[0] = y;
    SetPin(p, 0, x + 20, y, false, true);
    SetPin(p, 1, x - 20, y - 10, true, false);
    SetPin(p, 2, x - 20, y + 10, true, false);
    parts.push_back(p);
    if (col + 1 < kPerRow && g + 1 < gates) {
      Part w = MakePart(kWire);
      w.pointCount = 2;
      w.x[0] = x + 20;
      w.y[0] = y;
      w.x[1] = x + 80;
      w.y[1] = y - 10;
      SetPin(w, 0, x + 20, y, false, false);
      SetPin(w, 1, x + 80, y - 10, false, false);
      parts.push_back(w);
    }
  }
  SetPartsCapacity(&l.ws.parts, &l.ws.capacity, static_cast<int>(parts.size()));
  std::memcpy(static_cast<void*>(l.ws.parts), parts.data(), sizeof(Part) * parts.size());
  l.ws.partCount = static_cast<int>(parts.size());
  l.ws.autoCalculate = 1;
  l.ws.heldPart = l.ws.statusPart = l.ws.followedPart = -1;
  WindowHooksGet().WorkspaceOfWindow = BenchWorkspace;
}

void BM_Rebuild(benchmark::State& state) {
  RegisterBenchTypes();
  Layout l;
  BuildLayout(l, static_cast<int>(state.range(0)));
  for (auto _ : state) RebuildCircuit(l.win);
  state.counters["parts"] = l.ws.partCount;
  SetPartsCapacity(&l.ws.parts, &l.ws.capacity, 0);
}
BENCHMARK(BM_Rebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LinkFlood(benchmark::State& state) {
  RegisterBenchTypes();
  Layout l;
  BuildLayout(l, static_cast<int>(state.range(0)));
  for (auto _ : state) LinkAllTerminals(l.ws.parts, l.ws.partCount);
  state.counters["parts"] = l.ws.partCount;
  SetPartsCapacity(&l.ws.parts, &l.ws.capacity, 0);
}
BENCHMARK(BM_LinkFlood)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
