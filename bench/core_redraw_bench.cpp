// Workspace redraw: the full redraw of 1,000 and 10,000 parts into an
// off-screen pixmap, and a redraw limited to a small rectangle, where the
// grid over part bounds keeps the cost to the parts near it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/buss_part.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/wire.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;

// A workspace of n parts (Buss Ins and wires, every tenth a wire) spread
// over a canvas 40 parts wide, drawn into a pixmap that carries it.
struct Scene {
  Workspace ws{};
  PIXMAP pm = nullptr;
  explicit Scene(int n) {
    xvt_test_start(nullptr);
    InitPartClasses();
    InitWorkspaceData(&ws);
    ws.clientWidth = kWidth;
    ws.clientHeight = kHeight;
    ws.canvasWidth = ws.canvasHeight = 50000;
    SetPartsCapacity(&ws.parts, &ws.capacity, n);
    for (int i = 0; i < n; ++i) {
      InitPart(ws.parts, i);
      Part& p = ws.parts[i];
      const int x = 60 + (i % 40) * 60, y = 40 + (i / 40) * 50;
      if (i % 10 == 9) {
        p.type = WIRE_TYPE;
        p.pointCount = 2;
        p.terminalCount = 2;
        p.x[0] = x - 20;
        p.y[0] = y;
        p.x[1] = x + 20;
        p.y[1] = y + 20;
        p.choice = 1;
        p.choice2 = 2;
      } else {
        p.type = 318;
        p.pointCount = 1;
        p.terminalCount = 1;
        p.x[0] = x;
        p.y[0] = y;
        std::memcpy(p.text2, "AAA", 4);
        p.direction = 2;
        p.term[0].isInput = 1;
      }
    }
    ws.partCount = n;
    pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, kWidth, kHeight, nullptr);
    xvt_vobj_set_data(pm, &ws);
    DrawAllParts(pm, true, nullptr);  // lays every part out once
  }
  ~Scene() {
    ForgetRedrawIndex(&ws);
    xvt_pmap_destroy(pm);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
};

void FullRedraw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xvt_dwin_clear(scene.pm, COLOR_WHITE);
    DrawAllParts(scene.pm, true, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FullRedraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void ClippedRedraw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const RCT clip{200, 300, 260, 380};
  for (auto _ : state) DrawAllParts(scene.pm, true, &clip);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClippedRedraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
