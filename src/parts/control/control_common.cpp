#include "parts/control/control_common.h"

#include <algorithm>

#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"

namespace {

struct ListDialogRecord {
  const ListDialogSpec* spec;
  int selection;
  int result;
};

int32_t ListDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<ListDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  const ListDialogSpec& s = *r->spec;
  if (ev->type == E_CREATE) {
    WINDOW list = xvt_win_get_ctl(dlg, s.list);
    for (int k = 0; k < s.count; ++k) {
      char entry[16];
      if (s.texts)
        PartFormat(entry, sizeof entry, "%s", s.texts[k]);
      else
        PartFormat(entry, sizeof entry, "%d", s.firstNumber + k);
      xvt_list_add(list, -1, entry);
    }
    xvt_list_set_sel(list, r->selection, true);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, s.remove), s.showRemove);
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == s.list) {
    const int sel = display::ListSelection(dlg, s.list);
    if (sel >= 0) r->selection = sel;
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == s.remove) {
    DialogEnd(dlg, &r->result, s.remove);
    return 0;
  }
  DialogCommonEvent(dlg, ev, s.ok, s.cancel, &r->result);
  return 0;
}

}  // namespace

Part* ControlPartWithRects(WINDOW win, int i, ControlRectsFn rects, int* x, int* y) {
  int px = 0, py = 0;
  Part* p = PartAt(win, i, &px, &py);
  if (!p) return nullptr;
  rects(*p, px, py);
  if (x) *x = px;
  if (y) *y = py;
  return p;
}

void ControlRoundOutline(WINDOW win, int i, ControlRectsFn rects, PartLayoutFn layout, int corner) {
  Part* p = ControlPartWithRects(win, i, rects);
  if (!p) return;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, corner, corner);
  layout(win, i);
  PartOutlineTerminals(win, *p, std::clamp(p->terminalCount, 0, MAX_TERMINALS));
}

int ControlBodyHitTest(WINDOW win, int i, PNT pt, ControlRectsFn rects) {
  Part* p = ControlPartWithRects(win, i, rects);
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

int RunListDialog(const ListDialogSpec& spec, int* selection) {
  ListDialogRecord r{&spec, std::clamp(*selection, 0, spec.count - 1), spec.cancel};
  PartRunDialog(spec.resource, ListDialogHandler, &r);
  *selection = r.selection;
  return r.result;
}
