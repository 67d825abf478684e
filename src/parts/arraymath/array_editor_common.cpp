/*
 * Shared helpers for the interactive array parts, each of which owns one array in arraySlots[0]. A
 * Propagate reads its edge and level inputs with Rose and InputOr, applies RD, WRT and CLR with
 * FileEdges, and ends with Send, which puts that array on pin 0, marks the readers and settles the
 * circuit. Send has to come last, because it publishes whatever the slot holds at that moment. The
 * drawing helpers give every such part the same pins, body, plot frame and labels. MakeClass
 * builds the class record that ties a part's functions together and registers its status-line
 * text.
 */
#include "parts/arraymath/array_editor_common.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arrays/array_file.h"
#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_describe.h"
#include "parts/arraymath/module_frame.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/terminals.h"

namespace editor {

double InputOr(Part* parts, int i, int pin, double otherwise) {
  double v = 0.0;
  if (!ReadInputValue(parts, i, pin, &v)) v = otherwise;
  parts[i].term[pin].value = v;
  return v;
}

// The old value must be read before InputOr overwrites the pin. For example, a stored 0.0 and a
// driver at 5.0 give true, and a second call still at 5.0 gives false, so each rise counts once.
bool Rose(Part* parts, int i, int pin) {
  const double old = parts[i].term[pin].value;
  const double now = InputOr(parts, i, pin, 0.0);
  // Both tests are strict, so a rise from exactly 2.0, or one that stops at exactly 2.0, does not
  // count.
  return old < 2.0 && now > 2.0;
}

// The order is read, write, clear. With all three set, the file is written with what was just
// read, and then the array is emptied. Writing alone never reports a change.
bool FileEdges(Part* parts, int i, bool rd, bool wrt, bool clr) {
  bool changed = false;
  if (rd && ArrayFileReadIntoPart(parts, i)) changed = true;
  if (wrt) ArrayFileWriteFromPart(parts, i, -1);
  if (clr && ArrayClear(parts[i].arraySlots[0])) changed = true;
  return changed;
}

// Pin 0 takes the array handle itself, so readers see the part's one array and not a copy of its
// numbers.
int Send(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  p.hasValue = 1;
  p.term[0].value = p.arraySlots[0];
  PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
  return parts[i].hasValue;
}

bool EditorInUse(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  // A window without a workspace, or an index outside its parts, counts as not in use.
  if (!ws || i < 0 || i >= ws->partCount) return false;
  const Part& p = ws->parts[i];
  return IsOutputConnected(ws->parts, i, ws->partCount) || p.term[kRd].driven || p.term[kWrt].driven;
}

void DrawBodyAndFrame(WINDOW win, const Part& p, bool inUse, std::initializer_list<int> ovals,
                      std::initializer_list<int> unlit, int x, int y, int hw, int hh, COLOR frame) {
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, TerminalColor);
  for (int k : ovals) xvt_dwin_draw_oval(win, &p.pinRect[k]);
  DrawOutputTerminal(win, &p.pinRect[0], inUse);
  for (int k : unlit) DrawOutputTerminal(win, &p.pinRect[k], false);
  COLOR body = UnusedPartColor;
  // Unused parts take UnusedPartColor. A part in use is coloured by its array, or by
  // ShortCircuitColor when it is shorted.
  if (inUse) body = p.shorted ? ShortCircuitColor : ArrayColor(p.term[0].value);
  PartSetTools(win, pen, body);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  PartSetTools(win, 1, frame);
  // RCT is given as top, left, bottom, right, so the frame spans x ± hw across and y ± hh down.
  const RCT plot{y - hh, x - hw, y + hh, x + hw};
  xvt_dwin_draw_roundrect(win, &plot, 21, 21);
  PartRestoreTools(win);
}

void DrawOutline(WINDOW win, const Part& p, const RCT& body, std::initializer_list<int> ovals,
                 std::initializer_list<int> unlit) {
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  DrawOutputTerminal(win, &p.pinRect[0], false);
  for (int k : unlit) DrawOutputTerminal(win, &p.pinRect[k], false);
  for (int k : ovals) xvt_dwin_draw_oval(win, &p.pinRect[k]);
}

void DrawPinLabelDownwards(WINDOW win, const RCT& pin, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  // This centres the letters on the pin. For "WRT" (n = 3) the baselines are pin.bottom - 12,
  // pin.bottom and pin.bottom + 12. The first letter sits 5 px right of the pin and the rest sit 8
  // px right.
  int baseline = pin.bottom - (n / 2) * 12;
  for (int k = 0; k < n; ++k, baseline += 12)
    xvt_dwin_draw_text(win, pin.right + (k == 0 ? 5 : 8), baseline, text + k, 1);
}

void DrawDownwardsLabels(WINDOW win, const Part& p) {
  DrawPinLabelDownwards(win, p.pinRect[kRd], "RD");
  DrawPinLabelDownwards(win, p.pinRect[kWrt], "WRT");
  DrawPinLabelDownwards(win, p.pinRect[kClr], "CLR");
}

void DrawNameInBody(WINDOW win, const Part& p, int width) {
  // strnlen stops at the field's size even when the name fills it with no terminator.
  std::string name(p.name, strnlen(p.name, sizeof p.name));
  // The last four characters are dropped, so "Wave.arr" shows as "Wave". A name of four characters
  // or fewer becomes empty and nothing is drawn.
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  while (!name.empty() && xvt_dwin_get_text_width(win, name.c_str(), -1) > width) name.pop_back();
  if (!name.empty()) xvt_dwin_draw_text(win, p.bodyRect.left + 5, p.bodyRect.bottom - 8, name.c_str(), -1);
}

int InsetHit(const RCT& body, PNT where, int inset) {
  if (!xvt_rect_has_point(&body, where)) return 0;
  const RCT inner{body.top + inset, body.left + inset, body.bottom - inset, body.right - inset};
  // For example, with an inset of 32, a point 10 px inside the body's edge returns 2, so a drag
  // there moves the part.
  return xvt_rect_has_point(&inner, where) ? 1 : 2;
}

void LayoutEditorPins(Part& p, int x, int y, int hw, int hh) {
  auto at = [](int cx, int cy) { return RCT{cy - 5, cx - 5, cy + 5, cx + 5}; };
  p.pinRect[0] = at(x, y - hh - 45);
  // k runs over RD, WRT and CLR (1 to 3). The offsets 60 * (k - 2) put them at -60, 0 and +60
  // beside the centre.
  for (int k = kRd; k <= kClr; ++k) p.pinRect[k] = at(x - hw - 45, y + 60 * (k - 2));
}

PartClass MakeClass(int type, PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                    PartCreateFn create, PartHitTestFn hitTest, PartPropagateFn propagate, PartMouseFn mouse,
                    void (*describe)(WINDOW, int, PNT, char*, int)) {
  PartClass c = ModuleClass(ModuleRow{.type = type}, draw, layout, dialog, outline, create, hitTest, propagate);
  // The array lives as long as the part: resets keep it, and the part sends
  // it again as a source after each one.
  c.ResetInit = nullptr;
  c.sourceEval = SourceEval::Propagate;
  c.tickPropagateEval = TickPropagateEval::None;
  c.Mouse = mouse;
  c.Interactive = 1;
  // The describe hook is kept per type in a shared table, and each call replaces that type's
  // entry.
  DescribeHooksGet().pointDescribe[type] = describe;
  return c;
}

int Px(double v) { return SaturateToInt32(v); }

void ChartTools(WINDOW win, int width, COLOR colour, bool solid) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.width = static_cast<int16_t>(width);
  t.pen.color = colour;
  t.brush.color = colour;
  // A hollow brush lets the chart draw outlines without filling over the grid.
  t.brush.pat = solid ? PAT_SOLID : PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &t);
}

void ChartLine(WINDOW win, PNT a, PNT b) {
  xvt_dwin_draw_set_pos(win, a);
  xvt_dwin_draw_line(win, b);
}

void FieldName(WINDOW dlg, int id, char* name, int size) {
  char text[256];
  DialogGetText(dlg, id, text, sizeof text);
  // The copy is cut to size, so a short buffer gets the first size - 1 characters.
  std::snprintf(name, static_cast<size_t>(size), "%s", text);
}

bool RunEditorDialog(WINDOW win, int i, int32_t resource, EVENT_HANDLER handler, void* record, const int* result) {
  PartRunDialog(resource, handler, record);
  // A Delete returns false even though the dialog closed normally, so the caller does not touch
  // the part afterwards.
  if (*result == kDelete) {
    DeletePart(win, i);
    return false;
  }
  // The part is looked up again, so an OK for a part that is gone by now reports false.
  return *result == kOk && PartOfWindow(win, i);
}

}  // namespace editor
