// Drawing many small shapes: a filled rectangle and a short text per part,
// with the tools changed before each, into an off-screen pixmap (what a
// workspace redraw of small parts costs in the toolkit layer).
#include <benchmark/benchmark.h>

#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

void BM_SmallShapes(benchmark::State& state) {
  xvt_test_start(nullptr);
  PIXMAP p = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 800, 600, nullptr);
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      t.brush.color = (i & 1) ? COLOR_RED : COLOR_BLUE;
      xvt_dwin_set_draw_ctools(p, &t);
      RCT r{(i * 7) % 590, (i * 13) % 790, (i * 7) % 590 + 10, (i * 13) % 790 + 10};
      xvt_dwin_draw_rect(p, &r);
      xvt_dwin_draw_text(p, r.left, r.bottom, "5.0", -1);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  xvt_pmap_destroy(p);
}
BENCHMARK(BM_SmallShapes)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
