// Large circuits as a user builds them: a random network of 2-input AND, OR
// and Exclusive OR gates (inverters are Exclusive ORs with a high Constant),
// laid out on a grid by the parts' own Layout slots on a test-mode window,
// linked by the connectivity rebuild, with one Switch toggled per tick.
//
//   BM_NetworkWired/N   every connection a straight Wire
//   BM_NetworkBussed/N  every net a Buss In at its driver and a Buss Out at
//                       each reader, named after the net
//   BM_NetworkRebuild   RebuildCircuit of the wired and bussed networks
//   BM_NetworkAddPart   growing and shrinking the array by one part
//   BM_NetworkFileRead  reading the 100,000-gate wired circuit's file
//   BM_NetworkFileOpen  the same file through File > Open (read, draw,
//                       rebuild) into an empty workspace window
//
// A tick is: toggle the Switch, evaluate it (its readers settle), then one
// clock step of the parts array. Counters: ticks/s, propagations per tick
// and ns per propagation (the cost per changed part).
//
// Baseline, the naive engine as first measured on a user's circuit of this
// kind: 1,000 gates 8,500 ticks/s; 10,000 gates 190 ticks/s; 100,000 gates
// 6 ticks/s; 10,000 gates through Buss pairs 0.4 ticks/s with a 5-6 s
// rebuild; the 100,000-gate file (150 MB) read in 3.8 s, rebuilt in 1.9 s,
// File > Open in 7 s.
// Goals: >= 18,000 ticks/s at 1,000 gates, >= 1,400 ticks/s at 10,000, cost
// per changed part near flat up to 100,000; bussed within 1.5x of wired;
// rebuild linear; file read >= 150 MB/s, rebuild < 0.5 s, File > Open < 2 s.
//
// Measured here (release build, CPU time; the shared 8-core machine was at
// load 50, so wall times were ~8x longer), with the record laid out for the
// settle loop but bus names still compared one by one:
//   wired    1,000 gates: 7,300 ticks/s, 2,700 propagations/tick, 51 ns each
//   wired   10,000 gates: 37 ticks/s, 148,000 propagations/tick, 185 ns each
//   bussed   1,000 gates: 144 ticks/s, 3.3 us per propagation
//   bussed  10,000 gates: 0.11 ticks/s, 78 us per propagation
// With wires brought up to date once at the settle's end (the shared machine
// at load 45-50, so CPU times are inflated 2-3x and vary between runs;
// propagations per tick do not depend on the load):
//   wired    1,000 gates: 2,308 propagations/tick (was 2,698), 101-227 us CPU
//   wired   10,000 gates: 85,500 propagations/tick (was 147,671), 11-25 ms CPU
//   bussed  10,000 gates: 114,400 propagations/tick (no wires), 23-51 ms CPU
//   rebuild 10,000 gates: 55 ms wired, 77 ms bussed (linear in the circuit)
//   100,000-gate file read: 20-29 s CPU, nearly all of it page faults of the
//   1.16 GB of records (touching 1.2 GB of fresh memory alone takes 18-22 s
//   here with small pages, 0.3 s with huge pages when the kernel has them).
// File > Open laid out whole and painted only where visible, the reader's
// array sized once from the file and its memory populated in runs (same
// run, one after the other, load 37-42; before, File > Open was read, a
// whole redraw and a rebuild without its repaint; after, the program's
// File > Open with the rebuild's repaint):
//   file read:   28.3 s CPU before, 13.2 s after (81 s / 14 s wall)
//   File > Open: 37.4 s CPU before, 11.2 s after (89 s / 12 s wall)
// A profile of the open now: 80 % the read, of which two thirds is the
// kernel zeroing and mapping the 1.16 GB of fresh record memory and a sixth
// the header CRC; the rebuild 12 %; layout and paint 6 %. With 4 KB records
// the read cannot reach 150 MB/s on this loaded machine: zeroing 1.16 GB
// alone takes 2-3 s here (0.1-0.4 s when the machine is quiet).
// Where the read's time went (profiled with frame pointers and DWARF call
// graphs; the host here is a PVM guest, where each small page costs ~14 us
// at its first touch by the program even after MADV_POPULATE_WRITE, which
// works on this kernel and only does the guest's half): the memmove with
// page faults was this benchmark's setup, not the read: advising huge pages
// over the inside of a block split its mapping, so every realloc that grew
// a large parts array (also each part added to a big circuit) copied all of
// it into fresh memory. Now the advice covers the whole block (grown in
// place), the reader's array is advised and populated in runs, its records
// are not cleared a second time, the file's bytes take the free huge pages,
// and the tag and text loops keep their cursor in registers. Quiet this
// morning before: read 3.0-4.3 s (38 MB/s), File > Open 4.1 s, rebuild of
// 100,000 gates 0.46 s. This session, load 18-25 on the 8 cores, same run:
//   file read:   before 8.2-10.5 s CPU (19-23 s wall, 11-14 MB/s);
//                after 0.53-0.86 s (132-216 MB/s), 1-3 s when the kernel
//                has to back fresh memory slowly (the rest is its zeroing)
//   File > Open: after 1.2-1.5 s (read, layout, visible paint, rebuild)
//   rebuild of 100,000 gates: 26-42 s while the kernel could not gather
//   huge pages for the array (176 MB of its 1.2 GB), 0.46 s with them; its
//   walks over the records are TLB-bound with small pages.
// Growing in place moved the block by mremap to addresses off the 2 MB
// alignment, which split its huge pages (about 150 MB of 1.2 GB stayed
// huge): the grown 100,000-gate array then rebuilt in 2.8 s quiet, 52-60 s
// at load 8. Large arrays now live in 2 MB-aligned blocks with half again
// as much room, copied only when that room runs out (same run, load 8):
// rebuild of 100,000 gates 1.2-1.4 s, adding a part 0.05 us, file read
// 0.9-1.0 s (112-128 MB/s), File > Open 2.0-3.8 s.
// The same binary on the quiet machine (load 1): wired 1,000 gates 11,000
// ticks/s (39 ns per propagation), 10,000 gates 92 ticks/s (127 ns),
// 100,000 gates 287 ns; bussed 10,250 and 68 ticks/s; rebuild of 100,000
// gates 382-449 ms wired, 580 ms bussed; file read 555-642 ms (180-206
// MB/s); File > Open 1.5-1.7 s.
// This network changes most of itself at every toggle (a chaotic random
// network: each gate computes about six times per tick at 10,000 gates, as
// changes reach it along paths of different lengths, pass by pass), so
// ticks/s falls with size; ns per propagation is the figure that must stay
// flat.
// Each pass and the wires' catch-up now prefetch their records a few places
// ahead; the record keeps each pin's fields in one 32-byte terminal after a
// short header; the Buss Outs of a Buss In come from a direct table. Quiet
// machine (load below 1), several runs, release build:
//   wired    1,000 gates: 15,500-17,100 ticks/s (25-28 ns per propagation)
//   wired   10,000 gates: 128-161 ticks/s (67-91 ns)
//   wired  100,000 gates: 234-238 ns
//   bussed   1,000 gates: 12,900-13,600 ticks/s (34-37 ns)
//   bussed  10,000 gates: 87-90 ticks/s (97-100 ns, 114,400 propagations per
//                         tick against the wired 85,500)
//   rebuild of 100,000 gates 340-389 ms wired, 604 ms bussed; adding a part
//   0.04 us; file read 515-523 ms (218 MB/s); File > Open 1.37 s.
// Tried and left out: prefetching the readers' marks (slower), and a record
// of 4,096 bytes (every record's first lines then fall into the same cache
// sets: 1,000 gates went from 26 to 32 ns).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "bench_parts.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/buss.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/open_circuit.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/wire.h"
#include "core/workspace_draw.h"
#include "parts/control/constant.h"
#include "parts/control/switch_part.h"
#include "parts/logic/gate_shared.h"
#include "parts/logic/logic_gates.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kPerRow = 100;
constexpr int kLookBack = 300;  // drivers come from the last gates placed

// Deterministic on every platform (no std distributions).
struct Rng {
  uint64_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 11);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

int32_t NoHandler(WINDOW, EVENT*) { return 0; }

struct Network {
  Workspace ws{};
  WINDOW win = NULL_WIN;
  int switchPart = -1;

  Network() {
    StartBenchToolkit();
    ws.autoCalculate = 1;
    ws.heldPart = ws.statusPart = ws.followedPart = -1;
    ws.clientWidth = 800;
    ws.clientHeight = 600;
    ws.canvasWidth = ws.canvasHeight = 1 << 20;
    RCT r{40, 40, 640, 840};
    win = xvt_win_create(W_DOC, &r, "Network", 0, NULL_WIN, 0x8F, EM_ALL, NoHandler, &ws);
  }
  ~Network() {
    if (win) xvt_vobj_destroy(win);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    ws.partCount = 0;
  }
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  int Add(int type, int x, int y, const char* name) {
    const int i = ws.partCount;
    if (i == ws.capacity) {
      int cap = ws.capacity;
      SetPartsCapacity(&ws.parts, &cap, cap < 64 ? 64 : cap * 2);
      ws.capacity = cap;
    }
    InitPart(ws.parts, i);
    Part& p = ws.parts[i];
    p.type = type;
    p.pointCount = 1;
    p.x[0] = x;
    p.y[0] = y;
    std::snprintf(p.name, sizeof p.name, "%s", name);
    ws.partCount = i + 1;
    return i;
  }
  void Layout(int i) {
    if (PartLayoutFn layout = PartClassOf(ws.parts[i].type).Layout) layout(win, i);
  }
  PNT Centre(int i, int pin) const { return TerminalCentre(ws.parts[i], pin); }

  void AddWire(PNT a, PNT b) {
    const int w = Add(WIRE_TYPE, a.h, a.v, "Wire ");
    Part& p = ws.parts[w];
    p.pointCount = 2;
    p.x[1] = b.h;
    p.y[1] = b.v;
    p.terminalCount = 2;
    p.choice = p.choice2 = 2;
    Layout(w);
  }
  void AddBuss(int type, PNT at, int net) {
    const int b = Add(type, at.h, at.v + (type == BUSSIN_TYPE ? -15 : -15), type == BUSSIN_TYPE ? "Buss In " : "Buss Out ");
    Part& p = ws.parts[b];
    std::snprintf(p.text2, sizeof p.text2, "N%d", net);
    p.terminalCount = 1;
    p.direction = 2;  // terminal below the box, 15 pixels down
    p.term[0].isInput = type == BUSSIN_TYPE;
    Layout(b);
  }
  // Joins driver (part, pin) to reader (part, pin).
  void Join(bool viaBuss, int driver, int driverPin, int reader, int readerPin) {
    if (viaBuss)
      AddBuss(BUSSOUT_TYPE, Centre(reader, readerPin), driver);
    else
      AddWire(Centre(driver, driverPin), Centre(reader, readerPin));
  }
};

// The network of `gates` gates; returns the switch's index.
void BuildNetwork(Network& n, int gates, bool viaBuss) {
  Rng rng{0x9E3779B97F4A7C15ull};
  n.switchPart = n.Add(SWITCH_TYPE, 60, 60, "Switch ");
  {
    Part& s = n.ws.parts[n.switchPart];
    s.inputCount2 = 1;
    s.terminalCount = 1;
    s.term[0].isOutput = 1;
    n.Layout(n.switchPart);
    if (viaBuss) n.AddBuss(BUSSIN_TYPE, n.Centre(n.switchPart, 0), n.switchPart);
  }
  std::vector<int> gateIndex;
  gateIndex.reserve(static_cast<size_t>(gates));
  int rowConstant = -1;
  constexpr int kTypes[] = {ANDGATE_TYPE, ORGATE_TYPE, XORGATE_TYPE};
  for (int g = 0; g < gates; ++g) {
    const int col = g % kPerRow, row = g / kPerRow;
    const int y = 160 + row * 80;
    if (col == 0) {
      rowConstant = n.Add(CONSTANT_TYPE, 60, y, "Constant ");
      Part& c = n.ws.parts[rowConstant];
      c.setting = 5.0;
      c.terminalCount = 1;
      c.term[0].isOutput = 1;
      n.Layout(rowConstant);
      if (viaBuss) n.AddBuss(BUSSIN_TYPE, n.Centre(rowConstant, 0), rowConstant);
    }
    const bool inverter = rng.Below(6) == 0;
    const int type = inverter ? XORGATE_TYPE : kTypes[rng.Below(3)];
    const int i = n.Add(type, 200 + col * 120, y, "Gate ");
    Part& p = n.ws.parts[i];
    p.inputCount = 2;
    GateSetTerminals(p);
    n.Layout(i);
    const int out = GateOutputPin(p);
    auto pick = [&]() {
      if (g < 4 || rng.Below(512) == 0) return n.switchPart;
      return gateIndex[static_cast<size_t>(g - 1 - rng.Below(g < kLookBack ? g : kLookBack))];
    };
    const int a = pick();
    const int b = inverter || g < 2 ? rowConstant : pick();
    auto pinOf = [&](int d) { return n.ws.parts[d].type == SWITCH_TYPE || n.ws.parts[d].type == CONSTANT_TYPE ? 0 : 2; };
    n.Join(viaBuss, a, pinOf(a), i, 0);
    n.Join(viaBuss, b, pinOf(b), i, 1);
    if (viaBuss) n.AddBuss(BUSSIN_TYPE, n.Centre(i, out), i);
    gateIndex.push_back(i);
  }
  int cap = n.ws.partCount;
  SetPartsCapacity(&n.ws.parts, &cap, n.ws.partCount);
  n.ws.capacity = cap;
  NotePartLinksChanged();
}

void Tick(Network& n) {
  Part* parts = n.ws.parts;
  const int count = n.ws.partCount;
  SwitchToggle(parts, n.switchPart);
  SwitchResetInit(n.win, parts, count, n.switchPart);
  AdvanceParts(n.win, &n.ws, parts, count, 0.01);
}

void RunNetwork(benchmark::State& state, bool viaBuss) {
  Network n;
  BuildNetwork(n, static_cast<int>(state.range(0)), viaBuss);
  n.ws.running = 1;
  RebuildCircuit(n.win);
  Tick(n);  // warm up: first settle of both switch states
  Tick(n);
  const uint64_t before = PropagateCallCount();
  for (auto _ : state) Tick(n);
  const double props = static_cast<double>(PropagateCallCount() - before);
  const double ticks = static_cast<double>(state.iterations());
  state.counters["ticks/s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
  state.counters["props/tick"] = props / ticks;
  state.counters["ns/prop"] =
      benchmark::Counter(props / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["parts"] = n.ws.partCount;
}

void BM_NetworkWired(benchmark::State& state) { RunNetwork(state, false); }
BENCHMARK(BM_NetworkWired)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_NetworkBussed(benchmark::State& state) { RunNetwork(state, true); }
BENCHMARK(BM_NetworkBussed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Arg 0: gates, arg 1: 1 for the bussed network.
void BM_NetworkRebuild(benchmark::State& state) {
  Network n;
  BuildNetwork(n, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) RebuildCircuit(n.win);
  state.counters["parts"] = n.ws.partCount;
}
BENCHMARK(BM_NetworkRebuild)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// One part added to and removed from the 10,000-gate wired network: the
// array grows and shrinks by a record in place (copying its 115 MB at each
// edit took a second here).
void BM_NetworkAddPart(benchmark::State& state) {
  Network n;
  BuildNetwork(n, 10000, false);
  for (auto _ : state) {
    int cap = n.ws.capacity;
    SetPartsCapacity(&n.ws.parts, &cap, n.ws.partCount + 1);
    benchmark::DoNotOptimize(n.ws.parts);
    SetPartsCapacity(&n.ws.parts, &cap, n.ws.partCount);
    n.ws.capacity = cap;
  }
  state.counters["parts"] = n.ws.partCount;
}
BENCHMARK(BM_NetworkAddPart)->Unit(benchmark::kMicrosecond);

// The 100,000-gate wired network saved once per process.
const std::string& NetworkFile() {
  static std::string path;
  if (!path.empty()) return path;
  char tmpl[] = "/tmp/vorlanix-network-bench-XXXXXX";
  const std::string folder = mkdtemp(tmpl) ? tmpl : "/tmp";
  path = folder + "/network.cct";
  static const std::string dir = folder;
  std::atexit([] {
    std::remove(path.c_str());
    rmdir(dir.c_str());
  });
  Network n;
  BuildNetwork(n, 100000, false);
  n.ws.openWorkspaceOption = 1;
  if (!WriteCircuitFile(path.c_str(), &n.ws)) path.clear();
  return path;
}

long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size;
}

void BM_NetworkFileRead(benchmark::State& state) {
  StartBenchToolkit();
  const std::string& path = NetworkFile();
  if (path.empty()) {
    state.SkipWithError("write failed");
    return;
  }
  int32_t read = 0;
  for (auto _ : state) {
    Workspace ws{};
    Part* parts = nullptr;
    int32_t count = 0, capacity = 0;
    if (!OpenCircuitFile(path.c_str(), &parts, &count, &capacity, &ws, 0, 1, nullptr, 1, 1))
      state.SkipWithError("read failed");
    read = count;
    int cap = capacity;
    SetPartsCapacity(&parts, &cap, 0);
    ConfigGroupsRelease(&ws);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FileSize(path));
  state.counters["parts"] = read;
}
BENCHMARK(BM_NetworkFileRead)->Unit(benchmark::kMillisecond);

// File > Open (read, lay out, paint, rebuild and its repaint) into a fresh
// window each time.
void BM_NetworkFileOpen(benchmark::State& state) {
  StartBenchToolkit();
  const std::string& path = NetworkFile();
  if (path.empty()) {
    state.SkipWithError("write failed");
    return;
  }
  // The program's repaint after a rebuild, as a workspace window has it.
  WindowHooksGet().RedrawWorkspace = RedrawWorkspace;
  for (auto _ : state) {
    Network n;
    xvt_test_push_file_answer(FL_OK, path);
    OpenCircuit(n.win, 0);
    if (n.ws.partCount == 0) state.SkipWithError("read failed");
    state.counters["parts"] = n.ws.partCount;
    ConfigGroupsRelease(&n.ws);
  }
  WindowHooksGet().RedrawWorkspace = nullptr;
}
BENCHMARK(BM_NetworkFileOpen)->Unit(benchmark::kMillisecond);

}  // namespace
