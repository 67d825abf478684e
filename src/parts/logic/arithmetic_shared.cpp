/*
 * Draws, lays out, hit-tests and propagates the arithmetic parts as one triangle-bodied,
 * three-terminal part, with each operation supplying only an ArithmeticKind: its type, names, a
 * sign-drawing callback, an optional text callback, a scalar function and an array operation id.
 * Terminals 0 and 1 are inputs and terminal 2 is the output, all placed around the part's point
 * with the body filling the 60 px square centred on it. The file also holds helpers for clocked
 * parts: publishing a held value through the change-propagation chain, a status word, and
 * NaN-aware equality. It also has a button-only dialog runner whose state record travels as the
 * dialog window's data.
 */
#include "parts/logic/arithmetic_shared.h"

#include "core/propagate.h"
#include "parts/logic/part_common.h"
#include "support/crc32.h"
#include "support/body_draw.h"
#include "support/dialog_common.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Handed to the dialog as its window data. result collects the id of whatever ended the dialog.
struct ButtonDialogRecord {
  bool keys;
  int enterId;
  int escId;
  int closeId;
  int result;
};

int32_t ButtonDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<ButtonDialogRecord*>(xvt_vobj_get_data(win));
  if (!r) return 0;
  switch (ev->type) {
    case E_UPDATE:
      DialogClear(win);
      break;
    case E_CLOSE:
      DialogEnd(win, &r->result, r->closeId);
      break;
    case E_CHAR:
      // Without keys, Enter and Esc do nothing and only a button or the close box can end the
      // dialog.
      if (!r->keys) break;
      if (ev->v.chr.ch == K_ENTER) DialogEnd(win, &r->result, r->enterId);
      else if (ev->v.chr.ch == K_ESC) DialogEnd(win, &r->result, r->escId);
      break;
    case E_CONTROL:
      // Every control here is a button that ends the dialog.
      DialogEnd(win, &r->result, ev->v.ctl.id);
      break;
    default:
      break;
  }
  return 0;
}

void Triangle(WINDOW win, int x, int y) {
  // Points are vertical first, matching RCT's top-left order, so the base is the line at x-30 from
  // y-30 to y+30 and the apex is at x+30 on the centre line. The fourth point repeats the first to
  // close the polygon.
  const PNT pts[] = {{y - 30, x - 30}, {y + 30, x - 30}, {y, x + 30}, {y - 30, x - 30}};
  xvt_dwin_draw_polygon(win, pts, 4);
}

}  // namespace

void ArithmeticStripTriangle(WINDOW win, int x, int y) {
  // Adds a 15 px strip from x-45 to x-30 on the flat side. The last two calls redraw the strip's
  // inner edge, which the six-point outline alone leaves undrawn.
  const PNT pts[] = {{y - 30, x - 30}, {y - 30, x - 45}, {y + 30, x - 45},
                     {y + 30, x - 30}, {y, x + 30},      {y - 30, x - 30}};
  xvt_dwin_draw_polygon(win, pts, 6);
  xvt_dwin_draw_set_pos(win, PNT{y - 30, x - 30});
  xvt_dwin_draw_line(win, PNT{y + 30, x - 30});
}

void PublishHeldValue(WINDOW win, Part* parts, int count, int i, int pin) {
  Part& q = parts[i];
  const uint32_t hash = DoubleCrc(q.held[pin]);
  // Nothing is re-published only when value, flag and stored hash all match. The hash check
  // catches an output that a reset changed in place without updating its hash.
  if (q.term[pin].value == q.held[pin] && q.hasValue && q.term[pin].hash == hash) return;
  const bool had = q.hasValue != 0;
  const double old = q.term[pin].value;
  q.term[pin].value = q.held[pin];
  q.term[pin].hash = hash;
  q.hasValue = 1;
  // Repaints only when the part had no value before or when the new value falls in a different
  // colour from the old one.
  if (!had || ColorsDiffer(q.held[pin], old)) PartInvalidate(win, q);
  // Dependents must be marked before PropagateChanges runs, or it would find nothing to recompute.
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

const char* ClockedPartState(WINDOW win, double level) {
  const Workspace* ws = PartWorkspaceOf(win);
  if (!ws || !ws->running) return "not running";
  if (ws->paused) return "paused";
  // Example: level 5.0 gives "initializing" and level 0.0 gives "running"; both require a running,
  // unpaused workspace.
  return level > 2.0 ? "initializing" : "running";
}

// a != a holds only for NaN, so SameValue(NaN, NaN) is true while plain == would say false.
bool SameValue(double a, double b) { return a == b || (a != a && b != b); }

int ArithmeticRunDialog(int resource, bool keys, int enterId, int escId, int closeId) {
  // result starts at closeId, so a dialog that ends without setting it reports the close-box id.
  ButtonDialogRecord r{keys, enterId, escId, closeId, closeId};
  PartRunDialog(resource, ButtonDialogHandler, &r);
  return r.result;
}

void ArithmeticCreate(const ArithmeticKind& k, WINDOW win) {
  const int n = PartAppend(win, k.type, k.nameText);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.terminalCount = 3;
  p.term[0].isInput = p.term[1].isInput = 1;
  p.term[2].isOutput = 1;
  // The output's held value starts at zero.
  p.held[2] = 0.0;
  PartFinishCreate(win);
}

void ArithmeticLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetInputTerminalRect(0, 2, false, x, y, &p->pinRect[0]);
  SetInputTerminalRect(1, 2, false, x, y, &p->pinRect[1]);
  SetOutputTerminalRect(x, y, &p->pinRect[2]);
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
}

void ArithmeticDraw(const ArithmeticKind& k, WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Both rectangles are rebuilt on every draw from the current point. The bounds reach 11 px past
  // the body on each side to cover the terminal pins.
  p->bodyRect = RCT{y - 30, x - 30, y + 30, x + 30};
  p->boundsRect = RCT{y - 31, x - 41, y + 32, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, ValueToColor(p->term[2].value)));
  Triangle(win, x, y);
  k.sign(win, x, y);
  // Layout runs after the body is drawn so the pin rectangles match the position just drawn.
  // afterLayout may be null, and then no extra text is placed.
  ArithmeticLayout(win, i);
  if (k.afterLayout) k.afterLayout(win, x, y);
  PartDrawTerminals(win, *p, 3, pen);
  PartRestoreTools(win);
}

void ArithmeticOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Triangle(win, x, y);
  ArithmeticLayout(win, i);
  PartOutlineTerminals(win, *p, 3);
}

int ArithmeticHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body{y - 30, x - 30, y + 30, x + 30};
  // The point must lie in the bounding square and also not outside the triangle, so clicks in the
  // square's corners beside the slanted sides miss.
  return xvt_rect_has_point(&body, pt) && !OutsideTriangle(x, y, pt) ? 1 : 0;
}

void ArithmeticPropagate(const ArithmeticKind& k, WINDOW win, Part* parts, int count, int i) {
  // All four operations share this path and differ only in the array operation id and scalar
  // function they pass.
  PartPropagateBinary(win, parts, count, i, k.arrayOp, 1.0, k.scalar);
}

void ArithmeticDescribe(const ArithmeticKind& k, WINDOW win, int i, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  // A non-positive size writes nothing, leaving text untouched.
  if (!p || size <= 0) return;
  PartFormat(text, size, "%d) %s value = %g", i, PartDisplayName(k.type, k.displayName), p->term[2].value);
}
