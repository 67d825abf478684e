#include "parts/logic/constant_offset.h"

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
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/part_symbols.h"
#include "support/value_colors.h"

namespace {

constexpr int kIn = 0, kOut = 1;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kUpper = 11, kValue = 20, kLower = 31, kDial = 41,
              kTurnText = 60, kTurnBar = 61;
constexpr int kLabelMax = 9;
// Radio ids in the order of the directions (top, left, bottom, right).
constexpr int kRadios[4] = {51, 53, 52, 54};

XVT_RES_WINDOW(6742, "Constant Offset Settings", Text(10, "Upper Label:"), Edit(kUpper), Text(21, "Value:"),
               Edit(kValue), Text(30, "Lower Label:"), Edit(kLower), Check(kDial, "Adjustable Dial"),
               Text(kTurnText, "Turn = 1"), HScroll(kTurnBar), GroupBegin(50, "Input Terminal Location"),
               Radio(51, "Top").NewGroup(), Radio(53, "Left"), Radio(52, "Bottom"), Radio(54, "Right"),
               GroupEnd(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

struct OffsetDialogRecord {
  double setting;
  int direction;
  int dial;
  int exponent;
  WINDOW radios[4];
  char upper[kLabelMax + 1];
  char lower[kLabelMax + 1];
  int result;
  bool isExisting;
};

int Side(const Part& p) { return p.direction >= 0 && p.direction <= 3 ? p.direction : 1; }

void SetBodyRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  const int r = (p.choice & 1) ? 46 : 30;
  p.bodyRect = RCT{y - r, x - r, y + r, x + r};
  RCT b{y - r - 1, x - r - 1, y + r + 1, x + r + 1};
  if (p.direction == 0 || p.direction == 2) {
    b.top -= 13;
    b.bottom += 13;
  } else {
    b.left -= 13;
    b.right += 13;
  }
  p.boundsRect = b;
}

void ShowTurn(WINDOW dlg, const OffsetDialogRecord& r) {
  char text[40];
  PartFormat(text, sizeof text, "Turn = %g", TurnSize(r.exponent));
  DialogSetText(dlg, kTurnText, text);
}

void ShowDirection(const OffsetDialogRecord& r) {
  if (r.direction >= 0 && r.direction < 4) xvt_ctl_check_radio_button(r.radios[r.direction], r.radios, 4);
}

int32_t OffsetDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<OffsetDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE: {
      for (int k = 0; k < 4; ++k) r->radios[k] = xvt_win_get_ctl(win, kRadios[k]);
      DialogSetText(win, kUpper, r->upper);
      DialogSetText(win, kLower, r->lower);
      char text[40];
      PartFormat(text, sizeof text, "%-30.15g", r->setting);
      TrimTrailingSpaces(text);
      DialogSetText(win, kValue, text);
      ShowDirection(*r);
      xvt_ctl_set_checked(xvt_win_get_ctl(win, kDial), r->dial != 0);
      WINDOW bar = xvt_win_get_ctl(win, kTurnBar);
      xvt_sbar_set_range(bar, HVSCROLL, -300, 300);
      xvt_sbar_set_pos(bar, HVSCROLL, r->exponent);
      DialogSetEnabled(win, kTurnBar, r->dial != 0);
      ShowTurn(win, *r);
      xvt_vobj_set_visible(xvt_win_get_ctl(win, kDelete), r->isExisting);
      DialogSelectField(win, kValue);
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
      const int id = ev->v.ctl.id;
      switch (id) {
        case kDelete:
          DialogEnd(win, &r->result, kDelete);
          return 0;
        case kUpper:
          DialogGetText(win, kUpper, r->upper, sizeof r->upper);
          return 0;
        case kLower:
          DialogGetText(win, kLower, r->lower, sizeof r->lower);
          return 0;
        case kValue: {
          char text[20];
          DialogGetText(win, kValue, text, sizeof text);
          r->setting = TextToDouble(text);
          return 0;
        }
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
              ShowDirection(*r);
              return 0;
            }
          break;
      }
      break;
    }
    default:
      break;
  }
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

}  // namespace

double TurnSize(int k) { return ConstantTurnSize(k); }

void ConstantOffsetCreateWith(WINDOW win, const char* name, const char* secondText, int dial) {
  const int n = PartAppend(win, OFFSET_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", secondText ? secondText : "");
  p.setting = SettingsGetFloat("OFFSET_SETTING", 1.0);
  p.direction = SettingsGetInt("OFFSET_DIRECTION", 1);
  p.choice = dial;
  p.choice2 = std::clamp(SettingsGetInt("OFFSET_EACH_TURN", 0), -300, 300);
  p.terminalCount = 2;
  p.isInput[kIn] = 1;
  p.isOutput[kOut] = 1;
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
  if (dial) xvt_win_set_cursor(win, CURSOR_PLACE);
}

void ConstantOffsetCreate(WINDOW win, int variant) {
  if (variant == 0 || variant == 1) {
    ConstantOffsetCreateWith(win, "Cons.", "", 1);
    return;
  }
  if (variant == 2 && ConstantOffsetDialog(win, -1)) xvt_win_set_cursor(win, CURSOR_PLACE);
}

void ConstantOffsetLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int side = Side(*p);
  const bool far = (p->choice & 1) != 0;
  SetTerminalRectByOrientation(side, x, y, &p->pinRect[kIn], far, 3);
  SetTerminalRectByOrientation((side + 2) % 4, x, y, &p->pinRect[kOut], far, 0);
}

int ConstantOffsetBodyDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  if (!PartClipMeets(clip, p->boundsRect)) return 0;
  char value[20];
  DialValueText(win, p->setting, true, value, sizeof value);
  DialBodyDraw(win, *p, PartFillColor(*p, ValueToColor(p->value[kOut])), value);
  return 1;
}

void ConstantOffsetDraw(WINDOW win, int i, const RCT* clip) {
  if (!ConstantOffsetBodyDraw(win, i, clip)) return;
  ConstantOffsetLayout(win, i);
  Part* p = PartOfWindow(win, i);
  PartSetTools(win, 1, COLOR_BLACK);
  DrawSideTriangle(win, &p->pinRect[kIn], Side(*p));
  PartDrawTerminals(win, *p, 2, PartPenWidth(*p));
  PartRestoreTools(win);
}

void ConstantOffsetOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetBodyRects(win, *p);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  ConstantOffsetLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int ConstantOffsetHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  return DialHitTest(win, *p, pt);
}

void ConstantOffsetMouse(WINDOW win, int i, PNT pt) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p || p->type != OFFSET_TYPE) return;
  DialTurn(win, *p, pt);
  ConstantOffsetBodyDraw(win, i, nullptr);
  ConstantOffsetPropagate(win, ws->parts, ws->partCount, i);
}

void ConstantOffsetStepTurns(WINDOW win, Part* parts, int i, int hitCode) {
  DialStepTurns(parts[i], hitCode);
  PartRedraw(win, i);
}

void ConstantOffsetPropagate(WINDOW win, Part* parts, int count, int i) {
  double result = NOVALUE;
  if (GetInputValue(parts, i, kIn)) {
    const double x = parts[i].value[kIn];
    const double setting = parts[i].setting;
    if (IsArray(x))
      result = ArrayBinaryOp(x, setting, parts, i, FUNCTION_ADD, 1.0) ? parts[i].arraySlots[0] : NOVALUE;
    else if (x != NOVALUE)  // a driven NOVALUE stays one
      result = x + setting;
  }
  PartSetOutput(win, parts, count, i, kOut, result);
}

void ConstantOffsetDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  char setting[50];
  PartFormat(setting, sizeof setting, "%-30.15g", p->setting);
  TrimTrailingSpaces(setting);
  PartFormat(text, size, "%d) %s setting = %s, output = %-30.15g", i,
             PartDisplayName(OFFSET_TYPE, "Constant Offset"), setting, p->value[kOut]);
}

int ConstantOffsetDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  OffsetDialogRecord r{};
  r.result = kCancel;
  r.isExisting = p != nullptr;
  if (p) {
    r.setting = p->setting;
    r.direction = p->direction;
    r.dial = p->choice & 1;
    r.exponent = p->choice2;
    std::strncpy(r.upper, p->name, kLabelMax);
    std::strncpy(r.lower, p->text2, kLabelMax);
  } else {
    r.setting = SettingsGetFloat("OFFSET_SETTING", 1.0);
    r.direction = SettingsGetInt("OFFSET_DIRECTION", 1);
  }
  PartRunDialog(6742, OffsetDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  SettingsSetFloat("OFFSET_SETTING", r.setting);
  SettingsSetInt("OFFSET_DIRECTION", r.direction);
  SettingsSetInt("OFFSET_ADJUSTABLE", r.dial);
  SettingsSetInt("OFFSET_EACH_TURN", r.exponent);
  SettingsSave();
  if (!p) {
    ConstantOffsetCreateWith(win, r.upper, r.lower, r.dial);
    return 1;
  }
  PartErase(win, i);
  p->setting = r.setting;
  p->direction = r.direction;
  p->choice = r.dial;
  p->choice2 = r.exponent;
  std::snprintf(p->name, sizeof p->name, "%s", r.upper);
  std::snprintf(p->text2, sizeof p->text2, "%s", r.lower);
  ConstantOffsetLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

const PartClass* ConstantOffsetClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = ConstantOffsetDraw;
    r.Layout = ConstantOffsetLayout;
    r.Dialog = ConstantOffsetDialog;
    r.Outline = ConstantOffsetOutline;
    r.Create = ConstantOffsetCreate;
    r.HitTest = ConstantOffsetHitTest;
    r.Propagate = ConstantOffsetPropagate;
    r.Describe = ConstantOffsetDescribe;
    r.Mouse = ConstantOffsetMouse;
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = 589;
    r.commands[0] = 403;
    r.commands[1] = 1202;
    r.commands[2] = 1203;
    return r;
  }();
  RunModeHooksGet().ConstantOffsetStepTurns = ConstantOffsetStepTurns;
  return &c;
}
