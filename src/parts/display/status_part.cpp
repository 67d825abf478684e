// Status (type 9): one output, true (5.0) while the workspace is in the run
// state the part watches (stopped, running, paused or small steps).
#include <cstdio>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Pairs the code stored in a part's choice with the name drawn on its body; a row is a position in
// kRows, and the dialog and g_rememberedRow work in rows, not codes.
struct StatusRow {
  int code;
  const char* name;
};
// Rows run Stop, Run, Pause, Slow; code k sits at row k here, but callers still map through
// StatusCodeIndex and kRows[row].code so the two stay distinct.
constexpr StatusRow kRows[4] = {{0, "Stop"}, {1, "Run"}, {2, "Pause"}, {3, "Slow"}};

// The row of the last OK of the dialog; a new part starts with it.
int g_rememberedRow = 0;

// OK, Cancel and Delete take the shared display values so PartDialogButtonEvent and
// PartRunSettingsDialog recognise them as the closing buttons.
enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kSelectLabel = 4,
  kSelect = 5,
};

// Delete starts hidden; ListChoiceEvent is handed the existing-part flag and the Delete id along
// with the list.
XVT_RES_WINDOW(STATUS_SETTINGS_RESOURCE, "Status Settings", Text(kSelectLabel, "Select:"), ListButton(kSelect).W(90),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete").Hidden());

// Body is 60 wide and 30 tall around the part's window point; bounds add a pixel all round plus 10
// more on the right for the pin. Example: point x=100 gives body 70..130, pin 130..140, bounds
// right edge 141.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{y - 15, x - 30, y + 15, x + 30};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 1, p.bodyRect.bottom + 1, p.bodyRect.right + 11};
}

// The single output pin sits just outside the body's right edge, centred vertically.
void LayoutPin(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.pinRect[0] = RCT{y - 5, x + 30, y + 5, x + 40};
}

struct StatusDialogInfo {
  int row;
  bool existing;
  int result;
};

// Button events are tried first and store their id in d->result; any other event goes to the list,
// which writes the chosen row into d->row.
int32_t StatusDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<StatusDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  const char* names[4];
  for (int k = 0; k < 4; ++k) names[k] = kRows[k].name;
  display::ListChoiceEvent(dlg, ev, kSelect, names, 4, &d->row, d->existing, kDelete);
  return 0;
}

}  // namespace

// Linear search; a code not in the table falls back to row 0, so the dialog and the body text show
// Stop for it.
int StatusCodeIndex(int code) {
  for (int k = 0; k < 4; ++k)
    if (kRows[k].code == code) return k;
  return 0;
}

int StatusRememberedRow() { return g_rememberedRow; }
void StatusForgetRow() { g_rememberedRow = 0; }

// The part gets one output and no inputs; its code comes from the row of the last OK, then the
// window enters placing mode with the placement cursor.
void StatusCreateNamed(WINDOW win, const char* name) {
  Part* np = display::NewPart(win, STATUS_TYPE, name, 50, 100);
  if (!np) return;
  Part& p = *np;
  p.terminalCount = 1;
  p.term[0].isInput = 0;
  p.term[0].isOutput = 1;
  p.choice = kRows[g_rememberedRow].code;
  display::BeginPlacingAndCount(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void StatusLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPin(win, *p);
}

// Fill stays the unused colour until the output is wired; once wired, a short overrides the colour
// of the output value. The row name is drawn centred, 5 pixels below the part point.
void StatusDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp || !ws) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  COLOR fill = UnusedPartColor;
  if (IsOutputConnected(ws->parts, i, ws->partCount)) fill = p.shorted ? ShortCircuitColor : ValueToColor(p.term[0].value);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, fill);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 15, 15);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  display::DrawCentredText(win, x, y + 5, kRows[StatusCodeIndex(p.choice)].name);
  LayoutPin(win, p);
  display::DrawPinOvals(win, p, 0, 1);
}

void StatusOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 15, 15);
  LayoutPin(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int StatusHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Only fills held[0]; StatusTickPropagate moves it onto the output, so the two run as a pair. A
// code outside 0..3 leaves the output false.
void StatusTick(WINDOW win, Workspace*, Part* parts, int, int i, double) {
  // The run flags belong to the window's workspace; without one nothing is known.
  Workspace* ws = display::WorkspaceOf(win);
  if (!ws) return;
  bool holds = false;
  switch (parts[i].choice) {
    case 0: holds = !ws->running; break;
    case 1: holds = ws->running != 0; break;
    case 2: holds = ws->paused != 0; break;
    case 3: holds = ws->smallSteps != 0; break;
    default: break;
  }
  parts[i].held[0] = holds ? 5.0 : 0.0;
}

// Nothing changes when held[0] already equals the output and the part has a value. Otherwise the
// value is copied, and the part is repainted on its first value or when the value's colour
// changes, before dependents are marked and changes propagated.
void StatusTickPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (p.held[0] == p.term[0].value && p.hasValue) return;
  const double old = p.term[0].value;
  const bool had = p.hasValue != 0;
  p.term[0].value = p.held[0];
  p.hasValue = 1;
  if (win && (!had || ColorsDiffer(old, p.term[0].value))) display::InvalidatePart(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

// Every status part is re-evaluated from the window's current run flags and pushed out; the
// workspace argument may be null because StatusTick reads it from the window.
void StatusResetAll(WINDOW win, Part* parts, int count) {
  for (int i = 0; i < count; ++i) {
    if (parts[i].type != STATUS_TYPE) continue;
    StatusTick(win, nullptr, parts, count, i, 0.0);
    StatusTickPropagate(win, parts, count, i);
  }
}

// A negative index opens the dialog for a new part; a non-negative index that names no part
// returns 0 at once. The list starts on the part's own row, or on the remembered row for a new
// part.
int StatusDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? display::PartOf(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  StatusDialogInfo d{p ? StatusCodeIndex(p->choice) : g_rememberedRow, p != nullptr, kCancel};
  const int result = PartRunSettingsDialog(win, i, STATUS_SETTINGS_RESOURCE, StatusDialogHandler, &d, &d.result);
  // Delete returns 1 like OK; Cancel, and any other close, returns 0.
  if (result != kOk) return result == kDelete ? 1 : 0;
  // OK remembers the chosen row even when editing an existing part, so the next new part starts
  // with it.
  g_rememberedRow = d.row;
  if (p) {
    display::InvalidatePart(win, *p);
    p->choice = kRows[d.row].code;
    display::InvalidatePart(win, *p);
  } else {
    StatusCreateNamed(win, "Status ");
  }
  return 1;
}
