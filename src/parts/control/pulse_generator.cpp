// Pulse Generator (type 44). The wave advances only at clock ticks by the
// tick's step; the value computed by the tick waits in the output's held
// value and is published by the tick-propagate pass.
#include "parts/control/pulse_generator.h"

#include <algorithm>
#include <cmath>

#include "core/family_hooks.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace_menus.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/settings.h"
#include "support/value_colors.h"

namespace {

// Terminal indices: rate (or period) input on the left, output on the right, Pause and Reset
// below.
constexpr int kRate = 0, kOut = 1, kPause = 2, kReset = 3;
constexpr int kPhase = 0;  // state[]: time since the cycle (half cycle) began
constexpr int kInModeList = 17, kOutTypeList = 35;

// Indexed by choice 0 to 4, the same order as menu commands 780 to 784.
const char* const kOutTypes[5] = {"Narrow Pulse", "Square Wave", "Triangle Wave", "Sawtooth Wave", "Sine Wave"};
// Indexed by choice2: 0 takes the input as a rate (period = 1 / input), 1 as a period.
const char* const kInModes[2] = {"Rate", "Period"};

XVT_RES_WINDOW(PULSEGEN_DIALOG, "Pulse Generator Settings", Text(16, "Input Mode:"), ListButton(kInModeList).W(130),
               Text(34, "Output Type:"), ListButton(kOutTypeList).W(130), DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

struct PulseDialogRecord {
  int inMode;
  int outType;
  bool existing;
  int result;
};

// A 120 by 60 body centred on (x, y); the bounds reach one pixel past the pins at x ± 70 and y +
// 40.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 30, x - 60, y + 30, x + 60};
  p.boundsRect = RCT{y - 31, x - 71, y + 41, x + 71};
}

bool DriverHasValue(const Part* parts, int i, int pin) {
  const Part& p = parts[i];
  return p.term[pin].driven && parts[p.term[pin].driverPart].hasValue;
}

// Reads the driver's output with no check, so callers test DriverHasValue first.
double DriverValue(const Part* parts, int i, int pin) {
  const Part& p = parts[i];
  return parts[p.term[pin].driverPart].term[p.term[pin].driverPin].value;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<PulseDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE:
      display::FillList(dlg, kInModeList, kInModes, 2, r->inMode);
      display::FillList(dlg, kOutTypeList, kOutTypes, 5, r->outType);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), r->existing);
      return 0;
    case E_CONTROL:
      if (ev->v.ctl.id == kInModeList || ev->v.ctl.id == kOutTypeList) {
        const int sel = display::ListSelection(dlg, ev->v.ctl.id);
        if (ev->v.ctl.id == kInModeList && sel >= 0 && sel < 2) r->inMode = sel;
        if (ev->v.ctl.id == kOutTypeList && sel >= 0 && sel < 5) r->outType = sel;
        return 0;
      }
      break;
    case E_CHAR:
      // Tab steps the output type and wraps, so Sine Wave (4) goes to Narrow Pulse (0).
      if (ev->v.chr.ch == K_TAB) {
        r->outType = (r->outType + 1) % 5;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, kOutTypeList), r->outType, true);
        return 0;
      }
      break;
    default: break;
  }
  // Buttons and any other event go to the shared part-dialog handling, which sets result.
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

}  // namespace

void PulseGeneratorAdd(WINDOW win, const char* nameText) {
  const int n = PartAppend(win, PULSEGEN_TYPE, nameText);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // Settings are clamped to the list ranges; with no setting a new part is a Square Wave in Rate
  // mode.
  p.choice = std::clamp(SettingsGetInt("PULSEGEN_OUTMODE", 1), 0, 4);
  p.choice2 = std::clamp(SettingsGetInt("PULSEGEN_INMODE", 0), 0, 1);
  p.terminalCount = 4;
  p.inputCount = 3;
  p.term[kRate].isInput = p.term[kPause].isInput = p.term[kReset].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.state[kPhase] = 0.0;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void PulseGeneratorCreate(WINDOW win) { PulseGeneratorAdd(win, "Pulse Generator "); }

void PulseGeneratorSetOutMode(int command) {
  // Commands 780 to 784 pick output types 0 to 4; the settings are saved for any command.
  if (command >= 780 && command <= 784) SettingsSetInt("PULSEGEN_OUTMODE", command - 780);
  SettingsSave();
}

void PulseGeneratorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->pinRect[kRate] = RCT{y - 5, x - 70, y + 5, x - 60};
  p->pinRect[kOut] = RCT{y - 5, x + 60, y + 5, x + 70};
  p->pinRect[kPause] = RCT{y + 30, x - 30, y + 40, x - 20};
  p->pinRect[kReset] = RCT{y + 30, x + 20, y + 40, x + 30};
}

void PulseGeneratorDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // The fill follows the held value, which the tick-propagate pass publishes after the next tick.
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->held[kOut])));
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PulseGeneratorLayout(win, i);
  PartSetTools(win, 1, COLOR_BLACK);
  PartDrawTerminals(win, *p, 4, 1);
  PartRestoreTools(win);
  display::DrawCentredText(win, x, y - 14, kOutTypes[std::clamp(p->choice, 0, 4)]);
  xvt_dwin_draw_text(win, x - 56, y + 5, kInModes[std::clamp(p->choice2, 0, 1)], -1);
  xvt_dwin_draw_text(win, x - 45, y + 25, "Pause", -1);
  xvt_dwin_draw_text(win, x + 8, y + 25, "Reset", -1);
}

void PulseGeneratorOutline(WINDOW win, int i) {
  ControlRoundOutline(win, i, SetRects, PulseGeneratorLayout, 21);
}

int PulseGeneratorHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

// i below 0 opens the dialog for a new part built from the chosen settings; a nonzero i with no
// part returns 0. 1 is returned when a part was added, changed or deleted.
int PulseGeneratorDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  PulseDialogRecord r{};
  r.existing = p != nullptr;
  r.result = PART_DIALOG_CANCEL;
  r.inMode = std::clamp(p ? p->choice2 : SettingsGetInt("PULSEGEN_INMODE", 0), 0, 1);
  r.outType = std::clamp(p ? p->choice : SettingsGetInt("PULSEGEN_OUTMODE", 1), 0, 4);
  PartRunDialog(PULSEGEN_DIALOG, DialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // The choices become the defaults for later parts even when an existing part is edited.
  SettingsSetInt("PULSEGEN_OUTMODE", r.outType);
  SettingsSetInt("PULSEGEN_INMODE", r.inMode);
  SettingsSave();
  if (!p) {
    PulseGeneratorAdd(win, "Pulse Generator ");
    return 1;
  }
  // Erasing before the change clears the old labels, which the new choice may replace with shorter
  // text.
  PartErase(win, i);
  p->choice = r.outType;
  p->choice2 = r.inMode;
  PartRedraw(win, i);
  return 1;
}

void PulseGeneratorResetAll(WINDOW, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, PULSEGEN_TYPE)) {
    parts[i].held[kOut] = 0.0;
    parts[i].state[kPhase] = 0.0;
  }
}

// Does nothing until the rate input has a driver with a value. Reset above 2.0 wins over Pause and
// zeroes output and phase; Pause above 2.0 freezes the phase, and a narrow pulse is forced low so
// it cannot stay high while paused.
void PulseGeneratorTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  if (!DriverHasValue(parts, i, kRate)) return;
  if (DriverHasValue(parts, i, kReset)) {
    p.term[kReset].value = DriverValue(parts, i, kReset);
    if (p.term[kReset].value > 2.0) {
      p.held[kOut] = 0.0;
      p.state[kPhase] = 0.0;
      return;
    }
  }
  if (DriverHasValue(parts, i, kPause)) {
    p.term[kPause].value = DriverValue(parts, i, kPause);
    if (p.term[kPause].value > 2.0) {
      if (p.choice == 0) {
        p.held[kOut] = 0.0;
        PartInvalidate(win, p);
      }
      return;
    }
  }
  double v = DriverValue(parts, i, kRate);
  p.term[kRate].value = v;
  // A zero, negative or NaN input counts as 0; in Rate mode that makes the period 1e300, so the
  // wave stays put. Rate 4 gives a period of 0.25, as does input 0.25 in Period mode.
  if (!(v > 0.0)) v = 0.0;
  const double period = p.choice2 == 1 ? v : (v > 0.0 ? 1.0 / v : 1e300);
  double& phase = p.state[kPhase];
  double& out = p.held[kOut];
  phase += dt;
  bool changed = false;
  switch (p.choice) {
    // The pulse is high for one tick: with period 1 and dt 0.3 the phase runs 0.3, 0.6, 0.9, 1.2,
    // going high and keeping 0.2, and the next tick, seeing the output as logic true, sends it
    // low.
    case 0:
      if (IsLogicTrue(false, out)) {
        out = 0.0;
        changed = true;
      } else if (phase >= period) {
        out = 5.0;
        phase -= period;
        changed = true;
      }
      break;
    // Flips between 0 and 5 each half period, keeping the leftover phase.
    case 1:
      if (phase >= period / 2.0) {
        out = IsLogicTrue(false, out) ? 0.0 : 5.0;
        phase -= period / 2.0;
        changed = true;
      }
      break;
    // Rises 0 to 1 over the first half and falls back over the second: for period 1, phase 0.25
    // and 0.75 both give 0.5.
    case 2:
      if (phase >= period) {
        out = 0.0;
        phase -= period;
      } else if (phase >= period / 2.0) {
        out = 2.0 - 2.0 * phase / period;
      } else {
        out = 2.0 * phase / period;
      }
      changed = true;
      break;
    // Ramps from 0 toward 1 across each period; the tick that reaches the period outputs 0.
    case 3:
      if (phase >= period) {
        out = 0.0;
        phase -= period;
      } else {
        out = phase / period;
      }
      changed = true;
      break;
    case 4:
      if (phase >= period) {
        out = 0.0;
        phase -= period;
      } else {
        // One full sine cycle per period (the factor is 2π), amplitude 1.
        out = std::sin(phase * 6.283185307179586 / period);
      }
      changed = true;
      break;
    default: break;
  }
  // When one tick spans more than a period, the phase left after one subtraction is dropped to 0
  // rather than running several cycles.
  if (phase > period) phase = 0.0;
  if (changed) PartInvalidate(win, p);
}

// Serves as both the normal and the tick-propagate pass: it copies the held value to the output.
// On the first pass with no value, held output and phase start at 0.
void PulseGeneratorPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!DriverHasValue(parts, i, kRate)) return;
  if (!p.hasValue) {
    p.held[kOut] = 0.0;
    p.state[kPhase] = 0.0;
  }
  // An output already published and equal to the held value needs no work.
  if (p.term[kOut].value == p.held[kOut] && p.hasValue) return;
  const double old = p.term[kOut].value;
  const bool hadValue = p.hasValue != 0;
  p.term[kOut].value = p.held[kOut];
  OutputChanged(parts, i, kOut);
  p.hasValue = 1;
  // A redraw only when the output first appears or its logic level or colour changes, not for
  // every analog step.
  if (!hadValue || LogicLevelsDiffer(p.term[kOut].value, old) || ColorsDiffer(p.term[kOut].value, old)) PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void RegisterPulseGeneratorPart() {
  // TimeDriven marks the part for clock ticks; Tick computes into held and TickPropagate publishes
  // it.
  static const PartClass row = [] {
    PartClass c;
    c.Create = [](WINDOW win, int) { PulseGeneratorCreate(win); };
    c.Draw = PulseGeneratorDraw;
    c.Layout = PulseGeneratorLayout;
    c.Dialog = PulseGeneratorDialog;
    c.Outline = PulseGeneratorOutline;
    c.HitTest = PulseGeneratorHitTest;
    c.Propagate = PulseGeneratorPropagate;
    c.Tick = PulseGeneratorTick;
    c.TickPropagate = PulseGeneratorPropagate;
    c.TimeDriven = 1;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{PULSEGEN_TYPE, &row}};
  RegisterPartFamily(rows);
  // The reset hook zeroes every Pulse Generator's output and phase through PulseGeneratorResetAll.
  RegisterPartHook(PartHook::PulseGeneratorResetAll, PULSEGEN_TYPE, PulseGeneratorResetAll);
  PartMenuHooksGet().PulseGeneratorSetOutMode = PulseGeneratorSetOutMode;
  PartMenuHooksGet().PulseGeneratorCreate = PulseGeneratorCreate;
}
