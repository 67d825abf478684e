// Display parts whose values change every tick: 1,000 Analog Meters,
// Segment Displays and Stepper Motors, each reading one of three sources
// that change at every step, propagated and then redrawn in full into an
// off-screen pixmap (the work of one clock tick of such a workspace).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "parts/display/display_parts.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kWidth = 2400;
constexpr int kHeight = 1600;
constexpr int kSources = 6;  // meter, bar, and four coils

struct Scene {
  Workspace ws{};
  PIXMAP pm = nullptr;
  int displays = 0;
  int tick = 0;

  explicit Scene(int n) : displays(n) {
    xvt_test_start(nullptr);
    InitPartClasses();
    InitWorkspaceData(&ws);
    ws.clientWidth = kWidth;
    ws.clientHeight = kHeight;
    ws.canvasWidth = ws.canvasHeight = 50000;
    pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, kWidth, kHeight, nullptr);
    xvt_vobj_set_data(pm, &ws);
    SetPartsCapacity(&ws.parts, &ws.capacity, kSources + n);
    for (int s = 0; s < kSources; ++s) {
      InitPart(ws.parts, s);
      Part& p = ws.parts[s];
      p.type = 200;
      p.pointCount = 1;
      p.x[0] = -1000;
      p.y[0] = -1000;
      p.terminalCount = 1;
      p.term[0].isOutput = 1;
      p.hasValue = 1;
    }
    ws.partCount = kSources;
    for (int k = 0; k < n; ++k) {
      const int i = ws.partCount;
      switch (k % 3) {
        case 0: AnalogMeterCreate(pm, 0); break;
        case 1: SegmentDisplayCreate(pm, 0); break;
        default: StepperMotorCreate(pm, 0); break;
      }
      Part& p = ws.parts[i];
      p.x[0] = 80 + (k % 30) * 80;
      p.y[0] = 80 + (k / 30) * 48;
      p.selected = 0;
      const int pins = k % 3 == 2 ? 4 : 1;
      for (int pin = 0; pin < pins; ++pin) {
        p.term[pin].driven = 1;
        p.term[pin].driverPart = k % 3 == 0 ? 0 : k % 3 == 1 ? 1 : 2 + pin;
        p.term[pin].driverPin = 0;
      }
    }
    ws.mouseMode = MOUSE_IDLE;
    ws.heldPart = -1;
    DrawAllParts(pm, true, nullptr);
  }
  ~Scene() {
    ForgetRedrawIndex(&ws);
    xvt_pmap_destroy(pm);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
  // New source values, and every display part reads them.
  void Step() {
    ++tick;
    ws.parts[0].term[0].value = 10.0 * std::sin(tick * 0.1);
    ws.parts[1].term[0].value = 5.0 + 5.0 * std::sin(tick * 0.07);
    for (int c = 0; c < 4; ++c) ws.parts[2 + c].term[0].value = tick % 4 == c ? 5.0 : 0.0;
    for (int i = kSources; i < ws.partCount; ++i) PropagatePart(nullptr, ws.parts, ws.partCount, i);
  }
};

void TickAndRedraw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Step();
    xvt_dwin_clear(scene.pm, COLOR_WHITE);
    DrawAllParts(scene.pm, true, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickAndRedraw)->Arg(1000)->Unit(benchmark::kMillisecond);

void TickOnly(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
