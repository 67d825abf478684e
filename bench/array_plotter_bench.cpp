// Array Plotter redraws at its default size: a 10^6-point curve drawn with
// one segment a pixel column against every segment drawn (the naive path),
// a colour patch picture of 10^6 cells (32 parameters of 31,250) and the
// contours of a 500 x 500 grid.
#include <benchmark/benchmark.h>

#include <cmath>

#include "array_bench_store.h"
#include "arrays/element_access.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "parts/arraymath/array_plotter.h"
#include "parts/arraymath/arraymath_parts.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

// Builds one Array Plotter on a 600 x 600 pixmap, fed an array held in part 0 of the bench store.
// The toolkit and part classes are started before the plotter is created, and the mode is chosen
// last, once the input array exists.
struct PlotScene {
  BenchStore store;
  Workspace ws{};
  PIXMAP pm = nullptr;
  int plotter = 0;

  // An array of the sizes and parameter count, cells from f(element, param).
  PlotScene(std::vector<int32_t> sizes, int params, int mode, double (*f)(int, int)) {
    xvt_test_start(nullptr);
    InitPartClasses();
    InitWorkspaceData(&ws);
    ws.clientWidth = ws.clientHeight = 600;
    ws.canvasWidth = ws.canvasHeight = 5000;
    pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 600, 600, nullptr);
    // The workspace is attached to the pixmap before the pixmap is handed to ArrayPlotterCreate
    // and ArrayPlotterDraw.
    xvt_vobj_set_data(pm, &ws);
    // One 'D' per parameter. For example, params = 32 makes 32 Double parameters.
    const std::string codes(static_cast<size_t>(params), 'D');
    const double id = store.Make(0, sizes, codes.c_str());
    int t = 0;
    ArrayFind(id, &t);
    const int n = ArrayElementCountAt(t);
    for (int q = 0; q < params; ++q)
      for (int e = 0; e < n; ++e) ArraySetValue(t, e, q, f(e, q));
    // ArrayChanged is called once, after every cell is set, so the whole-array checksum is
    // computed a single time.
    ArrayChanged(t);
    ArrayPlotterCreate(pm, 0);
    // The newly created plotter is the last part in ws.
    plotter = ws.partCount - 1;
    Part& p = ws.parts[plotter];
    p.x[0] = 300;
    p.y[0] = 300;
    p.selected = 0;
    ws.mouseMode = MOUSE_IDLE;
    ws.heldPart = -1;
    // The array id goes straight onto the plotter's terminal 0, with no link from another part.
    p.term[0].value = id;
    p.hasValue = 1;
    const int32_t* row = ArrayPlotterAllowedModes(params, static_cast<int>(sizes.size()));
    int k = 0;
    while (row[k] != mode) ++k;
    // k is shifted by 4 bits for each dimension beyond the first. One dimension leaves k in bits 0
    // to 3; two dimensions put it in bits 4 to 7.
    ArrayPlotterSetModeWord(p, params, k << (4 * (static_cast<int>(sizes.size()) - 1)));
  }
  ~PlotScene() {
    xvt_pmap_destroy(pm);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
  void Draw() {
    // The pixmap is cleared to white before each draw, so every iteration paints the whole picture
    // onto the same blank surface.
    xvt_dwin_clear(pm, COLOR_WHITE);
    ArrayPlotterDraw(pm, plotter, nullptr);
  }
};

double Walk(int e, int) { return std::sin(e * 0.001) * 50 + std::sin(e * 0.37) * 5; }

void BM_CurveOfAMillionPoints(benchmark::State& state) {
  PlotScene scene({1000000}, 1, 1, Walk);
  // Arg 1 keeps curve reduction on and Arg 0 takes the naive path. The flag is global, so it is
  // set back to true after the loop for the benchmarks that follow.
  ArrayPlotterReduceCurves = state.range(0) != 0;
  for (auto _ : state) scene.Draw();
  ArrayPlotterReduceCurves = true;
  state.SetLabel(state.range(0) ? "one segment a column" : "every segment (naive)");
}
BENCHMARK(BM_CurveOfAMillionPoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ColourPatchesOfAMillionCells(benchmark::State& state) {
  // 32 parameters of 31250 elements make 10^6 cells. The value (e / 97 + q) % 32 changes every 97
  // elements and moves up by one per parameter.
  PlotScene scene({31250}, 32, 14, [](int e, int q) { return static_cast<double>((e / 97 + q) % 32); });
  for (auto _ : state) scene.Draw();
}
BENCHMARK(BM_ColourPatchesOfAMillionCells)->Unit(benchmark::kMillisecond);

void BM_ContoursOf500By500(benchmark::State& state) {
  PlotScene scene({500, 500}, 1, 7, [](int e, int) {
    // Element e maps to column e % 500 and row e / 500, each centred by subtracting 250. The
    // surface is a sine-cosine ripple on a shallow bowl.
    const double a = e % 500 - 250.0, b = e / 500 - 250.0;
    return std::sin(a / 40) * std::cos(b / 55) + (a * a + b * b) / 60000;
  });
  for (auto _ : state) scene.Draw();
}
BENCHMARK(BM_ContoursOf500By500)->Unit(benchmark::kMillisecond);

}  // namespace
