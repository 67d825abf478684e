// A 2D View with 1,000 moving 2D Rectangles: every simulated tick moves each
// rectangle (its X input changes), propagates it and refreshes the view.
// Coalesced: the propagations only mark the view and the tick's refresh
// redraws it once. Per propagation: the view redrawn after every
// rectangle's propagation, as a redraw per 2D part would cost.
#include <benchmark/benchmark.h>

#include <cmath>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view2d/view2d.h"

namespace {

struct Scene {
  Workspace ws{};
  PIXMAP desk = nullptr;
  int shapes = 0;
  int tick = 0;

  explicit Scene(int n) : shapes(n) {
    xvt_test_start(nullptr);
    InitPartClasses();
    ArrayListInit();
    InitWorkspaceData(&ws);
    desk = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 64, 64, nullptr);
    xvt_vobj_set_data(desk, &ws);
    ws.autoCalculate = 1;
    SetPartsCapacity(&ws.parts, &ws.capacity, 2);
    for (int s = 0; s < 2; ++s) {
      InitPart(ws.parts, s);
      Part& p = ws.parts[s];
      p.type = 200;
      p.terminalCount = 1;
      p.term[0].isOutput = 1;
      p.hasValue = 1;
    }
    ws.parts[0].term[0].value = 0.0;  // the identity transform
    ws.partCount = 2;
    for (int k = 0; k < n; ++k) {
      PartClassOf(TWODRECTANGLE_TYPE).Create(desk, 0);
      Part& p = ws.parts[ws.partCount - 1];
      p.term[8].driven = 1;
      p.term[8].driverPart = 0;
      p.term[3].driven = 1;
      p.term[3].driverPart = 1;
      p.term[4].driven = 1;
      p.term[4].driverPart = 1;
      p.term[5].value = p.term[6].value = 10;
    }
    ws.mouseMode = MOUSE_IDLE;
    Open2DViewWindow(desk, nullptr, 0);
  }
  ~Scene() {
    Close2DViews(desk);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    xvt_pmap_destroy(desk);
  }
  void Step(bool perPropagation) {
    ws.parts[1].term[0].value = 100.0 * std::sin(0.05 * ++tick);
    const PartPropagateFn propagate = PartClassOf(TWODRECTANGLE_TYPE).Propagate;
    for (int i = 2; i < ws.partCount; ++i) {
      propagate(desk, ws.parts, ws.partCount, i);
      if (perPropagation) Redraw2DView(ws.views2d[0]);
    }
    RedrawWholeWindow(ws.views2d[0]);  // the tick's refresh
  }
};

void BM_View2DTickCoalesced(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Step(false);
  state.SetItemsProcessed(state.iterations());
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_View2DTickCoalesced)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_View2DTickRedrawPerPropagation(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Step(true);
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_View2DTickRedrawPerPropagation)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
