// A DXF drawing of 100,000 faces (a grid of triangles as 3DFACEs): the
// time to read its text into a face model, and frames per second of a 3D
// View that shows it through an Import part (its drawing kept between
// frames, as the View keeps it while nothing changes).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "toolkit/xvt_test.h"
#include "view3d/dxf_reader.h"
#include "view3d/gl_offscreen.h"
#include "view3d/view3d.h"

namespace {

constexpr int kSide = 224;  // 2 x 223 x 224 = 99,904 triangles, about 10^5

// Each cell of the unit-square grid becomes two 3DFACEs. The fourth corner repeats the third, and
// group 62 takes 1 + (i + j) % 7.
std::string GridDrawing() {
  std::string s = "  0\nSECTION\n  2\nENTITIES\n";
  char buf[512];
  for (int i = 0; i + 1 < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const double x0 = i / double(kSide), x1 = (i + 1) / double(kSide), y0 = j / double(kSide),
                   y1 = (j + 1) / double(kSide);
      for (int t = 0; t < 2; ++t) {
        // With t = 0 the corners are (x0,y0), (x0,y1) and (x1,y0); with t = 1 they are (x0,y1),
        // (x1,y1) and (x1,y0). Together the two triangles cover the cell.
        const double ax = x0, ay = t ? y1 : y0, bx = t ? x1 : x0, by = y1, cx = x1, cy = t ? y0 : y0;
        std::snprintf(buf, sizeof buf,
                      "  0\n3DFACE\n 62\n%d\n 10\n%.5f\n 20\n%.5f\n 30\n0\n 11\n%.5f\n 21\n%.5f\n 31\n0\n"
                      " 12\n%.5f\n 22\n%.5f\n 32\n0\n 13\n%.5f\n 23\n%.5f\n 33\n0\n",
                      1 + (i + j) % 7, ax, ay, bx, by, cx, cy, cx, cy);
        s += buf;
      }
    }
  return s + "  0\nENDSEC\n  0\nEOF\n";
}

void BM_DxfRead100kFaces(benchmark::State& state) {
  const std::string text = GridDrawing();
  // The same model is filled again on every iteration.
  DxfModel m;
  for (auto _ : state) {
    std::string error;
    if (!DxfReadText(text, &m, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(m.faces.data());
  }
  state.counters["faces"] = static_cast<double>(m.faces.size());
  // Bytes are counted from the DXF text length, so the rate reads as text parsed per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DxfRead100kFaces)->Unit(benchmark::kMillisecond);

void BM_DxfImportFrame(benchmark::State& state) {
  char folder[] = "/tmp/vorlanix-dxf-bench-XXXXXX";
  // The scratch folder stays the working directory, so the relative name big.dxf is used for the
  // written file, the part's name and the model lookup alike.
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::ofstream("big.dxf") << GridDrawing();
  xvt_test_start(nullptr);
  InitPartClasses();
  ArrayListInit();
  DxfModelListResetForTests();
  Part* parts = nullptr;
  int capacity = 0;
  SetPartsCapacity(&parts, &capacity, 1);
  InitPart(parts, 0);
  Part& p = parts[0];
  p.type = 109;  // Import
  std::snprintf(p.name, sizeof p.name, "big.dxf");
  p.terminalCount = p.inputCount = 7;
  const double values[7] = {-0.5, -0.5, 0.0, 200.0, 200.0, 200.0, -999000001.0};
  for (int k = 0; k < 7; ++k) p.term[k].value = values[k], p.term[k].isInput = 1;
  p.hasValue = 1;
  if (!GLOffscreenBegin(300, 300)) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  // The first render reads big.dxf through the Import part. A model missing or holding fewer than
  // 99,000 faces counts as not read.
  Render3DScene(parts, 1, 300, 300);
  const DxfModel* m = GetDxfModel("big.dxf");
  if (!m || m->faces.size() < 99000) {
    state.SkipWithError("the drawing was not read");
    return;
  }
  Render3DScene(parts, 1, 300, 300);  // kept from here on
  for (auto _ : state) {
    Render3DScene(parts, 1, 300, 300);
    // glFinish makes each timed frame wait until the GL work completes, not just until it is
    // queued.
    glFinish();
  }
  state.counters["faces"] = static_cast<double>(m->faces.size());
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
  // Resets the View's state and frees the single part before the function returns.
  View3DResetForTests();
  SetPartsCapacity(&parts, &capacity, 0);
}
BENCHMARK(BM_DxfImportFrame)->Unit(benchmark::kMillisecond);

}  // namespace
