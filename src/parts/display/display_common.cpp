#include "parts/display/display_common.h"

#include <cstdio>
#include <cstring>

#include "core/catalog.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace_commands.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"

namespace display {

Workspace* WorkspaceOf(WINDOW win) { return win ? WorkspaceOfWindow(win) : nullptr; }

Part* PartOf(WINDOW win, int i) {
  Workspace* ws = WorkspaceOf(win);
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
  std::snprintf(p.name, sizeof p.name, "%s", name);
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
  if (clip && !RectsMeet(p.boundsRect, *clip)) return false;
  DrawPartNameLabel(win, &p);
  return true;
}

int BodyHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOf(win, i);
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

bool RectsMeet(const RCT& a, const RCT& b) {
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
  const int w = r.right - r.left;
  r.left -= w / 2 + 8;
  r.right += w / 2 + 8;
  r.bottom += 24;
  xvt_dwin_invalidate_rect(win, &r);
}

const char* TypeName(int type, const char* fallback) {
  const char* name = PartTypeName(type);
  return name && std::strcmp(name, "unknown") != 0 ? name : fallback;
}

WINDOW MakeSwatch(WINDOW dialog, int gid, COLOR* color) {
  RCT r{0, 0, 40, 60};
  if (WINDOW box = xvt_win_get_ctl(dialog, gid)) {
    RCT outer;
    xvt_vobj_get_outer_rect(box, &outer);
    r = RCT{outer.top + 20, outer.left + 10, outer.bottom - 10, outer.right - 10};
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

}  // namespace display
