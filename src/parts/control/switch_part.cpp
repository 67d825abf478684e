/*
 * Implements the Switch part, which drives each output with 5.0 when its toggle is on and 0.0 when
 * it is off. Every rectangle is derived from the anchor point and the toggle count: the toggles
 * sit 16 pixels apart, centred on the anchor. Mouse, bound-key and dialog changes update the
 * shorts array, which records each toggle as on or off. They then re-run SwitchResetInit, which
 * writes the levels and propagates only when an output changed. The dialog edits a
 * SwitchDialogRecord and applies it on OK, also storing the style and count as the defaults for
 * new switches.
 */
#include "parts/control/switch_part.h"

#include <algorithm>
#include <cstring>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kDelete = 3, kKey = 11, kToggle = 20, kMomentary = 21, kCount = 31;
constexpr COLOR kOnColor = 0x00FF0000u;
constexpr COLOR kOffColor = 0x000000DEu;
constexpr COLOR kTrackColor = 0x00808080u;

XVT_RES_WINDOW(7672, "Switch Settings", Radio(kToggle, "Toggle").NewGroup(), Radio(kMomentary, "Momentary"),
               Text(10, "Keyboard Toggle:"), Edit(kKey), Text(30, "Switchers:"), ListButton(kCount),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

struct SwitchDialogRecord {
  int style;
  int key;
  int count;
  bool filling;
  int result;
};

// setting2 selects the style: 1 is momentary, anything else toggle.
bool Momentary(const Part& p) { return p.setting2 == 1.0; }

// Centres n rows 16 pixels apart on y; for n = 3, row k is at y - 16, y and y + 16.
int ToggleY(int y, int n, int k) { return y - 8 * (n - 1) + 16 * k; }

// The body is at least 35 tall; n = 1 gives y - 17 .. y + 17, and n = 4 gives 64, so y - 32 .. y +
// 32.
RCT BodyRect(int x, int y, int n) {
  const int h = std::max(16 * n, 35);
  return RCT{y - h / 2, x - 18, y + h / 2, x + 18};
}

// A momentary knob is a centred 16 by 16 square. A toggle knob sits in the right half when on and
// in the left half when off.
RCT KnobRect(const Part& p, int x, int yk, int k) {
  if (Momentary(p)) return RCT{yk - 8, x - 8, yk + 8, x + 8};
  return p.shorts[k] ? RCT{yk - 8, x, yk + 8, x + 16} : RCT{yk - 8, x - 16, yk + 8, x};
}

// A switch whose outputs feed no part is drawn in the unused colour and shows no toggles.
bool ReadByAnyPart(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  return ws && IsOutputConnected(ws->parts, i, ws->partCount);
}

void SetOutputFlags(Part& p) {
  for (int k = 0; k < SWITCH_MAX_TOGGLES; ++k) {
    p.term[k].isOutput = 1;
    p.term[k].isInput = 0;
  }
}

void AllOff(Part& p) {
  for (int k = 0; k < SWITCH_MAX_TOGGLES; ++k) p.shorts[k] = 0;
}

void DrawBox(WINDOW win, const RCT& r, bool rounded, int corner) {
  if (rounded)
    xvt_dwin_draw_roundrect(win, &r, corner, corner);
  else
    xvt_dwin_draw_rect(win, &r);
}

void DrawBody(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const int n = SwitchToggleCount(*p);
  p->bodyRect = BodyRect(x, y, n);
  const bool read = ReadByAnyPart(win, i);
  COLOR brush = COLOR_WHITE;
  if (!read)
    brush = UnusedPartColor;
  else if (p->shorted)
    brush = ShortCircuitColor;
  // Toggles are drawn only when the switch is read and not short-circuited.
  const bool toggles = read && !p->shorted;
  const bool momentary = Momentary(*p);
  PartSetTools(win, PartPenWidth(*p), brush);
  DrawBox(win, p->bodyRect, momentary, 10);
  if (!toggles) {
    PartRestoreTools(win);
    return;
  }
  for (int k = 0; k < n; ++k) {
    const int yk = ToggleY(y, n, k);
    // A single toggle fills the whole body.
    const RCT band = n == 1 ? p->bodyRect : RCT{yk - 8, x - 18, yk + 8, x + 18};
    PartSetTools(win, 1, p->shorts[k] ? kOnColor : kOffColor);
    DrawBox(win, band, momentary, 6);
    if (!momentary) {
      PartSetTools(win, 1, kTrackColor);
      const RCT track{yk - 3, x - 11, yk + 3, x + 11};
      xvt_dwin_draw_roundrect(win, &track, 6, 6);
    }
    PartSetTools(win, 1, COLOR_WHITE);
    const RCT knob = KnobRect(*p, x, yk, k);
    xvt_dwin_draw_oval(win, &knob);
    // The bound key is drawn on the knob only for a one-toggle, toggle-style switch with a key
    // code of 1 .. 255.
    if (n == 1 && !momentary && p->choice > 0 && p->choice < 256) {
      const char key[2] = {static_cast<char>(p->choice), 0};
      const int w = xvt_dwin_get_text_width(win, key, 1);
      xvt_dwin_draw_text(win, (knob.left + knob.right) / 2 - w / 2, yk + 6, key, 1);
    }
  }
  PartRestoreTools(win);
}

// The count is clamped to 1 .. 16 and written to both counts. All toggles turn off, and all 16
// terminals are set as outputs, not only the first n.
void SetCount(Part& p, int n) {
  n = std::clamp(n, 1, SWITCH_MAX_TOGGLES);
  p.inputCount2 = n;
  p.terminalCount = n;
  AllOff(p);
  SetOutputFlags(p);
}

// Re-evaluates the switch so a change made by the user reaches its outputs.
void Evaluate(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  if (ws) SwitchResetInit(win, ws->parts, ws->partCount, i);
}

// A key applies only to a toggle-style switch with one toggle; otherwise the field is emptied and
// disabled. filling is raised so the control events caused by these calls are ignored by the
// handler.
void ShowKeyField(WINDOW dlg, SwitchDialogRecord& r) {
  const bool usable = r.style == 0 && r.count == 1;
  r.filling = true;
  const char key[2] = {static_cast<char>(usable && r.key > 0 && r.key < 256 ? r.key : 0), 0};
  DialogSetText(dlg, kKey, key);
  DialogSetEnabled(dlg, kKey, usable);
  if (usable) DialogSelectField(dlg, kKey);
  r.filling = false;
}

void ShowStyle(WINDOW dlg, const SwitchDialogRecord& r) {
  WINDOW radios[2] = {xvt_win_get_ctl(dlg, kToggle), xvt_win_get_ctl(dlg, kMomentary)};
  xvt_ctl_check_radio_button(radios[r.style ? 1 : 0], radios, 2);
}

}  // namespace

int SwitchToggleCount(const Part& p) { return std::clamp(p.inputCount2, 1, SWITCH_MAX_TOGGLES); }

void SwitchCreate(WINDOW win) {
  const int n = PartAppend(win, SWITCH_TYPE, "Switch ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.choice = 0;
  // A new switch takes its style and toggle count from the stored defaults.
  p.setting2 = static_cast<int16_t>(SettingsGetInt("SWITCH_MOMENTARY", 0));
  SetCount(p, SettingsGetInt("LED_OUTPUTS", 1));
  PartFinishCreate(win);
}

void SwitchLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const int n = SwitchToggleCount(*p);
  for (int k = 0; k < n; ++k) {
    const int yk = ToggleY(y, n, k);
    p->pinRect[k] = RCT{yk - 5, x + 18, yk + 5, x + 28};
  }
  p->bodyRect = BodyRect(x, y, n);
}

void SwitchDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SwitchLayout(win, i);
  DrawBody(win, i);
  const RCT& b = p->bodyRect;
  // The bounds extend 10 pixels beyond the body on the right to cover the pins at x + 18 .. x +
  // 28.
  p->boundsRect = RCT{b.top - 1, b.left - 1, b.bottom + 1, b.right + 11};
  PreparePartNameLabel(win, p);
  if (!PartClipMeets(clip, p->boundsRect)) return;
  DrawPartNameLabel(win, p);
  PartDrawTerminals(win, *p, SwitchToggleCount(*p), PartPenWidth(*p));
  PartRestoreTools(win);
}

void SwitchOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SwitchLayout(win, i);
  DrawBox(win, p->bodyRect, Momentary(*p), 10);
  for (int k = 0; k < SwitchToggleCount(*p); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

// Inside the body, only a knob counts as 1, and only while some part reads the switch.
int SwitchHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const int n = SwitchToggleCount(*p);
  const RCT body = BodyRect(x, y, n);
  if (!xvt_rect_has_point(&body, pt)) return 0;
  if (!ReadByAnyPart(win, i)) return 2;
  for (int k = 0; k < n; ++k) {
    const RCT knob = KnobRect(*p, x, ToggleY(y, n, k), k);
    if (xvt_rect_has_point(&knob, pt)) return 1;
  }
  return 2;
}

void SwitchResetInit(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int n = SwitchToggleCount(p);
  // Levels are written for the first n toggles only.
  for (int k = 0; k < n; ++k) p.term[k].value = p.shorts[k] ? 5.0 : 0.0;
  // Unchanged outputs end here, so redraw and propagation happen only on a real change.
  if (!OutputsChanged(parts, i)) return;
  PartInvalidate(win, parts[i]);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

// A press counts when it is within 8 pixels of a row's centre vertically and within half the knob
// area horizontally: 8 pixels for momentary, 16 for toggle. A toggle is set by the side pressed;
// for example, a press at x - 5 turns it off. A momentary toggle turns on until SwitchMouseUp.
void SwitchMouse(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p || p->type != SWITCH_TYPE) return;
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const int n = SwitchToggleCount(*p);
  const int half = Momentary(*p) ? 8 : 16;
  for (int k = 0; k < n; ++k) {
    const int yk = ToggleY(y, n, k);
    if (pt.v < yk - 8 || pt.v > yk + 8 || pt.h < x - half || pt.h > x + half) continue;
    p->shorts[k] = Momentary(*p) ? 1 : (pt.h < x ? 0 : 1);
    PartInvalidate(win, *p);
    Evaluate(win, i);
    return;
  }
}

// Releasing a momentary switch turns all of its toggles off; a toggle-style switch keeps its
// state.
void SwitchMouseUp(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p || !Momentary(*p)) return;
  AllOff(*p);
  PartInvalidate(win, *p);
  Evaluate(win, i);
}

// Toggle style flips every toggle. Momentary style leaves shorts unchanged and sets state[k] to
// 4.0.
void SwitchToggleAll(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p || p->type != SWITCH_TYPE) return;
  const int n = SwitchToggleCount(*p);
  for (int k = 0; k < n; ++k) {
    if (Momentary(*p))
      p->state[k] = 4.0;
    else
      p->shorts[k] = !p->shorts[k];
  }
  PartInvalidate(win, *p);
  Evaluate(win, i);
}

// Only the first toggle is affected.
void SwitchToggle(Part* parts, int i) {
  Part& p = parts[i];
  if (Momentary(p))
    p.state[0] = 4.0;
  else
    p.shorts[0] = !p.shorts[0];
}

// Counts are compared after clamping; with 16 toggles, n = 20 matches and returns false.
bool SwitchSetOutputs(WINDOW win, int i, int n) {
  if (n < 1) return false;
  Part* p = PartOfWindow(win, i);
  // The same count keeps the toggles as they are.
  if (!p || std::min(n, SWITCH_MAX_TOGGLES) == SwitchToggleCount(*p)) return false;
  PartErase(win, i);
  SetCount(*p, n);
  SwitchLayout(win, i);
  PartRedraw(win, i);
  return true;
}

void SwitchSetDefault(int style) {
  SettingsSetInt("SWITCH_MOMENTARY", style);
  SettingsSave();
}

// An output above 2.0 is listed as TRUE. The loop stops once the text fills the buffer or
// PartFormat returns a negative count.
void SwitchDescribe(WINDOW win, int i, int, PNT, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  int used = PartFormat(text, size, "%d) %s output: ", i, PartDisplayName(SWITCH_TYPE, "Switch"));
  const int n = std::min(SwitchToggleCount(*p), p->terminalCount);
  for (int k = 0; k < n && used >= 0 && used < size; ++k)
    used += PartFormat(text + used, size - used, "%s", p->term[k].value > 2.0 ? "TRUE " : "FALSE ");
}

// On creation the count list gets the entries 1 .. 16, and the current count is selected at index
// count - 1. Delete ends the dialog at once. Every other event, OK and Cancel included, is also
// passed to DialogCommonEvent.
int32_t SwitchDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<SwitchDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW list = xvt_win_get_ctl(win, kCount);
      for (int k = 1; k <= SWITCH_MAX_TOGGLES; ++k) {
        char entry[8];
        PartFormat(entry, sizeof entry, "%d", k);
        xvt_list_add(list, -1, entry);
      }
      xvt_list_set_sel(list, r->count - 1, true);
      ShowStyle(win, *r);
      ShowKeyField(win, *r);
      break;
    }
    case E_CONTROL:
      // Controls changed while the dialog fills its own fields are not the user's.
      if (r->filling) return 0;
      switch (ev->v.ctl.id) {
        case kDelete:
          DialogEnd(win, &r->result, kDelete);
          return 0;
        case kToggle:
        case kMomentary:
          r->style = ev->v.ctl.id == kMomentary ? 1 : 0;
          ShowStyle(win, *r);
          ShowKeyField(win, *r);
          break;
        case kKey: {
          char text[8];
          DialogGetText(win, kKey, text, sizeof text);
          // The key is the first character typed, read as unsigned so codes 128 .. 255 stay
          // positive.
          r->key = static_cast<unsigned char>(text[0]);
          break;
        }
        case kCount: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(win, kCount));
          // A missing selection keeps the previous count.
          if (sel >= 0) r->count = sel + 1;
          ShowKeyField(win, *r);
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, kOk, kCancel, &r->result);
  return 0;
}

int SwitchDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The record starts from the part's style, key and count, with Cancel as the result.
  SwitchDialogRecord r{Momentary(*p) ? 1 : 0, p->choice, SwitchToggleCount(*p), false, kCancel};
  PartRunDialog(7672, SwitchDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  // OK also stores the style and count as the defaults for new switches.
  SettingsSetInt("SWITCH_MOMENTARY", r.style);
  SettingsSetInt("LED_OUTPUTS", r.count);
  SettingsSave();
  PartErase(win, i);
  // The part is looked up again after PartErase before it is written to.
  p = PartOfWindow(win, i);
  p->choice = r.key;
  p->setting2 = r.style;
  // Applying the dialog turns every toggle off, even when the count is unchanged.
  SetCount(*p, r.count);
  SwitchLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

void RegisterSwitchPart() {
  // The class row is built once and kept static.
  static const PartClass row = [] {
    PartClass c;
    c.Draw = SwitchDraw;
    c.Layout = SwitchLayout;
    c.Dialog = SwitchDialog;
    c.Outline = SwitchOutline;
    c.Create = [](WINDOW win, int) { SwitchCreate(win); };
    c.HitTest = SwitchHitTest;
    c.Describe = SwitchDescribe;
    c.Mouse = SwitchMouse;
    c.Source = 1;
    c.Interactive = 1;
    c.button = SWITCH_BUTTON;
    // The switch is evaluated at every reset and when the user works it,
    // never by the settle loop nor after the ticks.
    c.TickPropagate = SwitchResetInit;
    c.sourceEval = SourceEval::TickThenTickPropagate;
    c.tickPropagateEval = TickPropagateEval::None;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{SWITCH_TYPE, &row}};
  RegisterPartFamily(rows);
}
