// 2D Poly (type 182) and 2D Bezier (type 339) on the shape shell: a point
// array drawn as a polyline, polygon, dots or an open or closed spline, and
// cubic Bezier curves drawn as polylines, one per element of array control
// coordinates. Both share the Poly's settings scheme and dialog.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "arrays/shape_engines.h"
#include "core/part_window.h"
#include "numeric/spline.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_parts.h"
#include "view2d/two_d_transform.h"

namespace {

constexpr double kNone = NOVALUE;
constexpr int kPolyResource = 8972, kBezierResource = 4379;
// Spline and Bezier steps per line: a wire can carry any number, and a
// drawing must end.
constexpr int kMaxSteps = 20000;

// Pen and brush: mode 2 (dots) draws with a 1-pixel pen unless the Line
// Width input says otherwise.
int SetPolyTools(WINDOW target, const Part& p, const double* v) {
  // Copies fill, line color and width so the dots override below never changes the caller's
  // values; choice, the fill flag, goes along as the last argument.
  double tools[3] = {v[0], v[1], v[2]};
  if (p.shorts[1] == 2 && v[2] == -1.0) tools[2] = 1.0;
  return ShapeSetPinTools(target, p, tools, p.choice != 0);
}

// Restores the application's default tools so drawing done later in the view does not inherit this
// shape's pen and brush.
void DefaultTools(WINDOW target) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  xvt_dwin_set_draw_ctools(target, &ct);
}

// Draws a spline through the pixel points with about one segment per 10 pixels of polyline length,
// capped at kMaxSteps. Example: legs of 100 and 50 pixels give 15 steps. Paths shorter than 20
// pixels, or with fewer than two points, draw nothing.
void SplineLine(WINDOW target, const std::vector<PNT>& px, bool closed) {
  const int n = static_cast<int>(px.size());
  if (n < 2) return;
  double length = 0.0;
  for (int k = 1; k < n; ++k) length += std::hypot(px[k].h - px[k - 1].h, px[k].v - px[k - 1].v);
  const int steps = static_cast<int>(std::min(length / 10, static_cast<double>(kMaxSteps)));
  if (steps < 2) return;
  SplineSet* set = SplineSetNew(n, 2);
  if (!set) return;
  for (int k = 0; k < n; ++k) {
    const double y[2] = {static_cast<double>(px[k].h), static_cast<double>(px[k].v)};
    // Spline points are numbered from 1, so the parameter runs from 1 to n; coordinates are stored
    // h, v and swapped back in at().
    SplineSetSetPoint(set, k + 1, y);
  }
  if (closed) SplineSetClosed(set, 1);
  // Parameter step per segment: with n = 3 and 15 steps, s = 2/15.
  const double s = static_cast<double>(n - 1) / steps;
  double out[2] = {static_cast<double>(px[0].h), static_cast<double>(px[0].v)};
  auto at = [&](double t) {
    SplineSetEval(set, t, out);
    return PNT{ShapePixel(out[1]), ShapePixel(out[0])};
  };
  xvt_dwin_draw_set_pos(target, at(1.0));
  for (int k = 0; k < steps; ++k) xvt_dwin_draw_line(target, at(1.0 + k * s));
  // A final segment to parameter n ends exactly on the last point, whatever rounding the steps
  // left.
  xvt_dwin_draw_line(target, at(static_cast<double>(n)));
  SplineSetFree(set);
}

// Draws the Poly array passed in c.extra. Only arrays of x,y pairs with one or two dimensions
// draw. A 2D array gives one line per index of one dimension: shape 5 by 3 draws 3 lines of 5
// points, or 5 lines of 3 when reversed.
int PolyRender(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  const double points = *static_cast<const double*>(c.extra);
  const int mode = p.shorts[1];
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  if (!ArrayGetShape3(points, &params, &dims, &s0, &s1, &s2) || dims > 2 || params != 2) return 1;
  const int width = SetPolyTools(c.target, p, v);
  const bool reverse = p.shorts[2] != 0;
  const int lines = dims < 2 ? 1 : static_cast<int>(reverse ? s0 : s1);
  const int longest = dims < 2 ? ArrayElementCount(points) : static_cast<int>(reverse ? s1 : s0);
  // One spare pair beyond the longest line leaves room for the closing point appended below.
  std::vector<double> pairs(2 * static_cast<size_t>(longest + 1));
  std::vector<PNT> px;
  const bool closing = mode == 1 || mode == 4;
  for (int line = 0; line < lines; ++line) {
    const int n = dims < 2 ? ArrayGetPointPairs(points, pairs.data())
                           : ArrayGetPolyline(points, line, reverse ? 1 : 0, pairs.data());
    if (n <= 0) continue;
    int count = n;
    // Closed modes append the first point when the last one differs from it by more than 0.1 in x
    // or y.
    if (closing && (std::fabs(pairs[0] - pairs[2 * (n - 1)]) > 0.1 || std::fabs(pairs[1] - pairs[2 * n - 1]) > 0.1)) {
      pairs[2 * n] = pairs[0];
      pairs[2 * n + 1] = pairs[1];
      ++count;
    }
    px.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      px[k] = ShapeMapPoint(c, m, pairs[2 * k], pairs[2 * k + 1]);
      ShapeGrowExtent(c, px[k], width);
    }
    // Mode 2 draws dots with the line width as radius, and modes 3 and 4 draw splines. Modes 0 and
    // 1 draw a filled polygon when fill is enabled, else a polyline; mode 1 differs only in its
    // closing point.
    switch (mode) {
      case 2: {
        const int r = p.choice2;
        for (const PNT& q : px) {
          const RCT dot{ShapePixel(q.v - r), ShapePixel(q.h - r), ShapePixel(q.v + r), ShapePixel(q.h + r)};
          xvt_dwin_draw_oval(c.target, &dot);
        }
        break;
      }
      case 3:
      case 4: SplineLine(c.target, px, mode == 4); break;
      default:
        if (p.choice)
          xvt_dwin_draw_polygon(c.target, px.data(), count);
        else
          xvt_dwin_draw_polyline(c.target, px.data(), count);
        break;
    }
  }
  // px still holds the points of the last line that had any, so the label is placed against that
  // line.
  DrawShapeLabelForPoints(c.target, &p, px.data(), static_cast<int>(px.size()), c.xScale, c.extent,
                          label ? label : p.text2);
  DefaultTools(c.target);
  return 1;
}

// Draws the Poly only when it has a value. The Poly array travels through the context, and its
// slot among the values is 0.0.
void PolyDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs,
                    double ys) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  double values[5] = {p.term[0].value, p.term[1].value, p.term[2].value, 0.0, p.term[4].value};
  const double points = p.term[3].value;
  // A zero transform is written back as the identity id.
  if (p.term[5].value == 0.0) p.term[5].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, &points};
  ArrayApply2DShape(values, 5, p.term[5].value, 3, 4, 0, parts, i, &ctx, PolyRender);
}

// The eight control coordinates (P0x..P3x, P0y..P3y) and the steps.
struct BezierInputs {
  // Each coordinate is either a single number or an array id giving one value per curve.
  double coords[8];
  int steps;
};

// Each coordinate may be a number or a one-parameter array of one to three dimensions. All arrays
// must hold the same element count, otherwise nothing is drawn. Element e of every array, together
// with the plain numbers, forms curve e; with no arrays one curve is drawn.
int BezierRender(void* context, double* v, const double* m, const char* label, int) {
  const auto& c = *static_cast<const ShapeViewContext*>(context);
  const Part& p = c.parts[c.index];
  const auto& in = *static_cast<const BezierInputs*>(c.extra);
  int table[8];
  int count = -1;
  for (int k = 0; k < 8; ++k) {
    table[k] = -1;
    if (!IsArray(in.coords[k])) continue;
    uint16_t params = 0, dims = 0;
    uint32_t s0 = 0, s1 = 0, s2 = 0;
    if (!ArrayGetShape3(in.coords[k], &params, &dims, &s0, &s1, &s2) || params != 1 || dims < 1 || dims > 3)
      return 1;
    const int elements = ArrayElementCount(in.coords[k]);
    if (count >= 0 && elements != count) return 1;
    count = elements;
    table[k] = ArrayIndexOf(in.coords[k]);
  }
  const int n = in.steps;
  // Fewer than two steps, including the 0 used for an array or a missing Steps value, draws
  // nothing.
  if (n < 2) return 1;
  const int width = SetPolyTools(c.target, p, v);
  std::vector<PNT> px(static_cast<size_t>(n));
  const int curves = count < 0 ? 1 : count;
  for (int e = 0; e < curves; ++e) {
    double q[8];
    for (int k = 0; k < 8; ++k) q[k] = table[k] >= 0 ? ArrayGetValue(table[k], e, 0) : in.coords[k];
    for (int i = 0; i < n; ++i) {
      // Cubic Bernstein weights; t runs from 0 to 1 inclusive, so the first and last points are
      // exactly P0 and P3. Example: with 3 steps the middle t = 0.5 gives weights 0.125, 0.375,
      // 0.375 and 0.125.
      const double t = static_cast<double>(i) / (n - 1), u = 1 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      px[i] = ShapeMapPoint(c, m, b0 * q[0] + b1 * q[1] + b2 * q[2] + b3 * q[3],
                            b0 * q[4] + b1 * q[5] + b2 * q[6] + b3 * q[7]);
      ShapeGrowExtent(c, px[i], width);
    }
    xvt_dwin_draw_polyline(c.target, px.data(), n);
  }
  // The label is placed against the last curve drawn.
  DrawShapeLabelForPoints(c.target, &p, px.data(), n, c.xScale, c.extent, label ? label : p.text2);
  DefaultTools(c.target);
  return 1;
}

void BezierDrawInView(WINDOW target, int originX, int originY, Part* parts, int i, RCT* extent, double xs,
                      double ys) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  double values[13];
  // Slots 3..10 are zeroed here; the control coordinates reach BezierRender through BezierInputs
  // instead.
  for (int k = 0; k < 13; ++k) values[k] = k >= 3 && k <= 10 ? 0.0 : p.term[k].value;
  BezierInputs in{};
  for (int k = 0; k < 8; ++k) in.coords[k] = p.term[3 + k].value;
  // Steps from a wire: an array id or a huge number draws nothing or a
  // bounded curve.
  in.steps = IsArray(p.term[11].value) ? 0 : std::clamp(SaturateToInt32(p.term[11].value), 0, kMaxSteps);
  // A zero transform is written back as the identity id.
  if (p.term[13].value == 0.0) p.term[13].value = VIEW2D_IDENTITY_ID;
  ShapeViewContext ctx{target, originX, originY, parts, i, extent, xs, ys, &in};
  ArrayApply2DShape(values, 13, p.term[13].value, 3, 12, 0, parts, i, &ctx, BezierRender);
}

// ---------------------------------------------------------------------------
// Settings and the dialog, shared by both (the Bezier offers three types).

struct PolyKeys {
  const char* prefix;
  int resource;
  int types;
};
const PolyKeys kPolyKeys{"POLY_", kPolyResource, 5};
const PolyKeys kBezierKeys{"BEZIER_", kBezierResource, 3};

// Joins prefix and suffix, for example "BEZIER_" and "LINE_WIDTH" give "BEZIER_LINE_WIDTH", and
// the type key becomes "POLY_POLY_TYPE".
std::string Key(const PolyKeys& k, const char* suffix) { return std::string(k.prefix) + suffix; }

// Loads the last saved style for the family. Defaults: fill enabled, width 1, label position 1,
// type 0 and no reversal.
void InitFrom(Part& p, const PolyKeys& k) {
  p.colors[0] = SettingsGetInt(Key(k, "LINE_COLOR").c_str(), 0x07000000);
  p.colors[1] = SettingsGetInt(Key(k, "FILL_COLOR").c_str(), 0x0BFFFFFF);
  p.choice = SettingsGetInt(Key(k, "FILL_ENABLE").c_str(), 1);
  p.choice2 = SettingsGetInt(Key(k, "LINE_WIDTH").c_str(), 1);
  p.shorts[0] = static_cast<int16_t>(SettingsGetInt(Key(k, "LABEL_ABOVEBELOW").c_str(), 1));
  p.shorts[1] = static_cast<int16_t>(SettingsGetInt(Key(k, "POLY_TYPE").c_str(), 0));
  p.shorts[2] = static_cast<int16_t>(SettingsGetInt(Key(k, "REVERSE").c_str(), 0));
}
void PolyInit(Part& p) { InitFrom(p, kPolyKeys); }
void BezierInit(Part& p) { InitFrom(p, kBezierKeys); }

enum : int {
  kTypeText = 10, kType = 11, kOutlineGroup = 30, kLineText = 31, kLine = 32, kWidthText = 41, kWidth = 42,
  kFill = 51, kFillColor = 62, kLabelText = 71, kLabel = 72, kSideText = 81, kSide = 82, kReverse = 92,
  kNumberText = 101, kNumber = 102,
};

// One control list serves both the Poly and Bezier resources; RegisterTwoDPoly adds it under each
// id.
const xres::Ctl kPolyDialog[] = {
    xres::Text(kTypeText, "Poly Type:"),
    xres::ListButton(kType).W(140),
    xres::GroupBegin(kOutlineGroup, "Outline"),
    xres::Text(kLineText, "Color:"),
    xres::Group(kLine, "").Size(70, 44),
    xres::Text(kWidthText, "Width:"),
    xres::Edit(kWidth).W(50),
    xres::GroupEnd(),
    xres::Check(kFill, "Default Color Fill"),
    xres::Group(kFillColor, "Color").Size(70, 44),
    xres::Check(kReverse, "Reverse order for 2D"),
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

// Dialog state copied from the part. The types field limits the type list, and result records the
// button.
struct PolyDialogInfo {
  COLOR line, fill;
  int fillOn, width;
  char label[PART_TEXT_SIZE];
  int side, mode, reverse, number, types, result;
};

int32_t PolyDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<PolyDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kWidth, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  char text[32];
  if (ev->type == E_CREATE) {
    display::MakeSwatch(dlg, kLine, &d->line);
    display::MakeSwatch(dlg, kFillColor, &d->fill);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), true);
    static const char* const kModes[] = {"Open Polyline", "Closed Polygon", "Array of Points", "Open Spline",
                                         "Closed Spline"};
    // Only the first `types` entries appear, and the stored mode is clamped into that range for
    // the initial selection.
    display::FillList(dlg, kType, kModes, d->types, std::clamp(d->mode, 0, d->types - 1));
    std::snprintf(text, sizeof text, "%d", d->width);
    DialogSetText(dlg, kWidth, text);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kFill), d->fillOn != 0);
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kReverse), d->reverse != 0);
    DialogSetText(dlg, kLabel, d->label);
    static const char* const kSides[] = {"Top", "Bottom", "Left", "Right", "Center"};
    display::FillList(dlg, kSide, kSides, 5, std::clamp(d->side, 0, 4));
    View2DFillNumberList(dlg, kNumber, d->number);
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  switch (id) {
    case kType: d->mode = std::max(0, display::ListSelection(dlg, kType)); break;
    case kWidth:
      // Width is clamped to 1..100 only when the field parses as a whole number.
      if (DialogWholeNumberField(dlg, kWidth, &d->width)) d->width = std::clamp(d->width, 1, 100);
      break;
    case kFill:
    case kReverse: {
      // Both checkboxes are toggled by hand here, and the control is set to match the new flag.
      int& flag = id == kFill ? d->fillOn : d->reverse;
      flag = flag ? 0 : 1;
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), flag != 0);
      break;
    }
    case kLabel: DialogGetText(dlg, kLabel, d->label, sizeof d->label); break;
    case kSide: d->side = std::max(0, display::ListSelection(dlg, kSide)); break;
    case kNumber: d->number = std::max(0, display::ListSelection(dlg, kNumber)); break;
    default: break;
  }
  return 0;
}

int DialogFor(WINDOW win, int i, const PolyKeys& k) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  PolyDialogInfo d{static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1]), p->choice, p->choice2, {},
                   p->shorts[0], p->shorts[1], p->shorts[2], std::max(0, View2DNumberOf(*p)), k.types,
                   PART_DIALOG_CANCEL};
  // The label is copied with snprintf, so it is truncated to the dialog buffer and always
  // terminated.
  std::snprintf(d.label, sizeof d.label, "%s", p->text2);
  const int result = PartRunSettingsDialog(win, i, k.resource, PolyDialogHandler, &d, &d.result);
  // Delete returns 1 and Cancel returns 0; neither writes to the part or the settings.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  p->colors[0] = static_cast<int32_t>(d.line);
  p->colors[1] = static_cast<int32_t>(d.fill);
  p->choice = d.fillOn;
  p->choice2 = d.width;
  std::snprintf(p->text2, sizeof p->text2, "%s", d.label);
  p->shorts[0] = static_cast<int16_t>(d.side);
  p->shorts[1] = static_cast<int16_t>(d.mode);
  p->shorts[2] = static_cast<int16_t>(d.reverse);
  p->shorts[14] = static_cast<int16_t>(d.number);
  // The chosen style is saved under the family's prefix, so Poly and Bezier keep separate
  // defaults.
  SettingsSetInt(Key(k, "LINE_COLOR").c_str(), static_cast<int>(d.line));
  SettingsSetInt(Key(k, "FILL_COLOR").c_str(), static_cast<int>(d.fill));
  SettingsSetInt(Key(k, "FILL_ENABLE").c_str(), d.fillOn);
  SettingsSetInt(Key(k, "LINE_WIDTH").c_str(), d.width);
  SettingsSetInt(Key(k, "LABEL_ABOVEBELOW").c_str(), d.side);
  SettingsSetInt(Key(k, "POLY_TYPE").c_str(), d.mode);
  SettingsSetInt(Key(k, "REVERSE").c_str(), d.reverse);
  SettingsSave();
  return 1;
}
int PolyDialog(WINDOW win, int i) { return DialogFor(win, i, kPolyKeys); }
int BezierDialog(WINDOW win, int i) { return DialogFor(win, i, kBezierKeys); }

void PolyCreate(WINDOW win, int);
void BezierCreate(WINDOW win, int);
// The masks set bit 3 for the Poly pin and bits 3 through 11 for P0x..Steps on the Bezier.
const ShapeKind kPolyKind{PolyCreate, 35, 1u << 3, false, 0, PolyInit, PolyDialog, PolyDrawInView, 14};
const ShapeKind kBezierKind{BezierCreate, 35, 0xFF8u, false, 0, BezierInit, BezierDialog, BezierDrawInView, 14};
// Six Poly pins: fill, line color, width, the point array, label and the unnamed transform. The
// three -1 defaults fall back to the part's settings.
const ShapeRow kPolyRow{TWODPOLY_TYPE, "2D Poly", "Poly", 20, "POLY_", kPolyResource, 6,
                        {"Fill Color", "Line Color", "Line Width", "Poly", "Label", ""},
                        {-1.0, -1.0, -1.0, kNone, kNone, kNone}, false, nullptr, &kPolyKind};
// Fourteen Bezier pins: the three style pins, eight coordinates, Steps, Label and the unnamed
// transform.
const ShapeRow kBezierRow{TWODBEZIER_TYPE, "2D Bezier", "Bezier", 20, "BEZIER_", kBezierResource, 14,
                          {"Fill Color", "Line Color", "Line Width", "P0x", "P1x", "P2x", "P3x", "P0y", "P1y", "P2y",
                           "P3y", "Steps", "Label", ""},
                          {-1.0, -1.0, -1.0, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                           kNone},
                          false, nullptr, &kBezierKind};
void PolyCreate(WINDOW win, int) { ShapeInit(win, kPolyRow, "2D Poly", 1); }
void BezierCreate(WINDOW win, int) { ShapeInit(win, kBezierRow, "2D Bezier", 1); }

}  // namespace

void RegisterTwoDPoly(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  // Both resources are added from the shared template before the rows that name them are
  // registered.
  XvtResAddWindow(kPolyResource, "2D Poly", kPolyDialog);
  XvtResAddWindow(kBezierResource, "2D Bezier", kPolyDialog);
  RegisterShapeRow(&kPolyRow, store, rows);
  RegisterShapeRow(&kBezierRow, store, rows);
}
