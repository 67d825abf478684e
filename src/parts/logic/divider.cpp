// Divide: the output is the upper input over the lower one, with the IEEE
// results for a zero denominator (an array element over 0 is no value).
#include "core/parts_array.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"

namespace {

// Button ids of the dialog. It has no OK, so Cancel is the default button.
constexpr int kCancel = 2, kDelete = 3;
XVT_RES_WINDOW(1283, "Divider", DefButton(2, "Cancel"), Button(3, "Delete"));

// Draws a black ÷ left of centre: a bar from x-25 to x+1, with a dot above and a dot below it at
// x-15 to x-10.
void DivideSign(WINDOW win, int x, int y) {
  PartSetTools(win, 1, COLOR_BLACK);
  const RCT bar{y - 2, x - 25, y + 2, x + 1};
  const RCT upper{y - 13, x - 15, y - 8, x - 10};
  const RCT lower{y + 8, x - 15, y + 13, x - 10};
  xvt_dwin_draw_rect(win, &bar);
  xvt_dwin_draw_oval(win, &upper);
  xvt_dwin_draw_oval(win, &lower);
}

// The shared arithmetic routines take this part's type, name, label, division lambda and sign
// drawer from this record.
const ArithmeticKind kDivide{DIVIDER_TYPE, "Divide ", "Divide", 55,
                             [](double a, double b) { return a / b; }, DivideSign, nullptr};

}  // namespace

// Each entry point forwards to the shared arithmetic code, passing kDivide where the routine needs
// the operation or its look.
void DividerCreate(WINDOW win, int) { ArithmeticCreate(kDivide, win); }
void DividerLayout(WINDOW win, int i) { ArithmeticLayout(win, i); }
void DividerDraw(WINDOW win, int i, const RCT* clip) { ArithmeticDraw(kDivide, win, i, clip); }
void DividerOutline(WINDOW win, int i) { ArithmeticOutline(win, i); }
int DividerHitTest(WINDOW win, int i, PNT p) { return ArithmeticHitTest(win, i, p); }
void DividerPropagate(WINDOW win, Part* parts, int count, int i) { ArithmeticPropagate(kDivide, win, parts, count, i); }
void DividerDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  ArithmeticDescribe(kDivide, win, i, text, size);
}

int DividerDialog(WINDOW win, int i) {
  // Only Delete removes the part and returns 1. Cancel or closing returns 0 and leaves it as it
  // was.
  if (ArithmeticRunDialog(1283, false, 0, 0, kCancel) != kDelete) return 0;
  DeletePart(win, i);
  return 1;
}

// The class record is built once, in a function-local static, and each call returns the same
// pointer.
const PartClass* DividerClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = DividerDraw;
    r.Layout = DividerLayout;
    r.Dialog = DividerDialog;
    r.Outline = DividerOutline;
    r.Create = DividerCreate;
    r.HitTest = DividerHitTest;
    r.Propagate = DividerPropagate;
    r.Describe = DividerDescribe;
    r.Connects = 1;
    r.ClassRecord = 1;
    r.button = 472;
    r.commands[0] = 414;
    return r;
  }();
  return &c;
}
