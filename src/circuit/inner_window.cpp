/*
 * Runs the extra window that shows the interior circuit of one part while the owning workspace
 * runs. OpenInnerCircuitWindow allocates a Workspace copied from the owner's, points its parts at
 * the part's interior array, and creates the window with that record as its data. It also stores
 * the window in the part, so a second request only raises it. The event handler finishes the
 * record on E_CREATE and frees it on E_DESTROY while leaving the parts with their part. On E_CLOSE
 * it clears the part's window link. InnerWindowAdvance and InnerWindowRestart are called from
 * outside to move the record's simulated time; they post E_USER events that the handler turns into
 * a redraw or a status update.
 */
#include "circuit/inner_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/window_hooks.h"
#include "core/workspace_layout.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "support/numeric_helpers.h"
#include "toolkit/window_owner.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kInnerHeight = 320;
constexpr int kInnerWidth = 560;
// Both canvas dimensions; the scroll origin is kept within it.
constexpr int kInnerCanvas = 5000;

Workspace* RecordOf(WINDOW win) { return win ? static_cast<Workspace*>(xvt_vobj_get_data(win)) : nullptr; }

void RefreshStatus(WINDOW win) { HookUpdateStatusLine(win); }

void ScrollBy(WINDOW win, Workspace* ws, bool vertical, int change) {
  // A reference, so the record's scroll position is updated in place.
  int32_t& pos = vertical ? ws->vScroll : ws->hScroll;
  const int wanted = vertical ? ScrollOriginOnCanvas(pos + change, ws->canvasHeight, ws->clientHeight)
                              : ScrollOriginOnCanvas(pos + change, ws->canvasWidth, ws->clientWidth);
  // An unchanged origin, as at the edge of the canvas, does nothing. Otherwise the pixels move by
  // -delta and the part rectangles by the same amount. For example, a line down from vScroll 100
  // to 140 moves the content 40 up.
  const int delta = wanted - pos;
  if (delta == 0) return;
  pos = wanted;
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  // The client size is re-read, so the scroll uses the current window area.
  ws->clientHeight = client.bottom - client.top;
  ws->clientWidth = client.right - client.left;
  xvt_sbar_set_pos(win, vertical ? VSCROLL : HSCROLL, pos);
  xvt_dwin_scroll_rect(win, &client, vertical ? 0 : -delta, vertical ? -delta : 0);
  ShiftPartRects(ws, vertical ? 0 : -delta, vertical ? -delta : 0);
  // While placing, the drag reference moves by +delta, opposite to the pixels.
  if (ws->mouseMode == MOUSE_PLACING) {
    if (vertical)
      ws->dragReference.v = static_cast<short>(ws->dragReference.v + delta);
    else
      ws->dragReference.h = static_cast<short>(ws->dragReference.h + delta);
  }
  HookRedrawWorkspace(win, true, nullptr);
}

int ScrollChange(const EVENT* ev, const Workspace* ws, bool vertical) {
  // A page keeps an overlap: with the default 320 by 560 client it is 220 rows or 520 columns.
  const int page = vertical ? ws->clientHeight - 100 : ws->clientWidth - 40;
  const int current = vertical ? ws->vScroll : ws->hScroll;
  switch (ev->v.scroll.what) {
    case SC_LINE_UP:
      return -40;
    case SC_LINE_DOWN:
      return 40;
    case SC_PAGE_UP:
      return -page;
    case SC_PAGE_DOWN:
      return page;
    case SC_THUMB:
    case SC_THUMBTRACK:
      // A thumb event asks for the difference, so ScrollBy lands on the reported position.
      return ev->v.scroll.pos - current;
    default:
      return 0;
  }
}

// The drawing goes to the pixmap first: parts find their record through
// the drawable, so the pixmap carries the record as the window does.
void MakePixmap(WINDOW win, Workspace* ws) {
  // Sixteen columns wider than the client, and never 0 by 0 when the client is empty.
  ws->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, std::max(1, ws->clientWidth + 16),
                               std::max(1, static_cast<int>(ws->clientHeight)), nullptr);
  if (ws->pixmap) xvt_vobj_set_data(ws->pixmap, ws);
}

// The part of the owner's array whose window is win, or -1.
int OwningPart(const Workspace* owner, WINDOW win) {
  // A null owner gives -1 without looking.
  for (int i = 0; owner && i < owner->partCount; ++i)
    if (owner->parts[i].window == win) return i;
  return -1;
}

}  // namespace

// Copies the owner's whole record, then overrides the view and ownership fields. The parts fields
// are nulled so the copy does not share the owner's array; the caller supplies the interior
// afterwards. window stays null until E_CREATE.
void InnerWindowRecordInit(Workspace* inner, const Workspace* owner, WINDOW ownerWin) {
  *inner = *owner;
  inner->clientHeight = kInnerHeight;
  inner->clientWidth = kInnerWidth;
  inner->vScroll = 0;
  inner->hScroll = 0;
  inner->canvasHeight = kInnerCanvas;
  inner->canvasWidth = kInnerCanvas;
  InitWorkspaceData(inner);
  // The interior always settles, whatever the owner's calculation mode.
  inner->autoCalculate = 1;
  inner->hidden = 0;
  inner->ownerWindow = ownerWin;
  inner->window = nullptr;
  inner->parts = nullptr;
  inner->partCount = 0;
  inner->capacity = 0;
}

void OpenInnerCircuitWindow(WINDOW win) {
  Workspace* owner = WorkspaceOfWindow(win);
  // popupPart must index one of the owner's parts; otherwise nothing opens.
  if (!owner || owner->popupPart < 0 || owner->popupPart >= owner->partCount) return;
  Part& part = owner->parts[owner->popupPart];
  if (part.window) {
    xvt_scr_set_focus_vobj(part.window);
    xvt_vobj_raise(part.window);
    return;
  }
  // Random offsets, so several inner windows do not open exactly on top of each other.
  const int top = VxRand() / 1000 + 80;
  const int left = VxRand() / 1000 + 40;
  RCT rect{static_cast<short>(top), static_cast<short>(left), static_cast<short>(top + kInnerHeight),
           static_cast<short>(left + kInnerWidth)};
  xvt_vobj_place_below_bars(win, &rect);
  auto* record = static_cast<Workspace*>(std::calloc(1, sizeof(Workspace)));
  if (!record) {
    xvt_scr_beep();
    return;
  }
  InnerWindowRecordInit(record, owner, win);
  // The record shares the part's interior array; E_DESTROY leaves it with the part.
  record->parts = part.interior;
  record->partCount = part.interiorCount;
  record->capacity = part.interiorCapacity;
  char ownerTitle[257] = "";
  if (win) xvt_vobj_get_title(win, ownerTitle, sizeof ownerTitle);
  char title[PART_TEXT_SIZE + 300];
  std::snprintf(title, sizeof title, "%s from %s", part.name, ownerTitle);
  // Created invisible and shown only after the part and owner links are set.
  WINDOW inner = xvt_win_create(W_DOC, &rect, title, 0, xvt_app_task_window(),
                                WSF_SIZE | WSF_CLOSE | WSF_HSCROLL | WSF_VSCROLL | WSF_NO_MENUBAR | WSF_INVISIBLE,
                                EM_ALL, InnerWindowEventHandler, record);
  if (!inner) {
    // The record stays allocated, as the window never took it.
    xvt_scr_beep();
    return;
  }
  // The parts array may have moved while the window was made.
  owner = WorkspaceOfWindow(win);
  if (owner && owner->popupPart >= 0 && owner->popupPart < owner->partCount)
    owner->parts[owner->popupPart].window = inner;
  record->ownerWindow = win;
  // A live view of the running circuit: above its workspace, so that working
  // there leaves it in sight.
  xvt_vobj_set_owner(inner, win);
  xvt_vobj_set_visible(inner, true);
}

int32_t InnerWindowEventHandler(WINDOW win, EVENT* ev) {
  Workspace* ws = RecordOf(win);
  // Events arriving after E_DESTROY has cleared the data are ignored.
  if (!ws) return 0;
  switch (ev->type) {
    case E_CREATE: {
      ws->window = win;
      RCT client;
      xvt_vobj_get_client_rect(win, &client);
      ws->clientHeight = client.bottom - client.top;
      ws->clientWidth = client.right - client.left;
      if (!ws->pixmap) MakePixmap(win, ws);
      ws->statusBar = statbar_create(win, INNER_STATUS_BAR_ID);
      break;
    }
    case E_DESTROY:
      // The parts stay with the owning part; what was kept for this record goes.
      if (auto clear = WorkspaceServicesGet().ClearUndoHistory) clear(win);
      ForgetWorkspaceRecord(ws);
      if (ws->pixmap) xvt_pmap_destroy(ws->pixmap);
      ws->pixmap = nullptr;
      xvt_vobj_set_data(win, nullptr);
      std::free(ws);
      break;
    case E_SIZE:
      // As a workspace window: the pixmap, and scroll bars whose range,
      // thumb size and position are those of the canvas and the view.
      ws->clientHeight = ev->v.size.height;
      ws->clientWidth = ev->v.size.width;
      ResetScrollAndPixmap(win);
      break;
    case E_UPDATE:
      HookRedrawWorkspace(win, false, &ev->v.update.rct);
      break;
    case E_CLOSE: {
      // Without an owner the window beeps and stays open.
      if (!ws->ownerWindow) {
        xvt_scr_beep();
        break;
      }
      Workspace* owner = WorkspaceOfWindow(ws->ownerWindow);
      const int i = OwningPart(owner, win);
      // Clearing the link lets the next OpenInnerCircuitWindow create a new window instead of
      // raising a dead one.
      if (i >= 0) owner->parts[i].window = nullptr;
      xvt_vobj_destroy(win);
      break;
    }
    case E_MOUSE_MOVE:
      ws->lastMousePoint = ev->v.mouse.where;
      RefreshStatus(win);
      break;
    case E_VSCROLL:
      ScrollBy(win, ws, true, ScrollChange(ev, ws, true));
      break;
    case E_HSCROLL:
      ScrollBy(win, ws, false, ScrollChange(ev, ws, false));
      break;
    case E_USER:
      // Id 0 redraws everything; any other id refreshes only the status line.
      if (ev->v.user.id == 0) HookRedrawWorkspace(win, true, nullptr);
      RefreshStatus(win);
      break;
    default:
      break;
  }
  return 0;
}

void InnerWindowAdvance(WINDOW innerWin, double dt, bool first) {
  Workspace* ws = RecordOf(innerWin);
  if (!ws) return;
  // Time accumulates in the record; the repaint happens when the posted event is handled.
  ws->simTime += dt;
  EVENT ev;
  ev.type = E_USER;
  // Only the first step asks for a full redraw; later steps update the status line.
  ev.v.user.id = first ? 0 : 1;
  xvt_win_post_event(innerWin, &ev);
}

void InnerWindowRestart(WINDOW innerWin) {
  Workspace* ws = RecordOf(innerWin);
  if (!ws) return;
  ws->simTime = 0.0;
  // The clock baseline restarts with the simulated time.
  ws->previousTickClock = xvt_process_clock();
  ws->lastMousePoint = PNT{-1, -1};
  RefreshStatus(innerWin);
}
