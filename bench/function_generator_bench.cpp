// The Function Generator in cubic-spline mode over the largest table a .fun
// file holds (100 points): one propagation per tick with a new scalar input,
// and one with a 1,000-cell array input looked up cell by cell. The spline
// is cached per table, so a tick costs the lookups, not a rebuild.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "parts/control/function_generator.h"
#include "parts/control/point_table.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

namespace fs = std::filesystem;

struct Funcgen {
  fs::path folder, previous;
  std::vector<Part> parts;

  Funcgen() {
    xvt_test_start(nullptr);
    ArrayListInit();
    InitPartClasses();
    previous = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "vorlanix-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) folder = tmpl;
    fs::current_path(folder);
    InitDirectories();
    PointTable t;
    t.count = POINT_TABLE_MAX;
    for (int k = 0; k < t.count; ++k) {
      t.input[k] = k * 0.1;
      t.output[k] = std::sin(k * 0.1) + 0.1 * k;
    }
    std::snprintf(t.fileName, sizeof t.fileName, "bench.fun");
    WritePointTable(t);
    LoadPointTables(true);
    parts.resize(2);
    InitPart(parts.data(), 0);
    InitPart(parts.data(), 1);
    parts[0].terminalCount = 1;
    parts[0].term[0].isOutput = 1;
    parts[0].hasValue = 1;
    Part& g = parts[1];
    g.type = FUNCGEN_TYPE;
    std::snprintf(g.name, sizeof g.name, "bench.fun");
    g.choice = POINT_SHAPE_SPLINE;
    g.choice2 = POINT_REPEAT_NONE;
    g.terminalCount = 2;
    g.term[0].isInput = 1;
    g.term[1].isOutput = 1;
    g.term[0].driven = 1;
    g.term[0].driverPart = 0;
    g.term[0].driverPin = 0;
  }
  ~Funcgen() {
    ArrayFreePartArrays(parts.data(), 1);
    PointTablesForget();
    std::error_code ec;
    fs::current_path(previous, ec);
    fs::remove_all(folder, ec);
  }
  bool Ready() const { return FindPointTable("bench.fun") != nullptr; }
  void Tick(double input) {
    parts[0].term[0].value = input;
    FunctionGeneratorPropagate(nullptr, parts.data(), 2, 1);
  }
};

void BM_FuncgenSplineScalarPerTick(benchmark::State& state) {
  Funcgen f;
  if (!f.Ready()) {
    state.SkipWithError("the table did not load");
    return;
  }
  double x = 0.0;
  for (auto _ : state) {
    x = x < 9.8 ? x + 0.0123 : 0.0;
    f.Tick(x);
    benchmark::DoNotOptimize(f.parts[1].term[1].value);
  }
}
BENCHMARK(BM_FuncgenSplineScalarPerTick);

void BM_FuncgenSplineArrayPerTick(benchmark::State& state) {
  Funcgen f;
  if (!f.Ready()) {
    state.SkipWithError("the table did not load");
    return;
  }
  const int32_t sizes[1] = {1000};
  const int t = ArrayNew(1, 1, sizes, "D");
  for (int e = 0; e < 1000; ++e) ArraySetValue(t, e, 0, e * 0.0099);
  ArrayChanged(t);
  const double id = ArrayRecordAt(t).id;
  f.Tick(id);
  if (!IsArray(f.parts[1].term[1].value)) {
    state.SkipWithError("no array came out");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    // A changed cell each tick, as a live array input would bring.
    ArraySetValue(t, round % 1000, 0, (round % 980) * 0.01);
    ArrayChanged(t);
    ++round;
    f.Tick(id);
    benchmark::DoNotOptimize(f.parts[1].term[1].value);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FuncgenSplineArrayPerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
