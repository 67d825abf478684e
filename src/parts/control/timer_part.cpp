// Timer (type 80). The count lives in the first per-type double; the
// output is written directly by the tick, the evaluation and the reset.
#include "parts/control/timer_part.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/family_hooks.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/seven_segment.h"
#include "support/settings.h"

namespace {

constexpr int kRun = 0, kResetPin = 1, kOut = 2;
constexpr int kCount = 0;  // state[]
constexpr int kPresetEdit = 5, kUnitList = 6, kDigitsBox = 11, kBackgroundBox = 21;
constexpr int kDefaultLed = 33619712, kDefaultBackground = 159416448;

const char* const kUnits[3] = {"Seconds", "Minutes", "Hours"};

XVT_RES_WINDOW(TIMER_DIALOG, "Timer Settings", Text(4, "Set output TRUE after:"), Edit(kPresetEdit),
               ListButton(kUnitList).W(110), Text(10, "Digits:"), Group(kDigitsBox, "Color").Size(80, 50),
               Text(20, "Background:"), Group(kBackgroundBox, "Color").Size(80, 50),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

struct TimerDialogRecord {
  double preset;
  int unit;
  COLOR digits;
  COLOR background;
  bool refreshing;
  int result;
};

void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 15, x - 60, y + 15, x + 60};
  p.boundsRect = RCT{y - 16, x - 71, y + 26, x + 71};
}

// Reads run and reset into pins 0 and 1; false when the run input has no
// driver with a value.
bool ReadInputs(Part* parts, int i) {
  Part& p = parts[i];
  if (!p.term[kRun].driven || !parts[p.term[kRun].driverPart].hasValue) return false;
  p.term[kRun].value = parts[p.term[kRun].driverPart].term[p.term[kRun].driverPin].value;
  double reset = 0.0;
  if (!ReadInputValue(parts, i, kResetPin, &reset)) reset = 0.0;
  p.term[kResetPin].value = reset;
  return true;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<TimerDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kPresetEdit, false}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      char text[40];
      PartFormat(text, sizeof text, "%g", r->preset);
      r->refreshing = true;
      DialogSetText(dlg, kPresetEdit, text);
      r->refreshing = false;
      display::FillList(dlg, kUnitList, kUnits, 3, r->unit);
      display::MakeSwatch(dlg, kDigitsBox, &r->digits);
      display::MakeSwatch(dlg, kBackgroundBox, &r->background);
      return 0;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kPresetEdit) {
        if (r->refreshing) return 0;
        DialogNumberField(dlg, kPresetEdit, &r->preset);
        return 0;
      }
      if (ev->v.ctl.id == kUnitList) {
        const int sel = display::ListSelection(dlg, kUnitList);
        if (sel >= 0 && sel < 3) r->unit = sel;
        return 0;
      }
      break;
    default: break;
  }
  PartDialogButtonEvent(dlg, ev, &r->result);
  return 0;
}

}  // namespace

void TimerDisplayDigits(double count, int digits[4], int* decimals) {
  const double a = std::fabs(count);
  const int d = a <= 9.999 ? 3 : a <= 99.99 ? 2 : a <= 999.9 ? 1 : 0;
  *decimals = d;
  const double scaled = std::trunc(count * std::pow(10.0, d) + 0.5);
  if (!(scaled <= 9999.0)) {
    for (int k = 0; k < 4; ++k) digits[k] = SEVEN_SEGMENT_MINUS;
    return;
  }
  int n = static_cast<int>(scaled);
  if (n < 0) n = 0;
  for (int k = 3; k >= 0; --k) {
    digits[k] = n % 10;
    n /= 10;
  }
}

void TimerAdd(WINDOW win, const char* nameText) {
  const int n = PartAppend(win, TIMER_TYPE, nameText);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.x[0] += 50;
  p.setting = 10.0;
  p.terminalCount = 3;
  p.inputCount = 2;
  p.term[kRun].isInput = p.term[kResetPin].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.term[kOut].value = 0.0;
  p.colors[0] = SettingsGetInt("TIMER_LED_COLOR", kDefaultLed);
  p.colors[1] = SettingsGetInt("TIMER_BACKGROUND", kDefaultBackground);
  p.choice = std::clamp(SettingsGetInt("TIMER_UNITS", 0), 0, 2);
  p.state[kCount] = 0.0;
  PartFinishCreate(win);
}

void TimerCreate(WINDOW win) { TimerAdd(win, "Timer "); }

void TimerLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->pinRect[kRun] = RCT{y - 5, x - 70, y + 5, x - 60};
  p->pinRect[kResetPin] = RCT{y + 15, x - 5, y + 25, x + 5};
  p->pinRect[kOut] = RCT{y - 5, x + 60, y + 5, x + 70};
}

void TimerDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, p->hasValue ? static_cast<COLOR>(p->colors[1]) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  if (p->hasValue) {
    const COLOR led = static_cast<COLOR>(p->colors[0]);
    display::SetTools(win, 1, led, led);
    DrawSegmentMarks(win, x - 54, y - 10, 1);
    int digits[4] = {};
    int d = 0;
    TimerDisplayDigits(p->state[kCount], digits, &d);
    const int cellX[4] = {x - 32, x - 10, x + 12, x + 34};
    for (int k = 0; k < 4; ++k) DrawSevenSegmentDigit(win, cellX[k], y - 10, 1, digits[k]);
    if (digits[0] != SEVEN_SEGMENT_MINUS) DrawSevenSegmentPoint(win, cellX[3 - d], y - 10, 1);
  }
  TimerLayout(win, i);
  PartSetTools(win, pen, COLOR_BLACK);
  PartDrawTerminals(win, *p, 3, pen);
  PartRestoreTools(win);
}

void TimerOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, TimerLayout, 21); }

int TimerHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

int TimerDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  TimerDialogRecord r{};
  r.preset = p->setting;
  r.unit = std::clamp(p->choice, 0, 2);
  r.digits = static_cast<COLOR>(p->colors[0]);
  r.background = static_cast<COLOR>(p->colors[1]);
  r.result = PART_DIALOG_CANCEL;
  PartRunDialog(TIMER_DIALOG, DialogHandler, &r);
  if (r.result == PART_DIALOG_CANCEL) return 0;
  if (r.result == PART_DIALOG_DELETE) {
    DeletePart(win, i);
    return 1;
  }
  SettingsSetInt("TIMER_LED_COLOR", static_cast<int>(r.digits));
  SettingsSetInt("TIMER_BACKGROUND", static_cast<int>(r.background));
  SettingsSetInt("TIMER_UNITS", r.unit);
  SettingsSave();
  PartErase(win, i);
  p->setting = r.preset;
  p->colors[0] = static_cast<int32_t>(r.digits);
  p->colors[1] = static_cast<int32_t>(r.background);
  p->choice = r.unit;
  PartRedraw(win, i);
  return 1;
}

void TimerResetAll(WINDOW win, Part* parts, int count) {
  // The engine's own tests put a stand-in class on this type id.
  if (PartClassOf(TIMER_TYPE).Tick != TimerTick) return;
  for (int32_t i : PartsOfType(parts, count, TIMER_TYPE)) {
    parts[i].state[kCount] = 0.0;
    parts[i].term[kOut].value = 0.0;
    PartInvalidate(win, parts[i]);
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

void TimerTick(WINDOW win, Workspace*, Part* parts, int count, int i, double dt) {
  Part& p = parts[i];
  if (!ReadInputs(parts, i)) return;
  const double old = p.state[kCount];
  if (p.term[kResetPin].value > 2.0) {
    p.state[kCount] = 0.0;
    p.term[kOut].value = 0.0;
  } else if (p.term[kRun].value > 2.0) {
    const double step = p.choice == 1 ? dt / 60.0 : p.choice == 2 ? dt / 3600.0 : dt;
    p.state[kCount] += step;
    if (p.state[kCount] >= p.setting) p.term[kOut].value = 5.0;
  }
  if (p.state[kCount] != old) SettleAfterChange(win, parts, count, i);
}

void TimerPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!ReadInputs(parts, i)) return;
  const double old = p.state[kCount];
  if (p.term[kResetPin].value > 2.0) {
    p.state[kCount] = 0.0;
    p.term[kOut].value = 0.0;
  }
  if (p.state[kCount] == old && p.hasValue) return;
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

void RegisterTimerPart() {
  static const PartClass row = [] {
    PartClass c;
    c.Create = [](WINDOW win, int) { TimerCreate(win); };
    c.Draw = TimerDraw;
    c.Layout = TimerLayout;
    c.Dialog = TimerDialog;
    c.Outline = TimerOutline;
    c.HitTest = TimerHitTest;
    c.Propagate = TimerPropagate;
    c.Tick = TimerTick;
    c.TimeDriven = 1;
    c.tickPropagateEval = TickPropagateEval::None;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{TIMER_TYPE, &row}};
  RegisterPartFamily(rows);
  RegisterPartHook(PartHook::TimerResetAll, TIMER_TYPE, TimerResetAll);
}
