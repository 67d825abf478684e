// The simulation scene in the 3D View, rendered offscreen: 1,000 cars
// driving over a network of 40 curved roads with signal lights, barriers and
// gates. Frames per second when every car moves each frame (the road bands
// must be reused: a rebuild is an error), and the cost of a tick's refresh
// when nothing moved (the scene's signature only, no render).
#include <benchmark/benchmark.h>

#include "bench_parts.h"

#include <GL/gl.h>

#include <cstdint>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "sim/sim.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view3d/gl_offscreen.h"
#include "view3d/scene3d.h"
#include "view3d/view3d.h"

namespace {

// Builds one workspace with 40 roads, 20 each of traffic icons, barriers and gates, then the
// requested number of cars on the road rows.
struct Traffic {
  Workspace ws{};
  PIXMAP desk = nullptr;

  Part& Add(int type, int x, int y) { return AddBenchPart(ws, type, x, y); }

  explicit Traffic(int cars) {
    xvt_test_start(nullptr);
    InitPartClasses();
    ArrayListInit();
    InitWorkspaceData(&ws);
    ws.canvasWidth = ws.canvasHeight = 3000;
    desk = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 64, 64, nullptr);
    xvt_vobj_set_data(desk, &ws);
    for (int r = 0; r < 40; ++r) {
      Part& road = Add(SIM_ROAD, 100, 100 + 70 * r);
      road.pointCount = 4;
      // Road r starts at y = 100 + 70r, and its later points sit at x = 1000, 1900 and 2800 with y
      // offsets of +40, -30 and +40.
      for (int k = 1; k < 4; ++k) {
        road.x[k] = 100 + 900 * k;
        road.y[k] = road.y[0] + (k % 2 ? 40 : -30);
      }
      road.setting2 = 34.0;
      road.colors[0] = 0x05FF00FF;
    }
    for (int k = 0; k < 20; ++k) {
      // k % 4 cycles the value 5.0 over pins 0, 2, 4 and 6 of the traffic icons.
      Add(SIM_TRAFFIC_ICON, 500 + 100 * k, 1500).term[2 * (k % 4)].value = 5.0;
      Part& b = Add(SIM_BARRIER, 400 + 100 * k, 1200);
      b.setting = 20.0;
      b.colors[0] = 0x06FFFF00;
      Add(SIM_GATE_ICON, 450 + 100 * k, 1800).state[GATE_ARM_ANGLE] = 0.05 * k;
    }
    for (int k = 0; k < cars; ++k) {
      // Odd k gives analog cars and even k digital ones. For example, k = 41 is placed at x = 202,
      // y = 170, the start row of road 1.
      Part& c = Add(k % 2 ? SIM_ANALOG_CAR_ICON : SIM_DIGITAL_CAR_ICON, 120 + 2 * (k % 1000), 100 + 70 * (k % 40));
      c.setting = 1.5707963267948966;
      c.term[3].value = 5.0;
      c.state[CAR_STEER_ANGLE] = 0.1;
    }
    ws.mouseMode = MOUSE_IDLE;
  }
  ~Traffic() {
    View3DResetForTests();
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    xvt_pmap_destroy(desk);
  }
};

void BM_Scene3DTrafficAllCarsMoving(benchmark::State& state) {
  Traffic t(static_cast<int>(state.range(0)));
  if (!GLOffscreenBegin(300, 300)) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  // The first render is taken before Scene3DRoadBuilds is read, so building the road bands once is
  // not counted as a rebuild.
  Render3DScene(t.ws.parts, t.ws.partCount, 300, 300, &t.ws);
  const uint64_t builds = Scene3DRoadBuilds();
  int step = 0;
  for (auto _ : state) {
    // step runs 1 to 49 and then 0. Cars move +1 on 49 frames and -49 on the 50th, so across each
    // cycle of 50 frames they return to where they started.
    step = (step + 1) % 50;
    for (int i = 0; i < t.ws.partCount; ++i)
      if (SimIsCarIcon(t.ws.parts[i].type)) t.ws.parts[i].x[0] += step ? 1 : -49;
    Render3DScene(t.ws.parts, t.ws.partCount, 300, 300, &t.ws);
    // glFinish waits for the GL work to complete, so each iteration's time includes the drawing
    // itself.
    glFinish();
  }
  // The build count is compared only after the loop, so any rebuild during the timed frames marks
  // the run as an error.
  if (Scene3DRoadBuilds() != builds) state.SkipWithError("road bands were built again");
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Scene3DTrafficAllCarsMoving)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Scene3DRefreshNothingMoved(benchmark::State& state) {
  Traffic t(static_cast<int>(state.range(0)));
  // Open3DView and Render3DView come before renderCount is read, so the loop starts from an
  // already rendered scene and any further render means a refresh did more than compare the
  // signature.
  Open3DView(t.desk);
  Render3DView();
  const uint64_t renders = View3DRuntimeGet().renderCount;
  for (auto _ : state) Refresh3DView(t.desk);
  if (View3DRuntimeGet().renderCount != renders) state.SkipWithError("a still scene rendered");
}
BENCHMARK(BM_Scene3DRefreshNothingMoved)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
