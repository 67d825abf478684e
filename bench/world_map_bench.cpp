// A world map redrawn into a 1,000 x 700 pixel view with the map files
// already decoded: the low resolution outlines in the plain projection, the
// high resolution land, lakes and borders in Mercator, and the high
// resolution land zoomed on Europe. Run from the source tree (or set
// VX_SOURCE_DIR) so that data/WorldMaps is found.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "astro/world_map.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"
#include "view2d/view2d.h"

namespace fs = std::filesystem;

namespace {

// Builds the candidates in order: VX_SOURCE_DIR/data first, then "data" under the current folder
// and under each of its ancestors. It makes the first one holding WorldMaps/WORLD_MAP_INDEX_FILE
// the current folder, and fails if none does or the change fails.
bool EnterDataFolder() {
  std::error_code ec;
  std::vector<fs::path> tries;
  if (const char* env = std::getenv("VX_SOURCE_DIR")) tries.push_back(fs::path(env) / "data");
  for (fs::path p = fs::current_path(ec); !p.empty(); p = p.parent_path()) {
    tries.push_back(p / "data");
    // At the root the parent equals the path itself, so without this check the loop would never
    // end.
    if (p == p.parent_path()) break;
  }
  for (const fs::path& p : tries)
    if (fs::is_regular_file(p / "WorldMaps" / WORLD_MAP_INDEX_FILE, ec)) {
      fs::current_path(p, ec);
      return !ec;
    }
  return false;
}

// One view set up for one benchmark case; the pixmap is made here and destroyed with the scene.
struct MapScene {
  View2DWindow view;
  explicit MapScene(int mode, int projection, double scale, double hCenter, double vCenter) {
    xvt_test_start(nullptr);
    view.clientWidth = 1000;
    view.clientHeight = 700;
    view.pixmap = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, view.clientWidth + 16, view.clientHeight, nullptr);
    view.settings.XScale = view.settings.YScale = scale;
    view.settings.backgroundColor = 0x000000FF;
    view.settings.mapLandColor = 0x0000A000;
    view.settings.mapOutlineColor = 0;
    view.settings.mapBackground = mode;
    view.mapProjection = projection;
    view.hCenter = hCenter;
    view.vCenter = vCenter;
    // The first draw reads and decodes the map files, so the timed loop measures redraws only.
    WorldMapDraw(view.pixmap, &view);  // warms the cache
  }
  ~MapScene() { xvt_pmap_destroy(view.pixmap); }
};

// Compares the map file read count before and after the timed loop, so a redraw that reloads files
// is reported as an error rather than timed.
void Run(benchmark::State& state, int mode, int projection, double scale, double hCenter, double vCenter) {
  if (!EnterDataFolder()) {
    state.SkipWithError("data/WorldMaps not found (run from the source tree or set VX_SOURCE_DIR)");
    return;
  }
  MapScene scene(mode, projection, scale, hCenter, vCenter);
  const int reads = WorldMapFileReads();
  for (auto _ : state) {
    // Clearing to the background colour gives every iteration the same blank pixmap to draw on.
    xvt_dwin_clear(scene.view.pixmap, scene.view.settings.backgroundColor);
    WorldMapDraw(scene.view.pixmap, &scene.view);
  }
  if (WorldMapFileReads() != reads) state.SkipWithError("a redraw read the map files");
  // kIsRate divides the iteration count by elapsed time, giving redraws per second.
  state.counters["redraws_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Outlines use mode 1 and land uses mode 2; the Europe case uses scale 25 with centres 10 and -50.
void BM_WorldMapOutlinesPlain(benchmark::State& state) { Run(state, 1, MAP_PROJECTION_PLAIN, 2.7, 0, 0); }
void BM_WorldMapLandMercator(benchmark::State& state) { Run(state, 2, MAP_PROJECTION_MERCATOR, 2.7, 0, -20); }
void BM_WorldMapLandPlain(benchmark::State& state) { Run(state, 2, MAP_PROJECTION_PLAIN, 2.7, 0, 0); }
void BM_WorldMapLandEurope(benchmark::State& state) { Run(state, 2, MAP_PROJECTION_PLAIN, 25, 10, -50); }

}  // namespace

// Each case reports its times in milliseconds.
BENCHMARK(BM_WorldMapOutlinesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldMapLandMercator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldMapLandPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldMapLandEurope)->Unit(benchmark::kMillisecond);
