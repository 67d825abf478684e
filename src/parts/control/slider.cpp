/*
 * Implements the Slider part. A part keeps its value in doubles[0], the lower limit in setting,
 * the upper limit in setting2, and the step in multiplier (0 means continuous). direction holds
 * the terminal side, and choice holds the half-length with its sign as the orientation (negative
 * means wide). SliderKnobCentre maps the value to a knob position and SliderMouse maps a pointer
 * position back, both over the same travel; SliderSnapValue then fits the value to the step grid
 * and the limits. SliderDialog edits these fields through SliderDialogHandler and saves them as
 * the defaults that SliderAddPart reads. Called with index -1, it creates a new part.
 */
#include "parts/control/slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kDelete = 3, kSize = 11, kWide = 30, kTall = 31, kHighText = 40, kHigh = 41,
              kLowText = 42, kLow = 43, kStepFlag = 62, kStep = 63, kTop = 51;
constexpr COLOR kSlotGrey = 0x00808080u;

XVT_RES_WINDOW(SLIDER_DIALOG, "Slider Settings", Text(10, "Slider Size:"), Combo(kSize).W(90),
               Radio(kWide, "Wide").NewGroup(), Radio(kTall, "Tall").SameRow(), Text(kHighText, "Top Limit:"),
               Edit(kHigh).W(90), Text(kLowText, "Bottom Limit:"), Edit(kLow).W(90), Check(kStepFlag, "Step Size:"),
               Edit(kStep).W(90), NewColumn(), GroupBegin(50, " Terminal Location "), Radio(51, "Top").NewGroup(),
               Radio(52, "Left"), Radio(53, "Bottom"), Radio(54, "Right"), GroupEnd(), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// Working copy for the dialog. size is the half-length; direction 0..3 picks Top, Left, Bottom or
// Right. While filling is set, E_CONTROL events are ignored. result holds the button that ended
// the dialog.
struct SliderDialogRecord {
  int size;
  bool wide;
  double low, high;
  bool stepOn;
  double step;
  int direction;
  bool isExisting;
  bool filling;
  int result;
};

// The clamp keeps abs away from its overflowing input. Side maps any out-of-range direction to 3
// (right). Travel is the range of the knob centre: a half-length of 61 gives 2*(61-16) = 90
// pixels.
int HalfLength(const Part& p) { return std::abs(std::clamp(p.choice, -100000, 100000)); }
bool Wide(const Part& p) { return p.choice < 0; }
int Side(const Part& p) { return p.direction >= 0 && p.direction <= 3 ? p.direction : 3; }
int Travel(const Part& p) { return 2 * (HalfLength(p) - 16); }

RCT BodyRect(const Part& p, int x, int y) {
  const int l = HalfLength(p);
  // Wide bodies are 30 pixels tall and twice the half-length wide; tall bodies are the reverse.
  return Wide(p) ? RCT{y - 15, x - l, y + 15, x + l} : RCT{y - l, x - 15, y + l, x + 15};
}

void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  p.bodyRect = BodyRect(p, x, y);
  // The bounds are the body plus 1 pixel, widened 11 pixels more on the terminal's side to cover
  // the pin.
  RCT b{p.bodyRect.top - 1, p.bodyRect.left - 1, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  switch (Side(p)) {
    case 0: b.top -= 11; break;
    case 1: b.left -= 11; break;
    case 2: b.bottom += 11; break;
    default: b.right += 11; break;
  }
  p.boundsRect = b;
}

RCT KnobRect(WINDOW win, const Part& p) {
  const PNT c = SliderKnobCentre(win, p);
  return RCT{static_cast<int16_t>(c.v - 8), static_cast<int16_t>(c.h - 8), static_cast<int16_t>(c.v + 8),
             static_cast<int16_t>(c.h + 8)};
}

// Valid limits and step: OK is enabled exactly then.
bool Valid(const SliderDialogRecord& r) {
  // With a step, the range must hold at least one whole step: low 0, high 10 and step 4 pass (2.5
  // steps), while step 20 fails. Without a step, the limits need only differ.
  if (r.stepOn) return r.step > 0.0 && std::fabs(r.high - r.low) / r.step >= 1.0;
  return r.high != r.low;
}

void ShowOrientation(WINDOW dlg, const SliderDialogRecord& r) {
  // Radio index 0 is Wide. Wide sliders relabel the limits Right and Left, because their upper
  // limit sits at the right end.
  display::CheckRadio(dlg, kWide, 2, r.wide ? 0 : 1);
  DialogSetText(dlg, kHighText, r.wide ? "Right Limit:" : "Top Limit:");
  DialogSetText(dlg, kLowText, r.wide ? "Left Limit:" : "Bottom Limit:");
}

void ShowValidity(WINDOW dlg, const SliderDialogRecord& r) { DialogSetEnabled(dlg, kOk, Valid(r)); }


int32_t SliderDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<SliderDialogRecord*>(xvt_vobj_get_data(dlg));
  // Events for the four numeric fields pass through DialogRefusesNumbers first; when it returns
  // true, the event goes no further.
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kSize, true}, {kHigh, false}, {kLow, false}, {kStep, false}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      // filling stays set while the controls are loaded, so any E_CONTROL event raised meanwhile
      // is ignored.
      r->filling = true;
      FillSizeCombo(xvt_win_get_ctl(dlg, kSize), r->size);
      ShowOrientation(dlg, *r);
      char text[40];
      PartFormat(text, sizeof text, "%g", r->low);
      DialogSetText(dlg, kLow, text);
      PartFormat(text, sizeof text, "%g", r->high);
      DialogSetText(dlg, kHigh, text);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kStepFlag), r->stepOn);
      if (r->stepOn) {
        PartFormat(text, sizeof text, "%g", r->step);
        DialogSetText(dlg, kStep, text);
      }
      DialogSetEnabled(dlg, kStep, r->stepOn);
      display::CheckRadio(dlg, kTop, 4, r->direction);
      // Delete is shown only when editing an existing part.
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), r->isExisting);
      DialogSelectField(dlg, kLow);
      ShowValidity(dlg, *r);
      r->filling = false;
      return 0;
    }
    case E_CHAR:
      // Tab moves the terminal side clockwise instead of reaching DialogCommonEvent.
      if (ev->v.chr.ch == K_TAB) {
        r->direction = display::NextSideClockwise(r->direction);
        display::CheckRadio(dlg, kTop, 4, r->direction);
        return 0;
      }
      // Enter is swallowed while the settings are invalid, matching the disabled OK button.
      if (ev->v.chr.ch == K_ENTER && !Valid(*r)) return 0;
      break;
    case E_CONTROL: {
      if (r->filling) return 0;
      const int id = ev->v.ctl.id;
      switch (id) {
        case kDelete:
        // Delete and Cancel end the dialog with their own id. OK goes on to DialogCommonEvent only
        // when the settings are valid.
        case kCancel: DialogEnd(dlg, &r->result, id); return 0;
        case kOk:
          if (!Valid(*r)) return 0;
          break;
        case kSize: r->size = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), r->size); return 0;
        case kWide:
        case kTall:
          r->wide = id == kWide;
          ShowOrientation(dlg, *r);
          return 0;
        case kHigh: DialogNumberField(dlg, kHigh, &r->high); break;
        case kLow: DialogNumberField(dlg, kLow, &r->low); break;
        case kStep: DialogNumberField(dlg, kStep, &r->step); break;
        // The check box is toggled by hand. Turning it on shows the kept step with four decimals,
        // and turning it off empties the text. filling is set meanwhile, so an edit event raised
        // by the new text does not read it back into step.
        case kStepFlag: {
          r->stepOn = !r->stepOn;
          xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kStepFlag), r->stepOn);
          DialogSetEnabled(dlg, kStep, r->stepOn);
          char text[40] = "";
          if (r->stepOn) PartFormat(text, sizeof text, "%.4f", r->step);
          r->filling = true;
          DialogSetText(dlg, kStep, text);
          r->filling = false;
          break;
        }
        default:
          if (id >= kTop && id < kTop + 4) {
            r->direction = id - kTop;
            display::CheckRadio(dlg, kTop, 4, r->direction);
            return 0;
          }
          break;
      }
      // After a field edit, validity is re-checked to enable or disable OK. Of the E_CONTROL
      // events, only OK continues to DialogCommonEvent.
      if (id != kOk) {
        ShowValidity(dlg, *r);
        return 0;
      }
      break;
    }
    default: break;
  }
  DialogCommonEvent(dlg, ev, kOk, kCancel, &r->result);
  return 0;
}

}  // namespace

PNT SliderKnobCentre(WINDOW win, const Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  const int l = HalfLength(p);
  // A negative travel (half-length under 16) is treated as none.
  const double travel = std::max(0, Travel(p));
  const double v = p.doubles[0];
  // Equal limits (or a value that is not a number) leave the knob at its start.
  double offset = Wide(p) ? travel * (v - p.setting) / (p.setting2 - p.setting)
                          : travel * (v - p.setting2) / (p.setting - p.setting2);
  if (!std::isfinite(offset)) offset = 0.0;
  // Tall sliders put the upper limit at the top. With half-length 61, limits 0 and 10 and value 5,
  // offset is 90*(5-10)/(0-10) = 45, and the centre is y-61+16+45 = y. Wide sliders put the lower
  // limit at the left.
  const int d = SaturateToInt32(offset);
  if (Wide(p)) return PNT{static_cast<int16_t>(y), static_cast<int16_t>(x - l + 16 + d)};
  return PNT{static_cast<int16_t>(y - l + 16 + d), static_cast<int16_t>(x)};
}

void SliderSnapValue(Part* part) {
  if (!part) return;
  double& v = part->doubles[0];
  // A NaN value is left as it is.
  if (std::isnan(v)) return;
  double lo = std::min(part->setting, part->setting2), hi = std::max(part->setting, part->setting2);
  // With equal or NaN limits, lo and hi are taken from setting2 and setting without ordering. With
  // a NaN limit, the comparisons below are false, so no clamp applies.
  if (!(part->setting != part->setting2) || std::isnan(part->setting) || std::isnan(part->setting2)) {
    lo = part->setting2;
    hi = part->setting;
  }
  // A step of 0 or less leaves the value continuous. Otherwise the steps count from lo, and 0.5 is
  // added to the step count before its conversion to an integer.
  const double s = part->multiplier;
  // The step count saturates: a value far outside the limits still ends at one.
  if (s > 0.0) v = lo + s * SaturateToInt32((v - lo) / s + 0.5);
  // Clamping comes after the grid, so a limit can end up off the grid. With 0..10 and step 4, the
  // value 10 goes to 12 on the grid and is clamped back to 10.
  if (lo > v) v = lo;
  if (hi < v) v = hi;
}

void SliderAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, SLIDER_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // Every default comes from the settings that SliderDialog saves, and the value starts midway
  // between the limits. The size is clamped to 17..4000, so the travel stays positive (17 gives
  // 2).
  p.setting = SettingsGetFloat("SLIDER_LOWLIMIT", 0.0);
  p.setting2 = SettingsGetFloat("SLIDER_HIGHLIMIT", 10.0);
  p.multiplier = SettingsGetFloat("SLIDER_STEPSIZE", 0.0);
  p.direction = static_cast<int16_t>(SettingsGetInt("SLIDER_DIRECTION", 3));
  p.doubles[0] = (p.setting + p.setting2) / 2.0;
  const int size = std::clamp(SettingsGetInt("SLIDER_SIZE", 61), 17, 4000);
  // A SLIDER_ORIENTATION of 1 stores the size negated, which marks the slider wide.
  p.choice = SettingsGetInt("SLIDER_ORIENTATION", 0) == 1 ? -size : size;
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  PartFinishCreate(win);
}

void SliderCreate(WINDOW win, int) {
  Workspace* ws = PartWorkspaceOf(win);
  // The dialog appends the part itself when confirmed, so a rise in partCount shows that a part
  // was made and the place cursor is needed.
  const int before = ws ? ws->partCount : 0;
  SliderDialog(win, -1);
  if (ws && ws->partCount > before) xvt_win_set_cursor(win, CURSOR_PLACE);
}

void SliderLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const RCT b = BodyRect(*p, x, y);
  const int v = (b.bottom - b.top) / 2, h = (b.right - b.left) / 2;
  // By default (side 3) the 10-pixel pin sits just outside the right edge, centred on y. Sides
  // 0..2 put it just outside the top, left or bottom instead.
  int top = y - 5, left = x - 5;
  switch (Side(*p)) {
    case 0: top = y - v - 10; break;
    case 1: left = x - h - 10; break;
    case 2: top = y + v; break;
    default: left = x + h; break;
  }
  p->pinRect[0] = RCT{top, left, top + 10, left + 10};
}

void SliderDrawBody(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws) return;
  SetRects(win, *p);
  COLOR fill = UnusedPartColor;
  // The body uses UnusedPartColor until the output is wired. After that it uses the short-circuit
  // colour or the value's colour.
  if (IsOutputConnected(ws->parts, i, ws->partCount)) fill = p->shorted ? ShortCircuitColor : ValueToColor(p->doubles[0]);
  PartSetTools(win, PartPenWidth(*p), fill);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  PartSetTools(win, 1, kSlotGrey);
  RCT slot = p->bodyRect;
  // The slot is inset 12 pixels on every side.
  slot.top += 12;
  slot.left += 12;
  slot.bottom -= 12;
  slot.right -= 12;
  xvt_dwin_draw_roundrect(win, &slot, 6, 6);
  // Snapping here changes the stored value as a side effect of drawing, so the knob always shows a
  // snapped value.
  SliderSnapValue(p);
  PartSetTools(win, 1, COLOR_WHITE);
  const RCT knob = KnobRect(win, *p);
  xvt_dwin_draw_oval(win, &knob);
}

void SliderDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  SliderDrawBody(win, i);
  SliderLayout(win, i);
  PartDrawTerminals(win, *p, 1, PartPenWidth(*p));
  PartRestoreTools(win);
}

void SliderOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  SliderLayout(win, i);
  PartOutlineTerminals(win, *p, 1);
}

int SliderHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  const RCT knob = KnobRect(win, *p);
  return xvt_rect_has_point(&knob, pt) ? 1 : 2;
}

void SliderMouse(WINDOW win, int i, PNT pt) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p || p->type != SLIDER_TYPE) return;
  const int travel = Travel(*p);
  // A slider too short to travel is left unchanged, which also keeps travel from being a zero
  // divisor below.
  if (travel <= 0) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const int l = HalfLength(*p);
  // This is the inverse of SliderKnobCentre: the pointer's distance from the slot start, over the
  // travel, gives the fraction of the range. For a tall slider with half-length 61 and limits
  // 0..10, a pointer at y gives 45*(0-10)/90 + 10 = 5.
  if (Wide(*p))
    p->doubles[0] = (pt.h - x + l - 16) * (p->setting2 - p->setting) / travel + p->setting;
  else
    p->doubles[0] = (pt.v - y + l - 16) * (p->setting - p->setting2) / travel + p->setting2;
  // The result is snapped before it is sent on, so a drag past either end stops at a limit.
  SliderSnapValue(p);
  SliderPropagate(win, ws->parts, ws->partCount, i);
}

void SliderPropagate(WINDOW win, Part* parts, int count, int i) {
  PartSetOutput(win, parts, count, i, 0, parts[i].doubles[0]);
}

void SliderDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  const char* name = PartDisplayName(SLIDER_TYPE, "Slider");
  // Step sliders report the step and call the value a setting; continuous sliders say so instead.
  if (p->multiplier > 0.0)
    PartFormat(text, size, "%d) %s  range = %g to %g, step %g, setting = %g", i, name, p->setting, p->setting2,
               p->multiplier, p->doubles[0]);
  else
    PartFormat(text, size, "%d) %s  range = %g to %g, continuous, value = %g", i, name, p->setting, p->setting2,
               p->doubles[0]);
}

int SliderDialog(WINDOW win, int i) {
  // Index -1 opens the dialog for a new slider; any other index must name an existing part.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  SliderDialogRecord r{};
  r.result = kCancel;
  r.isExisting = p != nullptr;
  if (p) {
    r.low = p->setting;
    r.high = p->setting2;
    r.step = p->multiplier;
    // A zero step means continuous, so the check box starts checked only for a non-zero step.
    r.stepOn = p->multiplier != 0.0;
    r.direction = Side(*p);
    r.wide = Wide(*p);
    r.size = HalfLength(*p);
  } else {
    r.low = SettingsGetFloat("SLIDER_LOWLIMIT", 0.0);
    r.high = SettingsGetFloat("SLIDER_HIGHLIMIT", 10.0);
    r.step = SettingsGetFloat("SLIDER_STEPSIZE", 0.0);
    r.stepOn = r.step != 0.0;
    // The stored direction is narrowed to int16, as SliderAddPart does, then clamped to 0..3.
    r.direction = std::clamp<int>(static_cast<int16_t>(SettingsGetInt("SLIDER_DIRECTION", 3)), 0, 3);
    r.wide = SettingsGetInt("SLIDER_ORIENTATION", 0) == 1;
    r.size = SettingsGetInt("SLIDER_SIZE", 61);
  }
  PartRunDialog(SLIDER_DIALOG, SliderDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // An unchecked step is saved as 0, whatever the box holds. Settings are saved for edits too, so
  // the last confirmed dialog sets the defaults for the next new slider.
  const double step = r.stepOn ? r.step : 0.0;
  SettingsSetFloat("SLIDER_LOWLIMIT", r.low);
  SettingsSetFloat("SLIDER_HIGHLIMIT", r.high);
  SettingsSetFloat("SLIDER_STEPSIZE", step);
  SettingsSetInt("SLIDER_DIRECTION", r.direction);
  SettingsSetInt("SLIDER_ORIENTATION", r.wide ? 1 : 0);
  SettingsSetInt("SLIDER_SIZE", r.size);
  SettingsSave();
  if (!p) {
    // New sliders are built by SliderAddPart from the settings just saved.
    SliderAddPart(win, "Slider ");
    return 1;
  }
  SliderLayout(win, i);
  // The output pin's rectangle is taken before the geometry changes. When the output is wired, it
  // is passed to display::KeepPinPlace after the new layout, and the layout runs once more. The
  // value is not re-snapped to the new limits until the next draw.
  const RCT before = p->pinRect[0];
  PartErase(win, i);
  p->setting = r.low;
  p->setting2 = r.high;
  p->multiplier = step;
  p->direction = r.direction;
  p->choice = r.wide ? -r.size : r.size;
  Workspace* ws = PartWorkspaceOf(win);
  SliderLayout(win, i);
  if (IsOutputConnected(ws->parts, i, ws->partCount)) display::KeepPinPlace(*p, before);
  SliderLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

const PartClass* SliderClassInit() {
  // Built once on first call and returned by address.
  static PartClass c = [] {
    PartClass r;
    r.Draw = SliderDraw;
    r.Layout = SliderLayout;
    r.Dialog = SliderDialog;
    r.Outline = SliderOutline;
    r.Create = SliderCreate;
    r.HitTest = SliderHitTest;
    r.Propagate = SliderPropagate;
    r.Describe = SliderDescribe;
    r.Mouse = SliderMouse;
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = SLIDER_BUTTON;
    r.commands[0] = 418;
    return r;
  }();
  return &c;
}
