/*
 * Implements the wire part: a polyline of up to MAX_POINTS points stored in workspace coordinates,
 * drawn as an insulation stroke with a conductor stroke over it whose colour follows the value
 * driving the wire, plus a terminal circle at each end. Points become window coordinates by
 * subtracting the scroll origin. WireBounds and LayoutTerminals recompute the rectangles that hit
 * testing, band selection and clipping read, and drawing refreshes them first. Editing helpers
 * remove nearly straight corners, straighten a wire and split it at the popup point. WireDialog
 * edits colour and sizes and saves them as the defaults for new wires.
 */
#include "core/wire.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_mouse.h"
#include "support/color_settings.h"
#include "support/body_draw.h"
#include "support/geometry.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "support/value_colors.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kRoadType = 63;

Workspace* Ws(WINDOW win) { return PartWorkspaceOf(win); }
Part* PartOf(WINDOW win, int i) { return PartOfWindow(win, i); }

// A pointCount below 0 or above MAX_POINTS is clamped, so loops never index past the x and y
// arrays.
int PointCount(const Part& p) { return std::clamp(p.pointCount, 0, MAX_POINTS); }

// PNT is {v, h}: y maps to v and x to h. For example, x 150 and y 80 with hScroll 100 and vScroll
// 20 gives v 60, h 50.
PNT WindowPoint(const Workspace& ws, const Part& p, int k) {
  return PNT{p.y[k] - ws.vScroll, p.x[k] - ws.hScroll};
}

// A box reaching half pixels out from c in each direction; half 5 gives a box 10 wide and 10 tall.
RCT Square(PNT c, int half) { return RCT{c.v - half, c.h - half, c.v + half, c.h + half}; }

// Counts points on all four edges as inside.
bool HoldsInclusive(const RCT& r, PNT p) {
  return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

// Both sizes 0 would make the wire invisible: it is shown and edited as 2/2.
void FixSizes(Part& p) {
  // The fix is written into the part itself, so it persists after the first draw.
  if (p.choice + p.choice2 < 1) p.choice = p.choice2 = 2;
}

// The box over all points in window coordinates, grown by 6 so the stroke and the end circles fall
// inside. boundsRect and bodyRect get the same box, which WireHitTest and WireInBand use as their
// first reject.
void WireBounds(const Workspace& ws, Part& p) {
  const int n = PointCount(p);
  if (n == 0) return;
  PNT a = WindowPoint(ws, p, 0);
  RCT r{a.v, a.h, a.v, a.h};
  for (int k = 1; k < n; ++k) {
    PNT q = WindowPoint(ws, p, k);
    r.top = std::min(r.top, q.v);
    r.bottom = std::max(r.bottom, q.v);
    r.left = std::min(r.left, q.h);
    r.right = std::max(r.right, q.h);
  }
  InflateRect(&r, 6);
  p.boundsRect = r;
  p.bodyRect = r;
}

// Only the first and last points get terminals, pins 0 and 1, whatever the point count.
void LayoutTerminals(const Workspace& ws, Part& p) {
  const int n = PointCount(p);
  if (n == 0) return;
  p.pinRect[0] = Square(WindowPoint(ws, p, 0), 5);
  p.pinRect[1] = Square(WindowPoint(ws, p, n - 1), 5);
}

void Polyline(WINDOW win, const Workspace& ws, const Part& p) {
  PNT pts[MAX_POINTS];
  const int n = PointCount(p);
  for (int k = 0; k < n; ++k) pts[k] = WindowPoint(ws, p, k);
  xvt_dwin_draw_polyline(win, pts, n);
}

// Marks only the bend points, indices 1 to n-2; a two-point wire gets none.
void InnerCircles(WINDOW win, const Workspace& ws, const Part& p, int radius) {
  const int n = PointCount(p);
  for (int k = 1; k < n - 1; ++k) {
    RCT r = Square(WindowPoint(ws, p, k), radius);
    xvt_dwin_draw_oval(win, &r);
  }
}

// Adapters to the part class's slot signatures; the extra arguments are ignored.
void DescribeSlot(WINDOW win, int i, int, PNT, char* buf, int size) { WireDescribe(win, i, buf, size); }
void CreateSlot(WINDOW win, int) { WireCreate(win); }

struct WireDialogState {
  COLOR color;
  int insulation;
  int conductor;
  bool isNew;
  int result;  // 1 OK, 2 Cancel, 3 Delete
  WINDOW swatch;
};

// Control 21 is the insulation "0" radio and 11 the conductor "0" radio. Each is enabled only
// while the other size is nonzero, so the dialog cannot set both sizes to zero.
void EnableZeroRadios(WINDOW win, const WireDialogState& s) {
  if (WINDOW c = xvt_win_get_ctl(win, 21)) xvt_vobj_set_enabled(c, s.conductor != 0);
  if (WINDOW c = xvt_win_get_ctl(win, 11)) xvt_vobj_set_enabled(c, s.insulation != 0);
}

// The group is the seven consecutive ids from first; a value outside 0..6 or a missing control
// checks nothing.
void CheckRadio(WINDOW win, int first, int value) {
  WINDOW group[7];
  for (int k = 0; k < 7; ++k) group[k] = xvt_win_get_ctl(win, first + k);
  if (value >= 0 && value < 7 && group[value]) xvt_ctl_check_radio_button(group[value], group, 7);
}

// Registers the dialog layout during static initialisation; WireDialog opens it by
// WIRE_SETTINGS_RESOURCE.
[[maybe_unused]] const bool kWireDialogResource = [] {
  using namespace xres;
  static const Ctl ctls[] = {
      Text(10, "Conductor Size:"),
      Radio(11, "0").NewGroup(), Radio(12, "1").SameRow(), Radio(13, "2").SameRow(), Radio(14, "3").SameRow(),
      Radio(15, "4").SameRow(), Radio(16, "5").SameRow(), Radio(17, "6").SameRow(),
      Text(20, "Insulation Size:"),
      Radio(21, "0").NewGroup(), Radio(22, "1").SameRow(), Radio(23, "2").SameRow(), Radio(24, "3").SameRow(),
      Radio(25, "4").SameRow(), Radio(26, "5").SameRow(), Radio(27, "6").SameRow(),
      Text(30, "Insulation Color:"),
      Group(35, "Color").Size(120, 60),
      DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete")};
  return XvtResAddWindow(WIRE_SETTINGS_RESOURCE, "Wire Settings", ctls);
}();

}  // namespace

// With no conductor the stroke is the insulation size alone; otherwise it is the conductor plus
// the insulation on both sides. For example, insulation 1 and conductor 2 give 4.
int WirePenWidth(int insulation, int conductor) {
  return conductor < 1 ? insulation : conductor + 2 * insulation;
}

void WireCreate(WINDOW win) { WireCreateNamed(win, "Wire "); }

void WireCreateNamed(WINDOW win, const char* name) {
  // A negative index means no part was appended. Otherwise the wire starts as a horizontal segment
  // 100 units long from its first point, with colour and sizes from the saved settings (defaults
  // black, 1 and 2).
  const int n = PartAppend(win, WIRE_TYPE, name);
  if (n < 0) return;
  Part& p = Ws(win)->parts[n];
  p.x[1] = p.x[0] + 100;
  p.y[1] = p.y[0];
  p.pointCount = 2;
  p.terminalCount = 2;
  p.colors[0] = static_cast<int32_t>(SettingsGetInt("WIRE_COLOR", static_cast<int>(COLOR_BLACK)));
  p.choice = SettingsGetInt("WIRE_INSULATION_SIZE", 1);
  p.choice2 = SettingsGetInt("WIRE_CONDUCTOR_SIZE", 2);
  PartFinishCreate(win);
}

// Only the terminals are laid out here; the bounds are recomputed on each WireDraw.
void WireLayout(WINDOW win, int part) {
  Workspace* ws = Ws(win);
  if (Part* p = PartOf(win, part)) LayoutTerminals(*ws, *p);
}

void WirePointRect(WINDOW win, int part, int k, RCT* r) {
  Workspace* ws = Ws(win);
  Part* p = PartOf(win, part);
  if (!p || !r || k < 0 || k >= MAX_POINTS) return;
  *r = Square(WindowPoint(*ws, *p, k), 5);
}

void WireDraw(WINDOW win, int part, const RCT* clip) {
  Workspace* ws = Ws(win);
  Part* pp = PartOf(win, part);
  if (!pp || PointCount(*pp) < 1) return;
  Part& p = *pp;
  // Bounds and sizes are refreshed before the clip test, so the test sees the current points.
  WireBounds(*ws, p);
  FixSizes(p);
  if (clip && !xvt_rect_intersect(nullptr, clip, &p.boundsRect)) return;
  // Highlighted when exactly one of selected and bandMark is set.
  const bool highlighted = p.selected != p.bandMark;
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.pat = PAT_HOLLOW;
  // The insulation stroke goes first, at the combined width (2 wider when highlighted) in the wire
  // colour or the short-circuit colour. The conductor is drawn over it, leaving the insulation
  // showing as a border on each side.
  if (p.choice != 0) {
    ct.pen.color = p.shorted ? ShortCircuitColor : static_cast<COLOR>(p.colors[0]);
    ct.pen.width = static_cast<int16_t>(WirePenWidth(p.choice, p.choice2) + (highlighted ? 2 : 0));
    xvt_dwin_set_draw_ctools(win, &ct);
    Polyline(win, *ws, p);
    if (highlighted) InnerCircles(win, *ws, p, 4);
  }
  if (p.choice2 != 0) {
    COLOR color;
    // Without a value both terminal values are zeroed. The conductor is black when there is no
    // insulation and UnusedPartColor otherwise.
    if (!p.hasValue) {
      p.term[0].value = p.term[1].value = 0.0;
      color = p.choice == 0 ? COLOR_BLACK : UnusedPartColor;
    } else if (p.shorted) {
      color = ShortCircuitColor;
    } else {
      // The value comes from the driver of terminal 0, or else of terminal 1, and is copied into
      // both terminals. A driver index or pin out of range keeps terminal 0's stored value.
      const int d = p.term[0].driverPart >= 0 ? p.term[0].driverPart : p.term[1].driverPart;
      const int pin = p.term[0].driverPart >= 0 ? p.term[0].driverPin : p.term[1].driverPin;
      double v = p.term[0].value;
      if (d >= 0 && d < ws->partCount && pin >= 0 && pin < MAX_TERMINALS) v = ws->parts[d].term[pin].value;
      p.term[0].value = p.term[1].value = v;
      color = ValueToColor(v);
    }
    ct.pen.color = color;
    // A bare conductor, with insulation 0, carries the highlight widening itself.
    ct.pen.width = static_cast<int16_t>(p.choice2 + (p.choice == 0 && highlighted ? 2 : 0));
    xvt_dwin_set_draw_ctools(win, &ct);
    Polyline(win, *ws, p);
  }
  // The tools are reset to the defaults before the terminals are drawn, so the circles do not take
  // the wire's pen; highlighted terminals get width 3.
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = TerminalColor;
  if (highlighted) ct.pen.width = 3;
  xvt_dwin_set_draw_ctools(win, &ct);
  LayoutTerminals(*ws, p);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  xvt_dwin_draw_oval(win, &p.pinRect[1]);
  SetDefaultTools(win, false);
}

void WireOutline(WINDOW win, int part) {
  Workspace* ws = Ws(win);
  Part* pp = PartOf(win, part);
  if (!pp || PointCount(*pp) < 1) return;
  Part& p = *pp;
  // While this wire is being placed with a point past the first held, only the far terminal is
  // outlined.
  if (ws->mouseMode == MOUSE_PLACING && ws->heldPart == part && ws->heldPoint >= 1) {
    LayoutTerminals(*ws, p);
    xvt_dwin_draw_oval(win, &p.pinRect[1]);
    return;
  }
  Polyline(win, *ws, p);
  InnerCircles(win, *ws, p, 3);
  LayoutTerminals(*ws, p);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  xvt_dwin_draw_oval(win, &p.pinRect[1]);
}

// A point hits when it lies in the segment's box grown by 5. Axis-aligned segments accept anything
// in that box; others also need a distance below 5. For example, a segment from (h 10, v 20) to (h
// 50, v 20) is hit at (h 30, v 24).
bool WireSegmentHit(WINDOW win, int part, int a, int b, PNT pt) {
  Workspace* ws = Ws(win);
  Part* p = PartOf(win, part);
  if (!p || a < 0 || b < 0 || a >= MAX_POINTS || b >= MAX_POINTS) return false;
  const PNT pa = WindowPoint(*ws, *p, a), pb = WindowPoint(*ws, *p, b);
  RCT box{std::min(pa.v, pb.v), std::min(pa.h, pb.h), std::max(pa.v, pb.v), std::max(pa.h, pb.h)};
  InflateRect(&box, 5);
  if (!xvt_rect_has_point(&box, pt)) return false;
  if (pa.h == pb.h || pa.v == pb.v) return true;
  return DistanceToSegment(pt.h, pt.v, pa.h, pa.v, pb.h, pb.v) < 5.0;
}

// Returns the index of the point whose square holds pt, else 100 plus the index of the segment
// hit, else -1. Points are tried first, so ends and bends win over segments. The boundsRect reject
// uses the bounds from the last draw.
int WireHitTest(WINDOW win, int part, PNT pt) {
  Part* p = PartOf(win, part);
  if (!p || !xvt_rect_has_point(&p->boundsRect, pt)) return -1;
  const int n = PointCount(*p);
  for (int k = 0; k < n; ++k) {
    RCT r;
    WirePointRect(win, part, k, &r);
    if (xvt_rect_has_point(&r, pt)) return k;
  }
  for (int s = 0; s + 1 < n; ++s)
    if (WireSegmentHit(win, part, s, s + 1, pt)) return 100 + s;
  return -1;
}

void WireDescribe(WINDOW win, int part, char* out, int size) {
  Part* p = PartOf(win, part);
  if (!p || !out || size <= 0) return;
  // The wire counts as not connected only when neither terminal has a driver; otherwise the first
  // terminal that has one is described.
  if (p->term[0].driverPart == -1 && p->term[1].driverPart == -1) {
    std::snprintf(out, static_cast<size_t>(size), "%d) %s  not connected.", part, p->name);
    return;
  }
  DescribePinValue(win, part, p->term[0].driverPart != -1 ? 0 : 1, true, "Wire ", out, size, true);
}

void WirePropagate(WINDOW win, Part* parts, int, int part) {
  GetInputValue(parts, part, 0);
  // Only an output change triggers a repaint, and only when there is a window; a null win runs the
  // wire without drawing.
  if (OutputChanged(parts, part, 0) && win) xvt_dwin_invalidate_rect(win, &parts[part].boundsRect);
}

// An interior point counts as straight when it lies in its neighbours' box grown by 3 times the
// insulation size and closer to their joining line than the pen width. For example, with a at
// (0,0), b at (100,0), c at (50,2), insulation 1 and conductor 2: the width is 4 and the distance
// is 2, so c is straight.
bool WireCornerIsStraight(WINDOW win, int part, int k) {
  Workspace* ws = Ws(win);
  Part* p = PartOf(win, part);
  if (!p || k < 1 || k >= PointCount(*p) - 1) return false;
  const PNT a = WindowPoint(*ws, *p, k - 1), b = WindowPoint(*ws, *p, k + 1), c = WindowPoint(*ws, *p, k);
  RCT box{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
  InflateRect(&box, 3 * p->choice);
  if (!HoldsInclusive(box, c)) return false;
  return DistanceToSegment(c.h, c.v, a.h, a.v, b.h, b.v) < WirePenWidth(p->choice, p->choice2);
}

// Later points shift down by one; a k out of range changes nothing.
void WireRemovePoint(Part* parts, int part, int k) {
  Part& p = parts[part];
  const int n = PointCount(p);
  if (k < 0 || k >= n) return;
  for (int m = k; m + 1 < n; ++m) {
    p.x[m] = p.x[m + 1];
    p.y[m] = p.y[m + 1];
  }
  p.pointCount = n - 1;
}

// After point k moved: at an end, only the neighbouring corner is checked. In the middle, k and
// then k-1 are checked, and removed counts how many points before the old k+1 went. With points
// 0..4 and k 2, removing both 2 and 1 leaves [0,3,4], and j 0 makes j+1 point at the old point 3.
bool WireRemoveStraightCorners(WINDOW win, int part, int k) {
  Workspace* ws = Ws(win);
  Part* p = PartOf(win, part);
  if (!p || PointCount(*p) < 3) return false;
  const int last = PointCount(*p) - 1;
  if (k == 0) {
    if (!WireCornerIsStraight(win, part, 1)) return false;
    WireRemovePoint(ws->parts, part, 1);
    return true;
  }
  if (k == last) {
    if (!WireCornerIsStraight(win, part, k - 1)) return false;
    WireRemovePoint(ws->parts, part, k - 1);
    return true;
  }
  if (k < 0 || k > last) return false;
  int removed = 0;
  if (WireCornerIsStraight(win, part, k)) {
    WireRemovePoint(ws->parts, part, k);
    removed = 1;
  }
  if (k > 1 && WireCornerIsStraight(win, part, k - 1)) {
    WireRemovePoint(ws->parts, part, k - 1);
    removed = removed ? 2 : 1;
  }
  const int j = k - removed;
  if (j + 1 >= 1 && j + 1 < PointCount(*p) - 1 && WireCornerIsStraight(win, part, j + 1)) {
    WireRemovePoint(ws->parts, part, j + 1);
    return true;
  }
  return removed > 0;
}

// Keeps the first and last points only; it applies to wires and to type kRoadType.
bool WireStraighten(WINDOW win, int part) {
  Part* p = PartOf(win, part);
  if (!p || (p->type != WIRE_TYPE && p->type != kRoadType) || PointCount(*p) <= 2) return false;
  const int last = PointCount(*p) - 1;
  p->x[1] = p->x[last];
  p->y[1] = p->y[last];
  p->pointCount = 2;
  return true;
}

bool WireSplit(WINDOW win, int part) {
  Workspace* ws = Ws(win);
  Part* p = PartOf(win, part);
  if (!p || p->type != WIRE_TYPE) return false;
  const PNT at = MousePopupPoint();
  const int n = PointCount(*p);
  RCT r;
  WirePointRect(win, part, 0, &r);
  if (xvt_rect_has_point(&r, at)) return false;
  WirePointRect(win, part, n - 1, &r);
  if (xvt_rect_has_point(&r, at)) return false;
  int s = -1;
  for (int k = 0; k + 1 < n; ++k)
    if (WireSegmentHit(win, part, k, k + 1, at)) {
      s = k;
      break;
    }
  if (s < 0) return false;
  // old and neo are read from ws->parts after the append rather than through the p taken before
  // it; the new wire is the last part.
  WireCreate(win);
  Part& old = ws->parts[part];
  const int added = ws->partCount - 1;
  Part& neo = ws->parts[added];
  // The popup point is turned back into workspace coordinates. On a horizontal or vertical segment
  // it is snapped onto the segment's line so both halves stay aligned.
  PNT P{at.v + ws->vScroll, at.h + ws->hScroll};
  if (old.x[s] == old.x[s + 1]) P.h = old.x[s];
  if (old.y[s] == old.y[s + 1]) P.v = old.y[s];
  neo.x[0] = P.h;
  neo.y[0] = P.v;
  int m = 1;
  for (int k = s + 1; k < n; ++k, ++m) {
    neo.x[m] = old.x[k];
    neo.y[m] = old.y[k];
  }
  neo.pointCount = m;
  // The split ends with the mouse idle and no part held.
  ws->mouseMode = MOUSE_IDLE;
  ws->heldPart = -1;
  old.x[s + 1] = P.h;
  old.y[s + 1] = P.v;
  old.pointCount = s + 2;
  // The new half copies selection, value state and the drivers of both terminals from the old
  // wire.
  neo.selected = old.selected;
  neo.hasValue = old.hasValue;
  for (int t = 0; t < 2; ++t) {
    neo.term[t].driven = old.term[t].driven;
    neo.term[t].driverPart = old.term[t].driverPart;
    neo.term[t].driverPin = old.term[t].driverPin;
  }
  return true;
}

// After the bodyRect reject, the wire is in the band only if some point square meets it; a segment
// crossing the band between points does not count.
bool WireInBand(WINDOW win, int part) {
  Workspace* ws = Ws(win);
  Part* p = PartOf(win, part);
  if (!p || !xvt_rect_intersect(nullptr, &ws->rubberBand, &p->bodyRect)) return false;
  for (int k = 0; k < PointCount(*p); ++k) {
    RCT r;
    WirePointRect(win, part, k, &r);
    if (xvt_rect_intersect(nullptr, &r, &ws->rubberBand)) return true;
  }
  return false;
}

namespace {

int32_t SwatchProc(WINDOW win, EVENT* e) { return ColorSwatchHandler(win, e); }

}  // namespace

int32_t WireDialogHandler(WINDOW win, EVENT* ev) {
  auto* s = static_cast<WireDialogState*>(xvt_vobj_get_data(win));
  if (!s) xvt_dm_post_fatal_exit("WireDialogHandler: no dialog record");
  // OK, Cancel and Delete are taken by PartDialogButtonEvent, which sets result; other events fall
  // through.
  if (PartDialogButtonEvent(win, ev, &s->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      CheckRadio(win, 11, s->conductor);
      CheckRadio(win, 21, s->insulation);
      EnableZeroRadios(win, *s);
      // A new wire has nothing to delete, so the Delete button is hidden.
      if (s->isNew)
        if (WINDOW del = xvt_win_get_ctl(win, 3)) xvt_vobj_set_visible(del, false);
      // The swatch is a borderless child inset in the Color group, 20 from the top and 10 from the
      // other sides. ColorSwatchHandler gets a pointer to s->color and edits it in place.
      if (WINDOW group = xvt_win_get_ctl(win, 35)) {
        RCT r;
        xvt_vobj_get_outer_rect(group, &r);
        r.top += 20;
        r.left += 10;
        r.right -= 10;
        r.bottom -= 10;
        s->swatch = xvt_win_create(W_NO_BORDER, &r, "", 0, win, 0, EM_ALL, SwatchProc, &s->color);
      }
      break;
    }
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR)));
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      // Radio ids map to sizes by offset: 11..17 give conductor 0..6 and 21..27 give insulation
      // 0..6, so id 14 gives conductor 3.
      if (id >= 11 && id <= 17) {
        s->conductor = id - 11;
        CheckRadio(win, 11, s->conductor);
        EnableZeroRadios(win, *s);
      } else if (id >= 21 && id <= 27) {
        s->insulation = id - 21;
        CheckRadio(win, 21, s->insulation);
        EnableZeroRadios(win, *s);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

// A part below 0 means a new wire, which starts from the saved defaults; otherwise the part's own
// values are used. Returns 1 on OK or Delete and 0 on Cancel or a missing workspace or part.
int WireDialog(WINDOW win, int part) {
  Workspace* ws = Ws(win);
  if (!ws) return 0;
  WireDialogState s{};
  s.isNew = part < 0;
  s.swatch = nullptr;
  if (s.isNew) {
    s.color = static_cast<COLOR>(SettingsGetInt("WIRE_COLOR", static_cast<int>(COLOR_BLACK)));
    s.insulation = SettingsGetInt("WIRE_INSULATION_SIZE", 1);
    s.conductor = SettingsGetInt("WIRE_CONDUCTOR_SIZE", 2);
  } else {
    Part* p = PartOf(win, part);
    if (!p) return 0;
    s.color = static_cast<COLOR>(p->colors[0]);
    s.insulation = p->choice;
    s.conductor = p->choice2;
  }
  // The same 2/2 rule as FixSizes, then a clamp to the 0..6 range the radios offer.
  if (s.insulation + s.conductor < 1) s.insulation = s.conductor = 2;
  s.insulation = std::clamp(s.insulation, 0, 6);
  s.conductor = std::clamp(s.conductor, 0, 6);
  s.result = 2;
  xvt_win_create_res(WIRE_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, WireDialogHandler, &s);
  if (s.result == 3) {
    // Delete on a new wire creates nothing but still returns 1.
    if (!s.isNew) DeletePart(win, part);
    return 1;
  }
  if (s.result != 1) return 0;
  // On OK the chosen values become the saved defaults, even when an existing wire was edited.
  SettingsSetInt("WIRE_COLOR", static_cast<int>(s.color));
  SettingsSetInt("WIRE_INSULATION_SIZE", s.insulation);
  SettingsSetInt("WIRE_CONDUCTOR_SIZE", s.conductor);
  SettingsSave();
  if (s.isNew) {
    WireCreateNamed(win, "Wire ");
    return 1;
  }
  // The old drawing is erased before the fields change, then the wire is redrawn with the new
  // sizes.
  ErasePart(win, part);
  Part& p = ws->parts[part];
  p.colors[0] = static_cast<int32_t>(s.color);
  p.choice = s.insulation;
  p.choice2 = s.conductor;
  DrawPart(win, part, nullptr);
  return 1;
}

void RegisterWireParts() {
  // The class and its row table are function statics, so the pointer handed to RegisterPartFamily
  // stays valid for the life of the program.
  static const PartClass wire = [] {
    PartClass c;
    c.Draw = WireDraw;
    c.Layout = WireLayout;
    c.Dialog = WireDialog;
    c.Outline = WireOutline;
    c.Create = CreateSlot;
    c.HitTest = WireHitTest;
    c.Propagate = WirePropagate;
    c.Describe = DescribeSlot;
    c.button = 401;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{WIRE_TYPE, &wire}};
  RegisterPartFamily(rows);
}
