// The shape editor dialog and its working model. The model knows the
// points, the view onto them and the mouse modes; the dialog shows it in a
// drawing area with lists for mode, scale, background, view and transforms,
// and reads and writes the shape files.
#include "view2d/shape_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/file_entry.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "toolkit/xvt_res.h"
#include "view2d/shape_files.h"
#include "view3d/shape3d_files.h"

namespace {

// Turns mouse events in a square drawing area into edits of a list of points. A pixel maps to
// editor units through the view's two axes, the scale, and an origin equal to the centre minus the
// scroll offset. Each mouse handler on the model returns whether the area needs repainting. The
// dialog handler fills its lists from the model and creates a borderless canvas over the area
// group; both windows share one EditorInfo through their window data. ShapeEditorOpen and
// ShapeEditorOpen3D load a listed shape into the model, run the dialog, and on Save or Save As
// write the clamped points under the existing name or a new one.
struct ScaleRow {
  const char* name;
  double pixels;
  int fine, coarse;
};
// Each row gives pixels per editor unit, then the fine and coarse grid spacing in units. The row
// is chosen by model.scale clamped to 0..6, and its order must match kScaleNames.
const ScaleRow kScales[7] = {{"Ten Times Size", 10, 1, 10},  {"Quadruple Size", 4, 5, 10},
                             {"Double Size", 2, 10, 100},    {"Normal Size", 1, 10, 100},
                             {"Half Size", 0.5, 10, 100},    {"Quarter Size", 0.25, 50, 100},
                             {"Tenth Size", 0.1, 100, 1000}};
const char* const kScaleNames[7] = {"Ten Times Size", "Quadruple Size", "Double Size", "Normal Size",
                                    "Half Size",      "Quarter Size",   "Tenth Size"};
// The list index becomes model.mode directly, so this order must follow the ShapeEditMode
// enumerators.
const char* const kModes[6] = {"Move Points", "Insert at Start", "Insert at End",
                               "Insert Between", "Drag Shape", "Remove Points"};
// Redraw treats the background index as cumulative: 1 or more draws the axes, 2 or more the grid,
// and 3 also the labels.
const char* const kBackgrounds[4] = {"Clear", "Axis", "Grid", "Labels"};
const char* const kViews[3] = {"Front", "Left", "Bottom"};
// Entry 0 changes nothing; the list is set back to it after each transform, so the same entry can
// be chosen again.
const char* const kTransforms[8] = {"Select a Transform", "Flip Horizontal", "Flip Vertical", "Rotate 90 CW",
                                    "Rotate 90 CCW",      "Rotate 180",      "Double in Size", "Half in Size"};
// The coordinates on the horizontal and vertical axis of each view.
const int kAxes[3][2] = {{0, 1}, {2, 1}, {0, 2}};
// Indexed by axis number (0, 1 or 2) to give the letter shown in the readouts.
const char* const kAxisNames = "XYZ";
// The side of the square drawing area in pixels. It also bounds the grid and is the default canvas
// size.
constexpr int kAreaSize = 300;

// The view is clamped, so an out-of-range value falls back to the nearest of the three views.
int HAxis(const ShapeEditModel& m) { return kAxes[std::clamp(m.view, 0, 2)][0]; }
int VAxis(const ShapeEditModel& m) { return kAxes[std::clamp(m.view, 0, 2)][1]; }
// For example, centre 150 with hOffset 20 puts editor value 0 at pixel 130; scrolling by a
// positive offset moves the content left or up.
int OriginH(const ShapeEditModel& m) { return m.centreH - m.hOffset; }
int OriginV(const ShapeEditModel& m) { return m.centreV - m.vOffset; }
int Count(const ShapeEditModel& m) { return static_cast<int>(m.points.size()); }
// Saturates to the int32 range.
int Trunc(double v) { return SaturateToInt32(v); }

// The editor values a mouse position stands for.
double ValueH(const ShapeEditModel& m, PNT p) { return (p.h - OriginH(m)) / ShapeEditScale(m); }
// For example, pixel v 190 with origin 130 at Double Size gives (190 - 130) / 2 = 30 units.
double ValueV(const ShapeEditModel& m, PNT p) { return (p.v - OriginV(m)) / ShapeEditScale(m); }

// Only the two coordinates of the current view are written; the third is left unchanged.
void SetToMouse(ShapeEditModel* m, int k, PNT where) {
  m->points[static_cast<size_t>(k)].c[HAxis(*m)] = ValueH(*m, where);
  m->points[static_cast<size_t>(k)].c[VAxis(*m)] = ValueV(*m, where);
}

void MouseReadout(ShapeEditModel* m, PNT where) {
  std::snprintf(m->count, sizeof m->count, "%d Points", Count(*m));
  std::snprintf(m->where, sizeof m->where, "%c = %d, %c = %d", kAxisNames[HAxis(*m)], Trunc(ValueH(*m, where)),
                kAxisNames[VAxis(*m)], Trunc(ValueV(*m, where)));
}

// k is shown as the zero-based index, so the first of five points reads "Point 0 of 5".
void PointReadout(ShapeEditModel* m, int k) {
  const ShapeEditPoint& p = m->points[static_cast<size_t>(k)];
  std::snprintf(m->count, sizeof m->count, "Point %d of %d", k, Count(*m));
  if (m->is3D)
    std::snprintf(m->where, sizeof m->where, "X = %d, Y = %d, Z = %d", Trunc(p.c[0]), Trunc(p.c[1]), Trunc(p.c[2]));
  else
    std::snprintf(m->where, sizeof m->where, "X = %d, Y = %d", Trunc(p.c[0]), Trunc(p.c[1]));
}

// A new point at index k; its coordinate off the view comes from its
// neighbours, so a 3D point inserted in one view stays near the shape.
void InsertAt(ShapeEditModel* m, int k, PNT where) {
  ShapeEditPoint p;
  const int n = Count(*m);
  // a is the point before k and b is the point at k, both clamped. Inserting at the start
  // therefore averages point 0 with itself, and inserting at the end averages the last point with
  // itself. With no points, p stays at zero.
  if (n > 0) {
    const ShapeEditPoint& a = m->points[static_cast<size_t>(std::clamp(k - 1, 0, n - 1))];
    const ShapeEditPoint& b = m->points[static_cast<size_t>(std::clamp(k, 0, n - 1))];
    for (int c = 0; c < 3; ++c) p.c[c] = (a.c[c] + b.c[c]) / 2;
  }
  // The midpoint supplies only the hidden coordinate, because SetToMouse then overwrites the two
  // visible ones. Setting dragged lets the following mouse moves carry the new point.
  m->points.insert(m->points.begin() + k, p);
  SetToMouse(m, k, where);
  m->dragged = k;
}

// Inserts are refused once the list holds SHAPE_EDITOR_MAX_POINTS, so a saved shape never exceeds
// that count.
bool Full(const ShapeEditModel& m) { return Count(m) >= SHAPE_EDITOR_MAX_POINTS; }

}  // namespace

double ShapeEditScale(const ShapeEditModel& m) { return kScales[std::clamp(m.scale, 0, 6)].pixels; }

// Scales the point's view coordinates, adds the origin, and clamps to ±32000 so the value fits a
// short. PNT is filled as {v, h}, the same order DrawLine uses. For example, x = 10 at Normal Size
// with origin h 150 lands at h 160.
PNT ShapeEditPixel(const ShapeEditModel& m, int i) {
  const ShapeEditPoint& p = m.points[static_cast<size_t>(i)];
  const double s = ShapeEditScale(m);
  return PNT{static_cast<short>(std::clamp(Trunc(s * p.c[VAxis(m)]) + OriginV(m), -32000, 32000)),
             static_cast<short>(std::clamp(Trunc(s * p.c[HAxis(m)]) + OriginH(m), -32000, 32000))};
}

// Returns the lowest-indexed point whose pixel falls in the box extending 4 pixels around the
// mouse, or -1 when there is none.
int ShapeEditFindPoint(const ShapeEditModel& m, PNT where) {
  for (int i = 0; i < Count(m); ++i) {
    const PNT p = ShapeEditPixel(m, i);
    const RCT box{static_cast<short>(where.v - 4), static_cast<short>(where.h - 4), static_cast<short>(where.v + 4),
                  static_cast<short>(where.h + 4)};
    if (xvt_rect_has_point(&box, p)) return i;
  }
  return -1;
}

// Segment i joins points i and i+1. The mouse must first lie in the segment's pixel bounding box.
// Axis-aligned segments are accepted on that test alone; any other segment also needs a distance
// under 4 pixels. Returns -10 for none, the same value highlighted uses for no segment.
int ShapeEditFindSegment(const ShapeEditModel& m, PNT where) {
  for (int i = 0; i + 1 < Count(m); ++i) {
    const PNT p = ShapeEditPixel(m, i), q = ShapeEditPixel(m, i + 1);
    if (where.h < std::min(p.h, q.h) || where.h > std::max(p.h, q.h) || where.v < std::min(p.v, q.v) ||
        where.v > std::max(p.v, q.v))
      continue;
    if (p.h == q.h || p.v == q.v || DistanceToSegment(where.h, where.v, p.h, p.v, q.h, q.v) < 4.0) return i;
  }
  return -10;
}

// Returns true when the press changed the points or the drawing. Insert Between uses the segment
// highlighted by earlier moves and places the new point after its first end. Drag only records the
// press and returns false, since nothing has moved yet.
bool ShapeEditMouseDown(ShapeEditModel* m, PNT where) {
  switch (m->mode) {
    case EDIT_MOVE:
      m->dragged = ShapeEditFindPoint(*m, where);
      return m->dragged >= 0;
    case EDIT_INSERT_START:
      if (Full(*m)) return false;
      InsertAt(m, 0, where);
      return true;
    case EDIT_INSERT_END:
      if (Full(*m)) return false;
      InsertAt(m, Count(*m), where);
      return true;
    case EDIT_INSERT_BETWEEN:
      if (m->highlighted < 0 || m->highlighted + 1 >= Count(*m) || Full(*m)) return false;
      InsertAt(m, m->highlighted + 1, where);
      // dragging makes later moves drag the new point instead of re-highlighting, and clearing
      // highlighted removes the yellow markers.
      m->dragging = true;
      m->highlighted = -10;
      return true;
    case EDIT_DRAG:
      m->press = m->last = where;
      m->dragging = true;
      return false;
    case EDIT_REMOVE: {
      const int k = ShapeEditFindPoint(*m, where);
      if (k < 0) return false;
      m->points.erase(m->points.begin() + k);
      return true;
    }
    default: return false;
  }
}

bool ShapeEditMouseMove(ShapeEditModel* m, PNT where) {
  switch (m->mode) {
    case EDIT_INSERT_BETWEEN:
      if (!m->dragging) {
        m->highlighted = ShapeEditFindSegment(*m, where);
        return true;
      }
      // While dragging a point inserted between two others, a move acts like Move Points on the
      // point in dragged.
      [[fallthrough]];
    case EDIT_MOVE:
    case EDIT_INSERT_START:
    case EDIT_INSERT_END:
      // With no point held, only the cursor readout changes and the area is not repainted.
      if (m->dragged < 0 || m->dragged >= Count(*m)) {
        MouseReadout(m, where);
        return false;
      }
      SetToMouse(m, m->dragged, where);
      PointReadout(m, m->dragged);
      return true;
    case EDIT_DRAG: {
      if (!m->dragging) {
        MouseReadout(m, where);
        return false;
      }
      const double s = ShapeEditScale(*m);
      std::snprintf(m->count, sizeof m->count, "%d Points", Count(*m));
      std::snprintf(m->where, sizeof m->where, "D%c = %d, D%c = %d", kAxisNames[HAxis(*m)],
                    Trunc((where.h - m->press.h) / s), kAxisNames[VAxis(*m)], Trunc((where.v - m->press.v) / s));
      // Each move shifts every point by the pixel change since the previous event divided by the
      // scale, while the readout shows the total change since the press. For example, at Double
      // Size a 10-pixel move shifts all points by 5 units.
      for (ShapeEditPoint& p : m->points) {
        p.c[HAxis(*m)] += (where.h - m->last.h) / s;
        p.c[VAxis(*m)] += (where.v - m->last.v) / s;
      }
      m->last = where;
      return true;
    }
    default: MouseReadout(m, where); return false;
  }
}

// Releases any held point. Drag returns false because the last move already asked for a repaint.
bool ShapeEditMouseUp(ShapeEditModel* m, PNT) {
  switch (m->mode) {
    case EDIT_MOVE:
    case EDIT_INSERT_START:
    case EDIT_INSERT_END: m->dragged = -1; return true;
    case EDIT_INSERT_BETWEEN:
      m->dragged = -1;
      m->dragging = false;
      return true;
    case EDIT_DRAG: m->dragging = false; return false;
    default: return false;
  }
}

// Works in the plane of the current view, using each point's old values H and V. For example,
// Rotate 90 CW (index 3) takes (3, 1) to (-1, 3), and Half in Size takes (3, 1) to (1.5, 0.5).
void ShapeEditTransform(ShapeEditModel* m, int index) {
  const int h = HAxis(*m), v = VAxis(*m);
  for (ShapeEditPoint& p : m->points) {
    const double H = p.c[h], V = p.c[v];
    switch (index) {
      case 1: p.c[h] = -H; break;
      case 2: p.c[v] = -V; break;
      case 3: p.c[h] = -V, p.c[v] = H; break;
      case 4: p.c[h] = V, p.c[v] = -H; break;
      case 5: p.c[h] = -H, p.c[v] = -V; break;
      case 6: p.c[h] = 2 * H, p.c[v] = 2 * V; break;
      case 7: p.c[h] = H / 2, p.c[v] = V / 2; break;
      default: break;
    }
  }
}

// For example, 40000.7 becomes 32767 and -50000 becomes -32768.
int32_t ShapeEditSavedValue(double v) { return std::clamp(SaturateToInt32(v), -32768, 32767); }

// ---------------------------------------------------------------------------
// The dialog

namespace {

// Shared by the dialog and the canvas through their window data. result stays Cancel unless a
// button ends the dialog otherwise, and canvas is null until E_CREATE makes it.
struct EditorInfo {
  ShapeEditModel model;
  char fileName[SHAPE_NAME_SIZE] = "Untitled";
  bool existing = false;
  int result = SHAPE_EDITOR_CANCEL;
  WINDOW canvas = nullptr;
};

// Ids of the static label texts, separate from the control ids that the handler acts on.
enum : int {
  kNameText = 19,
  kModeText = 30,
  kScaleText = 40,
  kBackgroundText = 50,
  kViewText = 60,
  kTransformFrame = 70,
};

XVT_RES_WINDOW(SHAPE_EDITOR_RESOURCE, "Shape Editor", Text(kNameText, "File Name:"),
               Text(SHAPE_EDITOR_NAME, "").W(440).SameRow(), Group(SHAPE_EDITOR_AREA, "").Size(kAreaSize, kAreaSize),
               VScroll(SHAPE_EDITOR_VSCROLL).Size(15, kAreaSize).SameRow(),
               HScroll(SHAPE_EDITOR_HSCROLL).Size(kAreaSize, 15), Text(kModeText, "Mode:"),
               ListButton(SHAPE_EDITOR_MODE).W(140).SameRow(), Text(kScaleText, "Scale:"),
               ListButton(SHAPE_EDITOR_SCALE).W(140).SameRow(), Text(kBackgroundText, "Background:"),
               ListButton(SHAPE_EDITOR_BACKGROUND).W(100).SameRow(), Text(kViewText, "View:"),
               ListButton(SHAPE_EDITOR_VIEW).W(140).SameRow(), GroupBegin(kTransformFrame, "Transform:"),
               ListButton(SHAPE_EDITOR_TRANSFORM).W(180), GroupEnd(), Text(SHAPE_EDITOR_COUNT_TEXT, "").W(200),
               Text(SHAPE_EDITOR_POINT_TEXT, "").W(200), Button(SHAPE_EDITOR_SAVE, "Save"),
               Button(SHAPE_EDITOR_SAVE_AS, "Save As..."), Button(SHAPE_EDITOR_CANCEL, "Cancel"));

// Takes horizontal-then-vertical arguments and builds PNTs in {v, h} order.
void DrawLine(WINDOW w, int h1, int v1, int h2, int v2) {
  const PNT a{static_cast<short>(v1), static_cast<short>(h1)}, b{static_cast<short>(v2), static_cast<short>(h2)};
  xvt_dwin_draw_set_pos(w, a);
  xvt_dwin_draw_line(w, b);
}

// Sets both the pen and the brush to the colour, on top of the default tools.
void Pen(WINDOW w, COLOR color) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = color;
  ct.brush.color = color;
  xvt_dwin_set_draw_ctools(w, &ct);
}

// Draws lines at every multiple of spacing units that falls within the area. For example, at
// Quarter Size with fine spacing 50 and origin 150, from = Trunc(-150 / 0.25 / 50) * 50 = -600 and
// to = 600, and the line at u = 50 falls at Trunc(12.5) + 150 = 162.
void DrawGridLines(WINDOW w, const ShapeEditModel& m, bool vertical, int spacing) {
  const double s = ShapeEditScale(m);
  const int o = vertical ? OriginH(m) : OriginV(m);
  const int from = Trunc(-o / s / spacing) * spacing, to = Trunc((kAreaSize - o) / s / spacing) * spacing;
  for (int u = from; u <= to; u += spacing) {
    const int at = Trunc(s * u) + o;
    if (vertical)
      DrawLine(w, at, 0, at, kAreaSize);
    else
      DrawLine(w, 0, at, kAreaSize, at);
  }
}

// In each direction the minor lines are drawn first, so the major lines are drawn over them. The
// labels use the coarse spacing: the horizontal values run along the bottom edge, and the vertical
// values are right-aligned against the right edge.
void DrawGrid(WINDOW w, const ShapeEditModel& m, bool labels) {
  const ScaleRow& row = kScales[std::clamp(m.scale, 0, 6)];
  for (bool vertical : {true, false}) {
    Pen(w, MinorGridColor);
    DrawGridLines(w, m, vertical, row.fine);
    Pen(w, MajorGridColor);
    DrawGridLines(w, m, vertical, row.coarse);
  }
  if (!labels) return;
  Pen(w, COLOR_BLACK);
  const double s = ShapeEditScale(m);
  char text[16];
  for (int u = Trunc(-OriginH(m) / s / row.coarse) * row.coarse; u <= Trunc((kAreaSize - OriginH(m)) / s / row.coarse) * row.coarse;
       u += row.coarse) {
    std::snprintf(text, sizeof text, "%d", u);
    xvt_dwin_draw_text(w, OriginH(m) + Trunc(s * u) + 1, kAreaSize - 1, text, -1);
  }
  for (int u = Trunc(-OriginV(m) / s / row.coarse) * row.coarse; u <= Trunc((kAreaSize - OriginV(m)) / s / row.coarse) * row.coarse;
       u += row.coarse) {
    std::snprintf(text, sizeof text, "%d", u);
    xvt_dwin_draw_text(w, kAreaSize - 1 - xvt_dwin_get_text_width(w, text, -1), OriginV(m) + Trunc(s * u) - 1, text,
                       -1);
  }
}

// Yellow marks the points the next click acts on: the first or last point when inserting, or both
// ends of the highlighted segment.
COLOR MarkerColor(const ShapeEditModel& m, int i) {
  const int last = Count(m) - 1;
  switch (m.mode) {
    case EDIT_MOVE: return COLOR_GREEN;
    case EDIT_DRAG: return COLOR_YELLOW;
    case EDIT_REMOVE: return COLOR_RED;
    case EDIT_INSERT_START: return i == 0 ? COLOR_YELLOW : COLOR_BLACK;
    case EDIT_INSERT_END: return i == last ? COLOR_YELLOW : COLOR_BLACK;
    case EDIT_INSERT_BETWEEN:
      return m.highlighted >= 0 && (i == m.highlighted || i == m.highlighted + 1) ? COLOR_YELLOW : COLOR_BLACK;
    default: return COLOR_BLACK;
  }
}

void Redraw(WINDOW w, const ShapeEditModel& m) {
  xvt_dwin_clear(w, PaperColor);
  // Draws in layers: clear, then grid, then axes, then segments, then markers, then the held
  // point. Later layers cover earlier ones.
  if (m.background >= 2) DrawGrid(w, m, m.background == 3);
  if (m.background >= 1) {
    Pen(w, COLOR_BLACK);
    DrawLine(w, OriginH(m), 0, OriginH(m), 600);
    DrawLine(w, 0, OriginV(m), 600, OriginV(m));
  }
  Pen(w, COLOR_BLACK);
  // The lines of the dragged point are drawn as it moves, in XOR.
  for (int i = 0; i + 1 < Count(m); ++i) {
    if (i == m.dragged || i + 1 == m.dragged) continue;
    const PNT a = ShapeEditPixel(m, i), b = ShapeEditPixel(m, i + 1);
    DrawLine(w, a.h, a.v, b.h, b.v);
  }
  for (int i = 0; i < Count(m); ++i) {
    if (i == m.dragged) continue;
    DRAW_CTOOLS ct;
    xvt_app_get_default_ctools(&ct);
    ct.pen.color = COLOR_BLACK;
    ct.brush.color = MarkerColor(m, i);
    xvt_dwin_set_draw_ctools(w, &ct);
    const PNT p = ShapeEditPixel(m, i);
    const RCT box{static_cast<short>(p.v - 4), static_cast<short>(p.h - 4), static_cast<short>(p.v + 4),
                  static_cast<short>(p.h + 4)};
    xvt_dwin_draw_oval(w, &box);
  }
  // The held point's segments and marker are drawn in XOR mode, separately from the normal pass
  // that skipped them.
  if (m.dragged >= 0 && m.dragged < Count(m)) {
    DRAW_CTOOLS ct;
    xvt_app_get_default_ctools(&ct);
    ct.mode = M_XOR;
    ct.pen.color = COLOR_BLACK;
    ct.brush.color = COLOR_BLACK;
    xvt_dwin_set_draw_ctools(w, &ct);
    const PNT p = ShapeEditPixel(m, m.dragged);
    if (m.dragged > 0) {
      const PNT a = ShapeEditPixel(m, m.dragged - 1);
      DrawLine(w, a.h, a.v, p.h, p.v);
    }
    if (m.dragged + 1 < Count(m)) {
      const PNT b = ShapeEditPixel(m, m.dragged + 1);
      DrawLine(w, p.h, p.v, b.h, b.v);
    }
    const RCT box{static_cast<short>(p.v - 4), static_cast<short>(p.h - 4), static_cast<short>(p.v + 4),
                  static_cast<short>(p.h + 4)};
    xvt_dwin_draw_oval(w, &box);
  }
  // Restores the default tools so that later drawing does not keep the XOR mode.
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(w, &ct);
}

void RedrawArea(EditorInfo* e) {
  // Invalidates the whole canvas so that its E_UPDATE repaints it; does nothing before the canvas
  // exists.
  if (e->canvas) xvt_dwin_invalidate_rect(e->canvas, nullptr);
}

void UpdateButtons(WINDOW dlg, const EditorInfo& e) {
  // Both save buttons need at least SHAPE2D_MIN_POINTS points; this 2D minimum is used for 3D
  // shapes too.
  const bool can = Count(e.model) >= SHAPE2D_MIN_POINTS;
  DialogSetEnabled(dlg, SHAPE_EDITOR_SAVE, can);
  DialogSetEnabled(dlg, SHAPE_EDITOR_SAVE_AS, can);
}

int32_t CanvasHandler(WINDOW w, EVENT* ev) {
  auto* e = static_cast<EditorInfo*>(xvt_vobj_get_data(w));
  if (!e) return 0;
  ShapeEditModel& m = e->model;
  bool redraw = false;
  switch (ev->type) {
    case E_CREATE: xvt_scr_set_focus_vobj(w); return 0;
    case E_UPDATE: Redraw(w, m); return 0;
    case E_MOUSE_DOWN: {
      const int before = Count(m);
      redraw = ShapeEditMouseDown(&m, ev->v.mouse.where);
      // Only an insert or a removal changes the count, so the save buttons are re-checked only
      // then.
      if (Count(m) != before) UpdateButtons(xvt_vobj_get_parent(w), *e);
      break;
    }
    case E_MOUSE_MOVE:
      redraw = ShapeEditMouseMove(&m, ev->v.mouse.where);
      // Readouts are refreshed on every move, even when no repaint is needed.
      DialogSetText(xvt_vobj_get_parent(w), SHAPE_EDITOR_COUNT_TEXT, m.count);
      DialogSetText(xvt_vobj_get_parent(w), SHAPE_EDITOR_POINT_TEXT, m.where);
      break;
    case E_MOUSE_UP: redraw = ShapeEditMouseUp(&m, ev->v.mouse.where); break;
    default: return 0;
  }
  if (redraw) RedrawArea(e);
  return 0;
}

void Scroll(WINDOW dlg, EditorInfo* e, int id, const EVENT* ev) {
  // Scrolling works on the model's offset for that bar: a line step is 10, a page step is 100, and
  // the thumb sets the offset directly.
  int& offset = id == SHAPE_EDITOR_VSCROLL ? e->model.vOffset : e->model.hOffset;
  switch (ev->v.ctl.ci.sbar.what) {
    case SC_LINE_UP: offset -= 10; break;
    case SC_LINE_DOWN: offset += 10; break;
    case SC_PAGE_UP: offset -= 100; break;
    case SC_PAGE_DOWN: offset += 100; break;
    case SC_THUMB:
    case SC_THUMBTRACK: offset = ev->v.ctl.ci.sbar.pos; break;
    default: break;
  }
  // The offset is clamped to ±30000, even though the bars' range is set to -1000..1000.
  offset = std::clamp(offset, -30000, 30000);
  xvt_sbar_set_pos(xvt_win_get_ctl(dlg, id), HVSCROLL, offset);
  RedrawArea(e);
}

// Asks for the new shape's name; false when the prompt was cancelled.
bool AskName(EditorInfo* e) {
  // Works on a copy, so a cancelled prompt leaves fileName unchanged.
  char name[SHAPE_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", e->fileName);
  if (!EnterNewFileNameDialog(name, sizeof name)) return false;
  std::snprintf(e->fileName, sizeof e->fileName, "%s", name);
  return true;
}

int32_t EditorHandler(WINDOW dlg, EVENT* ev) {
  auto* e = static_cast<EditorInfo*>(xvt_vobj_get_data(dlg));
  if (!e) {
    // A dialog that starts without its EditorInfo ends the program.
    if (ev->type == E_CREATE) xvt_dm_post_fatal_exit("shape_edit_handler editInfo zero");
    return 0;
  }
  switch (ev->type) {
    case E_CREATE: {
      UpdateButtons(dlg, *e);
      // No point is held when the dialog opens.
      e->model.dragged = -1;
      // Falls back to a kAreaSize square when the area group is not found.
      RCT area{0, 0, kAreaSize, kAreaSize};
      if (WINDOW frame = xvt_win_get_ctl(dlg, SHAPE_EDITOR_AREA)) xvt_vobj_get_outer_rect(frame, &area);
      // The centre of the area becomes the origin at zero scroll.
      e->model.centreH = (area.right - area.left) / 2;
      e->model.centreV = (area.bottom - area.top) / 2;
      // The canvas receives the same EditorInfo, which CanvasHandler reads back.
      e->canvas = xvt_win_create(W_NO_BORDER, &area, "", 0, dlg, 0, EM_ALL, CanvasHandler, e);
      DialogSetText(dlg, SHAPE_EDITOR_NAME, e->fileName);
      auto fill = [&](int id, const char* const* texts, int n, int sel) {
        WINDOW list = xvt_win_get_ctl(dlg, id);
        if (!list) return;
        xvt_list_clear(list);
        for (int k = 0; k < n; ++k) xvt_list_add(list, -1, texts[k]);
        xvt_list_set_sel(list, sel, true);
      };
      fill(SHAPE_EDITOR_MODE, kModes, 6, e->model.mode);
      fill(SHAPE_EDITOR_SCALE, kScaleNames, 7, e->model.scale);
      fill(SHAPE_EDITOR_BACKGROUND, kBackgrounds, 4, e->model.background);
      // A 2D shape gets only the "Front" view.
      fill(SHAPE_EDITOR_VIEW, kViews, e->model.is3D ? 3 : 1, e->model.view);
      fill(SHAPE_EDITOR_TRANSFORM, kTransforms, 8, 0);
      for (int id : {SHAPE_EDITOR_VSCROLL, SHAPE_EDITOR_HSCROLL}) {
        WINDOW bar = xvt_win_get_ctl(dlg, id);
        xvt_sbar_set_range(bar, HVSCROLL, -1000, 1000);
        xvt_sbar_set_proportion(bar, HVSCROLL, 0);
        xvt_sbar_set_pos(bar, HVSCROLL, 0);
      }
      return 0;
    }
    // Only the dialog is cleared here; the canvas repaints itself on its own update.
    case E_UPDATE: DialogClear(dlg); return 0;
    case E_CLOSE:
      DialogEnd(dlg, &e->result, SHAPE_EDITOR_CANCEL);
      return 0;
    case E_CONTROL: break;
    default: return 0;
  }
  const int id = ev->v.ctl.id;
  // A list with no selection returns a negative index, which is treated as entry 0.
  auto selected = [&](int list) { return std::max(0, xvt_list_get_sel_index(xvt_win_get_ctl(dlg, list))); };
  switch (id) {
    case SHAPE_EDITOR_SAVE:
      // Saving a new shape asks for a name first; if the prompt is cancelled, the dialog stays
      // open.
      if (!e->existing && !AskName(e)) break;
      DialogEnd(dlg, &e->result, SHAPE_EDITOR_SAVE);
      break;
    case SHAPE_EDITOR_SAVE_AS:
      if (!AskName(e)) break;
      DialogEnd(dlg, &e->result, SHAPE_EDITOR_SAVE_AS);
      break;
    case SHAPE_EDITOR_CANCEL: DialogEnd(dlg, &e->result, SHAPE_EDITOR_CANCEL); break;
    case SHAPE_EDITOR_MODE:
      // Changing the mode drops any held point and ends any drag.
      e->model.mode = selected(id);
      e->model.dragged = -1;
      e->model.dragging = false;
      RedrawArea(e);
      break;
    case SHAPE_EDITOR_SCALE: e->model.scale = std::min(selected(id), 6); RedrawArea(e); break;
    case SHAPE_EDITOR_BACKGROUND: e->model.background = std::min(selected(id), 3); RedrawArea(e); break;
    // A 2D model always keeps view 0.
    case SHAPE_EDITOR_VIEW: e->model.view = e->model.is3D ? std::min(selected(id), 2) : 0; RedrawArea(e); break;
    case SHAPE_EDITOR_TRANSFORM:
      ShapeEditTransform(&e->model, selected(id));
      xvt_list_set_sel(xvt_win_get_ctl(dlg, id), 0, true);
      RedrawArea(e);
      break;
    case SHAPE_EDITOR_VSCROLL:
    case SHAPE_EDITOR_HSCROLL: Scroll(dlg, e, id, ev); break;
    default: break;
  }
  return 0;
}

// Runs the dialog on the info; the result id.
int RunEditor(EditorInfo* e) {
  // If the dialog fails to run, the result counts as Cancel.
  if (!DialogRun(SHAPE_EDITOR_RESOURCE, EditorHandler, e)) return SHAPE_EDITOR_CANCEL;
  return e->result;
}

// The name the saved file gets: the typed name with the extension.
void NewFileName(const EditorInfo& e, char* name, int size, const char* ext) {
  std::snprintf(name, static_cast<size_t>(size), "%s", e.fileName);
  EnsureExtension(name, size, ext);
}

// An existing shape shows its name without the extension; a new one shows "Untitled".
void ShownName(const char* fileName, bool existing, char* out, int size) {
  if (existing)
    ShapeDisplayName(fileName, out, size);
  else
    std::snprintf(out, static_cast<size_t>(size), "Untitled");
}

}  // namespace

bool ShapeEditorOpen(char* name, int size, bool existing) {
  EditorInfo e;
  // A name that is not found in the shape list opens as a new shape, even when existing is true.
  const Shape2D* found = existing ? FindShapeListEntry(name) : nullptr;
  e.existing = found != nullptr;
  ShownName(name, e.existing, e.fileName, sizeof e.fileName);
  // Loads at most SHAPE_EDITOR_MAX_POINTS points.
  if (found)
    for (int k = 0; k < std::min<int>(found->count, SHAPE_EDITOR_MAX_POINTS); ++k) {
      ShapeEditPoint p;
      p.c[0] = found->points[k].x;
      // y is negated so that editor units grow downward; the save loop negates it back.
      p.c[1] = -static_cast<double>(found->points[k].y);
      e.model.points.push_back(p);
    }
  e.model.mode = e.existing ? EDIT_MOVE : EDIT_INSERT_START;
  const int result = RunEditor(&e);
  if (result == SHAPE_EDITOR_CANCEL) return false;
  Shape2D out;
  // The count is capped again before writing, so the fixed point array is never overrun.
  out.count = std::min<int>(static_cast<int>(e.model.points.size()), SHAPE_EDITOR_MAX_POINTS);
  for (int k = 0; k < out.count; ++k) {
    out.points[k].x = static_cast<int16_t>(ShapeEditSavedValue(e.model.points[static_cast<size_t>(k)].c[0]));
    out.points[k].y = static_cast<int16_t>(ShapeEditSavedValue(-e.model.points[static_cast<size_t>(k)].c[1]));
  }
  // Saved in place under its own name, else under the new one; the caller
  // reloads the list.
  if (result == SHAPE_EDITOR_SAVE && e.existing) {
    // Save on an existing shape keeps the file name of the listed entry.
    std::snprintf(out.fileName, sizeof out.fileName, "%s", found->fileName);
  } else {
    NewFileName(e, out.fileName, sizeof out.fileName, "shp");
    // The caller's buffer receives the new file name, cut to size.
    std::snprintf(name, static_cast<size_t>(size), "%s", out.fileName);
  }
  // A failed write shows a message but still returns true.
  if (!ShapeFileWrite(out)) xvt_dm_post_message("Couldn't write file %s", out.fileName);
  return true;
}

// The 3D version works like ShapeEditorOpen, but keeps all three coordinates without negation and
// saves ".sh3" files through Shape3DSave.
bool ShapeEditorOpen3D(char* name, int size, bool existing) {
  EditorInfo e;
  const Shape3D* found = existing ? FindShape3DListEntry(name) : nullptr;
  e.existing = found != nullptr;
  e.model.is3D = true;
  ShownName(name, e.existing, e.fileName, sizeof e.fileName);
  if (found)
    for (int k = 0; k < std::min<int>(found->count, SHAPE_EDITOR_MAX_POINTS); ++k) {
      ShapeEditPoint p;
      p.c[0] = found->x[k];
      p.c[1] = found->y[k];
      p.c[2] = found->z[k];
      e.model.points.push_back(p);
    }
  e.model.mode = e.existing ? EDIT_MOVE : EDIT_INSERT_START;
  const int result = RunEditor(&e);
  if (result == SHAPE_EDITOR_CANCEL) return false;
  Shape3D out;
  out.count = std::min<int>(static_cast<int>(e.model.points.size()), SHAPE_EDITOR_MAX_POINTS);
  for (int k = 0; k < out.count; ++k) {
    const ShapeEditPoint& p = e.model.points[static_cast<size_t>(k)];
    out.x[k] = ShapeEditSavedValue(p.c[0]);
    out.y[k] = ShapeEditSavedValue(p.c[1]);
    out.z[k] = ShapeEditSavedValue(p.c[2]);
  }
  if (result == SHAPE_EDITOR_SAVE && e.existing) {
    std::snprintf(out.fileName, sizeof out.fileName, "%s", found->fileName);
  } else {
    NewFileName(e, out.fileName, sizeof out.fileName, "sh3");
    std::snprintf(name, static_cast<size_t>(size), "%s", out.fileName);
  }
  if (!Shape3DSave(out)) xvt_dm_post_message("Couldn't write file %s", out.fileName);
  return true;
}
