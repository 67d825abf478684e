/*
 * Turns each character typed in a workspace window into the outputs of every Keyboard part: the
 * key's code goes bit by bit onto eight data terminals, and a ninth, Valid, is pulsed high.
 * KeyboardKeyPress reaches the Keyboards in the window's own parts array and in the nested arrays
 * of parts whose type is in kInteriorTypes. PressIn writes the key into state[0] and the held
 * values, and KeyboardTickPropagate copies the held values onto the terminals and spreads the
 * change. While running, KeyboardTick ends the Valid pulse on the next tick; while stopped,
 * PressIn ends it at once.
 */
#include "parts/control/keyboard.h"

#include <cmath>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_window.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Pins 0 to 7 carry D7 to D0, and pin 8 (KEYBOARD_VALID) carries Valid.
constexpr int kPins = 9;
constexpr int kInteriorTypes[] = {INTEGCKT_TYPE, 60, 62, 66, 78};

XVT_RES_WINDOW(KEYBOARD_DIALOG, "Keyboard", Button(display::kDialogDelete, "Delete"),
               DefButton(display::kDialogCancel, "Cancel"));

// The body is 60 wide and 180 tall around the part's point; the bounds reach 11 further right to
// take in the pins at x+30 to x+40.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 90, x - 30, y + 90, x + 30};
  p.boundsRect = RCT{y - 91, x - 31, y + 91, x + 41};
}

bool HoldsInterior(int type) {
  for (int t : kInteriorTypes)
    if (t == type) return true;
  return false;
}

// Written as !(a == b) so that a NaN on either side always counts as a change.
bool Differs(double a, double b) { return !(a == b); }

// Puts the key on every Keyboard of a parts array; true when there was one.
bool PressIn(WINDOW win, Part* parts, int count, int key, bool running) {
  bool found = false;
  for (int i = 0; i < count; ++i) {
    Part& p = parts[i];
    if (p.type != KEYBOARD_TYPE) continue;
    found = true;
    p.state[0] = key;
    // held[0] takes the key's top bit: for 'A' (65, binary 01000001), held[1] and held[7] are 5.0
    // and the rest are 0.0.
    for (int b = 0; b < 8; ++b) p.held[b] = (key >> (7 - b)) & 1 ? 5.0 : 0.0;
    p.held[KEYBOARD_VALID] = 5.0;
    // The data bits and the raised Valid reach the terminals in one propagation.
    KeyboardTickPropagate(win, parts, count, i);
    // Stopped, no tick comes to end the pulse.
    if (!running) {
      p.held[KEYBOARD_VALID] = 0.0;
      KeyboardTickPropagate(win, parts, count, i);
    }
  }
  return found;
}

}  // namespace

void KeyboardCreate(WINDOW win, int) {
  const int n = PartAppend(win, KEYBOARD_TYPE, "Keyboard ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = kPins;
  for (int k = 0; k < kPins; ++k) p.term[k].isOutput = 1;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void KeyboardLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  for (int k = 0; k < kPins; ++k) {
    // Nine pins, 16 apart from y-72 to y+56, sit on the right edge of the body.
    const int cy = y - 72 + 16 * k;
    p->pinRect[k] = RCT{cy - 5, x + 30, cy + 5, x + 40};
  }
}

void KeyboardDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  COLOR fill = UnusedPartColor;
  // The body stays uncoloured until an output has a wire; after that a short shows the short
  // colour, and otherwise the body takes the colour of Valid's held level, so it lights while a
  // key pulse is up.
  if (IsOutputConnected(ws->parts, i, ws->partCount))
    fill = p->shorted ? ShortCircuitColor : ValueToColor(p->held[KEYBOARD_VALID]);
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, fill);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  KeyboardLayout(win, i);
  PartDrawTerminals(win, *p, kPins, pen);
  PartRestoreTools(win);
  const int key = static_cast<int>(p->state[0]);
  // Only the low byte is drawn as a character, and nothing is drawn when it is zero; the full code
  // follows in parentheses.
  const char ch[2] = {static_cast<char>(key & 0xFF), 0};
  if (ch[0]) xvt_dwin_draw_text(win, p->bodyRect.left + 15, y - 10, ch, 1);
  char code[16];
  PartFormat(code, sizeof code, "(%d)", key);
  xvt_dwin_draw_text(win, p->bodyRect.left + 5, y + 10, code, -1);
  for (int k = 0; k < kPins; ++k) {
    char label[8];
    if (k < 8)
      PartFormat(label, sizeof label, "D%d", 7 - k);
    else
      PartFormat(label, sizeof label, "Valid");
    const int w = xvt_dwin_get_text_width(win, label, -1);
    // Each label is right-aligned against the body's right edge, on the bottom line of its pin's
    // rectangle.
    xvt_dwin_draw_text(win, p->bodyRect.right - 2 - w, p->pinRect[k].bottom, label, -1);
  }
  xvt_dwin_draw_text(win, p->bodyRect.left + 5, p->bodyRect.top + 15, "Kbd", -1);
}

void KeyboardOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, KeyboardLayout, 10); }

int KeyboardHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

int KeyboardDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, KEYBOARD_DIALOG); }

bool KeyboardKeyPress(WINDOW win, int key) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws || !ws->parts) return false;
  const bool running = ws->running != 0;
  bool found = PressIn(win, ws->parts, ws->partCount, key, running);
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    // Nested arrays are searched only one level down, with the holding part's own window passed
    // on.
    if (HoldsInterior(p.type) && p.interior && PressIn(p.window, p.interior, p.interiorCount, key, running))
      found = true;
  }
  return found;
}

void KeyboardTick(WINDOW win, Workspace*, Part* parts, int count, int i, double) {
  Part& p = parts[i];
  // Acts only while the Valid output is high (above 2.0), so a tick with no pulse pending changes
  // nothing.
  if (!(p.term[KEYBOARD_VALID].value > 2.0)) return;
  p.held[KEYBOARD_VALID] = 0.0;
  KeyboardTickPropagate(win, parts, count, i);
}

void KeyboardTickPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool changed = false;
  for (int k = 0; k < kPins; ++k) changed = changed || Differs(p.term[k].value, p.held[k]);
  // The first call always copies and propagates, even when the held values equal the terminals'
  // starting values.
  if (!changed && p.hasValue) return;
  const bool had = p.hasValue != 0;
  for (int k = 0; k < kPins; ++k) p.term[k].value = p.held[k];
  p.hasValue = 1;
  // A null window skips repainting, but the terminals and dependents are still updated.
  if (win && (!had || changed)) PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void RegisterKeyboardPart() {
  static const PartClass row = [] {
    PartClass c;
    c.Create = KeyboardCreate;
    c.Draw = KeyboardDraw;
    c.Layout = KeyboardLayout;
    c.Dialog = KeyboardDialog;
    c.Outline = KeyboardOutline;
    c.HitTest = KeyboardHitTest;
    // One function serves both user-driven propagation and the tick phase, because both only copy
    // the held values out.
    c.Propagate = KeyboardTickPropagate;
    c.Tick = KeyboardTick;
    c.TickPropagate = KeyboardTickPropagate;
    c.Source = 1;
    c.TimeDriven = 1;
    c.sourceEval = SourceEval::Propagate;
    c.tickPropagateEval = TickPropagateEval::TickPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{KEYBOARD_TYPE, &row}};
  RegisterPartFamily(rows);
  // The service hook drops the found result that KeyboardKeyPress returns.
  WorkspaceServicesGet().KeyboardKeyPress = [](WINDOW win, int key) { KeyboardKeyPress(win, key); };
}
