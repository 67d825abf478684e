/*
 * Keeps every part's screen rectangles in step with the scroll origins. A scroll moves each part's
 * boundsRect and bodyRect by the change of origin and shifts the window's pixels by the same
 * amount. Each part type's Layout then redoes its part. After a size change, ResetScrollAndPixmap
 * re-clamps the origins and rebuilds the off-screen pixmap; when an origin moved, it shifts the
 * contents through ScrollWorkspaceContents.
 */
#include "core/workspace_layout.h"

#include <algorithm>

#include "core/dispatch.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

void LayoutPart(WINDOW win, Part* parts, int index) {
  if (!parts || index < 0) return;
  const int type = parts[index].type;
  // Types outside 1..PART_TYPE_COUNT-1, and types with no Layout, are left as they are.
  if (type <= 0 || type >= PART_TYPE_COUNT) return;
  if (PartLayoutFn layout = PartClassOf(type).Layout) layout(win, index);
}

void ShiftPartRects(Workspace* ws, int dh, int dv) {
  if (!ws || (dh == 0 && dv == 0)) return;
  for (int i = 0; i < ws->partCount; ++i) {
    // Only these two rectangles move; each part's Layout must bring anything else it keeps in
    // window coordinates up to date.
    for (RCT* r : {&ws->parts[i].boundsRect, &ws->parts[i].bodyRect}) {
      r->left += dh;
      r->right += dh;
      r->top += dv;
      r->bottom += dv;
    }
  }
}

void LayoutAllParts(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  for (int i = 0; i < ws->partCount; ++i) LayoutPart(win, ws->parts, i);
}

void ScrollWorkspace(WINDOW win, EVENT* ev, bool vertical) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // A pending update is painted first, so the scroll below moves finished pixels rather than a
  // half-drawn window.
  xvt_dwin_update(win);
  int32_t& origin = vertical ? ws->vScroll : ws->hScroll;
  const int client = vertical ? ws->clientHeight : ws->clientWidth;
  const int canvas = vertical ? ws->canvasHeight : ws->canvasWidth;
  // A page is the client size less 80 vertically and less 20 horizontally; for example, a
  // 500-pixel-high client pages by 420. A line is always 20.
  const int page = vertical ? client - 80 : client - 20;
  int step = 0;
  switch (ev->v.scroll.what) {
    case SC_LINE_UP: step = -20; break;
    case SC_LINE_DOWN: step = 20; break;
    case SC_PAGE_UP: step = -page; break;
    case SC_PAGE_DOWN: step = page; break;
    case SC_THUMB:
    // The thumb gives an absolute position, so the step is its distance from the current origin.
    case SC_THUMBTRACK: step = ev->v.scroll.pos - origin; break;
    default: break;
  }
  if (step == 0) return;
  const int old = origin;
  origin += step;
  // Example: canvas 1000, client 400, origin 550 with step 100 gives 650, clamped to 600. That
  // leaves taken = 50.
  if (origin < 0) origin = 0;
  if (origin > canvas - client) origin = canvas - client;
  // Parts and pixels move by the clamped distance taken, not by the requested step.
  const int taken = origin - old;
  if (taken == 0) return;
  RCT r;
  xvt_vobj_get_client_rect(win, &r);
  if (vertical)
    ws->clientHeight = r.bottom - r.top;
  else
    ws->clientWidth = r.right - r.left;
  xvt_sbar_set_pos(win, vertical ? VSCROLL : HSCROLL, origin);
  ShiftPartRects(ws, vertical ? 0 : -taken, vertical ? -taken : 0);
  if (vertical)
    xvt_dwin_scroll_rect(win, nullptr, 0, -taken);
  else
    xvt_dwin_scroll_rect(win, nullptr, -taken, 0);
  // While placing, the drag reference follows the new origin.
  if (ws->mouseMode == MOUSE_PLACING) {
    if (vertical)
      ws->dragReference.v = origin;
    else
      ws->dragReference.h = origin;
  }
  LayoutAllParts(win);
}

void ScrollWorkspaceContents(WINDOW win, Workspace* ws, int dh, int dv) {
  if (!ws) return;
  ShiftPartRects(ws, dh, dv);
  // scrolling is 1 only during the pixel scroll and the update that paints the uncovered strip.
  ws->scrolling = 1;
  xvt_dwin_scroll_rect(win, nullptr, dh, dv);
  xvt_dwin_update(win);
  ws->scrolling = 0;
  // A held part's drag reference moves by the negated shift.
  if (ws->heldPart >= 0) {
    ws->dragReference.h -= dh;
    ws->dragReference.v -= dv;
  }
  // With magnetics on, every part except the held, selected or anchored ones is laid out again.
  if (ws->magnetics)
    for (int i = 0; i < ws->partCount; ++i) {
      const Part& p = ws->parts[i];
      if (i == ws->heldPart || p.selected || p.startAnchored || p.endAnchored) continue;
      LayoutPart(win, ws->parts, i);
    }
}

void ResetScrollAndPixmap(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  const int oldH = ws->hScroll, oldV = ws->vScroll;
  xvt_sbar_set_range(win, HSCROLL, 0, ws->canvasWidth);
  xvt_sbar_set_range(win, VSCROLL, 0, ws->canvasHeight);
  // The visible share is the client size, but never more than the canvas.
  const int hProportion = std::min(ws->clientWidth, ws->canvasWidth);
  const int vProportion = std::min(ws->clientHeight, ws->canvasHeight);
  ws->hScroll = ScrollOriginOnCanvas(ws->hScroll, ws->canvasWidth, ws->clientWidth);
  ws->vScroll = ScrollOriginOnCanvas(ws->vScroll, ws->canvasHeight, ws->clientHeight);
  xvt_sbar_set_proportion(win, HSCROLL, hProportion);
  xvt_sbar_set_proportion(win, VSCROLL, vProportion);
  // Also when an origin changed here: the bar keeps the position it was
  // last given and shows it again once the window is smaller than the canvas.
  xvt_sbar_set_pos(win, HSCROLL, ws->hScroll);
  xvt_sbar_set_pos(win, VSCROLL, ws->vScroll);
  if (ws->pixmap) xvt_pmap_destroy(ws->pixmap);
  // Made as in Create, 16 pixels wider than the client and at least 1 high, so a zero-height
  // window still gets a pixmap.
  ws->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, ws->clientWidth + 16, std::max(1, ws->clientHeight), nullptr);
  if (ws->pixmap) xvt_vobj_set_data(ws->pixmap, ws);
  // The shift is old minus new: an origin moving from 300 to 200 gives dh = 100, so parts move 100
  // pixels right.
  if (oldH != ws->hScroll || oldV != ws->vScroll)
    ScrollWorkspaceContents(win, ws, oldH - ws->hScroll, oldV - ws->vScroll);
}
