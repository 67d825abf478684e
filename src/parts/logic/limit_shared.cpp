/*
 * Holds the code that the Limit, In Range and Is Prime parts share, each driven by its own
 * LimitKind record. LimitCreate seeds the low and high limits into setting and setting2 from that
 * kind's settings keys, with defaults −10 and 10. LimitDialog edits a copy of the limits in a
 * LimitDialogRecord, then writes them back both to the part and to the settings. LimitPropagate
 * passes {setting, setting2} as the context to the kind's element function through
 * ArrayApplyFunction, which handles a single value or each cell of an array. RegisterLimitParts
 * binds the per-type wrappers into one part family.
 */
#include <cmath>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/limit_parts.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

constexpr int kIn = 0, kOut = 1;
// These control ids match the Limiter Settings resource: edit 5 is the high limit and edit 7 the
// low.
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kHigh = 5, kLow = 7;

// The record holds the limits being edited and the button that closed the dialog.
struct LimitDialogRecord {
  double low;
  double high;
  int result;
};

void Triangle(WINDOW win, int x, int y) {
  // The points are {vertical, horizontal}. The left edge is vertical at x − 30, the apex points
  // right at x + 30, and the last point closes the shape.
  const PNT pts[] = {{y - 30, x - 30}, {y + 30, x - 30}, {y, x + 30}, {y - 30, x - 30}};
  xvt_dwin_draw_polygon(win, pts, 4);
}

// OK is enabled only while high is strictly above low, so equal limits disable it.
void ShowOk(WINDOW win, const LimitDialogRecord& r) { DialogSetEnabled(win, kOk, r.high > r.low); }

int32_t LimitDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<LimitDialogRecord*>(xvt_vobj_get_data(win));
  if (!r || DialogRefusesNumbers(win, ev, kOk, {{kHigh, false}, {kLow, false}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      char text[40];
      // The fields start with the part's limits in %g form, and focus starts on the high field.
      PartFormat(text, sizeof text, "%g", r->low);
      DialogSetText(win, kLow, text);
      PartFormat(text, sizeof text, "%g", r->high);
      DialogSetText(win, kHigh, text);
      DialogSelectField(win, kHigh);
      ShowOk(win, *r);
      return 0;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kHigh || ev->v.ctl.id == kLow) {
        // Each edit updates its own limit as typed, and the OK state is checked again at once.
        DialogNumberField(win, ev->v.ctl.id, ev->v.ctl.id == kHigh ? &r->high : &r->low);
        ShowOk(win, *r);
        return 0;
      }
      if (ev->v.ctl.id == kDelete) {
        DialogEnd(win, &r->result, kDelete);
        return 0;
      }
      break;
    case E_CHAR:
      // Tab toggles between the two limit fields.
      if (ev->v.chr.ch == K_TAB) {
        const bool onHigh = xvt_scr_get_focus_vobj() == xvt_win_get_ctl(win, kHigh);
        DialogSelectField(win, onHigh ? kLow : kHigh);
        return 0;
      }
      break;
    default:
      break;
  }
  // OK and Enter do nothing while the limits are in the wrong order.
  if (DialogConfirms(ev, kOk) && !(r->high > r->low)) return 0;
  // Other events go to the common handler, which records OK or Cancel in r.result.
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

}  // namespace

void LimitText(double v, char* out, int size) {
  // NaN fails both comparisons and so also shows as "**".
  if (!(v >= -100.0 && v <= 100.0)) {
    PartFormat(out, size, "**");
    return;
  }
  PartFormat(out, size, "%.2f", v);
  int n = static_cast<int>(std::strlen(out));
  // At most three characters are stripped, the two decimals and the point, so the integer's own
  // zeros survive. 10.00 becomes "10", 2.50 becomes "2.5" and 100.00 becomes "100".
  for (int k = 0; k < 3 && n > 0 && (out[n - 1] == '0' || out[n - 1] == '.'); ++k) out[--n] = '\0';
}

void LimitCreate(const LimitKind& k, WINDOW win) {
  const int n = PartAppend(win, k.type, k.nameText);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  // The output holds 0.0 until the first propagation.
  p.held[kOut] = 0.0;
  // The keys belong to the kind, so each type keeps its own default limits.
  p.setting = SettingsGetFloat(k.lowKey, -10.0);
  p.setting2 = SettingsGetFloat(k.highKey, 10.0);
  PartFinishCreate(win);
}

void LimitLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetInputTerminalRect(0, 1, false, x, y, &p->pinRect[kIn]);
  SetOutputTerminalRect(x, y, &p->pinRect[kOut]);
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
}

void LimitDraw(const LimitKind& k, WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p->boundsRect = RCT{y - 31, x - 41, y + 32, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[kOut].value)));
  Triangle(win, x, y);
  // The mark is drawn with a pen of 3.
  PartSetPenWidth(win, 3);
  k.mark(win, x, y);
  if (k.showsLimits) {
    char text[40];
    // The low limit is drawn below centre and the high limit above it, each centred 14 left of x.
    LimitText(p->setting, text, sizeof text);
    int w = xvt_dwin_get_text_width(win, text, -1);
    xvt_dwin_draw_text(win, x - w / 2 - 14, y + 14, text, -1);
    LimitText(p->setting2, text, sizeof text);
    w = xvt_dwin_get_text_width(win, text, -1);
    xvt_dwin_draw_text(win, x - w / 2 - 14, y - 4, text, -1);
  }
  LimitLayout(win, i);
  PartDrawTerminals(win, *p, 2, pen);
  PartRestoreTools(win);
}

void LimitOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Triangle(win, x, y);
  LimitLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int LimitHitTest(WINDOW win, int i, PNT pt) { return ArithmeticHitTest(win, i, pt); }

int LimitDialog(const LimitKind& k, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // A dialogResource of 0 selects the buttons-only dialog, where only Delete acts.
  if (!k.dialogResource) {
    const int result = ArithmeticRunDialog(7443, false, kCancel, kCancel, kCancel);
    if (result != kDelete) return 0;
    DeletePart(win, i);
    return 1;
  }
  // The result starts as Cancel.
  LimitDialogRecord r{p->setting, p->setting2, kCancel};
  const int result = PartRunSettingsDialog(win, i, k.dialogResource, LimitDialogHandler, &r, &r.result);
  // Delete reports a change and Cancel reports none. Neither touches the part's limits.
  if (result != kOk) return result == kDelete ? 1 : 0;
  // Accepted limits also become the defaults for new parts of this kind.
  SettingsSetFloat(k.lowKey, r.low);
  SettingsSetFloat(k.highKey, r.high);
  SettingsSave();
  // The part is erased with its old limits, updated, and then redrawn.
  PartErase(win, i);
  p->setting = r.low;
  p->setting2 = r.high;
  PartRedraw(win, i);
  return 1;
}

void LimitPropagate(const LimitKind& k, WINDOW win, Part* parts, int count, int i) {
  double result = NOVALUE;
  if (GetInputValue(parts, i, kIn)) {
    // values holds {input, output}. For a single value the element function writes values[1], and
    // for an array the result goes to slot 0. A failed application leaves NOVALUE. k.code sets the
    // result's element type, and 0 keeps the input's.
    double limits[2] = {parts[i].setting, parts[i].setting2};
    double values[2] = {parts[i].term[kIn].value, 0.0};
    const bool array = IsArray(values[0]);
    if (ArrayApplyFunction(values, 1, 1, parts, i, limits, k.element, k.code))
      result = array ? parts[i].arraySlots[0] : values[1];
  }
  PartSetOutput(win, parts, count, i, kOut, result);
}

int LimiterClampElement(void* context, double* values) {
  const double* limits = static_cast<const double*>(context);
  const double v = values[0];
  // With limits −10 and 10, the value 12 gives 10 and −3 gives −3. NaN fails both tests and passes
  // through.
  values[1] = v < limits[0] ? limits[0] : (v > limits[1] ? limits[1] : v);
  return 1;
}

int InRangeTestElement(void* context, double* values) {
  const double* limits = static_cast<const double*>(context);
  const double v = values[0];
  // NaN compares false both ways: it counts as in range.
  values[1] = v < limits[0] || v > limits[1] ? 0.0 : 5.0;
  return 1;
}

int IsPrimeTestElement(void*, double* values) {
  // The input becomes 5.0 when prime and 0.0 otherwise, as for the other logic outputs.
  values[1] = IsPrime(values[0]) ? 5.0 : 0.0;
  return 1;
}

void RegisterLimitParts() {
  // The lambdas adapt each Create(win) to the family's two-argument create slot. The rows are
  // static so the registered table keeps pointing at them.
  static const PartClass limiter = LogicRow(LimiterDraw, LimitLayout, LimiterDialog, LimitOutline,
                                            [](WINDOW win, int) { LimiterCreate(win); }, LimitHitTest,
                                            LimiterPropagate);
  static const PartClass inRange = LogicRow(InRangeDraw, LimitLayout, InRangeDialog, LimitOutline,
                                            [](WINDOW win, int) { InRangeCreate(win); }, LimitHitTest,
                                            InRangePropagate);
  static const PartClass isPrime = LogicRow(IsPrimeDraw, LimitLayout, IsPrimeDialog, LimitOutline,
                                            [](WINDOW win, int) { IsPrimeCreate(win); }, LimitHitTest,
                                            IsPrimePropagate);
  static const PartFamilyEntry rows[] = {
      {LIMITER_TYPE, &limiter}, {INRANGE_TYPE, &inRange}, {ISPRIME_TYPE, &isPrime}};
  RegisterPartFamily(rows);
}
