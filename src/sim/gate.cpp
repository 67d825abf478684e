// Gate Template (type 77) and Gate Icon (type 78): a barrier arm beside a
// road that the circuit raises and lowers by fixed steps per tick, with Up
// and Down outputs and two sensing zones for waiting cars.
#include <algorithm>
#include <cmath>

#include "circuit/inner_window.h"
#include "core/dispatch.h"
#include "core/workspace.h"
#include "sim/icon_shell.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"
#include "support/body_draw.h"
#include "support/value_colors.h"

namespace {

// Models a gate arm as a template and as an icon, sharing drawing and sensing code. The template's
// tick reads Raise and Lower, steps state[GATE_ARM_ANGLE] by kStep per tick whatever dt is, clamps
// it, and sets the Up and Down held slots that its propagate passes on. The icon owns an inner
// circuit with a gate template: its tick steps that circuit through IconStepInner and mirrors the
// template's terminals and angle. Its tick-propagate then sets the template's Left and Right slots
// from car icons inside the two sensor zones and propagates the inner circuit. Both views draw the
// arm from that angle.
constexpr int kTemplateDialog = 3473;
constexpr int kPickerDialog = 7773;
// The arm angle changes by this much per tick while Raise or Lower is true. With no dt scaling,
// going from 0 to the Up threshold of 1.4 takes about 70 ticks.
constexpr double kStep = 0.02;

XVT_RES_WINDOW(kTemplateDialog, "Gate Template", Button(display::kDialogCancel, "Cancel"),
               Button(display::kDialogDelete, "Delete"));
XVT_RES_WINDOW(kPickerDialog, "Select a Gate icon.", Text(4, "Name:"), ListButton(5).W(260), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"), Button(6, "Refresh List"));

// Inputs 0 and 1 are Raise and Lower; outputs 2 to 5 are Up, Down and the Left and Right sensors.
const char* const kLabels[6] = {"Raise", "Lower", "Up", "Down", "Left", "Right"};

// The last entry is null here, whereas the digital car family passes car::InitIconState.
const IconFamily kFamily{SIM_GATE_TEMPLATE,
                         SIM_GATE_ICON,
                         kPickerDialog,
                         "Select a Gate icon.",
                         "Seaching for Gate Icons",
                         "First create a gate icon by saving a circuit that contains a gate template.",
                         false,
                         100,
                         120,
                         nullptr};

// Raise and Lower sit 16 apart at x-100. The four outputs sit at x+90 in two pairs, Up and Down
// above the centre and Left and Right below it.
void LayoutAt(Part& p, int x, int y) {
  p.pinRect[0] = RCT{y - 5, x - 100, y + 5, x - 90};
  p.pinRect[1] = RCT{y + 11, x - 100, y + 21, x - 90};
  static const int kTops[4] = {-37, -21, 27, 43};
  for (int k = 0; k < 4; ++k) p.pinRect[2 + k] = RCT{y + kTops[k], x + 90, y + kTops[k] + 10, x + 100};
}

void TemplateRects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  sim::SetRects(p, *x, *y, -90, -120, 90, 120, 10);
}

// Scales the angle so that one kStep is one unit: 0.5 gives 25. Ticks compare these values, so
// small float drift inside a step causes no redraw.
int Trunc50(double a) { return static_cast<int>(a * 50.0); }

// The arm's corners about the pivot, turned by the angle.
void ArmCorners(double angle, int ch, int cv, PNT out[4]) {
  // PNT lists the vertical coordinate first. Unturned, the arm reaches 40 to 43 left of the pivot
  // and 9 right of it.
  const PNT arm[4] = {{cv - 4, ch - 40}, {cv + 4, ch - 43}, {cv + 5, ch + 9}, {cv - 5, ch + 9}};
  TransformPolygon(arm, out, 4, ch, cv, std::cos(angle), std::sin(angle), 1.0);
}

void SetFill(WINDOW win, int pen, COLOR fill) { display::SetTools(win, pen, COLOR_BLACK, fill); }

}  // namespace

// Up is tested first, so a value true on both shows green. Neither true gives yellow, which
// happens while the arm is between its Down and Up thresholds.
COLOR GateStateColor(double up, double down) {
  if (up > 2.0) return sim::kGreen;
  if (down > 2.0) return sim::kRed;
  return sim::kYellow;
}

// Two zones, each 90 wide and 40 tall, meet at x on either side of the gate. GateIconTickPropagate
// tests the left zone first, so a point lying in both counts as left.
void GateSensorZones(int x, int y, RCT* left, RCT* right) {
  *left = RCT{y - 20, x - 90, y + 20, x};
  *right = RCT{y - 20, x, y + 20, x + 90};
}

namespace {

void DrawGateSideView(WINDOW win, int cx, int cy, const Part& part) {
  PNT arm[5];
  ArmCorners(part.state[GATE_ARM_ANGLE], cx, cy - 12, arm);
  // Repeating the first corner closes the arm outline.
  arm[4] = arm[0];
  SetFill(win, 1, sim::kWhite);
  xvt_dwin_draw_polygon(win, arm, 5);
  SetFill(win, 1, GateStateColor(part.term[2].value, part.term[3].value));
  const RCT lamp{cy - 22, cx - 5, cy - 10, cx + 5};
  xvt_dwin_draw_roundrect(win, &lamp, 5, 5);
  SetFill(win, 1, sim::kOrange);
  const RCT post{cy - 15, cx - 7, cy + 15, cx + 7};
  xvt_dwin_draw_roundrect(win, &post, 5, 5);
  const RCT foot{cy, cx - 9, cy + 15, cx + 9};
  xvt_dwin_draw_roundrect(win, &foot, 4, 4);
}

void DrawGateTopView(WINDOW win, int x, int y, const Part& part) {
  // A selected part gets a 3-pixel pen on the base and the arm.
  const int pen = display::ShowsSelected(part) ? 3 : 1;
  SetFill(win, pen, sim::kOrange);
  const RCT outer{y + 21, x - 19, y + 39, x - 1};
  xvt_dwin_draw_roundrect(win, &outer, 8, 8);
  SetFill(win, 1, sim::kOrange);
  const RCT inner{y + 23, x - 17, y + 37, x - 3};
  xvt_dwin_draw_roundrect(win, &inner, 10, 10);
  SetFill(win, 1, GateStateColor(part.term[2].value, part.term[3].value));
  const RCT lamp{y + 25, x - 15, y + 35, x - 5};
  xvt_dwin_draw_oval(win, &lamp);
  SetFill(win, pen, sim::kWhite);
  PNT c[4];
  ArmCorners(part.state[GATE_ARM_ANGLE], 0, 0, c);
  // The horizontal offsets of the turned corners, taken about a pivot at the origin, become
  // vertical offsets from y+30. The arm thus shows as a 6-wide bar along the road whose length
  // follows its horizontal reach. Each segment is drawn only when its pair of corners is in order,
  // so no inverted rectangle is drawn.
  const int h0 = c[0].h, h1 = c[1].h, h2 = c[2].h, h3 = c[3].h;
  if (h0 < h3) {
    const RCT r{y + 30 + h0, x - 3, y + 30 + h3, x + 3};
    xvt_dwin_draw_rect(win, &r);
  }
  if (h1 < h0) {
    const RCT r{y + 30 + h1, x - 3, y + 30 + h0 + 1, x + 3};
    xvt_dwin_draw_rect(win, &r);
  }
  if (h2 < h1) {
    const RCT r{y + 30 + h2, x - 3, y + 30 + h1, x + 3};
    xvt_dwin_draw_rect(win, &r);
  }
}

}  // namespace

// ---- Template ---------------------------------------------------------------------------

void GateTemplateCreate(WINDOW win, int) { GateTemplateCreateNamed(win, "Gate Template "); }

void GateTemplateCreateNamed(WINDOW win, const char* name) {
  // Creation stops here, with nothing added, when TemplateAllowed refuses the window.
  if (!sim::TemplateAllowed(win)) return;
  Part* p = sim::NewTemplatePart(win, SIM_GATE_TEMPLATE, name, 120, 160, 6, 2);
  if (!p) return;
  p->state[GATE_ARM_ANGLE] = 0.0;
  display::BeginPlacingAndCount(win);
}

void GateTemplateLayout(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  LayoutAt(*p, x, y);
}

void GateTemplateDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  TemplateRects(win, p, &x, &y);
  if (!display::BeginDraw(win, p, clip)) return;
  sim::DrawBody(win, p, 21);
  LayoutAt(p, x, y);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  int widest = 0;
  // The widest output label sets the right alignment of the output labels, the checkboxes and the
  // Arm and Sensor headings.
  for (int k = 2; k < 6; ++k) widest = std::max(widest, sim::TextWidth(win, kLabels[k]));
  xvt_dwin_draw_text(win, x - 80, y - 11, "Arm", -1);
  xvt_dwin_draw_text(win, p.bodyRect.right - widest, y - 43, "Arm", -1);
  xvt_dwin_draw_text(win, p.bodyRect.right - widest - 20, y + 21, "Sensor", -1);
  // Left and Right are drawn as checkboxes, ticked only when the held value is exactly 5.0.
  for (int k = 4; k < 6; ++k)
    DrawCheckBox(win, p.pinRect[k].left - 4 - widest - 16, p.pinRect[k].bottom, kLabels[k], p.held[k] == 5.0);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  for (int k = 2; k < 4; ++k) xvt_dwin_draw_text(win, p.pinRect[k].left - 4 - widest, p.pinRect[k].bottom, kLabels[k], -1);
  for (int k = 0; k < 2; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kLabels[k], -1);
  display::DrawPinOvals(win, p, 0, 6);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_text(win, x - 70, y - 102, "Gate Template", -1);
  DrawGateSideView(win, x + 20, y - 40, p);
  DrawGateTopView(win, x - 9, y + 40, p);
  display::SetDefaultTools(win);
}

void GateTemplateOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  TemplateRects(win, *p, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutAt(*p, x, y);
  for (int k = 0; k < 6; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int GateTemplateDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, kTemplateDialog); }

int GateTemplateHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  TemplateRects(win, *p, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  LayoutAt(*p, x, y);
  // Returns 1 for a click in the label box of outputs 2 to 5, 2 elsewhere in the body, and 0
  // outside it.
  for (int k = 2; k < 6; ++k) {
    const RCT box = sim::ClickBox(p->pinRect[k].left - 60, p->pinRect[k].bottom, 50);
    if (xvt_rect_has_point(&box, pt)) return 1;
  }
  return 2;
}

void GateTemplateMouseDown(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  // Ignores points outside the body and parts of other types.
  if (!p || p->type != SIM_GATE_TEMPLATE || !xvt_rect_has_point(&p->bodyRect, pt)) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  LayoutAt(*p, x, y);
  for (int k = 2; k < 6; ++k) {
    const RCT box = sim::ClickBox(p->pinRect[k].left - 60, p->pinRect[k].bottom, 50);
    // A click in an output's label box passes that held slot to ZeroToTrue. The part is redrawn
    // whether or not any box was hit.
    if (xvt_rect_has_point(&box, pt)) ZeroToTrue(&p->held[k]);
  }
  sim::Invalidate(win, p->boundsRect);
}

void GateTemplateMouseUp(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (p && p->type == SIM_GATE_TEMPLATE) sim::Invalidate(win, p->boundsRect);
}

void GateTemplateTick(WINDOW win, Workspace*, Part* parts, int, int i, double) {
  Part& p = parts[i];
  // With no input connected the arm stays where it is, and Up and Down keep their last values.
  if (!sim::AnyInputConnected(p)) return;
  double& angle = p.state[GATE_ARM_ANGLE];
  const int old = Trunc50(angle);
  const COLOR oldColor = GateStateColor(p.term[2].value, p.term[3].value);
  p.term[0].value = sim::DriverValue(parts, p, 0);
  // Raise is applied before Lower, so with both true the two steps cancel.
  if (p.term[0].value > 2.0) angle += kStep;
  p.term[1].value = sim::DriverValue(parts, p, 1);
  if (p.term[1].value > 2.0) angle -= kStep;
  // The clamp to -0.6..2.4 lets the arm swing past both thresholds.
  if (angle < -0.6) angle = -0.6;
  if (angle > 2.4) angle = 2.4;
  // Down is true at angle 0 or below, and Up at 1.4 or above. At 0.7, for example, neither is set.
  p.held[3] = angle <= 0.0 ? 5.0 : 0.0;
  p.held[2] = angle >= 1.4 ? 5.0 : 0.0;
  // Redraws when the angle crosses into a new kStep unit or the lamp colour changes. The old
  // colour comes from the terminals and the new one from the held slots just set.
  if (win && (Trunc50(angle) != old || GateStateColor(p.held[2], p.held[3]) != oldColor))
    sim::Invalidate(win, p.boundsRect);
}

void GateTemplatePropagate(WINDOW win, Part* parts, int count, int i) {
  sim::TemplatePropagate(win, parts, count, i, 2, 2, 5, false);
}

void GateTemplateResetAll(WINDOW, Part* parts, int count) {
  // Reset puts every gate template's arm at angle 0, which the next tick reads as Down.
  for (int i = 0; i < count; ++i)
    if (parts[i].type == SIM_GATE_TEMPLATE) parts[i].state[GATE_ARM_ANGLE] = 0.0;
}

// ---- Icon -------------------------------------------------------------------------------

namespace {
void IconRects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  // The body covers only the base and arm; the bounds widen to 90 each side to include both sensor
  // zones.
  p.bodyRect = RCT{*y - 15, *x - 22, *y + 50, *x + 8};
  p.boundsRect = RCT{*y - 15, *x - 90, *y + 50, *x + 90};
}
}  // namespace

void GateIconCreate(WINDOW win, int) { IconDialog(kFamily, win, -1); }
int GateIconDialog(WINDOW win, int i) { return IconDialog(kFamily, win, i); }
const IconFamily& GateIconFamily() { return kFamily; }

void GateIconDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  IconRects(win, p, &x, &y);
  if (!display::BeginDraw(win, p, clip)) return;
  RCT left, right;
  GateSensorZones(x, y, &left, &right);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = COLOR_WHITE;
  // The zones are drawn as hollow white outlines.
  ct.brush.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &left);
  xvt_dwin_draw_rect(win, &right);
  DrawGateTopView(win, x, y, p);
  display::SetDefaultTools(win);
}

void GateIconOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  IconRects(win, *p, &x, &y);
  // The outline draws a fixed base square and the arm bar at rest, whatever the arm's angle.
  const RCT sq{y + 30 - 9, x - 10 - 9, y + 30 + 9, x - 10 + 9};
  xvt_dwin_draw_roundrect(win, &sq, 8, 8);
  const RCT arm{y - 10, x - 3, y + 39, x + 3};
  xvt_dwin_draw_rect(win, &arm);
}

int GateIconHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  IconRects(win, *p, &x, &y);
  // Only the body hits, returning 2; the sensor zones outside it never do.
  return xvt_rect_has_point(&p->bodyRect, pt) ? 2 : 0;
}

void GateIconTick(WINDOW win, Workspace* ws, Part* parts, int, int i, double dt) {
  Part& icon = parts[i];
  if (!icon.interior) return;
  // The old angle and colour are taken before the inner step, to decide afterward whether to
  // redraw.
  const int old = Trunc50(icon.state[GATE_ARM_ANGLE]);
  const COLOR oldColor = GateStateColor(icon.term[2].value, icon.term[3].value);
  Part* t = IconStepInner(kFamily, icon, ws, dt);
  if (!t) return;
  // Mirroring the six terminals and the angle lets the icon draw the inner template's arm and lamp
  // colour.
  for (int k = 0; k < 6; ++k) icon.term[k].value = t->term[k].value;
  icon.state[GATE_ARM_ANGLE] = t->state[GATE_ARM_ANGLE];
  InnerWindowAdvance(icon.window, dt, false);
  IconWritePosition(*t, icon, 0.0);
  if (win && (Trunc50(icon.state[GATE_ARM_ANGLE]) != old || GateStateColor(icon.term[2].value, icon.term[3].value) != oldColor)) {
    int x = 0, y = 0;
    // Rects are recomputed before invalidating, so the redraw uses the current body position.
    IconRects(win, icon, &x, &y);
    sim::Invalidate(win, icon.bodyRect);
  }
}

void GateIconTickPropagate(WINDOW, Part* parts, int count, int i) {
  Part& icon = parts[i];
  Part* t = IconTemplate(kFamily, icon);
  if (!t) return;
  // Left and Right are cleared first, so they stay true only while some car is in a zone during
  // this pass.
  t->held[4] = t->held[5] = 0.0;
  const int x = icon.x[0], y = icon.y[0];
  RCT left, right;
  GateSensorZones(x, y, &left, &right);
  const RCT area{y - 20, x - 90, y + 20, x + 90};
  // Each car icon whose first point lies in the 180 by 40 area around the gate sets Left or Right;
  // several cars in one zone still give 5.0.
  for (int k = 0; k < count; ++k) {
    if (!SimIsCarIcon(parts[k].type)) continue;
    const int cx = parts[k].x[0], cy = parts[k].y[0];
    // The area is the union of the two zones, so this test skips cars outside both before the zone
    // checks.
    if (!SimRectHas(area, cx, cy)) continue;
    if (SimRectHas(left, cx, cy)) t->held[4] = 5.0;
    else if (SimRectHas(right, cx, cy)) t->held[5] = 5.0;
  }
  // The inner circuit is propagated in the icon's own window, with the template's index taken by
  // pointer difference within icon.interior.
  GateTemplatePropagate(icon.window, icon.interior, icon.interiorCount, static_cast<int>(t - icon.interior));
}

void GateIconResetAll(WINDOW, Part* parts, int count) {
  // The inner template keeps its arm: the inner reset is not a full one.
  for (int i = 0; i < count; ++i)
    if (parts[i].type == SIM_GATE_ICON) IconResetInner(parts[i]);
}
