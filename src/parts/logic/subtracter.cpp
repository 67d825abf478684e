// Subtract: the output is the upper input minus the lower one.
#include "core/parts_array.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"

namespace {

XVT_RES_WINDOW(1783, "Subtract Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Draws a horizontal stroke at pen width 3, running from 24 pixels left of (x, y) to (x, y); PNT
// takes the vertical coordinate first.
void MinusSign(WINDOW win, int x, int y) {
  PartSetPenWidth(win, 3);
  xvt_dwin_draw_set_pos(win, PNT{y, x - 24});
  xvt_dwin_draw_line(win, PNT{y, x});
}

// The signs beside the inputs.
void InputSigns(WINDOW win, int x, int y) {
  // The "+" goes above and left of (x, y) and the "-" below it, so each sign sits beside the input
  // it applies to.
  xvt_dwin_draw_text(win, x - 27, y - 14, "+", -1);
  xvt_dwin_draw_text(win, x - 25, y + 24, "-", -1);
}

// The lambda's argument order decides which input is taken away: with a = 3 and b = 5 it yields
// -2, and swapping the operands would negate every output.
const ArithmeticKind kSubtract{SUBTRACT_TYPE, "Subtract ", "Subtract", 53,
                               [](double a, double b) { return a - b; }, MinusSign, InputSigns};

}  // namespace

void SubtracterCreate(WINDOW win, int) { ArithmeticCreate(kSubtract, win); }
void SubtracterLayout(WINDOW win, int i) { ArithmeticLayout(win, i); }
void SubtracterDraw(WINDOW win, int i, const RCT* clip) { ArithmeticDraw(kSubtract, win, i, clip); }
void SubtracterOutline(WINDOW win, int i) { ArithmeticOutline(win, i); }
int SubtracterHitTest(WINDOW win, int i, PNT p) { return ArithmeticHitTest(win, i, p); }
void SubtracterPropagate(WINDOW win, Part* parts, int count, int i) {
  ArithmeticPropagate(kSubtract, win, parts, count, i);
}
void SubtracterDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  ArithmeticDescribe(kSubtract, win, i, text, size);
}

// Button 3 deletes the part. The return is nonzero for OK and Delete and zero only for Cancel (2),
// so a deletion also counts as a change.
int SubtracterDialog(WINDOW win, int i) {
  const int result = ArithmeticRunDialog(1783, true, 1, 2, 2);
  if (result == 3) DeletePart(win, i);
  return result != 2;
}

// The class record is built by the lambda on the first call only; every later call returns the
// same static object.
const PartClass* SubtracterClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = SubtracterDraw;
    r.Layout = SubtracterLayout;
    r.Dialog = SubtracterDialog;
    r.Outline = SubtracterOutline;
    r.Create = SubtracterCreate;
    r.HitTest = SubtracterHitTest;
    r.Propagate = SubtracterPropagate;
    r.Describe = SubtracterDescribe;
    r.Connects = 1;
    r.ClassRecord = 1;
    r.button = 437;
    r.commands[0] = 412;
    return r;
  }();
  return &c;
}
