// Sample Hold (type 53): passes its signal to its output while the control
// is low and freezes the output while it is high. An array signal is copied
// into the part's own array when holding starts, so later changes of the
// source do not reach the held output.
#include "parts/control/sample_hold.h"

#include <cmath>
#include <cstdio>

#include "arrays/arraylist.h"
#include "arrays/reorder_ops.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Terminal indices: signal input, output, and the control input on the top or bottom edge.
constexpr int kSignal = 0, kOutput = 1, kControl = 2;

// The dialog offers only Cancel (id 1, default) and Delete (id 2).
XVT_RES_WINDOW(SAMPLEHOLD_DIALOG_RESOURCE, "Sample And Hold", DefButton(1, "Cancel"), Button(2, "Delete"));

void ComputeRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p.boundsRect = RCT{y - 31, x - 41, y + 32, x + 41};
}

void LayoutPins(Part& p, int x, int y) {
  SetInputTerminalRect(0, 1, false, x, y, &p.pinRect[kSignal]);
  SetOutputTerminalRect(x, y, &p.pinRect[kOutput]);
  SetTopBottomTerminalRect(false, x, y, &p.pinRect[kControl]);
}

void DrawTriangle(WINDOW win, int x, int y) {
  // A triangle pointing right, closed by repeating its first corner; PNT takes the vertical
  // coordinate first.
  const PNT pts[4] = {{static_cast<int16_t>(y - 30), static_cast<int16_t>(x - 30)},
                      {static_cast<int16_t>(y + 30), static_cast<int16_t>(x - 30)},
                      {static_cast<int16_t>(y), static_cast<int16_t>(x + 30)},
                      {static_cast<int16_t>(y - 30), static_cast<int16_t>(x - 30)}};
  xvt_dwin_draw_polygon(win, pts, 4);
}

// The data pointer is the caller's int; a button writes its id there before the dialog closes,
// while closing leaves it unchanged.
int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* result = static_cast<int*>(xvt_vobj_get_data(dlg));
  if (!result) return 0;
  if (ev->type == E_CONTROL && (ev->v.ctl.id == 1 || ev->v.ctl.id == 2)) {
    *result = ev->v.ctl.id;
    xvt_vobj_destroy(dlg);
  } else if (ev->type == E_CLOSE) {
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

}  // namespace

// Holds at 2.0 and above, samples below: 1.9 samples, 2.0 holds, and NaN holds because the negated
// test is true.
bool SampleHoldHolds(double control) { return !(control < 2.0); }

void SampleHoldAdd(WINDOW win, const char* name) {
  const int i = PartAppend(win, SAMPLEHOLD_TYPE, name);
  if (i < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[i];
  p.terminalCount = 3;
  p.term[kSignal].isInput = 1;
  p.term[kOutput].isOutput = 1;
  p.term[kControl].isInput = 1;
  PartFinishCreate(win);
}

void SampleHoldCreate(WINDOW win, int) { SampleHoldAdd(win, "Sample Hold "); }

void SampleHoldLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutPins(*p, x, y);
}

void SampleHoldDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  ComputeRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kOutput].value)));
  DrawTriangle(win, x, y);
  // "S&H" until the part has had a value, then the current mode.
  const char* word = !p->hasValue ? "S&H" : SampleHoldHolds(p->term[kControl].value) ? "Hold" : "Sample";
  xvt_dwin_draw_text(win, x - 28, y + 4, word, -1);
  LayoutPins(*p, x, y);
  PartDrawTerminals(win, *p, 3, pen);
  PartRestoreTools(win);
}

void SampleHoldOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  DrawTriangle(win, x, y);
  LayoutPins(*p, x, y);
  PartOutlineTerminals(win, *p, 3);
}

int SampleHoldHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  ComputeRects(*p, x, y);
  // A hit needs the point in the body rectangle and inside the triangle, not in its empty corners.
  return xvt_rect_has_point(&p->bodyRect, pt) && !OutsideTriangle(x, y, pt) ? 1 : 0;
}

void SampleHoldPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // The control value from before this pass, used to find the pass on which holding begins.
  const double previous = p.term[kControl].value;
  // An undriven control gives no output value at all.
  if (!GetInputValue(parts, i, kControl)) {
    p.term[kOutput].value = NOVALUE;
  } else if (!SampleHoldHolds(p.term[kControl].value)) {
    // While sampling, an unconnected signal is passed on as 0.
    if (!GetInputValue(parts, i, kSignal)) p.term[kSignal].value = 0.0;
    p.term[kOutput].value = p.term[kSignal].value;
  } else if (!SampleHoldHolds(previous) && IsArray(p.term[kSignal].value)) {
    p.term[kOutput].value = ArrayCopyInputToSlot(parts, i, kSignal, 0) ? p.arraySlots[0] : 0.0;
  }
  if (OutputChanged(parts, i, kOutput)) {
    PartInvalidate(win, p);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  } else if (win && SampleHoldHolds(previous) != SampleHoldHolds(p.term[kControl].value)) {
    PartInvalidate(win, p);
  }
}

void SampleHoldDescribe(WINDOW win, int i, int, PNT, char* buf, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || !buf || size <= 0) return;
  // The mode word is taken from the control's current value and the output is printed with %g.
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s %s value = %g", i,
                PartDisplayName(SAMPLEHOLD_TYPE, "Sample Hold"),
                SampleHoldHolds(p->term[kControl].value) ? "HOLDING" : "SAMPLING", p->term[kOutput].value);
}

int SampleHoldDialog(WINDOW win, int i) {
  // Starting at 1 makes a closed dialog count as Cancel; only Delete removes the part.
  int result = 1;
  xvt_win_create_res(SAMPLEHOLD_DIALOG_RESOURCE, xvt_app_task_window(), EM_ALL, DialogHandler, &result);
  if (result != 2) return 0;
  DeletePart(win, i);
  return 1;
}

const PartClass* SampleHoldClass() {
  static const PartClass cls = [] {
    PartClass c;
    c.Create = SampleHoldCreate;
    c.Layout = SampleHoldLayout;
    c.Draw = SampleHoldDraw;
    c.Outline = SampleHoldOutline;
    c.HitTest = SampleHoldHitTest;
    c.Propagate = SampleHoldPropagate;
    c.Describe = SampleHoldDescribe;
    c.Dialog = SampleHoldDialog;
    c.button = 438;
    c.commands[0] = 787;
    return c;
  }();
  return &cls;
}
