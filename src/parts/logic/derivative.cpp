/*
 * Implements the Derivative part: creating it, drawing it, its settings dialog, and the
 * clock-driven rate-of-change calculation. DerivativeTick does the work: it computes (input −
 * previous input) / dt into held[kOut] and keeps the previous scalar input in state[0]. An array
 * input goes through DerivativeArrayOp, which keeps its result and its previous input in array
 * slots 0 and 1. DerivativePropagate only publishes what the last tick held. DerivativeResetAll
 * seeds state[0], so the first tick measures from the driver's current value rather than from a
 * stale one.
 */
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "arrays/elementwise.h"
#include "core/part_dialog.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/derivative_dog.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// kIn and kOut are terminal indexes; kInvert is the dialog's checkbox id, not a pin.
constexpr int kIn = 0, kOut = 1, kInvert = 4;

XVT_RES_WINDOW(7263, "Derivative Settings", Check(kInvert, "Inverted Output"), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

// Holds the dialog's working copy of the invert flag. PartDialogButtonEvent writes the pressed
// button into result.
struct DerivativeDialogRecord {
  uint16_t invert;
  int result;
};

// PNT holds the vertical coordinate first, so the corners are at x-30 (top and bottom left) and
// the apex is at x+30 on the right. The fourth point repeats the first to close the outline.
void Triangle(WINDOW win, int x, int y) {
  const PNT pts[] = {{y - 30, x - 30}, {y + 30, x - 30}, {y, x + 30}, {y - 30, x - 30}};
  xvt_dwin_draw_polygon(win, pts, 4);
}

int32_t DerivativeDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<DerivativeDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  // A click on the checkbox and the Tab key both flip the flag. The checkbox is then set from the
  // record, so the two always agree.
  if ((ev->type == E_CONTROL && ev->v.ctl.id == kInvert) || (ev->type == E_CHAR && ev->v.chr.ch == K_TAB)) {
    r->invert = !r->invert;
    xvt_ctl_set_checked(xvt_win_get_ctl(win, kInvert), r->invert != 0);
    return 0;
  }
  // On creation the checkbox shows the part's current flag; every other event goes on to the
  // shared button handling.
  if (ev->type == E_CREATE) xvt_ctl_set_checked(xvt_win_get_ctl(win, kInvert), r->invert != 0);
  PartDialogButtonEvent(win, ev, &r->result);
  return 0;
}

// The driver's value on the input, false when not driven or valueless.
bool DrivenValue(const Part* parts, int i, double* x) {
  return ReadInputValue(parts, i, kIn, x) != 0;
}

}  // namespace

// A new part takes its inversion from the stored default that the dialog last saved. It starts
// with an output of 0.
void DerivativeCreate(WINDOW win) {
  const int n = PartAppend(win, DERIVATIVE_TYPE, "Derivative ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.invertOutput = SettingsGetInt("DERIVATIVE_INVERT_OUTPUT", 0) ? 1 : 0;
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
}

void DerivativeLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Places pin 0 as the only input (index 0 of 1) to the left of the body; the output goes on the
  // right.
  SetInputTerminalRect(0, 1, false, x, y, &p->pinRect[kIn]);
  SetOutputTerminalRect(x, y, &p->pinRect[kOut]);
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
}

void DerivativeDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Draw recomputes the body and a bounds rectangle 11 pixels wider on each side, so the terminals
  // fall inside the redraw area.
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p->boundsRect = RCT{y - 31, x - 41, y + 32, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // The colour follows the derivative before the inversion.
  const double v = p->term[kOut].value;
  // Only a scalar is negated back; an array value is passed to the colour lookup unchanged.
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->invertOutput && !IsArray(v) ? -v : v)));
  Triangle(win, x, y);
  xvt_dwin_draw_text(win, x - 25, y + 5, "dx/dt", -1);
  DerivativeLayout(win, i);
  // When inverted, only the first terminal is drawn normally, and the output pin gets a bubble 2
  // pixels larger than its rectangle, drawn with pen width 4.
  PartDrawTerminals(win, *p, p->invertOutput ? 1 : 2, pen);
  if (p->invertOutput) {
    const RCT& o = p->pinRect[kOut];
    const RCT bubble{o.top - 2, o.left - 2, o.bottom + 2, o.right + 2};
    PartSetTools(win, 4, TerminalColor);
    xvt_dwin_draw_oval(win, &bubble);
  }
  PartRestoreTools(win);
}

void DerivativeOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Triangle(win, x, y);
  DerivativeLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int DerivativeHitTest(WINDOW win, int i, PNT pt) { return ArithmeticHitTest(win, i, pt); }

int DerivativeDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  DerivativeDialogRecord r{p->invertOutput, PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, 7263, DerivativeDialogHandler, &r, &r.result);
  // Returns 1 for Delete and 0 for Cancel or any other result, without changing the part.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  // On OK the choice is saved as the default for new Derivatives before the part itself is
  // changed.
  SettingsSetInt("DERIVATIVE_INVERT_OUTPUT", r.invert ? 1 : 0);
  SettingsSave();
  // The part is erased before the flag changes and redrawn after, so the old output bubble does
  // not linger.
  PartErase(win, i);
  p->invertOutput = r.invert ? 1 : 0;
  PartRedraw(win, i);
  return 1;
}

// Seeds the previous input with the driver pin's value, or 0.0 when undriven. For example, a
// driver at 5 gives state 5, so a steady 5 on the next tick yields 0.
void DerivativeResetAll(WINDOW, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, DERIVATIVE_TYPE)) {
    Part& p = parts[i];
    p.state[0] = p.term[kIn].driven ? parts[p.term[kIn].driverPart].term[p.term[kIn].driverPin].value : 0.0;
  }
}

void DerivativeTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  double x = 0.0;
  // A zero dt would divide by zero. An undriven or valueless input leaves both the state and the
  // output as they were.
  if (dt == 0.0 || !DrivenValue(parts, i, &x)) return;
  Part& p = parts[i];
  p.term[kIn].value = x;
  if (IsArray(x)) {
    // Arrays keep their own previous values, so state[0] is not used. The output is the slot-0
    // array, and the part is redrawn on every tick.
    if (!DerivativeArrayOp(parts, i, x, parts[i].invertOutput, dt)) return;
    parts[i].held[kOut] = parts[i].arraySlots[0];
    PartInvalidate(win, parts[i]);
    return;
  }
  // A missing value is no number to subtract.
  double d = x == NOVALUE || p.state[0] == NOVALUE ? NOVALUE : (x - p.state[0]) / dt;
  // The previous value is replaced even when it is NOVALUE. After a gap, the next valid tick still
  // yields NOVALUE; the one after that gives a real rate.
  p.state[0] = x;
  if (p.invertOutput && d != NOVALUE) d = -d;
  // Redraws only when the new value maps to a different colour.
  if (ColorsDiffer(p.held[kOut], d)) PartInvalidate(win, p);
  p.held[kOut] = d;
}

// Publishes the value the last tick held and computes nothing itself. It returns untouched while
// the input has no value.
void DerivativePropagate(WINDOW win, Part* parts, int count, int i) {
  double x = 0.0;
  if (!DrivenValue(parts, i, &x)) return;
  // While slot 0 is still 0.0, PublishHeldValue does the publishing. Otherwise the held value is
  // copied to the output and reported only if it changed.
  if (parts[i].arraySlots[0] == 0.0) {
    PublishHeldValue(win, parts, count, i, kOut);
    return;
  }
  Part& p = parts[i];
  p.term[kOut].value = p.held[kOut];
  if (OutputChanged(parts, i, kOut)) PartReportOutput(win, parts, count, i);
}

bool DerivativeArrayOp(Part* parts, int i, double input, int invert, double dt) {
  if (!IsArray(input)) return false;
  // Both slots are shaped like the input. Any failure here, or a negative index below, returns
  // false, and the caller keeps its old output.
  if (!ArrayPrepareResultSlot(input, parts, i, 0, 0) || !ArrayPrepareResultSlot(input, parts, i, 1, 0))
    return false;
  const int in = ArrayIndexOf(input);
  const int out = ArrayIndexOf(parts[i].arraySlots[0]);
  const int previous = ArrayIndexOf(parts[i].arraySlots[1]);
  if (in < 0 || out < 0 || previous < 0) return false;
  const int elements = ArrayElementCountAt(in);
  // Walks parameters, then elements; non-numeric parameters are left as they were in both slots.
  for (int q = 0; q < ArrayParameterCountAt(in); ++q) {
    // Every numeric parameter, whole numbers included.
    if (!ArrayIsNumericCode(ArrayTypeCodeAt(in, q))) continue;
    for (int e = 0; e < elements; ++e) {
      const double cur = ArrayGetValue(in, e, q);
      // For example, previous 4, current 7 and dt 0.1 give 30, or -30 when inverted.
      const double d = (cur - ArrayGetValue(previous, e, q)) / dt;
      // The current value replaces the previous one only after it has been read, ready for the
      // next tick.
      ArraySetValue(previous, e, q, cur);
      ArraySetValue(out, e, q, invert ? -d : d);
    }
  }
  // Both arrays are marked changed, because each was written.
  ArrayChanged(out);
  ArrayChanged(previous);
  return true;
}
