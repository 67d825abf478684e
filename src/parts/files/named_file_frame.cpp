/*
 * Provides the shared helpers of two file parts: pin labels read from a tab-separated header line,
 * the rounded body's outline and hit test, the common event steps of their settings dialogs, and
 * rebuilding a part in place after OK. The outline and the hit test both find the part through
 * PartAt and measure it with the same body callback, so what is drawn and what a click hits are
 * one rectangle. NamedFileDialogStep runs after each dialog's own handling and leaves closing to
 * ModuleDialogEnd.
 */
#include "parts/files/named_file_frame.h"

#include <cstring>

#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/module_frame.h"
#include "parts/logic/part_common.h"
#include "support/small_dialogs.h"

// Walks from tab to tab. For header "\tX\tY" and field 1, the leading tab is skipped, one more tab
// is passed and "Y" is returned. Field 2 runs out of tabs and gives "A3".
std::string HeaderFieldLabel(const char* header, int field) {
  char fallback[16];
  PartFormat(fallback, sizeof fallback, "A%d", field + 1);
  const char* h = header;
  if (!*h) return fallback;
  if (*h == '\t') ++h;
  for (int k = 0; k < field && h; ++k) {
    h = std::strchr(h, '\t');
    if (h) ++h;
  }
  if (!h) return fallback;
  std::string text(h, strcspn(h, "\t"));
  if (text.size() > 250) text.resize(250);
  return text.empty() ? fallback : text;
}

void NamedFileOutline(WINDOW win, int i, NamedFileBodyFn body, NamedFileLayoutFn layout) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const RCT r = body(*p, x, y);
  xvt_dwin_draw_roundrect(win, &r, 21, 21);
  layout(*p, x, y);
  PartOutlineTerminals(win, *p, p->terminalCount);
}

int NamedFileHitTest(WINDOW win, int i, PNT where, NamedFileBodyFn body) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  const RCT r = body(*p, x, y);
  return xvt_rect_has_point(&r, where) ? 1 : 0;
}

void NamedFileDialogStep(WINDOW dlg, const EVENT* ev, NamedFileDialog* r, const NamedFileDialogSpec& spec) {
  // Starts from what ModuleDialogEnding reports for this event. A press of button 1, 2 or 3 below
  // replaces it before ModuleDialogEnd is called.
  int end = ModuleDialogEnding(dlg, ev, 1, 2);
  switch (ev->type) {
    case E_CREATE: {
      WINDOW list = xvt_win_get_ctl(dlg, 6);
      for (int k = 1; k <= spec.maxCount; ++k) {
        char item[8];
        PartFormat(item, sizeof item, "%d", k);
        xvt_list_add(list, -1, item);
      }
      xvt_list_set_sel(list, r->count - 1, true);
      xvt_vobj_set_title(xvt_win_get_ctl(dlg, spec.nameEdit), r->name);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 3), !r->isNew);
      break;
    }
    case E_CHAR:
      if (ev->v.chr.ch == '\t') {
        // Tab cycles through the counts and wraps. With maxCount 4, counts 1, 2, 3, 4 step to 2,
        // 3, 4, 1, and the list selection follows.
        r->count = r->count % spec.maxCount + 1;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, 6), r->count - 1, true);
      }
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id == 1 || id == 2 || id == 3) {
        end = id;
      } else if (id == 6) {
        const int k = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 6)) + 1;
        // The list index starts at 0, so 1 is added. The result is held to 1..maxCount, so no
        // selection (-1) gives 1.
        r->count = k < 1 ? 1 : k > spec.maxCount ? spec.maxCount : k;
      } else if (id == spec.nameEdit) {
        xvt_vobj_get_title(xvt_win_get_ctl(dlg, spec.nameEdit), r->name, PART_TEXT_SIZE);
      } else if (id == spec.browse) {
        if (PickFile(spec.write, r->name, PART_TEXT_SIZE, nullptr))
          xvt_vobj_set_title(xvt_win_get_ctl(dlg, spec.nameEdit), r->name);
      }
      break;
    }
    default: break;
  }
  ModuleDialogEnd(dlg, &r->result, end);
}

int NamedFileMake(WINDOW win, int i, const std::function<int(short place)>& make) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (!p) {
    make(1);
    return 1;
  }
  // The position is read before the part is deleted. make(0) then creates the replacement
  // unplaced, and it is moved to that spot and drawn.
  const int x = p->x[0], y = p->y[0];
  ErasePart(win, i);
  DeletePart(win, i);  // closes its file
  const int n = make(0);
  if (Part* made = n >= 0 ? PartOfWindow(win, n) : nullptr) {
    made->x[0] = x;
    made->y[0] = y;
    DrawPart(win, n, nullptr);
  }
  return 1;
}
