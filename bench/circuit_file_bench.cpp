// Writing and reading a circuit of 10,000 parts (gates with three terminals
// and wires with two points), through both readers. Target: under 200 ms
// each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "support/part_symbols.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kParts = 10000;

struct BenchCircuit {
  Workspace ws{};
  std::string folder;
  std::string path;

  BenchCircuit() {
    xvt_test_start();
    char tmpl[] = "/tmp/vorlanix-circuit-bench-XXXXXX";
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    path = folder + "/bench.cct";
    ws.openWorkspaceOption = 1;
    ws.twoDViewCoordinates = 1;
    ws.canvasWidth = ws.canvasHeight = 10000;
    int cap = 0;
    SetPartsCapacity(&ws.parts, &cap, kParts);
    ws.capacity = cap;
    const int gate = PartTypeFromSymbol("ANDGATE");
    const int wire = PartTypeFromSymbol("WIRE2");
    for (int i = 0; i < kParts; ++i) {
      InitPart(ws.parts, i);
      Part& p = ws.parts[i];
      const bool isWire = i % 2 == 1;
      p.type = isWire ? wire : gate;
      p.pointCount = isWire ? 2 : 1;
      for (int k = 0; k < p.pointCount; ++k) {
        p.x[k] = (i % 100) * 60 + k * 20;
        p.y[k] = (i / 100) * 60;
      }
      std::snprintf(p.name, sizeof p.name, "%s %d", isWire ? "Wire" : "AND Gate", i);
      p.setting = i * 0.25;
      p.terminalCount = isWire ? 2 : 3;
      for (int t = 0; t < p.terminalCount; ++t) {
        p.term[t].isOutput = t == p.terminalCount - 1;
        p.term[t].isInput = !p.term[t].isOutput;
        p.term[t].driverPart = -1;
        p.term[t].driverPin = -1;
      }
      if (isWire) {
        p.term[0].driven = 1;
        p.term[0].driverPart = i - 1;
        p.term[0].driverPin = 2;
      }
      p.colors[0] = 0x01FF0000;
    }
    ws.partCount = kParts;
  }
  ~BenchCircuit() {
    int cap = ws.capacity;
    SetPartsCapacity(&ws.parts, &cap, 0);
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
};

BenchCircuit& Circuit() {
  static BenchCircuit circuit;
  return circuit;
}

void BM_WriteCircuitFile(benchmark::State& state) {
  BenchCircuit& c = Circuit();
  for (auto _ : state) {
    if (!WriteCircuitFile(c.path.c_str(), &c.ws)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteCircuitFile)->Unit(benchmark::kMillisecond);

void ReadBack(benchmark::State& state, int16_t tableReader) {
  BenchCircuit& c = Circuit();
  if (!WriteCircuitFile(c.path.c_str(), &c.ws)) state.SkipWithError("write failed");
  for (auto _ : state) {
    Workspace ws{};
    Part* parts = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    if (!OpenCircuitFile(c.path.c_str(), &parts, &count, &capacity, &ws, 0, 1, nullptr,
                         tableReader, 1) ||
        count != kParts)
      state.SkipWithError("read failed");
    int cap = capacity;
    SetPartsCapacity(&parts, &cap, 0);
    ConfigGroupsRelease(&ws);
  }
}

void BM_ReadCircuitTables(benchmark::State& state) { ReadBack(state, 1); }
BENCHMARK(BM_ReadCircuitTables)->Unit(benchmark::kMillisecond);

void BM_ReadCircuitElements(benchmark::State& state) { ReadBack(state, 0); }
BENCHMARK(BM_ReadCircuitElements)->Unit(benchmark::kMillisecond);

}  // namespace
