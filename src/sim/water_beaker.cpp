// Water Beaker Template (type 73): a beaker of water on a hot plate whose
// coil the circuit heats, with an ice cube to drop in; coil, plate and water
// exchange heat by cubic laws toward a room temperature of 25 degrees.
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "sim/sim_parts.h"
#include "support/body_draw.h"

namespace {

// Resource id of the delete-only dialog built just below and run by WaterBeakerTemplateDialog.
constexpr int kDialog = 4753;
constexpr double kRoom = 25.0;
XVT_RES_WINDOW(kDialog, "Water Beaker Template", Button(display::kDialogCancel, "Cancel"),
               Button(display::kDialogDelete, "Delete"));

// Texts of pins 0 and 1, drawn to the right of the left-side pins, and of pin 2, drawn
// right-aligned to the left of the right-side pin.
const char* const kLabels[3] = {"Drop Ice", "Heater", "Water Temp."};

// Pin rectangles are {top, left, bottom, right} around the part's window point (x, y). Pins 0 and
// 1 are 10×10 squares at the upper and lower left, and pin 2 sits at the right.
void LayoutAt(Part& p, int x, int y) {
  p.pinRect[0] = RCT{y - 85, x - 120, y - 75, x - 110};
  p.pinRect[1] = RCT{y + 75, x - 120, y + 85, x - 110};
  p.pinRect[2] = RCT{y + 27, x + 140, y + 37, x + 150};
}

// Fills x, y with the part's window point and recomputes its rectangles from it. Draw, Outline and
// HitTest call it first so the rectangles match the current position.
void Rects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  sim::SetRects(p, *x, *y, -110, -130, 140, 130, 11);
}

// Keeps the sign, so each cubic law pushes heat from hot to cold; for example, Cube(25 − 35) is
// −1000.
double Cube(double v) { return v * v * v; }

// Sets no ice and coil, plate and water at room temperature. The published output term[2] is set
// equal to held[2], so the first propagate only publishes once hasValue is unset.
void StartState(Part& p) {
  p.state[BEAKER_ICE] = 0.0;
  p.state[BEAKER_COIL] = kRoom;
  p.state[BEAKER_PLATE] = kRoom;
  p.held[2] = kRoom;
  p.term[2].value = kRoom;
}

void Fill(WINDOW win, COLOR c) { display::SetTools(win, 1, COLOR_BLACK, c); }

// Writes the heater level and ice size it draws back into state through a const_cast; PictureStale
// compares those recorded values to decide on a repaint.
void DrawWaterBeaker(WINDOW win, const Part* parts, int i, int x, int y) {
  Part& p = const_cast<Part&>(parts[i]);
  // b is the beaker's bottom line and also the top of the hot plate drawn at y + 50.
  const int b = y + 50;
  Fill(win, 0x08404040);
  const RCT base{y + 60, x - 50, y + 110, x + 50};
  xvt_dwin_draw_roundrect(win, &base, 10, 10);
  p.state[BEAKER_HEATER_SHOWN] = WaterBeakerHeaterLevel(parts, i);
  const RCT gauge{y + 76, x - 28, y + 100, x - 12};
  DrawSegmentBar(win, &gauge, static_cast<int>(p.state[BEAKER_HEATER_SHOWN]), 4, 0);
  Fill(win, sim::kWhite);
  const RCT plate{y + 50, x - 55, y + 70, x + 55};
  xvt_dwin_draw_roundrect(win, &plate, 10, 10);
  // PNT is {v, h}. These 13 points trace the beaker from its upper-left lip down, across the
  // rounded bottom and back to the lip, closing on the first point.
  const PNT beaker[13] = {{b - 80, x - 45}, {b - 78, x - 42}, {b - 75, x - 40}, {b - 5, x - 40}, {b - 2, x - 38},
                          {b, x - 35},      {b, x + 35},      {b - 2, x + 38},  {b - 5, x + 40}, {b - 75, x + 40},
                          {b - 78, x + 42}, {b - 80, x + 45}, {b - 80, x - 45}};
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_polyline(win, beaker, 13);
  // While any ice is in the beaker the water stands at 72 above the bottom instead of 60.
  const int level = p.state[BEAKER_ICE] == 0.0 ? 60 : 72;
  PNT water[8];
  // The water polygon reuses beaker points 2..9 (the inner walls and bottom), then lifts both top
  // corners from b − 75 to the water level.
  for (int k = 0; k < 8; ++k) water[k] = beaker[k + 2];
  water[0].v = b - level;
  water[7].v = b - level;
  Fill(win, 0x008080FF);
  xvt_dwin_draw_polygon(win, water, 8);
  const int s = WaterBeakerIceSize(p);
  p.state[BEAKER_ICE_SHOWN] = s;
  Fill(win, 0x00A0A0FF);
  // With ice present the cube floats on the surface, 2s wide and s high; for example, ice 50 gives
  // s = 15, spanning x − 15..x + 15. With no ice, a 40-wide cube waits above the beaker.
  const RCT ice = s > 0 ? RCT{b - level - 2, x - s, b - level - 2 + s, x + s} : RCT{y - 90, x - 20, y - 60, x + 20};
  xvt_dwin_draw_roundrect(win, &ice, 10, 10);
}

// True when the heater level or ice size now computed differs from what the last draw recorded.
bool PictureStale(const Part* parts, int i) {
  const Part& p = parts[i];
  return WaterBeakerHeaterLevel(parts, i) != static_cast<int>(p.state[BEAKER_HEATER_SHOWN]) ||
         WaterBeakerIceSize(p) != static_cast<int>(p.state[BEAKER_ICE_SHOWN]);
}

}  // namespace

// Clamps the driving value to 0..10 and rounds to quarters: 6 gives 6 / 10 × 4 + 0.5 = 2.9, so 2;
// 7 gives 3.3, so 3.
int WaterBeakerHeaterLevel(const Part* parts, int i) {
  const Part& p = parts[i];
  if (!p.term[1].driven) return 0;
  double v = parts[p.term[1].driverPart].term[p.term[1].driverPin].value;
  if (v < 0.0) v = 0.0;
  if (v > 10.0) v = 10.0;
  return static_cast<int>(v / 10.0 * 4.0 + 0.5);
}

// Ice 100 gives 30 and ice 50 gives 15; values under 3.34 give 0, so the cube disappears before
// the ice amount reaches zero.
int WaterBeakerIceSize(const Part& p) { return static_cast<int>(30.0 * p.state[BEAKER_ICE] / 100.0); }

// Gives up quietly when NewTemplatePart returns null; otherwise it starts the part at room
// temperature before placing begins.
void WaterBeakerTemplateCreate(WINDOW win, int) {
  Part* p = sim::NewTemplatePart(win, SIM_BEAKER, "Water Beaker Template ", 140, 170, 3, 2);
  if (!p) return;
  StartState(*p);
  display::BeginPlacingAndCount(win);
}

void WaterBeakerTemplateLayout(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  LayoutAt(*p, x, y);
}

void WaterBeakerTemplateDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!ws || !pp) return;
  Part& p = *pp;
  int x = 0, y = 0;
  Rects(win, p, &x, &y);
  // Rectangles are already refreshed when BeginDraw declines, so HitTest and Outline stay in step
  // even without drawing.
  if (!display::BeginDraw(win, p, clip)) return;
  sim::DrawBody(win, p, 20);
  // The beaker picture appears only after a propagate has set hasValue; before that, only the
  // body, pins and labels are drawn.
  if (p.hasValue) DrawWaterBeaker(win, ws->parts, i, x, y);
  // Pin rectangles are recomputed here because DrawPinOvals and the label positions read them.
  LayoutAt(p, x, y);
  display::DrawPinOvals(win, p, 0, 3);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_text(win, x - 100, y - 110, "Water Beaker Template", -1);
  for (int k = 0; k < 2; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kLabels[k], -1);
  sim::DrawTextRight(win, p.pinRect[2].left - 4, p.pinRect[2].bottom, kLabels[2]);
  display::SetDefaultTools(win);
}

void WaterBeakerTemplateOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  Rects(win, *p, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 20, 20);
  LayoutAt(*p, x, y);
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int WaterBeakerTemplateDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, kDialog); }

int WaterBeakerTemplateHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  Rects(win, *p, &x, &y);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 2 : 0;
}

// Does nothing until an input is connected. Ice melts against the water temperature of the
// previous step before a new cube can be dropped, then heat flows coil → plate → water, each also
// losing heat toward the room.
void WaterBeakerTemplateTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  if (!sim::AnyInputConnected(p)) return;
  double& ice = p.state[BEAKER_ICE];
  double& coil = p.state[BEAKER_COIL];
  double& plate = p.state[BEAKER_PLATE];
  double& water = p.held[2];
  if (ice > 0.0) {
    // Melting speeds up with the cube of the water temperature: water at 25 gives 5e-05 × (−15625)
    // ≈ −0.78 per unit of dt.
    ice += 5e-05 * Cube(0.0 - water) * dt;
    if (ice < 0.0) ice = 0.0;
  }
  if (p.term[0].driven) {
    p.term[0].value = sim::DriverValue(parts, p, 0);
    // A pin-0 value above 2 drops a full cube only when no ice is left, so a held-high input drops
    // a new cube each time the last one has melted.
    if (p.term[0].value > 2.0 && ice == 0.0) ice = 100.0;
  }
  double h = 0.0;
  if (p.term[1].driven) {
    h = sim::DriverValue(parts, p, 1);
    if (h > 10.0) h = 10.0;
    if (h < 0.0) h = 0.0;
    p.term[1].value = h;
  }
  // The coil gains 20 × h per unit of dt, so a full heater (h = 10) adds 200 per unit before its
  // cubic loss toward the room.
  coil += dt * 20.0 * h;
  coil += 1e-06 * Cube(kRoom - coil) * dt;
  plate += (1e-06 * Cube(coil - plate) + 1e-05 * Cube(kRoom - plate)) * dt;
  // The ice term is scaled by the ice amount, so a full cube cools the water 100 times as fast as
  // an amount of 1 would.
  water += (1e-06 * Cube(plate - water) + 8e-06 * Cube(kRoom - water) + 5e-08 * Cube(0.0 - water) * ice) * dt;
  // win may be null, and then nothing is repainted; otherwise only a change in the drawn heater
  // level or ice size triggers a repaint.
  if (win && PictureStale(parts, i)) sim::Invalidate(win, p.boundsRect);
}

// Publishes the water temperature held[2] on output pin 2. It returns early when that value is
// already published, hasValue is set and the picture is current; otherwise it publishes, repaints
// and reports.
void WaterBeakerTemplatePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!sim::AnyInputConnected(p)) return;
  const bool stale = win && PictureStale(parts, i);
  if (p.held[2] == p.term[2].value && p.hasValue && !stale) return;
  p.term[2].value = p.held[2];
  p.hasValue = 1;
  sim::Invalidate(win, p.boundsRect);
  sim::Report(win, parts, count, i);
}

// Leaves hasValue and the recorded display state untouched; only the simulated temperatures and
// the ice are restarted.
void WaterBeakerTemplateResetAll(WINDOW, Part* parts, int count) {
  for (int i = 0; i < count; ++i)
    if (parts[i].type == SIM_BEAKER) StartState(parts[i]);
}
