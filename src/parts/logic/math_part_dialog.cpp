/*
 * Holds the event handling shared by the settings windows described by a MathPartDialog. On create
 * it fills the optional list and shows or hides Delete. Its list picks update the kept row, and
 * OK, Cancel, Delete, Enter, Escape and closing end the window with their id. Callers run a window
 * through RunMathPartDialog, which deletes the placed part when Delete ended it.
 */
#include "parts/logic/math_part_dialog.h"

#include "core/parts_array.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"

// Returns true only when this event ended the window, so wrapping handlers know to stop.
bool MathPartDialogEvent(WINDOW dlg, const EVENT* ev, MathPartDialog& d) {
  switch (ev->type) {
    case E_CREATE:
      if (d.listId) display::FillList(dlg, d.listId, d.items, d.itemCount, d.row);
      if (WINDOW del = xvt_win_get_ctl(dlg, d.del)) xvt_vobj_set_visible(del, d.showDelete);
      return false;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (d.listId && id == d.listId) {
        const int sel = display::ListSelection(dlg, d.listId);
        // An event with no list selection keeps the previous row.
        if (sel >= 0) d.row = sel;
        return false;
      }
      // Any of the three buttons ends the window, and the pressed id becomes d.result.
      if (id == d.ok || id == d.cancel || id == d.del) {
        DialogEnd(dlg, &d.result, id);
        return true;
      }
      return false;
    }
    case E_CHAR:
      if (!d.keys) return false;
      if (ev->v.chr.ch == K_ENTER) {
        DialogEnd(dlg, &d.result, d.ok);
        return true;
      }
      if (ev->v.chr.ch == K_ESC) {
        DialogEnd(dlg, &d.result, d.cancel);
        return true;
      }
      return false;
    case E_CLOSE: DialogEnd(dlg, &d.result, d.cancel); return true;
    case E_UPDATE: DialogClear(dlg); return false;
    default: return false;
  }
}

int32_t MathPartDialogHandler(WINDOW dlg, EVENT* ev) {
  if (auto* d = static_cast<MathPartDialog*>(xvt_vobj_get_data(dlg))) MathPartDialogEvent(dlg, ev, *d);
  return 0;
}

int RunMathPartDialog(WINDOW win, int i, int32_t rid, MathPartDialog& d, EVENT_HANDLER handler) {
  d.result = d.cancel;
  PartRunDialog(rid, handler, &d);
  // Only a placed part, with i of 0 or more, is deleted when Delete ends the window.
  if (d.result == d.del && i >= 0) DeletePart(win, i);
  return d.result;
}
