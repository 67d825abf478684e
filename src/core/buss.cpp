#include "core/buss.h"

#include "core/dispatch.h"
#include "core/parts_index.h"
#include "core/parts_index_impl.h"
#include "core/propagate.h"
#include "toolkit/xvt.h"

namespace {

PartClass MakeBussClass(PartPropagateFn propagate) {
  PartClass c = PlaceholderPartClass();
  c.Propagate = propagate;
  c.Built = 0;  // drawing and dialogs come with the workspace window
  return c;
}

}  // namespace

void BussInPropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].hasValue = GetInputValue(parts, i, 0);
  if (!win) return;
  // The bus's colour shows on the Buss In and on every Buss Out of its name.
  xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
  const std::span<const int32_t> outs = IndexFor(parts, count).buss.OutsOf(i);
  // The Buss Outs lie anywhere in a large circuit: ask for all their bounds
  // before waiting on the first.
  for (int32_t k : outs) __builtin_prefetch(&parts[k].boundsRect);
  for (int32_t k : outs) xvt_dwin_invalidate_rect(win, &parts[k].boundsRect);
}

void BussOutPropagate(WINDOW, Part*, int, int) {}

void RegisterBussParts() {
  static const PartClass bussIn = MakeBussClass(BussInPropagate);
  static const PartClass bussOut = MakeBussClass(BussOutPropagate);
  static const PartFamilyEntry rows[] = {{BUSSIN_TYPE, &bussIn}, {BUSSOUT_TYPE, &bussOut}};
  RegisterPartFamily(rows);
}
