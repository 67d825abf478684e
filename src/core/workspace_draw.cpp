/*
 * Draws a workspace's parts into an off-screen pixmap and copies that to the window. A
 * per-workspace RedrawIndex sorts part bounds into grid cells, so a clipped redraw draws only the
 * parts that may meet the clip. The index is rebuilt when the parts array, the count or the scroll
 * changes, and is marked stale after unclipped draws and layout. Parts are drawn in four passes:
 * roads, then traffic, gate and barrier icons, then the other parts, then wires. During a build
 * animation, the part being built is drawn with its points moved along a path plus a pointer
 * marker; they are then restored and the position advances.
 */
#include "core/workspace_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_layout.h"
#include "core/workspace_palette.h"
#include "core/workspace_window.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kRoad = 63;
constexpr int kWire = 29;
constexpr int kTrafficIcon = 62;
constexpr int kGateIcon = 78;
constexpr int kBarrier = 64;
constexpr int kVehicle = 60;
constexpr int kAnalogCarIcon = 66;

// Grid of part bounds in window coordinates, rebuilt lazily.
struct RedrawIndex {
  // Snapshot of the workspace state the grid was built from; any difference forces a rebuild.
  const Part* parts = nullptr;
  int count = -1;
  int32_t hScroll = 0, vScroll = 0;
  // Set by unclipped draws and layout, since part bounds may have changed since the build.
  bool stale = true;
  // Origin is the top-left of all part bounds. The cell side starts at 128 and doubles until
  // neither side exceeds 256 cells.
  int32_t originX = 0, originY = 0, cell = 128, cols = 0, rows = 0;
  // Holds cols*rows+1 prefix sums: the parts of cell c are items[cellStart[c]] up to
  // items[cellStart[c+1]].
  std::vector<int32_t> cellStart;
  // A part whose bounds span several cells appears once in each of them.
  std::vector<int32_t> items;
  std::vector<int32_t> unknown;  // parts never laid out: always drawn
  std::vector<int32_t> moving;   // cars move on every tick: tested by their bounds of now
  // One byte per part, rewritten by each MarkCandidates call.
  std::vector<uint8_t> mark;
  // Scratch write cursor for each cell, used while filling items.
  std::vector<int32_t> fill;
};

// The map is heap-allocated and never freed, so it outlives static destruction. Entries are keyed
// by workspace address and removed by ForgetRedrawIndex.
std::unordered_map<const Workspace*, RedrawIndex>& Indexes() {
  static auto* map = new std::unordered_map<const Workspace*, RedrawIndex>();
  return *map;
}

// Zero or negative width or height; such parts count as never laid out.
bool EmptyRect(const RCT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The comparisons are strict, so rectangles that only touch along an edge do not meet.
bool Meets(const RCT& a, const RCT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Cars change their bounds on every tick without the index going stale.
bool MovesByItself(int type) { return type == kVehicle || type == kAnalogCarIcon; }

// A counting sort in two passes: first count each cell's parts, then place the part indices into
// their cells' ranges.
void BuildIndex(RedrawIndex& ix, const Workspace& ws) {
  ix.parts = ws.parts;
  ix.count = ws.partCount;
  ix.hScroll = ws.hScroll;
  ix.vScroll = ws.vScroll;
  ix.stale = false;
  ix.unknown.clear();
  ix.moving.clear();
  ix.items.clear();
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (int i = 0; i < ws.partCount; ++i) {
    const RCT& b = ws.parts[i].boundsRect;
    if (EmptyRect(b)) continue;
    minX = std::min(minX, b.left);
    minY = std::min(minY, b.top);
    maxX = std::max(maxX, b.right);
    maxY = std::max(maxY, b.bottom);
  }
  // No part has bounds, so there is no grid and every part is drawn on every redraw.
  if (minX > maxX) {
    ix.cols = ix.rows = 0;
    ix.cellStart.assign(1, 0);
    for (int i = 0; i < ws.partCount; ++i) ix.unknown.push_back(i);
    return;
  }
  constexpr int kMaxSide = 256;
  ix.cell = 128;
  while ((maxX - minX) / ix.cell + 1 > kMaxSide || (maxY - minY) / ix.cell + 1 > kMaxSide) ix.cell *= 2;
  ix.originX = minX;
  ix.originY = minY;
  ix.cols = (maxX - minX) / ix.cell + 1;
  ix.rows = (maxY - minY) / ix.cell + 1;
  ix.cellStart.assign(static_cast<size_t>(ix.cols) * static_cast<size_t>(ix.rows) + 1, 0);
  // Right and bottom are exclusive, hence the -1. With origin 0 and cell 128, left 130 and right
  // 300 span columns 1 to 2.
  auto span = [&](const RCT& b, int* c0, int* c1, int* r0, int* r1) {
    *c0 = (b.left - ix.originX) / ix.cell;
    *c1 = (b.right - 1 - ix.originX) / ix.cell;
    *r0 = (b.top - ix.originY) / ix.cell;
    *r1 = (b.bottom - 1 - ix.originY) / ix.cell;
  };
  for (int i = 0; i < ws.partCount; ++i) {
    const RCT& b = ws.parts[i].boundsRect;
    if (EmptyRect(b)) {
      ix.unknown.push_back(i);
      continue;
    }
    if (MovesByItself(ws.parts[i].type)) {
      ix.moving.push_back(i);
      continue;
    }
    int c0, c1, r0, r1;
    span(b, &c0, &c1, &r0, &r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++ix.cellStart[static_cast<size_t>(r * ix.cols + c) + 1];
  }
  for (size_t k = 1; k < ix.cellStart.size(); ++k) ix.cellStart[k] += ix.cellStart[k - 1];
  ix.items.assign(static_cast<size_t>(ix.cellStart.back()), 0);
  // Each cell's cursor starts at that cell's first slot in items.
  ix.fill.assign(ix.cellStart.begin(), ix.cellStart.end() - 1);
  std::vector<int32_t>& fill = ix.fill;
  for (int i = 0; i < ws.partCount; ++i) {
    const RCT& b = ws.parts[i].boundsRect;
    if (EmptyRect(b) || MovesByItself(ws.parts[i].type)) continue;
    int c0, c1, r0, r1;
    span(b, &c0, &c1, &r0, &r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ix.items[static_cast<size_t>(fill[static_cast<size_t>(r * ix.cols + c)]++)] = i;
  }
}

// Marks the parts that may meet clip; returns the index (valid until the
// next call for this workspace).
RedrawIndex& MarkCandidates(Workspace& ws, const RCT& clip) {
  // operator[] makes a fresh entry on first use, and its stale flag forces the first build.
  RedrawIndex& ix = Indexes()[&ws];
  if (ix.stale || ix.parts != ws.parts || ix.count != ws.partCount || ix.hScroll != ws.hScroll ||
      ix.vScroll != ws.vScroll)
    BuildIndex(ix, ws);
  ix.mark.assign(static_cast<size_t>(ws.partCount), 0);
  for (int32_t i : ix.unknown) ix.mark[static_cast<size_t>(i)] = 1;
  for (int32_t i : ix.moving)
    if (Meets(ws.parts[i].boundsRect, clip)) ix.mark[static_cast<size_t>(i)] = 1;
  if (ix.cols == 0) return ix;
  // Division truncates toward zero, so a clip edge left of the origin is pulled one cell lower
  // before the clamp. The upper bound may take one extra cell, which Meets filters out below.
  const int c0 = std::max(0, (clip.left - ix.originX) / ix.cell - (clip.left < ix.originX ? 1 : 0));
  const int c1 = std::min(ix.cols - 1, (clip.right - ix.originX) / ix.cell);
  const int r0 = std::max(0, (clip.top - ix.originY) / ix.cell - (clip.top < ix.originY ? 1 : 0));
  const int r1 = std::min(ix.rows - 1, (clip.bottom - ix.originY) / ix.cell);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const size_t cell = static_cast<size_t>(r * ix.cols + c);
      for (int32_t k = ix.cellStart[cell]; k < ix.cellStart[cell + 1]; ++k) {
        const int32_t i = ix.items[static_cast<size_t>(k)];
        // A part listed in several cells may be marked more than once, which does no harm.
        if (Meets(ws.parts[i].boundsRect, clip)) ix.mark[static_cast<size_t>(i)] = 1;
      }
    }
  return ix;
}

// Passes run in order, so the types of a later pass are painted over those of an earlier one.
bool PassHolds(int pass, int type) {
  switch (pass) {
    case 0: return type == kRoad;
    case 1: return type == kTrafficIcon || type == kGateIcon || type == kBarrier;
    case 2: return type != kRoad && type != kTrafficIcon && type != kGateIcon && type != kBarrier && type != kWire;
    default: return type == kWire;
  }
}

// The part's start and movement of the build animation.
struct AnimationPlan {
  // n is the point count, s the segment reached, j = s-1, m the number of lesson start points (0
  // for none), and t the fraction within segment s.
  int n = 0, s = 0, j = 0, m = 0;
  double t = 0.0;
  int32_t X[MAX_POINTS] = {}, Y[MAX_POINTS] = {};
  int32_t SX[MAX_POINTS] = {}, SY[MAX_POINTS] = {};
};

// t 0 gives from and t 1 gives to; from 10, to 30 and t 0.25 give 15.
int32_t Lerp(int32_t from, int32_t to, double t) {
  return SaturateToInt32(to * t + from * (1.0 - t));
}

void PlanAnimation(WINDOW win, const Workspace& ws, int i, AnimationPlan& a) {
  const Part& p = ws.parts[i];
  a.n = std::clamp(p.pointCount, 1, MAX_POINTS);
  for (int k = 0; k < a.n; ++k) {
    a.X[k] = p.x[k];
    a.Y[k] = p.y[k];
  }
  // The fraction of part i that is built: position 3.4 for part 3 gives f 0.4.
  const double f = ws.buildAnimationPosition - i;
  a.m = LessonPartStartPositions(win, i, a.SX, a.SY);
  if (a.n == 1) {
    a.t = f;
    if (a.m == 0) {
      // Without lesson start points, the single start point is shifted by the scroll offsets.
      a.SX[0] += ws.hScroll;
      a.SY[0] += ws.vScroll;
    }
    return;
  }
  // Example: n 4 and f 0.6 give nf 2.4, so s 2, t 0.4 and j 1.
  const double nf = a.n * f;
  a.s = std::clamp(static_cast<int>(nf), 0, a.n - 1);
  a.t = nf - a.s;
  a.j = a.s - 1;
  if (a.m == 0) {
    a.SX[0] += ws.hScroll;
    a.SY[0] += ws.vScroll;
  }
}

// Moves the part's points to their animated places; returns the pen point.
PNT ApplyAnimation(Part& p, const AnimationPlan& a) {
  const int n = a.n, s = a.s, j = a.j, m = a.m;
  const double t = a.t;
  // A one-point part moves whole from its start to its final place.
  if (n == 1) {
    p.x[0] = Lerp(a.SX[0], a.X[0], t);
    p.y[0] = Lerp(a.SY[0], a.Y[0], t);
    // PNT takes the vertical coordinate first.
    return PNT{p.y[0], p.x[0]};
  }
  // With lesson start points: in segment 0 the first point moves while the others wait at their
  // starts. In segment 1 the last point moves. In later segments, finished points are copied and
  // point j moves.
  if (m > 0) {
    if (s == 0) {
      p.pointCount = m;
      p.x[0] = Lerp(a.SX[0], a.X[0], t);
      p.y[0] = Lerp(a.SY[0], a.Y[0], t);
      for (int k = 1; k < m; ++k) p.x[k] = a.SX[k], p.y[k] = a.SY[k];
      return PNT{p.y[0], p.x[0]};
    }
    if (s == 1) {
      p.pointCount = m;
      p.x[0] = a.X[0];
      p.y[0] = a.Y[0];
      for (int k = 1; k < m - 1; ++k) p.x[k] = a.SX[k], p.y[k] = a.SY[k];
      p.x[m - 1] = Lerp(a.SX[m - 1], a.X[n - 1], t);
      p.y[m - 1] = Lerp(a.SY[m - 1], a.Y[n - 1], t);
      return PNT{p.y[m - 1], p.x[m - 1]};
    }
    for (int k = 0; k < j; ++k) p.x[k] = a.X[k], p.y[k] = a.Y[k];
    if (m <= s) {
      p.pointCount = s + 1;
      p.x[j] = Lerp(a.X[n - 1], a.X[j], t);
      p.y[j] = Lerp(a.Y[n - 1], a.Y[j], t);
      p.x[j + 1] = a.X[n - 1];
      p.y[j + 1] = a.Y[n - 1];
    } else {
      p.pointCount = m;
      p.x[j] = Lerp(a.SX[j], a.X[j], t);
      p.y[j] = Lerp(a.SY[j], a.Y[j], t);
      for (int k = j + 1; k < m - 1; ++k) p.x[k] = a.SX[k], p.y[k] = a.SY[k];
      p.x[m - 1] = a.X[n - 1];
      p.y[m - 1] = a.Y[n - 1];
    }
    return PNT{p.y[j], p.x[j]};
  }
  // Without start points, segment 0 moves a collapsed two-point shape from the start to the last
  // point. Segment 1 draws the first edge from the last point back to the first.
  if (s <= 1) {
    p.pointCount = 2;
    if (s == 0) {
      p.x[0] = p.x[1] = Lerp(a.SX[0], a.X[n - 1], t);
      p.y[0] = p.y[1] = Lerp(a.SY[0], a.Y[n - 1], t);
      return PNT{p.y[1], p.x[1]};
    }
    p.x[0] = a.X[n - 1];
    p.y[0] = a.Y[n - 1];
    p.x[1] = Lerp(a.X[n - 1], a.X[0], t);
    p.y[1] = Lerp(a.Y[n - 1], a.Y[0], t);
    return PNT{p.y[1], p.x[1]};
  }
  // In later segments, points are laid out in reverse from the last point, and point j grows out
  // of the midpoint between point n-j and point 0.
  p.pointCount = s + 1;
  for (int k = 0; k < j; ++k) p.x[k] = a.X[n - 1 - k], p.y[k] = a.Y[n - 1 - k];
  p.x[s] = a.X[0];
  p.y[s] = a.Y[0];
  const int32_t mx = (a.X[n - j] + a.X[0]) / 2, my = (a.Y[n - j] + a.Y[0]) / 2;
  p.x[j] = Lerp(mx, a.X[n - 1 - j], t);
  p.y[j] = Lerp(my, a.Y[n - 1 - j], t);
  return PNT{p.y[j], p.x[j]};
}

// Euclidean length rounded into int32; for example dx 3 and dy 4 give 5.
int32_t Length(int32_t dx, int32_t dy) {
  return SaturateToInt32(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

}  // namespace

// XOR mode lets an outline drawn a second time erase itself.
void SetDefaultTools(WINDOW drawable, bool xorMode) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  if (xorMode) ct.mode = M_XOR;
  xvt_dwin_set_draw_ctools(drawable, &ct);
}

void PointerMarkerPoints(int x, int y, PNT out[8]) {
  // The offsets are (x, y) pairs and the last point closes the shape at the tip.
  static constexpr int kOffsets[8][2] = {{0, 0}, {10, 10}, {6, 10}, {9, 17}, {7, 18}, {3, 11}, {0, 14}, {0, 0}};
  for (int k = 0; k < 8; ++k) out[k] = PNT{y + kOffsets[k][1], x + kOffsets[k][0]};
}

void DrawPointerMarker(WINDOW drawable, int x, int y) {
  SetDefaultTools(drawable, false);
  PNT pts[8];
  PointerMarkerPoints(x, y, pts);
  xvt_dwin_draw_polygon(drawable, pts, 8);
}

// Estimates the frames of the current animated part: 5 times its segment length times the point
// count, never below 5. Example: length 40 with 3 points gives D 120 and a result of 600.
int AnimatedPartDuration(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || ws->partCount == 0) return 5;
  const int i = std::clamp(static_cast<int>(ws->buildAnimationPosition), 0, ws->partCount - 1);
  AnimationPlan a;
  PlanAnimation(win, *ws, i, a);
  const int n = a.n, s = a.s, j = a.j, m = a.m;
  int32_t D = 0;
  if (n == 1) {
    D = Length(a.X[0] - a.SX[0], a.Y[0] - a.SY[0]);
  } else if (m > 0) {
    int32_t L;
    if (s == 0)
      L = Length(a.X[0] - a.SX[0], a.Y[0] - a.SY[0]);
    else if (s == 1)
      L = Length(a.X[n - 1] - a.SX[m - 1], a.Y[n - 1] - a.SY[m - 1]);
    else if (m <= s)
      L = Length(a.X[j] - a.SX[m - 1], a.Y[j] - a.SY[m - 1]);
    else
      L = Length(a.X[j] - a.SX[j], a.Y[j] - a.SY[j]);
    // With lesson start points, a segment counts at least a fifth of the animation period.
    L = std::max(L, ws->buildAnimationPeriod / 5);
    D = L * n;
  } else {
    int32_t L;
    if (s == 0)
      L = Length(a.X[n - 1] - a.SX[0], a.Y[n - 1] - a.SY[0]);
    else if (s == 1)
      L = Length(a.X[n - 1] - a.X[0], a.Y[n - 1] - a.Y[0]);
    else
      L = Length(a.X[n - 1 - j] - (a.X[n - j] + a.X[0]) / 2, a.Y[n - 1 - j] - (a.Y[n - j] + a.Y[0]) / 2);
    D = L * n;
  }
  return 5 * std::max(D, 1);
}

// The font is reset before every part, so each Draw starts from the same font.
void DrawPart(WINDOW drawable, int i, const RCT* clip) {
  Workspace* ws = WorkspaceOfWindow(drawable);
  if (!ws || i < 0 || i >= ws->partCount) return;
  xvt_dwin_set_font_family(drawable, "helvetica");
  xvt_dwin_set_font_size(drawable, 9);
  Part& p = ws->parts[i];
  if (p.type <= 0 || p.type >= PART_TYPE_COUNT) return;
  const PartDrawFn draw = PartClassOf(p.type).Draw;
  if (!ws->buildAnimationActive) {
    if (draw) draw(drawable, i, clip);
    return;
  }
  const double pos = ws->buildAnimationPosition;
  // Parts past the animation position are not drawn yet; earlier ones are drawn as usual.
  if (i > pos) return;
  if (i != static_cast<int>(pos)) {
    if (draw) draw(drawable, i, clip);
    return;
  }
  AnimationPlan a;
  PlanAnimation(drawable, *ws, i, a);
  // ApplyAnimation changes the part in place, so its points are saved here and restored after
  // drawing, leaving the model unchanged.
  const int32_t savedCount = p.pointCount;
  int32_t sx[MAX_POINTS], sy[MAX_POINTS];
  std::memcpy(sx, p.x, sizeof sx);
  std::memcpy(sy, p.y, sizeof sy);
  const PNT pen = ApplyAnimation(p, a);
  if (draw) draw(drawable, i, clip);
  DrawPointerMarker(drawable, pen.h - ws->hScroll, pen.v - ws->vScroll);
  p.pointCount = savedCount;
  std::memcpy(p.x, sx, sizeof sx);
  std::memcpy(p.y, sy, sizeof sy);
  // The advance is the period over the duration, so a longer path takes more frames. Example:
  // period 50 and duration 600 advance 1/12 of a part per draw.
  ws->buildAnimationPosition += static_cast<double>(ws->buildAnimationPeriod) / AnimatedPartDuration(drawable);
}

namespace {

// Parts in drawing order (layers, lesson steps); mark, when given, limits
// them to the candidates of a clip.
void DrawPartsInOrder(WINDOW drawable, Workspace* ws, bool full, const RCT* clip, const uint8_t* mark) {
  int first = 0;
  const LessonState& lesson = ws->lesson;
  // While a lesson is being built, parts before the first part of the current step's previous step
  // are skipped.
  if (lesson.lessonBuilding && lesson.currentStep > 0 && lesson.currentStep <= lesson.stepCount)
    first = std::clamp(WorkspaceLessonStepFirstPart(ws, lesson.currentStep - 1), 0, ws->partCount);
  const bool placing = ws->mouseMode == MOUSE_PLACING;
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = first; i < ws->partCount; ++i) {
      if (mark && !mark[i]) continue;
      const Part& p = ws->parts[i];
      if (!PassHolds(pass, p.type)) continue;
      if (full) {
        // While placing, selected parts are shown as XOR outlines rather than drawn.
        if (placing && p.selected) {
          SetDefaultTools(drawable, true);
          DrawPartOutline(drawable, p.type, i);
        } else {
          SetDefaultTools(drawable, false);
          DrawPart(drawable, i, clip);
        }
      } else {
        // A partial draw skips parts whose selected flag differs from their band mark, and in pass
        // 2 it skips parts anchored at either end.
        if (p.selected != p.bandMark) continue;
        if (pass == 2 && (p.startAnchored || p.endAnchored)) continue;
        DrawPart(drawable, i, clip);
      }
      // partCount is re-read on each pass, and this stops the loop if it has shrunk during a draw.
      if (i >= ws->partCount) break;
    }
  }
}

WINDOW WorkspacePixmap(WINDOW win, Workspace* ws) {
  // Made on first use, 16 pixels wider than the client area. The workspace is attached as the
  // pixmap's data, since drawing code is handed the pixmap.
  if (!ws->pixmap) {
    ws->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, ws->clientWidth + 16, ws->clientHeight, nullptr);
    if (ws->pixmap) xvt_vobj_set_data(ws->pixmap, ws);
  }
  return ws->pixmap;
}

}  // namespace

void DrawAllParts(WINDOW drawable, bool full, const RCT* clip) {
  Workspace* ws = WorkspaceOfWindow(drawable);
  if (!ws || ws->partCount <= 0) return;
  const uint8_t* mark = nullptr;
  // A clip limits drawing to the marked candidates. Without one, everything is drawn and the index
  // goes stale, as bounds may have moved.
  if (clip) mark = MarkCandidates(*ws, *clip).mark.data();
  DrawPartsInOrder(drawable, ws, full, clip, mark);
  if (!clip) Indexes()[ws].stale = true;
}

void LayOutWorkspace(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || ws->partCount <= 0) return;
  const WINDOW drawable = WorkspacePixmap(win, ws);
  if (!drawable) return;
  // Every part is drawn against a clip that meets no part: a Draw works out
  // its bounds and stops before painting. Terminals come from the Layout
  // slot; a type without one is drawn whole, as an unclipped redraw would.
  const RCT nowhere{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  // Types with a Layout slot are drawn against the empty clip first. The flags are then inverted,
  // and the other types are drawn unclipped.
  std::vector<uint8_t> laidOut(static_cast<size_t>(ws->partCount), 0);
  for (int i = 0; i < ws->partCount; ++i) laidOut[static_cast<size_t>(i)] = PartClassOf(ws->parts[i].type).Layout != nullptr;
  DrawPartsInOrder(drawable, ws, true, &nowhere, laidOut.data());
  for (uint8_t& m : laidOut) m = !m;
  DrawPartsInOrder(drawable, ws, true, nullptr, laidOut.data());
  // Runs after every part has been drawn once, so bounds are current.
  LayoutAllParts(win);
  Indexes()[ws].stale = true;
}

void DrawOpenedWorkspace(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  LayOutWorkspace(win);
  RCT visible;
  xvt_vobj_get_client_rect(win, &visible);
  // Widens the area to cover the pixmap's 16-pixel margin.
  visible.right += 16;  // the pixmap's margin
  RedrawWorkspace(win, true, &visible);
}

void RedrawWorkspace(WINDOW win, bool full, const RCT* clip) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  if (WorkspacePixmap(win, ws)) {
    xvt_dwin_clear(ws->pixmap, BackgroundColor);
    for (int i = 0; i < ws->partCount; ++i) {
      const int t = ws->parts[i].type;
      // If any road or vehicle family part exists, one border is drawn, inset from the canvas
      // edges and shifted by the scroll. The loop stops at the first such part.
      if (t == kVehicle || t == kTrafficIcon || t == kRoad || t == kBarrier || t == kAnalogCarIcon || t == kGateIcon) {
        DRAW_CTOOLS ct;
        xvt_app_get_default_ctools(&ct);
        ct.pen.color = VehicleBackgroundColor;
        ct.brush.pat = PAT_HOLLOW;
        xvt_dwin_set_draw_ctools(ws->pixmap, &ct);
        RCT border{50 - ws->vScroll, 30 - ws->hScroll, ws->canvasHeight - 50 - ws->vScroll,
                   ws->canvasWidth - 30 - ws->hScroll};
        xvt_dwin_draw_rect(ws->pixmap, &border);
        break;
      }
    }
    // While scrolling, other than in rubber-band mode, the cheaper partial draw is used.
    const bool effectiveFull = full && !(ws->scrolling && ws->mouseMode != MOUSE_RUBBER_BAND);
    DrawAllParts(ws->pixmap, effectiveFull, clip);
    RCT client;
    xvt_vobj_get_client_rect(win, &client);
    xvt_dwin_draw_pmap(win, ws->pixmap, &client, &client);
    const RCT& band = ws->rubberBand;
    // The rubber band is XORed onto the window after the pixmap copy, so it never enters the
    // pixmap.
    if (!ws->scrolling && (band.left != band.right || band.top != band.bottom)) {
      DRAW_CTOOLS ct;
      xvt_app_get_default_ctools(&ct);
      ct.mode = M_XOR;
      ct.brush.pat = PAT_HOLLOW;
      xvt_dwin_set_draw_ctools(win, &ct);
      xvt_dwin_draw_rect(win, &band);
      SetDefaultTools(win, false);
    }
  } else {
    // Without a pixmap, nothing is drawn here, but the views below are still refreshed.
    xvt_scr_beep();
  }
  const EngineServices& services = EngineServicesGet();
  // 2D views and the 3D view are refreshed after the workspace itself.
  if (services.RedrawWholeWindow)
    for (WINDOW view : ws->views2d)
      if (view) services.RedrawWholeWindow(view);
  if (services.Refresh3DView) services.Refresh3DView(win);
}

void DrawPartOutline(WINDOW drawable, int type, int i) {
  if (type < 1 || type >= PART_TYPE_COUNT) return;
  if (PartOutlineFn outline = PartClassOf(type).Outline) outline(drawable, i);
}

void ErasePart(WINDOW win, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || i < 0 || i >= ws->partCount) return;
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = BackgroundColor;
  ct.brush.color = BackgroundColor;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &ws->parts[i].boundsRect);
  SetDefaultTools(win, false);
}

// Has a side effect: it rebuilds the index if needed and rewrites its marks.
int RedrawCandidateCount(Workspace* ws, const RCT& rct) {
  if (!ws) return 0;
  const RedrawIndex& ix = MarkCandidates(*ws, rct);
  int n = 0;
  for (uint8_t m : ix.mark) n += m;
  return n;
}

void ForgetRedrawIndex(const Workspace* ws) { Indexes().erase(ws); }

int RedrawIndexCount() { return static_cast<int>(Indexes().size()); }

void ForgetRedrawIndexOfParts(const Part* parts) {
  if (!parts) return;
  // Marked, not erased: a redraw in progress may still hold its marks.
  for (auto& [ws, ix] : Indexes())
    if (ix.parts == parts) ix.stale = true;
}
