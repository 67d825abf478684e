// X Y Plotter (CHART2, type 28): each pen's Y and X inputs move it over the
// plotting area and every move draws a line into the part's pixmap, which
// holds the paper, its grid and the drawing so far. An optional third input
// per pen sets its line width or lifts it. A reset starts a new drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/chart_common.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/saved_counts.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

constexpr int kMaxPens = chart::kMaxPens;
// Index into state[] of a countdown. While it is above zero, each pen step that would draw a line
// only moves the pen and decrements the count.
constexpr int kLift = 0;  // state: drawing steps that only move the pens

// Pen colours given to new plotters. Each time a dialog closes with OK, its colours replace these.
int32_t g_colors[kMaxPens] = {
    chart::kStartColors[0],  chart::kStartColors[1],  chart::kStartColors[2],  chart::kStartColors[3],
    chart::kStartColors[4],  chart::kStartColors[5],  chart::kStartColors[6],  chart::kStartColors[7],
    chart::kStartColors[8],  chart::kStartColors[9],  chart::kStartColors[10], chart::kStartColors[11],
    chart::kStartColors[12], chart::kStartColors[13], chart::kStartColors[14], chart::kStartColors[15]};

int HalfW(const Part& p) { return chart::PlotHalf(p.choice); }
int HalfH(const Part& p) { return chart::PlotHalf(p.choice2); }
// A nonzero direction means each pen has a third input, P, for its line width.
bool SizeInputs(const Part& p) { return p.direction != 0; }
// Flag bits: 1 labels Y lines and adds a 50-pixel strip on the right; 2 labels X lines and adds a
// 20-pixel strip at the bottom; 4 makes the Y range positive; 8 makes the X range positive.
int Flags(const Part& p) { return p.shorts[0]; }
int StripR(const Part& p) { return (Flags(p) & 1) ? 50 : 0; }
int StripG(const Part& p) { return (Flags(p) & 2) ? 20 : 0; }
bool PositiveY(const Part& p) { return (Flags(p) & 4) != 0; }
bool PositiveX(const Part& p) { return (Flags(p) & 8) != 0; }

// The most pens whose terminals fit the record.
int MaxPensFor(bool sizes) { return sizes ? MAX_TERMINALS / 3 : kMaxPens; }

using chart::SetOffsets;

// Converts a Y value to a row offset from the centre, with up being negative. In the symmetric
// case, with Y 60, setting2 10 and v 5, the offset is -30. With a positive range the span
// 0..setting2 fills the full height: v 0 gives +60 and v 5 gives 0.
int RowOffset(const Part& p, double v) {
  const int Y = HalfH(p);
  return PositiveY(p) ? ClampToShort(-(2.0 * Y * v) / p.setting2) + Y : ClampToShort(-(Y * v) / p.setting2);
}

// Converts an X value to a column offset. In a positive range, v 0 maps to -X, the left edge, and
// v equal to setting maps to +X, the right edge.
int ColumnOffset(const Part& p, double v) {
  const int X = HalfW(p);
  return PositiveX(p) ? ClampToShort(2.0 * X * v / p.setting) - X : ClampToShort(X * v / p.setting);
}

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  // The body surrounds the 2X by 2Y plotting area, with margins for pins and the pixmap border,
  // plus any label strips on the right and bottom.
  p.bodyRect = RCT{y - Y - 24, x - X - 26, y + Y + 24 + StripG(p), x + X + 18 + StripR(p)};
  // The bounds add 11 pixels above, left and below to take in the pins.
  p.boundsRect = RCT{p.bodyRect.top - 11, p.bodyRect.left - 11, p.bodyRect.bottom + 11, p.bodyRect.right + 1};
}

// Pin k is Y, pin n+k is X and pin 2n+k is P. The Y pins stack 16 pixels apart on the left edge,
// centred on y. The X pins sit below the bottom strip and the P pins above the top, sharing
// columns 16 apart. With n 2, the Y pin tops are y-13 and y+3.
void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p), n = XYPlotterPens(p);
  for (int k = 0; k < n; ++k) {
    const int top = y - 8 * (n - 1) + 16 * k - 5;
    p.pinRect[k] = RCT{top, x - X - 36, top + 10, x - X - 26};
    const int c = x - 8 * (n - 1) - 4 + 16 * k;
    p.pinRect[n + k] = RCT{y + Y + 24 + StripG(p), c - 5, y + Y + 34 + StripG(p), c + 5};
    if (SizeInputs(p)) p.pinRect[2 * n + k] = RCT{y - Y - 34, c - 5, y - Y - 24, c + 5};
  }
}

int TerminalCount(const Part& p) { return (SizeInputs(p) ? 3 : 2) * XYPlotterPens(p); }

void SetTerminals(Part& p, int n, bool sizes) {
  p.direction = sizes ? 1 : 0;
  // Every terminal is an input. Those above the new count are marked unused, and all values are
  // reset to 0.
  p.inputCount = p.terminalCount = (sizes ? 3 : 2) * n;
  for (int k = 0; k < MAX_TERMINALS; ++k) {
    p.term[k].isInput = k < p.inputCount ? 1 : 0;
    p.term[k].isOutput = 0;
    p.term[k].value = 0.0;
  }
}

// Repaints the pixmap as blank paper with grid lines. The minor pass runs first, then the major
// pass with labels. Plot coordinates are offset by 8 pixels in the pixmap.
void DrawGrid(Part& p) {
  if (!p.pixmap) return;
  WINDOW pm = p.pixmap;
  xvt_dwin_clear(pm, PaperColor);
  const int X = HalfW(p), Y = HalfH(p);
  const bool posY = PositiveY(p), posX = PositiveX(p);
  const COLOR colors[2] = {MinorGridColor, MajorGridColor};
  double ySteps[2] = {}, xSteps[2] = {};
  // Tick steps are chosen for the full span, which is twice the range (-R to +R).
  AxisTickSteps(2 * p.setting2, &ySteps[0], &ySteps[1]);
  AxisTickSteps(2 * p.setting, &xSteps[0], &xSteps[1]);
  auto text = [&](int h, int v, double value) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", value);
    display::SetDefaultTools(pm);
    xvt_dwin_draw_text(pm, h, v, t, -1);
  };
  for (int pass = 0; pass < 2; ++pass) {
    const bool major = pass == 1;
    const double Ry = p.setting2, ys = ySteps[pass];
    if (Ry > 0 && ys > 0 && std::isfinite(Ry))
      for (int k = 0; k < 10000 && k * ys <= Ry; ++k) {
        const double v = k * ys, f = v / Ry;
        // In a positive range, f 0 maps to the bottom (2Y) and f 1 to the top. In the symmetric
        // case, row is the line below the centre, which carries -v, and mirror is the line above,
        // which carries +v.
        const int row = (posY ? 2 * Y - static_cast<int>(Y * 2 * f) : static_cast<int>(Y * f + Y)) + 8;
        const int mirror = static_cast<int>(Y * -f + Y) + 8;
        chart::PenTools(pm, colors[pass]);
        chart::Line(pm, 8, row, 2 * X + 8, row);
        if (!posY) chart::Line(pm, 8, mirror, 2 * X + 8, mirror);
        // Y labels are drawn only on the major pass, in the right strip just past the plotting
        // area.
        if (major && (Flags(p) & 1)) {
          text(2 * X + 10, row + 6, posY ? v : -v + 0.0);  // 0, not -0
          if (!posY && v != 0) text(2 * X + 10, mirror + 6, v);
        }
      }
    const double Rx = p.setting, xs = xSteps[pass];
    if (!(Rx > 0 && xs > 0 && std::isfinite(Rx))) continue;
    int lastEnd = 0;
    for (int k = 0; k < 10000 && k * xs <= Rx; ++k) {
      const double v = k * xs, f = v / Rx;
      const int col = (posX ? static_cast<int>(X * 2 * f) : static_cast<int>(X * f + X)) + 8;
      const int mirror = static_cast<int>(X * -f + X) + 8;
      chart::PenTools(pm, colors[pass]);
      chart::Line(pm, col, 8, col, 2 * Y + 8);
      if (!posX) chart::Line(pm, mirror, 8, mirror, 2 * Y + 8);
      // X labels are drawn only on the major pass and only when flag 2 is set.
      if (!major || !(Flags(p) & 2)) continue;
      char t[32];
      std::snprintf(t, sizeof t, "%g", v);
      const int w = xvt_dwin_get_text_width(pm, t, -1);
      // A label that would start before the end of the previous one, plus a 10-pixel gap, is
      // skipped along with its ticks.
      if (col - w / 2 <= lastEnd) continue;
      const int last = posX ? col : mirror;
      chart::Line(pm, last, 2 * Y + 8, last, 2 * Y + 14);
      chart::Line(pm, col, 2 * Y + 8, col, 2 * Y + 14);
      // The positive label is drawn when it ends within the plotting area, or when the right strip
      // exists to hold its overhang.
      if (col + w / 2 < 2 * X + 16 || (Flags(p) & 1)) text(col - w / 2, 2 * Y + 26, v);
      int measured = w;
      // In the symmetric case, the negative mirror label is drawn only if it starts right of the
      // pixmap's left edge.
      if (!posX && v != 0) {
        std::snprintf(t, sizeof t, "%g", -v);
        const int w2 = xvt_dwin_get_text_width(pm, t, -1);
        if (mirror - w2 / 2 > 0) {
          text(mirror - w2 / 2, 2 * Y + 26, -v);
          measured = w2;
        }
      }
      // The next label must start past this one's end, using the negative text's width when that
      // label was drawn.
      lastEnd = col + measured / 2 + 10;
    }
  }
  display::SetDefaultTools(pm);
}

// ---- The settings dialog ----------------------------------------------------

enum : int {
  kOk = 1,
  kCancel = 2,
  kDelete = 3,
  kSaveImage = 8,
  kPrintImage = 9,
  kHorizontalGroup = 10,
  kXRangeLabel = 11,
  kXRange = 12,
  kXSizeLabel = 13,
  kXSize = 14,
  kXLabels = 15,
  kXPositive = 16,
  kVerticalGroup = 17,
  kYRangeLabel = 18,
  kYRange = 19,
  kYSizeLabel = 20,
  kYSize = 21,
  kYLabels = 22,
  kYPositive = 23,
  kPensGroup = 24,
  kPensList = 25,
  kControlSize = 26,
  // One colour swatch per pen, with ids 30 through 45.
  kSwatchFirst = 30,  // 30 .. 45
};

#define XY_SWATCH(k, row) Group(kSwatchFirst + (k), "").Size(34, 40) row
XVT_RES_WINDOW(CHART2_SETTINGS_RESOURCE, "X Y Chart Settings", GroupBegin(kHorizontalGroup, "Horizontal"),
               Text(kXRangeLabel, "Range -/+:"), Edit(kXRange), Text(kXSizeLabel, "Size:"), Combo(kXSize),
               Check(kXLabels, "Label Grid Lines"), Check(kXPositive, "Positive Value Range"), GroupEnd(),
               GroupBegin(kVerticalGroup, "Vertical"), Text(kYRangeLabel, "Range -/+:"), Edit(kYRange),
               Text(kYSizeLabel, "Size:"), Combo(kYSize), Check(kYLabels, "Label Grid Lines"),
               Check(kYPositive, "Positive Value Range"), GroupEnd(), GroupBegin(kPensGroup, "Pens"),
               ListButton(kPensList).W(60), Check(kControlSize, "Control Size"), GroupEnd(), XY_SWATCH(0, ),
               XY_SWATCH(1, .SameRow()), XY_SWATCH(2, .SameRow()), XY_SWATCH(3, .SameRow()),
               XY_SWATCH(4, .SameRow()), XY_SWATCH(5, .SameRow()), XY_SWATCH(6, .SameRow()),
               XY_SWATCH(7, .SameRow()), XY_SWATCH(8, ), XY_SWATCH(9, .SameRow()), XY_SWATCH(10, .SameRow()),
               XY_SWATCH(11, .SameRow()), XY_SWATCH(12, .SameRow()), XY_SWATCH(13, .SameRow()),
               XY_SWATCH(14, .SameRow()), XY_SWATCH(15, .SameRow()),
               Button(kSaveImage, "Save Image...").InButtonRow(), Button(kPrintImage, "Print Image").InButtonRow(),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));
#undef XY_SWATCH

// Field ids handed to the shared chart helpers that read, show and check the axes.
constexpr chart::AxisFields kAxisFields{kXRange, kXSize, kYRange, kYSize};

// The flags use the same bits as Flags(p). Sizes is 0 or 1. Result holds the id of the control
// that ended the dialog.
struct XYDialogInfo {
  chart::Axes axes;
  int flags;
  int pens;
  int sizes;
  COLOR colors[kMaxPens];
  int result;
};

bool Check(WINDOW dlg, int id) { return xvt_ctl_is_checked(xvt_win_get_ctl(dlg, id)); }

// Reads the axes and check boxes into d. The pen count comes from the list's own handler.
void ReadFields(WINDOW dlg, XYDialogInfo* d) {
  chart::ReadAxes(dlg, kAxisFields, &d->axes);
  d->flags = (Check(dlg, kYLabels) ? 1 : 0) | (Check(dlg, kXLabels) ? 2 : 0) | (Check(dlg, kYPositive) ? 4 : 0) |
             (Check(dlg, kXPositive) ? 8 : 0);
  d->sizes = Check(dlg, kControlSize) ? 1 : 0;
}

bool RangesValid(const XYDialogInfo& d) { return chart::AxesValid(d.axes); }
bool TerminalsFit(const XYDialogInfo& d) { return (d.sizes ? 3 : 2) * d.pens <= MAX_TERMINALS; }

void UpdateOk(WINDOW dlg, const XYDialogInfo& d) {
  // OK is enabled only when the axes are valid, the terminals fit, and any count above 8 pens has
  // both half sizes at least 70.
  const bool ok = RangesValid(d) && !(d.pens > 8 && (d.axes.halfW < 70 || d.axes.halfH < 70)) && TerminalsFit(d);
  DialogSetEnabled(dlg, kOk, ok);
}

int32_t XYDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<XYDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, kOk, {{kAxisFields.xRange, false},
                                                    {kAxisFields.xSize, true},
                                                    {kAxisFields.yRange, false},
                                                    {kAxisFields.ySize, true}})) return 0;
  // Only OK rereads the fields before the dialog ends.
  auto end = [&](int result) {
    if (result == kOk) ReadFields(dlg, d);
    DialogEnd(dlg, &d->result, result);
  };
  switch (ev->type) {
    case E_CREATE:
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kYLabels), (d->flags & 1) != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kXLabels), (d->flags & 2) != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kYPositive), (d->flags & 4) != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kXPositive), (d->flags & 8) != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kControlSize), d->sizes != 0);
      chart::FillCountList(dlg, kPensList, 1, kMaxPens, d->pens);
      chart::MakeSwatches(dlg, kSwatchFirst, d->colors, kMaxPens);
      chart::ShowAxes(dlg, kAxisFields, d->axes);
      UpdateOk(dlg, *d);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kOk:
        case kCancel:
        case kDelete:
        case kSaveImage:
        // Save Image and Print Image also end the dialog. XYPlotterDialog then acts on d.result.
        case kPrintImage: end(ev->v.ctl.id); break;
        case kPensList: {
          const int sel = display::ListSelection(dlg, kPensList);
          // List index 0 means one pen.
          if (sel >= 0) d->pens = sel + 1;
          ReadFields(dlg, d);
          UpdateOk(dlg, *d);
          break;
        }
        case kXRange:
        case kYRange:
        case kXSize:
        case kYSize:
        case kControlSize:
          ReadFields(dlg, d);
          UpdateOk(dlg, *d);
          break;
        default: break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        ReadFields(dlg, d);
        // More terminals than a part holds are refused here too.
        if (RangesValid(*d) && TerminalsFit(*d)) end(kOk);
      } else if (ev->v.chr.ch == K_ESC) {
        end(kCancel);
      }
      break;
    // Closing the window counts as Cancel.
    case E_CLOSE: end(kCancel); break;
    default: break;
  }
  return 0;
}

}  // namespace

int XYPlotterPens(const Part& p) {
  const int per = SizeInputs(p) ? 3 : 2;
  // The pen count is derived from the input count. With size inputs, 9 inputs give 3 pens. The
  // result is kept between 1 and the most that fit.
  return std::clamp(p.inputCount / per, 1, MaxPensFor(SizeInputs(p)));
}

void XYPlotterOffsets(const Part& p, int k, int* row, int* column) { chart::Offsets(p, k, row, column); }

// The plotting area is 2X+1 wide with an 8-pixel margin on each side, plus any label strip.
void XYPlotterPixmapSize(const Part& p, int* width, int* height) {
  *width = 2 * HalfW(p) + 17 + StripR(p);
  *height = 2 * HalfH(p) + 17 + StripG(p);
}

void XYPlotterCreate(WINDOW win, int) { XYPlotterCreateNamed(win, "X Y Plotter "); }

void XYPlotterCreateNamed(WINDOW win, const char* name) {
  Part* p = display::NewPart(win, CHART2_TYPE, name, 100, 150);
  if (!p) return;
  const int i = display::WorkspaceOf(win)->partCount;
  // Every pen slot, used or not, gets the default colour and a zero offset.
  for (int k = 0; k < kMaxPens; ++k) {
    p->colors[k] = g_colors[k];
    SetOffsets(*p, k, 0, 0);
  }
  p->setting = SettingsGetFloat("CHART2_X_SCALE", 10.0);
  p->setting2 = SettingsGetFloat("CHART2_Y_SCALE", 10.0);
  p->choice = SettingsGetInt("CHART2_X_SIZE", 61);
  p->choice2 = SettingsGetInt("CHART2_Y_SIZE", 61);
  const bool sizes = SettingsGetInt("CHART2_UP_DOWN_ENABLE", 0) != 0;
  // Only the four flag bits are kept from the saved label setting.
  p->shorts[0] = static_cast<int16_t>(SettingsGetInt("CHART2_LABELS", 3) & 15);
  // A count from a damaged settings file is limited to the terminals there are.
  SetTerminals(*p, std::clamp(SettingsGetInt("CHART2_PENS", 1), 1, MaxPensFor(sizes)), sizes);
  XYPlotterRebuildPixmap(win, i);
  display::BeginPlacingAndCount(win);
}

void XYPlotterRebuildPixmap(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  // The picture is as large as the chart: a saved size beyond the size
  // list's is cut, and said.
  SavedCountBound(&p->choice, INT32_MIN, 4000, "X Y Plotter", "half width");
  SavedCountBound(&p->choice2, INT32_MIN, 4000, "X Y Plotter", "half height");
  // The bounded values are normalised through PlotHalf, so choice and choice2 store the actual
  // half sizes.
  p->choice = HalfW(*p);
  p->choice2 = HalfH(*p);
  int w = 0, h = 0;
  XYPlotterPixmapSize(*p, &w, &h);
  p->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, w, h, nullptr);
  // DrawGrid does nothing when there is no pixmap.
  DrawGrid(*p);
}

void XYPlotterClear(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  DrawGrid(*p);
  // The next two pen steps that would draw (counted across all pens together) only move, so no
  // line joins an old position to the new one.
  p->state[kLift] = 2;
}

void XYPlotterResetAll(WINDOW win) {
  Workspace* ws = display::WorkspaceOf(win);
  if (!ws || !ws->parts) return;
  for (int i = 0; i < ws->partCount; ++i) {
    if (ws->parts[i].type != CHART2_TYPE) continue;
    // A plotter without a pixmap gets one first, so that every plotter starts from a fresh grid.
    if (!ws->parts[i].pixmap) XYPlotterRebuildPixmap(win, i);
    XYPlotterClear(win, i);
    display::InvalidatePart(win, ws->parts[i]);
  }
}

void XYPlotterLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void XYPlotterDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  LayoutPins(win, p);
  const int n = XYPlotterPens(p);
  // All Y, X and P pin ovals are drawn, per TerminalCount.
  display::DrawPinOvals(win, p, 0, TerminalCount(p));
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, COLOR_WHITE);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::SetDefaultTools(win);
  for (int k = 0; k < n; ++k) {
    char label[16];
    xvt_dwin_set_fore_color(win, static_cast<COLOR>(p.colors[k]));
    std::snprintf(label, sizeof label, "Y%d", k + 1);
    xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, label, -1);
    std::snprintf(label, sizeof label, "X%d", k + 1);
    xvt_dwin_draw_text(win, p.pinRect[n + k].left, p.pinRect[n + k].top - 4, label, -1);
    if (SizeInputs(p)) {
      std::snprintf(label, sizeof label, "P%d", k + 1);
      xvt_dwin_draw_text(win, p.pinRect[2 * n + k].left - 3, p.pinRect[2 * n + k].bottom + 14, label, -1);
    }
  }
  display::SetDefaultTools(win);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  if (p.pixmap) {
    int w = 0, h = 0;
    XYPlotterPixmapSize(p, &w, &h);
    const RCT src{0, 0, h, w};
    // Puts pixmap point (8,8), the plotting area's corner, at (x-X, y-Y).
    const RCT dest{y - Y - 8, x - X - 8, y - Y - 8 + h, x - X - 8 + w};
    xvt_dwin_draw_pmap(win, p.pixmap, &dest, &src);
  }
  // After the first value, a dot marks each pen's current position. Pens outside the plotting area
  // get no dot.
  if (p.hasValue)
    for (int k = 0; k < n; ++k) {
      int r = 0, c = 0;
      XYPlotterOffsets(p, k, &r, &c);
      if (c < -X || c > X || r < -Y || r > Y) continue;
      display::SetTools(win, 1, COLOR_BLACK, static_cast<COLOR>(p.colors[k]));
      const RCT dot{y + r - 2, x + c - 2, y + r + 3, x + c + 3};
      xvt_dwin_draw_oval(win, &dot);
    }
  display::SetDefaultTools(win);
}

void XYPlotterOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  for (int k = 0; k < TerminalCount(*p); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int XYPlotterHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void XYPlotterPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int n = XYPlotterPens(p);
  const int X = HalfW(p), Y = HalfH(p);
  int oldRow[kMaxPens], oldColumn[kMaxPens];
  bool any = false;
  for (int k = 0; k < n; ++k) {
    XYPlotterOffsets(p, k, &oldRow[k], &oldColumn[k]);
    double v = 0;
    // A pen counts only when both its Y and its X input can be read.
    any |= ReadInputValue(parts, i, k, &v) && ReadInputValue(parts, i, n + k, &v);
  }
  // If no pen has both inputs, nothing moves and nothing is drawn.
  if (!any) return;
  bool changed = false;
  for (int k = 0; k < n; ++k) {
    double v = 0.0;
    // An input that cannot be read is taken as 0.
    if (!ReadInputValue(parts, i, k, &v)) v = 0.0;
    p.term[k].value = v;
    const int row = RowOffset(p, v);
    if (!ReadInputValue(parts, i, n + k, &v)) v = 0.0;
    p.term[n + k].value = v;
    const int column = ColumnOffset(p, v);
    SetOffsets(p, k, row, column);
    // The width defaults to 1. A driven P input is scaled like a Y distance: with Y 60, setting2
    // 10 and v 2 in the symmetric case, the width is 12 pixels, never less than 1. A driven P
    // input that cannot be read gives 0, which lifts the pen.
    int s = 1;
    if (SizeInputs(p) && p.term[2 * n + k].driven) {
      if (ReadInputValue(parts, i, 2 * n + k, &v)) {
        p.term[2 * n + k].value = v;
        s = std::max(1, ClampToShort(PositiveY(p) ? 2.0 * Y * v / p.setting2 : Y * v / p.setting2));
      } else {
        s = 0;
      }
    }
    if (p.pixmap) {
      DRAW_CTOOLS ct;
      xvt_app_get_default_ctools(&ct);
      ct.pen.color = static_cast<COLOR>(p.colors[k]);
      ct.pen.width = static_cast<int16_t>(std::min(s, 32767));
      xvt_dwin_set_draw_ctools(p.pixmap, &ct);
      // Any change of width, including a lift or a lower, clears the countdown, so drawing resumes
      // at once.
      if (s != static_cast<int>(p.held[k])) p.state[kLift] = 0;
      if (s > 0) {
        if (p.state[kLift] > 0) {
          p.state[kLift] -= 1;
        } else {
          // The line runs from the old position to the new one in pixmap coordinates, each being
          // offset + half size + 8.
          chart::Line(p.pixmap, oldColumn[k] + X + 8, oldRow[k] + Y + 8, column + X + 8, row + Y + 8);
        }
      }
    }
    p.hasValue = 1;
    // held[k] keeps the last width, so a width change alone also triggers a repaint.
    changed |= row != oldRow[k] || column != oldColumn[k] || s != static_cast<int>(p.held[k]);
    p.held[k] = s;
  }
  if (changed && win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void XYPlotterDescribe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  const int X = HalfW(*p), Y = HalfH(*p);
  const double Rx = p->setting, Ry = p->setting2;
  // Reverses ColumnOffset and RowOffset for the mouse point. In the symmetric case, with X 60, Rx
  // 10 and the point 30 pixels right of centre, X reads 5.
  const double xv = PositiveX(*p) ? (pt.h - x + X) * Rx / (2.0 * X) : (pt.h - x) * Rx / X;
  const double yv = PositiveY(*p) ? -Ry * (pt.v - y - Y) / (2.0 * Y) : -Ry * (pt.v - y) / Y;
  // + 0.0: the centre reads 0, not -0.
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s  X = %g, Y = %g", i, p->name, xv + 0.0, yv + 0.0);
}

int XYPlotterDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  XYDialogInfo d{};
  d.axes = chart::PartAxes(*p);
  d.flags = Flags(*p) & 15;
  d.pens = XYPlotterPens(*p);
  d.sizes = SizeInputs(*p) ? 1 : 0;
  for (int k = 0; k < kMaxPens; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  d.result = kCancel;
  xvt_win_create_res(CHART2_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, XYDialogHandler, &d);
  switch (d.result) {
    case kDelete: DeletePart(win, i); return 1;
    case kSaveImage:
    // Saving or printing applies none of the other dialog changes.
    case kPrintImage: chart::SaveOrPrintPicture(win, i, d.result == kPrintImage); return 0;
    case kOk: break;
    default: return 0;
  }
  // The chosen colours, axes and counts become the defaults for new plotters.
  for (int k = 0; k < kMaxPens; ++k) g_colors[k] = static_cast<int32_t>(d.colors[k]);
  chart::RememberAxes("CHART2", d.axes);
  SettingsSetInt("CHART2_PENS", d.pens);
  SettingsSetInt("CHART2_UP_DOWN_ENABLE", d.sizes);
  SettingsSetInt("CHART2_LABELS", d.flags);
  SettingsSave();
  display::InvalidatePart(win, *p);
  p->setting = d.axes.rx;
  p->setting2 = d.axes.ry;
  SetTerminals(*p, d.pens, d.sizes != 0);
  for (int k = 0; k < kMaxPens; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  // The pixmap is rebuilt, erasing the drawing, only when the size or the flags change. Other
  // edits keep the drawing.
  if (d.axes.halfW != p->choice || d.axes.halfH != p->choice2 || d.flags != Flags(*p)) {
    p->choice = d.axes.halfW;
    p->choice2 = d.axes.halfH;
    p->shorts[0] = static_cast<int16_t>(d.flags);
    if (p->pixmap) xvt_pmap_destroy(p->pixmap);
    p->pixmap = nullptr;
    XYPlotterRebuildPixmap(win, i);
  }
  LayoutPins(win, *p);
  ComputeRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}

const PartClass* XYPlotterClassInit() {
  // The class record is built once, on first use, and shared by every call.
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = XYPlotterDraw;
    c.Layout = XYPlotterLayout;
    c.Dialog = XYPlotterDialog;
    c.Outline = XYPlotterOutline;
    c.Create = XYPlotterCreate;
    c.HitTest = XYPlotterHitTest;
    c.Propagate = XYPlotterPropagate;
    c.Describe = XYPlotterDescribe;
    c.button = 409;
    c.commands[0] = 407;
    c.ClassRecord = 1;
    return c;
  }();
  return &cls;
}
