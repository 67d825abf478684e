// Digital Car Template (type 59): the test bench of a digital car's logic,
// with five command inputs and seven sensor outputs that check boxes set.
// Also the digital car model the icon drives with (steering steps, the
// speed law, the picture) and its sensing.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/parts_index.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "sim/car.h"
#include "sim/road.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "support/body_draw.h"
#include "support/value_colors.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kTemplateDialog = 1743;
// The steering angle is clamped to plus or minus this value.
constexpr double kSteerLimit = 0.5235987755832;

XVT_RES_WINDOW(kTemplateDialog, "Digital Car Template", Button(display::kDialogCancel, "Cancel"),
               Button(display::kDialogDelete, "Delete"));

const char* const kInputLabels[5] = {"Left", "Right", "Brakes", "Forward", "Back"};
const char* const kOutputLabels[7] = {"Left", "Right", "Stop", "Caution", "Barrier", "Vehicle", "Forward"};

void LayoutAt(Part& p, int x, int y) {
  // Inputs 0..4 sit on the left edge and outputs 5..11 on the right, as 10 px squares whose tops
  // are these offsets from the point.
  static const int kInputTops[5] = {-53, -37, -5, 27, 43};
  static const int kOutputTops[7] = {-85, -69, -37, -21, 11, 43, 75};
  for (int k = 0; k < 5; ++k) p.pinRect[k] = RCT{y + kInputTops[k], x - 120, y + kInputTops[k] + 10, x - 110};
  for (int k = 0; k < 7; ++k)
    p.pinRect[5 + k] = RCT{y + kOutputTops[k], x + 140, y + kOutputTops[k] + 10, x + 150};
}

// Body offsets from the point, a corner radius of 20, and 12 pins laid out by LayoutAt.
const car::TemplateShape kShape{-110, -130, 140, 130, 20, 12, LayoutAt};

void TemplateRects(WINDOW win, Part& p, int* x, int* y) { car::TemplateRects(win, p, kShape, x, y); }

// The click box of a sensor pin starts 70 px left of the pin, at its bottom, and lines up with its
// check box.
RCT SensorBox(const Part& p, int pin) { return sim::ClickBox(p.pinRect[pin].left - 70, p.pinRect[pin].bottom, 50); }

bool True(double v) { return IsLogicTrue(false, v); }

void DrawWheel(WINDOW win, int x, int y, double heading, int dx, int dy, double steer, bool braking) {
  PNT w[5];
  // Half sizes 2 and 3 make a 4 x 6 wheel.
  car::WheelPolygon(x, y, dx, dy, 2, 3, heading, steer, w);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_BLACK);
  xvt_dwin_draw_polygon(win, w, 5);
  if (!braking) return;
  // A braking wheel gets a white cross drawn along both diagonals.
  display::SetTools(win, 1, COLOR_WHITE, COLOR_BLACK);
  xvt_dwin_draw_set_pos(win, w[0]);
  xvt_dwin_draw_line(win, w[2]);
  xvt_dwin_draw_set_pos(win, w[1]);
  xvt_dwin_draw_line(win, w[3]);
}

}  // namespace

COLOR DigitalCarTemplateStateColor(const Part& part, bool* forward, bool* back, bool* brakes) {
  // Pins 2, 3 and 4 are Brakes, Forward and Back; the colour priority is brakes red, then forward
  // green, then back yellow, else grey.
  const bool b = True(part.term[2].value), f = True(part.term[3].value), r = True(part.term[4].value);
  if (forward) *forward = f;
  if (back) *back = r;
  if (brakes) *brakes = b;
  if (b) return sim::kRed;
  if (f) return sim::kGreen;
  if (r) return sim::kYellow;
  return sim::kGrey;
}

// ---- The car model -------------------------------------------------------------------

void DigitalCarSteer(bool left, bool right, double* steerAngle) {
  // The steps are per call and do not scale with dt: with one side held the angle moves by a
  // quarter of the limit, so from 0 it reaches the 0.5236 clamp after 4 calls; with both or
  // neither held it returns toward 0 by half the limit without passing it.
  double& a = *steerAngle;
  if (left == right) {
    const double step = kSteerLimit * 50.0 * 0.01;
    if (a < 0.0) a = std::min(0.0, a + step);
    else if (a > 0.0) a = std::max(0.0, a - step);
    return;
  }
  const double step = kSteerLimit * 50.0 * 0.005;
  if (left) a -= step;
  if (right) a += step;
  a = std::clamp(a, -kSteerLimit, kSteerLimit);
}

car::Move DigitalCarMove(Part& p, double dt, bool onRoad, double maxSpeed, bool move, double canvasWidth,
                         double canvasHeight) {
  // Off road the car accelerates and brakes less, coasts to a stop faster, and is held to 25.
  const double accel = onRoad ? 9.0 : 8.0, braking = onRoad ? 40.0 : 35.0, coasting = onRoad ? 10.0 : 15.0;
  const double top = onRoad ? maxSpeed : 25.0;
  const bool forward = True(p.term[3].value), back = True(p.term[4].value), brakes = True(p.term[2].value);
  bool changed = false;
  const double levels[3] = {forward ? 1.0 : 0.0, back ? 1.0 : 0.0, brakes ? 1.0 : 0.0};
  const int slots[3] = {CAR_LAST_FORWARD, CAR_LAST_BACK, CAR_LAST_BRAKES};
  // CAR_LAST_* remember the command levels, so a press or release shows even when the car does not
  // move.
  for (int k = 0; k < 3; ++k)
    if (p.state[slots[k]] != levels[k]) changed = true;
  if (changed)
    for (int k = 0; k < 3; ++k) p.state[slots[k]] = levels[k];
  double& speed = p.state[CAR_SPEED];
  if (forward) speed += accel * dt;
  if (back) speed -= 5.0 * dt;
  double slow = 0.0;
  if (brakes) slow = braking * dt;
  else if (!forward && !back) slow = coasting * dt;
  // The slowing moves speed toward 0 but never across it, so braking cannot reverse the car.
  if (speed > 0.0) speed = std::max(0.0, speed - slow);
  else if (speed < 0.0) speed = std::min(0.0, speed + slow);
  // Above the top speed, an excess over 20 is cut at the braking rate, else at the coasting rate:
  // top 55 at speed 80 loses 40 * dt.
  if (speed > top) speed -= (speed - top > 20.0 ? braking : coasting) * dt;
  if (speed < -25.0) speed += (speed + 25.0 < -20.0 ? braking : coasting) * dt;
  // No turning below 2 in magnitude; the rate is speed / 25 times the steer angle, so reversing
  // turns the other way: speed 25, steer 0.5 and dt 1 turn 0.5 rad.
  if (std::fabs(speed) > 2.0) {
    p.setting += speed / 25.0 * p.state[CAR_STEER_ANGLE] * dt;
    if (p.setting < 0.0) p.setting += car::kTwoPi;
    if (p.setting >= car::kTwoPi) p.setting -= car::kTwoPi;
  }
  car::Move m;
  if (move) m = car::MoveOnCanvas(p, dt, canvasWidth, canvasHeight);
  // A fake 1 px move makes InvalidateMove repaint a command change that moved the car by no pixel.
  if (m.dx == 0 && m.dy == 0 && changed) m.dx = 1;
  return m;
}

void DrawDigitalCarBody(WINDOW win, const Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const double h = p.setting;
  bool braking = false;
  const COLOR body = DigitalCarTemplateStateColor(p, nullptr, nullptr, &braking);
  display::SetTools(win, display::ShowsSelected(p) ? 3 : 1, COLOR_BLACK, body);
  const RCT r{y - 15, x - 10, y + 15, x + 10};
  DrawRotatedRoundRect(win, &r, h, 2, 2);
  const double steer = p.state[CAR_STEER_ANGLE];
  // Wheels at dy +10 sit behind the centre and stay straight; the two at -10 are in front and take
  // the steer angle.
  DrawWheel(win, x, y, h, -7, 10, 0.0, braking);
  DrawWheel(win, x, y, h, 7, 10, 0.0, braking);
  DrawWheel(win, x, y, h, -7, -10, steer, braking);
  DrawWheel(win, x, y, h, 7, -10, steer, braking);
}

// ---- Sensing -------------------------------------------------------------------------

namespace {

DigitalSensorGeometry Geometry(const Part& c) {
  DigitalSensorGeometry g;
  const int x = c.x[0], y = c.y[0];
  const double s = c.state[CAR_SPEED], h = c.setting, a = c.state[CAR_STEER_ANGLE];
  // The front reach equals the truncated speed, at least 10; the rear reach grows with reverse
  // speed in the same way.
  g.f = std::max(10, static_cast<int>(std::trunc(55.0 * s / 55.0)));
  g.r = std::max(10, -static_cast<int>(std::trunc(s)));
  const int fd = g.f + 10, rd = g.r + 15;
  // The scan square's half size follows the reach in the direction of travel: speed 30 gives f =
  // 30 and half size 170.
  const int q = s > 0.0 ? 2 * g.f + 110 : 2 * g.r + 115;
  g.scan = RCT{y - q, x - q, y + q, x + q};
  // The front point leans half the steer angle into the turn; the rear point leans the other way.
  const double hf = h + a / 2.0;
  g.fx = x + static_cast<int>(std::trunc(std::sin(hf) * fd));
  g.fy = y + static_cast<int>(std::trunc(std::cos(hf) * -fd));
  g.front = RCT{g.fy - g.f, g.fx - g.f, g.fy + g.f, g.fx + g.f};
  const double hr = car::Normalise(h + car::kPi - a / 2.0);
  g.rx = x + static_cast<int>(std::trunc(std::sin(hr) * rd));
  g.ry = y + static_cast<int>(std::trunc(std::cos(hr) * -rd));
  g.rear = RCT{g.ry - g.r, g.rx - g.r, g.ry + g.r, g.rx + g.r};
  const int d = g.f / 2 + 15;
  // The two road sensors sit 12 px either side, f / 2 + 15 ahead when going forward and behind
  // when reversing, and turn with the heading about the centre.
  const int sy = s >= 0.0 ? y - d : y + d;
  const PNT pts[2] = {PNT{sy, x - 12}, PNT{sy, x + 12}};
  TransformPolygon(pts, g.sensors, 2, x, y, std::cos(h), std::sin(h), 1.0);
  return g;
}

bool InScan(const DigitalSensorGeometry& g, const Part& other) { return SimRectHas(g.scan, other.x[0], other.y[0]); }

bool AtEdge(int cx, int cy, int reach, double w, double h) {
  // The reach circle is tested against the same 30 and 50 px margins MoveOnCanvas clamps to.
  return cx - reach <= 30 || cx + reach >= w - 30 || cy - reach <= 50 || cy + reach >= h - 50;
}

// rel = bearing - heading in 0 .. 2 pi; true when within 45 degrees ahead.
bool Ahead(double bearing, double heading) {
  const double rel = car::Normalise(bearing - heading);
  return !(rel > car::kQuarterPi && rel <= car::k7QuarterPi);
}

}  // namespace

void SenseSignalLight(Part& t, const Part& light, double d) {
  // d is the car's direction seen from the light, brought into 0 .. 2 pi for SignalStopPin.
  if (d < 0.0) d += car::kTwoPi;
  if (d >= car::kTwoPi) d -= car::kTwoPi;
  const int stop = car::SignalStopPin(d);
  // A lamp above 2 is read as lit; held[7] is Stop and held[8] Caution.
  if (light.term[stop].value > 2.0) t.held[7] = 5.0;
  if (light.term[stop + 1].value > 2.0) t.held[8] = 5.0;
}

void SenseGate(Part& t, const Part& gate, double d) {
  d = car::Normalise(d);
  if (!car::GateFacesCar(d)) return;
  // Gate pin 3 above 2 sets Stop; pin 2 at or below 2 sets Caution.
  if (gate.term[3].value > 2.0) t.held[7] = 5.0;
  if (gate.term[2].value <= 2.0) t.held[8] = 5.0;
}

void DigitalCarSense(Part* parts, int count, int ci, Part* t, DigitalSensorGeometry* out, double w, double hgt) {
  Part& c = parts[ci];
  const DigitalSensorGeometry g = Geometry(c);
  if (out) *out = g;
  // Without a template only the geometry is filled, as DrawDigitalCarSensors uses it.
  if (!t) return;
  const int x = c.x[0], y = c.y[0];
  const double s = c.state[CAR_SPEED], h = c.setting;
  for (int32_t k : PartsOfType(parts, count, SIM_ROAD)) {
    // Closed roads count only for the car whose road index names them, as in ChooseRoad; held[5]
    // and held[6] are the Left and Right sensors.
    if (RoadIsClosed(parts[k]) && c.state[CAR_ROAD_INDEX] != k) continue;
    if (RoadContainsPoint(parts, k, g.sensors[0])) t->held[5] = 5.0;
    if (RoadContainsPoint(parts, k, g.sensors[1])) t->held[6] = 5.0;
  }
  for (int32_t k : PartsOfType(parts, count, SIM_TRAFFIC_ICON)) {
    const Part& l = parts[k];
    if (!InScan(g, l) || !car::Within(l.x[0], l.y[0], g.fx, g.fy, g.f + 30)) continue;
    // Reaching within 30 px of a light crashes the car unless the light is the one recorded in the
    // template's signal index.
    if (car::Within(l.x[0], l.y[0], x, y, 30)) {
      if (t->state[CAR_SIGNAL_INDEX] != k) car::Crash(parts, c);
      continue;
    }
    const double b = car::Bearing(x, y, l.x[0], l.y[0]);
    if (Ahead(b, h)) SenseSignalLight(*t, l, b + car::kPi);
    // The light is recorded when Stop is not set after reading it, and the record is cleared to -1
    // when Stop is set.
    t->state[CAR_SIGNAL_INDEX] = t->held[7] <= 2.0 ? k : -1.0;
  }
  for (int32_t k : PartsOfType(parts, count, SIM_GATE_ICON)) {
    const Part& gt = parts[k];
    if (!InScan(g, gt) || !car::Within(gt.x[0], gt.y[0], g.fx, g.fy, g.f + 30)) continue;
    const double b = car::Bearing(x, y, gt.x[0], gt.y[0]);
    if (Ahead(b, h)) SenseGate(*t, gt, b + car::kPi);
  }
  // held[9] (Barrier) also reports the canvas edge, tested at the front or rear point by the sign
  // of speed.
  if (s >= 0.0 ? AtEdge(g.fx, g.fy, g.f, w, hgt) : AtEdge(g.rx, g.ry, g.r, w, hgt)) t->held[9] = 5.0;
  for (int32_t k : PartsOfType(parts, count, SIM_BARRIER)) {
    const Part& b = parts[k];
    if (!InScan(g, b)) continue;
    const double radius = b.setting;
    const bool near = s >= 0.0 ? car::Within(b.x[0], b.y[0], g.fx, g.fy, g.f + radius)
                               : car::Within(b.x[0], b.y[0], g.rx, g.ry, g.r + radius);
    if (near) t->held[9] = 5.0;
    // A barrier with a non-zero choice crashes the car within its radius plus 10; the return skips
    // the vehicle checks and the copy to the car.
    if (b.choice != 0 && car::Within(b.x[0], b.y[0], x, y, radius + 10)) {
      car::Crash(parts, c);
      return;
    }
  }
  // Reused between calls so the neighbour list keeps its storage.
  static thread_local std::vector<int32_t> nearby;
  const int q = (g.scan.right - g.scan.left) / 2;
  car::CarsNear(parts, count, ci, x, y, q, &nearby);
  for (int32_t k : nearby) {
    Part& o = parts[k];
    const bool near = s >= 0.0 ? car::Within(o.x[0], o.y[0], g.fx, g.fy, g.f + 15)
                               : car::Within(o.x[0], o.y[0], g.rx, g.ry, g.r + 15);
    if (near) t->held[10] = 5.0;
    if (!car::Within(o.x[0], o.y[0], x, y, 20)) continue;
    const double b = car::Bearing(x, y, o.x[0], o.y[0]);
    const double os = o.state[CAR_SPEED];
    // Each car scores how directly its travel points at the other times its speed, and the car
    // with the larger score is not the one crashed: the car checked here driving straight into a
    // stopped one scores 0 against 0, so the other car is crashed.
    const double own = std::fabs(car::Wrap(b - h + (s < 0.0 ? car::kPi : 0.0))) * std::fabs(s);
    const double other = std::fabs(car::Wrap(b + car::kPi - o.setting + (os < 0.0 ? car::kPi : 0.0))) * std::fabs(os);
    car::Crash(parts, own <= other ? o : c);
  }
  // Copies the sensor outputs Left through Vehicle to the car; held[11] (Forward) is not copied.
  for (int k = 5; k <= 10; ++k) c.held[k] = t->held[k];
}

void DrawDigitalCarSensors(WINDOW win, const Part& p) {
  // A one-part copy lets the sensing run on this part alone, with no template and no effect on the
  // real part.
  Part probe = p;
  DigitalSensorGeometry g;
  DigitalCarSense(&probe, 1, 0, nullptr, &g, 0.0, 0.0);
  // The geometry is in workspace coordinates; subtracting the scroll draws it in window
  // coordinates.
  const int sx = display::ScrollX(win), sy = display::ScrollY(win);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = COLOR_WHITE;
  ct.pen.width = 1;
  ct.brush.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &ct);
  const RCT& box = p.state[CAR_SPEED] >= 0.0 ? g.front : g.rear;
  const RCT circle{box.top - sy, box.left - sx, box.bottom - sy, box.right - sx};
  xvt_dwin_draw_oval(win, &circle);
  const PNT tri[4] = {PNT{p.y[0] - sy, p.x[0] - sx}, PNT{g.sensors[0].v - sy, g.sensors[0].h - sx},
                      PNT{g.sensors[1].v - sy, g.sensors[1].h - sx}, PNT{p.y[0] - sy, p.x[0] - sx}};
  xvt_dwin_draw_polyline(win, tri, 4);
}

// ---- Template ------------------------------------------------------------------------

void DigitalCarTemplateCreate(WINDOW win, int) { DigitalCarTemplateCreateNamed(win, "Digital Car Template "); }

void DigitalCarTemplateCreateNamed(WINDOW win, const char* name) {
  if (!sim::TemplateAllowed(win)) return;
  // Named parts get a 140 x 170 size, 12 terminals and 5 inputs.
  Part* p = car::NewTemplate(win, SIM_DIGITAL_CAR_TEMPLATE, name, 140, 170, 12, 5);
  if (!p) return;
  p->held[1] = 0.0;
  display::BeginPlacingAndCount(win);
}

void DigitalCarTemplateLayout(WINDOW win, int i) { car::TemplateLayout(win, i, kShape); }

void DigitalCarTemplateDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = car::BeginTemplateDraw(win, i, clip, kShape, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  LayoutAt(p, x, y);
  display::DrawPinOvals(win, p, 0, 12);
  DrawDigitalCarSensors(win, p);
  DrawDigitalCarBody(win, p);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_text(win, x - 100, y - 110, "Digital Car Template", -1);
  int widest = 0;
  for (const char* l : kOutputLabels) widest = std::max(widest, sim::TextWidth(win, l));
  // Check boxes only for the six sensors 5..10, right-aligned by the widest label; Forward (pin
  // 11) is drawn as text beside the truncated speed.
  for (int k = 5; k < 11; ++k)
    DrawCheckBox(win, p.pinRect[k].left - 22 - widest, p.pinRect[k].bottom, kOutputLabels[k - 5], p.held[k] == 5.0);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  char speed[32];
  std::snprintf(speed, sizeof speed, "%d", static_cast<int>(std::trunc(p.state[CAR_SPEED])));
  const RCT& last = p.pinRect[11];
  xvt_dwin_draw_text(win, last.left - sim::TextWidth(win, speed) - 114, last.bottom, speed, -1);
  xvt_dwin_draw_text(win, last.left - 22 - widest, last.bottom, kOutputLabels[6], -1);
  for (int k = 0; k < 5; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kInputLabels[k], -1);
  xvt_dwin_draw_text(win, x + 62, y - 91, "Road:", -1);
  xvt_dwin_draw_text(win, x + 62, y - 43, "Signal:", -1);
  display::SetDefaultTools(win);
}

void DigitalCarTemplateOutline(WINDOW win, int i) { car::TemplateOutline(win, i, kShape); }

int DigitalCarTemplateDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, kTemplateDialog); }

int DigitalCarTemplateHitTest(WINDOW win, int i, PNT pt) {
  // Only the six sensor boxes of pins 5..10 count as hits of kind 1.
  return car::TemplateHitTest(win, i, pt, kShape, 5, 11, [](const Part& p, int, int, int k) { return SensorBox(p, k); });
}

void DigitalCarTemplateMouseDown(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p || p->type != SIM_DIGITAL_CAR_TEMPLATE) return;
  int x = 0, y = 0;
  TemplateRects(win, *p, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return;
  LayoutAt(*p, x, y);
  for (int k = 5; k < 11; ++k) {
    const RCT box = SensorBox(*p, k);
    // Each sensor box under the press has ZeroToTrue applied to its held value.
    if (xvt_rect_has_point(&box, pt)) ZeroToTrue(&p->held[k]);
  }
  sim::Invalidate(win, p->boundsRect);
}

void DigitalCarTemplateMouseUp(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (p && p->type == SIM_DIGITAL_CAR_TEMPLATE) sim::Invalidate(win, p->boundsRect);
}

void DigitalCarTemplateTick(WINDOW win, Workspace* ws, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  if (!sim::AnyInputConnected(p)) return;
  const double oldPins[3] = {p.term[2].value, p.term[3].value, p.term[4].value};
  const double oldSpeed = p.state[CAR_SPEED], oldAngle = p.state[CAR_STEER_ANGLE];
  // All five inputs are read every tick, not only when a logic level changes.
  for (int k = 0; k < 5; ++k) p.term[k].value = sim::DriverValueOrZero(parts, p, k);
  const double w = ws ? ws->canvasWidth : 0.0, h = ws ? ws->canvasHeight : 0.0;
  // The template runs the speed law on road at top speed 55 without moving its point.
  DigitalCarMove(p, dt, true, 55.0, false, w, h);
  // The heading is reset each tick, so the bench picture always faces north.
  p.setting = 0.0;
  // Forward (pin 11) is true while the speed is positive.
  p.held[11] = p.state[CAR_SPEED] > 0.0 ? 5.0 : 0.0;
  // Steering is updated after the move, so this tick's move used the previous angle.
  DigitalCarSteer(True(p.term[0].value), True(p.term[1].value), &p.state[CAR_STEER_ANGLE]);
  if (!win) return;
  // Changes of 0.1 or less in speed and steering, with unchanged command levels, are not
  // repainted.
  bool same = std::fabs(oldSpeed - p.state[CAR_SPEED]) <= 0.1 && std::fabs(oldAngle - p.state[CAR_STEER_ANGLE]) <= 0.1;
  for (int k = 0; k < 3; ++k) same = same && True(oldPins[k]) == True(p.term[2 + k].value);
  if (!same) sim::Invalidate(win, p.boundsRect);
}

void DigitalCarTemplatePropagate(WINDOW win, Part* parts, int count, int i) {
  // Inputs 0..4, with held outputs bounded by 5 and 11.
  car::TemplatePropagate(win, parts, count, i, 5, 5, 11);
}
