/*
 * Implements the shared behaviour of the Sum and Product parts, driven by an AccumulatorKind that
 * supplies the type, names, dialog resource, step function and sign polyline. Each part has five
 * terminals: value, output, strobe, reset and start. Propagate folds the value into a running
 * total with the kind's step whenever the strobe rises across 2.0. A reset at or above 5.0, or
 * NaN, reloads the total from the start pin. The total lives in held[kOut] between evaluations,
 * and ResetAll reloads the start value into every part of the kind whose reset is not driven.
 */
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/logic/accumulators.h"
#include "parts/logic/arithmetic_shared.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Terminal indices. held[] reuses them as storage: held[kOut] is the running total, held[kStrobe]
// the last strobe level for edge detection, and held[kReset] the last reset level.
constexpr int kValue = 0, kOut = 1, kStrobe = 2, kReset = 3, kStart = 4;

// Forces the value to 0.0 when ReadInputValue fails, so callers can ignore the return and still
// use a defined number.
bool Read(const Part* parts, int i, int pin, double* v) {
  if (ReadInputValue(parts, i, pin, v)) return true;
  *v = 0.0;
  return false;
}

// Only whether the reset pin yields a value matters here; the level read is discarded.
bool ResetDriven(const Part* parts, int i) {
  double v = 0.0;
  return Read(parts, i, kReset, &v);
}

}  // namespace

void AccumulatorCreate(const AccumulatorKind& k, WINDOW win) {
  const int n = PartAppend(win, k.type, k.nameText);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.x[0] += 40;
  p.terminalCount = 5;
  p.term[kValue].isInput = p.term[kStrobe].isInput = p.term[kReset].isInput = p.term[kStart].isInput = 1;
  p.term[kOut].isOutput = 1;
  // The total starts at 0.0 until a reset or ResetAll loads the start value.
  p.held[kOut] = 0.0;
  PartFinishCreate(win);
}

void AccumulatorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetInputTerminalRect(0, 1, true, x, y, &p->pinRect[kValue]);
  SetOutputTerminalRect(x, y, &p->pinRect[kOut]);
  SetCornerTerminalRect(false, x, y, &p->pinRect[kStrobe]);
  SetTopBottomTerminalRect(false, x, y, &p->pinRect[kReset]);
  SetCornerTerminalRect(true, x, y, &p->pinRect[kStart]);
  // The 75-by-60 body must match the rectangles in Draw and HitTest.
  p->bodyRect = RCT{y - 30, x - 45, y + 30, x + 30};
}

void AccumulatorDraw(const AccumulatorKind& k, WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // Rects are recomputed on every draw so a moved part paints at its new place; the bounds reach
  // 11 units past the body on each side to cover the terminals.
  p->bodyRect = RCT{y - 30, x - 45, y + 30, x + 30};
  p->boundsRect = RCT{y - 41, x - 56, y + 41, x + 41};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  // Fill precedence: a short wins, then the unused colour when neither value nor strobe is driven,
  // otherwise the output's value colour.
  COLOR fill = ValueToColor(p->term[kOut].value);
  if (p->shorted)
    fill = ShortCircuitColor;
  else if (!p->term[kValue].driven && !p->term[kStrobe].driven)
    fill = UnusedPartColor;
  PartSetTools(win, pen, fill);
  ArithmeticStripTriangle(win, x, y);
  PartSetPenWidth(win, 2);
  PartDrawOffsets(win, x, y, k.sign, k.signPoints, false);
  // Layout runs after the body is drawn so pinRect matches the current position before the
  // terminals are drawn.
  AccumulatorLayout(win, i);
  PartDrawTerminals(win, *p, 5, pen);
  PartRestoreTools(win);
}

void AccumulatorOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  ArithmeticStripTriangle(win, x, y);
  AccumulatorLayout(win, i);
  PartOutlineTerminals(win, *p, 5);
}

int AccumulatorHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body{y - 30, x - 45, y + 30, x + 30};
  // A hit needs the point inside the body rectangle and not outside the triangle, so the
  // rectangle's corners beside the triangle do not select the part.
  return xvt_rect_has_point(&body, pt) && !OutsideTriangle(x, y, pt) ? 1 : 0;
}

int AccumulatorDialog(const AccumulatorKind& k, WINDOW win, int i) {
  // Result 3 deletes the part and 2 is cancel; every result but cancel, including delete, returns
  // 1.
  const int result = ArithmeticRunDialog(k.dialogResource, true, 1, 2, 2);
  if (result == 3) DeletePart(win, i);
  return result != 2;
}

void AccumulatorPropagate(const AccumulatorKind& k, WINDOW win, Part* parts, int count, int i) {
  double v = 0.0, s = 0.0;
  // Nothing happens until both value and strobe yield values; reset and start may be undriven and
  // then read as 0.0.
  if (!Read(parts, i, kValue, &v) || !Read(parts, i, kStrobe, &s)) return;
  Part& p = parts[i];
  double r = 0.0;
  Read(parts, i, kReset, &r);
  p.held[kReset] = r;
  const double total = p.held[kOut];
  double next = total;
  // r != r holds only for NaN, so a NaN reset also reloads. Storing 5.0 as the last strobe means a
  // strobe still high when the reset is released must first fall below 2.0 before it counts.
  // Example: reset 5.0 with start 3 gives next 3.
  if (r >= 5.0 || r != r) {
    // An undriven start pin reloads the total as 0.0.
    Read(parts, i, kStart, &next);
    p.held[kStrobe] = 5.0;
  } else {
    const double previous = p.held[kStrobe];
    p.held[kStrobe] = s;
    p.term[kValue].value = v;
    // The edge needs a previous level below 2.0 and a current one above 2.0; a strobe of exactly
    // 2.0 is neither. Example: previous 0, s 5, total 3, v 4 with a summing step gives next 7.
    if (previous < 2.0 && s > 2.0) {
      // A missing value poisons the total until the next reset.
      next = v == NOVALUE || total == NOVALUE ? NOVALUE : k.step(total, v);
    }
  }
  // Skips all output work when the total is unchanged, except the first time, when hasValue is
  // still 0 and the output must be published once.
  if (SameValue(next, total) && p.hasValue) return;
  const bool had = p.hasValue != 0;
  p.hasValue = 1;
  p.term[kOut].value = next;
  p.held[kOut] = next;
  p.term[kOut].hash = ValueHash(next);
  // Repaints only for a new part or when the colour changes, not on every numeric change.
  if (!had || ColorsDiffer(next, total)) PartInvalidate(win, p);
  // Dependents are marked before PropagateChanges runs, so the pass picks them up.
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void AccumulatorDescribe(const AccumulatorKind& k, WINDOW win, int i, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  PartFormat(text, size, "%d) %s value = %g", i, PartDisplayName(k.type, k.displayName), p->term[kOut].value);
}

void AccumulatorResetAll(const AccumulatorKind& k, WINDOW win, Part* parts, int count) {
  // Parts with a driven reset are skipped; their reset pin governs the total when they propagate.
  for (int32_t i : PartsOfType(parts, count, k.type)) {
    if (ResetDriven(parts, i)) continue;
    double start = 0.0;
    Read(parts, i, kStart, &start);
    Part& p = parts[i];
    // A part already holding its start value is left alone, which avoids a redundant propagation.
    if (SameValue(start, p.held[kOut])) continue;
    p.held[kOut] = start;
    p.term[kOut].value = start;
    // Without a window the totals are only stored, not propagated.
    if (win) AccumulatorPropagate(k, win, parts, count, i);
  }
}
