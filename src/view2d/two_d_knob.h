// The workspace side of the interactive 2D controls that the Knob and the
// Dial share: a rounded body with output pins on its right, a caption and
// the window number; the body shows the first output's value while some
// part reads an output.
#pragma once

#include <cstdint>

#include <deque>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

struct ControlBody {
  int type;
  int16_t top, bottom;  // body y - top .. y + bottom, x - 30 .. x + 30
  int pins;
  const char* labels[3];
  int16_t pinY[3];  // pin centres below the point
  const char* caption;
  int16_t captionX, captionY;
};

struct View2DControlRow;
using ControlPublishFn = void (*)(WINDOW workspace, struct Workspace* ws, Part* parts, int count, int i);

// Registers the class of an interactive control: the workspace slots of its
// body, its create and dialog, published through `publish` at every reset,
// drawn by `entry` in the view and worked by the mouse through `control`.
void RegisterControlClass(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows, const ControlBody* body,
                          PartCreateFn create, PartDialogFn dialog, ControlPublishFn publish,
                          void (*entry)(WINDOW, int, int, Part*, int, RCT*, double, double),
                          const View2DControlRow* control);

struct Workspace;

// The Knob's thumb to view pixel (x, y) (y upward) within its ranges, and
// its publication (also the core's reset).
void TwoDKnobDrag(int x, int y, Part* p);
void TwoDKnobResetInit(WINDOW workspace, Workspace* ws, Part* parts, int count, int i);
// The Dial turned toward view pixel (x, y), and its publication.
void TwoDDialDrag(int x, int y, Part* p);
void TwoDDialResetInit(WINDOW workspace, Workspace* ws, Part* parts, int count, int i);
