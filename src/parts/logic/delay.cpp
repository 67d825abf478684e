/*
 * The Delay part delays its input by one clock step. Each tick with a nonzero step moves the input
 * stored at the previous tick into the output's held value, then stores the current input in the
 * slot kStored. Propagate reads all three inputs. It loads the Top input into the output when the
 * Control level is above 2, or when the workspace is stopped with simulated time 0. It then
 * publishes the held output, unless an In or Top value is an array. On reset, a Delay whose
 * Control terminal is undriven returns its output and stored value to 0. A driven Control terminal
 * keeps both values as they are.
 */
#include "parts/logic/delay.h"

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"
#include "support/value_colors.h"

namespace {

// The terminals are the In input, the Top (preset) input, the Control input and the output.
constexpr int kIn = 0, kTop = 1, kControl = 2, kOut = 3;
// The input read at the latest tick lives in a slot beyond the terminals.
constexpr int kStored = 10;

XVT_RES_WINDOW(4843, "Delay Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// An undriven terminal reads as 0 and returns false, so callers can use the value without checking
// it.
bool ReadDriven(const Part* parts, int i, int pin, double* v) {
  if (ReadInputValue(parts, i, pin, v)) return true;
  *v = 0.0;
  return false;
}

// True when the Control terminal is driven at all, whatever its level.
bool ControlHeld(const Part* parts, int i) {
  double v = 0.0;
  return ReadDriven(parts, i, kControl, &v);
}

// A closed parallelogram, drawn from offsets around the part's point.
void Shape(WINDOW win, int x, int y) {
  const PNT pts[] = {{15, -40}, {15, 20}, {-15, 40}, {-15, -20}, {15, -40}};
  PartDrawOffsets(win, x, y, pts, 5, true);
}

void Restart(Part& p) {
  p.term[kOut].value = 0.0;
  p.held[kStored] = 0.0;
}

}  // namespace

void DelayCreate(WINDOW win, int) {
  const int n = PartAppend(win, DELAY_TYPE, "Delay ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = 4;
  p.term[kIn].isInput = p.term[kTop].isInput = p.term[kControl].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
}

void DelayLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->pinRect[kIn] = RCT{y - 5, x - 40, y + 5, x - 30};
  p->pinRect[kTop] = RCT{y - 25, x - 5, y - 15, x + 5};
  p->pinRect[kControl] = RCT{y + 15, x - 5, y + 25, x + 5};
  p->pinRect[kOut] = RCT{y - 5, x + 30, y + 5, x + 40};
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
}

void DelayDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p->boundsRect = RCT{y - 41, x - 51, y + 32, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kOut].value)));
  Shape(win, x, y);
  xvt_dwin_draw_text(win, x - 16, y + 4, "Delay", -1);
  DelayLayout(win, i);
  // A stabilizer is marked with an asterisk on the body.
  if (p->stabilizer) xvt_dwin_draw_text(win, x + 15, y + 8, "*", -1);
  PartDrawTerminals(win, *p, 4, pen);
  PartRestoreTools(win);
}

void DelayOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Shape(win, x, y);
  DelayLayout(win, i);
  PartOutlineTerminals(win, *p, 4);
}

int DelayHitTest(WINDOW win, int i, PNT pt) { return ArithmeticHitTest(win, i, pt); }

int DelayDialog(WINDOW win, int i) {
  // The Delete button is id 3 and Cancel is id 2, as in the resource above. The function returns 1
  // unless the user cancelled.
  const int result = ArithmeticRunDialog(4843, true, 1, 2, 2);
  if (result == 3) DeletePart(win, i);
  return result != 2;
}

void DelayTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  // A zero step does not move the values along.
  if (dt == 0.0) return;
  double v = 0.0;
  ReadDriven(parts, i, kIn, &v);
  Part& p = parts[i];
  p.term[kIn].value = v;
  // The output takes the stored value before that value is overwritten. For example, with inputs 5
  // and then 7 on successive ticks, the output goes from 0 to 5 and the stored value from 5 to 7.
  p.held[kOut] = p.held[kStored];
  p.held[kStored] = v;
  PartInvalidate(win, p);
}

void DelayPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool anyArray = false;
  double level = 0.0;
  for (int pin = kIn; pin <= kControl; ++pin) {
    double v = 0.0;
    ReadDriven(parts, i, pin, &v);
    if (pin == kControl)
      level = v;
    else if (IsArray(v))
      anyArray = true;
    p.term[pin].value = v;
  }
  // A Control level above 2 presets the output from Top, and so does a workspace that is stopped
  // at simulated time 0.
  bool top = level > 2.0;
  if (const Workspace* ws = PartWorkspaceOf(win); ws && !ws->running && ws->simTime == 0.0) top = true;
  if (top && !anyArray) p.held[kOut] = p.term[kTop].value;
  if (anyArray) {
    // Arrays do not pass a Delay: the output stays as it was.
    if (!p.hasValue) {
      p.hasValue = 1;
      PartReportOutput(win, parts, count, i);
    }
    return;
  }
  PublishHeldValue(win, parts, count, i, kOut);
}

void DelayResetInit(Part* parts, int i) {
  // A Delay whose Control terminal is driven keeps its output and stored value through a reset.
  if (parts[i].type != DELAY_TYPE || ControlHeld(parts, i)) return;
  Restart(parts[i]);
}

void DelayResetAll(WINDOW, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, DELAY_TYPE))
    if (!ControlHeld(parts, i)) Restart(parts[i]);
}

void DelayDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  // The description includes the clocked state derived from the Control value, and the current
  // output.
  PartFormat(text, size, "%d) %s %s value = %g", i, PartDisplayName(DELAY_TYPE, "Delay"),
             ClockedPartState(win, p->term[kControl].value), p->term[kOut].value);
}

const PartClass* DelayClassInit() {
  // The class record is built only on the first call and shared by every later call.
  static PartClass c = [] {
    PartClass r;
    r.Draw = DelayDraw;
    r.Layout = DelayLayout;
    r.Dialog = DelayDialog;
    r.Outline = DelayOutline;
    r.Create = DelayCreate;
    r.HitTest = DelayHitTest;
    r.Propagate = DelayPropagate;
    r.Describe = DelayDescribe;
    r.ResetInit = DelayResetInit;
    r.Tick = DelayTick;
    r.Connects = 1;
    r.Holds = 1;
    r.Source = 1;
    r.ClassRecord = 1;
    r.button = 809;
    r.commands[0] = 416;
    return r;
  }();
  return &c;
}
