/*
 * Models a road as a polyline of control points, through which a spline is sampled for drawing and
 * hit testing. RoadPathSamples caches the samples per geometry and step length in a shared map,
 * with a bounding box per run of ROAD_CHUNK samples so searches can skip whole runs. Drawing uses
 * step 10 and point tests use step 4. Part x and y are canvas coordinates; window coordinates
 * subtract the workspace scroll. RoadSetTerminals adds an optional input that greys the road above
 * 2.0, and an optional output that RoadTick and RoadPropagate set to 5.0 while a car icon's point
 * lies on the road.
 */
#include "sim/road.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "numeric/spline.h"
#include "parts/display/display_common.h"
#include "sim/sim.h"
#include "sim/sim_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kRoadDialog = 7616;
// Control ids of the settings dialog; kSpeed and kWidth are the edit fields that RoadDialogHandler
// checks and reads as whole numbers.
enum : int {
  kShowInput = 16,
  kShowOutput = 17,
  kColorGroup = 15,
  kSpeedLabel = 28,
  kSpeed = 29,
  kWidthLabel = 30,
  kWidth = 31,
  kColorLabel = 14,
};

XVT_RES_WINDOW(kRoadDialog, "Road Settings", Check(kShowInput, "Show 'Road Closed' Input"),
               Check(kShowOutput, "Show 'Car On Road' Output"), Text(kSpeedLabel, "Speed Limit:"),
               Edit(kSpeed).W(80).SameRow(), Text(kWidthLabel, "Road Width:"), Edit(kWidth).W(80).SameRow(),
               Text(kColorLabel, "Road Color:"), Group(kColorGroup, "Color").Size(90, 56),
               DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// The point count is clamped to 0..MAX_POINTS, so loops never read past the x and y arrays.
int Points(const Part& p) { return std::clamp(p.pointCount, 0, MAX_POINTS); }

// ---- Sample cache -----------------------------------------------------------------

struct CacheEntry {
  // n and step record what the entry was built for, and x and y copy the points; SameGeometry
  // compares all of them to catch hash collisions.
  int n = 0;
  int step = 0;
  int32_t x[MAX_POINTS] = {};
  int32_t y[MAX_POINTS] = {};
  std::vector<RoadSample> samples;
  std::vector<RoadBox> boxes;
  RoadBox extent{};
};

// Needs n of at least 1, since the box starts from s[0].
RoadBox BoxOf(const RoadSample* s, int n) {
  RoadBox b{s[0].x, s[0].y, s[0].x, s[0].y};
  for (int k = 1; k < n; ++k) {
    b.minX = std::min(b.minX, s[k].x);
    b.maxX = std::max(b.maxX, s[k].x);
    b.minY = std::min(b.minY, s[k].y);
    b.maxY = std::max(b.maxY, s[k].y);
  }
  return b;
}

void BuildBoxes(CacheEntry& e) {
  e.boxes.clear();
  const int n = static_cast<int>(e.samples.size());
  if (n == 0) return;
  // Box c covers samples c*ROAD_CHUNK up to the next multiple, and the last run may be shorter.
  // With no samples, extent keeps its earlier value, so callers check count before reading it.
  for (int k = 0; k < n; k += ROAD_CHUNK) e.boxes.push_back(BoxOf(e.samples.data() + k, std::min(ROAD_CHUNK, n - k)));
  e.extent = BoxOf(e.samples.data(), n);
}

// Mixes point count, step and every coordinate by xor then multiply, so the same points at another
// step length are a separate cache entry.
uint64_t GeometryKey(const Part& p, int step) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  const int n = Points(p);
  mix(static_cast<uint64_t>(n));
  mix(static_cast<uint64_t>(step));
  for (int k = 0; k < n; ++k) {
    mix(static_cast<uint32_t>(p.x[k]));
    mix(static_cast<uint32_t>(p.y[k]));
  }
  return h;
}

bool SameGeometry(const CacheEntry& e, const Part& p, int step) {
  const int n = Points(p);
  if (e.n != n || e.step != step) return false;
  for (int k = 0; k < n; ++k)
    if (e.x[k] != p.x[k] || e.y[k] != p.y[k]) return false;
  return true;
}

void BuildSamples(const Part& p, int step, std::vector<RoadSample>& out) {
  out.clear();
  const int n = Points(p);
  if (n < 2) return;
  // Each segment's length is capped at ROAD_LONGEST_SHOWN_SEGMENT and truncated before summing.
  // The sum sets how many steps of the given length the path gets, and fewer than 2 gives no
  // samples.
  long length = 0;
  for (int k = 0; k + 1 < n; ++k)
    length += static_cast<long>(std::min(std::hypot(static_cast<double>(p.x[k + 1]) - p.x[k],
                                                    static_cast<double>(p.y[k + 1]) - p.y[k]),
                                         ROAD_LONGEST_SHOWN_SEGMENT));
  const long steps = length / step;
  if (steps < 2) return;
  SplineSet* set = SplineSetNew(n, 2);
  if (!set) return;
  for (int k = 0; k < n; ++k) {
    const double v[2] = {static_cast<double>(p.x[k]), static_cast<double>(p.y[k])};
    // Spline points are numbered from 1, so parameter t runs from 1 at the first point to n at the
    // last.
    SplineSetSetPoint(set, k + 1, v);
  }
  // Samples are even in the parameter, not in distance. Three points with segments of 100 and 60
  // at step 10 give 16 steps, s = 2/16 = 0.125, and 17 samples from t = 1.0 to 3.0.
  const double s = static_cast<double>(n - 1) / static_cast<double>(steps);
  out.reserve(static_cast<size_t>(steps + 1));
  for (long k = 0; k <= steps; ++k) {
    const double t = 1.0 + static_cast<double>(k) * s;
    double v[2] = {0.0, 0.0};
    // A failed evaluation ends the list early and keeps the samples already made.
    if (!SplineSetEval(set, t, v)) break;
    out.push_back(RoadSample{v[0], v[1], t});
  }
  SplineSetFree(set);
}

std::unordered_map<uint64_t, CacheEntry>& Cache() {
  static auto* cache = new std::unordered_map<uint64_t, CacheEntry>();
  return *cache;
}

// ---- Geometry -----------------------------------------------------------------------

RCT Square(int x, int y, int half) { return RCT{y - half, x - half, y + half, x + half}; }

// Overlap is strict, so rectangles that only share an edge do not meet.
bool Meets(const RCT& a, const RCT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first sample near p (strictly inside the half-width box and circle);
// offsets move the samples (canvas to window). -1 when none. Runs of samples
// whose box, grown by the half width and the truncation, misses p are
// skipped.
int FirstSampleNear(RoadSamples s, int half, int dx, int dy, PNT p) {
  // p is a window point and the samples are canvas points, so the offsets shift p for the box test
  // and each sample for the point test. reach adds one pixel for the truncation below.
  const double px = p.h + dx, py = p.v + dy, reach = half + 1.0;
  for (int c = 0; c * ROAD_CHUNK < s.count; ++c) {
    const RoadBox& b = s.boxes[c];
    if (px < b.minX - reach || px > b.maxX + reach || py < b.minY - reach || py > b.maxY + reach) continue;
    const int last = std::min(s.count, (c + 1) * ROAD_CHUNK);
    for (int k = c * ROAD_CHUNK; k < last; ++k) {
      const double x = s.data[k].x - dx, y = s.data[k].y - dy;
      // A square test around the truncated sample runs before the exact circle. With half 10, a
      // sample at 50.7, 20.2 and p at 59, 20 pass the square (50 ± 10), and their distance of
      // about 8.3 is under 10.
      const double tx = std::trunc(x), ty = std::trunc(y);
      if (!(p.h > tx - half && p.h < tx + half && p.v > ty - half && p.v < ty + half)) continue;
      if (std::hypot(p.h - x, p.v - y) < half) return k;
    }
  }
  return -1;
}

// The drawn path's extent grown by half the width; false when the path has
// no drawing samples.
bool DrawnExtent(const Part& road, RCT* r) {
  // Uses the step-10 drawing samples, so the extent matches what RoadDraw paints; sample x gives
  // left and right, y gives top and bottom.
  const RoadSamples s = RoadPathSamples(road, 10);
  if (s.count == 0) return false;
  const double minX = s.extent.minX, maxX = s.extent.maxX, minY = s.extent.minY, maxY = s.extent.maxY;
  const int half = RoadHalfWidth(road);
  *r = RCT{static_cast<int32_t>(minY) - half, static_cast<int32_t>(minX) - half, static_cast<int32_t>(maxY) + half,
           static_cast<int32_t>(maxX) + half};
  return true;
}

Workspace* Ws(WINDOW win) { return display::WorkspaceOf(win); }

void ScrollOf(WINDOW win, int* h, int* v) {
  Workspace* ws = Ws(win);
  *h = ws ? ws->hScroll : 0;
  *v = ws ? ws->vScroll : 0;
}

void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  // Pins sit either side of the first point in window coordinates: the input 15 to 25 pixels left,
  // the output 15 to 25 pixels right.
  if (RoadShowsInput(p)) p.pinRect[0] = RCT{y - 5, x - 25, y + 5, x - 15};
  const int out = RoadOutputPin(p);
  if (out >= 0) p.pinRect[out] = RCT{y - 5, x + 15, y + 5, x + 25};
}

double CarOnRoad(const Part* parts, int count, int i) {
  for (int k = 0; k < count; ++k)
    if (SimIsCarIcon(parts[k].type) && RoadContainsPoint(parts, i, PNT{parts[k].y[0], parts[k].x[0]})) return 5.0;
  return 0.0;
}

}  // namespace

// The width is stored in setting2, so a width of 25 gives a half of 12.
int RoadHalfWidth(const Part& road) { return static_cast<int>(road.setting2) / 2; }
bool RoadShowsInput(const Part& road) { return road.terminalCount >= 1 && road.term[0].isInput; }
bool RoadShowsOutput(const Part& road) { return RoadOutputPin(road) >= 0; }

// The output is terminal 0 when no input is shown, else terminal 1, matching RoadSetTerminals; -1
// means no output.
int RoadOutputPin(const Part& road) {
  if (road.terminalCount >= 1 && road.term[0].isOutput) return 0;
  if (road.terminalCount >= 2 && road.term[1].isOutput) return 1;
  return -1;
}

bool RoadIsClosed(const Part& road) { return RoadShowsInput(road) && road.term[0].value > 2.0; }

RoadSamples RoadPathSamples(const Part& road, int stepLength) {
  auto& cache = Cache();
  const uint64_t key = GeometryKey(road, stepLength);
  auto it = cache.find(key);
  if (it == cache.end() || !SameGeometry(it->second, road, stepLength)) {
    // The map is emptied only when a new key arrives while it already holds 4096 entries. A key
    // whose stored geometry differs is rebuilt in place.
    if (it == cache.end() && cache.size() >= 4096) cache.clear();
    CacheEntry& e = cache[key];
    e.n = Points(road);
    e.step = stepLength;
    std::memcpy(e.x, road.x, sizeof e.x);
    std::memcpy(e.y, road.y, sizeof e.y);
    BuildSamples(road, stepLength, e.samples);
    BuildBoxes(e);
    // Looked up again because clear and the insert by operator[] can invalidate the old iterator.
    it = cache.find(key);
  }
  const CacheEntry& e = it->second;
  // The pointers lead into the cache entry, so they stay valid only until a later call rebuilds
  // that entry or clears the map.
  return RoadSamples{e.samples.data(), static_cast<int>(e.samples.size()), e.boxes.data(), e.extent};
}

RCT RoadHitRect(const Part& road) {
  RCT r;
  if (DrawnExtent(road, &r)) return r;
  // Too short to draw: the rectangle of the last draw, else the points'.
  if (road.bodyRect.right > road.bodyRect.left) return road.bodyRect;
  // Last fallback is the union of the half-width squares round every point; no points give an
  // empty rectangle.
  const int half = RoadHalfWidth(road);
  const int n = Points(road);
  if (n == 0) return RCT{};
  r = Square(road.x[0], road.y[0], half);
  for (int k = 1; k < n; ++k) {
    const RCT q = Square(road.x[k], road.y[k], half);
    r = RCT{std::min(r.top, q.top), std::min(r.left, q.left), std::max(r.bottom, q.bottom), std::max(r.right, q.right)};
  }
  return r;
}

bool RoadOnPath(const Part* parts, int road, PNT p) {
  const Part& r = parts[road];
  return FirstSampleNear(RoadPathSamples(r, 4), RoadHalfWidth(r), 0, 0, p) >= 0;
}

double RoadPathDistance(const Part* parts, int road, PNT p) {
  // A path too short for samples is far from everything, not on top of it.
  const RoadSamples s = RoadPathSamples(parts[road], 4);
  // The result never exceeds 100, which is also what a path with no samples returns.
  double best = 100.0;
  for (int c = 0; c * ROAD_CHUNK < s.count; ++c) {
    // A run whose box is no nearer than the best so far cannot improve it.
    const RoadBox& b = s.boxes[c];
    // gx and gy are the gaps from p to the box, zero on any axis where p lies within the box's
    // span.
    const double gx = std::max({b.minX - p.h, 0.0, p.h - b.maxX}), gy = std::max({b.minY - p.v, 0.0, p.v - b.maxY});
    if (std::hypot(gx, gy) >= best) continue;
    const int last = std::min(s.count, (c + 1) * ROAD_CHUNK);
    for (int k = c * ROAD_CHUNK; k < last; ++k) best = std::min(best, std::hypot(p.h - s.data[k].x, p.v - s.data[k].y));
  }
  return best;
}

bool RoadContainsPoint(const Part* parts, int road, PNT p) {
  const Part& r = parts[road];
  const RCT hit = RoadHitRect(r);
  if (!xvt_rect_has_point(&hit, p)) return false;
  const int half = RoadHalfWidth(r);
  // Inside the hit rectangle, a point's square counts as a hit before the slower spline search
  // runs.
  for (int k = 0; k < Points(r); ++k) {
    const RCT q = Square(r.x[k], r.y[k], half);
    if (xvt_rect_has_point(&q, p)) return true;
  }
  return RoadOnPath(parts, road, p);
}

double RoadDistance(const Part* parts, int road, PNT p) {
  const Part& r = parts[road];
  const int half = RoadHalfWidth(r);
  // A point's distance counts only when p is inside that point's square, and the result is capped
  // at 100 like RoadPathDistance.
  double d = 100.0;
  for (int k = 0; k < Points(r); ++k) {
    const RCT q = Square(r.x[k], r.y[k], half);
    if (xvt_rect_has_point(&q, p)) d = std::min(d, std::hypot(p.h - r.x[k], p.v - r.y[k]));
  }
  return std::min(d, RoadPathDistance(parts, road, p));
}

int RoadPathHit(WINDOW win, int road, PNT p) {
  const Part* r = display::PartOf(win, road);
  if (!r) return -1;
  int h = 0, v = 0;
  ScrollOf(win, &h, &v);
  const RoadSamples s = RoadPathSamples(*r, 4);
  const int k = FirstSampleNear(s, RoadHalfWidth(*r), h, v, p);
  if (k < 0) return -1;
  const int n = Points(*r);
  // The sample's parameter gives its segment: t = 2.7 gives segment 1, and the final sample at t =
  // n is clamped to n - 2.
  return std::clamp(static_cast<int>(s.data[k].t - 1.0), 0, std::max(0, n - 2));
}

bool RoadPointIsStraight(const Part& road, int i) {
  const int n = Points(road);
  // End points and indices outside the road are never straight.
  if (i <= 0 || i >= n - 1) return false;
  const int ax = road.x[i - 1], ay = road.y[i - 1], bx = road.x[i + 1], by = road.y[i + 1];
  // A point is straight when it lies in its neighbours' box grown by 6 and within 6 of the line
  // through them. With neighbours 0,0 and 100,0 and the point at 50,4, the distance is |0*50 -
  // 100*4| / 100 = 4, so it counts.
  const RCT box{std::min(ay, by) - 6, std::min(ax, bx) - 6, std::max(ay, by) + 6, std::max(ax, bx) + 6};
  if (!SimRectHas(box, road.x[i], road.y[i])) return false;
  const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
  // When the neighbours coincide, the point must lie within 6 of them.
  if (len == 0.0) return std::hypot(road.x[i] - ax, road.y[i] - ay) <= 6.0;
  const double d = std::fabs(dy * (road.x[i] - ax) - dx * (road.y[i] - ay)) / len;
  return d <= 6.0;
}

bool RoadInRect(WINDOW win, int road, const RCT* band) {
  const Part* r = display::PartOf(win, road);
  // band is in window coordinates. After the bounds test, only the point squares are checked, not
  // the path between them.
  if (!r || !band || !Meets(*band, r->boundsRect)) return false;
  int h = 0, v = 0;
  ScrollOf(win, &h, &v);
  const int half = RoadHalfWidth(*r);
  for (int k = 0; k < Points(*r); ++k)
    if (Meets(*band, Square(r->x[k] - h, r->y[k] - v, half))) return true;
  return false;
}

// Input only puts the input at 0. Output only puts the output at 0. Both put the input at 0 and
// the output at 1.
void RoadSetTerminals(Part& road, bool showInput, bool showOutput) {
  road.terminalCount = 0;
  road.term[0].isInput = road.term[0].isOutput = 0;
  road.term[1].isInput = road.term[1].isOutput = 0;
  road.inputCount2 = 0;
  if (showInput) {
    road.inputCount = 1;
    road.term[0].isInput = 1;
    road.terminalCount = 1;
    if (showOutput) {
      road.inputCount2 = 1;
      road.term[1].isOutput = 1;
      road.terminalCount = 2;
    }
  } else {
    road.inputCount = 0;
    if (showOutput) {
      road.inputCount2 = 1;
      road.term[0].isOutput = 1;
      road.terminalCount = 1;
    }
  }
}

void RoadCreate(WINDOW win, int) {
  const int n = PartAppend(win, SIM_ROAD, "Road ");
  if (n < 0) return;
  Part& p = Ws(win)->parts[n];
  // A new road starts as a 100-wide straight segment to the right of its first point, taking
  // colour, speed limit, width and terminals from the saved defaults.
  p.x[1] = p.x[0] + 100;
  p.y[1] = p.y[0];
  p.pointCount = 2;
  p.colors[0] = SettingsGetInt("ROAD_COLOR", ROAD_DEFAULT_COLOR);
  p.setting = SettingsGetInt("ROAD_SPEED_LIMIT", ROAD_DEFAULT_SPEED_LIMIT);
  p.setting2 = SettingsGetInt("ROAD_WIDTH", ROAD_DEFAULT_WIDTH);
  RoadSetTerminals(p, SettingsGetInt("ROAD_SHOW_INPUT", 0) != 0, SettingsGetInt("ROAD_SHOW_OUTPUT", 0) != 0);
  PartFinishCreate(win);
}

void RoadLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void RoadDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  Workspace* ws = Ws(win);
  if (!pp || !ws || Points(*pp) < 2) return;
  Part& p = *pp;
  const int h = ws->hScroll, v = ws->vScroll;
  // Rectangles come from the geometry, so a clip test never meets stale ones.
  RCT hit;
  if (DrawnExtent(p, &hit)) {
    p.bodyRect = hit;
    p.boundsRect = RCT{hit.top - v, hit.left - h, hit.bottom - v, hit.right - h};
  }
  // A scroll since the last draw drops the clip, so the whole road is drawn.
  if (p.state[ROAD_DRAWN_SCROLL_H] != h || p.state[ROAD_DRAWN_SCROLL_V] != v) {
    p.state[ROAD_DRAWN_SCROLL_H] = h;
    p.state[ROAD_DRAWN_SCROLL_V] = v;
    clip = nullptr;
  }
  if (clip && !Meets(*clip, p.boundsRect)) return;
  const int width = static_cast<int>(p.setting2);
  const int half = RoadHalfWidth(p);
  const bool selected = display::ShowsSelected(p);
  const RoadSamples s = RoadPathSamples(p, 10);
  std::vector<PNT> line(static_cast<size_t>(s.count));
  for (int k = 0; k < s.count; ++k)
    line[static_cast<size_t>(k)] = PNT{static_cast<int32_t>(s.data[k].y) - v, static_cast<int32_t>(s.data[k].x) - h};
  if (s.count >= 2) {
    // A selected road first gets a black line two pixels wider, which shows as an outline under
    // the coloured line.
    if (selected) {
      display::SetTools(win, width + 2, COLOR_BLACK, COLOR_WHITE);
      xvt_dwin_draw_polyline(win, line.data(), s.count);
    }
    COLOR color = static_cast<COLOR>(p.colors[0]);
    if (RoadShowsInput(p)) {
      // A short overrides the closed grey; without a shown input the stored colour is used.
      if (p.shorted) color = ShortCircuitColor;
      else if (p.term[0].value > 2.0) color = sim::kGrey;
    }
    display::SetTools(win, width, color, COLOR_WHITE);
    xvt_dwin_draw_polyline(win, line.data(), s.count);
  }
  if (p.terminalCount > 0) {
    LayoutPins(win, p);
    display::DrawPinOvals(win, p, 0, std::min(p.terminalCount, 2));
  }
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  display::SetDefaultTools(win);
  // The speed label goes below the first point unless the limit is 55, the top of the range
  // RoadDialog allows; 37.6 would show as 38.
  if (p.setting != 55.0) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(p.setting + 0.5));
    display::DrawCentredText(win, x, y + 5, text);
  }
  if (selected) {
    display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
    DRAW_CTOOLS ct;
    xvt_dwin_get_draw_ctools(win, &ct);
    ct.brush.pat = PAT_HOLLOW;
    xvt_dwin_set_draw_ctools(win, &ct);
    for (int k = 0; k < Points(p); ++k) {
      const RCT c = Square(p.x[k] - h, p.y[k] - v, half);
      xvt_dwin_draw_oval(win, &c);
    }
  }
  display::SetDefaultTools(win);
}

void RoadOutline(WINDOW win, int i) {
  Part* pp = display::PartOf(win, i);
  Workspace* ws = Ws(win);
  if (!pp || !ws) return;
  Part& p = *pp;
  const int h = ws->hScroll, v = ws->vScroll;
  const int half = RoadHalfWidth(p);
  // While this road is held in placing mode, only the circle round point 1 is outlined.
  if (ws->mouseMode == MOUSE_PLACING && ws->heldPart == i && ws->heldPoint >= 1) {
    const RCT c = Square(p.x[1] - h, p.y[1] - v, half);
    xvt_dwin_draw_oval(win, &c);
    return;
  }
  const RoadSamples s = RoadPathSamples(p, 10);
  if (s.count >= 2) {
    std::vector<PNT> line(static_cast<size_t>(s.count));
    for (int k = 0; k < s.count; ++k)
      line[static_cast<size_t>(k)] =
          PNT{static_cast<int32_t>(s.data[k].y) - v, static_cast<int32_t>(s.data[k].x) - h};
    xvt_dwin_draw_polyline(win, line.data(), s.count);
  }
  int held = -1;
  // A held segment code 100 + seg stands for point seg + 1, so 102 gives point 3. That point's
  // circle is skipped when it lies straight between its neighbours.
  if (ws->heldPart == i) held = ws->heldPoint >= 100 ? ws->heldPoint - 99 : ws->heldPoint;
  for (int k = 0; k < Points(p); ++k) {
    if (k == held && RoadPointIsStraight(p, k)) continue;
    const RCT c = Square(p.x[k] - h, p.y[k] - v, half);
    xvt_dwin_draw_oval(win, &c);
  }
}

int RoadHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  if (!p) return -1;
  if (p->boundsRect.right <= p->boundsRect.left) {
    // Never drawn: the rectangles from the geometry.
    int h = 0, v = 0;
    ScrollOf(win, &h, &v);
    const RCT hit = RoadHitRect(*p);
    p->boundsRect = RCT{hit.top - v, hit.left - h, hit.bottom - v, hit.right - h};
  }
  // boundsRect is in window coordinates, so the point squares are shifted by the scroll as well.
  if (!xvt_rect_has_point(&p->boundsRect, pt)) return -1;
  int h = 0, v = 0;
  ScrollOf(win, &h, &v);
  const int half = RoadHalfWidth(*p);
  for (int k = 0; k < Points(*p); ++k) {
    const RCT q = Square(p->x[k] - h, p->y[k] - v, half);
    if (xvt_rect_has_point(&q, pt)) return k;
  }
  const int seg = RoadPathHit(win, i, pt);
  // Returns a point index on a point hit, 100 plus the segment on a path hit, else -1.
  return seg >= 0 ? 100 + seg : -1;
}

void RoadTick(WINDOW win, Workspace*, Part* parts, int count, int i, double) {
  Part& p = parts[i];
  const int out = RoadOutputPin(p);
  if (out < 0) return;
  // Recomputed on every tick and reported only when the output value changes.
  const double v = CarOnRoad(parts, count, i);
  if (p.term[out].value != v) {
    p.term[out].value = v;
    sim::Report(win, parts, count, i);
  }
}

void RoadPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const bool had = p.hasValue != 0;
  p.hasValue = 1;
  if (RoadShowsInput(p)) {
    // The input is read through sim::DriverValueOrZero. A change, or the first propagation,
    // repaints the road so its colour follows the input.
    const double v = sim::DriverValueOrZero(parts, p, 0);
    const bool changed = !(v == p.term[0].value);
    p.term[0].value = v;
    if (changed || !had) sim::Invalidate(win, p.boundsRect);
  }
  const int out = RoadOutputPin(p);
  if (out >= 0) {
    const double v = CarOnRoad(parts, count, i);
    const bool changed = p.term[out].value != v;
    p.term[out].value = v;
    // The output reports on a change or on the first propagation.
    if (changed || !had) sim::Report(win, parts, count, i);
  }
}

namespace {

// The dialog's copy of the settings; the part changes only after OK.
struct RoadDialogInfo {
  COLOR color;
  int speed, width;
  bool showInput, showOutput;
  int result;
};

int32_t RoadDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* info = static_cast<RoadDialogInfo*>(xvt_vobj_get_data(dlg));
  // Number checks and the OK, Cancel and Delete buttons are handled first, and when either claims
  // the event the handler stops there.
  if (!info || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kSpeed, true}, {kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &info->result))
    return 0;
  switch (ev->type) {
    case E_CREATE: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d", info->speed);
      xvt_vobj_set_title(xvt_win_get_ctl(dlg, kSpeed), buf);
      std::snprintf(buf, sizeof buf, "%d", info->width);
      xvt_vobj_set_title(xvt_win_get_ctl(dlg, kWidth), buf);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kShowInput), info->showInput);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kShowOutput), info->showOutput);
      display::MakeSwatch(dlg, kColorGroup, &info->color);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kShowInput:
          // Check boxes are flipped by hand, and the stored flag drives the shown state.
          info->showInput = !info->showInput;
          xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kShowInput), info->showInput);
          break;
        case kShowOutput:
          info->showOutput = !info->showOutput;
          xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kShowOutput), info->showOutput);
          break;
        case kSpeed: DialogWholeNumberField(dlg, kSpeed, &info->speed); break;
        case kWidth: DialogWholeNumberField(dlg, kWidth, &info->width); break;
        default: break;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

int RoadDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  RoadDialogInfo info{static_cast<COLOR>(p->colors[0]), static_cast<int>(p->setting), static_cast<int>(p->setting2),
                      RoadShowsInput(*p), RoadShowsOutput(*p), PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kRoadDialog, RoadDialogHandler, &info, &info.result);
  if (result == PART_DIALOG_DELETE) return 1;
  if (result != PART_DIALOG_OK) return 0;
  // Entries are clamped to 10..55 and 20..70, then saved as the defaults RoadCreate reads for new
  // roads.
  info.speed = std::clamp(info.speed, 10, 55);
  info.width = std::clamp(info.width, 20, 70);
  SettingsSetInt("ROAD_COLOR", static_cast<int>(info.color));
  SettingsSetInt("ROAD_SPEED_LIMIT", info.speed);
  SettingsSetInt("ROAD_WIDTH", info.width);
  SettingsSetInt("ROAD_SHOW_INPUT", info.showInput ? 1 : 0);
  SettingsSetInt("ROAD_SHOW_OUTPUT", info.showOutput ? 1 : 0);
  SettingsSave();
  ErasePart(win, i);
  p->colors[0] = static_cast<int32_t>(info.color);
  p->setting = info.speed;
  p->setting2 = info.width;
  RoadSetTerminals(*p, info.showInput, info.showOutput);
  // Terminal values are zeroed because the new layout can move the input and output between slots.
  p->term[0].value = p->term[1].value = 0.0;
  display::InvalidatePart(win, *p);
  return 1;
}

void RoadDescribe(WINDOW win, int i, char* line, int size) {
  const Part* p = display::PartOf(win, i);
  if (!p) return;
  // With i 3, name "Road" and limit 40, the line reads "3) Road  Speed Limit 40"; the speed is
  // truncated, not rounded.
  std::snprintf(line, static_cast<size_t>(size), "%d) %s  Speed Limit %d", i, p->name, static_cast<int>(p->setting));
}
