// A chain of 100 array shells (Array Mirror) passing a 10^5-cell array: per
// tick the source array gets new contents under the same id and the first
// shell propagates, the settle loop carrying the change down the chain
// (the work of one clock tick of such a workspace).
#include <benchmark/benchmark.h>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

struct Chain {
  Workspace ws{};
  PIXMAP pm = nullptr;
  int table = -1;
  int tick = 0;

  Chain(int shells, int cells) {
    xvt_test_start(nullptr);
    ArrayListInit();
    InitPartClasses();
    InitWorkspaceData(&ws);
    ws.autoCalculate = 1;
    ws.canvasWidth = ws.canvasHeight = 50000;
    pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 200, 200, nullptr);
    xvt_vobj_set_data(pm, &ws);
    SetPartsCapacity(&ws.parts, &ws.capacity, 1);
    InitPart(ws.parts, 0);
    const int32_t sizes[1] = {cells};
    table = ArrayNew(1, 1, sizes, "D");
    Part& src = ws.parts[0];
    src.type = 22;
    src.pointCount = 1;
    src.terminalCount = 1;
    src.term[0].isOutput = 1;
    src.hasValue = 1;
    src.term[0].value = ArrayRecordAt(table).id;
    ws.partCount = 1;
    for (int k = 0; k < shells; ++k) {
      const int i = ws.partCount;
      PartClassOf(ARRAYMIRROR_TYPE).Create(pm, 0);
      Part& p = ws.parts[i];
      p.x[0] = 100 + k * 90;
      p.y[0] = 100;
      p.selected = 0;
      p.term[0].driven = 1;
      p.term[0].driverPart = i - 1;
      p.term[0].driverPin = i == 1 ? 0 : 1;
    }
    ws.mouseMode = MOUSE_IDLE;
    ws.heldPart = -1;
    Step();  // the shells make their arrays once; ticks reuse them
  }
  ~Chain() {
    xvt_pmap_destroy(pm);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
  void Step() {
    ++tick;
    double* cells = ArrayParameterDataAs<double>(table, 0);
    cells[tick % ArrayElementCountAt(table)] = tick;
    ArrayChanged(table);
    PropagatePart(nullptr, ws.parts, ws.partCount, 1);
  }
};

void ShellChainTick(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)), 100000);
  for (auto _ : state) chain.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ShellChainTick)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
