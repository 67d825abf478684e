// A 16-pen Strip chart Recorder at 1,000 ticks per second of simulated time
// (dt = 1 ms), every pen moving at every tick, at paper half-widths from 61
// to 4,000 pixels. The paper is a ring of columns, so a tick's cost should
// not grow with the width; the redraw (two blits of the paper) does.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "parts/display/display_parts.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kPens = 16;

struct Recorder {
  Workspace ws{};
  PIXMAP window = nullptr;
  int chart = 0;
  long tick = 0;

  Recorder(int halfWidth, double speed) {
    xvt_test_start(nullptr);
    InitPartClasses();
    InitWorkspaceData(&ws);
    ws.clientWidth = ws.clientHeight = 9000;
    ws.canvasWidth = ws.canvasHeight = 50000;
    window = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 2 * halfWidth + 400, 400, nullptr);
    xvt_vobj_set_data(window, &ws);
    SetPartsCapacity(&ws.parts, &ws.capacity, kPens + 1);
    for (int s = 0; s < kPens; ++s) {
      InitPart(ws.parts, s);
      Part& p = ws.parts[s];
      p.type = 200;
      p.pointCount = 1;
      p.x[0] = p.y[0] = -1000;
      p.terminalCount = 1;
      p.term[0].isOutput = 1;
      p.hasValue = 1;
    }
    ws.partCount = kPens;
    StripChartRecorderCreate(window, kPens);
    chart = ws.partCount - 1;
    Part& p = ws.parts[chart];
    p.x[0] = halfWidth + 150;
    p.y[0] = 200;
    p.multiplier = speed;
    p.choice = halfWidth;
    p.choice2 = 100;
    xvt_pmap_destroy(p.pixmap);
    p.pixmap = nullptr;
    StripChartRecorderRebuildPixmap(window, chart);
    for (int k = 0; k < kPens; ++k) {
      p.term[k].driven = 1;
      p.term[k].driverPart = k;
      p.term[k].driverPin = 0;
    }
    ws.mouseMode = MOUSE_IDLE;
    ws.heldPart = -1;
    StripChartRecorderResetAll(window);
    StripChartRecorderPropagate(nullptr, ws.parts, ws.partCount, chart);
  }
  ~Recorder() {
    xvt_pmap_destroy(window);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
  void Tick() {
    ++tick;
    for (int k = 0; k < kPens; ++k) ws.parts[k].term[0].value = 9.0 * std::sin(tick * 0.01 * (k + 1));
    StripChartRecorderTick(nullptr, &ws, ws.parts, ws.partCount, chart, 0.001);
  }
};

// Speed 300 moves the paper a column every 5.5 ms: one tick in five or six
// scrolls, as at the top speed.
void RecorderTick(benchmark::State& state) {
  Recorder r(static_cast<int>(state.range(0)), 300.0);
  for (auto _ : state) r.Tick();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RecorderTick)->Arg(61)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Large simulated steps: each tick moves the paper about eleven columns.
void RecorderTickSeveralColumns(benchmark::State& state) {
  Recorder r(static_cast<int>(state.range(0)), 300.0);
  for (auto _ : state) {
    ++r.tick;
    for (int k = 0; k < kPens; ++k) r.ws.parts[k].term[0].value = 9.0 * std::sin(r.tick * 0.1 * (k + 1));
    StripChartRecorderTick(nullptr, &r.ws, r.ws.parts, r.ws.partCount, r.chart, 0.06);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RecorderTickSeveralColumns)->Arg(61)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A tick and the part drawn on its window.
void RecorderTickAndRedraw(benchmark::State& state) {
  Recorder r(static_cast<int>(state.range(0)), 300.0);
  for (auto _ : state) {
    r.Tick();
    StripChartRecorderDraw(r.window, r.chart, nullptr);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RecorderTickAndRedraw)->Arg(61)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
