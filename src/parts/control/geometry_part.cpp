/*
 * A Geometry part draws a square chart with up to GEOMETRY_MAX_KNOBS draggable points, and sends
 * each point's X and Y out on a pair of output terminals, X on the even terminal and Y on the odd
 * one. The points live in p.doubles, scaled so that the range in p.setting spans the chart's
 * half-size in pixels from GeometryChartSize. GeometryMouse moves the held point, redraws the grid
 * and symbols, then calls GeometryPropagate, which copies doubles into the terminal values and
 * pushes any change on. The settings dialog edits range, size, point count, drawing style and
 * colour, and stores them as defaults for new parts; terminalCount is always twice the point
 * count.
 */
#include "parts/control/geometry_part.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"

namespace {

constexpr int kOk = 10, kCancel = 11, kDelete = 12, kRange = 21, kSize = 31, kKnobs = 41, kStyle = 51,
              kColorGroup = 61;
// Body fill used when an output is connected and the part is not shorted.
constexpr COLOR kCyan = 0x0000FFFFu;
// The style is p->choice. Styles 0, 3 and 6 draw circles and 1, 4 and 7 draw dots. Styles 2–8 join
// consecutive points, 5–7 also close the polygon, 8 puts arrows along the path, and 9 and 10 draw
// arrows from or to the centre.
constexpr int kStyles = 11;
constexpr const char* kStyleNames[kStyles] = {"Circles",        "Dots",
                                              "Lines",          "Lines & Circles",
                                              "Lines & Dots",   "Polygon",
                                              "Poly & Circles", "Poly & Dots",
                                              "Connected Arrows", "Arrows from Center",
                                              "Arrows to Center"};
constexpr const char* kKnobNames[GEOMETRY_MAX_KNOBS] = {"1", "2", "3", "4", "5", "6", "7", "8"};
// More grid lines than this are not drawn (a damaged range or size).
constexpr double kMostGridLines = 2000.0;

XVT_RES_WINDOW(GEOMETRY_DIALOG, "Geometry Settings", Text(20, "Chart Range:"), Edit(kRange).W(90),
               Text(30, "Chart Size:"), Combo(kSize).W(90), Text(40, "Symbols:"), ListButton(kKnobs).W(90),
               Text(50, "Drawing:"), ListButton(kStyle).W(140), Text(60, "Symbol Color:"),
               Group(kColorGroup, "Color").Size(90, 56), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// Filling is true while E_CREATE loads the controls, so the control events fired by that loading
// are ignored.
struct GeometryDialogRecord {
  double range;
  int size;
  int knobs;
  int style;
  COLOR color;
  bool isExisting;
  bool filling;
  int result;
};

// Half the terminal count, clamped, so a count of 0 still gives one point.
int Knobs(const Part& p) { return std::clamp(p.terminalCount / 2, 1, GEOMETRY_MAX_KNOBS); }
int Style(const Part& p) { return std::clamp(p.choice, 0, kStyles - 1); }

// The body reaches s+40 pixels around the centre. The bounds are one pixel wider, plus 10 more on
// the right where the pins sit, from x+s+40 to x+s+50.
void SetRects(Part& p, int x, int y) {
  const int s = GeometryChartSize(p);
  p.bodyRect = RCT{y - s - 40, x - s - 40, y + s + 40, x + s + 40};
  p.boundsRect = RCT{y - s - 41, x - s - 41, y + s + 41, x + s + 51};
}

RCT ChartRect(int s, int x, int y) { return RCT{y - s, x - s, y + s, x + s}; }

PNT At(int x, int y, PNT offset) {
  return PNT{static_cast<int16_t>(y + offset.v), static_cast<int16_t>(x + offset.h)};
}

// Starts from the default tools, so only pen width, colours and fill pattern differ; a hollow
// brush draws outlines only.
void Tools(WINDOW win, int penWidth, COLOR pen, COLOR brush, bool solid) {
  DRAW_CTOOLS t;
  xvt_app_get_default_ctools(&t);
  t.pen.width = static_cast<int16_t>(penWidth);
  t.pen.color = pen;
  t.brush.color = brush;
  t.brush.pat = solid ? PAT_SOLID : PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &t);
}

void Line(WINDOW win, PNT a, PNT b) {
  xvt_dwin_draw_set_pos(win, a);
  xvt_dwin_draw_line(win, b);
}

void Square(WINDOW win, PNT c, int half) {
  const RCT r{static_cast<int16_t>(c.v - half), static_cast<int16_t>(c.h - half),
              static_cast<int16_t>(c.v + half + 1), static_cast<int16_t>(c.h + half + 1)};
  xvt_dwin_draw_rect(win, &r);
}

// True when the two points are within 2 pixels on both axes; used to mark coinciding points with a
// square.
bool Near(PNT a, PNT b) { return std::abs(a.h - b.h) < 3 && std::abs(a.v - b.v) < 3; }

// The pin column takes about 48 pixels per point, and the chart is 2*size tall, so 24*knobs must
// stay below size. For example, 8 points need a size of at least 193. A range that is zero,
// negative or NaN also fails.
bool Valid(const GeometryDialogRecord& r) { return 24 * r.knobs < r.size && r.range > 0.0; }

void ReadRange(WINDOW dlg, GeometryDialogRecord& r) { DialogNumberField(dlg, kRange, &r.range); }

int32_t GeometryDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<GeometryDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kRange, false}, {kSize, true}})) return 0;
  switch (ev->type) {
    case E_CREATE: {
      r->filling = true;
      char text[40];
      PartFormat(text, sizeof text, "%g", r->range);
      DialogSetText(dlg, kRange, text);
      FillSizeCombo(xvt_win_get_ctl(dlg, kSize), r->size);
      display::FillList(dlg, kKnobs, kKnobNames, GEOMETRY_MAX_KNOBS, r->knobs - 1);
      display::FillList(dlg, kStyle, kStyleNames, kStyles, r->style);
      display::MakeSwatch(dlg, kColorGroup, &r->color);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), r->isExisting);
      DialogSelectField(dlg, kRange);
      r->filling = false;
      return 0;
    }
    case E_CHAR:
      // Enter first reads the range and is swallowed while the range is not positive, so the
      // dialog cannot close on a bad value.
      if (ev->v.chr.ch == K_ENTER) {
        ReadRange(dlg, *r);
        if (!(r->range > 0.0)) return 0;
      }
      break;
    case E_CONTROL: {
      if (r->filling) return 0;
      switch (ev->v.ctl.id) {
        case kDelete: DialogEnd(dlg, &r->result, kDelete); return 0;
        case kOk:
          if (!Valid(*r)) return 0;
          break;
        case kRange: ReadRange(dlg, *r); break;
        case kSize: r->size = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), r->size); break;
        case kKnobs: {
          const int sel = display::ListSelection(dlg, kKnobs);
          if (sel >= 0) r->knobs = sel + 1;
          break;
        }
        case kStyle: {
          const int sel = display::ListSelection(dlg, kStyle);
          if (sel >= 0) r->style = sel;
          return 0;
        }
        // Style changes return early because they cannot affect validity; range, size and point
        // count re-check Valid to enable or disable OK.
        default: return 0;
      }
      if (ev->v.ctl.id != kOk) {
        DialogSetEnabled(dlg, kOk, Valid(*r));
        return 0;
      }
      break;
    }
    default: break;
  }
  DialogCommonEvent(dlg, ev, kOk, kCancel, &r->result);
  return 0;
}

// The drag's first press: the first knob whose square holds the point.
int KnobUnder(const Part& p, int x, int y, PNT pt) {
  const int style = Style(p);
  // Circle styles draw radius-8 symbols, so they get a larger hit square than the 3-pixel one used
  // by every other style. When points overlap, the lowest index wins.
  const int r = style == 0 || style == 3 || style == 6 ? 8 : 3;
  for (int k = 0; k < Knobs(p); ++k) {
    const PNT c = At(x, y, GeometryKnobOffset(p, k));
    if (std::abs(pt.h - c.h) <= r && std::abs(pt.v - c.v) <= r) return k;
  }
  return -1;
}

}  // namespace

int GeometryChartSize(const Part& p) {
  // A non-positive or NaN size falls back to 61; larger sizes are capped at 4000.
  if (!(p.setting2 > 0.0)) return 61;
  return SaturateToInt32(std::min(p.setting2, 4000.0));
}

// Scales each coordinate by s/range, and negates Y because screen v grows downward. For example,
// s=61 and range 10 place the point (5,5) about 30 pixels right of and 30 above the centre.
PNT GeometryKnobOffset(const Part& p, int k) {
  const double s = GeometryChartSize(p);
  const double range = p.setting;
  const int16_t dx = SaturatingCast<int16_t>(s * (p.doubles[2 * k] / range));
  const int16_t dy = SaturatingCast<int16_t>(s * (p.doubles[2 * k + 1] / range));
  return PNT{static_cast<int16_t>(-dy), dx};
}

void GeometryAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, GEOMETRY_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.x[0] += 50;
  p.y[0] += 50;
  p.setting = SettingsGetFloat("GEOMETRY_SCALE", 10.0);
  p.colors[0] = static_cast<int32_t>(SettingsGetInt("GEOMETRY_SYMBOL_COLOR", static_cast<int>(COLOR_BLACK)));
  // A count the dialog never writes would name more terminals than there are labels.
  p.terminalCount = 2 * std::clamp(SettingsGetInt("GEOMETRY_SYMBOLS", 2), 1, GEOMETRY_MAX_KNOBS);
  p.choice = std::clamp(SettingsGetInt("GEOMETRY_CHOICE", 0), 0, kStyles - 1);
  p.setting2 = SettingsGetFloat("GEOMETRY_SIZE", 61.0);
  for (int k = 0; k < p.terminalCount; ++k) {
    p.term[k].isOutput = 1;
    // The initial values are k*range/terminalCount. With range 10 and two points, this gives 0,
    // 2.5, 5 and 7.5, so point 0 sits at (0, 2.5) and point 1 at (5, 7.5).
    p.doubles[k] = p.term[k].value = k * p.setting / p.terminalCount;
  }
  PartFinishCreate(win);
}

void GeometryCreate(WINDOW win, int) {
  Workspace* ws = PartWorkspaceOf(win);
  const int before = ws ? ws->partCount : 0;
  GeometryDialog(win, -1);
  // The placing cursor is set only if the dialog really added a part.
  if (ws && ws->partCount > before) xvt_win_set_cursor(win, CURSOR_PLACE);
}

void GeometryLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int s = GeometryChartSize(*p);
  const int n = 2 * Knobs(*p);
  // The pins form pairs 16 pixels apart with 48 pixels per pair, and the column is centred on y.
  // With two points, the offsets are -32, -16, 16 and 32.
  const int first = -8 - ((n / 2 - 1) * 48) / 2;
  for (int k = 0; k < n; ++k) {
    const int cy = y + first + 16 * k + 16 * (k / 2);
    p->pinRect[k] = RCT{cy - 5, x + s + 40, cy + 5, x + s + 50};
  }
}

void GeometryDrawGrid(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int s = GeometryChartSize(*p);
  const RCT chart = ChartRect(s, x, y);
  // The chart is cleared to paper colour first, so old symbols vanish when GeometryMouse redraws
  // without invalidating.
  Tools(win, 1, PaperColor, PaperColor, true);
  xvt_dwin_draw_rect(win, &chart);
  const double range = p->setting;
  if (!(range > 0.0) || !std::isfinite(range)) return;
  double steps[2] = {0.0, 0.0};
  // Tick steps are chosen for the full span from -range to +range. Lines then go out from the
  // centre in both directions at each multiple of the step.
  AxisTickSteps(2.0 * range, &steps[0], &steps[1]);
  const COLOR pens[2] = {MinorGridColor, MajorGridColor};
  for (int pass = 0; pass < 2; ++pass) {
    const double step = steps[pass];
    if (!(step > 0.0) || range / step > kMostGridLines) continue;
    Tools(win, 1, pens[pass], pens[pass], false);
    for (double t = 0.0; t <= range; t += step) {
      for (double u : {t, -t}) {
        const int d = SaturateToInt32(s * (u / range));
        Line(win, PNT{static_cast<int16_t>(y + d), static_cast<int16_t>(x - s)},
             PNT{static_cast<int16_t>(y + d), static_cast<int16_t>(x + s)});
        Line(win, PNT{static_cast<int16_t>(y - s), static_cast<int16_t>(x + d)},
             PNT{static_cast<int16_t>(y + s), static_cast<int16_t>(x + d)});
      }
    }
  }
  PartRestoreTools(win);
}

void GeometryDrawSymbols(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int style = Style(*p);
  const int n = Knobs(*p);
  const COLOR c = static_cast<COLOR>(p->colors[0]);
  const bool solid = style == 1 || style == 4 || style == 7;
  Tools(win, 2, c, c, solid);
  PNT off[GEOMETRY_MAX_KNOBS];
  PNT pt[GEOMETRY_MAX_KNOBS];
  for (int k = 0; k < n; ++k) {
    off[k] = GeometryKnobOffset(*p, k);
    pt[k] = At(x, y, off[k]);
  }
  const bool squares = style == 2 || style == 5 || style == 8;
  // Lines, arrows and the polygon's closing edge are drawn first, so the point symbols drawn last
  // lie on top.
  if (style >= 2 && style <= 8) {
    for (int k = 1; k < n; ++k) {
      Line(win, pt[k - 1], pt[k]);
      if (squares && Near(off[k], off[k - 1])) Square(win, pt[k], 5);
    }
    if (style == 8)
      for (int k = 1; k < n; ++k) DrawArrowHead(win, x, y, off[k - 1], off[k]);
    // The polygon is closed only when there are at least three points.
    if (style >= 5 && style <= 7 && 2 * n > 4) Line(win, pt[n - 1], pt[0]);
  }
  if (style == 9 || style == 10) {
    const PNT centre{static_cast<int16_t>(y), static_cast<int16_t>(x)};
    for (int k = 0; k < n; ++k) {
      Line(win, centre, pt[k]);
      if (Near(off[k], PNT{0, 0})) Square(win, centre, 5);
      if (style == 9)
        DrawArrowHead(win, x, y, PNT{0, 0}, off[k]);
      else
        DrawArrowHead(win, x, y, off[k], PNT{0, 0});
    }
  }
  for (int k = 0; k < n; ++k) {
    if (style == 0 || style == 3 || style == 6) {
      const RCT r{static_cast<int16_t>(pt[k].v - 8), static_cast<int16_t>(pt[k].h - 8),
                  static_cast<int16_t>(pt[k].v + 9), static_cast<int16_t>(pt[k].h + 9)};
      xvt_dwin_draw_oval(win, &r);
    } else if (solid) {
      const RCT r{static_cast<int16_t>(pt[k].v - 3), static_cast<int16_t>(pt[k].h - 3),
                  static_cast<int16_t>(pt[k].v + 4), static_cast<int16_t>(pt[k].h + 4)};
      xvt_dwin_draw_oval(win, &r);
    }
  }
  PartRestoreTools(win);
}

void GeometryDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws) return;
  if (p->setting2 == 0.0) p->setting2 = 61.0;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  GeometryLayout(win, i);
  const int pen = PartPenWidth(*p);
  const int n = 2 * Knobs(*p);
  PartDrawTerminals(win, *p, n, pen);
  COLOR fill = UnusedPartColor;
  // Unused colour while no output is connected; otherwise the short-circuit colour or cyan.
  if (IsOutputConnected(ws->parts, i, ws->partCount)) fill = p->shorted ? ShortCircuitColor : kCyan;
  PartSetTools(win, pen, fill);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  const int s = GeometryChartSize(*p);
  PartSetTools(win, 1, PaperColor);
  // A paper-coloured frame 16 pixels beyond the chart, inside the body.
  const RCT frame{y - s - 16, x - s - 16, y + s + 16, x + s + 16};
  xvt_dwin_draw_roundrect(win, &frame, 21, 21);
  PartRestoreTools(win);
  xvt_dwin_draw_text(win, p->bodyRect.left + 20, p->bodyRect.top + 20, "Geometry", -1);
  for (int k = 0; k < n; ++k) {
    char label[4];
    // Labels run X0, Y0, X1, Y1, and so on, and are right-aligned 4 pixels left of their pins.
    PartFormat(label, sizeof label, "%c%d", k % 2 ? 'Y' : 'X', k / 2);
    const int w = xvt_dwin_get_text_width(win, label, -1);
    xvt_dwin_draw_text(win, p->pinRect[k].left - 4 - w, p->pinRect[k].bottom, label, -1);
  }
  GeometryDrawGrid(win, i);
  GeometryDrawSymbols(win, i);
}

void GeometryOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  GeometryLayout(win, i);
  PartOutlineTerminals(win, *p, 2 * Knobs(*p));
}

int GeometryHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  SetRects(*p, x, y);
  if (!xvt_rect_has_point(&p->bodyRect, pt)) return 0;
  RCT inner = p->bodyRect;
  InflateRect(&inner, -24);
  // Returns 0 outside the body, 2 in the 24-pixel border ring and 1 inside it.
  return xvt_rect_has_point(&inner, pt) ? 1 : 2;
}

void GeometryMouse(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  Workspace* ws = PartWorkspaceOf(win);
  if (!p || !ws || p->type != GEOMETRY_TYPE) return;
  const int s = GeometryChartSize(*p);
  // controlItem keeps the dragged point across calls. While it is -1, only a press inside the
  // chart can pick a point, and a press on no point leaves it at -1.
  int h = ws->controlItem;
  if (h == -1) {
    const RCT chart = ChartRect(s, x, y);
    if (!xvt_rect_has_point(&chart, pt)) return;
    h = KnobUnder(*p, x, y, pt);
  }
  ws->controlItem = h;
  if (h < 0 || h >= Knobs(*p)) return;
  // The pointer is clamped to the chart and converted back to values. For example, with s=61 and
  // range 10, 61 pixels right of the centre gives X=10, and 61 pixels above gives Y=10.
  const int dx = std::clamp(pt.h - x, -s, s), dy = std::clamp(pt.v - y, -s, s);
  p->doubles[2 * h] = dx * p->setting / s;
  p->doubles[2 * h + 1] = -p->setting * dy / s;
  GeometryDrawGrid(win, i);
  GeometryDrawSymbols(win, i);
  GeometryPropagate(win, ws->parts, ws->partCount, i);
}

void GeometryPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool changed = false;
  // The loop stops at terminalCount as well, so terminals beyond the count are left as they are.
  for (int k = 0; k < std::min(2 * Knobs(p), p.terminalCount); ++k) {
    const double v = p.doubles[k];
    // A NaN that stays NaN is no change.
    if (!(v == p.term[k].value) && !(std::isnan(v) && std::isnan(p.term[k].value))) changed = true;
    p.term[k].value = v;
  }
  // Changes are pushed on when some value differs or when the part has no value yet.
  if (!changed && p.hasValue) return;
  p.hasValue = 1;
  PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

void GeometryDescribePointer(WINDOW win, int i, PNT pt, char* text, int size) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p || size <= 0) return;
  const int s = GeometryChartSize(*p);
  // The position is not clamped, so a pointer outside the chart reports values beyond the range.
  PartFormat(text, size, "%d) %s  X = %g, Y = %g", i, p->name, (pt.h - x) * p->setting / s,
             -p->setting * (pt.v - y) / s);
}

void GeometryDescribe(WINDOW win, int i, int, PNT pt, char* text, int size) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p || size <= 0) return;
  const int k = ws->controlItem;
  // During a drag on this part, the held point's terminal values are shown; otherwise the
  // pointer's position is.
  if (ws->controlActive && ws->heldPart == i && k >= 0 && k < Knobs(*p)) {
    PartFormat(text, size, "%d) %s  Point %d, X = %g, Y = %g", i, PartDisplayName(GEOMETRY_TYPE, "Geometry"), k,
               p->term[2 * k].value, p->term[2 * k + 1].value);
    return;
  }
  GeometryDescribePointer(win, i, pt, text, size);
}

// Follows the same create-or-edit flow as the other part dialogs: an index of -1 adds a part on
// OK, Delete removes an existing one, and the returned 0 or 1 tells whether anything happened.
int GeometryDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  Workspace* ws = PartWorkspaceOf(win);
  if ((i >= 0 && !p) || !ws) return 0;
  GeometryDialogRecord r{};
  r.result = kCancel;
  r.isExisting = p != nullptr;
  if (p) {
    r.range = p->setting;
    r.size = GeometryChartSize(*p);
    r.knobs = Knobs(*p);
    r.style = Style(*p);
    r.color = static_cast<COLOR>(p->colors[0]);
  } else {
    r.range = SettingsGetFloat("GEOMETRY_SCALE", 10.0);
    r.size = SaturateToInt32(SettingsGetFloat("GEOMETRY_SIZE", 61.0));
    r.knobs = std::clamp(SettingsGetInt("GEOMETRY_SYMBOLS", 2), 1, GEOMETRY_MAX_KNOBS);
    r.style = std::clamp(SettingsGetInt("GEOMETRY_CHOICE", 0), 0, kStyles - 1);
    r.color = static_cast<COLOR>(SettingsGetInt("GEOMETRY_SYMBOL_COLOR", static_cast<int>(COLOR_BLACK)));
  }
  PartRunDialog(GEOMETRY_DIALOG, GeometryDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  SettingsSetInt("GEOMETRY_SYMBOL_COLOR", static_cast<int>(r.color));
  SettingsSetInt("GEOMETRY_SYMBOLS", r.knobs);
  SettingsSetInt("GEOMETRY_CHOICE", r.style);
  SettingsSetFloat("GEOMETRY_SCALE", r.range);
  SettingsSetInt("GEOMETRY_SIZE", r.size);
  SettingsSave();
  if (!p) {
    GeometryAddPart(win, "Geometry ");
    return 1;
  }
  GeometryLayout(win, i);
  // The first pin's old place is kept so that, when outputs are connected, KeepPinPlace can hold
  // it still while the size changes.
  const RCT before = p->pinRect[0];
  PartErase(win, i);
  p->setting = r.range;
  p->colors[0] = static_cast<int32_t>(r.color);
  p->terminalCount = 2 * r.knobs;
  p->choice = r.style;
  p->setting2 = r.size;
  // All 16 slots are rewritten: the remaining points are clamped into the new range, and the slots
  // past the new count stop being outputs and are zeroed.
  for (int k = 0; k < 16; ++k) {
    if (k < p->terminalCount) {
      p->term[k].isOutput = 1;
      p->doubles[k] = std::clamp(p->doubles[k], -r.range, r.range);
    } else {
      p->term[k].isOutput = 0;
      p->doubles[k] = 0.0;
    }
  }
  GeometryLayout(win, i);
  if (IsOutputConnected(ws->parts, i, ws->partCount)) {
    display::KeepPinPlace(*p, before);
    GeometryLayout(win, i);
  }
  PartRedraw(win, i);
  return 1;
}

const PartClass* GeometryClassInit() {
  // The record is built once on first call, and every later call returns the same record.
  static PartClass c = [] {
    PartClass r;
    r.Draw = GeometryDraw;
    r.Layout = GeometryLayout;
    r.Dialog = GeometryDialog;
    r.Outline = GeometryOutline;
    r.Create = GeometryCreate;
    r.HitTest = GeometryHitTest;
    r.Propagate = GeometryPropagate;
    r.Describe = GeometryDescribe;
    r.Mouse = GeometryMouse;
    r.Connects = 1;
    r.Source = 1;
    r.Interactive = 1;
    r.ClassRecord = 1;
    r.button = GEOMETRY_BUTTON;
    r.commands[0] = 419;
    return r;
  }();
  return &c;
}
