// The Inverter: true out when its input is false, false when it is true; an
// array input is inverted element by element.
#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/function_table.h"
#include "parts/logic/logic_sources.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/value_colors.h"

namespace {

// Pin indices are 0 for the input and 1 for the output.
constexpr int kIn = 0, kOut = 1;

// Delete is button 2, which is the only result InverterDialog acts on.
XVT_RES_WINDOW(1723, "Inverter", DefButton(1, "Cancel"), Button(2, "Delete"));

void Triangle(WINDOW win, int x, int y) {
  // The offsets are relative to the part's centre, and the fourth point repeats the first so the
  // outline closes.
  const PNT pts[] = {{-10, -10}, {10, -10}, {0, 10}, {-10, -10}};
  PartDrawOffsets(win, x, y, pts, 4, true);
}

}  // namespace

// The name keeps its trailing space as given.
void InverterCreate(WINDOW win) { InverterAddPart(win, "Inverter "); }

void InverterAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, INVERTER_TYPE, name);
  // A negative index means no part was appended, so nothing is set up.
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  PartFinishCreate(win);
}

void InverterLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The input pin sits left of the body and the output pin to its right.
  p->pinRect[kIn] = RCT{y - 5, x - 20, y + 5, x - 10};
  p->pinRect[kOut] = RCT{y - 5, x + 10, y + 5, x + 20};
  p->bodyRect = RCT{y - 10, x - 10, y + 10, x + 12};
}

void InverterDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The body and bounds are recomputed from the current position before PartBeginDraw is given the
  // part and the clip.
  p->bodyRect = RCT{y - 10, x - 10, y + 10, x + 12};
  p->boundsRect = RCT{y - 11, x - 21, y + 12, x + 23};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // The output read as inverted: the body shows the input's level.
  PartSetTools(win, pen, PartFillColor(*p, LogicColor(true, p->term[kOut].value)));
  Triangle(win, x, y);
  // Layout runs before the terminals are drawn, so the pin rectangles match this position.
  InverterLayout(win, i);
  PartDrawTerminals(win, *p, 1, pen);
  // The bubble is the output pin's rectangle grown by 2 on each side, drawn with a pen of 4.
  RCT bubble = p->pinRect[kOut];
  bubble = RCT{bubble.top - 2, bubble.left - 2, bubble.bottom + 2, bubble.right + 2};
  PartSetTools(win, 4, TerminalColor);
  xvt_dwin_draw_oval(win, &bubble);
  PartRestoreTools(win);
}

void InverterOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Triangle(win, x, y);
  InverterLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int InverterHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  // Only the body counts for a hit, not the pin rectangles.
  const RCT body{y - 10, x - 10, y + 10, x + 12};
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

int InverterDialog(WINDOW win, int i) {
  const int result = ArithmeticRunDialog(1723, false, 1, 1, 1);
  if (result != 2) return 0;
  DeletePart(win, i);
  return 1;
}

void InverterPropagate(WINDOW win, Part* parts, int count, int i) {
  // With no input value the output becomes NOVALUE.
  double result = NOVALUE;
  if (GetInputValue(parts, i, kIn)) {
    const double x = parts[i].term[kIn].value;
    if (IsArray(x))
      result = ArrayUnaryFunction(x, parts, i, FUNCTION_LOGIC_NOT, 0.0) ? parts[i].arraySlots[0] : NOVALUE;
    else
      result = x > 2.0 ? 0.0 : 5.0;
  }
  // PartSetOutput receives the result whether it is a number, an array handle or NOVALUE.
  PartSetOutput(win, parts, count, i, kOut, result);
}
