/*
 * Helpers the logic part modules share to locate a part, repaint it, set up drawing tools, draw
 * terminals and pass a changed output on. Repainting works by invalidating a part's bounds
 * rectangle, so Draw must have set boundsRect first. Draw routines bracket their work with
 * PartSetTools and PartRestoreTools, and the latter resets the window to the application defaults.
 */
#include "parts/logic/part_common.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "core/catalog.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_commands.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/color_settings.h"
#include "support/part_symbols.h"
#include "support/terminals.h"


Part* PartAt(WINDOW win, int i, int* x, int* y) {
  Part* p = PartOfWindow(win, i);
  // The point given is the part's point 0, converted to window coordinates.
  if (p) PartWindowPoint(win, *p, 0, x, y);
  return p;
}

void PartInvalidate(WINDOW win, const Part& p) {
  // A null window, or an empty bounds rectangle as before the first Draw sets it, leaves nothing
  // to invalidate.
  if (win && !xvt_rect_is_empty(&p.boundsRect)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void PartRedraw(WINDOW win, int i) {
  if (Part* p = PartOfWindow(win, i)) PartInvalidate(win, *p);
}

void PartErase(WINDOW win, int i) { PartRedraw(win, i); }

COLOR PartFillColor(const Part& p, COLOR valueColour) {
  // The no-value test comes first, so a shorted part without a value still shows the unused
  // colour.
  if (!p.hasValue) return UnusedPartColor;
  return p.shorted ? ShortCircuitColor : valueColour;
}

// Highlighted when exactly one of selected and bandMark is set.
int PartPenWidth(const Part& p) { return p.selected != p.bandMark ? 3 : 1; }

void PartSetTools(WINDOW win, int penWidth, COLOR brush) {
  DRAW_CTOOLS t;
  // Starts from the application defaults, so nothing left by earlier drawing carries over.
  xvt_app_get_default_ctools(&t);
  t.pen.width = static_cast<int16_t>(penWidth);
  t.brush.pat = PAT_SOLID;
  t.brush.color = brush;
  xvt_dwin_set_draw_ctools(win, &t);
}

void PartSetPenWidth(WINDOW win, int penWidth) {
  DRAW_CTOOLS t;
  // Unlike PartSetTools, this keeps the current brush and changes only the pen.
  xvt_dwin_get_draw_ctools(win, &t);
  t.pen.width = static_cast<int16_t>(penWidth);
  xvt_dwin_set_cpen(win, &t.pen);
}

void PartRestoreTools(WINDOW win) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  xvt_dwin_set_draw_ctools(win, &t);
}

void PartDrawTerminals(WINDOW win, const Part& p, int n, int penWidth) {
  PartSetTools(win, penWidth, TerminalColor);
  if (n > MAX_TERMINALS) n = MAX_TERMINALS;
  for (int k = 0; k < n; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
}

bool PartClipMeets(const RCT* clip, const RCT& r) {
  if (!clip) return true;
  // Rectangles that only share an edge do not meet: r.right equal to clip->left counts as outside.
  return !(r.right <= clip->left || r.left >= clip->right || r.bottom <= clip->top ||
           r.top >= clip->bottom);
}

bool PartBeginDraw(WINDOW win, Part* p, const RCT* clip) {
  // The label is placed even when the part lies outside the clip, but drawn only when it meets the
  // clip.
  PreparePartNameLabel(win, p);
  if (!PartClipMeets(clip, p->boundsRect)) return false;
  DrawPartNameLabel(win, p);
  return true;
}

void PartOutlineTerminals(WINDOW win, const Part& p, int n) {
  if (n > MAX_TERMINALS) n = MAX_TERMINALS;
  for (int k = 0; k < n; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
}

void PartReportOutput(WINDOW win, Part* parts, int count, int i) {
  PartInvalidate(win, parts[i]);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void PartSetOutput(WINDOW win, Part* parts, int count, int i, int pin, double v) {
  parts[i].term[pin].value = v;
  if (OutputChanged(parts, i, pin)) PartReportOutput(win, parts, count, i);
}

void PartPropagateBinary(WINDOW win, Part* parts, int count, int i, int arrayOp, double arrayScale,
                         double (*scalar)(double a, double b)) {
  // Both inputs are always read before either is tested.
  const bool a = GetInputValue(parts, i, 0);
  const bool b = GetInputValue(parts, i, 1);
  const double x = parts[i].term[0].value, y = parts[i].term[1].value;
  double result = NOVALUE;
  if (a && b) {
    if (!IsArray(x) && !IsArray(y))
      result = scalar(x, y);
    else
      result = ArrayBinaryOp(x, y, parts, i, arrayOp, arrayScale) ? parts[i].arraySlots[0] : NOVALUE;
  }
  // Output pin 2 gets NOVALUE unless both inputs had values.
  PartSetOutput(win, parts, count, i, 2, result);
}

void PartDrawOffsets(WINDOW win, int x, int y, const PNT* offsets, int n, bool closed) {
  PNT pts[32];
  // At most 32 points are drawn; any further offsets are ignored.
  if (n > 32) n = 32;
  for (int k = 0; k < n; ++k) pts[k] = PNT{offsets[k].v + y, offsets[k].h + x};
  if (closed)
    xvt_dwin_draw_polygon(win, pts, n);
  else
    xvt_dwin_draw_polyline(win, pts, n);
}

int PartFormat(char* buf, int size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // Returns what vsnprintf returns, the full length, which can exceed size when the text was cut.
  const int n = std::vsnprintf(buf, static_cast<size_t>(size), fmt, ap);
  va_end(ap);
  return n;
}

WINDOW PartRunDialog(int32_t resource, EVENT_HANDLER handler, void* record) {
  return xvt_win_create_res(resource, xvt_app_task_window(), EM_ALL, handler, record);
}

const char* PartDisplayName(int type, const char* fallback) {
  const char* name = PartTypeName(type);
  // A null, empty or "unknown" catalog name falls back to the given name.
  return name && *name && std::strcmp(name, "unknown") != 0 ? name : fallback;
}
