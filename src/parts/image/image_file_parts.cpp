/*
 * Runs a file-name dialog, and lays out a 120-by-80 rounded body with two circles on the left and
 * one tab above or below. RunFileNameDialog presets the result to Cancel, opens the resource and
 * returns whichever button id the handler stored before destroying the window. The "..." button
 * runs a file chooser on the current name and copies a choice back into the edit. The layout,
 * outline, hit test and rectangle helpers all centre on the point PartAt returns, and pinsAbove
 * picks the tab's side.
 */
#include "parts/image/image_file_parts.h"

#include <cstdio>

#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"

namespace {

int32_t FileNameDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<FileNameDialog*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const FileNameDialogIds& ids = *d->ids;
  int end = 0;
  switch (ev->type) {
    case E_CREATE:
      DialogSetText(dlg, ids.edit, d->name);
      DialogSelectField(dlg, ids.edit);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, ids.del), d->exists);
      break;
    case E_UPDATE: DialogClear(dlg); break;
    case E_CLOSE: end = ids.cancel; break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) end = ids.ok;
      else if (ev->v.chr.ch == K_ESC) end = ids.cancel;
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id == ids.ok || id == ids.cancel || id == ids.del) {
        end = id;
      } else if (id == ids.edit) {
        // Each edit is copied into d->name at once, so the name is current whenever OK closes the
        // dialog.
        DialogGetText(dlg, ids.edit, d->name, sizeof d->name);
      } else if (id == ids.pick) {
        char chosen[PART_TEXT_SIZE];
        // The chooser works on a copy, so a cancelled choice leaves the name untouched.
        std::snprintf(chosen, sizeof chosen, "%s", d->name);
        if (PickFile(ids.pickForSave, chosen, sizeof chosen, nullptr)) {
          std::snprintf(d->name, sizeof d->name, "%s", chosen);
          DialogSetText(dlg, ids.edit, d->name);
        }
      }
      break;
    }
    default: break;
  }
  if (end) {
    d->result = end;
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

}  // namespace

int RunFileNameDialog(FileNameDialog* d) {
  // Closing the window or pressing Escape also leaves Cancel as the result.
  d->result = d->ids->cancel;
  xvt_win_create_res(d->ids->resource, xvt_app_task_window(), EM_ALL, FileNameDialogHandler, d);
  return d->result;
}

namespace {
// Body 120 wide and 80 high, centred on (x, y).
RCT BodyAt(int x, int y) {
  return RCT{static_cast<short>(y - 40), static_cast<short>(x - 60), static_cast<short>(y + 40),
             static_cast<short>(x + 60)};
}
}  // namespace

void FilePartLayout(WINDOW win, int i, bool pinsAbove) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Pins 0 and 1 are 10-pixel squares just left of the body, centred 8 pixels above and below y.
  p->pinRect[0] = RCT{static_cast<short>(y - 13), static_cast<short>(x - 70), static_cast<short>(y - 3),
                      static_cast<short>(x - 60)};
  p->pinRect[1] = RCT{static_cast<short>(y + 3), static_cast<short>(x - 70), static_cast<short>(y + 13),
                      static_cast<short>(x - 60)};
  // The tab is 10 pixels deep, beyond the top edge (y - 50 to y - 40) or the bottom edge (y + 40
  // to y + 50).
  const int top = pinsAbove ? y - 50 : y + 40;
  p->pinRect[2] = RCT{static_cast<short>(top), static_cast<short>(x - 5), static_cast<short>(top + 10),
                      static_cast<short>(x + 5)};
}

void FilePartOutline(WINDOW win, int i, bool pinsAbove) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const RCT body = BodyAt(x, y);
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  FilePartLayout(win, i, pinsAbove);
  DrawOutputTerminal(win, &p->pinRect[2], false);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
  xvt_dwin_draw_oval(win, &p->pinRect[1]);
}

int FilePartHitTest(WINDOW win, int i, PNT where) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body = BodyAt(x, y);
  return xvt_rect_has_point(&body, where) ? 1 : 0;
}

void FilePartRects(Part& p, int x, int y, bool pinsAbove) {
  p.bodyRect = BodyAt(x, y);
  // One pixel beyond the body, plus 10 more on the left for the circles and on the tab's side.
  p.boundsRect = RCT{static_cast<short>(y - (pinsAbove ? 51 : 41)), static_cast<short>(x - 71),
                     static_cast<short>(y + (pinsAbove ? 41 : 51)), static_cast<short>(x + 61)};
}

void DrawFilePartName(WINDOW win, const Part& p, int x, const char* text) {
  // The text starts 45 pixels left of centre and 7 above the body's bottom; FitTextLength gives
  // the characters that fit in 100 pixels.
  xvt_dwin_draw_text(win, x - 45, p.bodyRect.bottom - 7, text, FitTextLength(win, 100, text));
}
