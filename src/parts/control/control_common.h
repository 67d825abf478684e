// What the control part modules share beyond part_common.h: the placing
// outline and body hit test of parts whose rectangles come from their point,
// and the settings dialog made of one drop-down list (an action, a count).
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

// Sets a part's body and bounding rectangles from its window point.
using ControlRectsFn = void (*)(Part& p, int x, int y);

// Part i with its rectangles set (and its window point when asked); null
// when out of range.
Part* ControlPartWithRects(WINDOW win, int i, ControlRectsFn rects, int* x = nullptr, int* y = nullptr);
// The placing outline: the body with rounded corners, then the layout and
// every terminal's circle.
void ControlRoundOutline(WINDOW win, int i, ControlRectsFn rects, PartLayoutFn layout, int corner);
// 1 inside the body rectangle, else 0.
int ControlBodyHitTest(WINDOW win, int i, PNT pt, ControlRectsFn rects);

// A dialog whose one drop-down list chooses an entry: the texts given, or
// the numbers from firstNumber on.
struct ListDialogSpec {
  int32_t resource;
  int list;
  const char* const* texts;  // null: numbers
  int firstNumber;
  int count;
  int ok, cancel, remove;
  bool showRemove;
};
// Runs it with *selection (an index into the entries) preset; the button
// that ended it (cancel for the close box and Escape).
int RunListDialog(const ListDialogSpec& spec, int* selection);
