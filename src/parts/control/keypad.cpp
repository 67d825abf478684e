/*
 * Runs a Keypad part: a panel of numeric entry fields whose parsed numbers are the values of its
 * outputs. The field texts live in the part's second text, joined by '|', and every edit reads all
 * sixteen fields, changes one and writes them all back. choice holds the current field and choice2
 * whether entry is enabled. A mouse press on the Enable Keypad button sets choice2, a press on a
 * row picks the field, and the run-mode key hook then feeds keys through KeypadEditField. Drawing
 * clears choice2 whenever the part shows unselected, so entry has to be enabled again after each
 * selection.
 */
#include "parts/control/keypad.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/run_mode.h"
#include "core/workspace.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"

namespace {

// Control ids of KEYPAD_DIALOG; kOutputs is the list that holds the output count.
constexpr int kOk = 10, kCancel = 11, kDelete = 12, kOutputs = 41;
constexpr int kFieldMax = 20;   // a sign toggle may add one to a typed field
// Digits, a point and an exponent mark are taken only below 19 characters, which leaves one place
// for a sign toggle to reach kFieldMax.
constexpr int kTypedMax = 19;
constexpr COLOR kCyan = 0x0000FFFFu;
constexpr COLOR kLightGrey = 0x00E0E0E0u;

XVT_RES_WINDOW(KEYPAD_DIALOG, "Keypad Settings", Text(40, "Outputs:"), ListButton(kOutputs).W(70),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// The fields of the second text, always 16 of them, each at most 20 characters.
void ReadFields(const Part& p, std::string (&fields)[KEYPAD_MAX_FIELDS]) {
  // Each field is cut at its bar and to 20 characters. Once the text runs out, s stays at the end,
  // so the later fields come back empty. strnlen keeps the scan within text2 even when it has no
  // terminator.
  const char* s = p.text2;
  const char* end = p.text2 + strnlen(p.text2, sizeof p.text2);
  for (int k = 0; k < KEYPAD_MAX_FIELDS; ++k) {
    const char* bar = std::find(s, end, '|');
    fields[k].assign(s, std::min<size_t>(static_cast<size_t>(bar - s), kFieldMax));
    s = bar == end ? end : bar + 1;
  }
}

void WriteFields(Part& p, const std::string (&fields)[KEYPAD_MAX_FIELDS]) {
  std::string joined;
  // Every field ends with a bar, empty ones included; snprintf cuts the joined text to text2's
  // size.
  for (const std::string& f : fields) joined += f + "|";
  std::snprintf(p.text2, sizeof p.text2, "%s", joined.c_str());
}

// The height grows 16 per field: with two fields the body runs from y-36 to y+46, and it is 190
// wide around x.
RCT BodyRect(int n, int x, int y) { return RCT{y - 8 * n - 20, x - 95, y + 8 * n + 30, x + 95}; }

RCT RowRect(const RCT& body, int k) {
  // Row k is 16 high, starts 20 below the body's top and is inset 10 on each side.
  const int top = body.top + 20 + 16 * k;
  return RCT{top, body.left + 10, top + 16, body.right - 10};
}

// The enable button sits 10 above the body's bottom, 110 wide and centred on x.
RCT EnableRect(const RCT& body, int x) { return RCT{body.bottom - 26, x - 55, body.bottom - 10, x + 55}; }

void SetRects(Part& p, int x, int y) {
  p.bodyRect = BodyRect(KeypadFieldCount(p), x, y);
  const RCT& b = p.bodyRect;
  // The bounds reach 11 right of the body to cover the pins at x+95 to x+105.
  p.boundsRect = RCT{b.top - 1, b.left - 1, b.bottom + 1, b.right + 11};
}

// choice2 is the entry-enabled flag, and it counts only while the part is selected.
bool Entering(const Part& p) { return p.selected && p.choice2; }

void DrawBox(WINDOW win, const RCT& r, bool lit, const char* text) {
  // Pen and brush share one colour, so the box is a flat fill; the tools are restored before the
  // text is drawn.
  const COLOR c = lit ? COLOR_WHITE : kLightGrey;
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.color = c;
  t.brush.pat = PAT_SOLID;
  t.brush.color = c;
  xvt_dwin_set_draw_ctools(win, &t);
  xvt_dwin_draw_roundrect(win, &r, 5, 5);
  PartRestoreTools(win);
  xvt_dwin_draw_text(win, r.left + 4, r.bottom - 3, text, -1);
}

// choice is clamped into the current field count, because the count can shrink below a stored
// choice.
int Current(const Part& p) { return std::clamp(p.choice, 0, KeypadFieldCount(p) - 1); }

}  // namespace

int KeypadFieldCount(const Part& p) { return std::clamp(p.terminalCount, 1, KEYPAD_MAX_FIELDS); }

std::string KeypadField(const Part& p, int k) {
  std::string fields[KEYPAD_MAX_FIELDS];
  ReadFields(p, fields);
  // An index outside 0 to 15 gives an empty string instead of reading the array.
  return k >= 0 && k < KEYPAD_MAX_FIELDS ? fields[k] : std::string();
}

bool KeypadEditField(std::string& f, int key) {
  // Backspace and Delete both remove the last character; on an empty field they report no change.
  if (key == K_BS || key == K_DEL) {
    if (f.empty()) return false;
    f.pop_back();
    return true;
  }
  // The clear key reports a change only when the field had text.
  if (key == KEYPAD_CLEAR_KEY) {
    const bool had = !f.empty();
    f.clear();
    return had;
  }
  // A full 20-character field takes none of the keys below, not even a sign toggle.
  if (f.size() >= kFieldMax) return false;
  const size_t e = f.find('E');
  const bool room = f.size() < kTypedMax;
  if (key >= '0' && key <= '9') {
    if (!room) return false;
    f += static_cast<char>(key);
    return true;
  }
  if (key == '.') {
    // A decimal point is refused after an exponent mark or when the field already has a point.
    if (e != std::string::npos || f.find('.') != std::string::npos || !room) return false;
    f += '.';
    return true;
  }
  if (key == '-') {
    // The sign goes at the start of the mantissa, or just after E when there is one: 1.5E3 becomes
    // 1.5E-3, and a second '-' takes the sign off again.
    const size_t at = e == std::string::npos ? 0 : e + 1;
    if (at < f.size() && f[at] == '-') {
      f.erase(at, 1);
      return true;
    }
    if (f.size() >= kFieldMax) return false;
    f.insert(at, 1, '-');
    return true;
  }
  // E is taken once, in either case, and stored in upper case; any other key is refused.
  if (key == 'e' || key == 'E') {
    if (e != std::string::npos || !room) return false;
    f += 'E';
    return true;
  }
  return false;
}

void KeypadCreate(WINDOW win, int) {
  const int n = PartAppend(win, KEYPAD_TYPE, "Keypad ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // A new keypad is placed 50 right and 50 down from the point PartAppend gave it.
  p.x[0] += 50;
  p.y[0] += 50;
  p.version = 1;
  // All sixteen fields start empty.
  std::snprintf(p.text2, sizeof p.text2, "||||||||||||||||");
  // A stored count outside 1..16 would name terminals the panel has no field for.
  p.terminalCount = std::clamp(SettingsGetInt("KEYPAD_OUTPUTS", 2), 1, KEYPAD_MAX_FIELDS);
  for (int k = 0; k < p.terminalCount; ++k) p.term[k].isOutput = 1;
  PartFinishCreate(win);
}

void KeypadLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int n = KeypadFieldCount(*p);
  // The pins are 16 apart and centred on y: two fields give y-1 and y+15, and three give y-17, y-1
  // and y+15.
  const int first = y - 16 * ((n - 1) / 2) - n / 2;
  for (int k = 0; k < n; ++k) {
    const int cy = first + 16 * k;
    p->pinRect[k] = RCT{cy - 5, x + 95, cy + 5, x + 105};
  }
}

void KeypadDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  KeypadLayout(win, i);
  const int n = KeypadFieldCount(*p);
  const int pen = PartPenWidth(*p);
  COLOR fill = UnusedPartColor;
  // The body turns cyan once any output has a wire, takes the short colour when shorted, and
  // otherwise keeps the unused colour.
  if (IsOutputConnected(ws->parts, i, ws->partCount)) fill = p->shorted ? ShortCircuitColor : kCyan;
  PartSetTools(win, pen, fill);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartDrawTerminals(win, *p, n, pen);
  PartRestoreTools(win);
  xvt_dwin_draw_text(win, p->bodyRect.left + 20, p->bodyRect.top + 16, "Keypad", -1);
  // Entry ends whenever the keypad shows unselected.
  if (!p->selected) p->choice2 = 0;
  std::string fields[KEYPAD_MAX_FIELDS];
  ReadFields(*p, fields);
  // Only the current field is lit, and only while entry is on; every other field draws grey.
  for (int k = 0; k < n; ++k)
    DrawBox(win, RowRect(p->bodyRect, k), Entering(*p) && k == Current(*p), fields[k].c_str());
  // The enable button shows only on a selected keypad and is lit while entry is on.
  if (p->selected) DrawBox(win, EnableRect(p->bodyRect, x), p->choice2 != 0, "Enable Keypad");
}

void KeypadOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, KeypadLayout, 21); }

int KeypadHitTest(WINDOW win, int i, PNT pt) {
  int x = 0;
  Part* p = ControlPartWithRects(win, i, SetRects, &x);
  if (!p || !xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  const RCT enable = EnableRect(p->bodyRect, x);
  // The button counts only on a selected keypad, and field rows count only while entry is on; both
  // return 1, and the rest of the body returns 2.
  if (p->selected && xvt_rect_has_point(&enable, pt)) return 1;
  if (p->choice2)
    for (int k = 0; k < KeypadFieldCount(*p); ++k) {
      const RCT row = RowRect(p->bodyRect, k);
      if (xvt_rect_has_point(&row, pt)) return 1;
    }
  return 2;
}

void KeypadMouse(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws || p->type != KEYPAD_TYPE) return;
  SetRects(*p, x, y);
  // controlItem -1 means this press has not grabbed an item yet. The first call picks the enable
  // button or a row, and later calls for the same press reuse that item.
  if (ws->controlItem == -1) {
    const RCT enable = EnableRect(p->bodyRect, x);
    if (xvt_rect_has_point(&enable, pt)) {
      ws->controlItem = KEYPAD_ENABLE_ITEM;
    } else if (p->choice2) {
      for (int k = 0; k < KeypadFieldCount(*p); ++k) {
        const RCT row = RowRect(p->bodyRect, k);
        if (xvt_rect_has_point(&row, pt)) ws->controlItem = k;
      }
    }
  }
  const int item = ws->controlItem;
  // Enabling always redraws; choosing a row redraws only when the current field changes.
  if (item == KEYPAD_ENABLE_ITEM) {
    p->choice2 = 1;
    PartRedraw(win, i);
  } else if (item >= 0 && item < KeypadFieldCount(*p) && item != p->choice) {
    p->choice = item;
    PartRedraw(win, i);
  }
}

bool KeypadKeyPress(WINDOW win, int i, short key) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  // Keys pass on unless entry is on for this keypad.
  if (!ws || !p || p->type != KEYPAD_TYPE || !p->choice2) return false;
  const int n = KeypadFieldCount(*p);
  if (key == K_ENTER) {
    // Enter moves to the next field and wraps: with three fields, field 2 goes to field 0.
    p->choice = (Current(*p) + 1) % n;
    PartRedraw(win, i);
    return true;
  }
  std::string fields[KEYPAD_MAX_FIELDS];
  ReadFields(*p, fields);
  // choice is clamped before use, so a field count that shrank cannot leave it past the last
  // field.
  p->choice = Current(*p);
  // A key that changes nothing is still reported as taken, so it goes no further, but nothing is
  // written or propagated.
  if (!KeypadEditField(fields[p->choice], key)) return true;
  WriteFields(*p, fields);
  PartRedraw(win, i);
  // The outputs follow every edit at once, not only on Enter.
  KeypadPropagate(win, ws->parts, ws->partCount, i);
  return true;
}

void KeypadPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  std::string fields[KEYPAD_MAX_FIELDS];
  ReadFields(p, fields);
  bool changed = false;
  // Each field is parsed by TextToDouble, and !(v == old) counts a NaN as always changed.
  // Terminals past the field count keep their values.
  for (int k = 0; k < KeypadFieldCount(p); ++k) {
    const double v = TextToDouble(fields[k].c_str());
    changed = changed || !(v == p.term[k].value);
    p.term[k].value = v;
  }
  // The first call propagates even when nothing differs.
  if (!changed && p.hasValue) return;
  p.hasValue = 1;
  PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

int KeypadDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws) return 0;
  const ListDialogSpec spec{KEYPAD_DIALOG, kOutputs, nullptr, 1, KEYPAD_MAX_FIELDS, kOk, kCancel, kDelete, true};
  // The list is 0-based, so entry 0 stands for one output.
  int sel = KeypadFieldCount(*p) - 1;
  const int result = RunListDialog(spec, &sel);
  if (result == kCancel) return 0;
  if (result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  const int outputs = sel + 1;
  // The chosen count becomes the default for keypads created later.
  SettingsSetInt("KEYPAD_OUTPUTS", outputs);
  SettingsSave();
  KeypadLayout(win, i);
  // The first pin's rectangle is saved from before the change so KeepPinPlace can hold it under
  // its wire; Layout runs first so the rectangle is current.
  const RCT before = p->pinRect[0];
  PartErase(win, i);
  p->terminalCount = outputs;
  // A current field past the new count falls back to the first field.
  if (p->choice >= outputs) p->choice = 0;
  for (int k = 0; k < KEYPAD_MAX_FIELDS; ++k) p->term[k].isOutput = k < outputs ? 1 : 0;
  KeypadLayout(win, i);
  // The keypad grows downwards under the wires on its outputs.
  if (IsOutputConnected(ws->parts, i, ws->partCount)) display::KeepPinPlace(*p, before);
  // Laid out once more after KeepPinPlace, so the pins match the part's final place.
  KeypadLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

void RegisterKeypadPart() {
  static const PartClass row = [] {
    PartClass c;
    c.Create = KeypadCreate;
    c.Draw = KeypadDraw;
    c.Layout = KeypadLayout;
    c.Dialog = KeypadDialog;
    c.Outline = KeypadOutline;
    c.HitTest = KeypadHitTest;
    c.Mouse = KeypadMouse;
    c.Propagate = KeypadPropagate;
    c.Source = 1;
    c.Interactive = 1;
    c.sourceEval = SourceEval::Propagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{KEYPAD_TYPE, &row}};
  RegisterPartFamily(rows);
  // Typed keys reach a keypad through the run-mode hook, not the workspace keyboard service that
  // Keyboard parts use.
  RunModeHooksGet().KeypadKeyPress = KeypadKeyPress;
}
