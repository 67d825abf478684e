// A real workspace window for the editing tests: the program started as the
// toolkit would (the task window's create event runs the start-up chain) in
// a fresh start-up folder, its first window and Workspace at hand, and parts
// placed through their types' Create slots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace vxtest {

class AppWindowTest : public ::testing::Test {
 protected:
  explicit AppWindowTest(std::vector<std::pair<std::string, std::string>> settings = {})
      : folder_(std::move(settings)) {
    xvt_test_start(TaskEventHandler);
    win = WindowListSnapshot().at(0);
    ws = WorkspaceOfWindow(win);
  }
  ~AppWindowTest() override {
    // A lesson window reads its workspace as it goes, so it goes first, as
    // clearing a workspace closes it.
    if (auto close = WorkspaceServicesGet().CloseInstructions)
      for (WINDOW w : WindowListSnapshot()) close(w);
    xvt_test_clear_messages();
  }

  // A part made by its type's Create slot, dropped at (x, y) and laid out.
  int Place(int type, int x, int y, int variant = 0) {
    const int before = ws->partCount;
    const PartClass& c = PartClassOf(type);
    if (!c.Create) return -1;
    c.Create(win, variant);
    if (ws->partCount == before) return -1;
    const int i = ws->partCount - 1;
    Part& p = ws->parts[i];
    p.x[0] = x;
    p.y[0] = y;
    p.selected = 0;
    ws->mouseMode = MOUSE_IDLE;
    ws->heldPart = -1;
    if (c.Layout) c.Layout(win, i);
    NotePartLinksChanged();
    return i;
  }
  // A bare record of type at (x, y) with one point and no terminals.
  int AddRecord(int type, int x, int y) {
    const int n = ws->partCount;
    int capacity = ws->capacity;
    SetPartsCapacity(&ws->parts, &capacity, n + 1);
    ws->capacity = capacity;
    InitPart(ws->parts, n);
    Part& p = ws->parts[n];
    p.type = type;
    p.pointCount = 1;
    p.x[0] = x;
    p.y[0] = y;
    ws->partCount = n + 1;
    NotePartLinksChanged();
    return n;
  }
  // A wire between two points (canvas = window coordinates at scroll 0).
  int AddWire(int x0, int y0, int x1, int y1) {
    const int i = AddRecord(29, x0, y0);
    Part& w = ws->parts[i];
    w.pointCount = 2;
    w.x[1] = x1;
    w.y[1] = y1;
    w.terminalCount = 2;
    w.pinRect[0] = RCT{y0 - 5, x0 - 5, y0 + 5, x0 + 5};
    w.pinRect[1] = RCT{y1 - 5, x1 - 5, y1 + 5, x1 + 5};
    return i;
  }
  Part& P(int i) { return ws->parts[i]; }
  // Ends placing with the part where it is (as a click would drop it).
  void Drop() {
    ws->mouseMode = MOUSE_IDLE;
    ws->heldPart = -1;
    for (int i = 0; i < ws->partCount; ++i) ws->parts[i].selected = 0;
  }

  void Mouse(EVENT_TYPE type, int h, int v, bool shift = false, bool control = false, int button = 0) {
    xvt_test_send_mouse(win, type, PNT{v, h}, button, shift, control);
  }
  void Click(int h, int v) {
    Mouse(E_MOUSE_DOWN, h, v);
    Mouse(E_MOUSE_UP, h, v);
  }
  // A scroll bar event as the toolkit sends one.
  static void Scroll(WINDOW w, EVENT_TYPE type, SCROLL_CONTROL what, int pos = 0) {
    EVENT ev;
    ev.type = type;
    ev.v.scroll.what = what;
    ev.v.scroll.pos = pos;
    xvt_win_dispatch_event(w, &ev);
  }
  // Press at a, move through the points to b, release at b.
  void Drag(int h0, int v0, int h1, int v1, bool shift = false) {
    Mouse(E_MOUSE_DOWN, h0, v0, shift);
    Mouse(E_MOUSE_MOVE, (h0 + h1) / 2, (v0 + v1) / 2, shift);
    Mouse(E_MOUSE_MOVE, h1, v1, shift);
    Mouse(E_MOUSE_UP, h1, v1, shift);
  }

  FreshFolder folder_;
  WINDOW win = NULL_WIN;
  Workspace* ws = nullptr;
};

}  // namespace vxtest
