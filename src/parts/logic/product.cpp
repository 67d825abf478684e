// The Product: the total is multiplied by each captured value; a total of
// 0.0 takes the captured value itself.
#include "parts/logic/accumulators.h"

namespace {

// The dialog's resource number 4683 is the one kProduct names, and its buttons are numbered 1 OK,
// 2 Cancel and 3 Delete.
XVT_RES_WINDOW(4683, "Pi Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// The seven points of the drawn symbol, passed to kProduct together with the count 7, which has to
// change with the array.
constexpr PNT kPi[] = {{-12, -10}, {-12, -26}, {-12, -22}, {12, -22}, {-12, -22}, {-12, -14}, {12, -14}};

// Because a total of 0.0 is replaced rather than multiplied, captures 2, 0, 5 give totals 2, 0, 5
// rather than 2, 0, 0, and captures 3, 4 give 3, 12.
const AccumulatorKind kProduct{PRODUCT_TYPE, "Product ", "Product", 4683,
                               [](double total, double v) { return total == 0.0 ? v : total * v; }, kPi, 7};

}  // namespace

void ProductCreate(WINDOW win, int) { AccumulatorCreate(kProduct, win); }
void ProductDraw(WINDOW win, int i, const RCT* clip) { AccumulatorDraw(kProduct, win, i, clip); }
int ProductDialog(WINDOW win, int i) { return AccumulatorDialog(kProduct, win, i); }
void ProductPropagate(WINDOW win, Part* parts, int count, int i) {
  AccumulatorPropagate(kProduct, win, parts, count, i);
}
void ProductDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  AccumulatorDescribe(kProduct, win, i, text, size);
}
// A Product needs no per-part setup when it is reset, so this does nothing.
void ProductResetInit(Part*, int) {}
void ProductResetAll(WINDOW win, Part* parts, int count) { AccumulatorResetAll(kProduct, win, parts, count); }

// The class record is built once, on the first call, and every call returns the same pointer to
// it.
const PartClass* ProductClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = ProductDraw;
    r.Layout = AccumulatorLayout;
    r.Dialog = ProductDialog;
    r.Outline = AccumulatorOutline;
    r.Create = ProductCreate;
    r.HitTest = AccumulatorHitTest;
    r.Propagate = ProductPropagate;
    r.Describe = ProductDescribe;
    r.ResetInit = ProductResetInit;
    r.Connects = 1;
    r.ClassRecord = 1;
    r.button = 531;
    r.commands[0] = 5096;
    return r;
  }();
  return &c;
}
