// What the digital and the analog car share: angles, the road under a car,
// the move over the canvas, the icon's rectangles, handle and invalidation,
// wheels, the lamp a car reads, and the grid that finds nearby cars.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "circuit/inner_window.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "sim/car.h"
#include "sim/icon_shell.h"
#include "sim/road.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "support/body_draw.h"
#include "support/geometry.h"
#include "support/value_colors.h"
#include "toolkit/xvt.h"

namespace car {

// Adds or subtracts 2 pi only once, so an angle more than one turn outside the range stays
// outside; callers pass angles at most one turn off.
double Normalise(double a) {
  if (a < 0.0) return a + kTwoPi;
  if (a >= kTwoPi) return a - kTwoPi;
  return a;
}

double Wrap(double a) {
  if (a > kPi) return a - kTwoPi;
  if (a < -kPi) return a + kTwoPi;
  return a;
}

// Screen y grows downward, so b straight above a gives atan2(-1, 0) + pi/2 = 0 and b to the east
// gives pi/2; the result lies in -pi/2 .. 3 pi/2, not normalised.
double Bearing(int ax, int ay, int bx, int by) {
  return std::atan2(static_cast<double>(by - ay), static_cast<double>(bx - ax)) + 1.5707963267948966;
}

bool Within(int ax, int ay, int bx, int by, double r) {
  const double dx = ax - bx, dy = ay - by;
  // The two axis tests reject far points before the square root; with r = 30 and dx = dy = 25 both
  // pass, but the distance 35.4 fails.
  return std::fabs(dx) < r && std::fabs(dy) < r && std::sqrt(dx * dx + dy * dy) < r;
}

bool InSquare(int x, int y, int cx, int cy, int half) {
  // Half-open on both axes: a point exactly at cx + half is outside.
  return x >= cx - half && x < cx + half && y >= cy - half && y < cy + half;
}

// The corner lies inside the 30 and 50 margins that MoveOnCanvas enforces, so the state kept here
// is pulled back onto the canvas at the next move; the heading 7 pi / 4 faces north-west.
void Crash(Part* parts, Part& car) {
  car.x[0] = 0;
  car.y[0] = 0;
  car.state[CAR_X] = 0.0;
  car.state[CAR_Y] = 0.0;
  car.state[CAR_SPEED] = 0.0;
  car.setting = k7QuarterPi;
  // The position changed outside a tick, so the nearby-car grid of this parts array must be
  // rebuilt before it is next read.
  MarkCarsMoved(parts);
}

RoadChoice ChooseRoad(Part* parts, int count, const Part& car) {
  RoadChoice c;
  // PNT is vertical first, so y is stored before x.
  const PNT p{car.y[0], car.x[0]};
  for (int32_t k : PartsOfType(parts, count, SIM_ROAD)) {
    // Set for every road seen, even one skipped as closed, so anyRoad means only that the
    // workspace holds a road.
    c.anyRoad = true;
    // The car's stored road index lets it keep using a road it entered before that road was
    // closed.
    if (RoadIsClosed(parts[k]) && car.state[CAR_ROAD_INDEX] != k) continue;
    if (RoadContainsPoint(parts, k, p)) {
      c.road = k;
      c.limit = parts[k].setting;
      return c;
    }
  }
  return c;
}

bool PickRoad(Part* parts, int count, Part& car, double noRoadLimit, double* limit) {
  const RoadChoice c = ChooseRoad(parts, count, car);
  // Stores -1 when no road is under the car, which ChooseRoad then reads as matching no closed
  // road.
  car.state[CAR_ROAD_INDEX] = c.road;
  if (!c.anyRoad) {
    *limit = noRoadLimit;
    // With no road at all, the whole canvas counts as road.
    return true;
  }
  *limit = c.road >= 0 ? c.limit : 25.0;
  return c.road >= 0;
}

Move MoveOnCanvas(Part& car, double dt, double canvasWidth, double canvasHeight) {
  double& x = car.state[CAR_X];
  double& y = car.state[CAR_Y];
  double& speed = car.state[CAR_SPEED];
  // Heading is clockwise from north with y downward: heading pi/2, speed 10 and dt 0.1 give x + 1
  // and no change in y.
  x += std::sin(car.setting) * dt * speed;
  y -= std::cos(car.setting) * dt * speed;
  // The margins, 30 px left and right and 50 px top and bottom, match those AtEdge tests in the
  // digital car's sensing.
  if (x <= 30.0) {
    x = 30.0;
    speed = 0.0;
  }
  if (x >= canvasWidth - 30.0) {
    x = canvasWidth - 30.0;
    speed = 0.0;
  }
  if (y <= 50.0) {
    y = 50.0;
    speed = 0.0;
  }
  if (y >= canvasHeight - 50.0) {
    y = canvasHeight - 50.0;
    speed = 0.0;
  }
  car.x[0] = static_cast<int32_t>(std::trunc(x));
  car.y[0] = static_cast<int32_t>(std::trunc(y));
  Move m;
  // The pixel move is measured against the last stored pixel, not the previous double position, so
  // fractional drift adds up until a whole pixel is crossed.
  m.dx = car.x[0] - static_cast<int>(std::trunc(car.state[CAR_LAST_PIXEL_X]));
  m.dy = car.y[0] - static_cast<int>(std::trunc(car.state[CAR_LAST_PIXEL_Y]));
  car.state[CAR_LAST_PIXEL_X] = car.x[0];
  car.state[CAR_LAST_PIXEL_Y] = car.y[0];
  return m;
}

void IconRects(WINDOW win, Part& p, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  // The body is the 30 x 30 hit area; the bounds add 10 px each side and are what InvalidateMove
  // repaints.
  p.bodyRect = RCT{*y - 15, *x - 15, *y + 15, *x + 15};
  p.boundsRect = RCT{*y - 25, *x - 25, *y + 25, *x + 25};
}

RCT HandleRect(int x, int y, double heading) {
  const int hx = x + static_cast<int>(std::trunc(10.0 * std::sin(heading)));
  const int hy = y - static_cast<int>(std::trunc(10.0 * std::cos(heading)));
  return RCT{hy - 3, hx - 3, hy + 3, hx + 3};
}

void InvalidateMove(WINDOW win, Part& p, Move m) {
  if (!win) return;
  // boundsRect still holds the rectangle from the previous IconRects call, so this repaints the
  // old place.
  if (m.dx != 0 || m.dy != 0) sim::Invalidate(win, p.boundsRect);
  // Moves under 4 px in both axes repaint only the old bounds rectangle.
  if (std::abs(m.dx) >= 4 || std::abs(m.dy) >= 4) {
    const RCT b = p.boundsRect;
    sim::Invalidate(win, RCT{b.top + m.dy, b.left + m.dx, b.bottom + m.dy, b.right + m.dx});
  }
  int x = 0, y = 0;
  // Refreshes bodyRect and boundsRect to the new place for the next draw and the next move.
  IconRects(win, p, &x, &y);
}

void TurnToward(WINDOW win, int i, PNT where) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  // The pointer comes in window coordinates; adding the scroll makes it comparable with the
  // workspace point x[0], y[0].
  const int px = where.h + display::ScrollX(win), py = where.v + display::ScrollY(win);
  const double b = std::atan2(static_cast<double>(py - p->y[0]), static_cast<double>(px - p->x[0])) +
                   1.5707963267948966;
  // The difference is wrapped once into -pi .. pi and added back, so the heading ends at the
  // pointer's bearing, normalised into 0 .. 2 pi.
  double d = b - p->setting;
  if (d > 3.141592653589793) d -= 6.283185307179586;
  else if (d < -3.141592653589793) d += 6.283185307179586;
  p->setting = Normalise(p->setting + d);
  // Redraws through the part's class so either car family draws itself.
  PartClassOf(p->type).Draw(win, i, nullptr);
  if (auto refresh = EngineServicesGet().Refresh3DView) refresh(win);
}

void IconMouse(WINDOW win, int i, PNT where, int type) {
  const Part* p = display::PartOf(win, i);
  if (p && p->type == type) TurnToward(win, i, where);
}

int IconHitTest(WINDOW win, int i, PNT pt, int) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  IconRects(win, *p, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  const RCT h = HandleRect(x, y, p->setting);
  // 1 means the press is on the steering handle, 2 on the rest of the body.
  return xvt_rect_has_point(&h, pt) ? 1 : 2;
}

void IconOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  IconRects(win, *p, &x, &y);
  // A 20 x 30 outline turned with the heading, the same size as the digital body.
  const RCT r{y - 15, x - 10, y + 15, x + 10};
  DrawRotatedRoundRect(win, &r, p->setting, 2, 2);
}

void NoteCanvas(Part& car, const Workspace* ws) {
  // Without a workspace: the default canvas.
  car.state[CAR_CANVAS_WIDTH] = ws && ws->canvasWidth > 0 ? ws->canvasWidth : 10000.0;
  car.state[CAR_CANVAS_HEIGHT] = ws && ws->canvasHeight > 0 ? ws->canvasHeight : 10000.0;
}

void WheelPolygon(int x, int y, int dx, int dy, int hw, int hh, double heading, double steer, PNT out[5]) {
  // PNT is vertical first, so hh is the half height and hw the half width.
  const PNT rel[4] = {{-hh, -hw}, {-hh, hw}, {hh, hw}, {hh, -hw}};
  PNT local[4];
  for (int k = 0; k < 4; ++k) local[k] = PNT{y + dy + rel[k].v, x + dx + rel[k].h};
  PNT turned[4];
  // The corners first turn about the car centre with the body; the turn is skipped at heading 0.
  if (heading != 0.0)
    TransformPolygon(local, turned, 4, x, y, std::cos(heading), std::sin(heading), 1.0);
  else
    std::copy(local, local + 4, turned);
  if (steer != 0.0) {
    // About the mean of the four corners.
    int ch = 0, cv = 0;
    for (const PNT& q : turned) {
      ch += q.h;
      cv += q.v;
    }
    // Integer mean of the turned corners, so the steered wheel pivots about its own centre, within
    // a pixel.
    TransformPolygon(turned, out, 4, ch / 4, cv / 4, std::cos(steer), std::sin(steer), 1.0);
  } else {
    std::copy(turned, turned + 4, out);
  }
  // Repeats the first corner so the polygon draws closed.
  out[4] = out[0];
}

int SignalStopPin(double d) {
  // d is the car's direction from the light, clockwise from north; each pin covers a 90 degree
  // quadrant centred on a compass point, so d = pi (car south) gives pin 2.
  if (d > k7QuarterPi || d <= kQuarterPi) return 0;  // north of the light
  if (d <= k3QuarterPi) return 4;                     // east
  if (d <= k5QuarterPi) return 2;                     // south
  return 6;                                           // west
}

// True for the east quadrant (pi/4, 3 pi/4] and the west quadrant (5 pi/4, 7 pi/4].
bool GateFacesCar(double d) { return (d > kQuarterPi && d <= k3QuarterPi) || (d > k5QuarterPi && d <= k7QuarterPi); }

// ---- Grid of cars --------------------------------------------------------------------

namespace {

// Cell side in workspace pixels.
constexpr int kCell = 256;

struct Grid {
  // -1 can match no real count, so a new grid rebuilds on first use.
  int count = -1;
  bool stale = true;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells;
  std::vector<int32_t> scratch;
};

// One grid per parts array pointer; the release hook drops a grid when its array goes away, so a
// later array at the same address starts fresh.
std::unordered_map<const Part*, Grid>& Grids() {
  static auto* grids = [] {
    PartsArrayOnRelease([](const Part* parts) { Grids().erase(parts); });
    return new std::unordered_map<const Part*, Grid>();
  }();
  return *grids;
}

// Division rounded toward minus infinity: -1 and -256 go to cell -1 and -257 to cell -2, so cells
// meet without a double-width cell at 0.
int CellOf(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }

uint64_t Key(int cx, int cy) {
  // Casting through uint32_t keeps negative cells distinct: cx goes into the high 32 bits, cy into
  // the low 32.
  return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

void Rebuild(Grid& g, Part* parts, int count) {
  // Empties the cells but keeps their keys and storage for the next rebuild.
  for (auto& [key, cell] : g.cells) cell.clear();
  for (int type : {SIM_DIGITAL_CAR_ICON, SIM_ANALOG_CAR_ICON})
    for (int32_t k : PartsOfType(parts, count, type))
      g.cells[Key(CellOf(parts[k].x[0]), CellOf(parts[k].y[0]))].push_back(k);
  g.count = count;
  g.stale = false;
}

}  // namespace

void CarGridsResetForTests() { Grids().clear(); }

void MarkCarsMoved(const Part* parts) {
  auto& grids = Grids();
  auto it = grids.find(parts);
  if (it != grids.end()) it->second.stale = true;
}

void CarsNear(Part* parts, int count, int self, int x, int y, int half, std::vector<int32_t>* out) {
  out->clear();
  auto& grids = Grids();
  auto it = grids.find(parts);
  if (it == grids.end()) {
    // Caps the cache: at 64 grids all are dropped before the new one is added.
    if (grids.size() >= 64) grids.clear();
    it = grids.emplace(parts, Grid{}).first;
  }
  Grid& g = it->second;
  // A changed part count forces a rebuild even when no tick marked the grid stale.
  if (g.stale || g.count != count) Rebuild(g, parts, count);
  // Covers every cell the square touches; cells stretch past the square, so each car is checked
  // again below.
  const int c0 = CellOf(x - half), c1 = CellOf(x + half);
  const int r0 = CellOf(y - half), r1 = CellOf(y + half);
  for (int cx = c0; cx <= c1; ++cx)
    for (int cy = r0; cy <= r1; ++cy) {
      auto cell = g.cells.find(Key(cx, cy));
      if (cell == g.cells.end()) continue;
      for (int32_t k : cell->second)
        if (k != self && k < count && SimIsCarIcon(parts[k].type) && InSquare(parts[k].x[0], parts[k].y[0], x, y, half))
          out->push_back(k);
    }
  // Hash order of the cells is unspecified; sorting gives the index order callers rely on.
  std::sort(out->begin(), out->end());
}

void InitIconState(Part& p) {
  p.state[CAR_X] = p.x[0];
  p.state[CAR_Y] = p.y[0];
  p.state[CAR_ROAD_INDEX] = -1.0;
  p.state[CAR_SPEED] = 0.0;
  p.state[CAR_STEER_ANGLE] = 0.0;
  p.state[CAR_LAST_PIXEL_X] = p.x[0];
  p.state[CAR_LAST_PIXEL_Y] = p.y[0];
  p.pointCount = 1;
  // 3 pi / 4 clockwise from north faces south-east.
  p.setting = k3QuarterPi;
}

Part* BeginIconTick(const IconFamily& f, Workspace* ws, Part* parts, Part& car, double dt) {
  MarkCarsMoved(parts);
  NoteCanvas(car, ws);
  return IconStepInner(f, car, ws, dt);
}

void EndIconTick(WINDOW win, Part& car, Part& tmpl, Move m, double dt) {
  InnerWindowAdvance(car.window, dt, false);
  // Turns the heading from clockwise-from-north into counter-clockwise-from-east through
  // WrapAnglePi: a heading of pi/2 (east) becomes 0.
  IconWritePosition(tmpl, car, WrapAnglePi(kHalfPi - car.setting));
  InvalidateMove(win, car, m);
}

void ResetIcons(Part* parts, int count, int type) {
  for (int i = 0; i < count; ++i) {
    if (parts[i].type != type) continue;
    parts[i].state[CAR_SPEED] = 0.0;
    parts[i].state[CAR_STEER_ANGLE] = 0.0;
    IconResetInner(parts[i]);
  }
}

void DrawIconMarks(WINDOW win, const Part& p, int x, int y) {
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  char text[32];
  std::snprintf(text, sizeof text, "%d", p.choice);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  // Shifting down by half the ascent centres the number vertically on the car point.
  display::DrawCentredText(win, x, y + ascent / 2, text);
  display::SetTools(win, 1, COLOR_WHITE, COLOR_WHITE);
  const RCT handle = HandleRect(x, y, p.setting);
  xvt_dwin_draw_oval(win, &handle);
  display::SetDefaultTools(win);
}

Part* NewTemplate(WINDOW win, int type, const char* name, int w, int h, int terminals, int inputs) {
  Part* p = sim::NewTemplatePart(win, type, name, w, h, terminals, inputs);
  if (!p) return nullptr;
  p->state[CAR_X] = p->x[0];
  p->state[CAR_Y] = p->y[0];
  p->setting = 0.0;
  p->state[CAR_SPEED] = 0.0;
  return p;
}

void TemplateRects(WINDOW win, Part& p, const TemplateShape& s, int* x, int* y) {
  display::WindowPoint(win, p, x, y);
  sim::SetRects(p, *x, *y, s.left, s.top, s.right, s.bottom, 11);
}

void TemplateLayout(WINDOW win, int i, const TemplateShape& s) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  s.layout(*p, x, y);
}

Part* BeginTemplateDraw(WINDOW win, int i, const RCT* clip, const TemplateShape& s, int* x, int* y) {
  Part* p = display::PartOf(win, i);
  if (!p) return nullptr;
  TemplateRects(win, *p, s, x, y);
  // The rectangles are refreshed before BeginDraw so that it receives the part's current place.
  if (!display::BeginDraw(win, *p, clip)) return nullptr;
  sim::DrawBody(win, *p, s.corner);
  return p;
}

void TemplateOutline(WINDOW win, int i, const TemplateShape& s) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int x = 0, y = 0;
  TemplateRects(win, *p, s, &x, &y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, s.corner, s.corner);
  s.layout(*p, x, y);
  for (int k = 0; k < s.pins; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int TemplateHitTest(WINDOW win, int i, PNT pt, const TemplateShape& s, int first, int last,
                    RCT (*box)(const Part& p, int x, int y, int k)) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  int x = 0, y = 0;
  TemplateRects(win, *p, s, &x, &y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  // The boxes come from the pin rectangles, so the pins are laid out before any box is tested.
  s.layout(*p, x, y);
  for (int k = first; k < last; ++k) {
    const RCT r = box(*p, x, y, k);
    if (xvt_rect_has_point(&r, pt)) return 1;
  }
  return 2;
}

void TemplatePropagate(WINDOW win, Part* parts, int count, int i, int inputs, int first, int last) {
  Part& p = parts[i];
  if (!sim::AnyInputConnected(p)) return;
  bool inputChanged = false;
  for (int k = 0; k < inputs; ++k) {
    const double v = sim::DriverValueOrZero(parts, p, k);
    // Compared by logic level, so a change within the same level neither updates the pin nor
    // counts as an input change.
    if (LogicLevelsDiffer(v, p.term[k].value)) {
      p.term[k].value = v;
      inputChanged = true;
    }
  }
  const bool outputChanged = sim::CopyHeldOutputs(p, first, last, false);
  const bool had = p.hasValue != 0;
  // With nothing changed and a value already shown, nothing is repainted or reported.
  if (!inputChanged && !outputChanged && had) return;
  p.hasValue = 1;
  sim::Invalidate(win, p.boundsRect);
  // A change on the inputs alone repaints but does not report; outputs that changed, or the first
  // value, are reported.
  if (!outputChanged && had) return;
  sim::Report(win, parts, count, i);
}

}  // namespace car
