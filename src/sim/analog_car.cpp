// Analog Car Template (type 65): the test bench of an analog car's circuit,
// with Turn, Brakes and Power inputs, sensor outputs that five sliders set
// and the speed model running in place. Also the analog car's physics (the
// steering, the speed model, the move) and its sensing.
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

// Resource id shared by the XVT_RES_WINDOW entry below and by RunDeleteOnlyDialog in
// AnalogCarTemplateDialog.
constexpr int kTemplateDialog = 1744;
// Largest steering angle, in radians, either way; AnalogCarSteering clamps to plus or minus this
// value.
constexpr double kSteerLimit = 0.5235987755832;

// The template has no settings to edit, so its dialog offers only Cancel and Delete.
XVT_RES_WINDOW(kTemplateDialog, "Analog Car Template", Button(display::kDialogCancel, "Cancel"),
               Button(display::kDialogDelete, "Delete"));

const char* const kInputLabels[3] = {"Turn", "Brakes", "Power"};
// Order matches output pins 3 to 8; the drawing code indexes this array with the pin number minus
// 3.
const char* const kOutputLabels[6] = {"Stop", "Caution", "Barrier", "Vehicle", "Road", "Speed"};

// One bench slider: the held[] pin it writes, its value range, and its rectangle as offsets from
// the part's centre point.
struct SliderRow {
  int pin;
  double minimum, maximum;
  int left, top, right, bottom;
};
// The first row is the wide horizontal Road slider (pin 7, range -5 to 5); the other four are
// upright sliders for Stop, Caution, Barrier and Vehicle (pins 3 to 6, range 0 to 5). Speed (pin
// 8) has no slider, because Tick fills it from the speed model.
const SliderRow kSliders[5] = {{7, -5.0, 5.0, -40, -72, 40, -62},
                               {3, 0.0, 5.0, -28, -124, -18, -74},
                               {4, 0.0, 5.0, -12, -124, -2, -74},
                               {5, 0.0, 5.0, 4, -124, 14, -74},
                               {6, 0.0, 5.0, 20, -124, 30, -74}};

// Places the three input pins in a column 110 to 120 left of the centre and the six output pins
// 150 to 160 right of it; every pin is 10 by 10.
void LayoutAt(Part& p, int x, int y) {
  static const int kInputTops[3] = {-37, -5, 27};
  static const int kOutputTops[6] = {-69, -53, -21, -5, 27, 59};
  for (int k = 0; k < 3; ++k) p.pinRect[k] = RCT{y + kInputTops[k], x - 120, y + kInputTops[k] + 10, x - 110};
  for (int k = 0; k < 6; ++k)
    p.pinRect[3 + k] = RCT{y + kOutputTops[k], x + 150, y + kOutputTops[k] + 10, x + 160};
}

// Template geometry handed to the shared car template helpers, with LayoutAt as the pin placer.
const car::TemplateShape kShape{-110, -190, 150, 100, 21, 9, LayoutAt};

void TemplateRects(WINDOW win, Part& p, int* x, int* y) { car::TemplateRects(win, p, kShape, x, y); }

// NaN becomes 0 rather than passing through, since std::clamp would return NaN unchanged; for
// example, Clamped(7, 0, 5) gives 5.
double Clamped(double v, double lo, double hi) { return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi); }

// The slider's current value is read from held[] at the row's pin, and its rectangle has no
// margin.
Slider SliderOf(const Part& p, int x, int y, int k) {
  Slider s{kSliders[k].minimum, kSliders[k].maximum, p.held[kSliders[k].pin], AnalogCarTemplateSliderRect(x, y, k, 0)};
  return s;
}

// One wheel: black, with the drive arrow of its power (full size only) and
// the white brake cross while its power is below the brakes.
void DrawWheel(WINDOW win, int x, int y, double heading, int dx, int dy, double angle, double power, double brakes,
               bool small) {
  // On the icon, integer division by 4 shrinks every offset and size; an offset of 28 becomes 7
  // and a length of 15 becomes 3.
  const int div = small ? 4 : 1;
  PNT w[5];
  car::WheelPolygon(x, y, dx / div, dy / div, 8 / div, 15 / div, heading, angle, w);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_BLACK);
  xvt_dwin_draw_polygon(win, w, 5);
  display::SetTools(win, 1, COLOR_WHITE, COLOR_BLACK);
  // Arrow length is trunc(|power| * 11 / 5): full power 5 gives 11 px and 2.5 gives 5. The arrow
  // is built unrotated, pointing up for forward and down for reverse, and is then rotated about
  // the car's centre by the heading.
  if (!small && std::fabs(power) > 0.0) {
    const int a = static_cast<int>(std::trunc(std::fabs(power) * 11.0 / 5.0));
    const int cx = x + dx, cy = y + dy;
    const int tip = power > 0.0 ? cy - a : cy + a;
    const int back = power > 0.0 ? 4 : -4;
    const PNT arrow[5] = {PNT{power > 0.0 ? cy + a : cy - a, cx}, PNT{tip, cx}, PNT{tip + back, cx - 4}, PNT{tip, cx},
                          PNT{tip + back, cx + 4}};
    PNT turned[5];
    TransformPolygon(arrow, turned, 5, x, y, std::cos(heading), std::sin(heading), 1.0);
    xvt_dwin_draw_polyline(win, turned, 5);
  }
  // The cross joins opposite corners of the wheel. Front wheels are always passed power 0, so they
  // show it whenever brakes are above 0.
  if (std::fabs(power) < brakes) {
    xvt_dwin_draw_set_pos(win, w[0]);
    xvt_dwin_draw_line(win, w[2]);
    xvt_dwin_draw_set_pos(win, w[1]);
    xvt_dwin_draw_line(win, w[3]);
  }
}

}  // namespace

// Brakes outrank power: any brakes give red; otherwise forward is green, reverse yellow and idle
// grey. Either output pointer may be null.
COLOR AnalogCarTemplateStateColor(const Part& part, double* power, double* brakes) {
  const double b = Clamped(part.term[1].value, 0.0, 5.0), p = Clamped(part.term[2].value, -5.0, 5.0);
  if (power) *power = p;
  if (brakes) *brakes = b;
  if (b > 0.0) return sim::kRed;
  if (p > 0.0) return sim::kGreen;
  if (p < 0.0) return sim::kYellow;
  return sim::kGrey;
}

// k is clamped into 0 to 4, so an index outside the range uses the nearest row. m grows the
// rectangle on every side; hit testing and the mouse use 3.
RCT AnalogCarTemplateSliderRect(int x, int y, int k, int m) {
  const SliderRow& s = kSliders[std::clamp(k, 0, 4)];
  return RCT{y + s.top - m, x + s.left - m, y + s.bottom + m, x + s.right + m};
}

// The body is an 80 by 120 rounded rectangle (20 by 30 on the icon) rotated by the heading in
// setting. The rear wheels (dy +40) get the power and no steering, and the front wheels (dy -40)
// get the steer angle, so only the rear ones draw drive arrows.
void AnalogCarDrawBody(WINDOW win, const Part& p, bool small) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int div = small ? 4 : 1;
  double power = 0.0, brakes = 0.0;
  const COLOR body = AnalogCarTemplateStateColor(p, &power, &brakes);
  display::SetTools(win, display::ShowsSelected(p) ? 3 : 1, COLOR_BLACK, body);
  const RCT r{y - 60 / div, x - 40 / div, y + 60 / div, x + 40 / div};
  DrawRotatedRoundRect(win, &r, p.setting, 10 / div, 10 / div);
  const double steer = p.state[CAR_STEER_ANGLE];
  DrawWheel(win, x, y, p.setting, -28, 40, 0.0, power, brakes, small);
  DrawWheel(win, x, y, p.setting, 28, 40, 0.0, power, brakes, small);
  DrawWheel(win, x, y, p.setting, -28, -40, steer, 0.0, brakes, small);
  DrawWheel(win, x, y, p.setting, 28, -40, steer, 0.0, brakes, small);
}

// ---- Physics -------------------------------------------------------------------------

double AnalogCarSteering(double turn) {
  // The turn value is scaled by kSteerLimit * 0.25. A turn of 2 gives half the limit, and any turn
  // of 4 or more in size saturates. NaN steers straight.
  return std::clamp(Clamped(turn, -1e9, 1e9) * kSteerLimit * 50.0 * 0.005, -kSteerLimit, kSteerLimit);
}

car::Move AnalogCarMove(Part& p, double dt, bool onRoad, double speedLimit, bool move, double canvasWidth,
                        double canvasHeight) {
  // Off the road the car accelerates more slowly and tops out at 25. On the road the top speed is
  // the road's limit.
  const double accel = onRoad ? 0.3 : 0.15, decel = onRoad ? 0.1 : 0.07, top = onRoad ? speedLimit : 25.0;
  const double B = Clamped(p.term[1].value, 0.0, 5.0), P = Clamped(p.term[2].value, -5.0, 5.0);
  double& speed = p.state[CAR_SPEED];
  // Drag per tick is (B * 90 + 10) * dt * dt. At dt 0.1 that is 0.1 with no brakes and 4.6 at full
  // brakes (5). Drag brings speed to 0 but never flips its sign.
  const double k = (B * 90.0 * dt + 10.0 * dt) * dt;
  if (speed > 0.0) speed = std::max(0.0, speed - k);
  else if (speed < 0.0) speed = std::min(0.0, speed + k);
  // Brakes above the power hold a standing car: without this it crept on at
  // a pixel or so a second, into the crossing of the red light it waited at.
  const bool held = speed == 0.0 && B > std::fabs(P);
  // Speed eases toward P/5 of the top speed. For example, P = 2.5 on a 65 road gives a target of
  // 32.5, and from rest with dt 0.1 it adds 0.975. Above the target only drag slows the car.
  if (P > 0.0 && !held) {
    const double target = std::min(P / 5.0 * top, top);
    if (speed < target) speed += (target - speed) * accel * dt;
  }
  // Reverse eases toward P/5 of -25 at the slower deceleration rate, and never goes below -25.
  if (P < 0.0 && !held) {
    const double target = std::max(P / 5.0 * 25.0, -25.0);
    if (target < speed) speed -= (speed - target) * decel * dt;
  }
  bool changed = false;
  // Records the last inputs so that a change in power or brakes alone can still be reported to the
  // caller.
  if (p.state[CAR_LAST_POWER] != P || p.state[CAR_LAST_BRAKES] != B) {
    p.state[CAR_LAST_POWER] = P;
    p.state[CAR_LAST_BRAKES] = B;
    changed = true;
  }
  // Heading turns only above speed 2 in size, at a rate proportional to speed / 25 times the steer
  // angle; a car in reverse turns the other way.
  if (std::fabs(speed) > 2.0) p.setting = car::Normalise(p.setting + speed / 25.0 * p.state[CAR_STEER_ANGLE] * dt);
  car::Move m;
  // With move false, as on the test bench, the returned move keeps its default value and the car
  // stays put.
  if (move) m = car::MoveOnCanvas(p, dt, canvasWidth, canvasHeight);
  // Makes the returned move non-zero when only the inputs changed.
  if (m.dx == 0 && m.dy == 0 && changed) m.dx = 1;
  return m;
}

// ---- Sensing -------------------------------------------------------------------------

void ReadSignalLamp(Part& t, const Part& light, double bearing, double value) {
  // The bearing is taken from the light toward the car and picks which lamp pair faces it. A stop
  // lamp above 2 sets Stop (held[3]), and the next pin sets Caution (held[4]).
  const int stop = car::SignalStopPin(car::Normalise(bearing));
  if (light.term[stop].value > 2.0) t.held[3] = value;
  if (light.term[stop + 1].value > 2.0) t.held[4] = value;
}

void ReadGateState(Part& t, const Part& gate, double bearing, double value) {
  // Gates not facing the car are ignored. Gate pin 3 high sets Stop, and pin 2 not high sets
  // Caution.
  if (!car::GateFacesCar(car::Normalise(bearing))) return;
  if (gate.term[3].value > 2.0) t.held[3] = value;
  if (!(gate.term[2].value > 2.0)) t.held[4] = value;
}

// Returns the distance to the canvas edge the heading points at, or 1000 if no edge is tested. The
// 60 and 40 margins are half the body's length and width, so the distance is measured from the
// car's outline.
int CanvasEdgeDistance(double width, double height, int x, int y, double angle) {
  angle = car::Normalise(angle);
  int best = 1000;
  auto edge = [&best](double u, double room) {
    // Room is stretched by 1 plus the angle off the edge's normal divided by a quarter turn. For
    // heading 0 at y = 160, the top edge gives 100 * 1 = 100; at 45 degrees the factor is 1.5.
    const double f = 1.0 + std::fabs(car::Wrap(u)) / 1.570796326795;
    best = std::min(best, static_cast<int>(std::trunc(room * f)));
  };
  if (angle > 4.712388980385 || angle <= 1.570796326795) edge(angle, y - 60.0);
  if (angle > 1.570796326795 && angle <= 4.712388980385) edge(angle - car::kPi, height - 60.0 - y);
  if (angle > 0.0 && angle <= car::kPi) edge(angle - car::kHalfPi, width - 40.0 - x);
  if (angle > car::kPi) edge(angle - 4.712388980385, x - 40.0);
  return best;
}

namespace {
// True within a quarter pi either side of straight ahead.
bool AheadAnalog(double rel) { return rel > car::k7QuarterPi || rel <= car::kQuarterPi; }
}  // namespace

void AnalogCarSense(Part* parts, int count, int ci, Part& t, double w, double h) {
  Part& c = parts[ci];
  const int x = c.x[0], y = c.y[0];
  const double head = c.setting, v = c.state[CAR_SPEED], steer = c.state[CAR_STEER_ANGLE];
  // Reversing or stopped cars scan a smaller square around themselves.
  const int q = v > 0.0 ? 220 : 135;
  auto inScan = [&](const Part& o) { return car::InSquare(o.x[0], o.y[0], x, y, q); };
  // The look point lies 65 ahead along the heading plus the steering. Lights and gates must lie
  // near it to be sensed.
  const int fx = x + static_cast<int>(std::trunc(65.0 * std::sin(head + steer)));
  const int fy = y + static_cast<int>(std::trunc(-65.0 * std::cos(head + steer)));
  // Two road sensors, 12 either side of the centre line, sit 42 ahead, or 42 behind when
  // reversing, and are rotated with the car.
  const int sy = v >= 0.0 ? y - 42 : y + 42;
  const PNT raw[2] = {PNT{sy, x - 12}, PNT{sy, x + 12}};
  PNT sensors[2];
  TransformPolygon(raw, sensors, 2, x, y, std::cos(head), std::sin(head), 1.0);
  // Road: the nearest road's readings, scaled by that road's own width.
  double b0 = 100.0, b1 = 100.0, width = 34.0;
  for (int32_t k : PartsOfType(parts, count, SIM_ROAD)) {
    // Closed roads are skipped unless they are the car's current road.
    if (RoadIsClosed(parts[k]) && c.state[CAR_ROAD_INDEX] != k) continue;
    const double e0 = RoadDistance(parts, k, sensors[0]), e1 = RoadDistance(parts, k, sensors[1]);
    if (std::min(e0, e1) < std::min(b0, b1)) {
      b0 = e0;
      b1 = e1;
      width = parts[k].setting2;
    }
  }
  const double D = 24.0;
  double road = 0.0;
  // With both sensors within 24 of the road, the reading is their difference; for example, 10 and
  // 4 on a 34-wide road gives 6 * 5 / 58, about 0.52. With one sensor near, the reading is pushed
  // positive or negative, reaching about 2.07 at distance 0. With neither near, it is 0.
  if (b0 < D && b1 < D) road = (b0 - b1) * 5.0 / (D + width);
  else if (b1 < D) road = (D / 2 + b1) * 5.0 / ((D + width) / 2);
  else if (b0 < D) road = (D / 2 + b0) * -5.0 / ((D + width) / 2);
  t.held[7] = road;
  for (int32_t k : PartsOfType(parts, count, SIM_TRAFFIC_ICON)) {
    const Part& l = parts[k];
    // A light must be both inside the scan square and within 85 of the look point.
    if (!inScan(l) || !car::Within(l.x[0], l.y[0], fx, fy, 85)) continue;
    const double cx = l.x[0] - x, cy = l.y[0] - y, dist = std::hypot(cx, cy);
    // Reaching a light within 30 crashes the car unless that light is the one stored in the
    // template's signal index.
    if (car::Within(l.x[0], l.y[0], x, y, 30)) {
      if (t.state[CAR_SIGNAL_INDEX] != k) car::Crash(parts, c);
      continue;
    }
    const double beta = car::Bearing(x, y, l.x[0], l.y[0]);
    if (AheadAnalog(car::Normalise(beta - head)))
      ReadSignalLamp(t, l, beta + car::kPi, (1.0 - (dist - 15.0 - 30.0) / (55 * 2.0)) * 5.0);
    // A light whose Stop reading reaches 2 clears the index; any other light in range is stored,
    // so the car may drive through it. The last light checked wins.
    t.state[CAR_SIGNAL_INDEX] = t.held[3] >= 2.0 ? -1.0 : k;
  }
  for (int32_t k : PartsOfType(parts, count, SIM_GATE_ICON)) {
    const Part& g = parts[k];
    if (!inScan(g) || !car::Within(g.x[0], g.y[0], fx, fy, 55)) continue;
    const double dist = std::hypot(g.x[0] - x, g.y[0] - y);
    const double beta = car::Bearing(x, y, g.x[0], g.y[0]);
    if (AheadAnalog(car::Normalise(beta - head)))
      ReadGateState(t, g, beta + car::kPi, (1.0 - (dist - 10.0) / 110) * 5.0);
  }
  // Looks along the heading minus half the steering. An edge 55 away reads 2.5, and an overlapping
  // edge, clamped to 0, reads 5.
  const int e = CanvasEdgeDistance(w, h, x, y, car::Normalise(head - steer / 2.0));
  if (e < 110) t.held[5] = (1.0 - std::max(e, 0) / 110.0) * 5.0;
  for (int32_t k : PartsOfType(parts, count, SIM_BARRIER)) {
    const Part& b = parts[k];
    if (!inScan(b)) continue;
    // Distance is measured from the barrier's rim, with the barrier's radius and 10 more taken
    // off.
    const double d = std::hypot(b.x[0] - x, b.y[0] - y) - b.setting - 10.0;
    if (d >= 110) continue;
    const double rel = car::Normalise(car::Bearing(x, y, b.x[0], b.y[0]) - head);
    // A reversing car senses barriers in every direction; a forward car senses only those ahead.
    // The larger of this and the edge reading is kept.
    if (v < 0.0 || rel < car::kQuarterPi || rel > car::k7QuarterPi)
      t.held[5] = std::max(t.held[5], (1.0 - d / 110) * 5.0);
    // Touching an enforcing barrier crashes the car and returns at once, so the Vehicle reading
    // and the copy to the car's pins are skipped for this tick.
    if (b.choice != 0 && d <= 0.0) {
      car::Crash(parts, c);
      return;
    }
  }
  // The buffer is reused on each call on the same thread.
  static thread_local std::vector<int32_t> nearby;
  car::CarsNear(parts, count, ci, x, y, q, &nearby);
  for (int32_t k : nearby) {
    Part& o = parts[k];
    const int cx = o.x[0] - x, cy = o.y[0] - y;
    // The cheap box check comes before the distance, which is measured 30 inside the other car's
    // centre.
    if (std::abs(cx) >= 140 || std::abs(cy) >= 140) continue;
    const double d = std::hypot(cx, cy) - 30.0;
    if (d >= 110) continue;
    const double beta = car::Bearing(x, y, o.x[0], o.y[0]);
    const double rel = car::Normalise(beta - head);
    if (v < 0.0 || rel < car::kQuarterPi || rel > car::k7QuarterPi)
      t.held[6] = std::max(t.held[6], (1.0 - d / 110) * 5.0);
    if (d > 0.0) continue;
    const double os = o.state[CAR_SPEED];
    // On contact, each car's speed is weighed by how far off its direction of travel the other car
    // lies. For example, 10 * 0.2 = 2 against 5 * 1 = 5 crashes the other car; ties also crash the
    // other car.
    const double r1 = std::fabs(car::Wrap(beta - head + (v < 0.0 ? car::kPi : 0.0)));
    const double r2 = std::fabs(car::Wrap(beta + car::kPi - o.setting + (os < 0.0 ? car::kPi : 0.0)));
    car::Crash(parts, std::fabs(v) * r1 <= std::fabs(os) * r2 ? o : c);
  }
  // Copies Stop through Road (pins 3 to 7) onto the car icon; pin 8, Speed, is not copied here.
  for (int k = 3; k <= 7; ++k) c.held[k] = t.held[k];
}

// ---- Template ------------------------------------------------------------------------

void AnalogCarTemplateCreate(WINDOW win, int) {
  // Nothing is placed unless the window allows a template.
  if (!sim::TemplateAllowed(win)) return;
  Part* p = car::NewTemplate(win, SIM_ANALOG_CAR_TEMPLATE, "Analog Car Template ", 140, 230, 9, 3);
  if (!p) return;
  display::BeginPlacingAndCount(win);
}

void AnalogCarTemplateLayout(WINDOW win, int i) { car::TemplateLayout(win, i, kShape); }

void AnalogCarTemplateDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = car::BeginTemplateDraw(win, i, clip, kShape, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  for (int k = 0; k < 5; ++k) {
    Slider s = SliderOf(p, x, y, k);
    DrawSlider(win, &s);
  }
  // Pins are laid out again at this draw's centre before their ovals are drawn.
  LayoutAt(p, x, y);
  display::DrawPinOvals(win, p, 0, 9);
  AnalogCarDrawBody(win, p, false);
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_text(win, x - 100, y - 170, "Analog Car Template", -1);
  int widest = 0;
  // Values are aligned right against the widest output label, so every label starts in the same
  // column.
  for (const char* l : kOutputLabels) widest = std::max(widest, sim::TextWidth(win, l));
  for (int k = 3; k < 9; ++k) {
    char text[48];
    // The Speed row shows the live speed state; the other rows show the held pin values.
    std::snprintf(text, sizeof text, "%4.2f", k == 8 ? p.state[CAR_SPEED] : p.held[k]);
    const RCT& pin = p.pinRect[k];
    sim::DrawTextRight(win, pin.left - 5 - widest, pin.bottom, text);
    xvt_dwin_draw_text(win, pin.left - widest - 2, pin.bottom, kOutputLabels[k - 3], -1);
  }
  for (int k = 0; k < 3; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 4, p.pinRect[k].bottom, kInputLabels[k], -1);
  // Captions beside the sliders name the pins each one drives.
  xvt_dwin_draw_text(win, x - 88, y - 63, "Road -", -1);
  xvt_dwin_draw_text(win, x - 72, y - 115, "Stop -", -1);
  xvt_dwin_draw_text(win, x - 57, y - 145, "Caution", -1);
  xvt_dwin_draw_text(win, x - 12, y - 130, "\\", -1);
  xvt_dwin_draw_text(win, x + 10, y - 145, "Barrier", -1);
  xvt_dwin_draw_text(win, x + 10, y - 130, "/", -1);
  xvt_dwin_draw_text(win, x + 37, y - 115, "- Vehicle", -1);
  display::SetDefaultTools(win);
}

void AnalogCarTemplateOutline(WINDOW win, int i) { car::TemplateOutline(win, i, kShape); }

int AnalogCarTemplateDialog(WINDOW win, int i) { return display::RunDeleteOnlyDialog(win, i, kTemplateDialog); }

// The slider hit areas use the same 3 px margin as the mouse handler, so a click that hits a
// slider also moves it.
int AnalogCarTemplateHitTest(WINDOW win, int i, PNT pt) {
  return car::TemplateHitTest(win, i, pt, kShape, 0, 5,
                              [](const Part&, int x, int y, int k) { return AnalogCarTemplateSliderRect(x, y, k, 3); });
}

void AnalogCarTemplateMouse(WINDOW win, int i, PNT pt) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* p = display::PartOf(win, i);
  // Ignores stale indices and parts of any other type.
  if (!ws || !p || p->type != SIM_ANALOG_CAR_TEMPLATE) return;
  int x = 0, y = 0;
  TemplateRects(win, *p, &x, &y);
  // Clicks outside the body are ignored, even if they land inside a slider margin.
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return;
  for (int k = 0; k < 5; ++k) {
    const RCT r = AnalogCarTemplateSliderRect(x, y, k, 3);
    if (!xvt_rect_has_point(&r, pt)) continue;
    Slider s = SliderOf(*p, x, y, k);
    SliderSetFromPoint(&s, pt);
    p->held[kSliders[k].pin] = s.value;
  }
  sim::Invalidate(win, p->boundsRect);
  // Propagates at once, so the new reading flows into the circuit without waiting for a tick.
  AnalogCarTemplatePropagate(win, ws->parts, ws->partCount, i);
}

void AnalogCarTemplateMouseUp(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (p && p->type == SIM_ANALOG_CAR_TEMPLATE) sim::Invalidate(win, p->boundsRect);
}

void AnalogCarTemplateTick(WINDOW win, Workspace* ws, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  // A bench with no connected input stays frozen.
  if (!sim::AnyInputConnected(p)) return;
  const double oldSpeed = p.held[8], oldTurn = p.term[0].value;
  for (int k = 0; k < 3; ++k) p.term[k].value = sim::DriverValue(parts, p, k);
  const double w = ws ? ws->canvasWidth : 0.0, h = ws ? ws->canvasHeight : 0.0;
  // Runs the on-road speed model with limit 65 but no move, then resets the heading so the bench
  // car always faces up.
  AnalogCarMove(p, dt, true, 65.0, false, w, h);
  p.setting = 0.0;
  p.held[8] = p.state[CAR_SPEED];
  // Turn 5 gives exactly kSteerLimit. Unlike AnalogCarSteering, this display angle saturates only
  // at 5.
  p.state[CAR_STEER_ANGLE] = Clamped(p.term[0].value, -5.0, 5.0) * 0.10471975511664;
  // Repaints only when the speed or the turn input changed.
  if (win && (p.held[8] != oldSpeed || !(p.term[0].value == oldTurn))) sim::Invalidate(win, p.boundsRect);
}

void AnalogCarTemplatePropagate(WINDOW win, Part* parts, int count, int i) {
  car::TemplatePropagate(win, parts, count, i, 0, 3, 8);
}
