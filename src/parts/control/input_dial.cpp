/*
 * Shared code for dial-style parts driven by an InputDialRow, which supplies the part type,
 * settings keys, dialog id, scalar Apply, array operations and value text. The output combines the
 * input with the part's setting: row.Apply handles scalars, ArrayBinaryOp handles arrays (divideOp
 * when the divide bit is set), and NOVALUE is produced when there is no input. choice packs the
 * dial and divide bits, choice2 holds the turn exponent in -300..300, and direction holds the
 * input side. One dialog both creates parts (i < 0) and edits existing ones, and it saves its
 * choices as defaults for later parts.
 */
#include "parts/control/input_dial.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/control/constant.h"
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

// Terminal indices: input 0, output 1.
constexpr int kIn = 0, kOut = 1;
// Labels hold 9 characters; strncpy into the zero-initialised record leaves the final byte as the
// terminator.
constexpr int kLabelMax = 9;
// Radio ids in the order of the directions (top, left, bottom, right).
constexpr int kRadios[4] = {51, 53, 52, 54};

// The dialog's working copy, written back only on OK. filling is true while E_CREATE fills in the
// controls, so control events raised by that filling are ignored.
struct DialogRecord {
  const InputDialRow* row;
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
bool Divides(const Part& p) { return (p.choice & INPUT_DIAL_DIVIDE_BIT) != 0; }
bool HasDial(const Part& p) { return (p.choice & INPUT_DIAL_BIT) != 0; }

// The radius is 46 with a dial and 30 without, and the bounds grow 13 px along the axis the
// terminals sit on. For example, a dial at (100,100) with its input left gets body left 54 and
// right 146, and bounds left 41 and right 159.
void SetBodyRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  const int r = HasDial(p) ? 46 : 30;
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

void ShowTurn(WINDOW dlg, const DialogRecord& r) {
  char text[40];
  PartFormat(text, sizeof text, "Turn = %g", ConstantTurnSize(r.exponent));
  DialogSetText(dlg, INPUT_DIAL_TURN_TEXT, text);
}

// Index k of kRadios is direction k. The multiply/divide pair is touched only when the row
// supports division.
void ShowRadios(WINDOW dlg, const DialogRecord& r) {
  WINDOW sides[4];
  for (int k = 0; k < 4; ++k) sides[k] = xvt_win_get_ctl(dlg, kRadios[k]);
  if (r.direction >= 0 && r.direction < 4) xvt_ctl_check_radio_button(sides[r.direction], sides, 4);
  if (!r.row->divideKey) return;
  WINDOW ops[2] = {xvt_win_get_ctl(dlg, INPUT_DIAL_MULTIPLY), xvt_win_get_ctl(dlg, INPUT_DIAL_DIVIDE)};
  xvt_ctl_check_radio_button(ops[r.divide ? 1 : 0], ops, 2);
}

int32_t DialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<DialogRecord*>(xvt_vobj_get_data(win));
  if (!r || DialogRefusesNumbers(win, ev, INPUT_DIAL_OK, {{INPUT_DIAL_VALUE, false}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      r->filling = true;
      DialogSetText(win, INPUT_DIAL_UPPER, r->upper);
      DialogSetText(win, INPUT_DIAL_LOWER, r->lower);
      char text[50];
      // The value is printed left-justified in 30 columns and then trimmed, giving up to 15
      // significant digits with no padding.
      PartFormat(text, sizeof text, "%-30.15g", r->setting);
      TrimTrailingSpaces(text);
      DialogSetText(win, INPUT_DIAL_VALUE, text);
      ShowRadios(win, *r);
      xvt_ctl_set_checked(xvt_win_get_ctl(win, INPUT_DIAL_DIAL), r->dial != 0);
      WINDOW bar = xvt_win_get_ctl(win, INPUT_DIAL_TURN_BAR);
      // This range matches the clamp applied to choice2 when a part is added.
      xvt_sbar_set_range(bar, HVSCROLL, -300, 300);
      xvt_sbar_set_pos(bar, HVSCROLL, r->exponent);
      DialogSetEnabled(win, INPUT_DIAL_TURN_BAR, r->dial != 0);
      ShowTurn(win, *r);
      // Delete is offered only when an existing part is being edited.
      xvt_vobj_set_visible(xvt_win_get_ctl(win, INPUT_DIAL_DELETE), r->isExisting);
      DialogSelectField(win, INPUT_DIAL_VALUE);
      r->filling = false;
      return 0;
    }
    case E_CHAR:
      // Tab cycles upper, value, lower, then back to upper; focus on any other control goes to
      // upper.
      if (ev->v.chr.ch == K_TAB) {
        const WINDOW focus = xvt_scr_get_focus_vobj();
        const int next = focus == xvt_win_get_ctl(win, INPUT_DIAL_UPPER)   ? INPUT_DIAL_VALUE
                         : focus == xvt_win_get_ctl(win, INPUT_DIAL_VALUE) ? INPUT_DIAL_LOWER
                                                                           : INPUT_DIAL_UPPER;
        DialogSelectField(win, next);
        return 0;
      }
      break;
    case E_CONTROL: {
      if (r->filling) return 0;
      const int id = ev->v.ctl.id;
      switch (id) {
        case INPUT_DIAL_DELETE: DialogEnd(win, &r->result, INPUT_DIAL_DELETE); return 0;
        case INPUT_DIAL_UPPER: DialogGetText(win, INPUT_DIAL_UPPER, r->upper, sizeof r->upper); return 0;
        case INPUT_DIAL_LOWER: DialogGetText(win, INPUT_DIAL_LOWER, r->lower, sizeof r->lower); return 0;
        case INPUT_DIAL_VALUE: {
          DialogNumberField(win, INPUT_DIAL_VALUE, &r->setting);
          return 0;
        }
        case INPUT_DIAL_MULTIPLY:
        case INPUT_DIAL_DIVIDE:
          // Rows without division let these ids fall through to the common handling.
          if (!r->row->divideKey) break;
          r->divide = id == INPUT_DIAL_DIVIDE ? 1 : 0;
          ShowRadios(win, *r);
          return 0;
        case INPUT_DIAL_DIAL:
          // Toggling updates the record, the checkbox and whether the turn bar can be used,
          // because the turn size only matters with a dial.
          r->dial = !r->dial;
          xvt_ctl_set_checked(xvt_win_get_ctl(win, INPUT_DIAL_DIAL), r->dial != 0);
          DialogSetEnabled(win, INPUT_DIAL_TURN_BAR, r->dial != 0);
          return 0;
        case INPUT_DIAL_TURN_BAR:
          StepScrollbar(xvt_win_get_ctl(win, INPUT_DIAL_TURN_BAR), ev, &r->exponent);
          ShowTurn(win, *r);
          return 0;
        default:
          // Any remaining id that matches a direction radio selects that side.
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
  // Every event not handled above, including OK and Cancel, ends here, which can set r->result.
  DialogCommonEvent(win, ev, INPUT_DIAL_OK, INPUT_DIAL_CANCEL, &r->result);
  return 0;
}

// The divide bit is kept only for rows that support division. For example, dial = 1 and divide = 1
// on a row without divideKey gives INPUT_DIAL_BIT alone.
int ChoiceOf(const InputDialRow& row, int dial, int divide) {
  return (dial ? INPUT_DIAL_BIT : 0) | (row.divideKey && divide ? INPUT_DIAL_DIVIDE_BIT : 0);
}

// Returns null when the part at i belongs to another row's type.
Part* OfRow(const InputDialRow& row, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  return p && p->type == row.type ? p : nullptr;
}

}  // namespace

// Setting, direction, divide and turn exponent come from the saved defaults, and a null secondText
// becomes an empty lower label.
void InputDialAddPart(const InputDialRow& row, WINDOW win, const char* name, const char* secondText, int dial) {
  const int n = PartAppend(win, row.type, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", secondText ? secondText : "");
  p.setting = SettingsGetFloat(row.settingKey, 1.0);
  p.direction = SettingsGetInt(row.directionKey, 1);
  p.choice = ChoiceOf(row, dial, row.divideKey ? SettingsGetInt(row.divideKey, 0) : 0);
  p.choice2 = std::clamp(SettingsGetInt(row.eachTurnKey, 0), -300, 300);
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  if (row.heldOutputZero) p.held[kOut] = 0.0;
  PartFinishCreate(win);
  // The placing cursor is shown whenever a dial is made, and without a dial only on rows that do
  // not restrict it.
  if (dial || !row.cursorOnlyWithDial) xvt_win_set_cursor(win, CURSOR_PLACE);
}

// Variants 0 and 1 add a part with a dial and no dialog. Variant 2 asks through the dialog, and
// any other variant does nothing.
void InputDialCreate(const InputDialRow& row, WINDOW win, int variant) {
  if (variant == 0 || variant == 1) {
    InputDialAddPart(row, win, "Cons.", "", 1);
    return;
  }
  if (variant == 2 && InputDialDialog(row, win, -1)) xvt_win_set_cursor(win, CURSOR_PLACE);
}

void InputDialLayout(const InputDialRow&, WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int side = Side(*p);
  SetTerminalRectByOrientation(side, x, y, &p->pinRect[kIn], HasDial(*p), 3);
  // The output sits opposite the input: (side + 2) % 4 turns a left input (1) into a right output
  // (3).
  SetTerminalRectByOrientation((side + 2) % 4, x, y, &p->pinRect[kOut], HasDial(*p), 0);
}

// Returns 0 when the part is missing or outside the clip, so Draw also skips the terminals.
int InputDialDrawBody(const InputDialRow& row, WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  if (!PartClipMeets(clip, p->boundsRect)) return 0;
  char value[20];
  row.ValueText(win, *p, value, sizeof value);
  DialBodyDraw(win, *p, PartFillColor(*p, ValueToColor(p->term[kOut].value)), value);
  return 1;
}

void InputDialDraw(const InputDialRow& row, WINDOW win, int i, const RCT* clip) {
  if (!InputDialDrawBody(row, win, i, clip)) return;
  InputDialLayout(row, win, i);
  Part* p = PartOfWindow(win, i);
  PartSetTools(win, 1, COLOR_BLACK);
  DrawSideTriangle(win, &p->pinRect[kIn], Side(*p));
  PartDrawTerminals(win, *p, 2, PartPenWidth(*p));
  PartRestoreTools(win);
}

void InputDialOutline(const InputDialRow& row, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetBodyRects(win, *p);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  InputDialLayout(row, win, i);
  PartOutlineTerminals(win, *p, 2);
}

int InputDialHitTest(const InputDialRow&, WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetBodyRects(win, *p);
  return DialHitTest(win, *p, pt);
}

// Turns the dial to the pointer and redraws only the body, then recomputes the output so that
// parts downstream follow the drag.
void InputDialMouse(const InputDialRow& row, WINDOW win, int i, PNT pt) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = OfRow(row, win, i);
  if (!ws || !p) return;
  DialTurn(win, *p, pt);
  InputDialDrawBody(row, win, i, nullptr);
  InputDialPropagate(row, win, ws->parts, ws->partCount, i);
}

void InputDialStepTurns(WINDOW win, Part* parts, int i, int hitCode) {
  DialStepTurns(parts[i], hitCode);
  PartRedraw(win, i);
}

// result stays NOVALUE when the input is missing or is NOVALUE. A successful array operation
// leaves its result in arraySlots[0].
void InputDialPropagate(const InputDialRow& row, WINDOW win, Part* parts, int count, int i) {
  double result = NOVALUE;
  if (GetInputValue(parts, i, kIn)) {
    const Part& p = parts[i];
    const double x = p.term[kIn].value;
    if (IsArray(x)) {
      const int op = Divides(p) ? row.divideOp : row.arrayOp;
      result = ArrayBinaryOp(x, p.setting, parts, i, op, 1.0) ? parts[i].arraySlots[0] : NOVALUE;
    } else if (x != NOVALUE) {
      result = row.Apply(p, x);
    }
  }
  PartSetOutput(win, parts, count, i, kOut, result);
}

void InputDialDescribe(const InputDialRow& row, WINDOW win, int i, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  char setting[50];
  PartFormat(setting, sizeof setting, "%-30.15g", p->setting);
  TrimTrailingSpaces(setting);
  PartFormat(text, size, "%d) %s setting = %s, output = %-30.15g", i, PartDisplayName(row.type, row.displayName),
             setting, p->term[kOut].value);
}

// A negative i means a new part. The zeroed record then gives empty labels, no dial and exponent
// 0, while setting, direction and divide come from the saved defaults.
int InputDialDialog(const InputDialRow& row, WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogRecord r{};
  r.row = &row;
  r.result = INPUT_DIAL_CANCEL;
  r.isExisting = p != nullptr;
  if (p) {
    r.setting = p->setting;
    r.direction = Side(*p);
    r.dial = HasDial(*p) ? 1 : 0;
    r.divide = Divides(*p) ? 1 : 0;
    r.exponent = p->choice2;
    std::strncpy(r.upper, p->name, kLabelMax);
    std::strncpy(r.lower, p->text2, kLabelMax);
  } else {
    r.setting = SettingsGetFloat(row.settingKey, 1.0);
    r.direction = SettingsGetInt(row.directionKey, 1);
    r.divide = row.divideKey && SettingsGetInt(row.divideKey, 0) ? 1 : 0;
  }
  PartRunDialog(row.dialogId, DialogHandler, &r);
  if (r.result == INPUT_DIAL_CANCEL) return 0;
  // Delete returns 1 even for a new part, in which case nothing is added.
  if (r.result == INPUT_DIAL_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // The dialog's values become the defaults for the next part before they are applied here.
  SettingsSetFloat(row.settingKey, r.setting);
  SettingsSetInt(row.directionKey, r.direction);
  SettingsSetInt(row.adjustableKey, r.dial);
  if (row.divideKey) SettingsSetInt(row.divideKey, r.divide);
  SettingsSetInt(row.eachTurnKey, r.exponent);
  SettingsSave();
  if (!p) {
    InputDialAddPart(row, win, r.upper, r.lower, r.dial);
    return 1;
  }
  // The old image is erased first because a new direction or dial changes the area the part
  // covers.
  PartErase(win, i);
  p->setting = r.setting;
  p->direction = r.direction;
  p->choice = ChoiceOf(row, r.dial, r.divide);
  p->choice2 = r.exponent;
  std::snprintf(p->name, sizeof p->name, "%s", r.upper);
  std::snprintf(p->text2, sizeof p->text2, "%s", r.lower);
  InputDialLayout(row, win, i);
  PartRedraw(win, i);
  return 1;
}
