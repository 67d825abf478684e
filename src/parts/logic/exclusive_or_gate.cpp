// The Exclusive OR Gate: true when exactly one of its two inputs is true.
#include "core/parts_array.h"
#include "parts/logic/gate_shared.h"
#include "parts/logic/logic_gates.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Offsets from the centre, vertical first. The body spans x-16 to x+22 with its point at the
// right, and the arc lies just left of it, from x-21 to x-16.
constexpr PNT kXorBody[] = {{13, -16}, {13, 0},   {11, 8},    {6, 16},   {0, 22},  {-6, 16},
                            {-11, 8},  {-13, 0},  {-13, -16}, {-8, -13}, {0, -11}, {8, -13}};
constexpr PNT kXorArc[] = {{-13, -21}, {-8, -18}, {0, -16}, {8, -18}, {13, -21}};

// Button ids of the dialog; Cancel is the default.
constexpr int kXorCancel = 1, kXorDelete = 2;
XVT_RES_WINDOW(5543, "Exclusive Or Gate", DefButton(1, "Cancel"), Button(2, "Delete"));

struct XorDialogRecord {
  int result;
};

// An input counts as true above 2.0. For example, 3.0 and 0.0 give true and false, which
// XorLogicValue combines.
double XorScalar(double a, double b) { return XorLogicValue(a > 2.0, b > 2.0); }

void XorShape(WINDOW win, int x, int y) {
  PartDrawOffsets(win, x, y, kXorBody, 12, true);
  PartDrawOffsets(win, x, y, kXorArc, 5, false);
}

}  // namespace

void ExclusiveOrGateCreate(WINDOW win) { ExclusiveOrGateAddPart(win, "Exclusive OR Gate "); }

// Separate from Create so a caller can pass its own name. Pins 0 and 1 are inputs and pin 2 is the
// output.
void ExclusiveOrGateAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, XORGATE_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = 3;
  p.term[0].isInput = p.term[1].isInput = 1;
  p.term[2].isOutput = 1;
  PartFinishCreate(win);
}

void ExclusiveOrGateLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Input pins are 10-pixel squares from x-28 to x-18, with their heights set by GateInputTop for
  // two inputs.
  for (int pin = 0; pin < 2; ++pin) {
    const int top = y + GateInputTop(pin, 2);
    p->pinRect[pin] = RCT{top, x - 28, top + 10, x - 18};
  }
  p->pinRect[2] = RCT{y - 5, x + 22, y + 5, x + 32};
  p->bodyRect = RCT{y - 13, x - 18, y + 14, x + 22};
}

void ExclusiveOrGateDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 13, x - 18, y + 14, x + 22};
  const RCT& b = p->bodyRect;
  // Bounds extend 1 pixel above and below the body and 11 pixels to each side, to cover the pins.
  p->boundsRect = RCT{b.top - 1, b.left - 11, b.bottom + 1, b.right + 11};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, LogicColor(false, p->term[2].value)));
  XorShape(win, x, y);
  ExclusiveOrGateLayout(win, i);
  PartDrawTerminals(win, *p, 3, pen);
  PartRestoreTools(win);
}

void ExclusiveOrGateOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  XorShape(win, x, y);
  ExclusiveOrGateLayout(win, i);
  PartOutlineTerminals(win, *p, 3);
}

int ExclusiveOrGateHitTest(WINDOW win, int i, PNT p) { return GateHitTest(win, i, p); }

void ExclusiveOrGatePropagate(WINDOW win, Part* parts, int count, int i) {
  // XorScalar is the per-value operation that the shared binary propagation applies.
  PartPropagateBinary(win, parts, count, i, 59, 0.0, XorScalar);
}

// The dialog is cleared on update, and closing it counts as Cancel.
int32_t ExclusiveOrGateDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<XorDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_UPDATE:
      DialogClear(win);
      break;
    case E_CLOSE:
      DialogEnd(win, &r->result, kXorCancel);
      break;
    // Only the Cancel and Delete buttons end the dialog, and each stores its own id as the result.
    case E_CONTROL:
      // Only the buttons end it: Enter and Escape do nothing here.
      if (ev->v.ctl.id == kXorCancel || ev->v.ctl.id == kXorDelete)
        DialogEnd(win, &r->result, ev->v.ctl.id);
      break;
    default:
      break;
  }
  return 0;
}

int ExclusiveOrGateDialog(WINDOW win, int i) {
  // The result starts as Cancel, so any ending other than Delete leaves the part.
  XorDialogRecord r{kXorCancel};
  PartRunDialog(5543, ExclusiveOrGateDialogHandler, &r);
  if (r.result != kXorDelete) return 0;
  DeletePart(win, i);
  return 1;
}

void GateDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  // A null part or a non-positive size writes nothing.
  if (!p || size <= 0) return;
  const int out = p->type == XORGATE_TYPE ? 2 : GateOutputPin(*p);
  const double v = p->term[out].value;
  const char* level = v > 2.0 ? "TRUE" : (v == 2.0 ? "UNKNOWN" : "FALSE");
  const char* fallback = p->type == ANDGATE_TYPE ? "AND Gate"
                         : p->type == ORGATE_TYPE ? "OR Gate"
                                                  : "Exclusive OR Gate";
  PartFormat(text, size, "%d) %s output = %.1f (%s)", i, PartDisplayName(p->type, fallback), v, level);
}
