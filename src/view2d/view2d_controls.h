// What the 2D View's mouse input knows of the interactive 2D parts: one row
// per type. A control (2D Button, Knob, Dial) takes a press on itself and is
// then held until the next press; a pointer part (2D Mouse) follows every
// press, release and move.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct Workspace;

struct View2DPointerRow {
  void (*down)(WINDOW workspace, int i);
  void (*up)(WINDOW workspace, int i);
  void (*move)(WINDOW workspace, int i, int x, int y);
};

struct View2DControlRow {
  int type;
  const View2DPointerRow* pointer;  // set for pointer parts only
  // The press at window point where is on the control (view origin given).
  bool (*takesPress)(const Part& p, int originX, int originY, PNT where);
  void (*pressed)(WINDOW workspace, Workspace* ws, int i);
  void (*released)(WINDOW workspace, Workspace* ws, int i);
  // Pointer offsets from the view origin in pixels, y upward.
  void (*dragged)(WINDOW workspace, Workspace* ws, int i, int dx, int dy);
};

void RegisterView2DControl(const View2DControlRow* row);
