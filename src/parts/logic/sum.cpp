// The Sum: each captured value is added to the total.
#include "parts/logic/accumulators.h"

namespace {

XVT_RES_WINDOW(4283, "Sigma Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Nine offsets from the part's centre that trace the sigma glyph; the 9 in kSum must match this
// array's length.
constexpr PNT kSigma[] = {{-12, -14}, {-8, -10}, {-12, -12}, {-12, -26}, {0, -18},
                          {12, -26},  {12, -12}, {8, -10},   {12, -14}};

// The fold adds each captured value to the running total: a total of 2.5 and an input of 4 gives
// 6.5.
const AccumulatorKind kSum{SUM_TYPE, "Sum ", "Sum", 4283, [](double total, double v) { return total + v; },
                           kSigma, 9};

}  // namespace

void SumCreate(WINDOW win, int) { AccumulatorCreate(kSum, win); }
void SumDraw(WINDOW win, int i, const RCT* clip) { AccumulatorDraw(kSum, win, i, clip); }
int SumDialog(WINDOW win, int i) { return AccumulatorDialog(kSum, win, i); }
void SumPropagate(WINDOW win, Part* parts, int count, int i) { AccumulatorPropagate(kSum, win, parts, count, i); }
void SumDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  AccumulatorDescribe(kSum, win, i, text, size);
}
// Does nothing on purpose: clearing the totals is left to SumResetAll, which resets every sum
// through AccumulatorResetAll.
void SumResetInit(Part*, int) {}
void SumResetAll(WINDOW win, Part* parts, int count) { AccumulatorResetAll(kSum, win, parts, count); }

// The record is built once on the first call, and the same static object is returned after that.
const PartClass* SumClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = SumDraw;
    r.Layout = AccumulatorLayout;
    r.Dialog = SumDialog;
    r.Outline = AccumulatorOutline;
    r.Create = SumCreate;
    r.HitTest = AccumulatorHitTest;
    r.Propagate = SumPropagate;
    r.Describe = SumDescribe;
    r.ResetInit = SumResetInit;
    r.Connects = 1;
    r.ClassRecord = 1;
    r.button = 530;
    r.commands[0] = 5095;
    return r;
  }();
  return &c;
}
