// Array Editor: an array of 1 to 8 parameters over N points shown as curves
// in a chart inside the body; the mouse drags the points of the selected
// parameter up and down, the round buttons on the right select it.
#include "parts/arraymath/array_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "arrays/arraylist.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/array_editor_common.h"
#include "parts/arraymath/module_frame.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/array_label_edit.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/saved_counts.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "toolkit/xvt_res.h"

using namespace editor;

namespace {

// Upper bound for parameters, colours, type codes and selection buttons.
constexpr int kMaxParams = 8;
constexpr int kStyles = 5;
// Index is the style: 0 and 3 draw large circles, 1 and 4 small dots, 2 lines only. Styles from 2
// upward also draw lines.
constexpr const char* kStyleNames[kStyles] = {"Circles", "Dots", "Lines", "Lines & Circles", "Lines & Dots"};
constexpr const char* kParamCounts[kMaxParams] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr COLOR kWhite = 0x0BFFFFFF;
// Defaults restored by ArrayEditorResetColorDefaults. g_colors is the live copy that new parts
// take and that the dialog's OK writes back.
constexpr int32_t kFirstColors[kMaxParams] = {0x07000000, 0x01FF0000, 0x000000AA, 0x05FF00FF,
                                              0x0000AA00, 0x09808080, 0x030000FF, 0x00B28200};
int32_t g_colors[kMaxParams] = {0x07000000, 0x01FF0000, 0x000000AA, 0x05FF00FF,
                                0x0000AA00, 0x09808080, 0x030000FF, 0x00B28200};

// Dialog control ids; kFirstSwatch + k is the colour swatch of parameter k.
constexpr int kRange = 21, kWidth = 31, kHeight = 41, kPoints = 46, kParams = 48, kTypes = 75, kStyle = 51,
              kFirstSwatch = 61, kName = 71;

XVT_RES_WINDOW(ARRAYEDITOR_DIALOG, "Array Editor Settings", Text(20, "Chart Range:"), Edit(kRange).W(90),
               Text(30, "Chart Width:"), Combo(kWidth).W(90), Text(40, "Chart Height:"), Combo(kHeight).W(90),
               Text(45, "Points:"), Edit(kPoints).W(90), Text(47, "Parameters:"), ListButton(kParams).W(90),
               Button(kTypes, "Types...").Inline(), Text(50, "Drawing:"), ListButton(kStyle).W(140),
               Text(60, "Colors:"), Group(61, "0").Size(60, 44), Group(62, "1").Size(60, 44).SameRow(),
               Group(63, "2").Size(60, 44).SameRow(), Group(64, "3").Size(60, 44).SameRow(),
               Group(65, "4").Size(60, 44), Group(66, "5").Size(60, 44).SameRow(),
               Group(67, "6").Size(60, 44).SameRow(), Group(68, "7").Size(60, 44).SameRow(),
               Text(70, "File Name:"), Edit(kName).W(200), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// Where the chart stands and what it shows.
struct Chart {
  // wx and wy are the chart centre, W and H its half width and height in pixels, and R the value
  // shown at the top edge.
  int wx = 0, wy = 0, W = 61, H = 61;
  double R = 10.0;
  int N = 0, P = 0;  // from the array's shape; 0 without an array
  char codes[kMaxParams] = {};
  double array = 0.0;
};

// Width and height are stored as doubles and kept between 1 and 4000 pixels.
int HalfWidth(const Part& p) { return std::clamp(SaturateToInt32(p.setting2), 1, 4000); }
int HalfHeight(const Part& p) { return std::clamp(SaturateToInt32(p.multiplier), 1, 4000); }
int Style(const Part& p) { return std::clamp(p.choice, 0, kStyles - 1); }

// The stored counts, kept in the range the array can be made with and the
// chart can show: a point per pixel column of the widest chart (half width
// 4000), whatever a circuit, the settings or the dialog ask for.
constexpr int kMaxPoints = 2 * 4000 + 1;
// Bounds the point count held in choice2 to 2 through 8001. StoredParams does the same for the
// parameter count in direction, 1 through 8.
int StoredPoints(Part& p) { return SavedCountBound(&p.choice2, 2, kMaxPoints, "Array Editor", "point count"); }
int StoredParams(Part& p) { return SavedCountBound(&p.direction, 1, kMaxParams, "Array Editor", "parameter count"); }
// The type code of parameter k is the low byte of shorts[k].
char Code(const Part& p, int k) { return static_cast<char>(p.shorts[k] & 0xFF); }

// Only the first dimension's size is read, as the point count. An array with no parameter fails,
// and more than eight parameters are shown as eight.
bool ShapeOf(double array, int* N, int* P, char codes[kMaxParams]) {
  uint16_t params = 0, dims = 0;
  uint32_t sizes[1] = {};
  char got[kMaxParams] = {};
  if (!ArrayGetShapeAndTypes(array, &params, &dims, sizes, 1, got, kMaxParams) || params < 1) return false;
  *N = static_cast<int>(sizes[0]);
  *P = std::min<int>(params, kMaxParams);
  std::memcpy(codes, got, kMaxParams);
  return true;
}

Chart ChartOf(WINDOW win, const Part& p, int i) {
  Chart c;
  PartAt(win, i, &c.wx, &c.wy);
  c.W = HalfWidth(p);
  c.H = HalfHeight(p);
  c.R = p.setting;
  c.array = p.arraySlots[0];
  // N = P = 0 makes the drawing, button and mouse code skip the chart.
  if (!ShapeOf(c.array, &c.N, &c.P, c.codes)) c.N = c.P = 0;
  return c;
}

// 40 pixels around the chart, plus 64 on the right for the parameter buttons.
RCT BodyOf(const Chart& c) { return RCT{c.wy - c.H - 40, c.wx - c.W - 40, c.wy + c.H + 40, c.wx + c.W + 64}; }

// The x of every point, each a step on from the one before.
std::vector<int> PointXs(const Chart& c) {
  // For example, W = 61 and N = 6 give a step of 24.4, so h runs -61, -36.6, -12.2, 12.2, 36.6,
  // 61. A single point sits at the left edge.
  const double step = c.N > 1 ? 2.0 * c.W / (c.N - 1) : 0.0;
  std::vector<int> xs(static_cast<size_t>(std::max(c.N, 0)));
  double h = -c.W;
  for (int& x : xs) {
    x = c.wx + Px(h);
    h += step;
  }
  return xs;
}

// Values beyond the range are shown on the chart's edge; the array keeps them.
int ValueY(const Chart& c, double v) {
  // A range that is not a finite number above 0 puts every value on the centre line.
  if (!(c.R > 0.0) || !std::isfinite(c.R)) return c.wy;
  if (v > c.R) v = c.R;
  if (v < -c.R) v = -c.R;
  // Larger values sit higher. For example, R = 10, H = 61 and v = 5 give wy - Px(30.5).
  return c.wy - Px(c.H * v / c.R);
}

// PNT takes vertical then horizontal, so x and y are swapped here.
void Line(WINDOW win, int x0, int y0, int x1, int y1) { ChartLine(win, PNT{y0, x0}, PNT{y1, x1}); }

// Square that starts lo before and ends hi after the point; 8 and 9 give a 17-pixel circle.
RCT Around(int x, int y, int lo, int hi) { return RCT{y - lo, x - lo, y + hi, x + hi}; }

RCT ButtonRect(const Chart& c, int k) {
  // Buttons are 20 apart and stacked about the centre. With P = 3 the tops are wy-28, wy-8 and
  // wy+12, so the middle one spans wy-8 to wy+9.
  const int top = c.wy - 10 * (c.P - 1) - 8 + 20 * k;
  return RCT{top, c.wx + c.W + 20, top + 17, c.wx + c.W + 37};
}

// The user's edits keep every value of the array inside the chart's range.
void ClampArray(double array, double R) {
  // Only numeric parameters are clamped; NaN values fail both tests and are left as they are.
  // ArrayChanged runs once, and only if some value moved.
  int t = -1;
  if (!ArrayFind(array, &t) || !(R > 0.0)) return;
  const ArrayRecord& r = ArrayRecordAt(t);
  bool changed = false;
  for (int q = 0; q < r.parameters; ++q) {
    if (!ArrayIsNumericCode(r.types[static_cast<size_t>(q)])) continue;
    for (int e = 0; e < r.elementCount; ++e) {
      const double v = ArrayGetValue(t, e, q);
      if (!(v > R) && !(v < -R)) continue;
      ArraySetValue(t, e, q, v > R ? R : -R);
      changed = true;
    }
  }
  if (changed) ArrayChanged(t);
}

// Working copy of the settings while the dialog is open. filling stops the control events raised
// while E_CREATE fills the controls from being read back.
struct EditorDialog {
  double R;
  int W, H, N, P, style;
  COLOR colors[kMaxParams];
  char codes[kMaxParams];
  char name[PART_TEXT_SIZE];
  int result;
  bool filling;
  bool rangeOk;   // the range text is a number above 0
  bool pointsOk;  // the point count text is a whole number
};

// A range that is not a number above 0, or a point count that is not a
// whole number, is never taken: OK stays disabled until it is mended.
void ReadRange(WINDOW dlg, EditorDialog& r) {
  double v = 0.0;
  r.rangeOk = DialogNumberField(dlg, kRange, &v) && v > 0.0;
  // An invalid text keeps the last good range in R.
  if (r.rangeOk) r.R = v;
  DialogSetEnabled(dlg, kOk, r.rangeOk && r.pointsOk);
}

void ReadPoints(WINDOW dlg, EditorDialog& r) {
  r.pointsOk = DialogWholeNumberField(dlg, kPoints, &r.N);
  DialogSetEnabled(dlg, kOk, r.rangeOk && r.pointsOk);
}

}  // namespace

// The selected parameter is kept in words[0], 0-based.
int ArrayEditorSelectedParameter(const Part& p) { return p.words[0]; }
void ArrayEditorResetColorDefaults() { std::memcpy(g_colors, kFirstColors, sizeof g_colors); }

int ArrayEditorCreateNamed(WINDOW win, const char* name) {
  const int n = PartAppend(win, ARRAYEDITOR_TYPE, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.setting = SettingsGetFloat("ARRAYEDITOR_SCALE", 10.0);
  // A saved type that is not a type code falls back to 'D' for every parameter.
  const int code = SettingsGetInt("ARRAYEDITOR_TYPE", 'D');
  for (int k = 0; k < kMaxParams; ++k) {
    p.colors[k] = g_colors[k];
    p.shorts[k] = static_cast<int16_t>(ArrayIsTypeCode(static_cast<char>(code)) ? code : 'D');
  }
  p.terminalCount = 4;
  p.choice = SettingsGetInt("ARRAYEDITOR_CHOICE", 0);
  p.choice2 = SettingsGetInt("ARRAYEDITOR_POINTS", 6);
  p.direction = SettingsGetInt("ARRAYEDITOR_PARAMS", 1);
  // Bounds the saved counts in place, whatever the settings held.
  StoredPoints(p);
  StoredParams(p);
  p.setting2 = SettingsGetFloat("ARRAYEDITOR_WIDTH", 61.0);
  p.multiplier = SettingsGetFloat("ARRAYEDITOR_HEIGHT", 61.0);
  p.term[0].isOutput = 1;
  // Term 0 outputs the array. Read, write and clear are inputs; the array itself is made on the
  // first propagate.
  for (int k = kRd; k <= kClr; ++k) p.term[k].isInput = 1;
  p.words[0] = 0;
  PartFinishCreate(win);
  return n;
}

void ArrayEditorCreate(WINDOW win, int) { ArrayEditorCreateNamed(win, "ArrayEditor.ary"); }

void ArrayEditorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) LayoutEditorPins(*p, x, y, HalfWidth(*p), HalfHeight(*p));
}

void ArrayEditorDrawGrid(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Chart c = ChartOf(win, *p, i);
  ChartTools(win, 1, PaperColor, true);
  const RCT chart{c.wy - c.H, c.wx - c.W, c.wy + c.H, c.wx + c.W};
  xvt_dwin_draw_rect(win, &chart);
  double steps[2] = {};
  // Minor and major steps over the full span 2R. For example, R = 10 with a step of 1 draws lines
  // at 0 to 10 above and below the centre, the centre line twice.
  AxisTickSteps(2.0 * c.R, &steps[0], &steps[1]);
  const COLOR pens[2] = {MinorGridColor, MajorGridColor};
  for (int pass = 0; pass < 2; ++pass) {
    const double step = steps[pass];
    // A range the chart cannot show, or one of too many lines, draws none.
    if (!(c.R > 0.0) || !(step > 0.0) || c.R / step > 2000.0) continue;
    ChartTools(win, 1, pens[pass], false);
    for (double v = 0.0; v <= c.R; v += step) {
      const int dy = Px(c.H * v / c.R);
      Line(win, c.wx - c.W, c.wy + dy, c.wx + c.W, c.wy + dy);
      Line(win, c.wx - c.W, c.wy - dy, c.wx + c.W, c.wy - dy);
      xvt_dwin_draw_line(win, PNT{static_cast<int16_t>(c.wy + c.H), static_cast<int16_t>(c.wx + c.W)});
    }
  }
  if (c.N > 0) {
    ChartTools(win, 1, MajorGridColor, false);
    // A vertical line at the x of every point.
    for (const int x : PointXs(c)) Line(win, x, c.wy - c.H, x, c.wy + c.H);
  }
  PartRestoreTools(win);
}

void ArrayEditorDrawCurves(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Chart c = ChartOf(win, *p, i);
  if (c.N <= 0) return;
  int t = -1;
  if (!ArrayFind(c.array, &t)) return;
  const int style = Style(*p);
  // Styles 1 and 4 fill their marks.
  const bool solid = style == 1 || style == 4;
  const int selected = ArrayEditorSelectedParameter(*p);
  std::vector<PNT> pts(static_cast<size_t>(c.N));
  const std::vector<int> xs = PointXs(c);
  for (int q = 0; q < c.P; ++q) {
    for (int k = 0; k < c.N; ++k)
      pts[static_cast<size_t>(k)] = PNT{static_cast<int16_t>(ValueY(c, ArrayGetValue(t, k, q))),
                                        static_cast<int16_t>(xs[static_cast<size_t>(k)])};
    // The selected parameter is drawn with pen width 2.
    ChartTools(win, q == selected ? 2 : 1, static_cast<COLOR>(p->colors[q]), solid);
    if (style >= 2) {
      xvt_dwin_draw_polyline(win, pts.data(), c.N);
      // The lines-only style marks a square where a point lies on the previous one, so coinciding
      // points still show.
      if (style == 2)
        for (int k = 1; k < c.N; ++k) {
          const PNT a = pts[static_cast<size_t>(k - 1)], b = pts[static_cast<size_t>(k)];
          if (a.h != b.h || a.v != b.v) continue;
          const RCT r = Around(b.h, b.v, 5, 6);
          xvt_dwin_draw_rect(win, &r);
        }
    }
    if (style != 2) {
      const bool dots = style == 1 || style == 4;
      for (const PNT& pt : pts) {
        // Dots are 7 pixels across and circles 17.
        const RCT r = dots ? Around(pt.h, pt.v, 3, 4) : Around(pt.h, pt.v, 8, 9);
        xvt_dwin_draw_oval(win, &r);
      }
    }
  }
  PartRestoreTools(win);
}

void ArrayEditorDrawParameterButtons(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Chart c = ChartOf(win, *p, i);
  if (c.N <= 0) return;
  const int selected = ArrayEditorSelectedParameter(*p);
  for (int q = 0; q < c.P; ++q) {
    const COLOR colour = static_cast<COLOR>(p->colors[q]);
    // The selected button is white with a coloured number; the others are coloured with a white
    // number.
    const bool on = q == selected;
    DRAW_CTOOLS t;
    xvt_app_get_default_ctools(&t);
    t.pen.color = colour;
    t.brush.color = on ? kWhite : colour;
    t.fore_color = on ? colour : kWhite;
    xvt_dwin_set_draw_ctools(win, &t);
    const RCT r = ButtonRect(c, q);
    xvt_dwin_draw_oval(win, &r);
    char number[8];
    PartFormat(number, sizeof number, "%d", q);
    xvt_dwin_set_fore_color(win, on ? colour : kWhite);
    xvt_dwin_draw_text(win, r.left + 4, r.bottom - 3, number, -1);
  }
  PartRestoreTools(win);
}

void ArrayEditorDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  // A zero size from older data is replaced by the default half size 61.
  if (p.setting2 == 0.0) p.setting2 = 61.0;
  if (p.multiplier == 0.0) p.multiplier = 61.0;
  const Chart c = ChartOf(win, p, i);
  // Body and bounds are recomputed from the chart on every draw, before the clip test, so hit
  // tests and outlines follow a resized chart.
  p.bodyRect = BodyOf(c);
  p.boundsRect = RCT{p.bodyRect.top - 11, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  if (!PartClipMeets(clip, p.boundsRect)) return;
  ArrayEditorLayout(win, i);
  DrawBodyAndFrame(win, p, EditorInUse(win, i), {kRd, kWrt, kClr}, {}, c.wx, c.wy, c.W + 16, c.H + 16, PaperColor);
  xvt_dwin_draw_text(win, p.bodyRect.left + 20, p.bodyRect.top + 20, "Array Editor", -1);
  DrawDownwardsLabels(win, p);
  ArrayEditorDrawGrid(win, i);
  ArrayEditorDrawCurves(win, i);
  ArrayEditorDrawParameterButtons(win, i);
  PartRestoreTools(win);
  DrawNameInBody(win, p, 2 * c.W + 65);
}

void ArrayEditorOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  ArrayEditorLayout(win, i);
  DrawOutline(win, *p, BodyOf(ChartOf(win, *p, i)), {kRd, kWrt, kClr}, {});
}

int ArrayEditorHitTest(WINDOW win, int i, PNT where) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  return InsetHit(BodyOf(ChartOf(win, *p, i)), where, 24);
}

int ArrayEditorPropagateForce(WINDOW win, Part* parts, int count, int i, short force) {
  Part& p = parts[i];
  // The array is made on the first propagate that finds none, from the bounded counts and stored
  // type codes, then cleared.
  if (!IsArray(p.arraySlots[0])) {
    const int P = StoredParams(p);
    const int32_t size = StoredPoints(p);
    char codes[kMaxParams];
    for (int k = 0; k < kMaxParams; ++k) codes[k] = Code(p, k);
    // With no array, nothing can be sent, so the part reports no value.
    if (!ArrayNewPartArray(parts, i, 0, P, 1, &size, codes)) return 0;
    ArrayClear(p.arraySlots[0]);
  }
  const bool rd = Rose(parts, i, kRd), wrt = Rose(parts, i, kWrt), clr = Rose(parts, i, kClr);
  const bool changed = FileEdges(parts, i, rd, wrt, clr);
  // Without a file edge or a forced send, a part that already has a value keeps it.
  if (!changed && !force && p.hasValue) return p.hasValue;
  return Send(win, parts, count, i);
}

void ArrayEditorPropagate(WINDOW win, Part* parts, int count, int i) {
  ArrayEditorPropagateForce(win, parts, count, i, 0);
}

void ArrayEditorMouse(WINDOW win, int i, PNT where) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p) return;
  const Chart c = ChartOf(win, *p, i);
  if (c.N <= 0) return;
  const RCT body = BodyOf(c);
  const RCT active{body.top + 24, body.left + 24, body.bottom - 24, body.right - 16};
  // controlItem keeps the index of the point being dragged between mouse events; -1 means none is
  // held.
  int held = ws->controlItem;
  if (held == -1) {
    // A new press counts only inside the body inset by 24 pixels, 16 on the right.
    if (!xvt_rect_has_point(&active, where)) return;
    if (where.h >= c.wx + c.W + 20 && where.h <= c.wx + c.W + 37 && where.v >= c.wy - 78 && where.v <= c.wy + 78) {
      for (int q = 0; q < c.P; ++q) {
        const RCT r = ButtonRect(c, q);
        if (!xvt_rect_has_point(&r, where)) continue;
        p->words[0] = q;
        ArrayEditorDrawGrid(win, i);
        ArrayEditorDrawCurves(win, i);
        ArrayEditorDrawParameterButtons(win, i);
        PartInvalidate(win, *p);
        return;
      }
    }
    const int selected = ArrayEditorSelectedParameter(*p);
    // Grab radius: 8 pixels for the circle styles 0 and 3, 3 pixels otherwise. The first point
    // within it is taken.
    const int r = Style(*p) == 0 || Style(*p) == 3 ? 8 : 3;
    int t = -1;
    if (selected < c.P && ArrayFind(c.array, &t)) {
      const std::vector<int> xs = PointXs(c);
      for (int k = 0; k < c.N && held < 0; ++k) {
        const int x = xs[static_cast<size_t>(k)], y = ValueY(c, ArrayGetValue(t, k, selected));
        if (std::abs(where.h - x) <= r && std::abs(where.v - y) <= r) held = k;
      }
    }
  }
  ws->controlItem = held;
  if (held < 0) return;
  // Drag is limited to the chart. For example, R = 10, H = 61 and dv = -61 store 10 at the top
  // edge. The parameter index passed on is 1-based.
  const int dv = std::clamp(where.v - c.wy, -c.H, c.H);
  const int index[1] = {held};
  ArraySetAtIndices(c.array, index, ArrayEditorSelectedParameter(*p) + 1, -c.R * dv / c.H);
  // Keeps the stored values within the chart's range.
  ClampArray(c.array, c.R);
  ArrayEditorDrawGrid(win, i);
  ArrayEditorDrawCurves(win, i);
  ArrayEditorDrawParameterButtons(win, i);
  // Forced so the edited array is sent even without a file edge.
  ArrayEditorPropagateForce(win, ws->parts, ws->partCount, i, 1);
}

void ArrayEditorDescribe(WINDOW win, int i, PNT where, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || size <= 0) return;
  const Chart c = ChartOf(win, *p, i);
  // Value at the pointer's height, the inverse of ValueY without its clamp.
  const double Y = -c.R * (where.v - c.wy) / c.H;
  if (c.N > 0) {
    // Nearest point index. For example, N = 6 at the chart centre gives 5 × 61 / 122 + 0.5 = 3.
    const int k = SaturateToInt32((c.N - 1) * static_cast<double>(where.h - c.wx + c.W) / (2 * c.W) + 0.5);
    PartFormat(text, size, "%d) %s  Point %d, Y = %.4f", i, p->name, k, Y);
  } else {
    PartFormat(text, size, "%d) %s  Y = %.4f", i, p->name, Y);
  }
}

int32_t ArrayEditorDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<EditorDialog*>(xvt_vobj_get_data(dlg));
  // ModuleDialogEnding sets end when the dialog is closed through its window, counting that as
  // Cancel.
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kWidth, true}, {kHeight, true}})) return 0;
  int end = ModuleDialogEnding(dlg, ev, 0, kCancel);
  if (ev->type == E_CREATE) {
    r->filling = true;
    char text[64];
    PartFormat(text, sizeof text, "%g", r->R);
    DialogSetText(dlg, kRange, text);
    FillSizeCombo(xvt_win_get_ctl(dlg, kWidth), r->W);
    FillSizeCombo(xvt_win_get_ctl(dlg, kHeight), r->H);
    PartFormat(text, sizeof text, "%d", r->N);
    DialogSetText(dlg, kPoints, text);
    display::FillList(dlg, kParams, kParamCounts, kMaxParams, r->P - 1);
    display::FillList(dlg, kStyle, kStyleNames, kStyles, r->style);
    for (int k = 0; k < kMaxParams; ++k) display::MakeSwatch(dlg, kFirstSwatch + k, &r->colors[k]);
    DialogSetText(dlg, kName, r->name);
    DialogSelectField(dlg, kRange);
    // Reading both fields sets rangeOk and pointsOk, and so enables or disables OK, before the
    // user types.
    ReadPoints(dlg, *r);
    ReadRange(dlg, *r);
    r->filling = false;
  } else if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER) {
    // Enter re-reads the range first, so a range just typed is taken before the check.
    ReadRange(dlg, *r);
    if (r->rangeOk && r->pointsOk) end = kOk;
  } else if (ev->type == E_CONTROL && !r->filling) {
    switch (ev->v.ctl.id) {
      case kOk:
        if (r->rangeOk && r->pointsOk) end = kOk;
        break;
      case kCancel: case kDelete: end = ev->v.ctl.id; break;
      case kRange: ReadRange(dlg, *r); break;
      case kWidth: r->W = ReadSizeCombo(xvt_win_get_ctl(dlg, kWidth), r->W); break;
      case kHeight: r->H = ReadSizeCombo(xvt_win_get_ctl(dlg, kHeight), r->H); break;
      case kPoints: ReadPoints(dlg, *r); break;
      case kParams:
        if (const int sel = display::ListSelection(dlg, kParams); sel >= 0) r->P = sel + 1;
        break;
      case kStyle:
        if (const int sel = display::ListSelection(dlg, kStyle); sel >= 0) r->style = sel;
        break;
      case kTypes: EditArrayTypesDialog(r->P, r->codes); break;
      case kName: FieldName(dlg, kName, r->name, sizeof r->name); break;
      default: break;
    }
  }
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

int ArrayEditorDialog(WINDOW win, int i) {
  Workspace* ws = PartWorkspaceOf(win);
  // Without an existing part the dialog does nothing and reports 0.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (!ws || !p) return 0;
  EditorDialog r{};
  r.R = p->setting;
  r.W = HalfWidth(*p);
  r.H = HalfHeight(*p);
  r.style = Style(*p);
  for (int k = 0; k < kMaxParams; ++k) r.colors[k] = static_cast<COLOR>(p->colors[k]);
  std::snprintf(r.name, sizeof r.name, "%s", p->name);
  StripExtension(r.name);
  r.N = p->choice2;
  r.P = StoredParams(*p);
  for (int k = 0; k < kMaxParams; ++k) r.codes[k] = Code(*p, k);
  int N = 0, P = 0;
  char codes[kMaxParams] = {};
  // An existing array's shape overrides the stored counts and codes. Codes past its parameter
  // count copy the first code.
  if (ShapeOf(p->arraySlots[0], &N, &P, codes)) {
    r.N = p->choice2 = N;
    r.P = p->direction = P;
    for (int k = 0; k < kMaxParams; ++k) r.codes[k] = k < P ? codes[k] : codes[0];
    for (int k = 0; k < kMaxParams; ++k) p->shorts[k] = static_cast<int16_t>(static_cast<unsigned char>(r.codes[k]));
  }
  r.result = kCancel;
  if (!RunEditorDialog(win, i, ARRAYEDITOR_DIALOG, ArrayEditorDialogHandler, &r, &r.result))
    return r.result == kDelete;
  // OK always yields at least two points, bounded like the stored count.
  r.N = std::max(r.N, 2);
  SavedCountBound(&r.N, 2, kMaxPoints, "Array Editor", "point count");
  for (int k = 0; k < kMaxParams; ++k) g_colors[k] = static_cast<int32_t>(r.colors[k]);
  SettingsSetInt("ARRAYEDITOR_POINTS", r.N);
  SettingsSetInt("ARRAYEDITOR_PARAMS", r.P);
  SettingsSetInt("ARRAYEDITOR_CHOICE", r.style);
  SettingsSetFloat("ARRAYEDITOR_SCALE", r.R);
  SettingsSetInt("ARRAYEDITOR_WIDTH", r.W);
  SettingsSetInt("ARRAYEDITOR_HEIGHT", r.H);
  SettingsSetInt("ARRAYEDITOR_TYPE", static_cast<unsigned char>(r.codes[0]));
  SettingsSave();
  ErasePart(win, i);
  // p is fetched again after ErasePart.
  p = PartOfWindow(win, i);
  const int oldN = p->choice2, oldP = p->direction;
  bool codesChanged = false;
  for (int k = 0; k < kMaxParams; ++k) {
    codesChanged = codesChanged || Code(*p, k) != r.codes[k];
    p->colors[k] = static_cast<int32_t>(r.colors[k]);
    p->shorts[k] = static_cast<int16_t>(static_cast<unsigned char>(r.codes[k]));
  }
  p->setting = r.R;
  p->choice2 = r.N;
  p->direction = r.P;
  p->choice = r.style;
  p->setting2 = r.W;
  p->multiplier = r.H;
  // Appends ".arr", keeping at most 507 characters of the base name.
  std::snprintf(p->name, sizeof p->name, "%.507s.arr", r.name);
  const bool hasArray = IsArray(p->arraySlots[0]);
  // The array is rebuilt only when the shape or the type codes changed, or when there is none.
  if (!hasArray || oldN != r.N || oldP != r.P || codesChanged) {
    const int32_t size = r.N;
    ArrayResizePartArray(ws->parts, i, 0, r.P, 1, &size, r.codes);
  }
  // A change in point count alone keeps the values. A change in parameters or types clears them.
  if (oldP != r.P || codesChanged) ArrayClear(p->arraySlots[0]);
  ClampArray(p->arraySlots[0], r.R);
  // A selection beyond the new parameter count goes back to parameter 0.
  if (p->words[0] >= r.P) p->words[0] = 0;
  DrawPart(win, i, nullptr);
  return 1;
}

const PartClass& ArrayEditorClass() {
  // Built once on first use; every call returns the same object.
  static const PartClass c =
      MakeClass(ARRAYEDITOR_TYPE, ArrayEditorDraw, ArrayEditorLayout, ArrayEditorDialog, ArrayEditorOutline,
                ArrayEditorCreate, ArrayEditorHitTest, ArrayEditorPropagate, ArrayEditorMouse, ArrayEditorDescribe);
  return c;
}
