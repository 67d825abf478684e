// Array Plotter: the picture of the array on its input inside its body, in
// the display mode chosen for the array's parameter and dimension counts.
#include <cstdio>
#include <cstring>
#include <vector>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/multi_index.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/arraymath/array_plotter.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/symbol_colors.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/print_part.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"
#include "toolkit/xvt_res.h"

namespace {

// Control ids of dialog 3281. The Geometry label flags come from kHLabels and kVLabels, and the
// sizes come from kXSize and kYSize.
constexpr int kOk = 10, kCancel = 11, kDelete = 12, kPrint = 13;
constexpr int kXSize = 24, kYSize = 34, kHLabels = 25, kVLabels = 35, kMatch = 37;
constexpr int kParams = 42, kDims = 45, kDisplay = 51, kFirstSwatch = 61, kDot = 104, kWidth = 106;

// Registers window 3281 during static initialisation, before ArrayPlotterDialog can open it.
[[maybe_unused]] const bool kResource = [] {
  using namespace xres;
  std::vector<Ctl> c = {Text(23, "Horizontal Size:"), Combo(kXSize).W(100), Text(33, "Vertical Size:"),
                        Combo(kYSize).W(100), Check(kHLabels, "Label Horizontal Grid Lines"),
                        Check(kVLabels, "Label Vertical Grid Lines"), Check(kMatch, "Match Horiz. and Vert. Scales"),
                        GroupBegin(40, "Symbols"), Text(41, "For"), ListButton(kParams).W(50),
                        Text(43, "parameter(s)").SameRow(), Text(44, "in"), ListButton(kDims).W(50),
                        Text(46, "dimension(s)").SameRow(), Text(50, "Display:"), ListButton(kDisplay).W(185),
                        Text(60, "Color:")};
  // One swatch per symbol colour, eight to a row: a new row starts at k = 0, 8, 16 and so on.
  for (int k = 0; k < SYMBOL_COLORS; ++k) {
    const Ctl box = Group(kFirstSwatch + k, "").Size(40, 50);
    c.push_back(k % 8 ? box.SameRow() : box);
  }
  c.insert(c.end(), {Text(103, "Dot Size:"), Edit(kDot).W(50), Text(105, "Line Width:").SameRow(),
                     Edit(kWidth).W(30).SameRow(), GroupEnd(), Button(kPrint, "Print Image").Inline(),
                     DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete")});
  return XvtResAddWindow(3281, "Array Plotter Settings", c);
}();

// W and H are half extents: the plot spans wx-W..wx+W and wy-H..wy+H.
struct Geometry {
  int wx, wy, W, H;
  RCT body, plotClip, pin;
};

Geometry GeometryAt(const Part& p, int wx, int wy) {
  Geometry g{wx, wy, p.choice, p.choice2, {}, {}, {}};
  // The label flags widen the body: 65 px to the right when direction is set, and 20 px below when
  // stabilizer is set. Example: W = 61 at wx = 200 gives left 125 and right 275, or 340 with
  // direction set.
  const int right = p.direction ? 65 : 0, bottom = p.stabilizer ? 20 : 0;
  g.body = RCT{static_cast<int16_t>(wy - g.H - 14), static_cast<int16_t>(wx - g.W - 14),
               static_cast<int16_t>(wy + g.H + 14 + bottom), static_cast<int16_t>(wx + g.W + 14 + right)};
  g.plotClip = RCT{static_cast<int16_t>(wy - g.H - 4), static_cast<int16_t>(wx - g.W - 4),
                   static_cast<int16_t>(wy + g.H + 4 + bottom), static_cast<int16_t>(wx + g.W + 4 + right)};
  // A 10 by 10 pin directly under the body, centred on wx.
  g.pin = RCT{g.body.bottom, static_cast<int16_t>(wx - 5), static_cast<int16_t>(g.body.bottom + 10),
              static_cast<int16_t>(wx + 5)};
  return g;
}

// Zero sizes fall back to 61, the same default ReadDefaults uses, and a zero line width falls back
// to 1.
void RepairSizes(Part& p) {
  if (p.choice == 0) p.choice = 61;
  if (p.choice2 == 0) p.choice2 = 61;
  if (p.setting2 == 0.0) p.setting2 = 1.0;
}

// Dialog state. s and t are the zero-based parameter-count and dimension-count selections.
// modes[s][t] holds a position in that cell's display list, not a mode number.
struct PlotterDialog {
  int W, H, s, t;
  double dot;
  int width;
  int modes[PLOT_MAX_PARAMS][3];
  int32_t colours[SYMBOL_COLORS];
  int hLabels, vLabels, match;
  int result;
  bool existing;
  bool widthOk;  // the line width text is a whole number
};

// The three mode indexes of a draw-mode word, and the word of three.
void SplitWord(int word, int out[3]) {
  // Three 4-bit fields, lowest first, taken from the word cut to 16 bits. Example: 291 gives {3,
  // 2, 1}.
  int w = static_cast<int16_t>(word);
  for (int k = 0; k < 3; ++k) {
    out[k] = w % 16;
    w /= 16;
  }
}
// The inverse of SplitWord: {3, 2, 1} gives (1*16+2)*16+3 = 291.
int JoinWord(const int in[3]) { return static_cast<int16_t>(((in[2] * 16) + in[1]) * 16 + in[0]); }

void FillDisplayList(WINDOW dlg, PlotterDialog& r) {
  WINDOW list = xvt_win_get_ctl(dlg, kDisplay);
  if (!list) return;
  xvt_list_clear(list);
  // The table is indexed by counts, so the zero-based selections get +1. The list stops at -1 or
  // after PLOT_MODE_SLOTS entries.
  const int32_t* row = ArrayPlotterAllowedModes(r.s + 1, r.t + 1);
  bool selected = false;
  for (int k = 0; row && k < PLOT_MODE_SLOTS && row[k] != -1; ++k) {
    xvt_list_add(list, k, ArrayPlotterModeNames[row[k]]);
    if (k == r.modes[r.s][r.t]) {
      xvt_list_set_sel(list, k, true);
      selected = true;
    }
  }
  // A stored position the list does not reach resets to 0, the first entry. This also happens when
  // the row is null and the list is empty.
  if (!selected) {
    r.modes[r.s][r.t] = 0;
    xvt_list_set_sel(list, 0, true);
  }
}

// Entries read "1" to count, while sel is zero-based: sel 0 selects "1".
void FillNumbers(WINDOW dlg, int id, int count, int sel) {
  WINDOW list = xvt_win_get_ctl(dlg, id);
  if (!list) return;
  xvt_list_clear(list);
  char text[8];
  for (int k = 1; k <= count; ++k) {
    PartFormat(text, sizeof text, "%d", k);
    xvt_list_add(list, -1, text);
  }
  xvt_list_set_sel(list, sel, true);
}

void Toggle(WINDOW dlg, int id, int* flag) {
  *flag = !*flag;
  if (WINDOW box = xvt_win_get_ctl(dlg, id)) xvt_ctl_set_checked(box, *flag != 0);
}

// The defaults a new plotter starts from, with one draw-mode word for each parameter count.
void ReadDefaults(PlotterDialog& r) {
  r.W = SettingsGetInt("ARRAYPLOTTER_X_SIZE", 61);
  r.H = SettingsGetInt("ARRAYPLOTTER_Y_SIZE", 61);
  r.hLabels = static_cast<int16_t>(SettingsGetInt("ARRAYPLOTTER_H_LABELS", 1));
  r.vLabels = static_cast<int16_t>(SettingsGetInt("ARRAYPLOTTER_V_LABELS", 1));
  r.dot = SettingsGetFloat("ARRAYPLOTTER_DOT_SIZE", 0.0);
  r.width = static_cast<int16_t>(SettingsGetInt("ARRAYPLOTTER_LINE_WIDTH", 1));
  r.match = static_cast<int>(SettingsGetFloat("ARRAYPLOTTER_MATCH_SCALES", 0.0));
  ReadSymbolColors("ARRAYPLOTTER_SYMBOL_COLOR", r.colours);
  for (int k = 0; k < PLOT_MAX_PARAMS; ++k) SplitWord(SettingsGetIndexedInt("ARRAYPLOTTER_DRAW_MODE", k, 0), r.modes[k]);
}

}  // namespace

// Returns the new part's index, or -1 when it cannot be appended. The part appears 100 and 150 px
// from the scrolled origin, with one input terminal.
int ArrayPlotterCreateNamed(WINDOW win, const char* name, short) {
  const int n = PartAppend(win, ARRAYPLOTTER_TYPE, name);
  if (n < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  PlotterDialog d{};
  ReadDefaults(d);
  p.choice = d.W;
  p.choice2 = d.H;
  p.direction = d.hLabels;
  p.stabilizer = static_cast<uint16_t>(d.vLabels);
  p.setting = d.dot;
  p.setting2 = d.width;
  p.doubles[PS_MATCH] = SettingsGetFloat("ARRAYPLOTTER_MATCH_SCALES", 0.0);
  std::memcpy(p.colors, d.colours, sizeof p.colors);
  for (int k = 0; k < PLOT_MAX_PARAMS; ++k) ArrayPlotterSetModeWord(p, k + 1, JoinWord(d.modes[k]));
  p.terminalCount = 1;
  p.inputCount = 1;
  p.term[0].isInput = 1;
  p.term[0].value = 0.0;
  PartFinishCreate(win);
  return n;
}

void ArrayPlotterCreate(WINDOW win, int) { ArrayPlotterCreateNamed(win, "Array Plotter ", 1); }

// Only the pin rectangle is refreshed here.
void ArrayPlotterLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) p->pinRect[0] = GeometryAt(*p, x, y).pin;
}

void ArrayPlotterDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* pp = PartAt(win, i, &x, &y);
  if (!pp) return;
  Part& p = *pp;
  RepairSizes(p);
  const Geometry g = GeometryAt(p, x, y);
  p.bodyRect = g.body;
  // The bounds reach 11 px below the body to cover the pin. They are stored even when
  // PartBeginDraw declines, because Propagate invalidates this rectangle.
  p.boundsRect = RCT{static_cast<int16_t>(g.body.top - 1), static_cast<int16_t>(g.body.left - 1),
                     static_cast<int16_t>(g.body.bottom + 11), static_cast<int16_t>(g.body.right + 1)};
  if (!PartBeginDraw(win, &p, clip)) return;
  p.pinRect[0] = g.pin;
  const int pen = PartPenWidth(p);
  PartSetTools(win, pen, TerminalColor);
  DrawOutputTerminal(win, &p.pinRect[0], p.hasValue != 0);
  PartSetTools(win, pen, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  // The plot is drawn only while the input has a value, and only inside plotClip. The clip is
  // lifted afterward.
  if (p.hasValue) {
    xvt_dwin_set_clip(win, &g.plotClip);
    PlotView v;
    v.win = win;
    v.p = &p;
    v.wx = x, v.wy = y, v.W = g.W, v.H = g.H;
    v.clip = g.plotClip;
    v.value = p.term[0].value;
    ArrayPlotterDrawModes(v);
    xvt_dwin_set_clip(win, nullptr);
  }
  PartRestoreTools(win);
}

void ArrayPlotterOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const Geometry g = GeometryAt(*p, x, y);
  // Body plus 34 below and 79 to the right, which is 14 + 20 and 14 + 65. The outline always
  // includes both label margins, whatever the flags.
  const RCT body{g.body.top, g.body.left, static_cast<int16_t>(y + g.H + 34), static_cast<int16_t>(x + g.W + 79)};
  xvt_dwin_draw_roundrect(win, &body, 21, 21);
  p->pinRect[0] = g.pin;
  DrawOutputTerminal(win, &p->pinRect[0], false);
}

int ArrayPlotterHitTest(WINDOW win, int i, PNT where) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return 0;
  // Only the body counts as a hit; the pin below it does not.
  const RCT body = GeometryAt(*p, x, y).body;
  return xvt_rect_has_point(&body, where) ? 1 : 0;
}

int32_t ArrayPlotterDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<PlotterDialog*>(xvt_vobj_get_data(dlg));
  // Nothing is handled until the dialog data is attached, or while the size and dot fields refuse
  // input.
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kXSize, true}, {kYSize, true}, {kDot, false}})) return 0;
  int end = ModuleDialogEnding(dlg, ev, kOk, kCancel);
  char text[64];
  switch (ev->type) {
    case E_CREATE: {
      FillSizeCombo(xvt_win_get_ctl(dlg, kXSize), r->W);
      FillSizeCombo(xvt_win_get_ctl(dlg, kYSize), r->H);
      const std::pair<int, int> checks[] = {{kHLabels, r->hLabels}, {kVLabels, r->vLabels}, {kMatch, r->match}};
      for (const auto& [id, on] : checks)
        if (WINDOW box = xvt_win_get_ctl(dlg, id)) xvt_ctl_set_checked(box, on != 0);
      FillNumbers(dlg, kParams, PLOT_MAX_PARAMS, r->s);
      FillNumbers(dlg, kDims, 3, r->t);
      MakeSymbolSwatches(dlg, kFirstSwatch, r->colours);
      PartFormat(text, sizeof text, "%g", r->dot);
      xvt_vobj_set_title(xvt_win_get_ctl(dlg, kDot), text);
      PartFormat(text, sizeof text, "%d", r->width);
      xvt_vobj_set_title(xvt_win_get_ctl(dlg, kWidth), text);
      // Delete shows only when an existing part is being edited.
      if (WINDOW del = xvt_win_get_ctl(dlg, kDelete)) xvt_vobj_set_visible(del, r->existing);
      FillDisplayList(dlg, *r);
      break;
    }
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      WINDOW ctl = xvt_win_get_ctl(dlg, id);
      switch (id) {
        // Print closes the dialog like OK; the caller prints once it returns.
        case kOk: case kCancel: case kDelete: case kPrint: end = id; break;
        case kXSize: r->W = ReadSizeCombo(ctl, r->W); break;
        case kYSize: r->H = ReadSizeCombo(ctl, r->H); break;
        case kHLabels: Toggle(dlg, id, &r->hLabels); break;
        case kVLabels: Toggle(dlg, id, &r->vLabels); break;
        case kMatch: Toggle(dlg, id, &r->match); break;
        case kParams:
        case kDims: {
          const int sel = xvt_list_get_sel_index(ctl);
          // Choosing another parameter or dimension count refills the display list for that cell.
          if (sel >= 0) (id == kParams ? r->s : r->t) = sel;
          FillDisplayList(dlg, *r);
          break;
        }
        case kDisplay: {
          const int sel = xvt_list_get_sel_index(ctl);
          if (sel >= 0) r->modes[r->s][r->t] = sel;
          break;
        }
        case kDot:
        case kWidth:
          if (id == kDot) {
            DialogNumberField(dlg, kDot, &r->dot);
          } else {
            // Other text would be stored as the default line width: OK
            // stays disabled until it is mended.
            r->widthOk = DialogWholeNumberField(dlg, kWidth, &r->width);
            DialogSetEnabled(dlg, kOk, r->widthOk);
          }
          break;
        default: break;
      }
      break;
    }
    default: break;
  }
  // OK cannot close the dialog while the line width is not a whole number.
  if (end == kOk && !r->widthOk) end = 0;
  ModuleDialogEnd(dlg, &r->result, end);
  return 0;
}

int ArrayPlotterDialog(WINDOW win, int i) {
  // A negative i opens the dialog for a new part. A non-negative i with no part does nothing.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  PlotterDialog r{};
  r.result = kCancel;
  r.widthOk = true;
  if (p) {
    r.W = p->choice, r.H = p->choice2;
    r.hLabels = p->direction, r.vLabels = p->stabilizer;
    r.dot = p->setting;
    r.width = static_cast<int>(p->setting2);
    r.match = static_cast<int>(p->doubles[PS_MATCH]);
    std::memcpy(r.colours, p->colors, sizeof r.colours);
    for (int k = 0; k < PLOT_MAX_PARAMS; ++k) SplitWord(ArrayPlotterModeWord(*p, k + 1), r.modes[k]);
    uint16_t P = 0, D = 0;
    uint32_t n0, n1, n2;
    // Preselects the input array's own shape, so the display list opens on the mode now in use.
    // The clamps below keep s within 0..31 and t within 0..2.
    if (ArrayGetShape3(p->term[0].value, &P, &D, &n0, &n1, &n2)) {
      r.s = P - 1;
      r.t = D - 1;
    }
    r.existing = true;
  } else {
    ReadDefaults(r);
  }
  r.s = r.s < 0 ? 0 : (r.s > 31 ? 31 : r.s);
  r.t = r.t < 0 ? 0 : (r.t > 2 ? 2 : r.t);
  xvt_win_create_res(3281, xvt_app_task_window(), EM_ALL, ArrayPlotterDialogHandler, &r);
  // Delete reports 1 even for a new part, where nothing is removed.
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  if (r.result == kPrint) {
    if (p) PrintPart(win, i);  // a new part has nothing to print yet
    return 0;
  }
  if (r.result != kOk) return 0;
  // OK saves every value as the default for new plotters, including when an existing part is
  // edited.
  WriteSymbolColors("ARRAYPLOTTER_SYMBOL_COLOR", r.colours);
  for (int k = 0; k < PLOT_MAX_PARAMS; ++k) SettingsSetIndexedInt("ARRAYPLOTTER_DRAW_MODE", JoinWord(r.modes[k]), k);
  SettingsSetInt("ARRAYPLOTTER_X_SIZE", r.W);
  SettingsSetInt("ARRAYPLOTTER_Y_SIZE", r.H);
  SettingsSetInt("ARRAYPLOTTER_H_LABELS", r.hLabels);
  SettingsSetInt("ARRAYPLOTTER_V_LABELS", r.vLabels);
  SettingsSetFloat("ARRAYPLOTTER_MATCH_SCALES", r.match);
  // Dot sizes in (-1, 0] are stored as -1. Example: 0 and -0.5 become -1, while -2 and 3 are kept.
  if (r.dot > -1.0 && r.dot <= 0.0) r.dot = -1.0;
  SettingsSetFloat("ARRAYPLOTTER_DOT_SIZE", r.dot);
  if (r.width < 1) r.width = 1;
  SettingsSetInt("ARRAYPLOTTER_LINE_WIDTH", r.width);
  SettingsSave();
  if (!p) {
    ArrayPlotterCreateNamed(win, "Array Plotter ", 1);
    return 1;
  }
  ErasePart(win, i);
  // The part is looked up again after ErasePart instead of reusing the earlier pointer.
  p = PartOfWindow(win, i);
  std::memcpy(p->colors, r.colours, sizeof p->colors);
  for (int k = 0; k < PLOT_MAX_PARAMS; ++k) ArrayPlotterSetModeWord(*p, k + 1, JoinWord(r.modes[k]));
  p->choice = r.W;
  p->choice2 = r.H;
  p->direction = static_cast<int16_t>(r.hLabels);
  p->stabilizer = static_cast<uint16_t>(r.vLabels);
  p->setting = r.dot;
  p->setting2 = r.width;
  p->doubles[PS_MATCH] = r.match;
  DrawPart(win, i, nullptr);
  return 1;
}

void ArrayPlotterDescribe(WINDOW win, int i, int, PNT where, char* buf, int size) {
  // The buffer is emptied first, so every early return leaves an empty description.
  if (size > 0) buf[0] = 0;
  int wx = 0, wy = 0;
  Part* pp = PartAt(win, i, &wx, &wy);
  if (!pp || size <= 0) return;
  const Part& p = *pp;
  const double value = p.term[0].value;
  uint16_t P = 0, D = 0;
  uint32_t N0 = 0, N1 = 0, N2 = 0;
  if (!ArrayGetShape3(value, &P, &D, &N0, &N1, &N2)) return;
  char L[6][64];
  static const char* const kFallback[6] = {"p0", "p1", "p2", "d0", "d1", "d2"};
  // Labels 0 to 2 name parameters and 3 to 5 name dimensions. An absent or empty label uses its
  // fallback name.
  for (int k = 0; k < 6; ++k)
    if (!ArrayGetAxisLabel(value, k, L[k], sizeof L[k]) || !L[k][0]) std::snprintf(L[k], sizeof L[k], "%s", kFallback[k]);
  const int W = p.choice, H = p.choice2;
  const int mode = ArrayPlotterMode(p, P, D);
  // Pointer pixels are mapped back to data through the scale record the last draw left in doubles.
  const double X = (where.h - (wx - W)) / p.doubles[PS_SX] + p.doubles[PS_XMIN];
  const double Y = (where.v - (wy + H)) / p.doubles[PS_SY] + p.doubles[PS_YMIN];
  const char* S = p.name;
  if (mode >= 0 && mode <= 4 && D == 1) {
    if (P == 1) PartFormat(buf, size, "%d) %s  %s = %g, %s = %g", i, S, L[3], X, L[0], Y);
    else if (P == 2) PartFormat(buf, size, "%d) %s  %s = %g, %s,%s = %g", i, S, L[3], X, L[0], L[1], Y);
    else if (P == 3) PartFormat(buf, size, "%d) %s  %s = %g, %s,%s,%s = %g", i, S, L[3], X, L[0], L[1], L[2], Y);
    else PartFormat(buf, size, "%d) %s  X = %g, Y = %g", i, S, X, Y);
  } else if (mode == 5 || mode == 9 || mode == 10 || mode == 13) {
    PartFormat(buf, size, "%d) %s  %s = %g, %s = %g", i, S, L[0], X, L[1], Y);
  } else if (mode == 7 && N0 > 1 && N1 > 1) {
    // Cells are 2W/(N0-1) px apart, and +0.5 picks the nearest one. Example: W = 61 and N0 = 3
    // give sx = 61; a pointer 70 px from the left edge gives 70/61+0.5 = 1.65, so a = 1.
    const double sx = 2.0 * W / (N0 - 1), sy = -2.0 * H / (N1 - 1);
    const int a = PlotTrunc((where.h - (wx - W)) / sx + 0.5), b = PlotTrunc((where.v - (wy + H)) / sy + 0.5);
    // Off the grid there is no element to show.
    if (a < 0 || b < 0 || a >= static_cast<int>(N0) || b >= static_cast<int>(N1)) return;
    double E[3] = {0, 0, 0};
    for (int k = 0; k < 3 && k < P; ++k) ArrayInterpolateAt3(value, a, b, 0, 0, k + 1, &E[k]);
    if (P == 1) PartFormat(buf, size, "%d) %s   %s = %g, %s = %d, %s = %d", i, S, L[0], E[0], L[3], a, L[4], b);
    else if (P == 2)
      PartFormat(buf, size, "%d) %s   %s = %g, %s = %g, %s = %d, %s = %d", i, S, L[0], E[0], L[1], E[1], L[3], a, L[4], b);
    else if (P == 3)
      PartFormat(buf, size, "%d) %s  %s = %g, %s = %g, %s = %g, %s = %d, %s = %d", i, S, L[0], E[0], L[1], E[1], L[2],
                 E[2], L[3], a, L[4], b);
  } else if (mode == 14 && Y >= 0 && Y < P && X >= 0 && X < N0) {
    // Y selects the parameter row and X the element, both truncated toward zero.
    PartFormat(buf, size, "%d) %s  Param = %d, X = %d, Value = %d", i, S, PlotTrunc(Y), PlotTrunc(X),
               PlotTrunc(ArrayGetClamped(value, PlotTrunc(X), PlotTrunc(Y))));
  }
}

// Takes the input and asks for a redraw; drives nothing. Redraws coalesce
// in the window's update, however often the input changes before it.
void ArrayPlotterPropagate(WINDOW win, Part* parts, int, int i) {
  // Draw reads hasValue to decide whether to plot.
  parts[i].hasValue = GetInputValue(parts, i, 0) ? 1 : 0;
  if (win) xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
}

const PartClass& ArrayPlotterClass() {
  // The class is built once, on first call, from the module defaults plus the plotter's own
  // handlers.
  static const PartClass c = [] {
    PartClass k = ModuleClass(ModuleRow{.type = ARRAYPLOTTER_TYPE}, ArrayPlotterDraw, ArrayPlotterLayout,
                              ArrayPlotterDialog, ArrayPlotterOutline, ArrayPlotterCreate, ArrayPlotterHitTest,
                              ArrayPlotterPropagate);
    k.Describe = ArrayPlotterDescribe;
    k.ResetInit = nullptr;  // keeps no arrays
    k.sourceEval = SourceEval::Auto;
    return k;
  }();
  return c;
}
