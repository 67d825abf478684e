// The closed 2D shape parts: one shell for every member, each member a row
// of kShapeRows (type, names, settings key prefix, dialog, pins and the
// function that gives its figure's corner points). The shell creates, lays
// out, draws and edits the part on the workspace, reads its inputs, and
// draws its figure into the 2D View of its number through the shape engine,
// once per matrix of the transform and per element of array inputs.
#include "view2d/shape_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "arrays/array_shape.h"
#include "arrays/shape_engines.h"
#include "core/catalog.h"
#include "core/create_slots.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "media/image_array.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/view2d.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The 2D Rectangle: corners about (X, Y), moved by the fractional offsets.
int RectangleFigure(const double* v, const Part& p, double (*pts)[2]) {
  // Pins 3 to 6 are X, Y, Width and Height, halved into a and b. The offsets move the whole figure
  // by a fraction of each half size: setting 0.5 with Width 100 shifts it 25 to the right. With X
  // = Y = 0, Width = Height = 100 and no offset, the corners are (50,50), (-50,50), (-50,-50),
  // (50,-50) and (50,50) again.
  const double x = v[3], y = v[4], a = v[5] / 2, b = v[6] / 2;
  const double dx = a * p.setting, dy = b * p.setting2;
  // Five corners, the last repeating the first, so a polyline of them already closes the outline.
  const double corners[5][2] = {{x + a + dx, y + b + dy},
                                {x - a + dx, y + b + dy},
                                {x - a + dx, y - b + dy},
                                {x + a + dx, y - b + dy},
                                {x + a + dx, y + b + dy}};
  // Copies all ten doubles, so pts must have room for at least five points.
  std::memcpy(pts, corners, sizeof corners);
  return 5;
}

// Corner lists of the straight-edged members, each about (X, Y) with half
// width a, half height b, shape parameter p and the fractional offsets.
struct Box {
  // Centre (x, y), half width a, half height b, shape parameter p (0 when the member has none) and
  // the offsets already scaled to a and b.
  double x, y, a, b, p, dx, dy;
};
// width, param and height are indexes into v; a negative param gives p = 0. The offsets are scaled
// the same way as in RectangleFigure.
Box BoxOf(const double* v, const Part& part, int width, int param, int height) {
  const double a = v[width] / 2, b = v[height] / 2;
  return {v[3], v[4], a, b, param >= 0 ? v[param] : 0.0, a * part.setting, b * part.setting2};
}
// Writes the pairs in list order and returns how many it wrote; it does not check the room left in
// pts.
int Corners(double (*pts)[2], std::initializer_list<std::pair<double, double>> list) {
  int n = 0;
  for (const auto& [x, y] : list) {
    pts[n][0] = x;
    pts[n][1] = y;
    ++n;
  }
  return n;
}

// Pins 5, 6 and 7 are Width, Offset and Height. The apex sits at x + a·p: p = 0 centres it, 1 puts
// it over the lower right corner and -1 over the lower left. Four points, the last closing back to
// the first.
int TriangleFigure(const double* v, const Part& part, double (*pts)[2]) {
  const Box q = BoxOf(v, part, 5, 6, 7);
  return Corners(pts, {{q.x - q.a + q.dx, q.y - q.b + q.dy},
                       {q.x + q.a * q.p + q.dx, q.y + q.b + q.dy},
                       {q.x + q.a + q.dx, q.y - q.b + q.dy},
                       {q.x - q.a + q.dx, q.y - q.b + q.dy}});
}

// Each end of the top edge moves inward by a·p. p = 0 gives a rectangle; p = 1 brings both ends to
// x, so the figure becomes a triangle; values above 1 make the top edge cross over.
int TrapezoidFigure(const double* v, const Part& part, double (*pts)[2]) {
  const Box q = BoxOf(v, part, 5, 6, 7);
  return Corners(pts, {{q.x - q.a + q.dx, q.y - q.b + q.dy},
                       {q.x - q.a + q.a * q.p + q.dx, q.y + q.b + q.dy},
                       {q.x + q.a - q.a * q.p + q.dx, q.y + q.b + q.dy},
                       {q.x + q.a + q.dx, q.y - q.b + q.dy},
                       {q.x - q.a + q.dx, q.y - q.b + q.dy}});
}

int ParallelogramFigure(const double* v, const Part& part, double (*pts)[2]) {
  const Box q = BoxOf(v, part, 5, 6, 7);
  return Corners(pts, {{q.x - q.a + q.dx, q.y - q.b + q.dy},
                       {q.x - q.a + 2 * q.a * q.p + q.dx, q.y + q.b + q.dy},
                       {q.x + q.a + 2 * q.a * q.p + q.dx, q.y + q.b + q.dy},
                       {q.x + q.a + q.dx, q.y - q.b + q.dy},
                       {q.x - q.a + q.dx, q.y - q.b + q.dy}});
}

// An ellipse of n sides from the top, clockwise in the view, closed.
int OvalFigure(const double* v, const Part& part, double (*pts)[2]) {
  // Goes from k = 0 to n inclusive, so n + 1 points come back and the last (t = 2π) repeats the
  // first. t = 0 gives (x, y + b), the top, since y grows upward. Then x grows, so the path runs
  // clockwise. The offsets are added before scaling, so an offset of 1 moves the oval by its half
  // width.
  const int n = ShapeCurvePoints(part);
  const double a = v[5] / 2, b = v[6] / 2;
  for (int k = 0; k <= n; ++k) {
    const double t = 2 * kPi * k / n;
    pts[k][0] = v[3] + a * (std::sin(t) + part.setting);
    pts[k][1] = v[4] + b * (std::cos(t) + part.setting2);
  }
  return n + 1;
}

// Clamps an angle to ±2π; NaN fails both tests and is returned as it is.
double LimitTurn(double t) {
  if (t > 2 * kPi) return 2 * kPi;
  if (t < -2 * kPi) return -2 * kPi;
  return t;  // NaN passes
}

// n points of a circular arc from the start angle through the sweep,
// angles growing clockwise in the view from the right of the centre.
int ArcFigure(const double* v, const Part& part, double (*pts)[2]) {
  // Pins 5 to 7 are Radius, Start and End, in radians. Both angles and their difference are
  // limited to one turn: Start -2π with End 2π would sweep 4π and is cut to 2π. The n points run
  // from start to start + sweep with the ends included, and the arc is left open. The offsets are
  // scaled by the radius.
  const int n = ShapeCurvePoints(part);
  const double r = v[5], start = LimitTurn(v[6]), end = LimitTurn(v[7]);
  const double sweep = LimitTurn(end - start);
  for (int k = 0; k < n; ++k) {
    const double t = start + k * sweep / (n - 1);
    pts[k][0] = v[3] + r * (std::cos(t) + part.setting);
    // Subtracting the sine makes angles grow clockwise in the view, because view y grows upward.
    pts[k][1] = v[4] - r * (std::sin(t) + part.setting2);
  }
  return n;
}

// A radius below the half height is raised to it, so a curved side always
// spans the whole height; 0 (and NaN) stay: a flat side.
double LensRadius(double r, double b) {
  // With b = 50, r = 30 becomes 50 and r = -30 becomes -50; |r| = b then gives a half circle. The
  // raise also keeps r² - b² non-negative for the sqrt in LensSide.
  if (r > 0 && r < b) return b;
  if (r < 0 && r > -b) return -b;
  return r;
}

// Ten inner points of one curved side of the lens.
int LensSide(double (*pts)[2], double edgeX, double r, double b, double y, double dx, double dy, bool left) {
  const double d = std::sqrt(r * r - b * b);
  const double cx = r > 0 ? edgeX + d : edgeX - d;
  const double turn = r > 0 ? std::acos(d / r) : -std::acos(d / -r);
  const double t0 = left ? turn : -turn;
  const double step = 2 * t0 / 11;
  for (int i = 1; i <= 10; ++i) {
    const double t = t0 - i * step;
    pts[i - 1][0] = cx + dx - r * std::cos(t);
    pts[i - 1][1] = y + dy - r * std::sin(t);
  }
  return 10;
}

// Pins 5 to 8 are Width, Left, Right and Height. Points go lower left, left side upward, upper
// left, upper right, right side downward, lower right, and back to lower left. That is 5 points
// when both sides are flat, 15 with one curved side and 25 with two. The defaults Left 100 and
// Right -100 bulge both sides outward.
int LensFigure(const double* v, const Part& part, double (*pts)[2]) {
  const double x = v[3], y = v[4], a = v[5] / 2, b = v[8] / 2;
  const double dx = a * part.setting, dy = b * part.setting2;
  const double left = LensRadius(v[6], b), right = LensRadius(v[7], b);
  int n = Corners(pts, {{x - a + dx, y - b + dy}});
  // This test skips 0 and NaN alike, so such a side stays a straight edge.
  if (left > 0 || left < 0) n += LensSide(pts + n, x - a, left, b, y, dx, dy, true);
  n += Corners(pts + n, {{x - a + dx, y + b + dy}, {x + a + dx, y + b + dy}});
  if (right > 0 || right < 0) n += LensSide(pts + n, x + a, right, b, y, dx, dy, false);
  n += Corners(pts + n, {{x + a + dx, y - b + dy}, {x - a + dx, y - b + dy}});
  return n;
}

// The 2D Image: its picture stretched into the box of the placed corners
// (first: upper right, third: lower left), sorted so no mirror shows.
void ImageDecorate(WINDOW target, const Part& part, const PNT* placed, int n) {
  // Draws nothing without a value, without a picture or with fewer than three points. The box is
  // taken from the first placed point (upper right) and the third (lower left).
  if (!part.hasValue || !part.image || n < 3) return;
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(part.image, &w, &h);
  RCT dest{placed[0].v, placed[2].h, placed[2].v, placed[0].h};
  // A transform that mirrors or turns the figure can swap these edges; sorting them keeps the
  // picture upright and unmirrored. A box of zero width or height is skipped.
  if (dest.left > dest.right) std::swap(dest.left, dest.right);
  if (dest.top > dest.bottom) std::swap(dest.top, dest.bottom);
  if (dest.left == dest.right || dest.top == dest.bottom) return;
  // Only the first 32767 pixels of the picture on each side are used, because RCT edges are
  // shorts.
  const RCT source{0, 0, static_cast<short>(std::min(h, 32767)), static_cast<short>(std::min(w, 32767))};
  xvt_dwin_draw_image(target, part.image, &dest, &source);
}

// Converts the Image pin's array once per change: a new id, or the same
// array changed in place and reported to the store.
void ImagePropagate(Part& part, const double* before) {
  // Pin 7 is the Image pin. The array's change counter is kept in slotFlags[0] from the last call.
  // The array is converted again when the pin holds another id, when the counter moved, or when
  // the part had no value. The counter is stored even when nothing is converted.
  constexpr int kImagePin = 7;
  const double now = part.term[kImagePin].value;
  uint16_t counter = 0;
  ArrayGetChangeCount(now, &counter);
  const auto seen = static_cast<int16_t>(counter);
  if (now != before[kImagePin] || seen != part.slotFlags[0] || !part.hasValue) ArrayToImage(now, &part.image);
  part.slotFlags[0] = seen;
}

// Marks unconnected pins that keep their current value; ShapePropagate writes every other
// unconnected default into the pin.
constexpr double kNone = NOVALUE;

// The members. A new closed shape type is one row here (its figure function
// above); the shell does the rest.
constexpr ShapeRow kShapeRows[] = {
    {TWODRECTANGLE_TYPE, "2D Rectangle", "Rectangle", 25, "RECTANGLE_", 8974, 9,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 100.0, kNone, kNone}, false, RectangleFigure, nullptr, nullptr, false, -1,
     nullptr, nullptr},
    {TWODTRIANGLE_TYPE, "2D Triangle", "Triangle", 25, "TRIANGLE_", 8924, 10,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Offset", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 0.0, 100.0, kNone, kNone}, false, TriangleFigure, nullptr, nullptr, false, -1,
     nullptr, nullptr},
    {TRAPEZOID_TYPE, "2D Trapezoid", "Trap.", 20, "TRAPEZOID_", 8934, 10,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Inset", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 0.0, 100.0, kNone, kNone}, false, TrapezoidFigure, nullptr, nullptr, false, -1,
     nullptr, nullptr},
    {PARALLELOGRAM_TYPE, "2D Parallelogram", "Parallel.", 25, "PARALLELOGRAM_", 8914, 10,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Offset", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 0.0, 100.0, kNone, kNone}, true, ParallelogramFigure, nullptr, nullptr, false,
     -1, nullptr, nullptr},
    {TWODOVAL_TYPE, "2D Oval", "Oval", 20, "OVAL_", 8684, 9,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 100.0, kNone, kNone}, true, OvalFigure, nullptr, "Points on oval:", false, -1,
     nullptr, nullptr},
    {TWODARC_TYPE, "2D Arc", "Arc", 20, "ARC_", 8084, 10,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Radius", "Start", "End", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 0.0, 1.0, kNone, kNone}, true, ArcFigure, nullptr, "Points along arc:", false, -1,
     nullptr, nullptr},
    {TWODLENS_TYPE, "2D Lens", "Lens", 20, "LENS_", 8916, 11,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Left", "Right", "Height", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 10.0, 100.0, -100.0, 100.0, kNone, kNone}, false, LensFigure, nullptr, nullptr, false,
     -1, nullptr, nullptr},
    {TWODIMAGE_TYPE, "2D Image", "Image", 25, "IMAGE_", 8904, 10,
     {"Fill Color", "Line Color", "Line Width", "X", "Y", "Width", "Height", "Image", "Label", ""},
     {-1.0, -1.0, -1.0, 0.0, 0.0, 100.0, 100.0, 0.0, kNone, kNone}, false, RectangleFigure, nullptr, nullptr, true, 7,
     ImageDecorate, ImagePropagate},
};
// Index k of kShapeRows matches index k of kCreates in RegisterShapeParts.
constexpr int kShapeRowCount = static_cast<int>(std::size(kShapeRows));

// The ids of the point count dialog start again at 31 and overlap the plain dialog's ids: kWidth
// (42) equals kCurveLineColorSwatch. For that reason the handler reaches the swatch, width and
// fill ids only through IdsOf and ignores kWidth when curve is set.
enum : int {
  kOffsetGroup = 10,
  kOffsetXText = 11,
  kOffsetX = 12,
  kOffsetYText = 21,
  kOffsetY = 22,
  kOutlineGroup = 30,
  kLineColorText = 31,
  kLineColorSwatch = 32,
  kWidthText = 41,
  kWidth = 42,
  kFill = 51,
  kFillColorSwatch = 62,
  kLabelText = 71,
  kLabel = 72,
  kSideText = 81,
  kSide = 82,
  kNumberText = 91,
  kNumber = 92,
  // The point count dialog.
  kCurvePointsText = 31,
  kCurvePoints = 32,
  kCurveOutlineGroup = 40,
  kCurveLineColorSwatch = 42,
  kCurveWidthText = 45,
  kCurveWidth = 46,
  kCurveFillColorSwatch = 52,
};

// The dialog of the straight-edged members and the Image. The Delete button starts hidden and is
// shown on E_CREATE.
const xres::Ctl kShapeDialog[] = {
    xres::GroupBegin(kOffsetGroup, "Fractional Offset"),
    xres::Text(kOffsetXText, "X:"),
    xres::Edit(kOffsetX).W(70),
    xres::Text(kOffsetYText, "Y:"),
    xres::Edit(kOffsetY).W(70),
    xres::GroupEnd(),
    xres::GroupBegin(kOutlineGroup, "Outline"),
    xres::Text(kLineColorText, "Color:"),
    xres::Group(kLineColorSwatch, "").Size(70, 44),
    xres::Text(kWidthText, "Width:"),
    xres::Edit(kWidth).W(50),
    xres::GroupEnd(),
    xres::Check(kFill, "Default Color Fill"),
    xres::Group(kFillColorSwatch, "Color").Size(70, 44),
    xres::Text(kLabelText, "Label:"),
    xres::Edit(kLabel).W(200),
    xres::Text(kSideText, "Label Position:"),
    xres::ListButton(kSide).W(90),
    xres::Text(kNumberText, "Window Number:"),
    xres::ListButton(kNumber).W(60),
    xres::DefButton(PART_DIALOG_OK, "OK"),
    xres::Button(PART_DIALOG_CANCEL, "Cancel"),
    xres::Button(PART_DIALOG_DELETE, "Delete").Hidden(),
};

// The same layout with a point count field captioned pointsLabel; it is built once per curved row
// at registration.
std::vector<xres::Ctl> CurveDialog(const char* pointsLabel) {
  return {
      xres::GroupBegin(kOffsetGroup, "Fractional Offset"),
      xres::Text(kOffsetXText, "X:"),
      xres::Edit(kOffsetX).W(70),
      xres::Text(kOffsetYText, "Y:"),
      xres::Edit(kOffsetY).W(70),
      xres::GroupEnd(),
      xres::Text(kCurvePointsText, pointsLabel),
      xres::Edit(kCurvePoints).W(50),
      xres::GroupBegin(kCurveOutlineGroup, "Outline"),
      xres::Text(kLineColorText, "Color:"),
      xres::Group(kCurveLineColorSwatch, "").Size(70, 44),
      xres::Text(kCurveWidthText, "Width:"),
      xres::Edit(kCurveWidth).W(50),
      xres::GroupEnd(),
      xres::Check(kFill, "Default Color Fill"),
      xres::Group(kCurveFillColorSwatch, "Color").Size(70, 44),
      xres::Text(kLabelText, "Label:"),
      xres::Edit(kLabel).W(200),
      xres::Text(kSideText, "Label Position:"),
      xres::ListButton(kSide).W(90),
      xres::Text(kNumberText, "Window Number:"),
      xres::ListButton(kNumber).W(60),
      xres::DefButton(PART_DIALOG_OK, "OK"),
      xres::Button(PART_DIALOG_CANCEL, "Cancel"),
      xres::Button(PART_DIALOG_DELETE, "Delete").Hidden(),
  };
}

// The label positions, indexed by shorts[0] and by the dialog's side.
const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};

// Every pin but the last sits on the left side; the last is drawn as the terminal below the body.
int LeftPins(const ShapeRow& row) { return row.pinCount - 1; }
int HalfWidth(const ShapeRow& row) { return row.kind ? row.kind->bodyHalfWidth : 35; }

// Shape rows registered by RegisterShapeRow. The vector is allocated once and never destroyed, so
// lookups keep working until the program exits.
std::vector<const ShapeRow*>& ExtraRows() {
  static auto* rows = new std::vector<const ShapeRow*>();
  return *rows;
}

// Without a kind, the body height follows the left pin count n. A built-in row with 9 pins has n =
// 8, so the body runs from y - 81 to y + 76. The bounds add 11 on the left for the pins and 11
// below for the bottom terminal, plus 1 elsewhere.
void BodyRect(WINDOW win, Part& p, const ShapeRow& row) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int n = LeftPins(row), w = HalfWidth(row);
  const int h = row.kind ? row.kind->bodyHalfHeight : 0;
  p.bodyRect = RCT{static_cast<short>(h ? y - h : y - 8 * (n + 1) - 9), static_cast<short>(x - w),
                   static_cast<short>(h ? y + h : y + 8 * (n + 1) + 4), static_cast<short>(x + w)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 11), static_cast<short>(p.bodyRect.right + 1)};
}

// Called through ArrayApply2DShape once per matrix and per element, with v holding that call's pin
// values and m the matrix. It sets the tools from the pins, gets the figure's corners and maps
// them into the view. Each mapped point grows the extent by the pen width.
int ShapeRender(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const auto* row = static_cast<const ShapeRow*>(c.extra);
  const Part& p = c.parts[c.index];
  const int width = ShapeSetPinTools(c.target, p, v, p.choice != 0);
  double figure[SHAPE_MAX_POINTS][2];
  const int n = std::min(row->figure(v, p, figure), SHAPE_MAX_POINTS);
  PNT placed[SHAPE_MAX_POINTS];
  for (int k = 0; k < n; ++k) {
    placed[k] = ShapeMapPoint(c, m, figure[k][0], figure[k][1]);
    ShapeGrowExtent(c, placed[k], width);
  }
  // A row with frameNeedsWidth draws no outline or fill when the part's width setting is 0.
  // Otherwise a filled part draws a polygon and an unfilled one an open polyline.
  const bool outline = !row->frameNeedsWidth || p.choice2 > 0;
  if (outline && p.choice)
    xvt_dwin_draw_polygon(c.target, placed, n);
  else if (outline)
    xvt_dwin_draw_polyline(c.target, placed, n);
  if (row->decorate) row->decorate(c.target, p, placed, n);
  // A label passed in by the caller wins over the part's own text.
  DrawShapeLabelForPoints(c.target, &p, placed, n, row->labelVertical ? c.yScale : c.xScale, c.extent,
                          label ? label : p.text2);
  return 1;
}

// A working copy of the part's settings. ShapeDialog copies it back only when OK ends the dialog;
// its initializer follows this field order.
struct ShapeDialogInfo {
  COLOR lineColor, fillColor;
  int fill, width;
  char label[PART_TEXT_SIZE];
  int side, number;
  double offsetX, offsetY;
  int result;
  bool curve;  // the point count dialog of the curved members
  int points;
};

// The controls that differ in the point count dialog.
struct ShapeDialogIds {
  int lineSwatch, width, fillSwatch;
};
ShapeDialogIds IdsOf(const ShapeDialogInfo& d) {
  return d.curve ? ShapeDialogIds{kCurveLineColorSwatch, kCurveWidth, kCurveFillColorSwatch}
                 : ShapeDialogIds{kLineColorSwatch, kWidth, kFillColorSwatch};
}

// The curved members take typed values as they are and offer OK only for
// values they can draw.
void EnableCurveOk(WINDOW dlg, const ShapeDialogInfo& d) {
  // OK is enabled only for a width from 0 to 10 and a point count from 3 to
  // SHAPE_CURVE_POINTS_MAX.
  const bool ok = d.width >= 0 && d.width <= 10 && d.points >= 3 && d.points <= SHAPE_CURVE_POINTS_MAX;
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, PART_DIALOG_OK), ok);
}

// The numeric fields are screened first, flagged exactly where the code below reads whole numbers;
// id -1 stands in for the point field of the plain dialog. An event taken by that check or by the
// buttons ends the handling.
int32_t ShapeDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ShapeDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const ShapeDialogIds ids = IdsOf(*d);
  if (DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK,
                           {{kOffsetX, false}, {kOffsetY, false}, {ids.width, true}, {d->curve ? kCurvePoints : -1, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[PART_TEXT_SIZE];
  // Fills every control from d and shows the Delete button, which the resource hides.
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, ids.lineSwatch, &d->lineColor);
    display::MakeSwatch(dlg, ids.fillSwatch, &d->fillColor);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    std::snprintf(text, sizeof text, "%.2f", d->offsetX);
    DialogSetText(dlg, kOffsetX, text);
    std::snprintf(text, sizeof text, "%.2f", d->offsetY);
    DialogSetText(dlg, kOffsetY, text);
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, ids.width, text);
    if (d->curve) {
      std::snprintf(text, sizeof text, "%d", d->points);
      DialogSetText(dlg, kCurvePoints, text);
    }
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFill), d->fill != 0);
    DialogSetText(dlg, kLabel, d->label);
    display::FillList(dlg, kSide, kSides, 5, d->side);
    View2DFillNumberList(dlg, kNumber, d->number);
    DialogSelectField(dlg, kOffsetX);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  // In the point count dialog, width and points are stored as typed, without clamping;
  // EnableCurveOk then enables or disables OK.
  if (d->curve && (id == kCurvePoints || id == kCurveWidth)) {
    DialogWholeNumberField(dlg, id, id == kCurvePoints ? &d->points : &d->width);
    EnableCurveOk(dlg, *d);
    return 0;
  }
  switch (id) {
    case kOffsetX:
    case kOffsetY:
      DialogNumberField(dlg, ev->v.ctl.id, ev->v.ctl.id == kOffsetX ? &d->offsetX : &d->offsetY);
      break;
    case kWidth:
      // In the point count dialog id 42 is the line color swatch, not the width field.
      if (d->curve) break;
      // The plain dialog clamps the width to 0 to 10, but only when the field parsed.
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 0, 10);
      break;
    case kFill:
      d->fill = d->fill ? 0 : 1;
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFill), d->fill != 0);
      break;
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    // A list with nothing selected gives a negative selection; it is stored as 0.
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

// A settings key for the row, such as "RECTANGLE_" + "LINE_COLOR" giving "RECTANGLE_LINE_COLOR".
std::string Key(const ShapeRow& row, const char* suffix) { return std::string(row.keyPrefix) + suffix; }

void CreateShape(WINDOW win, const ShapeRow& row) { ShapeInit(win, row, row.displayName, 1); }
// One create function per row, in table order.
constexpr auto kCreates = RowCreateSlots<kShapeRows, CreateShape>();

}  // namespace

// Fills a list with the view numbers 0 to MAX_2D_VIEWS - 1 from texts kept in static storage. An
// out-of-range selection is clamped to the nearest end.
void View2DFillNumberList(WINDOW dlg, int id, int selected) {
  static char texts[MAX_2D_VIEWS][12];
  static const char* ptrs[MAX_2D_VIEWS];
  for (int k = 0; k < MAX_2D_VIEWS; ++k) {
    std::snprintf(texts[k], sizeof texts[k], "%d", k);
    ptrs[k] = texts[k];
  }
  display::FillList(dlg, id, ptrs, MAX_2D_VIEWS, std::clamp(selected, 0, MAX_2D_VIEWS - 1));
}

// The point count is stored in shorts[1]. Values below 3 use the default and values above the
// maximum use the maximum; 2 gives SHAPE_CURVE_POINTS_DEFAULT.
int ShapeCurvePoints(const Part& part) {
  const int n = part.shorts[1];
  if (n < 3) return SHAPE_CURVE_POINTS_DEFAULT;
  return std::min(n, SHAPE_CURVE_POINTS_MAX);
}

// Built-in rows are searched first, so a registered row whose type is also built in is never
// returned.
const ShapeRow* ShapeRowOf(int type) {
  for (const ShapeRow& r : kShapeRows)
    if (r.type == type) return &r;
  for (const ShapeRow* r : ExtraRows())
    if (r->type == type) return r;
  return nullptr;
}

// Saturates to int32, then keeps the result within ±32760 so it fits a short.
short ShapePixel(double v) { return static_cast<short>(std::clamp(SaturateToInt32(v), -32760, 32760)); }

// m is read as rows of four with three entries used, giving an affine map. View pixels grow
// downward, so y is subtracted from originY. With the identity, origin (200, 150), scales 1 and
// point (50, 50), the result has h = 250 and v = 100.
PNT ShapeMapPoint(const ShapeViewContext& c, const double* m, double px, double py) {
  const double x = m[0] * px + m[1] * py + m[2];
  const double y = m[4] * px + m[5] * py + m[6];
  return PNT{ShapePixel(c.originY - static_cast<double>(SaturateToInt32(y * c.yScale))),
             ShapePixel(c.originX + static_cast<double>(SaturateToInt32(x * c.xScale)))};
}

// Does nothing with a null extent. The extent grows by w around the point so a wide pen stays
// inside it.
void ShapeGrowExtent(const ShapeViewContext& c, PNT pt, int w) {
  if (!c.extent) return;
  c.extent->left = static_cast<short>(std::min<int>(c.extent->left, pt.h - w));
  c.extent->right = static_cast<short>(std::max<int>(c.extent->right, pt.h + w));
  c.extent->top = static_cast<short>(std::min<int>(c.extent->top, pt.v - w));
  c.extent->bottom = static_cast<short>(std::max<int>(c.extent->bottom, pt.v + w));
}

void ShapeGrowExtentRect(RCT* extent, const RCT& r) {
  if (!extent) return;
  extent->left = std::min(extent->left, r.left);
  extent->top = std::min(extent->top, r.top);
  extent->right = std::max(extent->right, r.right);
  extent->bottom = std::max(extent->bottom, r.bottom);
}

// A pin value of -1 means the part's own setting. The brush uses the fill color when fill is on
// and a fixed color otherwise. The pen uses colors[0], and the width comes from choice2. The width
// is clamped to 0 to 1000, and 0 gives a hollow pen. The width is returned so callers can grow the
// extent.
int ShapeSetPinTools(WINDOW target, const Part& p, const double* v, bool fillOn) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = v[0] == -1.0 ? (fillOn ? static_cast<COLOR>(p.colors[1]) : COLOR(0x07000000))
                                : View2DPinColor(v[0]);
  ct.pen.color = v[1] == -1.0 ? static_cast<COLOR>(p.colors[0]) : View2DPinColor(v[1]);
  const int width = std::clamp(v[2] == -1.0 ? p.choice2 : SaturateToInt32(v[2]), 0, 1000);
  ct.pen.width = static_cast<int16_t>(width);
  if (width == 0) ct.pen.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(target, &ct);
  return width;
}

// PartAppend gives a negative index on failure, and nothing more is done. The part is placed 100
// right of and 150 below the scroll position.
void ShapeInit(WINDOW win, const ShapeRow& row, const char* name, short place) {
  const int i = PartAppend(win, row.type, name);
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = row.kind ? row.kind->version : 0;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  // A kind's init replaces the saved defaults. The defaults are the values ShapeDialog last stored
  // under the row's key prefix.
  if (row.kind && row.kind->init) {
    row.kind->init(p);
  } else {
      p.colors[0] = SettingsGetInt(Key(row, "LINE_COLOR").c_str(), 0x07000000);
    p.colors[1] = SettingsGetInt(Key(row, "FILL_COLOR").c_str(), 0x0BFFFFFF);
    p.choice = SettingsGetInt(Key(row, "FILL_ENABLE").c_str(), 1);
    p.choice2 = SettingsGetInt(Key(row, "LINE_WIDTH").c_str(), 1);
    p.shorts[0] = static_cast<int16_t>(SettingsGetInt(Key(row, "LABEL_ABOVEBELOW").c_str(), 1));
  }
  // View number 0; curved rows also start with the default point count.
  p.shorts[14] = 0;
  if (row.pointsLabel) p.shorts[1] = SHAPE_CURVE_POINTS_DEFAULT;
  // Every pin, the bottom one included, is set up as an input with value 0.
  p.terminalCount = p.inputCount = row.pinCount;
  for (int k = 0; k < row.pinCount; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  // With place zero, the part is only counted and PartFinishCreate is not called.
  if (place)
    PartFinishCreate(win);
  else
    ws->partCount += 1;
}

// The left pins are 16 apart and centred on y; with 8 pins they run from y - 56 to y + 56. Each is
// 10 wide, just left of the body. The remaining pin is centred on x below the body: y + 8n + 12,
// which equals the body bottom from BodyRect.
void ShapeLayout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ShapeRow* row = p ? ShapeRowOf(p->type) : nullptr;
  if (!row) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  const int n = LeftPins(*row), w = HalfWidth(*row);
  for (int k = 0; k < n; ++k) {
    const int c = y - 8 * (n - 1) + 16 * k;
    p->pinRect[k] = RCT{static_cast<short>(c - 5), static_cast<short>(x - w - 10), static_cast<short>(c + 5),
                        static_cast<short>(x - w)};
  }
  const int h = row->kind ? row->kind->bodyHalfHeight : 0;
  const int top = h ? y + h : y + 8 * n + 12;
  for (int k = n; k < row->pinCount; ++k)
    p->pinRect[k] = RCT{static_cast<short>(top), static_cast<short>(x - 5), static_cast<short>(top + 10),
                        static_cast<short>(x + 5)};
}

void ShapeDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  const ShapeRow* row = pp ? ShapeRowOf(pp->type) : nullptr;
  if (!row) return;
  Part& p = *pp;
  // The rectangles are updated before display::BeginDraw, which may return early, so they are
  // current even when nothing is drawn.
  BodyRect(win, p, *row);
  if (!display::BeginDraw(win, p, clip)) return;
  ShapeLayout(win, i);
  const int last = row->pinCount - 1;
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[last].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, LeftPins(*row));
  for (int k = 0; k < LeftPins(*row); ++k)
    xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, row->pinLabels[k], -1);
  DrawOutputTerminal(win, &p.pinRect[last], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - row->titleDx, p.bodyRect.top + (row->kind ? row->kind->titleY : 14), row->title, -1);
  char number[8];
  // The view number (shorts[14]) is drawn in the body's lower right corner.
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.right - 19, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

void ShapeOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ShapeRow* row = p ? ShapeRowOf(p->type) : nullptr;
  if (!row) return;
  // BodyRect also sets boundsRect, so the saved bounds are put back and only the body is used for
  // the outline.
  RCT saved = p->boundsRect;
  BodyRect(win, *p, *row);
  const RCT body = p->bodyRect;
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  ShapeLayout(win, i);
  for (int k = 0; k < LeftPins(*row); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DrawOutputTerminal(win, &p->pinRect[row->pinCount - 1], false);
}

int ShapeHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Pin values are saved before reading, for the row's propagate hook. An unconnected pin takes its
// row default unless that is NOVALUE. A pin whose bit is set in requiredPins must be connected for
// the part to have a value.
void ShapePropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const ShapeRow* row = ShapeRowOf(p.type);
  if (!row) return;
  const int last = row->pinCount - 1;
  const uint32_t required = row->kind ? row->kind->requiredPins : 0;
  double before[SHAPE_MAX_PINS];
  CopyTerminalValues(p, before, row->pinCount);
  bool ready = true;
  for (int k = 0; k < row->pinCount; ++k) {
    const bool read = GetInputValue(parts, i, k) != 0;
    if (!read && row->unconnected[k] != NOVALUE) p.term[k].value = row->unconnected[k];
    if (!read && (required >> k & 1u)) ready = false;
  }
  // A value also needs a bottom pin that holds something other than NOVALUE.
  const uint16_t has = p.term[last].value != NOVALUE && ready ? 1 : 0;
  if (p.hasValue != has) p.hasValue = has;
  if (row->propagate) row->propagate(p, before);
  if (!win) return;
  xvt_dwin_invalidate_rect(win, &p.boundsRect);
  // Views are asked to redraw only when this parts array belongs to the window's workspace. A kind
  // with redrawAllViews redraws every view; others redraw only the part's own view.
  if (const Workspace* ws = WorkspaceOfWindow(win); ws && ws->parts == parts) {
    if (row->kind && row->kind->redrawAllViews)
      Request2DViewRedrawAll(ws);
    else
      Request2DViewRedraw(ws, View2DNumberOf(p));
  }
}

void ShapeDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xScale,
                     double yScale) {
  Part& p = parts[i];
  const ShapeRow* row = ShapeRowOf(p.type);
  if (!row || !p.hasValue) return;
  const int last = row->pinCount - 1;
  double values[ARRAY_SHAPE2D_MAX_VALUES];
  // Every pin but the bottom one is copied. The row's valueNotSpread pin is zeroed, so the Image
  // array id is not spread per element; the picture comes from part.image.
  for (int k = 0; k < last; ++k) values[k] = p.term[k].value;
  if (row->valueNotSpread >= 0) values[row->valueNotSpread] = 0.0;
  // An empty bottom pin is replaced, in the part itself, by the identity transform's id.
  if (p.term[last].value == 0.0) p.term[last].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xScale, yScale, row};
  ArrayApply2DShape(values, last, p.term[last].value, 3, last - 1, 0, parts, i, &ctx, ShapeRender);
}

int ShapeDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  const ShapeRow* row = p ? ShapeRowOf(p->type) : nullptr;
  if (!row) return 0;
  // A kind with its own dialog handles the whole edit.
  if (row->kind && row->kind->dialog) return row->kind->dialog(win, i);
  ShapeDialogInfo d{static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1]), p->choice, p->choice2, {},
                    p->shorts[0], std::max(0, View2DNumberOf(*p)), p->setting, p->setting2, PART_DIALOG_CANCEL,
                    row->pointsLabel != nullptr, p->shorts[1]};
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  const int result = PartRunSettingsDialog(win, i, row->dialogResource, ShapeDialogHandler, &d, &d.result);
  // Cancel gives 0 and Delete gives 1 with nothing changed. Only OK writes the settings back.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->colors[0] = static_cast<int32_t>(d.lineColor);
  p->colors[1] = static_cast<int32_t>(d.fillColor);
  p->choice = d.fill;
  p->choice2 = d.width;
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = static_cast<int16_t>(d.side);
  p->shorts[14] = static_cast<int16_t>(d.number);
  p->setting = d.offsetX;
  p->setting2 = d.offsetY;
  if (d.curve) p->shorts[1] = static_cast<int16_t>(d.points);
  // Colors, fill, width and label position become the defaults ShapeInit reads for new parts of
  // this row. The view number, offsets and point count are not saved.
  SettingsSetInt(Key(*row, "LINE_COLOR").c_str(), static_cast<int>(d.lineColor));
  SettingsSetInt(Key(*row, "FILL_COLOR").c_str(), static_cast<int>(d.fillColor));
  SettingsSetInt(Key(*row, "FILL_ENABLE").c_str(), d.fill);
  SettingsSetInt(Key(*row, "LINE_WIDTH").c_str(), d.width);
  SettingsSetInt(Key(*row, "LABEL_ABOVEBELOW").c_str(), d.side);
  SettingsSave();
  return 1;
}

void View2DCatalogCommands(PartClass* c, int type) {
  // A type missing from the catalog leaves the button and command unset.
  const int r = CatalogRowOf(type, -1);
  if (r < 0) return;
  c->button = static_cast<uint32_t>(ComponentCatalog[r].toolId);
  c->commands[0] = static_cast<uint32_t>(ComponentCatalog[r].menuCommand);
}

// row->kind must not be null. A row registered twice is kept once in ExtraRows but gets a second
// part class. store is a deque, so the pointer to its back stays valid as later classes are
// pushed. No dialog resource is added here.
void RegisterShapeRow(const ShapeRow* row, std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  auto& extra = ExtraRows();
  if (std::find(extra.begin(), extra.end(), row) == extra.end()) extra.push_back(row);
  PartClass c;
  c.Create = row->kind->create;
  c.Layout = ShapeLayout;
  c.Draw = ShapeDraw;
  c.Outline = ShapeOutline;
  c.HitTest = ShapeHitTest;
  c.Propagate = ShapePropagate;
  c.Dialog = ShapeDialog;
  View2DCatalogCommands(&c, row->type);
  store->push_back(c);
  rows->push_back({row->type, &store->back()});
  RegisterView2DEntry(row->type, row->kind->drawInView ? row->kind->drawInView : ShapeDrawInView);
}

// Adds each row's dialog resource: the point count layout for rows with a points label, the plain
// one otherwise. Then it adds one part class per row, using the matching create function from
// kCreates.
void RegisterShapeParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  for (int k = 0; k < kShapeRowCount; ++k) {
    const ShapeRow& row = kShapeRows[k];
    if (row.pointsLabel)
      XvtResAddWindow(row.dialogResource, row.displayName, CurveDialog(row.pointsLabel));
    else
      XvtResAddWindow(row.dialogResource, row.displayName, kShapeDialog);
    PartClass c;
    c.Create = kCreates[k];
    c.Layout = ShapeLayout;
    c.Draw = ShapeDraw;
    c.Outline = ShapeOutline;
    c.HitTest = ShapeHitTest;
    c.Propagate = ShapePropagate;
    c.Dialog = ShapeDialog;
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    rows->push_back({row.type, &store->back()});
    RegisterView2DEntry(row.type, ShapeDrawInView);
  }
}
