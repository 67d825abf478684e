// The Array Sequencer over 10^4 elements with a 20-part interior: an Input,
// 18 Constant Offsets in a chain and an Output, linked by hand, run once per
// element (one repetition), as one propagation of the part does.
#include <benchmark/benchmark.h>

#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "numeric/sequencer_op.h"
#include "parts/logic/constant_offset.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kInput = 45, kOutput = 46, kOffsets = 18;

struct Sequenced {
  Workspace inner{};
  PIXMAP pm = nullptr;
  std::vector<Part> outer;
  double input = 0.0;

  explicit Sequenced(int elements) {
    xvt_test_start(nullptr);
    ArrayListInit();
    InitPartClasses();
    InitWorkspaceData(&inner);
    pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 200, 200, nullptr);
    xvt_vobj_set_data(pm, &inner);
    PartClassOf(kInput).Create(pm, 0);
    for (int k = 0; k < kOffsets; ++k) PartClassOf(OFFSET_TYPE).Create(pm, 0);
    PartClassOf(kOutput).Create(pm, 0);
    inner.mouseMode = MOUSE_IDLE;
    // A chain: each part reads the one before it.
    for (int k = 1; k < inner.partCount; ++k) {
      Part& p = inner.parts[k];
      p.y[0] = 100 * k;
      p.setting = 1.0;
      p.term[0].driven = 1;
      p.term[0].driverPart = k - 1;
      p.term[0].driverPin = k == 1 ? 0 : 1;
    }
    NotePartLinksChanged();
    outer.resize(1);
    InitPart(outer.data(), 0);
    outer[0].type = 273;
    outer[0].interior = inner.parts;
    outer[0].interiorCount = inner.partCount;
    outer[0].interiorCapacity = inner.capacity;
    const int32_t sizes[1] = {elements};
    const int t = ArrayNew(1, 1, sizes, "D");
    // Distinct values, so that every element really travels the chain.
    for (int e = 0; e < elements; ++e) ArraySetValue(t, e, 0, e);
    ArrayChanged(t);
    input = ArrayRecordAt(t).id;
  }
  ~Sequenced() {
    ArrayFreePartArrays(outer.data(), 0);
    SetPartsCapacity(&inner.parts, &inner.capacity, 0);
    xvt_vobj_destroy(pm);
  }
};

void BM_SequencerTenThousandElements(benchmark::State& state) {
  Sequenced s(10000);
  // The chain adds 1 per Constant Offset: the last element comes out 18 higher.
  int t = -1;
  if (!ArraySequencerOp(s.outer.data(), 0, s.input, 1) || !ArrayFind(s.outer[0].arraySlots[0], &t) ||
      ArrayGetValue(t, ArrayElementCountAt(t) - 1, 0) != 9999 + kOffsets) {
    state.SkipWithError("the interior circuit did not run");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ArraySequencerOp(s.outer.data(), 0, s.input, 1));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SequencerTenThousandElements)->Unit(benchmark::kMillisecond);

}  // namespace
