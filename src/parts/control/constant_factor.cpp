#include "parts/control/constant_factor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/run_mode.h"
#include "core/workspace.h"
#include "parts/control/constant.h"
#include "parts/logic/function_table.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

constexpr int kIn = 0, kOut = 1;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kUpper = 11, kValue = 20, kLower = 31, kDial = 41,
              kTurnText = 60, kTurnBar = 61, kMultiply = 71, kDivide = 72;
constexpr int kLabelMax = 9;
constexpr int kDialBit = 1, kDivideBit = 4;
// Radio ids in the order of the directions (top, left, bottom, right).
constexpr int kRadios[4] = {51, 53, 52, 54};

XVT_RES_WINDOW(ATTENUATOR_DIALOG, "Constant Factor Settings", Text(10, "Upper Label:"), Edit(kUpper),
               Radio(kMultiply, "Multiply by").NewGroup(), Radio(kDivide, "Divide by"), Text(21, "Value:"),
               Edit(kValue), Text(30, "Lower Label:"), Edit(kLower), Check(kDial, "Adjustable Dial"),
               Text(kTurnText, "Turn = 1"), HScroll(kTurnBar), GroupBegin(50, "Input Terminal Location"),
               Radio(51, "Top").NewGroup(), Radio(53, "Left"), Radio(52, "Bottom"), Radio(54, "Right"),
               GroupEnd(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

struct FactorDialogRecord {
  double setting;
  int direction;
  int dial;
  int divide;
  int exponent;
  char upper[kLabelMax + 1];
  char lower[kLabelMax + 1];
  bool isExisting;
  bool filling;
  int result;
};

// The stored direction is a full integer: anything but 0..3 puts the input left.
int Side(const Part& p) { return p.direction >= 0 && p.direction <= 3 ? p.direction : 1; }
bool Divides(const Part& p) { return (p.choice & kDivideBit) != 0; }

void SetBodyRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  const int r = (p.choice & kDialBit) ? 46 : 30;
  p.bodyRect = RCT{y - r, x - r, y + r, x + r};
  RCT b{y - r - 1, x - r - 1, y + r + 1, x + r + 1};
  if (Side(p) == 0 || Side(p) == 2) {
    b.top -= 13;
    b.bottom += 13;
  } else {
    b.left -= 13;
    b.right += 13;
  }
  p.boundsRect = b;
}

void ShowTurn(WINDOW dlg, const FactorDialogRecord& r) {
  char text[40];
  PartFormat(text, sizeof text, "Turn = %g", ConstantFactorTurnSize(r.exponent));
  DialogSetText(dlg, kTurnText, text);
}

void ShowRadios(WINDOW dlg, const FactorDialogRecord& r) {
  WINDOW sides[4];
  for (int k = 0; k < 4; ++k) sides[k] = xvt_win_get_ctl(dlg, kRadios[k]);
  if (r.direction >= 0 && r.direction < 4) xvt_ctl_check_radio_button(sides[r.direction], sides, 4);
  WINDOW ops[2] = {xvt_win_get_ctl(dlg, kMultiply), xvt_win_get_ctl(dlg, kDivide)};
  xvt_ctl_check_radio_button(ops[r.divide ? 1 : 0], ops, 2);
}

int32_t FactorDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<FactorDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE: {
      r->filling = true;
      DialogSetText(win, kUpper, r->upper);
      DialogSetText(win, kLower, r->lower);
      char text[50];
      PartFormat(text, sizeof text, "%-30.15g", r->setting);
      TrimTrailingSpaces(text);
      DialogSetText(win, kValue, text);
      ShowRadios(win, *r);
      xvt_ctl_set_checked(xvt_win_get_ctl(win, kDial), r->dial != 0);
      WINDOW bar = xvt_win_get_ctl(win, kTurnBar);
      xvt_sbar_set_range(bar, HVSCROLL, -300, 300);
      xvt_sbar_set_pos(bar, HVSCROLL, r->exponent);
      DialogSetEnabled(win, kTurnBar, r->dial != 0);
      ShowTurn(win, *r);
      xvt_vobj_set_visible(xvt_win_get_ctl(win, kDelete), r->isExisting);
      DialogSelectField(win, kValue);
      r->filling = false;
      return 0;
    }
    case E_CHAR:
      if (ev->v.chr.ch == K_TAB) {
        const WINDOW focus = xvt_scr_get_focus_vobj();
        const int next = focus == xvt_win_get_ctl(win, kUpper)   ? kValue
                         : focus == xvt_win_get_ctl(win, kValue) ? kLower
                                                                 : kUpper;
        DialogSelectField(win, next);
        return 0;
      }
      break;
    case E_CONTROL: {
      if (r->filling) return 0;
      const int id = ev->v.ctl.id;
      switch (id) {
        case kDelete: DialogEnd(win, &r->result, kDelete); return 0;
        case kUpper: DialogGetText(win, kUpper, r->upper, sizeof r->upper); return 0;
        case kLower: DialogGetText(win, kLower, r->lower, sizeof r->lower); return 0;
        case kValue: {
          char text[20];
          DialogGetText(win, kValue, text, sizeof text);
          r->setting = TextToDouble(text);
          return 0;
        }
        case kMultiply:
        case kDivide:
          r->divide = id == kDivide ? 1 : 0;
          ShowRadios(win, *r);
          return 0;
        case kDial:
          r->dial = !r->dial;
          xvt_ctl_set_checked(xvt_win_get_ctl(win, kDial), r->dial != 0);
          DialogSetEnabled(win, kTurnBar, r->dial != 0);
          return 0;
        case kTurnBar:
          StepScrollbar(xvt_win_get_ctl(win, kTurnBar), ev, &r->exponent);
          ShowTurn(win, *r);
          return 0;
        default:
          for (int k = 0; k < 4; ++k)
            if (id == kRadios[k]) {
              r->direction = k;
              ShowRadios(win, *r);
              return 0;
            }
          break;
      }
      break;
    }
    default: break;
  }
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

}  // namespace

double ConstantFactorTurnSize(int k) { return ConstantTurnSize(k); }

void ConstantFactorValueText(WINDOW win, double v, bool divide, char* out, int size) {
  const bool fixed = (v > 0.001 && v < 1e8) || (v > -1e8 && v < -0.001) || v == 0.0;
  const char op = divide ? '/' : '*';
  char text[20];
  for (int n = 6; n >= 0; --n) {
    PartFormat(text, sizeof text, fixed ? "%c%.*f" : "%c%.*e", op, n, v);
    const int w = win ? xvt_dwin_get_text_width(win, text, -1) : 6 * static_cast<int>(std::strlen(text));
    if (w < 55) break;
  }
  PartFormat(out, size, "%s", text);
}

void ConstantFactorAddPart(WINDOW win, const char* name, const char* secondText, int dial) {
  const int n = PartAppend(win, ATTENUATOR_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", secondText ? secondText : "");
  p.setting = SettingsGetFloat("ATTENUATOR_SETTING", 1.0);
  p.direction = SettingsGetInt("ATTENUATOR_DIRECTION", 1);
  p.choice = (dial ? kDialBit : 0) | (SettingsGetInt("ATTENUATOR_DIVIDE", 0) ? kDivideBit : 0);
  p.choice2 = std::clamp(SettingsGetInt("ATTENUATOR_EACH_TURN", 0), -300, 300);
  p.terminalCount = 2;
  p.isInput[kIn] = 1;
  p.isOutput[kOut] = 1;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void ConstantFactorCreate(WINDOW win, int variant) {
  if (variant == 0 || variant == 1) {
    ConstantFactorAddPart(win, "Cons.", "", 1);
    return;
  }
  if (variant == 2) ConstantFactorDialog(win, -1);
}

void ConstantFactorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int side = Side(*p);
  const bool far = (p->choice & kDialBit) != 0;
  SetTerminalRectByOrientation(side, x, y, &p->pinRect[kIn], far, 3);
  SetTerminalRectByOrientation((side + 2) % 4, x, y, &p->pinRect[kOut], far, 0);
}

int ConstantFactorDrawBody(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  if (!PartClipMeets(clip, p->boundsRect)) return 0;
  char value[20];
  ConstantFactorValueText(win, p->setting, Divides(*p), value, sizeof value);
  DialBodyDraw(win, *p, PartFillColor(*p, ValueToColor(p->value[kOut])), value);
  return 1;
}

void ConstantFactorDraw(WINDOW win, int i, const RCT* clip) {
  if (!ConstantFactorDrawBody(win, i, clip)) return;
  ConstantFactorLayout(win, i);
  Part* p = PartOfWindow(win, i);
  PartSetTools(win, 1, COLOR_BLACK);
  DrawSideTriangle(win, &p->pinRect[kIn], Side(*p));
  PartDrawTerminals(win, *p, 2, PartPenWidth(*p));
  PartRestoreTools(win);
}

void ConstantFactorOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetBodyRects(win, *p);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  ConstantFactorLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int ConstantFactorHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  return DialHitTest(win, *p, pt);
}

void ConstantFactorMouse(WINDOW win, int i, PNT pt) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p || p->type != ATTENUATOR_TYPE) return;
  DialTurn(win, *p, pt);
  ConstantFactorDrawBody(win, i, nullptr);
  ConstantFactorPropagate(win, ws->parts, ws->partCount, i);
}

void ConstantFactorStepTurns(WINDOW win, Part* parts, int i, int hitCode) {
  DialStepTurns(parts[i], hitCode);
  PartRedraw(win, i);
}

void ConstantFactorPropagate(WINDOW win, Part* parts, int count, int i) {
  double result = NOVALUE;
  if (GetInputValue(parts, i, kIn)) {
    const double x = parts[i].value[kIn];
    const double factor = parts[i].setting;
    const bool divide = Divides(parts[i]);
    if (IsArray(x))
      result = ArrayBinaryOp(x, factor, parts, i, divide ? FUNCTION_DIVIDE : FUNCTION_MULTIPLY, 1.0)
                   ? parts[i].arraySlots[0]
                   : NOVALUE;
    else
      result = divide ? x / factor : x * factor;
  }
  PartSetOutput(win, parts, count, i, kOut, result);
}

void ConstantFactorDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  char setting[50];
  PartFormat(setting, sizeof setting, "%-30.15g", p->setting);
  TrimTrailingSpaces(setting);
  PartFormat(text, size, "%d) %s setting = %s, output = %-30.15g", i,
             PartDisplayName(ATTENUATOR_TYPE, "Constant Factor"), setting, p->value[kOut]);
}

int ConstantFactorDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  FactorDialogRecord r{};
  r.result = kCancel;
  r.isExisting = p != nullptr;
  if (p) {
    r.setting = p->setting;
    r.direction = Side(*p);
    r.dial = p->choice & kDialBit;
    r.divide = Divides(*p) ? 1 : 0;
    r.exponent = p->choice2;
    std::strncpy(r.upper, p->name, kLabelMax);
    std::strncpy(r.lower, p->text2, kLabelMax);
  } else {
    r.setting = SettingsGetFloat("ATTENUATOR_SETTING", 1.0);
    r.direction = SettingsGetInt("ATTENUATOR_DIRECTION", 1);
    r.divide = SettingsGetInt("ATTENUATOR_DIVIDE", 0) ? 1 : 0;
  }
  PartRunDialog(ATTENUATOR_DIALOG, FactorDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  SettingsSetFloat("ATTENUATOR_SETTING", r.setting);
  SettingsSetInt("ATTENUATOR_DIRECTION", r.direction);
  SettingsSetInt("ATTENUATOR_ADJUSTABLE", r.dial);
  SettingsSetInt("ATTENUATOR_DIVIDE", r.divide);
  SettingsSetInt("ATTENUATOR_EACH_TURN", r.exponent);
  SettingsSave();
  if (!p) {
    ConstantFactorAddPart(win, r.upper, r.lower, r.dial);
    return 1;
  }
  PartErase(win, i);
  p->setting = r.setting;
  p->direction = r.direction;
  p->choice = (r.dial ? kDialBit : 0) | (r.divide ? kDivideBit : 0);
  p->choice2 = r.exponent;
  std::snprintf(p->name, sizeof p->name, "%s", r.upper);
  std::snprintf(p->text2, sizeof p->text2, "%s", r.lower);
  ConstantFactorLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

const PartClass* ConstantFactorClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = ConstantFactorDraw;
    r.Layout = ConstantFactorLayout;
    r.Dialog = ConstantFactorDialog;
    r.Outline = ConstantFactorOutline;
    r.Create = ConstantFactorCreate;
    r.HitTest = ConstantFactorHitTest;
    r.Propagate = ConstantFactorPropagate;
    r.Describe = ConstantFactorDescribe;
    r.Mouse = ConstantFactorMouse;
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = ATTENUATOR_BUTTON;
    r.commands[0] = 402;
    r.commands[1] = 424;
    r.commands[2] = 425;
    return r;
  }();
  RunModeHooksGet().ConstantFactorStepTurns = ConstantFactorStepTurns;
  return &c;
}
