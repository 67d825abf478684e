/*
 * Implements the Constant part, a circle whose output is its setting. It can also be drawn as an
 * adjustable dial (bit 0 of choice) with a handle that turns the value and plus and minus boxes
 * that change the turn size, 10 to the power choice2. The settings dialog edits the labels, the
 * value (typed, or picked from the named constants), the dial, the turn size and the terminal
 * side, and it saves these as defaults for new parts. Drawing and hit testing recompute the
 * rectangles first. ConstantPropagate pushes a changed value on to the parts that depend on it.
 */
#include "parts/control/constant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"

// These names fill the Value combo. ReadValueField replaces a picked name with its value text and
// parses that text.
const ConstantName kConstantNames[CONSTANT_NAME_COUNT] = {
    {"Pi", "3.141592653589793"},
    {"2 Pi", "6.283185307179586"},
    {"degees/radian", "57.29577951308232"},
    {"radians/degee", "0.01745329251994329"},
    {"e", "2.718281828459045"},
    {"Square root of 2", "1.414213562373095"},
    {"Square root of 3", "1.732050807568877"},
    {"Square root of Pi", "1.7724538500905516"},
    {"Euler's constant", "0.577215664901533"},
    {"Golden ratio", "1.618033988749894"},
    {"Empty Array Value", "-1.7976E+308"},
    {"Radius of Earth km", "6378.388"},
    {"Radius of Earth mi", "3963.34"},
    {"Constant of gravitation N m2 / kg2", "6.6726e-11"},
    {"Acceleration of gravity cm/sec2", "980.6665"},
    {"Acceleration of gravity ft/sec2", "32.174"},
    {"Mass of hydrogen atom grams", "1.67339e-24"},
    {"Mass of a proton kg", "1.6726e-27"},
    {"Mass of a neutron kg", "1.6749e-27"},
    {"Mass of an electron kg", "9.1094e-31"},
    {"Charge of a proton or electron C", "1.6022e-19"},
    {"Avogadro's number /mole", "6.022169e-23"},
    {"Plank's constant erg-sec", "6.62554e-27"},
    {"Boltzmann's constant J / K", "1.381e-23"},
    {"Stefan-Boltzmann constant W /m2 /K4", "5.670e-8"},
    {"Density of air g/liter", "1.2929"},
    {"Velocity of sound in air m/sec", "331.36"},
    {"Velocity of sound in air ft/sec", "1087.1"},
    {"Velocity of sound in water m/sec", "1470"},
    {"Velocity of sound in water ft/sec", "4823"},
    {"Velocity of light m/sec", "2.997925e8"},
    {"Heat of fusion of water cal/g", "79.71"},
    {"Heat of vaporization of water cal/g", "539.55"},
    {"Gas constant erg (g mole)-1 deg-1", "8.31432"},
};

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kUpper = 11, kValue = 21, kLower = 31, kDial = 40,
              kTurnText = 50, kTurnBar = 51, kTop = 61;
// Both labels are limited to 9 characters in the dialog. The record arrays have room for the
// terminator.
constexpr int kLabelMax = 9;
constexpr COLOR kDialGrey = 0x00808080u;

XVT_RES_WINDOW(440, "Constant Settings", Text(10, "Upper Label:"), Edit(kUpper), Text(20, "Value:"),
               Combo(kValue), Text(30, "Lower Label:"), Edit(kLower), Check(kDial, "Adjustable Dial"),
               Text(kTurnText, "Turn = 1"), HScroll(kTurnBar), GroupBegin(60, " Terminal Location "),
               Radio(61, "Top").NewGroup(), Radio(62, "Left"), Radio(63, "Bottom"), Radio(64, "Right"),
               GroupEnd(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// filling is set while the handler writes controls itself, so the events those writes raise are
// ignored. result starts as Cancel.
struct ConstantDialogRecord {
  char upper[kLabelMax + 1];
  char lower[kLabelMax + 1];
  double value;
  int direction;
  int dial;
  int exponent;
  bool isNew;
  bool filling;  // controls are being set from the record
  int result;
};

// A dial has radius 46 and a plain constant has radius 30.
int Radius(const Part& p) { return (p.choice & 1) ? 46 : 30; }

void Centre(WINDOW win, const Part& p, int* cx, int* cy) { PartWindowPoint(win, p, 0, cx, cy); }

// The handle centre lies 37 pixels from the centre along the dial angle, measured clockwise from
// the top. Angle 0 gives (cx, cy-37) and pi/2 gives (cx+37, cy). The handle is a 16 pixel square.
RCT HandleRect(const Part& p, int cx, int cy) {
  const double a = ConstantDialAngle(p.setting, p.choice2);
  const int hx = SaturateToInt32(cx + 37.0 * std::sin(a));
  const int hy = SaturateToInt32(cy - 37.0 * std::cos(a));
  return RCT{hy - 8, hx - 8, hy + 8, hx + 8};
}

// The boxes are 10 pixels square, with plus 20 to 30 pixels above the centre and minus the same
// distance below it.
RCT PlusBox(int cx, int cy) { return RCT{cy - 30, cx - 5, cy - 20, cx + 5}; }
RCT MinusBox(int cx, int cy) { return RCT{cy + 20, cx - 5, cy + 30, cx + 5}; }

// The bounds lie one pixel outside the body and stretch 11 pixels more toward the terminal side.
// Direction 0 is top, 1 left, 2 bottom and anything else right, matching the radio button order.
void SetBodyRects(WINDOW win, Part& p) {
  int cx = 0, cy = 0;
  Centre(win, p, &cx, &cy);
  const int r = Radius(p);
  p.bodyRect = RCT{cy - r, cx - r, cy + r, cx + r};
  RCT b{cy - r - 1, cx - r - 1, cy + r + 1, cx + r + 1};
  switch (p.direction) {
    case 0: b.top -= 11; break;
    case 1: b.left -= 11; break;
    case 2: b.bottom += 11; break;
    default: b.right += 11; break;
  }
  p.boundsRect = b;
}

// PNT is built vertical first, so points go in as {y, x}.
void Line(WINDOW win, int x0, int y0, int x1, int y1) {
  xvt_dwin_draw_set_pos(win, PNT{y0, x0});
  xvt_dwin_draw_line(win, PNT{y1, x1});
}

void DrawCentred(WINDOW win, int cx, int baseline, const char* s) {
  if (!*s) return;
  const int w = xvt_dwin_get_text_width(win, s, -1);
  xvt_dwin_draw_text(win, cx - w / 2, baseline, s, -1);
}

// For example, exponent -1 shows "Turn = 0.1".
void ShowTurn(WINDOW dlg, const ConstantDialogRecord& r) {
  char text[40];
  PartFormat(text, sizeof text, "Turn = %g", ConstantTurnSize(r.exponent));
  xvt_vobj_set_title(xvt_win_get_ctl(dlg, kTurnText), text);
}

// A direction outside 0..3 leaves the radio buttons as they are.
void ShowDirection(WINDOW dlg, const ConstantDialogRecord& r) {
  WINDOW radios[4];
  for (int k = 0; k < 4; ++k) radios[k] = xvt_win_get_ctl(dlg, kTop + k);
  if (r.direction >= 0 && r.direction < 4) xvt_ctl_check_radio_button(radios[r.direction], radios, 4);
}

void ReadValueField(WINDOW dlg, ConstantDialogRecord& r) {
  WINDOW field = xvt_win_get_ctl(dlg, kValue);
  char text[40] = {};
  xvt_vobj_get_title(field, text, sizeof text);
  for (const ConstantName& c : kConstantNames) {
    if (std::strcmp(text, c.name) == 0) {
      r.filling = true;
      xvt_vobj_set_title(field, c.value);
      r.filling = false;
      r.value = TextToDouble(c.value);
      return;
    }
  }
  DialogNumberField(dlg, kValue, &r.value);
}

}  // namespace

// The value is drawn on the centre line, the upper label (name) one line above it and the lower
// label (text2) one line below. A dial adds a grey ring inset 6 pixels, then a fill-coloured
// circle inset 10 pixels that leaves a grey band. It also adds the white handle and the + and -
// boxes.
void DialBodyDraw(WINDOW win, Part& p, COLOR fill, const char* value) {
  int cx = 0, cy = 0;
  Centre(win, p, &cx, &cy);
  PartSetTools(win, PartPenWidth(p), fill);
  xvt_dwin_draw_oval(win, &p.bodyRect);
  if (p.choice & 1) {
    PartSetTools(win, 1, kDialGrey);
    RCT ring = p.bodyRect;
    InflateRect(&ring, -6);
    xvt_dwin_draw_oval(win, &ring);
    PartSetTools(win, 1, fill);
    InflateRect(&ring, -4);
    xvt_dwin_draw_oval(win, &ring);
    PartSetTools(win, 1, COLOR_WHITE);
    const RCT handle = HandleRect(p, cx, cy);
    xvt_dwin_draw_oval(win, &handle);
    const RCT plus = PlusBox(cx, cy), minus = MinusBox(cx, cy);
    xvt_dwin_draw_rect(win, &plus);
    Line(win, cx - 3, cy - 25, cx + 3, cy - 25);
    Line(win, cx, cy - 23, cx, cy - 29);
    xvt_dwin_draw_rect(win, &minus);
    Line(win, cx - 3, cy + 25, cx + 3, cy + 25);
  }
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  // Putting the baseline half an ascent below the centre roughly centres the value vertically.
  const int base = cy + ascent / 2;
  DrawCentred(win, cx, base, value);
  DrawCentred(win, cx, base - ascent - leading - descent, p.name);
  DrawCentred(win, cx, base + leading + ascent, p.text2);
}

// Returns 0 for a miss, 1 for the handle, 10 for plus, 11 for minus and 2 for the rest of the
// body. The handle is tested first, so where it overlaps the plus box near the top, the handle
// wins.
int DialHitTest(WINDOW win, const Part& p, PNT pt) {
  if (!xvt_rect_has_point(&p.bodyRect, pt)) return 0;
  int cx = 0, cy = 0;
  Centre(win, p, &cx, &cy);
  if (OutsideRadius(cx, cy, 46, pt)) return 0;
  if (!(p.choice & 1)) return 2;
  const RCT handle = HandleRect(p, cx, cy);
  if (xvt_rect_has_point(&handle, pt)) return 1;
  const RCT plus = PlusBox(cx, cy), minus = MinusBox(cx, cy);
  if (xvt_rect_has_point(&plus, pt)) return 10;
  if (xvt_rect_has_point(&minus, pt)) return 11;
  return 2;
}

// Adding pi/2 to atan2 makes the top 0 and the angle grow clockwise, matching ConstantDialAngle.
// The difference is wrapped by one turn so that crossing the top does not add a whole turn. For
// example, with turn 1 and setting 0.25 (a = pi/2), dragging to the bottom gives m = pi and d =
// pi/2, so the setting becomes 0.5.
void DialTurn(WINDOW win, Part& p, PNT pt) {
  int cx = 0, cy = 0;
  Centre(win, p, &cx, &cy);
  const double turn = ConstantTurnSize(p.choice2);
  const double a = ConstantDialAngle(p.setting, p.choice2);
  const double m = std::atan2(static_cast<double>(pt.v - cy), static_cast<double>(pt.h - cx)) + kPi / 2.0;
  double d = m - a;
  if (d > kPi)
    d -= 2.0 * kPi;
  else if (d < -kPi)
    d += 2.0 * kPi;
  p.setting += d / (2.0 * kPi) * turn;
  // The result is rounded to a hundredth of a turn, for example steps of 0.001 when the turn is
  // 0.1.
  p.setting = std::floor(p.setting * 100.0 / turn + 0.5) / (100.0 / turn);
}

// Plus makes each turn ten times larger and minus ten times smaller. Both stop at ±300, the same
// range as the dialog's scroll bar.
void DialStepTurns(Part& p, int hitCode) {
  if (hitCode == 10 && p.choice2 < 300) ++p.choice2;
  if (hitCode == 11 && p.choice2 > -300) --p.choice2;
}

double ConstantTurnSize(int k) { return std::pow(10.0, k); }

// fmod keeps the sign, so a negative setting gives a negative angle. For example, setting 2.5 with
// exponent 0 gives 0.5 of a turn, or pi, which puts the handle at the bottom.
double ConstantDialAngle(double setting, int turnExponent) {
  return 2.0 * kPi * std::fmod(setting / ConstantTurnSize(turnExponent), 1.0);
}

void ConstantValueText(WINDOW win, double v, char* out, int size) { DialValueText(win, v, false, out, size); }

// Magnitudes between 0.001 and 1e8, and exact zero, use fixed notation, while others use
// exponents. Decimals are reduced from 6 until the text is under 55 pixels wide, or 0 is reached.
// Without a window, the width is estimated at 6 pixels per character.
void DialValueText(WINDOW win, double v, bool withSign, char* out, int size) {
  const bool fixed = (v > 0.001 && v < 1e8) || (v > -1e8 && v < -0.001) || v == 0.0;
  const char* format = fixed ? (withSign ? "%+.*f" : "%.*f") : (withSign ? "%+.*e" : "%.*e");
  char text[20];
  for (int n = 6; n >= 0; --n) {
    PartFormat(text, sizeof text, format, n, v);
    const int w = win ? xvt_dwin_get_text_width(win, text, -1) : 6 * static_cast<int>(std::strlen(text));
    if (w < 55 || n == 0) break;
  }
  PartFormat(out, size, "%s", text);
}

void ConstantAddPart(WINDOW win, const char* name, const char* secondText, int dial) {
  const int n = PartAppend(win, CONSTANT_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", secondText ? secondText : "");
  p.setting = SettingsGetFloat("CONSTANT_SETTING", 1.0);
  const int direction = static_cast<int16_t>(SettingsGetInt("CONSTANT_DIRECTION", 3));
  p.direction = direction >= 0 && direction <= 3 ? direction : 3;
  p.choice = dial;
  p.choice2 = std::clamp(SettingsGetInt("CONSTANT_EACH_TURN", -1), -300, 300);
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  PartFinishCreate(win);
  if (dial) xvt_win_set_cursor(win, CURSOR_PLACE);
}

// Commands 0 and 1 add a dial named "Cons." at once. Command 2 opens the dialog and reports
// success only if the part count grew.
int ConstantCreate(WINDOW win, int commandIndex) {
  if (commandIndex < 0) return 0;
  if (commandIndex == 0 || commandIndex == 1) {
    ConstantAddPart(win, "Cons.", "", 1);
    return 1;
  }
  if (commandIndex != 2) return 0;
  Workspace* ws = PartWorkspaceOf(win);
  const int before = ws ? ws->partCount : 0;
  ConstantDialog(win, -1);
  if (!ws || ws->partCount == before) return 0;
  xvt_win_set_cursor(win, CURSOR_PLACE);
  return 1;
}

void ConstantLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int cx = 0, cy = 0;
  Centre(win, *p, &cx, &cy);
  const int side = p->direction >= 0 && p->direction <= 3 ? p->direction : 3;
  // The flag tells the terminal helper whether the larger dial radius applies.
  SetTerminalRectByOrientation(side, cx, cy, &p->pinRect[0], (p->choice & 1) != 0, 0);
}

// Returns 0 when the bounds miss the clip, and ConstantDraw then skips the terminals. An
// unconnected output is drawn in the unused colour, a shorted one in the short circuit colour, and
// otherwise the fill follows the value.
int ConstantDrawBody(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  Workspace* ws = PartWorkspaceOf(win);
  SetBodyRects(win, *p);
  if (!PartClipMeets(clip, p->boundsRect)) return 0;
  COLOR fill = UnusedPartColor;
  if (IsOutputConnected(ws->parts, i, ws->partCount))
    fill = p->shorted ? ShortCircuitColor : ValueToColor(p->setting);
  char value[20];
  ConstantValueText(win, p->setting, value, sizeof value);
  DialBodyDraw(win, *p, fill, value);
  return 1;
}

int ConstantDraw(WINDOW win, int i, const RCT* clip) {
  if (!ConstantDrawBody(win, i, clip)) return 0;
  ConstantLayout(win, i);
  Part* p = PartOfWindow(win, i);
  PartDrawTerminals(win, *p, 1, PartPenWidth(*p));
  PartRestoreTools(win);
  return 1;
}

void ConstantOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetBodyRects(win, *p);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  ConstantLayout(win, i);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int ConstantHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  return DialHitTest(win, *p, pt);
}

// Each drag step turns the dial and propagates straight away, so connected parts follow the drag.
void ConstantMouse(WINDOW win, int i, PNT pt) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!p || p->type != CONSTANT_TYPE) return;
  DialTurn(win, *p, pt);
  ConstantPropagate(win, ws->parts, ws->partCount, i);
}

void ConstantStepTurns(WINDOW win, Part* parts, int i, int hitCode) {
  DialStepTurns(parts[i], hitCode);
  PartRedraw(win, i);
}

// Returns 0 and spreads nothing when OutputChanged reports no change. Otherwise the part is
// redrawn, its dependents are marked, and propagation runs.
int ConstantPropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].term[0].value = parts[i].setting;
  if (!OutputChanged(parts, i, 0)) return 0;
  PartInvalidate(win, parts[i]);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
  return 1;
}

void ConstantDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  PartFormat(text, size, "%d) %s value = %g", i, PartDisplayName(CONSTANT_TYPE, "Constant"), p->term[0].value);
}

// When DialogRefusesNumbers returns true, the event stops here.
int32_t ConstantDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<ConstantDialogRecord*>(xvt_vobj_get_data(win));
  if (!r || DialogRefusesNumbers(win, ev, kOk, {{kValue, false}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      r->filling = true;
      DialogSetText(win, kUpper, r->upper);
      DialogSetText(win, kLower, r->lower);
      WINDOW value = xvt_win_get_ctl(win, kValue);
      for (const ConstantName& c : kConstantNames) xvt_list_add(value, -1, c.name);
      char text[40];
      // The value is shown with up to 15 significant digits and trailing padding is trimmed.
      PartFormat(text, sizeof text, "%-30.15g", r->value);
      TrimTrailingSpaces(text);
      xvt_vobj_set_title(value, text);
      ShowDirection(win, *r);
      xvt_ctl_set_checked(xvt_win_get_ctl(win, kDial), r->dial != 0);
      WINDOW bar = xvt_win_get_ctl(win, kTurnBar);
      xvt_sbar_set_range(bar, HVSCROLL, -300, 300);
      xvt_sbar_set_pos(bar, HVSCROLL, r->exponent);
      xvt_vobj_set_enabled(bar, r->dial != 0);
      ShowTurn(win, *r);
      if (r->isNew) xvt_vobj_set_visible(xvt_win_get_ctl(win, kDelete), false);
      DialogSelectField(win, kValue);
      r->filling = false;
      break;
    }
    case E_CHAR:
      // Tab cycles Upper, Value, Lower and back to Upper.
      if (ev->v.chr.ch == K_TAB) {
        const WINDOW focus = xvt_scr_get_focus_vobj();
        const int next = focus == xvt_win_get_ctl(win, kUpper)   ? kValue
                         : focus == xvt_win_get_ctl(win, kValue) ? kLower
                                                                 : kUpper;
        DialogSelectField(win, next);
      }
      break;
    case E_CONTROL: {
      // Controls changed while the dialog fills its own fields are not the user's.
      if (r->filling) return 0;
      const int id = ev->v.ctl.id;
      switch (id) {
        case kDelete:
          DialogEnd(win, &r->result, kDelete);
          return 0;
        case kUpper:
          DialogGetText(win, kUpper, r->upper, sizeof r->upper);
          break;
        case kLower:
          DialogGetText(win, kLower, r->lower, sizeof r->lower);
          break;
        case kValue:
          ReadValueField(win, *r);
          break;
        case kDial:
          // The check state is flipped from the record and written back, and the turn bar is
          // enabled only for a dial.
          r->dial = !r->dial;
          xvt_ctl_set_checked(xvt_win_get_ctl(win, kDial), r->dial != 0);
          DialogSetEnabled(win, kTurnBar, r->dial != 0);
          break;
        case kTurnBar:
          StepScrollbar(xvt_win_get_ctl(win, kTurnBar), ev, &r->exponent);
          ShowTurn(win, *r);
          break;
        default:
          // Radio buttons 61 to 64 map to directions 0 to 3.
          if (id >= kTop && id < kTop + 4) {
            r->direction = id - kTop;
            ShowDirection(win, *r);
          }
          break;
      }
      break;
    }
    default:
      break;
  }
  // Every event then reaches the common handler, which ends the dialog on OK or Cancel.
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

// A new part starts from the saved default value and side. Delete removes an existing part, and OK
// saves the chosen settings as defaults before the part is created or changed.
int ConstantDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  ConstantDialogRecord r{};
  r.isNew = p == nullptr;
  r.result = kCancel;
  if (p) {
    // Labels hold at most 9 characters.
    std::strncpy(r.upper, p->name, kLabelMax);
    std::strncpy(r.lower, p->text2, kLabelMax);
    r.value = p->setting;
    r.direction = p->direction;
    r.dial = p->choice & 1;
    r.exponent = p->choice2;
  } else {
    r.value = SettingsGetFloat("CONSTANT_SETTING", 1.0);
    r.direction = static_cast<int16_t>(SettingsGetInt("CONSTANT_DIRECTION", 3));
  }
  PartRunDialog(440, ConstantDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  SettingsSetFloat("CONSTANT_SETTING", r.value);
  SettingsSetInt("CONSTANT_DIRECTION", r.direction);
  SettingsSetInt("CONSTANT_ADJUSTABLE", r.dial);
  SettingsSetInt("CONSTANT_EACH_TURN", r.exponent);
  SettingsSave();
  if (!p) {
    ConstantAddPart(win, r.upper, r.lower, 0);
    return 1;
  }
  ConstantLayout(win, i);
  // The pin is measured with the old side and dial before the changes.
  const RCT before = p->pinRect[0];
  PartErase(win, i);
  p->choice = r.dial;
  p->choice2 = r.exponent;
  p->setting = r.value;
  p->direction = r.direction >= 0 && r.direction <= 3 ? r.direction : 3;
  std::snprintf(p->name, sizeof p->name, "%s", r.upper);
  std::snprintf(p->text2, sizeof p->text2, "%s", r.lower);
  Workspace* ws = PartWorkspaceOf(win);
  // When a wire is attached, the part is moved so that its pin returns to where it was. For
  // example, a pin left edge at 100 before and 80 after adds 20 to x[0].
  if (IsOutputConnected(ws->parts, i, ws->partCount)) {
    ConstantLayout(win, i);
    const RCT after = p->pinRect[0];
    p->x[0] += before.left - after.left;
    p->y[0] += before.top - after.top;
  }
  ConstantLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

// The class is built once and kept static, so the returned pointer stays valid. The Draw, Create
// and Propagate lambdas discard their functions' results.
const PartClass* ConstantClassInit() {
  static PartClass c = [] {
    PartClass r;
    r.Draw = [](WINDOW win, int i, const RCT* clip) { ConstantDraw(win, i, clip); };
    r.Layout = ConstantLayout;
    r.Dialog = ConstantDialog;
    r.Outline = ConstantOutline;
    r.Create = [](WINDOW win, int variant) { ConstantCreate(win, variant); };
    r.HitTest = ConstantHitTest;
    r.Propagate = [](WINDOW win, Part* parts, int count, int i) { ConstantPropagate(win, parts, count, i); };
    r.Describe = ConstantDescribe;
    r.Mouse = ConstantMouse;
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = CONSTANT_BUTTON;
    r.commands[0] = 401;
    r.commands[1] = 422;
    r.commands[2] = 423;
    return r;
  }();
  return &c;
}
