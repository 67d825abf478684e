// Add: the output is the sum of the two inputs.
#include <cstring>

#include "core/parts_array.h"
#include "core/workspace.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"
#include "support/terminals.h"

namespace {

// Button ids 1, 2 and 3 are the results AdderDialog tests: OK, Cancel and Delete.
XVT_RES_WINDOW(723, "Adder Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Draws the plus as one polyline: a vertical stroke at x-12 from y-12 to y+12, a retrace to the
// centre, then a horizontal stroke from x-24 to x.
void PlusSign(WINDOW win, int x, int y) {
  PartSetPenWidth(win, 3);
  const PNT pts[] = {{y - 12, x - 12}, {y + 12, x - 12}, {y, x - 12}, {y, x - 24}, {y, x}};
  xvt_dwin_draw_polyline(win, pts, 5);
}

// The shared arithmetic functions use these fields; the lambda gives the output from the two
// inputs.
const ArithmeticKind kAdd{ADDER_TYPE, "Add ", "Add", 52, [](double a, double b) { return a + b; },
                          PlusSign, nullptr};

}  // namespace

// Each entry point forwards to the shared arithmetic code with kAdd and drops the variant and
// point arguments it does not need.
void AdderCreate(WINDOW win, int) { ArithmeticCreate(kAdd, win); }
void AdderLayout(WINDOW win, int i) { ArithmeticLayout(win, i); }
void AdderDraw(WINDOW win, int i, const RCT* clip) { ArithmeticDraw(kAdd, win, i, clip); }
void AdderOutline(WINDOW win, int i) { ArithmeticOutline(win, i); }
int AdderHitTest(WINDOW win, int i, PNT p) { return ArithmeticHitTest(win, i, p); }
void AdderPropagate(WINDOW win, Part* parts, int count, int i) { ArithmeticPropagate(kAdd, win, parts, count, i); }
void AdderDescribe(WINDOW win, int i, int, PNT, char* text, int size) { ArithmeticDescribe(kAdd, win, i, text, size); }

// Result 3 deletes the part; the function returns 0 only for Cancel.
int AdderDialog(WINDOW win, int i) {
  const int result = ArithmeticRunDialog(723, true, 1, 2, 2);
  if (result == 3) DeletePart(win, i);
  return result != 2;
}

void AdderPinText(WINDOW win, int i, int pin, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  static const char* const kNames[] = {"input 1 ", "input 2 ", "output "};
  // Pins 0 and 1 are the inputs and pin 2 is the output; any other pin leaves only the prefix.
  PartFormat(text, size, "Adder %s", pin >= 0 && pin < 3 ? kNames[pin] : "");
  if (pin < 0 || pin > 2) return;
  char value[50];
  PartFormat(value, sizeof value, "is %g ", p->term[pin].value);
  const size_t used = std::strlen(text);
  char* rest = text + used;
  // Appends after the prefix already written, with the room left in the caller's buffer.
  const int room = size - static_cast<int>(used);
  if (pin < 2) {
    PartFormat(rest, room, "%s", p->term[pin].driven ? value : "not driven.");
    return;
  }
  Workspace* ws = PartWorkspaceOf(win);
  // For the output pin, adds "but not connected" when no part reads it, otherwise "but shorted"
  // when the pin is shorted.
  const bool read = ws && IsOutputConnected(ws->parts, i, ws->partCount);
  PartFormat(rest, room, "%s%s", value, !read ? " but not connected." : (p->shorted ? "but shorted." : ""));
}

const PartClass* AdderClassInit() {
  // The class record is built once, on the first call, and the same pointer is returned to every
  // caller.
  static PartClass c = [] {
    PartClass r;
    r.Draw = AdderDraw;
    r.Layout = AdderLayout;
    r.Dialog = AdderDialog;
    r.Outline = AdderOutline;
    r.Create = AdderCreate;
    r.HitTest = AdderHitTest;
    r.Propagate = AdderPropagate;
    r.PinText = AdderPinText;
    r.Describe = AdderDescribe;
    r.Connects = 1;
    r.ClassRecord = 1;
    r.button = 406;
    r.commands[0] = 411;
    return r;
  }();
  return &c;
}
