// The PID Controller: at each clock tick the error between the program
// (set point) and the feedback, its integral over simulated time (held
// between two limits) and its rate of change give the output, with the
// gains taken from inputs. "Ideal" adds the three gained terms; "Standard"
// is the textbook form kp (e + I / Ti + kd de/dt), its I Gain input being
// the integral time Ti.
#include <cstdio>

#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/logic/part_common.h"
#include "parts/logic/signal_parts.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

// A PID controller part with five inputs (program, feedback and the three gains) and one output.
// Tick does the computation: it reads the inputs, updates the error integral and previous error
// kept in held, clamps the integral between setting and setting2, and stores the output by the
// form in choice (0 Standard, 1 Ideal). Propagate then reports that output when it changed.
// ResetAll clears the controller state. The dialog edits the limits and the form and saves them as
// defaults for new parts.
constexpr int kProgram = 0, kFeedback = 1, kP = 2, kI = 3, kD = 4, kOut = 5;
// Held values: the integral on pin 0, the previous error on pin 1.
constexpr int kIntegral = 0, kPreviousError = 1;
constexpr int kLow = 21, kHigh = 31, kFormList = 41;
constexpr int kOk = 12, kCancel = 13, kDelete = 14;
// Divisor used in place of a zero time step or a zero integral time.
constexpr double kTiny = 1e-10;

XVT_RES_WINDOW(1472, "PID Controller", GroupBegin(15, "Integration"), Text(20, "Low Limit:"), Edit(kLow),
               Text(30, "High Limit:"), Edit(kHigh), GroupEnd(), Text(40, "Form:"), ListButton(kFormList).W(100),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

const char* const kForms[2] = {"Standard", "Ideal"};
const char* const kInputNames[5] = {"Program", "Feedback", "P Gain", "I Gain", "D Gain"};

// Dialog state: the integral limits, the form index and the closing button.
struct PidDialogRecord {
  double low, high;
  int form;
  int result;
};

void SetBody(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 55, x - 70, y + 55, x + 70};
  p.boundsRect = RCT{y - 56, x - 81, y + 56, x + 81};
}


int32_t PidDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<PidDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kLow, false}, {kHigh, false}})) return 0;
  if (ev->type == E_CREATE) {
    char text[64];
    PartFormat(text, sizeof text, "%g", r->low);
    DialogSetText(dlg, kLow, text);
    PartFormat(text, sizeof text, "%g", r->high);
    DialogSetText(dlg, kHigh, text);
    WINDOW list = xvt_win_get_ctl(dlg, kFormList);
    xvt_list_clear(list);
    for (const char* f : kForms) xvt_list_add(list, -1, f);
    // A form outside 0..1 leaves the list unselected.
    if (r->form == 0 || r->form == 1) xvt_list_set_sel(list, r->form, true);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), true);
    return 0;
  }
  if (ev->type == E_CONTROL) {
    switch (ev->v.ctl.id) {
      case kLow: DialogNumberField(dlg, kLow, &r->low); return 0;
      case kHigh: DialogNumberField(dlg, kHigh, &r->high); return 0;
      case kFormList: {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kFormList));
        if (sel >= 0) r->form = sel;
        return 0;
      }
      default: break;
    }
  }
  SignalDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

}  // namespace

void PidControllerCreate(WINDOW win) {
  const int n = PartAppend(win, PIDCONTROLLER_TYPE, "PID Controller");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  SignalPartPlaceFurther(p);
  // New parts take the last saved limits and form, defaulting to -10000, 10000 and Standard.
  p.setting = SettingsGetFloat("PIDCONTROLLER_LOWLIMIT", -10000.0);
  p.setting2 = SettingsGetFloat("PIDCONTROLLER_HIGHLIMIT", 10000.0);
  p.choice = SettingsGetInt("PIDCONTROLLER_FORM", 0);
  p.inputCount = 5;
  p.terminalCount = 6;
  for (int k = kProgram; k <= kD; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  p.term[kOut].isOutput = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
}

int PidControllerDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  PidDialogRecord r{p->setting, p->setting2, p->choice, PART_DIALOG_CANCEL};
  PartRunDialog(1472, PidDialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    DeletePart(win, i);
    return 1;
  }
  SettingsSetFloat("PIDCONTROLLER_LOWLIMIT", r.low);
  SettingsSetFloat("PIDCONTROLLER_HIGHLIMIT", r.high);
  SettingsSetInt("PIDCONTROLLER_FORM", r.form);
  SettingsSave();
  PartErase(win, i);
  p->setting = r.low;
  p->setting2 = r.high;
  p->choice = r.form;
  PartRedraw(win, i);
  return 1;
}

void PidControllerLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Each input's terminal sits 16 units below the one before, on the left edge. Program is at
  // y-32..y-22 and D Gain at y+32..y+42; the output is on the right edge at y..y+10.
  for (int k = kProgram; k <= kD; ++k) p->pinRect[k] = RCT{y - 32 + 16 * k, x - 80, y - 22 + 16 * k, x - 70};
  p->pinRect[kOut] = RCT{y, x + 70, y + 10, x + 80};
}

void PidControllerDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  PidControllerLayout(win, i);
  const int pen = PartPenWidth(*p);
  // The body colour comes straight from the output value, so unlike PartFillColor no short-circuit
  // colour is shown.
  PartSetTools(win, pen, p->hasValue ? ValueToColor(p->term[kOut].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartDrawTerminals(win, *p, 6, pen);
  PartRestoreTools(win);
  const char* title = "PID Controller";
  xvt_dwin_draw_text(win, x - xvt_dwin_get_text_width(win, title, -1) / 2, y - 39, title, -1);
  for (int k = kProgram; k <= kD; ++k)
    xvt_dwin_draw_text(win, p->pinRect[k].right + 4, p->pinRect[k].bottom, kInputNames[k], -1);
  const RCT& o = p->pinRect[kOut];
  xvt_dwin_draw_text(win, o.left - 4 - xvt_dwin_get_text_width(win, "Output", -1), o.bottom, "Output", -1);
  // The form name is drawn only for a choice of 0 or 1.
  if (p->choice == 0 || p->choice == 1) xvt_dwin_draw_text(win, x + 10, y + 40, kForms[p->choice], -1);
}

void PidControllerOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetBody(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PidControllerLayout(win, i);
  PartOutlineTerminals(win, *p, 6);
}

int PidControllerHitTest(WINDOW win, int i, PNT pt) { return SignalBodyHitTest(win, i, pt, SetBody); }

void PidControllerResetAll(WINDOW win, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, PIDCONTROLLER_TYPE)) {
    Part& p = parts[i];
    // Clears the integral, previous error and output but does not report the zero downstream.
    p.held[kIntegral] = 0.0;
    p.held[kPreviousError] = 0.0;
    p.term[kOut].value = 0.0;
    PartInvalidate(win, p);
  }
}

void PidControllerTick(Part* parts, int i, double dt) {
  Part& p = parts[i];
  bool any = false;
  for (int k = kProgram; k <= kD; ++k) {
    // Inputs without a value count as 0.0. If none has a value, the output is zeroed and the
    // integral and previous error stay as they were.
    if (GetInputValue(parts, i, k))
      any = true;
    else
      p.term[k].value = 0.0;
  }
  if (!any) {
    p.term[kOut].value = 0.0;
    return;
  }
  const double e = p.term[kProgram].value - p.term[kFeedback].value;
  // The integral grows by e*dt and is then clamped, low limit first, so were setting above
  // setting2 the high limit would win.
  double integral = p.held[kIntegral] + e * dt;
  const double de = e - p.held[kPreviousError];
  p.held[kPreviousError] = e;
  if (integral < p.setting) integral = p.setting;
  if (integral > p.setting2) integral = p.setting2;
  p.held[kIntegral] = integral;
  // de is divided by dt, or by kTiny when dt is 0.
  const double step = dt == 0.0 ? kTiny : dt;
  const double kp = p.term[kP].value, ki = p.term[kI].value, kd = p.term[kD].value;
  double out = 0.0;
  // Example: program 5, feedback 3, dt 0.1 and zero state give e = 2, integral 0.2 and de = 2.
  // Ideal with gains 1, 0.5 and 0.1 gives 2 + 0.1 + 2 = 4.1. Standard with the same inputs, taking
  // I Gain 0.5 as Ti, gives 1*(0.4 + 2 + 2) = 4.4.
  if (p.choice == 1) {
    out = kp * e + ki * integral + kd * de / step;
  } else if (p.choice == 0) {
    const double ti = ki == 0.0 ? kTiny : ki;
    out = kp * (integral / ti + e + kd * de / step);
  }
  // A choice other than 0 or 1 leaves the output at 0.0.
  p.term[kOut].value = out;
}

void PidControllerPropagate(WINDOW win, Part* parts, int count, int i) {
  // Tick only stores the output; reporting it downstream happens here.
  if (OutputChanged(parts, i, kOut)) PartReportOutput(win, parts, count, i);
}
