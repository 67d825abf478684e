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

// The tests' circuit builder, header only.
#include "../tests/testsupport/engine_circuit.h"

namespace {

using vxtest::kGate;
using vxtest::kSource;

// Makes pin an input driven by pin 0 of part driver. Every source and gate here has its output on
// pin 0, so no other driver pin is needed.
void Link(Part& p, int pin, int driver) {
  p.term[pin].driven = 1;
  p.term[pin].driverPart = driver;
  p.term[pin].driverPin = 0;
  p.term[pin].isInput = 1;
}

// Two sources, then layers of 32 gates; each gate reads two gates of the
// layer before, so one source change wakes every gate.
std::vector<Part> GateNetwork(int gates) {
  std::vector<Part> parts;
  parts.push_back(vxtest::BlankPart(kSource));
  parts.push_back(vxtest::BlankPart(kSource));
  for (Part& s : parts) {
    s.terminalCount = 1;
    s.term[0].isOutput = 1;
    s.setting = 1.0;
  }
  constexpr int kWidth = 32;
  for (int g = 0; g < gates; ++g) {
    Part p = vxtest::BlankPart(kGate);
    p.terminalCount = 3;
    p.term[0].isOutput = 1;
    if (g < kWidth) {
      Link(p, 1, 0);
      Link(p, 2, 1);
    } else {
      // base is the part index of the first gate in the previous layer, because parts 0 and 1 are
      // sources. Gate 40 is in layer 1: base = 2, and it reads parts 10 and 11, which are gates 8
      // and 9 of layer 0. The modulo wraps gate 31 around to gate 0.
      const int base = 2 + (g / kWidth - 1) * kWidth;
      Link(p, 1, base + g % kWidth);
      Link(p, 2, base + (g + 1) % kWidth);
    }
    parts.push_back(p);
  }
  return parts;
}

// One source, then gate g (part g + 1) reads part g on pin 1, so a change at the source travels
// the full length. Pin 2 is marked as an input but left undriven.
std::vector<Part> GateChain(int gates) {
  std::vector<Part> parts;
  Part s = vxtest::BlankPart(kSource);
  s.terminalCount = 1;
  s.term[0].isOutput = 1;
  s.setting = 1.0;
  parts.push_back(s);
  for (int g = 0; g < gates; ++g) {
    Part p = vxtest::BlankPart(kGate);
    p.terminalCount = 3;
    p.term[0].isOutput = 1;
    p.term[2].isInput = 1;
    Link(p, 1, g);
    parts.push_back(p);
  }
  return parts;
}

// Settles everything once before timing. Each iteration then changes source 0 and propagates from
// part 0. The items count is the difference in the global propagation counter across the loop.
void Settle(benchmark::State& state, std::vector<Part> parts) {
  vxtest::RegisterSourceAndGate();
  Part* data = parts.data();
  const int count = static_cast<int>(parts.size());
  NotePartLinksChanged();
  EvaluateSources(NULL_WIN, data, count);
  const uint64_t before = PropagateCallCount();
  double v = 1.0;
  for (auto _ : state) {
    // Alternating between 1.0 and 2.0 makes every iteration a real change.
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
  // The window handle is the workspace's own address; BuildLayout installs BenchWorkspace as the
  // hook that casts it back.
  WINDOW win = reinterpret_cast<WINDOW>(&ws);
};

Workspace* BenchWorkspace(WINDOW win) { return reinterpret_cast<Workspace*>(win); }

void BuildLayout(Layout& l, int gates) {
  vxtest::Circuit c;
  constexpr int kPerRow = 50;
  for (int g = 0; g < gates; ++g) {
    const int col = g % kPerRow;
    // 50 gates per row, 100 px apart, with rows 60 px apart: gate 123 is in column 23 of row 2, at
    // (2400, 220).
    const int x = 100 + col * 100, y = 100 + g / kPerRow * 60;
    if (col == 0) {
      const int s = c.Add(kSource);
      c[s].setting = 1.0;
      c.Pin(s, 0, x - 60, y - 10, false, true);
    }
    c.Gate(x, y);
    // Each gate gets a wire to the next gate in its row; the last gate of a row, and the last gate
    // overall, get none.
    if (col + 1 < kPerRow && g + 1 < gates) c.Wire(x + 20, y, x + 80, y - 10);
  }
  SetPartsCapacity(&l.ws.parts, &l.ws.capacity, c.count());
  std::memcpy(static_cast<void*>(l.ws.parts), c.data(), sizeof(Part) * c.parts.size());
  l.ws.partCount = c.count();
  l.ws.autoCalculate = 1;
  // -1: no held, status or followed part.
  l.ws.heldPart = l.ws.statusPart = l.ws.followedPart = -1;
  WindowHooksGet().WorkspaceOfWindow = BenchWorkspace;
}

void BM_Rebuild(benchmark::State& state) {
  vxtest::RegisterSourceAndGate();
  Layout l;
  BuildLayout(l, static_cast<int>(state.range(0)));
  for (auto _ : state) RebuildCircuit(l.win);
  state.counters["parts"] = l.ws.partCount;
  SetPartsCapacity(&l.ws.parts, &l.ws.capacity, 0);
}
BENCHMARK(BM_Rebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LinkFlood(benchmark::State& state) {
  vxtest::RegisterSourceAndGate();
  Layout l;
  BuildLayout(l, static_cast<int>(state.range(0)));
  // Only the terminal linking is timed, without the rest of RebuildCircuit.
  for (auto _ : state) LinkAllTerminals(l.ws.parts, l.ws.partCount);
  state.counters["parts"] = l.ws.partCount;
  SetPartsCapacity(&l.ws.parts, &l.ws.capacity, 0);
}
BENCHMARK(BM_LinkFlood)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
