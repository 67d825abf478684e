/*
 * Gives the display part modules their shared steps over a window's Workspace: looking up parts by
 * index with bounds checks, appending a record, and placing and counting it. It also converts
 * between canvas and window coordinates through the scroll offsets. Drawing helpers set the
 * window's tools for one shape and restore the defaults afterwards. Each Draw starts with
 * BeginDraw, which places the name label even when the part lies outside the update rectangle.
 * Dialog helpers fill list buttons, check radio runs and run the Delete-only dialog. AppendPart
 * leaves partCount unchanged, and BeginPlacingAndCount raises it after handing the record to
 * BeginPlacingPart.
 */
#include "parts/display/display_common.h"

#include <cstdio>
#include <cstring>

#include "core/catalog.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace_commands.h"
#include "support/color_settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"

namespace display {

Workspace* WorkspaceOf(WINDOW win) { return win ? WorkspaceOfWindow(win) : nullptr; }

Part* PartOf(WINDOW win, int i) {
  Workspace* ws = WorkspaceOf(win);
  // The bound is capacity, not partCount, so a record that AppendPart added but that has not been
  // counted yet can still be reached.
  if (!ws || !ws->parts || i < 0 || i >= ws->capacity) return nullptr;
  return &ws->parts[i];
}

int ScrollX(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  return ws ? ws->hScroll : 0;
}

int ScrollY(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  return ws ? ws->vScroll : 0;
}

int AppendPart(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return -1;
  const int n = ws->partCount;
  // With 5 parts counted, capacity grows to 6, record 5 is initialised and returned, and partCount
  // stays 5 until BeginPlacingAndCount.
  SetPartsCapacity(&ws->parts, &ws->capacity, n + 1);
  InitPart(ws->parts, n);
  return n;
}

void BeginPlacingAndCount(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return;
  BeginPlacingPart(win);
  ws->partCount += 1;
}

Part* NewPart(WINDOW win, int type, const char* name, int dx, int dy) {
  const int n = AppendPart(win);
  if (n < 0) return nullptr;
  Part& p = WorkspaceOf(win)->parts[n];
  p.type = type;
  p.version = 0;
  // The "%s" form copies the name as text and cuts it to fit the field, keeping it terminated.
  std::snprintf(p.name, sizeof p.name, "%s", name);
  // Points are stored in canvas coordinates: with a horizontal scroll of 100 and dx 20, x[0] is
  // 120, and WindowPoint turns it back into 20.
  p.x[0] = ScrollX(win) + dx;
  p.y[0] = ScrollY(win) + dy;
  p.pointCount = 1;
  return &p;
}

void WindowPoint(WINDOW win, const Part& p, int* x, int* y) {
  *x = p.x[0] - ScrollX(win);
  *y = p.y[0] - ScrollY(win);
}

bool BeginDraw(WINDOW win, Part& p, const RCT* clip) {
  PreparePartNameLabel(win, &p);
  // The label is prepared before the clip test, so its position stays current even when the draw
  // is skipped.
  if (clip && !RectsMeet(p.boundsRect, *clip)) return false;
  DrawPartNameLabel(win, &p);
  return true;
}

int BodyHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOf(win, i);
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

bool RectsMeet(const RCT& a, const RCT& b) {
  // The comparisons are strict, so rectangles that only share an edge do not meet.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void SetTools(WINDOW win, int penWidth, COLOR pen, COLOR brush) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.width = static_cast<int16_t>(penWidth);
  ct.pen.color = pen;
  ct.brush.color = brush;
  xvt_dwin_set_draw_ctools(win, &ct);
}

void SetDefaultTools(WINDOW win) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(win, &ct);
}

void InvalidatePart(WINDOW win, const Part& p) {
  if (!win) return;
  // The name label hangs below the bounds and may be wider than the body.
  RCT r = p.boundsRect;
  // For a bounds width of 40, each side widens by 28 and the bottom drops by 24, which covers the
  // label.
  const int w = r.right - r.left;
  r.left -= w / 2 + 8;
  r.right += w / 2 + 8;
  r.bottom += 24;
  xvt_dwin_invalidate_rect(win, &r);
}

const char* TypeName(int type, const char* fallback) {
  const char* name = PartTypeName(type);
  // A catalog answer of "unknown" is treated the same as no name.
  return name && std::strcmp(name, "unknown") != 0 ? name : fallback;
}

WINDOW MakeSwatch(WINDOW dialog, int gid, COLOR* color, int top, int sides, int bottom) {
  RCT r{0, 0, 40, 60};
  if (WINDOW box = xvt_win_get_ctl(dialog, gid)) {
    RCT outer;
    xvt_vobj_get_outer_rect(box, &outer);
    r = RCT{outer.top + top, outer.left + sides, outer.bottom - bottom, outer.right - sides};
    // If the insets are larger than the control, the swatch still gets a minimum size of 12 by 20.
    if (r.bottom <= r.top) r.bottom = r.top + 12;
    if (r.right <= r.left) r.right = r.left + 20;
  }
  return xvt_win_create(W_NO_BORDER, &r, "", 0, dialog, 0, EM_ALL, ColorSwatchHandler, color);
}

void FillList(WINDOW dialog, int id, const char* const* texts, int count, int sel) {
  WINDOW list = xvt_win_get_ctl(dialog, id);
  if (!list) return;
  xvt_list_clear(list);
  for (int k = 0; k < count; ++k) xvt_list_add(list, -1, texts[k]);
  if (sel >= 0 && sel < count) xvt_list_set_sel(list, sel, true);
}

namespace {
int32_t DeleteOnlyHandler(WINDOW dlg, EVENT* ev) {
  auto* result = static_cast<int*>(xvt_vobj_get_data(dlg));
  // The dialog has no OK: Enter does nothing.
  if (!result || (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER)) return 0;
  PartDialogButtonEvent(dlg, ev, result);
  return 0;
}
}  // namespace

int RunDeleteOnlyDialog(WINDOW win, int i, int32_t rid) {
  int result = kDialogCancel;
  // The same local serves as the initial value and as the result. Only a Delete outcome reports 1;
  // Cancel and any other result give 0.
  return PartRunSettingsDialog(win, i, rid, DeleteOnlyHandler, &result, &result) == kDialogDelete ? 1 : 0;
}

int ListSelection(WINDOW dialog, int id) {
  WINDOW list = xvt_win_get_ctl(dialog, id);
  return list ? xvt_list_get_sel_index(list) : -1;
}

void ListChoiceEvent(WINDOW dialog, const EVENT* ev, int listId, const char* const* texts, int count, int* row,
                     bool existing, int deleteId) {
  switch (ev->type) {
    case E_CREATE:
      FillList(dialog, listId, texts, count, *row);
      if (existing) xvt_vobj_set_visible(xvt_win_get_ctl(dialog, deleteId), true);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == listId) {
        const int sel = ListSelection(dialog, listId);
        if (sel >= 0) *row = sel;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_TAB && count > 0) {
        *row = (*row + 1) % count;
        if (WINDOW list = xvt_win_get_ctl(dialog, listId)) xvt_list_set_sel(list, *row, true);
      }
      break;
    default: break;
  }
}

void CheckRadio(WINDOW dialog, int firstId, int count, int index) {
  WINDOW radios[8];
  // The local array holds only 8 handles, so longer runs are cut to 8 and an index past that is
  // ignored.
  count = count > 8 ? 8 : count;
  for (int k = 0; k < count; ++k) radios[k] = xvt_win_get_ctl(dialog, firstId + k);
  if (index >= 0 && index < count && radios[index]) xvt_ctl_check_radio_button(radios[index], radios, count);
}

void DrawPinOvals(WINDOW win, const Part& p, int first, int count) {
  SetTools(win, SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
  // Both ends are clamped to the terminal array: the start at 0 and the end at MAX_TERMINALS.
  const int end = first + count < MAX_TERMINALS ? first + count : MAX_TERMINALS;
  for (int k = first < 0 ? 0 : first; k < end; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
  SetDefaultTools(win);
}

void KeepPinPlace(Part& p, const RCT& before) {
  // The point moves by the distance terminal 0 moved in the new layout, so the terminal's corner
  // returns to before.
  p.x[0] += before.left - p.pinRect[0].left;
  p.y[0] += before.top - p.pinRect[0].top;
}

void RelayoutKeepingPin(WINDOW win, Part& p, const RCT& before, PartShapeFn layout, PartShapeFn rects) {
  layout(win, p);
  if (p.hasValue) {
    KeepPinPlace(p, before);
    // A second layout recomputes the terminals from the moved point.
    layout(win, p);
  }
  rects(win, p);
  InvalidatePart(win, p);
}

void DrawCentredText(WINDOW win, int x, int y, const char* text) {
  const int w = xvt_dwin_get_text_width(win, text, -1);
  xvt_dwin_draw_text(win, x - w / 2, y, text, -1);
}

}  // namespace display
