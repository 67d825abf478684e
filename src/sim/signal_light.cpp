// Signal Light Template (type 61) and Signal Light Icon (type 62): four lamps
// facing North, South, East and West, each red (Stop), yellow (Caution) or
// green, and four Sensor outputs for cars standing in the approaches.
#include <algorithm>
#include <cstring>

#include "circuit/inner_window.h"
#include "core/part_window.h"
#include "core/workspace.h"
#include "sim/icon_shell.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// The delete-only dialog that SignalLightTemplateDialog runs for the template.
constexpr int kTemplateDialog = 7612;
// The icon picker; kFamily passes it to IconDialog.
constexpr int kPickerDialog = 7613;

XVT_RES_WINDOW(kTemplateDialog, "Signal Light Template", Button(display::kDialogCancel, "Cancel"),
               Button(display::kDialogDelete, "Delete"));
XVT_RES_WINDOW(kPickerDialog, "Select a traffic signal icon.", Text(4, "Name:"), ListButton(5).W(260),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"), Button(6, "Refresh List"));

// Input pins alternate Stop (even) and Caution (odd), the same pairing SignalLampColor reads as
// pins 2k and 2k+1.
const char* const kInputLabels[2] = {"Stop", "Caution"};

// Zeroes the four lamp states and the four spare doubles. Zero differs from every state the icon
// tick writes (1, 2 or 3), so the first tick after a clear always counts as a change and redraws
// the head.
void ClearLamps(Part& icon) {
  for (int k = 0; k < 8; ++k) icon.state[SIGNAL_LAMP_STATE + k] = 0.0;
}

// Binds the template and icon types, the picker dialog and its messages, and ClearLamps as the
// lamp reset, for the shared icon routines.
const IconFamily kFamily{SIM_TRAFFIC_TEMPLATE,
                         SIM_TRAFFIC_ICON,
                         kPickerDialog,
                         "Select a traffic signal icon.",
                         "Seaching for Traffic Icons",
                         "First create a traffic icon by saving a circuit that contains a traffic template.",
                         false,
                         100,
                         120,
                         ClearLamps};

// Pins 0 to 7 are 10-pixel squares spanning x-110 to x-100, in Stop/Caution pairs 16 apart, one
// pair per direction (North Stop top y-85, North Caution y-69). The Sensor outputs 8 to 11 span
// x+110 to x+120. RCT is {top, left, bottom, right}.
void TemplateLayoutAt(Part& p, int x, int y) {
  static const int kInputTops[8] = {-85, -69, -37, -21, 11, 27, 59, 75};
  static const int kOutputTops[4] = {-69, -37, 27, 59};
  for (int k = 0; k < 8; ++k) p.pinRect[k] = RCT{y + kInputTops[k], x - 110, y + kInputTops[k] + 10, x - 100};
  for (int k = 0; k < 4; ++k) p.pinRect[8 + k] = RCT{y + kOutputTops[k], x + 110, y + kOutputTops[k] + 10, x + 120};
}

// The body spans x-100 to x+110 and y-135 to y+105. The 11-pixel sideways growth takes the bounds
// to x-111 and x+121, so both pin columns lie inside them.
void TemplateRects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  sim::SetRects(p, *x, *y, -100, -135, 110, 105, 11);
}

// A 12-pixel-high box ending at the pin's bottom edge, running from 70 to 8 pixels left of the
// pin. Hit test and mouse down use it as the click area of that output's Sensor check box.
RCT SensorBox(const Part& p, int pin) {
  const RCT& r = p.pinRect[pin];
  return RCT{r.bottom - 12, r.left - 70, r.bottom, r.left - 8};
}

}  // namespace

COLOR SignalLampColor(const Part& part, int lamp) {
  if (part.term[2 * lamp].value > 2.0) return sim::kRed;
  if (part.term[2 * lamp + 1].value > 2.0) return sim::kYellow;
  return sim::kGreen;
}

// Each arm is 40 pixels across and runs from 22 to 90 pixels out from the centre, so all four lie
// in the ±90 square used by the icon's bounds and the car search. The arms never overlap.
void SignalLightArmRects(int x, int y, RCT out[4]) {
  out[0] = RCT{y - 90, x - 20, y - 22, x + 20};
  out[1] = RCT{y + 22, x - 20, y + 90, x + 20};
  out[2] = RCT{y - 20, x + 22, y + 20, x + 90};
  out[3] = RCT{y - 20, x - 90, y + 20, x - 22};
}

// A 60-pixel disc with four 24-pixel lamps in lamp order North, South, East, West. The pen is 3
// wide when the part shows as selected.
void SignalLightDrawHead(WINDOW win, int x, int y, const Part& part) {
  display::SetTools(win, display::ShowsSelected(part) ? 3 : 1, COLOR_BLACK, COLOR_BLACK);
  const RCT disc{y - 30, x - 30, y + 30, x + 30};
  xvt_dwin_draw_oval(win, &disc);
  const RCT lamps[4] = {{y - 29, x - 12, y - 5, x + 12},
                        {y + 5, x - 12, y + 29, x + 12},
                        {y - 12, x + 5, y + 12, x + 29},
                        {y - 12, x - 29, y + 12, x - 5}};
  for (int k = 0; k < 4; ++k) {
    display::SetTools(win, 1, COLOR_BLACK, SignalLampColor(part, k));
    xvt_dwin_draw_oval(win, &lamps[k]);
  }
}

// ---- Template ---------------------------------------------------------------------------

void SignalLightTemplateCreate(WINDOW win, int) {
  if (!sim::TemplateAllowed(win)) return;
  // Twelve terminals: the first 8 are the Stop/Caution inputs and the last 4 are the Sensor
  // outputs.
  if (!sim::NewTemplatePart(win, SIM_TRAFFIC_TEMPLATE, "Traffic Template ", 120, 160, 12, 8)) return;
  display::BeginPlacingAndCount(win);
}

// Only the pin rectangles follow the window position here; the body and bounds are set by
// TemplateRects.
void SignalLightTemplateLayout(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  TemplateLayoutAt(*p, x, y);
}

void SignalLightTemplateDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  // The rectangles are set before BeginDraw, so they follow the current position even when nothing
  // is drawn.
  TemplateRects(win, p, &x, &y);
  if (!display::BeginDraw(win, p, clip)) return;
  sim::DrawBody(win, p, 20);
  TemplateLayoutAt(p, x, y);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  // The width of "Sensor" places both the output direction names and the check boxes to its left.
  const int widest = sim::TextWidth(win, "Sensor");
  xvt_dwin_draw_text(win, x - 82, y - 91, "North", -1);
  xvt_dwin_draw_text(win, x - 82, y - 43, "South", -1);
  xvt_dwin_draw_text(win, x - 82, y + 5, "East", -1);
  xvt_dwin_draw_text(win, x - 82, y + 53, "West", -1);
  const int ox = p.bodyRect.right - widest - 12;
  xvt_dwin_draw_text(win, ox, y - 75, "North", -1);
  xvt_dwin_draw_text(win, ox, y - 43, "South", -1);
  xvt_dwin_draw_text(win, ox, y + 21, "East", -1);
  xvt_dwin_draw_text(win, ox, y + 53, "West", -1);
  // A box is ticked only when the held value is exactly 5.0, the value that mouse down and the
  // icon's car search write.
  for (int k = 8; k < 12; ++k)
    DrawCheckBox(win, p.pinRect[k].left - widest - 20, p.pinRect[k].bottom, "Sensor", p.held[k] == 5.0);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  for (int k = 0; k < 8; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kInputLabels[k % 2], -1);
  display::DrawPinOvals(win, p, 0, 12);
  SignalLightDrawHead(win, x, y, p);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_text(win, x - 80, y - 115, "Signal Light Template", -1);
  display::SetDefaultTools(win);
}

void SignalLightTemplateOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  TemplateRects(win, *p, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 20, 20);
  TemplateLayoutAt(*p, x, y);
  for (int k = 0; k < 12; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int SignalLightTemplateDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, kTemplateDialog); }

// 0 outside the body, 1 on a Sensor click box, 2 anywhere else in the body. The pins are laid out
// first because SensorBox reads them.
int SignalLightTemplateHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  TemplateRects(win, *p, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  TemplateLayoutAt(*p, x, y);
  for (int k = 8; k < 12; ++k) {
    const RCT box = SensorBox(*p, k);
    if (xvt_rect_has_point(&box, pt)) return 1;
  }
  return 2;
}

void SignalLightTemplateMouseDown(WINDOW win, int i, PNT pt) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* p = display::PartOf(win, i);
  if (!ws || !p || p->type != SIM_TRAFFIC_TEMPLATE || !xvt_rect_has_point(&p->bodyRect, pt)) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  TemplateLayoutAt(*p, x, y);
  for (int k = 8; k < 12; ++k) {
    const RCT box = SensorBox(*p, k);
    // Toggles between 0 and 5; any other held value also becomes 0.
    if (xvt_rect_has_point(&box, pt)) p->held[k] = p->held[k] == 0.0 ? 5.0 : 0.0;
  }
  // Propagating copies the new held value onto its output pin and wakes the pin's readers before
  // the redraw.
  SignalLightTemplatePropagate(win, ws->parts, ws->partCount, i);
  sim::Invalidate(win, p->boundsRect);
}

void SignalLightTemplatePropagate(WINDOW win, Part* parts, int count, int i) {
  // Inputs 0 to 7 are read with a driver lacking a value counting as 0.0. Held outputs 8 to 11 are
  // copied only when their logic level changes.
  sim::TemplatePropagate(win, parts, count, i, 8, 8, 11, true);
}

// ---- Icon -------------------------------------------------------------------------------

int SignalLightIconDialog(WINDOW win, int i) { return IconDialog(kFamily, win, i); }
// The picker is opened with -1 in place of a part index.
void SignalLightIconCreate(WINDOW win, int) { IconDialog(kFamily, win, -1); }

namespace {
// The body is the head disc's 60-pixel square. The bounds are the 180-pixel square covering the
// arms.
void IconRects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  p.bodyRect = RCT{*y - 30, *x - 30, *y + 30, *x + 30};
  p.boundsRect = RCT{*y - 90, *x - 90, *y + 90, *x + 90};
}
}  // namespace

void SignalLightIconDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  IconRects(win, p, &x, &y);
  if (!display::BeginDraw(win, p, clip)) return;
  RCT arms[4];
  SignalLightArmRects(x, y, arms);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = COLOR_WHITE;
  ct.brush.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &ct);
  // The arms are hollow white outlines, drawn before the head so the head sits on top.
  for (const RCT& r : arms) xvt_dwin_draw_rect(win, &r);
  SignalLightDrawHead(win, x, y, p);
  display::SetDefaultTools(win);
}

void SignalLightIconOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  IconRects(win, *p, &x, &y);
  xvt_dwin_draw_oval(win, &p->bodyRect);
}

int SignalLightIconHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  IconRects(win, *p, &x, &y);
  // Only the head square hits; clicks on the arms miss.
  return xvt_rect_has_point(&p->bodyRect, pt) ? 2 : 0;
}

void SignalLightIconTick(WINDOW win, Workspace* ws, Part* parts, int, int i, double dt) {
  Part& icon = parts[i];
  // With no template found, nothing changes this tick.
  Part* t = IconStepInner(kFamily, icon, ws, dt);
  if (!t) return;
  // Copying the inner template's eight inputs onto the icon lets SignalLampColor colour the icon
  // exactly as it colours the template.
  for (int k = 0; k < 8; ++k) icon.term[k].value = t->term[k].value;
  InnerWindowAdvance(icon.window, dt, false);
  bool changed = false;
  for (int k = 0; k < 4; ++k) {
    // Lamp codes are 1 red, 2 yellow and 3 green, with the same Stop-first precedence: Stop 3.0
    // and Caution 5.0 give 1.
    const double s = icon.term[2 * k].value > 2.0 ? 1.0 : (icon.term[2 * k + 1].value > 2.0 ? 2.0 : 3.0);
    if (s != icon.state[SIGNAL_LAMP_STATE + k]) {
      icon.state[SIGNAL_LAMP_STATE + k] = s;
      changed = true;
    }
  }
  IconWritePosition(*t, icon, 0.0);
  // Only a lamp change invalidates, and only when there is a window.
  if (win && changed) {
    int x = 0, y = 0;
    IconRects(win, icon, &x, &y);
    sim::Invalidate(win, icon.bodyRect);
  }
}

void SignalLightIconTickPropagate(WINDOW, Part* parts, int count, int i) {
  Part& icon = parts[i];
  Part* t = IconTemplate(kFamily, icon);
  if (!t) return;
  // Sensors are cleared first, so each output reads 5.0 only while a car stands in its arm during
  // this pass.
  for (int k = 8; k < 12; ++k) t->held[k] = 0.0;
  const int x = icon.x[0], y = icon.y[0];
  const RCT area{y - 90, x - 90, y + 90, x + 90};
  RCT arms[4];
  SignalLightArmRects(x, y, arms);
  for (int k = 0; k < count; ++k) {
    // The 180-pixel area is a quick reject; each arm lies inside it. A car at (x+5, y-50) lands in
    // the North arm and sets held[8]. A car within 22 pixels of the centre on both axes hits no
    // arm.
    if (!SimIsCarIcon(parts[k].type) || !SimRectHas(area, parts[k].x[0], parts[k].y[0])) continue;
    for (int a = 0; a < 4; ++a)
      if (SimRectHas(arms[a], parts[k].x[0], parts[k].y[0])) {
        t->held[8 + a] = 5.0;
        break;
      }
  }
  // The template's index is its offset in the icon's interior array, and the inner circuit
  // propagates the new sensor levels.
  SignalLightTemplatePropagate(icon.window, icon.interior, icon.interiorCount, static_cast<int>(t - icon.interior));
}

// Every traffic icon gets its lamps cleared and its inner circuit reset.
void SignalLightIconResetAll(WINDOW, Part* parts, int count) {
  for (int i = 0; i < count; ++i) {
    if (parts[i].type != SIM_TRAFFIC_ICON) continue;
    ClearLamps(parts[i]);
    IconResetInner(parts[i]);
  }
}

const IconFamily& SignalLightIconFamily() { return kFamily; }
