// Multiply: the output is the product of the two inputs.
#include "core/parts_array.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"

namespace {

// Multiplies its two inputs by handing the shared arithmetic routines a kind record whose
// operation is a * b and whose symbol is a drawn times sign. Layout, outline, hit testing,
// propagation and description are the shared versions. The dialog offers only Cancel and Delete.
constexpr int kCancel = 1, kDelete = 2;
XVT_RES_WINDOW(453, "Multiplier", DefButton(1, "Cancel"), Button(2, "Delete"));

// Draws an X 24 units across, centred 12 units left of (x, y), with a pen of width 3.
void TimesSign(WINDOW win, int x, int y) {
  PartSetPenWidth(win, 3);
  const PNT pts[] = {{y - 12, x}, {y + 12, x - 24}, {y, x - 12}, {y - 12, x - 24}, {y + 12, x}};
  xvt_dwin_draw_polyline(win, pts, 5);
}

const ArithmeticKind kMultiply{MULTIPLIER_TYPE, "Multiply ", "Multiply", 54,
                               [](double a, double b) { return a * b; }, TimesSign, nullptr};

}  // namespace

void MultiplierCreate(WINDOW win, int) { ArithmeticCreate(kMultiply, win); }
void MultiplierLayout(WINDOW win, int i) { ArithmeticLayout(win, i); }
void MultiplierDraw(WINDOW win, int i, const RCT* clip) { ArithmeticDraw(kMultiply, win, i, clip); }
void MultiplierOutline(WINDOW win, int i) { ArithmeticOutline(win, i); }
int MultiplierHitTest(WINDOW win, int i, PNT p) { return ArithmeticHitTest(win, i, p); }
void MultiplierPropagate(WINDOW win, Part* parts, int count, int i) {
  ArithmeticPropagate(kMultiply, win, parts, count, i);
}
void MultiplierDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  ArithmeticDescribe(kMultiply, win, i, text, size);
}

int MultiplierDialog(WINDOW win, int i) {
  // Only Delete changes anything: the part is removed and 1 is returned. Any other result returns
  // 0.
  if (ArithmeticRunDialog(453, false, 0, 0, kCancel) != kDelete) return 0;
  DeletePart(win, i);
  return 1;
}

const PartClass* MultiplierClassInit() {
  // Built once by the lambda on the first call; every call returns the same static record.
  static PartClass c = [] {
    PartClass r;
    r.Draw = MultiplierDraw;
    r.Layout = MultiplierLayout;
    r.Dialog = MultiplierDialog;
    r.Outline = MultiplierOutline;
    r.Create = MultiplierCreate;
    r.HitTest = MultiplierHitTest;
    r.Propagate = MultiplierPropagate;
    r.Describe = MultiplierDescribe;
    r.Connects = 1;
    r.ClassRecord = 1;
    r.button = 407;
    r.commands[0] = 413;
    return r;
  }();
  return &c;
}
