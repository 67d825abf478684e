// Writing and reading a circuit of 10,000 parts (gates with three terminals
// and wires with two points), through both readers. Target: under 200 ms
// each. The refusal of inner circuits that fan out (two of the next per
// file, 41 files; eight per file, six deep): within a few seconds and a few
// hundred MB, with what the load read as counters. And a 1 MB file of the
// shapes that cost most per byte (gates, gates with wired terminals, long
// notes, empty part elements): read or refused within 5 s and 400 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_parts.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "support/part_symbols.h"
#include "toolkit/xvt_test.h"

namespace {

// Even indices become gates and odd ones wires, so the file holds 5,000 of each.
constexpr int kParts = 10000;

// Built once and shared through Circuit(); it owns the workspace's parts array and a scratch
// folder, and its destructor removes both the file and the folder.
struct BenchCircuit {
  Workspace ws{};
  std::string folder;
  std::string path;

  BenchCircuit() {
    xvt_test_start();
    char tmpl[] = "/tmp/vorlanix-circuit-bench-XXXXXX";
    // mkdtemp fills in the X's of tmpl in place, so on success folder names the new directory; if
    // it fails, the file goes straight into /tmp.
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    path = folder + "/bench.cct";
    ws.openWorkspaceOption = 1;
    ws.twoDViewCoordinates = 1;
    ws.canvasWidth = ws.canvasHeight = 10000;
    int cap = 0;
    // ws.capacity takes the capacity the call reports back in cap, and the destructor frees with
    // that same value.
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
        // Parts sit on a grid 100 wide and 60 px apart: part 205 is at (300, 120), and a wire's
        // second point lies 20 px right of its first.
        p.x[k] = (i % 100) * 60 + k * 20;
        p.y[k] = (i / 100) * 60;
      }
      std::snprintf(p.name, sizeof p.name, "%s %d", isWire ? "Wire" : "AND Gate", i);
      p.setting = i * 0.25;
      p.terminalCount = isWire ? 2 : 3;
      for (int t = 0; t < p.terminalCount; ++t) {
        // The last terminal is the only output: a gate has inputs on pins 0 and 1 and its output
        // on 2, and a wire has its input on 0 and its output on 1.
        p.term[t].isOutput = t == p.terminalCount - 1;
        p.term[t].isInput = !p.term[t].isOutput;
        // -1 marks an undriven terminal; only the wires overwrite it below.
        p.term[t].driverPart = -1;
        p.term[t].driverPin = -1;
      }
      if (isWire) {
        p.term[0].driven = 1;
        // A wire always has an odd index, so i - 1 is always a gate, and pin 2 is that gate's
        // output; each wire therefore adds one cross-reference to the file.
        p.term[0].driverPart = i - 1;
        p.term[0].driverPin = 2;
      }
      p.colors[0] = 0x01FF0000;
    }
    ws.partCount = kParts;
  }
  // Frees the parts through a local copy of the capacity, then deletes the written file and the
  // scratch folder.
  ~BenchCircuit() {
    int cap = ws.capacity;
    SetPartsCapacity(&ws.parts, &cap, 0);
    std::remove(path.c_str());
    rmdir(folder.c_str());
  }
};

BenchCircuit& Circuit() {
  // Function-local static: the first benchmark that asks builds the 10,000 parts, and every later
  // one reuses them, so building is never timed.
  static BenchCircuit circuit;
  return circuit;
}

void BM_WriteCircuitFile(benchmark::State& state) {
  BenchCircuit& c = Circuit();
  for (auto _ : state) {
    // Every iteration writes the whole workspace to the same path; a failed write marks the run
    // with an error.
    if (!WriteCircuitFile(c.path.c_str(), &c.ws)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteCircuitFile)->Unit(benchmark::kMillisecond);

// Writes the file once, outside the timed loop. Each iteration then opens it into a fresh, empty
// workspace and parts array and frees both again. tableReader selects the reader: 1 for
// BM_ReadCircuitTables, 0 for BM_ReadCircuitElements.
void ReadBack(benchmark::State& state, int16_t tableReader) {
  BenchCircuit& c = Circuit();
  if (!WriteCircuitFile(c.path.c_str(), &c.ws)) state.SkipWithError("write failed");
  for (auto _ : state) {
    Workspace ws{};
    Part* parts = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // The read counts as failed if the open reports failure or if the part count differs from the
    // number written.
    if (!OpenCircuitFile(c.path.c_str(), &parts, &count, &capacity, &ws, 0, 1, nullptr,
                         tableReader, 1) ||
        count != kParts)
      state.SkipWithError("read failed");
    // Freeing inside the loop keeps memory flat across iterations, and the release is timed along
    // with the read.
    int cap = capacity;
    SetPartsCapacity(&parts, &cap, 0);
    ConfigGroupsRelease(&ws);
  }
}

void BM_ReadCircuitTables(benchmark::State& state) { ReadBack(state, 1); }
BENCHMARK(BM_ReadCircuitTables)->Unit(benchmark::kMillisecond);

void BM_ReadCircuitElements(benchmark::State& state) { ReadBack(state, 0); }
BENCHMARK(BM_ReadCircuitElements)->Unit(benchmark::kMillisecond);

// Files of `fan` inner circuits of the next, `depth` deep, the last of
// gates, in the Circuits folder of a scratch start-up folder.
std::string WriteFanOut(int fan, int depth) {
  char folder[] = "/tmp/vorlanix-fanout-bench-XXXXXX";
  // Any failure returns an empty string, which the caller reports as no scratch folder. On success
  // the process's working directory stays in the scratch folder.
  if (!mkdtemp(folder) || chdir(folder) != 0 || !InitDirectories()) return "";
  const int gate = PartTypeFromSymbol("ANDGATE");
  const int ic = PartTypeFromSymbol("INTEGCKT");
  // Files are written from the deepest level up. Level depth holds plain gates, and every
  // shallower level's parts name the next file, f<level+1>.cct. With fan 2 and depth 40, that runs
  // from f40.cct (gates) up to f0.cct, 41 files.
  for (int level = depth; level >= 0; --level) {
    Workspace ws{};
    ws.openWorkspaceOption = 1;
    ws.twoDViewCoordinates = 1;
    int cap = 0;
    SetPartsCapacity(&ws.parts, &cap, fan);
    ws.capacity = cap;
    for (int k = 0; k < fan; ++k) {
      InitPart(ws.parts, k);
      Part& p = ws.parts[k];
      p.type = level == depth ? gate : ic;
      p.pointCount = 1;
      p.x[0] = p.y[0] = 10 * k;
      if (level < depth) std::snprintf(p.name, sizeof p.name, "f%d.cct", level + 1);
    }
    ws.partCount = fan;
    char name[32];
    std::snprintf(name, sizeof name, "f%d.cct", level);
    const bool written = WriteCircuitFile((FolderPath(FOLDER_CIRCUITS) / name).c_str(), &ws);
    // The array is freed before the write result is checked, so an early return leaves nothing
    // allocated.
    SetPartsCapacity(&ws.parts, &cap, 0);
    if (!written) return "";
  }
  return "f0.cct";
}

void BM_RefuseFanOut(benchmark::State& state) {
  xvt_test_start();
  // range(0) is the fan-out and range(1) the depth.
  const std::string top = WriteFanOut(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (top.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    Workspace ws{};
    Part* parts = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // Passes only when the open returns false and the last load result is LOAD_REFUSED; a load
    // that succeeds or fails in some other way marks an error.
    if (OpenCircuitFile(top.c_str(), &parts, &count, &capacity, &ws, 1, 1, nullptr, 1, 0) ||
        LastCircuitLoadResult() != LOAD_REFUSED)
      state.SkipWithError("the load was not refused");
    int cap = capacity;
    SetPartsCapacity(&parts, &cap, 0);
    xvt_test_clear_messages();
  }
  // These are the stats of the last refused load: how much of the inner circuits it read before
  // refusing.
  const CircuitLoadStats read = LastCircuitLoadStats();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["inner_circuits"] = static_cast<double>(read.innerCircuits);
  state.counters["inner_bytes"] = static_cast<double>(read.innerBytes);
  state.counters["inner_parts"] = static_cast<double>(read.innerParts);
  // ru_maxrss is in kilobytes on Linux, so this is MB. It is the peak of the whole process,
  // earlier benchmarks included.
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RefuseFanOut)->Args({2, 40})->Args({8, 6})->Unit(benchmark::kMillisecond)->Iterations(3);

// About 1 MB of one part element repeated, in a document with a valid CRC.
std::string WriteMegabyteCircuit(int shape) {
  char folder[] = "/tmp/vorlanix-megabyte-bench-XXXXXX";
  if (!mkdtemp(folder)) return "";
  std::string part;
  // Shape 0 is a bare gate, 1 a gate with two driven inputs and an output, 3 an empty part
  // element, and 2 (the default) a note with a 1,000-character comment.
  switch (shape) {
    case 0: part = "<part>\n<type>ANDGATE</type>\n<point x=\"1\" y=\"1\" />\n</part>\n"; break;
    case 1:
      part = "<part>\n<type>ANDGATE</type>\n<point x=\"1\" y=\"1\" />\n";
      for (int t = 0; t < 2; ++t)
        part += "<terminal>\n<isInput>true</isInput>\n<driven>true</driven>\n<driverPart>0</driverPart>\n"
                "<driverPin>2</driverPin>\n</terminal>\n";
      part += "<terminal>\n<isOutput>true</isOutput>\n</terminal>\n</part>\n";
      break;
    case 3: part = "<part>\n</part>\n"; break;
    default:
      part = "<part>\n<type>NOTE</type>\n<comment>" + std::string(1000, 'n') +
             "</comment>\n<point x=\"1\" y=\"1\" />\n</part>\n";
  }
  std::string parts;
  while (sizeof kBenchCircuitHead - 1 + parts.size() + part.size() < (1u << 20) - 16) parts += part;
  const std::string path = std::string(folder) + "/megabyte.cct";
  return WriteBenchCircuit(path, parts) ? path : "";
}

void BM_ReadMegabyteCircuit(benchmark::State& state) {
  xvt_test_start();
  const std::string path = WriteMegabyteCircuit(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("no scratch file");
    return;
  }
  int32_t read = 0;
  for (auto _ : state) {
    Workspace ws{};
    Part* parts = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // range(1), the tables argument, selects the reader.
    const bool loaded = OpenCircuitFile(path.c_str(), &parts, &count, &capacity, &ws, 0, 1, nullptr,
                                        static_cast<int16_t>(state.range(1)), 1);
    // Only the last iteration's result reaches the counter.
    read = loaded ? count : -1;  // -1: refused
    int cap = capacity;
    SetPartsCapacity(&parts, &cap, 0);
    ConfigGroupsRelease(&ws);
    xvt_test_clear_messages();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["parts"] = read;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::remove(path.c_str());
  // The folder is found by cutting the path at its last slash.
  rmdir(std::string(path, 0, path.rfind('/')).c_str());
}
// Eight cases, four shapes by two readers, with two iterations each.
BENCHMARK(BM_ReadMegabyteCircuit)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"shape", "tables"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
