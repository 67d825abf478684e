// Global Position (type 85): X, Y and heading of the simulated object whose
// circuit holds the part, read from the icon position record that the icon
// writes into the circuit's template on every tick.
#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Resource id of the settings dialog. Its declaration gives it only OK, Cancel and Delete buttons,
// so the dialog edits nothing on the part itself.
constexpr int kGpsDialog = 7615;
XVT_RES_WINDOW(kGpsDialog, "Global Position Settings", DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

// Places the three pins in a column just right of the body, centred 16 apart at y-16, y and y+16.
// That puts them level with the X, Y and Heading labels that GlobalPositionDraw writes.
void LayoutAt(Part& p, int x, int y) {
  p.pinRect[0] = RCT{y - 21, x + 40, y - 11, x + 50};
  p.pinRect[1] = RCT{y - 5, x + 40, y + 5, x + 50};
  p.pinRect[2] = RCT{y + 11, x + 40, y + 21, x + 50};
}

// Sets the body from x-30 to x+40 and y-30 to y+30, plus a bounds rectangle one pixel larger that
// reaches x+51 so it also covers the pins. x and y come back as the part's window point.
void Rects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  p.bodyRect = RCT{*y - 30, *x - 30, *y + 30, *x + 40};
  p.boundsRect = RCT{*y - 31, *x - 31, *y + 31, *x + 51};
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* result = static_cast<int*>(xvt_vobj_get_data(dlg));
  if (result) PartDialogButtonEvent(dlg, ev, result);
  return 0;
}

}  // namespace

void GlobalPositionCreate(WINDOW win, int) {
  if (!sim::NewTemplatePart(win, SIM_GLOBAL_POSITION, "Global Position ", 50, 100, 3, 0)) return;
  display::BeginPlacingAndCount(win);
}

void GlobalPositionLayout(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  LayoutAt(*p, x, y);
}

// The found flag is cleared first, so with no template part in the array it stays 0 and held keeps
// its old values. Position moves to an origin at the canvas centre with Y pointing up: on an 800
// by 600 canvas an icon at 500, 200 gives held 100, 100. The heading is negated as well.
void GlobalPositionTick(WINDOW, Workspace* ws, Part* parts, int count, int i, double) {
  Part& p = parts[i];
  p.state[GPS_TEMPLATE_FOUND] = 0.0;
  const Part* t = nullptr;
  for (int k = 0; k < count && !t; ++k)
    if (SimIsTemplate(parts[k].type)) t = &parts[k];
  if (!t) return;
  const int cx = ws ? ws->canvasWidth / 2 : 0;
  const int cy = ws ? ws->canvasHeight / 2 : 0;
  p.held[0] = t->state[SIM_ICON_X] - cx;
  p.held[1] = -(t->state[SIM_ICON_Y] - cy);
  p.held[2] = -t->state[SIM_ICON_DIRECTION];
  p.state[GPS_TEMPLATE_FOUND] = 1.0;
}

void GlobalPositionTickPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Nothing happens when the outputs already carry the held values, so unchanged ticks send no
  // report.
  if (p.hasValue && p.term[0].value == p.held[0] && p.term[1].value == p.held[1] && p.term[2].value == p.held[2]) return;
  const bool had = p.hasValue != 0;
  const double oldHeading = p.term[2].value;
  for (int k = 0; k < 3; ++k) p.term[k].value = p.held[k];
  p.hasValue = 1;
  // Only a first value, or a heading change that ColorsDiffer reports, repaints the part; X and Y
  // changes only report.
  if (!had || ColorsDiffer(oldHeading, p.term[2].value)) sim::Invalidate(win, p.boundsRect);
  sim::Report(win, parts, count, i);
}

void GlobalPositionDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!ws || !pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  Rects(win, p, &x, &y);
  if (!display::BeginDraw(win, p, clip)) return;
  // An unconnected output keeps the unused colour. A connected one shows the short colour first,
  // else the found colour once the last tick saw a template, else stays unused.
  COLOR fill = UnusedPartColor;
  if (IsOutputConnected(ws->parts, i, ws->partCount)) {
    if (p.shorted) fill = ShortCircuitColor;
    else if (p.state[GPS_TEMPLATE_FOUND] == 1.0) fill = 0x00FF3333;
  }
  const int pen = display::ShowsSelected(p) ? 3 : 1;
  display::SetTools(win, pen, COLOR_BLACK, fill);
  xvt_dwin_draw_rect(win, &p.bodyRect);
  // Pins are laid out again from the point just computed, so the ovals follow the body.
  LayoutAt(p, x, y);
  display::DrawPinOvals(win, p, 0, 3);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  xvt_dwin_draw_text(win, p.bodyRect.left + 4, y - ascent / 2, "GPS", -1);
  const int right = p.bodyRect.right - 3;
  sim::DrawTextRight(win, right, y + ascent / 2 - 16, "X");
  sim::DrawTextRight(win, right, y + ascent / 2, "Y");
  sim::DrawTextRight(win, right, y + ascent / 2 + 16, "Heading");
  display::SetDefaultTools(win);
}

void GlobalPositionOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  Rects(win, *p, &x, &y);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  LayoutAt(*p, x, y);
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int GlobalPositionHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  Rects(win, *p, &x, &y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

int GlobalPositionDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int result = PART_DIALOG_CANCEL;
  result = PartRunSettingsDialog(win, i, kGpsDialog, DialogHandler, &result, &result);
  // Delete returns 1 at once; only OK saves settings and repaints the part.
  if (result == PART_DIALOG_DELETE) return 1;
  if (result != PART_DIALOG_OK) return 0;
  SettingsSave();
  ErasePart(win, i);
  display::InvalidatePart(win, *p);
  return 1;
}
