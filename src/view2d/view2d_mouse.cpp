// Mouse input of the 2D Views: presses, releases and moves reach the
// interactive 2D parts of the view's number. The control the mouse holds is
// kept per workspace, named by its index together with its type and anchor
// point, so that a part that moved to another index (a deletion before it)
// or a press in another workspace never acts on the wrong part.
#include <map>

#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "view2d/view2d.h"
#include "view2d/view2d_controls.h"
#include "core/workspace_window.h"

namespace {

struct HeldControl {
  int index = -1;
  int type = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool down = false;
};

std::map<const Workspace*, HeldControl>& HeldTable() {
  static auto* table = [] {
    WorkspaceRecordOnRelease([](Workspace* ws) { View2DForgetWorkspace(ws); });
    return new std::map<const Workspace*, HeldControl>();
  }();
  return *table;
}

const View2DControlRow* g_controls[PART_TYPE_COUNT] = {};

// The held part, or -1 when the record at its index is no longer the part.
int HeldIndex(const Workspace* ws, const HeldControl& h) {
  if (h.index < 0 || h.index >= ws->partCount) return -1;
  const Part& p = ws->parts[h.index];
  if (p.magic != PART_MAGIC || p.type != h.type || p.x[0] != h.x || p.y[0] != h.y) return -1;
  return h.index;
}

}  // namespace

void RegisterView2DControl(const View2DControlRow* row) {
  if (row && row->type >= 0 && row->type < PART_TYPE_COUNT) g_controls[row->type] = row;
}

void View2DForgetWorkspace(const Workspace* ws) { HeldTable().erase(ws); }

void View2DMouse(WINDOW win, EVENT* ev) {
  View2DWindow* view = View2DRecord(win);
  if (!view) return;
  if (!view->pixmap) {
    xvt_scr_beep();
    return;
  }
  if (!view->owner) return;
  const WINDOW owner = view->owner;
  Workspace* ws = WorkspaceOfWindow(owner);
  if (!ws) return;
  int originX = 0, originY = 0;
  View2DOrigin(*view, &originX, &originY);
  const PNT where = ev->v.mouse.where;
  const int dx = where.h - originX;
  const int dy = originY - where.v;
  HeldControl& held = HeldTable()[ws];
  const int number = view->number;

  if (ev->type == E_MOUSE_DOWN) {
    held = HeldControl{};
    for (int i = 0; i < ws->partCount; ++i) {
      Part& p = ws->parts[i];
      if (View2DNumberOf(p) != number) continue;
      const View2DControlRow* row = p.type >= 0 && p.type < PART_TYPE_COUNT ? g_controls[p.type] : nullptr;
      if (!row) continue;
      if (row->pointer) {
        if (row->pointer->down) row->pointer->down(owner, i);
        continue;
      }
      if (!row->takesPress || !row->takesPress(p, originX, originY, where)) continue;
      held = HeldControl{i, p.type, p.x[0], p.y[0], true};
      if (row->pressed) row->pressed(owner, ws, i);
      break;
    }
  } else if (ev->type == E_MOUSE_UP) {
    if (ws->partCount == 0) return;
    for (int i = 0; i < ws->partCount; ++i) {
      const View2DControlRow* row =
          ws->parts[i].type >= 0 && ws->parts[i].type < PART_TYPE_COUNT ? g_controls[ws->parts[i].type] : nullptr;
      if (row && row->pointer && row->pointer->up) row->pointer->up(owner, i);
    }
    held.down = false;
    const int h = HeldIndex(ws, held);
    if (h >= 0)
      if (const View2DControlRow* row = g_controls[ws->parts[h].type]; row && row->released)
        row->released(owner, ws, h);
  } else if (ev->type == E_MOUSE_MOVE) {
    for (int i = 0; i < ws->partCount; ++i) {
      const Part& p = ws->parts[i];
      if (View2DNumberOf(p) != number) continue;
      const View2DControlRow* row = p.type >= 0 && p.type < PART_TYPE_COUNT ? g_controls[p.type] : nullptr;
      if (row && row->pointer && row->pointer->move) row->pointer->move(owner, i, dx, dy);
    }
    const int h = held.down ? HeldIndex(ws, held) : -1;
    if (h >= 0)
      if (const View2DControlRow* row = g_controls[ws->parts[h].type]; row && row->dragged)
        row->dragged(owner, ws, h, dx, dy);
  }
  // Whatever the controls changed shows in one redraw per view.
  Flush2DViews(ws);
}
