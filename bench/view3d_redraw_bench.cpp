// A 3D View with 1,000 lit spheres (16 latitude rings, 32 meridians each)
// rendered offscreen: frames per second of a full render with the parts'
// drawings reused, of one where every sphere moves, and the cost of a
// tick's refresh when nothing changed (the View is not dirty: no render).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view3d/gl_offscreen.h"
#include "view3d/view3d.h"

namespace {

// Builds a workspace of n sphere parts, each with fixed settings and pin values, for the three 3D
// View benchmarks below.
struct Scene {
  Workspace ws{};
  PIXMAP desk = nullptr;

  explicit Scene(int n) {
    xvt_test_start(nullptr);
    InitPartClasses();
    ArrayListInit();
    InitWorkspaceData(&ws);
    desk = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 64, 64, nullptr);
    xvt_vobj_set_data(desk, &ws);
    ws.autoCalculate = 1;
    for (int k = 0; k < n; ++k) {
      PartClassOf(THREEDSPHERE_TYPE).Create(desk, 0);
      Part& p = ws.parts[ws.partCount - 1];
      p.shorts[0] = 16;
      p.shorts[1] = 32;
      p.choice = 1;  // lit fill, no wireframe
      p.choice2 = 0;
      p.colors[1] = 0x0BFFFFFF;  // white
      p.shorts[2] = 0;
      // Pins 1 to 3 take k's three decimal digits d, each as 40d - 180. So 1,000 spheres fill a 10
      // by 10 by 10 grid from -180 to 180, and k = 123 gets -60, -100 and -140.
      const double v[8] = {-1.0, 40.0 * (k % 10) - 180, 40.0 * (k / 10 % 10) - 180, 40.0 * (k / 100) - 180,
                           30.0, 30.0, 30.0, 0.0};
      for (int pin = 0; pin < 8; ++pin) p.term[pin].value = v[pin];
      p.hasValue = 1;
    }
    ws.mouseMode = MOUSE_IDLE;
  }
  ~Scene() {
    View3DResetForTests();
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
    xvt_pmap_destroy(desk);
  }
};

void BM_View3DFullRender(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  if (!GLOffscreenBegin(300, 300)) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  Render3DScene(scene.ws.parts, scene.ws.partCount, 300, 300);
  // The first frame is read back and its non-black pixels are counted. Fewer than 1% of 90,000
  // (900 pixels) means nothing was drawn, and the benchmark stops.
  std::vector<uint8_t> rgb;
  GLOffscreenReadRgb(300, 300, &rgb);
  int lit = 0;
  for (size_t k = 0; k < rgb.size(); k += 3) lit += rgb[k] + rgb[k + 1] + rgb[k + 2] > 0;
  if (lit < 300 * 300 / 100) {
    state.SkipWithError("the spheres were not drawn");
    return;
  }
  Render3DScene(scene.ws.parts, scene.ws.partCount, 300, 300);  // the drawings are kept from here on
  for (auto _ : state) {
    // glFinish makes each frame's time include the completed GL work, not only the submission of
    // commands.
    Render3DScene(scene.ws.parts, scene.ws.partCount, 300, 300);
    glFinish();
  }
  state.counters["lit_pixels"] = lit;
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_View3DFullRender)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every sphere moves each frame: no drawing can be reused.
void BM_View3DFullRenderAllMoving(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  if (!GLOffscreenBegin(300, 300)) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  double shift = 0.0;
  for (auto _ : state) {
    // shift steps 0.5, 1.0 up to 10.5 and then back to 0, a cycle of 22 frames, so every frame
    // differs from the one before.
    shift = shift > 10.0 ? 0.0 : shift + 0.5;
    // All spheres get the same pin 3 value, so every one of them changes on every frame.
    for (int i = 0; i < scene.ws.partCount; ++i) scene.ws.parts[i].term[3].value = shift;
    Render3DScene(scene.ws.parts, scene.ws.partCount, 300, 300);
    glFinish();
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_View3DFullRenderAllMoving)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_View3DRefreshNothingChanged(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Open3DView(scene.desk);
  // One refresh before renderCount is read takes the render owed to the newly opened View, so the
  // timed refreshes start from a View that needs no render.
  Refresh3DView(scene.desk);
  const uint64_t renders = View3DRuntimeGet().renderCount;
  for (auto _ : state) Refresh3DView(scene.desk);
  if (View3DRuntimeGet().renderCount != renders) state.SkipWithError("a clean View rendered");
}
// No unit is set, so times are reported in the library's default of nanoseconds.
BENCHMARK(BM_View3DRefreshNothingChanged)->Arg(1000);

}  // namespace
