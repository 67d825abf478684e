/*
 * Helpers shared by the car, signal light and gate modules: reading driven inputs, body colour and
 * rectangles, and creating template parts. TemplatePropagate reads the inputs, copies held outputs
 * onto the pins, and then redraws and wakes readers through MarkDependents and PropagateChanges.
 * Creation keeps one template per window and stamps new parts with their type's version.
 */
#include "sim/sim_common.h"

#include <cmath>
#include <cstring>

#include "core/propagate.h"
#include "sim/sim.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/value_colors.h"

bool SimRectHas(const RCT& r, int x, int y) {
  // PNT lists v (y) before h (x); both are truncated to short.
  const PNT p{static_cast<short>(y), static_cast<short>(x)};
  return xvt_rect_has_point(&r, p) != 0;
}

namespace sim {

bool AnyInputConnected(const Part& p) {
  // The count is clamped to 0..MAX_TERMINALS, so a bad count cannot index past the terminal array.
  const int n = p.terminalCount < 0 ? 0 : (p.terminalCount > MAX_TERMINALS ? MAX_TERMINALS : p.terminalCount);
  for (int k = 0; k < n; ++k)
    if (p.term[k].isInput && p.term[k].driven) return true;
  return false;
}

double DriverValue(const Part* parts, const Part& p, int pin) {
  if (!p.term[pin].driven) return 0.0;
  // driverPart and driverPin are read only when the pin is driven.
  return parts[p.term[pin].driverPart].term[p.term[pin].driverPin].value;
}

double DriverValueOrZero(const Part* parts, const Part& p, int pin) {
  if (!p.term[pin].driven) return 0.0;
  const Part& d = parts[p.term[pin].driverPart];
  return d.hasValue ? d.term[p.term[pin].driverPin].value : 0.0;
}

COLOR BodyColor(const Part& p) {
  if (!p.hasValue) return UnusedPartColor;
  if (p.shorted) return ShortCircuitColor;
  return kCyan;
}

void DrawBody(WINDOW win, const Part& p, int corner) {
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, BodyColor(p));
  xvt_dwin_draw_roundrect(win, &p.bodyRect, corner, corner);
}

void SetRects(Part& p, int x, int y, int left, int top, int right, int bottom, int dx) {
  p.bodyRect = RCT{static_cast<short>(y + top), static_cast<short>(x + left), static_cast<short>(y + bottom),
                   static_cast<short>(x + right)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - dx),
                     static_cast<short>(p.bodyRect.bottom + 1), static_cast<short>(p.bodyRect.right + dx)};
}

int TextWidth(WINDOW win, const char* text) { return xvt_dwin_get_text_width(win, text, -1); }

void DrawTextRight(WINDOW win, int x, int baseline, const char* text) {
  xvt_dwin_draw_text(win, x - TextWidth(win, text), baseline, text, -1);
}

bool CopyHeldOutputs(Part& p, int first, int last, bool levelsOnly) {
  bool changed = false;
  for (int k = first; k <= last; ++k) {
    const double h = p.held[k];
    const bool differs = levelsOnly ? LogicLevelsDiffer(h, p.term[k].value) : !(h == p.term[k].value);
    if (differs) {
      p.term[k].value = h;
      changed = true;
    }
  }
  return changed;
}

void TemplatePropagate(WINDOW win, Part* parts, int count, int i, int inputs, int first, int last, bool withValue) {
  Part& p = parts[i];
  // With no input connected nothing happens, and held outputs are not copied either.
  if (!AnyInputConnected(p)) return;
  bool inputChanged = false;
  for (int k = 0; k < inputs; ++k) {
    const double v = withValue ? DriverValueOrZero(parts, p, k) : DriverValue(parts, p, k);
    if (LogicLevelsDiffer(v, p.term[k].value)) {
      p.term[k].value = v;
      inputChanged = true;
    }
  }
  const bool outputChanged = CopyHeldOutputs(p, first, last, true);
  const bool had = p.hasValue != 0;
  // A first value counts as a change even when no level moved.
  if (!inputChanged && !outputChanged && had) return;
  p.hasValue = 1;
  Invalidate(win, p.boundsRect);
  // An input-only change redraws without waking readers: Stop going 0 to 5 repaints the lamp, but
  // readers are marked only when an output level changes or the part first gets a value.
  if (!outputChanged && had) return;
  Report(win, parts, count, i);
}

void Report(WINDOW win, Part* parts, int count, int i) {
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void Invalidate(WINDOW win, const RCT& r) {
  if (win) xvt_dwin_invalidate_rect(win, &r);
}

bool TemplateAllowed(WINDOW win) {
  if (CountTemplateParts(win) > 0) {
    xvt_dm_post_message("You can only have one Template per window.");
    return false;
  }
  return true;
}

Part* NewPart(WINDOW win, int type, const char* name, int dx, int dy) {
  Part* p = display::NewPart(win, type, name, dx, dy);
  // The version is stamped only when the part was created.
  if (p) p->version = static_cast<uint32_t>(PartTypeVersion(type));
  return p;
}

Part* NewTemplatePart(WINDOW win, int type, const char* name, int dx, int dy, int count, int inputs) {
  Part* p = NewPart(win, type, name, dx, dy);
  if (!p) return nullptr;
  p->terminalCount = count;
  p->inputCount = inputs;
  for (int k = 0; k < count; ++k) {
    p->term[k].isInput = k < inputs ? 1 : 0;
    p->term[k].isOutput = k < inputs ? 0 : 1;
  }
  return p;
}

RCT ClickBox(int left, int bottom, int extra) {
  // ClickBox(10, 50, 30) gives top 38, left 10, bottom 50 and right 52.
  return RCT{static_cast<short>(bottom - 12), static_cast<short>(left), static_cast<short>(bottom),
             static_cast<short>(left + 12 + extra)};
}

}  // namespace sim
