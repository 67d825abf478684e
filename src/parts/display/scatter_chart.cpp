// Scatter Chart (SCATTERCHART, type 70): up to eight points, each placed by
// a Y and an X input, shown as symbols, a polyline, a polygon or a spline
// through them. No history: every Draw paints paper, grid and points anew.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "numeric/spline.h"
#include "parts/display/chart_common.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/print_part.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

// Each symbol takes two inputs, so the chart has up to 16 terminals: the Y inputs sit in
// pinRect[0..n-1] and the X inputs in pinRect[n..2n-1].
constexpr int kMaxSymbols = 8;

int HalfW(const Part& p) { return chart::PlotHalf(p.choice); }
int HalfH(const Part& p) { return chart::PlotHalf(p.choice2); }
// Clamping keeps the value inside the seven entries of kStyles and kStyleNames. A stored 9 draws
// as style 6, and a negative value draws as style 0.
int Choice(const Part& p) { return std::clamp(p.direction, 0, 6); }

// The flags ScatterChartDraw reads, in this order: a polyline through the points, a closing
// segment back to the first point, a spline through the points, and a dot on each point.
struct Style {
  bool lines, closing, spline, symbols;
};
// The index order matches kStyleNames. For example, entry 4 ("Poly & Symbols") sets lines, closing
// and symbols.
constexpr Style kStyles[7] = {{false, false, false, true}, {true, false, false, false},
                              {true, false, false, true},  {true, true, false, false},
                              {true, true, false, true},   {false, false, true, false},
                              {false, false, true, true}};
const char* const kStyleNames[7] = {"Symbols", "Lines", "Lines & Symbols", "Polygon", "Poly & Symbols", "Spline",
                                    "Spline & Symbols"};

using chart::SetOffsets;

// The body reaches 26 px past the plot on the left and bottom, for pins and labels, and 14 px on
// the top and right. With centre (100,100) and both halves 61, the body is top 25, left 13, bottom
// 187, right 175. The bounds add 11 px on the pin sides so they cover the 10 px pins, and 1 px on
// the others.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  p.bodyRect = RCT{y - Y - 14, x - X - 26, y + Y + 26, x + X + 14};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 11, p.bodyRect.right + 1};
}

// Y pins stack down the left edge and X pins run along the bottom edge, 16 px apart. The stack is
// centred on y+6 and x-6. With n = 2, the left pin centres are y-2 and y+14, and the bottom pin
// centres are x-14 and x+2.
void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p), n = ScatterChartSymbols(p);
  for (int k = 0; k < n; ++k) {
    const int top = y - 8 * (n - 1) + 6 + 16 * k - 5;
    p.pinRect[k] = RCT{top, x - X - 36, top + 10, x - X - 26};
    const int c = x - 8 * (n - 1) - 6 + 16 * k;
    p.pinRect[n + k] = RCT{y + Y + 26, c - 5, y + Y + 36, c + 5};
  }
}

// Grid lines at v = 0, step, ... up to the range on both sides of the
// centre; a range that is not positive has none.
template <typename LineFn>
void GridPass(double range, double step, int half, LineFn line) {
  // A NaN range or step fails the "> 0" tests, so it draws nothing, just like zero or a negative
  // value.
  if (!(range > 0) || !(step > 0) || !std::isfinite(range)) return;
  // The guard stops after 10000 lines per side, so a step tiny against the range cannot loop for a
  // long time.
  for (int guard = 0; guard < 10000; ++guard) {
    const double v = guard * step;
    if (v > range) break;
    // The line's fraction of the range scales to pixels from the centre. For range 10, step 2.5
    // and half 61, the offsets are 0, 15, 30, 45 and 61 on each side. The centre line is drawn
    // twice, at +0 and -0.
    const double f = v / range;
    line(static_cast<int>(half * f));
    line(static_cast<int>(half * -f));
  }
}

// The number of evaluation steps is one per 10 px of the polyline's summed segment length. A path
// under 20 px gives fewer than two steps and draws nothing.
void DrawSpline(WINDOW win, const PNT* pts, int n) {
  long length = 0;
  for (int k = 1; k < n; ++k)
    length += static_cast<long>(std::hypot(pts[k].h - pts[k - 1].h, pts[k].v - pts[k - 1].v));
  const long steps = length / 10;
  if (steps < 2) return;
  // The set holds n points of two coordinates each, horizontal first. If it cannot be made,
  // nothing is drawn; otherwise it is freed after the last segment.
  SplineSet* set = SplineSetNew(n, 2);
  if (!set) return;
  for (int k = 0; k < n; ++k) {
    const double xy[2] = {static_cast<double>(pts[k].h), static_cast<double>(pts[k].v)};
    // Spline points are numbered from 1, so the parameter runs from 1 at the first point to n at
    // the last.
    SplineSetSetPoint(set, k + 1, xy);
  }
  // With n = 3 and a path 100 px long, steps is 10 and d is 0.2. The segments go to parameters
  // 1.2, 1.4, and so on, up to 3.0, which is the last point.
  const double d = static_cast<double>(n - 1) / static_cast<double>(steps);
  // Each xvt_dwin_draw_line runs from the current pen position, so the pen must start at the first
  // point.
  xvt_dwin_draw_set_pos(win, pts[0]);
  for (long j = 1; j <= steps; ++j) {
    double xy[2] = {static_cast<double>(pts[n - 1].h), static_cast<double>(pts[n - 1].v)};
    SplineSetEval(set, 1.0 + static_cast<double>(j) * d, xy);
    // PNT takes the vertical coordinate first, so xy[1] (v) goes before xy[0] (h).
    xvt_dwin_draw_line(win, PNT{static_cast<int>(xy[1]), static_cast<int>(xy[0])});
  }
  SplineSetFree(set);
}

// ---- The settings dialog ----------------------------------------------------

enum : int {
  kOk = 10,
  kCancel = 11,
  kDelete = 12,
  kPrintImage = 13,
  kHorizontalGroup = 14,
  kXRangeLabel = 15,
  kXRange = 16,
  kXSizeLabel = 17,
  kXSize = 18,
  kVerticalGroup = 19,
  kYRangeLabel = 20,
  kYRange = 21,
  kYSizeLabel = 22,
  kYSize = 23,
  kSymbolsGroup = 24,
  kSymbolsList = 25,
  kStyleList = 26,
  kColorGroup = 27,
  kColorLabel = 28,
  kSwatch = 29,
};

XVT_RES_WINDOW(SCATTERCHART_SETTINGS_RESOURCE, "Scatter Chart Settings",
               GroupBegin(kHorizontalGroup, "Horizontal"), Text(kXRangeLabel, "Range (-/+):"), Edit(kXRange),
               Text(kXSizeLabel, "Size:"), Combo(kXSize), GroupEnd(), GroupBegin(kVerticalGroup, "Vertical"),
               Text(kYRangeLabel, "Range (-/+):"), Edit(kYRange), Text(kYSizeLabel, "Size:"), Combo(kYSize),
               GroupEnd(), GroupBegin(kSymbolsGroup, "Symbols"), ListButton(kSymbolsList).W(60),
               ListButton(kStyleList).W(140), GroupEnd(), GroupBegin(kColorGroup, "Color"),
               Text(kColorLabel, "Symbol Color:"), Group(kSwatch, "").Size(34, 40).SameRow(), GroupEnd(),
               Button(kPrintImage, "Print Image").InButtonRow(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// The order is x range, x size, y range, y size. The same ids feed ReadAxes, ShowAxes and the
// number filter in the handler.
constexpr chart::AxisFields kAxisFields{kXRange, kXSize, kYRange, kYSize};

// The dialog edits only this copy. ScatterChartDialog applies it to the part only when result ends
// up as kOk.
struct ScatterDialogInfo {
  chart::Axes axes;
  int symbols;
  int style;
  COLOR color;
  int result;
};

bool RangesValid(const ScatterDialogInfo& d) { return chart::AxesValid(d.axes); }

void ReadFields(WINDOW dlg, ScatterDialogInfo* d) { chart::ReadAxes(dlg, kAxisFields, &d->axes); }

int32_t ScatterDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<ScatterDialogInfo*>(xvt_vobj_get_data(dlg));
  // The handler stops here when no data is attached or when DialogRefusesNumbers returns true for
  // this event. The flag pairs mark the size combos true and the range edits false.
  if (!d || DialogRefusesNumbers(dlg, ev, kOk, {{kAxisFields.xRange, false},
                                                    {kAxisFields.xSize, true},
                                                    {kAxisFields.yRange, false},
                                                    {kAxisFields.ySize, true}})) return 0;
  // The fields are read again on OK, so text typed since the last control event is also taken.
  // Other endings leave d unapplied anyway.
  auto end = [&](int result) {
    if (result == kOk) ReadFields(dlg, d);
    DialogEnd(dlg, &d->result, result);
  };
  switch (ev->type) {
    case E_CREATE:
      chart::FillCountList(dlg, kSymbolsList, 1, kMaxSymbols, d->symbols);
      display::FillList(dlg, kStyleList, kStyleNames, 7, d->style);
      display::MakeSwatch(dlg, kSwatch, &d->color, 4, 4, 4);
      chart::ShowAxes(dlg, kAxisFields, d->axes);
      // OK stays enabled only while the axes pass chart::AxesValid. This is checked again after
      // each range edit, but not after a size edit.
      DialogSetEnabled(dlg, kOk, RangesValid(*d));
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kOk:
        case kCancel:
        case kDelete:
        case kPrintImage: end(ev->v.ctl.id); break;
        case kXRange:
        case kYRange:
          ReadFields(dlg, d);
          DialogSetEnabled(dlg, kOk, RangesValid(*d));
          break;
        case kSymbolsList: {
          const int sel = display::ListSelection(dlg, kSymbolsList);
          // The list is 0-based and the count starts at 1. A selection of -1 (none) leaves the
          // count unchanged.
          if (sel >= 0) d->symbols = sel + 1;
          break;
        }
        case kStyleList: {
          const int sel = display::ListSelection(dlg, kStyleList);
          if (sel >= 0) d->style = sel;
          break;
        }
        default: break;
      }
      break;
    case E_CHAR:
      // Enter ends the dialog only with valid ranges. Otherwise the dialog stays open with no
      // message.
      if (ev->v.chr.ch == K_ENTER) {
        ReadFields(dlg, d);
        if (RangesValid(*d)) end(kOk);
      } else if (ev->v.chr.ch == K_ESC) {
        end(kCancel);
      } else if (ev->v.chr.ch == K_TAB) {
        // Tab steps the symbol count 1, 2, ..., 8, then back to 1, and moves the list selection to
        // match.
        d->symbols = d->symbols >= kMaxSymbols ? 1 : d->symbols + 1;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, kSymbolsList), d->symbols - 1, true);
      }
      break;
    // Closing the window counts as Cancel.
    case E_CLOSE: end(kCancel); break;
    default: break;
  }
  return 0;
}

}  // namespace

// There are two inputs per symbol. An input count of 5 gives 2 symbols, 0 or 1 gives 1, and
// anything from 16 up gives 8.
int ScatterChartSymbols(const Part& p) { return std::clamp(p.inputCount / 2, 1, kMaxSymbols); }

// These are the pixel row and column of symbol k relative to the plot centre. Propagate stores
// them, and Draw reads them.
void ScatterChartOffsets(const Part& p, int k, int* row, int* column) { chart::Offsets(p, k, row, column); }

void ScatterChartCreate(WINDOW win, int) { ScatterChartCreateNamed(win, "Scatter Chart "); }

void ScatterChartCreateNamed(WINDOW win, const char* name) {
  Part* p = display::NewPart(win, SCATTERCHART_TYPE, name, 100, 150);
  if (!p) return;
  // setting is the X range and setting2 the Y range (±). Propagate and Describe divide by these to
  // map values to pixels and back.
  p->setting = SettingsGetFloat("SCATTERCHART_X_SCALE", 10.0);
  p->setting2 = SettingsGetFloat("SCATTERCHART_Y_SCALE", 10.0);
  p->colors[0] = SettingsGetInt("SCATTERCHART_SYMBOL_COLOR", 0x07000000);
  // A count from a damaged settings file is limited to the terminals there are.
  const int n = std::clamp(SettingsGetInt("SCATTERCHART_SYMBOLS", 2), 1, kMaxSymbols);
  // Inputs and terminals are equal, so every terminal is an input: Y pins 0..n-1 and X pins
  // n..2n-1.
  p->inputCount = p->terminalCount = 2 * n;
  p->direction = std::clamp(SettingsGetInt("SCATTERCHART_CHOICE", 0), 0, 6);
  // choice and choice2 are the size values that chart::PlotHalf turns into the plot's half width
  // and half height.
  p->choice = SettingsGetInt("SCATTERCHART_X_SIZE", 61);
  p->choice2 = SettingsGetInt("SCATTERCHART_Y_SIZE", 61);
  for (int k = 0; k < kMaxSymbols; ++k) SetOffsets(*p, k, 0, 0);
  // Terminals past the input count are cleared as inputs, so a later larger count starts from
  // zeroed values.
  for (int k = 0; k < 2 * kMaxSymbols; ++k) {
    p->term[k].isInput = k < p->inputCount ? 1 : 0;
    p->term[k].value = 0.0;
  }
  display::BeginPlacingAndCount(win);
}

// This stores the clamped count that the next created chart reads, and saves the settings at once.
void ScatterChartSetSymbols(int symbols) {
  SettingsSetInt("SCATTERCHART_SYMBOLS", std::clamp(symbols, 1, kMaxSymbols));
  SettingsSave();
}

void ScatterChartLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void ScatterChartDrawGrid(WINDOW win, int i, const RCT* paper) {
  Part* pp = display::PartOf(win, i);
  if (!pp || !paper) return;
  const Part& p = *pp;
  // The paper is filled first. Then both axes get their minor pass before the major pass, so major
  // lines lie over minor ones.
  display::SetTools(win, 1, PaperColor, PaperColor);
  xvt_dwin_draw_rect(win, paper);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  double steps[2][2] = {};
  // Tick steps come from the full span (twice the ± range). steps[0] holds the Y minor and major
  // steps and steps[1] the X steps.
  AxisTickSteps(2 * p.setting2, &steps[0][0], &steps[0][1]);
  AxisTickSteps(2 * p.setting, &steps[1][0], &steps[1][1]);
  const COLOR colors[2] = {MinorGridColor, MajorGridColor};
  for (int pass = 0; pass < 2; ++pass) {
    chart::PenTools(win, colors[pass]);
    // Horizontal lines use the Y range and half height. Vertical lines use the X range and half
    // width.
    GridPass(p.setting2, steps[0][pass], Y, [&](int r) { chart::Line(win, x - X, y + r, x + X, y + r); });
    GridPass(p.setting, steps[1][pass], X, [&](int c) { chart::Line(win, x + c, y - Y, x + c, y + Y); });
  }
  display::SetDefaultTools(win);
}

void ScatterChartDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  // The rects are recomputed from the current position before BeginDraw is given the part.
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  LayoutPins(win, p);
  const int n = ScatterChartSymbols(p);
  display::DrawPinOvals(win, p, 0, 2 * n);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  // The paper sits 4 px inside the rounded body on every side.
  const RCT paper{p.bodyRect.top + 4, p.bodyRect.left + 4, p.bodyRect.bottom - 4, p.bodyRect.right - 4};
  ScatterChartDrawGrid(win, i, &paper);
  for (int k = 0; k < n; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "Y%d", k + 1);
    // "Yk" is drawn just right of left pin k. "Xk" is drawn just above bottom pin k.
    xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, label, -1);
    std::snprintf(label, sizeof label, "X%d", k + 1);
    xvt_dwin_draw_text(win, p.pinRect[n + k].left, p.pinRect[n + k].top - 3, label, -1);
  }
  // Points are drawn only once Propagate has set hasValue.
  if (p.hasValue) {
    int x = 0, y = 0;
    display::WindowPoint(win, p, &x, &y);
    const int X = HalfW(p), Y = HalfH(p);
    // The clip is the plot plus a few pixels of margin, so a dot on the edge still shows and
    // points thrown further out are cut.
    const RCT area{y - Y - 10, x - X - 5, y + Y + 7, x + X + 10};
    xvt_dwin_set_clip(win, &area);
    display::SetTools(win, 1, COLOR_BLACK, static_cast<COLOR>(p.colors[0]));
    PNT pts[kMaxSymbols];
    for (int k = 0; k < n; ++k) {
      int row = 0, column = 0;
      ScatterChartOffsets(p, k, &row, &column);
      // Propagate stores the row as -Y·v/range, so positive Y values plot above the centre.
      pts[k] = PNT{y + row, x + column};
    }
    const Style& s = kStyles[Choice(p)];
    if (s.lines) {
      xvt_dwin_draw_polyline(win, pts, n);
      // With two points the closing segment would retrace the only line, so it needs at least
      // three.
      if (s.closing && n > 2) {
        xvt_dwin_draw_set_pos(win, pts[n - 1]);
        xvt_dwin_draw_line(win, pts[0]);
      }
    }
    if (s.spline) DrawSpline(win, pts, n);
    if (s.symbols)
      for (int k = 0; k < n; ++k) {
        // The dot is the 5 × 5 box from -2 to +3 around the point.
        const RCT dot{pts[k].v - 2, pts[k].h - 2, pts[k].v + 3, pts[k].h + 3};
        xvt_dwin_draw_oval(win, &dot);
      }
    // No clip is left behind: the parts drawn after this one, and the next
    // redraw's clearing, cover the whole drawable.
    xvt_dwin_set_clip(win, nullptr);
  }
  display::SetDefaultTools(win);
}

void ScatterChartOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  // The outline covers all 2n pins, Y and X alike.
  for (int k = 0; k < 2 * ScatterChartSymbols(*p); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int ScatterChartHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// For each symbol, the old offsets are kept for the change test, then cleared. An undriven input
// or a failed read returns at once. In that case hasValue is not set, nothing is invalidated, and
// this symbol keeps a zero or row-only offset while later symbols keep their old ones.
void ScatterChartPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int n = ScatterChartSymbols(p);
  const int X = HalfW(p), Y = HalfH(p);
  bool changed = false;
  for (int k = 0; k < n; ++k) {
    int oldRow = 0, oldColumn = 0;
    ScatterChartOffsets(p, k, &oldRow, &oldColumn);
    SetOffsets(p, k, 0, 0);
    if (!p.term[k].driven || !p.term[n + k].driven) return;
    double v = 0;
    if (!ReadInputValue(parts, i, k, &v)) return;
    p.term[k].value = v;
    // The row is negated so larger values go up. With Y = 61 and range 10, v = 5 gives -30.5
    // before ClampToShort.
    const int row = ClampToShort(-Y * (v / p.setting2));
    SetOffsets(p, k, row, 0);
    if (!ReadInputValue(parts, i, n + k, &v)) return;
    p.term[n + k].value = v;
    // With X = 61 and range 10, v = -2 gives -12.2 before ClampToShort.
    const int column = ClampToShort(X * (v / p.setting));
    SetOffsets(p, k, row, column);
    changed |= row != oldRow || column != oldColumn;
  }
  // hasValue is set even when nothing moved. Only a moved point makes the window repaint.
  p.hasValue = 1;
  if (changed && win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void ScatterChartDescribe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  // This inverts Propagate's mapping. A pointer 30 px right of the centre, with half width 61 and
  // range 10, reads X ≈ 4.92.
  const double X = (pt.h - x) * p->setting / HalfW(*p);
  // Rows grow downward, so the sign flips: a pointer above the centre reads a positive Y.
  const double Y = -p->setting2 * (pt.v - y) / HalfH(*p);
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %g, Y = %g", i, p->name, X, Y);
}

int ScatterChartDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  // result starts as kCancel, so a dialog torn down without any button counts as cancelled.
  ScatterDialogInfo d{};
  d.axes = chart::PartAxes(*p);
  d.symbols = ScatterChartSymbols(*p);
  d.style = Choice(*p);
  d.color = static_cast<COLOR>(p->colors[0]);
  d.result = kCancel;
  xvt_win_create_res(SCATTERCHART_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, ScatterDialogHandler, &d);
  switch (d.result) {
    // Delete reports a change (1). Print Image prints the part and reports none (0).
    case kDelete: DeletePart(win, i); return 1;
    case kPrintImage: PrintPart(win, i); return 0;
    case kOk: break;
    default: return 0;
  }
  // The new values become the defaults that ScatterChartCreateNamed reads for the next chart.
  SettingsSetInt("SCATTERCHART_SYMBOL_COLOR", static_cast<int>(d.color));
  SettingsSetInt("SCATTERCHART_SYMBOLS", d.symbols);
  SettingsSetInt("SCATTERCHART_CHOICE", d.style);
  chart::RememberAxes("SCATTERCHART", d.axes);
  SettingsSave();
  // The old area is invalidated before the fields change, and the new area after, so both get
  // repainted when the size changes.
  display::InvalidatePart(win, *p);
  p->setting = d.axes.rx;
  p->setting2 = d.axes.ry;
  p->colors[0] = static_cast<int32_t>(d.color);
  p->inputCount = p->terminalCount = 2 * d.symbols;
  p->direction = d.style;
  p->choice = d.axes.halfW;
  p->choice2 = d.axes.halfH;
  // All eight offsets reset to the centre. hasValue is untouched, so points show at the centre
  // until the next Propagate.
  for (int k = 0; k < kMaxSymbols; ++k) SetOffsets(*p, k, 0, 0);
  // Values are reset only on the inputs. The loop runs to MAX_TERMINALS, so a smaller count clears
  // the input flag on every higher terminal.
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p->term[k].isInput = k < p->inputCount ? 1 : 0;
    if (k < p->inputCount) p->term[k].value = 0.0;
  }
  LayoutPins(win, *p);
  ComputeRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}

const PartClass* ScatterChartClassInit() {
  // The class table is built once, on the first call. Each call returns the same pointer.
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = ScatterChartDraw;
    c.Layout = ScatterChartLayout;
    c.Dialog = ScatterChartDialog;
    c.Outline = ScatterChartOutline;
    c.Create = ScatterChartCreate;
    c.HitTest = ScatterChartHitTest;
    c.Propagate = ScatterChartPropagate;
    c.Describe = ScatterChartDescribe;
    c.button = 457;
    return c;
  }();
  return &cls;
}
