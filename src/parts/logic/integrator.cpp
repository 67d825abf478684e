/*
 * Runs the Integrator part, which has five pins: plus, minus, initial, reset and output. Each
 * clock tick adds dt × (plus − minus) to the held output. The optional stabilizer also subtracts
 * half of held × dt. Propagation reads every input. When the reset pin is high, or the workspace
 * is stopped at time zero, it loads the initial value, and it then publishes the held value. Array
 * inputs go to IntegratorArrayOp and IntegratorArrayOp2 instead, and the result is read from
 * arraySlots[0]. The dialog toggles the stabilizer and saves it as the default for new parts.
 */
#include "parts/logic/integrator.h"

#include "arrays/arraylist.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/crc32.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

constexpr int kPlus = 0, kMinus = 1, kInitial = 2, kReset = 3, kOut = INTEGRATOR_OUTPUT;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kStabilizer = 4;

XVT_RES_WINDOW(483, "Integrator Settings", Check(kStabilizer, "Stabilizer"), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// Starts with the result set to kCancel, so closing the dialog otherwise counts as cancel.
struct IntegratorDialogRecord {
  uint16_t stabilizer;
  int result;
};

// The driver's value on pin, or false when the pin is not driven or its
// driver holds no value.
bool ReadDriven(const Part* parts, int i, int pin, double* v) {
  // On failure *v is left untouched, so callers zero it themselves.
  const Part& p = parts[i];
  if (!p.term[pin].driven) return false;
  const Part& d = parts[p.term[pin].driverPart];
  if (!d.hasValue) return false;
  *v = d.term[p.term[pin].driverPin].value;
  return true;
}

// True when the reset pin has a driver holding a value, whatever that value is.
bool ResetHeld(const Part* parts, int i) {
  double v = 0.0;
  return ReadDriven(parts, i, kReset, &v);
}

int32_t IntegratorDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<IntegratorDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    xvt_ctl_set_checked(xvt_win_get_ctl(win, kStabilizer), r->stabilizer != 0);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == kStabilizer) {
    r->stabilizer = !r->stabilizer;
    xvt_ctl_set_checked(xvt_win_get_ctl(win, kStabilizer), r->stabilizer != 0);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == kDelete) {
    DialogEnd(win, &r->result, kDelete);
    return 0;
  }
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

}  // namespace

void IntegratorCreate(WINDOW win, int) {
  const int n = PartAppend(win, INTEGRATOR_TYPE, "Integrator ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.stabilizer = SettingsGetInt("INTEGRATOR_STABILIZER", 0) ? 1 : 0;
  p.terminalCount = 5;
  // Pins 0..3 are inputs and the output is kOut. The held output starts at 0.0.
  for (int pin = 0; pin < 4; ++pin) p.term[pin].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
}

void IntegratorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetInputTerminalRect(0, 2, true, x, y, &p->pinRect[kPlus]);
  SetInputTerminalRect(1, 2, true, x, y, &p->pinRect[kMinus]);
  SetCornerTerminalRect(true, x, y, &p->pinRect[kInitial]);
  SetTopBottomTerminalRect(false, x, y, &p->pinRect[kReset]);
  SetOutputTerminalRect(x, y, &p->pinRect[kOut]);
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
}

void IntegratorDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Bounds extend past the body: 21 to the left for the input pins and 11 above for the reset pin.
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p->boundsRect = RCT{y - 41, x - 51, y + 32, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kOut].value)));
  ArithmeticStripTriangle(win, x, y);
  PartSetPenWidth(win, 2);
  const PNT sign[] = {{-12, -15}, {-11, -16}, {-10, -15}, {-11, -14}, {-12, -16}, {-11, -17}, {-9, -18},
                      {9, -22},   {11, -23},  {12, -24},  {11, -26},  {10, -25},  {11, -24},  {12, -25}};
  PartDrawOffsets(win, x, y, sign, 14, false);
  xvt_dwin_draw_text(win, x - 16, y + 4, "x dt", -1);
  IntegratorLayout(win, i);
  xvt_dwin_draw_text(win, x - 42, y - 15, "+", -1);
  xvt_dwin_draw_text(win, x - 40, y + 25, "-", -1);
  if (p->stabilizer) xvt_dwin_draw_text(win, x + 15, y + 8, "*", -1);
  PartDrawTerminals(win, *p, 5, pen);
  PartRestoreTools(win);
}

void IntegratorOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  ArithmeticStripTriangle(win, x, y);
  IntegratorLayout(win, i);
  PartOutlineTerminals(win, *p, 5);
}

// The hit area is the triangle, as for the arithmetic parts.
int IntegratorHitTest(WINDOW win, int i, PNT pt) { return ArithmeticHitTest(win, i, pt); }

void IntegratorTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  // A zero step changes nothing, not even the values on the input pins.
  if (dt == 0.0) return;
  Part& p = parts[i];
  const double old = p.held[kOut];
  double a = 0.0, b = 0.0;
  const bool readA = ReadDriven(parts, i, kPlus, &a);
  const bool readB = ReadDriven(parts, i, kMinus, &b);
  if (!readA) a = 0.0;
  if (!readB) b = 0.0;
  p.term[kPlus].value = a;
  p.term[kMinus].value = b;
  if (!IsArray(a) && !IsArray(b)) {
    double d = a - b;
    // Example: held 4, dt 0.1, plus 1, minus 0. d = 1 − 0.2 = 0.8, so held becomes 4.08. The
    // stabilizer term is skipped when neither input is read.
    if (p.stabilizer && (readA || readB)) d -= p.held[kOut] * dt / 2.0;
    p.held[kOut] += dt * d;
    // The part is redrawn only when the held value moved.
    if (!(d == 0.0)) PartInvalidate(win, p);
    return;
  }
  const double in[2] = {a, b};
  // The array path writes into arraySlots[0], and that result becomes both the held value and the
  // output value.
  if (!IntegratorArrayOp2(parts, i, in, dt)) return;
  parts[i].held[kOut] = parts[i].arraySlots[0];
  parts[i].term[kOut].value = parts[i].arraySlots[0];
  if (ColorsDiffer(old, parts[i].term[kOut].value)) PartInvalidate(win, parts[i]);
}

void IntegratorPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool anyArray = false;
  double level = 0.0;
  for (int pin = 0; pin < 4; ++pin) {
    double v = 0.0;
    const bool read = ReadDriven(parts, i, pin, &v);
    // A reset pin that is not read counts as low. Arrays on plus, minus or initial select the
    // array path.
    if (pin == kReset)
      level = read ? v : 0.0;
    else if (read && IsArray(v))
      anyArray = true;
    p.term[pin].value = read ? v : 0.0;
  }
  bool reset = level > 2.0;
  // A stopped workspace at time zero always resets, so the output starts from the initial value
  // before a run.
  if (Workspace* ws = PartWorkspaceOf(win); ws && !ws->running && ws->simTime == 0.0) reset = true;
  if (reset) {
    double init = 0.0;
    if (!ReadDriven(parts, i, kInitial, &init)) init = 0.0;
    parts[i].term[kInitial].value = init;
    // Scalar inputs copy the initial value into the held output; arrays leave the reset to
    // IntegratorArrayOp.
    if (!anyArray)
      parts[i].held[kOut] = init;
    else
      IntegratorArrayOp(parts, i);
  }
  Part& q = parts[i];
  // The array result is reported as it stands; the scalar path publishes the held output value.
  if (anyArray) {
    q.hasValue = 1;
    PartReportOutput(win, parts, count, i);
    return;
  }
  PublishHeldValue(win, parts, count, i, kOut);
}

void IntegratorResetInit(Part* parts, int i) {
  // Skips other part types and any integrator whose reset pin has a valued driver; the others have
  // their output set from the held value.
  if (parts[i].type != INTEGRATOR_TYPE || ResetHeld(parts, i)) return;
  IntegratorArrayOp(parts, i);
  parts[i].term[kOut].value = parts[i].held[kOut];
}

void IntegratorResetAll(WINDOW, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, INTEGRATOR_TYPE)) {
    if (ResetHeld(parts, i)) continue;
    IntegratorArrayOp(parts, i);
    parts[i].term[kOut].value = parts[i].held[kOut];
  }
}

void IntegratorDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  // A zero or negative buffer size writes nothing.
  if (!p || size <= 0) return;
  const char* state = ClockedPartState(win, p->term[kReset].value);
  PartFormat(text, size, "%d) %s %s value = %g", i, PartDisplayName(INTEGRATOR_TYPE, "Integrator"), state,
             p->term[kOut].value);
}

int IntegratorDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  IntegratorDialogRecord r{p->stabilizer, kCancel};
  const int result = PartRunSettingsDialog(win, i, 483, IntegratorDialogHandler, &r, &r.result);
  if (result != kOk) return result == kDelete ? 1 : 0;
  // Only OK reaches this point: the stabilizer is saved as the default and applied to the part
  // after the erase.
  SettingsSetInt("INTEGRATOR_STABILIZER", r.stabilizer ? 1 : 0);
  SettingsSave();
  PartErase(win, i);
  if (Part* q = PartOfWindow(win, i)) q->stabilizer = r.stabilizer ? 1 : 0;
  PartRedraw(win, i);
  return 1;
}

const PartClass* IntegratorClassInit() {
  // Built once, by the lambda, on the first call; every later call returns the same record.
  static PartClass c = [] {
    PartClass r;
    r.Draw = IntegratorDraw;
    r.Layout = IntegratorLayout;
    r.Dialog = IntegratorDialog;
    r.Outline = IntegratorOutline;
    r.Create = IntegratorCreate;
    r.HitTest = IntegratorHitTest;
    r.Propagate = IntegratorPropagate;
    r.Describe = IntegratorDescribe;
    r.ResetInit = IntegratorResetInit;
    r.Tick = IntegratorTick;
    r.Connects = 1;
    r.Holds = 1;
    r.Source = 1;
    r.ClassRecord = 1;
    r.button = 408;
    r.commands[0] = 416;
    return r;
  }();
  return &c;
}
