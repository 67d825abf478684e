#include "core/buss.h"

#include <cstring>

#include "core/dispatch.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "toolkit/xvt.h"

namespace {

bool SameBus(const Part& a, const Part& b) {
  return std::strncmp(a.text2, b.text2, PART_TEXT_SIZE) == 0;
}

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
  for (int32_t k : PartsOfType(parts, count, BUSSOUT_TYPE))
    if (SameBus(parts[k], parts[i])) xvt_dwin_invalidate_rect(win, &parts[k].boundsRect);
}

void BussOutPropagate(WINDOW, Part*, int, int) {}

void RegisterBussParts() {
  static const PartClass bussIn = MakeBussClass(BussInPropagate);
  static const PartClass bussOut = MakeBussClass(BussOutPropagate);
  static const PartFamilyEntry rows[] = {{BUSSIN_TYPE, &bussIn}, {BUSSOUT_TYPE, &bussOut}};
  RegisterPartFamily(rows);
}
