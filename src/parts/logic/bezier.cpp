/*
 * Implements the Bezier part: five inputs (P0 to P3 and t on terminals 0 to 4) feed one output on
 * terminal 5. The curve order (linear, quadratic or cubic) lives in the part's choice field, is
 * set by the dialog and is saved under the setting "BEZIER_ORDER" as the default for later parts.
 * Drawing, outlining and hit testing first rebuild the body and bounds from the part's point
 * through SetRects. Propagation needs every input present: plain numbers go through BezierValue,
 * while any array input goes through BezierArrayOp, whose result is read from arraySlots[0].
 * RegisterBezierPart wires these functions into a LogicRow class record for BEZIER_TYPE.
 */
#include "parts/logic/bezier.h"

#include <cstdio>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/propagate.h"
#include "numeric/stack_combination_ops.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/math_part_dialog.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

constexpr int kOrderList = 21;
const char* const kOrders[3] = {"Linear", "Quadratic", "Cubic"};
const char* const kLabels[6] = {"P0", "P1", "P2", "P3", " t", "Output"};

XVT_RES_WINDOW(BEZIER_DIALOG, "Bezier Settings", Text(20, "Order:"), ListButton(kOrderList).W(120),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete").Hidden());

// Any out-of-range choice is read as cubic. For example, choice 7 gives 2 ("Cubic"), which also
// keeps kOrders indexing in bounds.
int Order(const Part& p) { return p.choice >= 0 && p.choice <= 2 ? p.choice : 2; }

void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  // The body is 140 by 110 around the part's point. The bounds extend 11 px further sideways, to
  // x±81, to take in the pins at x-80 and x+80.
  p.bodyRect = RCT{y - 55, x - 70, y + 55, x + 70};
  p.boundsRect = RCT{y - 56, x - 81, y + 56, x + 81};
}

}  // namespace

void BezierCreate(WINDOW win) {
  const int n = PartAppend(win, BEZIER_TYPE, "Bezier");
  if (n < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  // The new part is placed relative to the current scroll offsets, so it appears in the visible
  // area.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // The order is taken from the last OK'd dialog choice, defaulting to cubic (2).
  p.choice = SettingsGetInt("BEZIER_ORDER", 2);
  p.inputCount = 5;
  p.terminalCount = 6;
  for (int k = 0; k < 5; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  p.term[5].isOutput = 1;
  p.held[5] = 0.0;
  PartFinishCreate(win);
}

void BezierLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The input pins are stacked 16 px apart: k=0 spans y-32 to y-22 and k=4 spans y+32 to y+42, all
  // in the column x-80 to x-70 left of the body.
  for (int k = 0; k < 5; ++k) p->pinRect[k] = RCT{y - 32 + 16 * k, x - 80, y - 22 + 16 * k, x - 70};
  p->pinRect[5] = RCT{y, x + 70, y + 10, x + 80};
}

void BezierDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // Without a value the part is drawn in UnusedPartColor; with one, it takes the colour of its
  // output.
  PartSetTools(win, pen, p->hasValue ? ValueToColor(p->term[5].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  BezierLayout(win, i);
  PartDrawTerminals(win, *p, 6, pen);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  display::DrawCentredText(win, x, y - 39, "Bezier");
  // Input labels sit just right of their pins. The output label is right-aligned 4 px left of its
  // pin using the measured text width.
  for (int k = 0; k < 5; ++k) xvt_dwin_draw_text(win, p->pinRect[k].right + 4, p->pinRect[k].bottom, kLabels[k], -1);
  const RCT& out = p->pinRect[5];
  xvt_dwin_draw_text(win, out.left - 4 - xvt_dwin_get_text_width(win, kLabels[5], -1), out.bottom, kLabels[5], -1);
  xvt_dwin_draw_text(win, x + 10, y + 40, kOrders[Order(*p)], -1);
  PartRestoreTools(win);
}

void BezierOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  BezierLayout(win, i);
  PartOutlineTerminals(win, *p, 6);
}

int BezierHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

int BezierDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  MathPartDialog d;
  d.showDelete = true;
  d.listId = kOrderList;
  d.items = kOrders;
  d.itemCount = 3;
  d.row = Order(*p);
  const int result = RunMathPartDialog(win, i, BEZIER_DIALOG, d);
  // Only OK changes the part. The order is saved as the default first, and the part is erased
  // before choice changes so the old drawing is cleared, then redrawn.
  if (result == d.ok) {
    SettingsSetInt("BEZIER_ORDER", d.row);
    SettingsSave();
    PartErase(win, i);
    p->choice = d.row;
    PartRedraw(win, i);
  }
  // Every result other than Cancel reports 1.
  return result != d.cancel;
}

void BezierPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool all = true, anyArray = false;
  for (int k = 0; k < 5; ++k) {
    // GetInputValue is evaluated before && so every input is still read after one is found
    // missing.
    all = GetInputValue(parts, i, k) && all;
    anyArray = anyArray || IsArray(p.term[k].value);
  }
  double out = NOVALUE;
  if (all) {
    // Only P0 to P3 form the control array. Lower orders receive all four, and Order tells the
    // evaluators how many apply.
    const double ctl[4] = {p.term[0].value, p.term[1].value, p.term[2].value, p.term[3].value};
    if (!anyArray)
      out = BezierValue(ctl, p.term[4].value, Order(p));
    else if (BezierArrayOp(ctl, p.term[4].value, parts, i, Order(p)))
      out = p.arraySlots[0];
  }
  p.term[5].value = out;
  // Downstream parts are settled only when terminal 5 actually changed.
  if (OutputChanged(parts, i, 5)) SettleAfterChange(win, parts, count, i);
}

void RegisterBezierPart() {
  static const PartClass row = [] {
    PartClass c = LogicRow(BezierDraw, BezierLayout, BezierDialog, BezierOutline,
                           [](WINDOW win, int) { BezierCreate(win); }, BezierHitTest, BezierPropagate);
    c.button = 821;
    c.commands[0] = 802;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{BEZIER_TYPE, &row}};
  RegisterPartFamily(rows);
}
