// Pie Chart (PIECHART, type 115): the positive inputs as slices of a pie,
// clockwise from twelve o'clock in input order, each its share of their
// sum. Drawn afresh at every Draw; nothing is kept but the input values.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace_draw.h"
#include "parts/display/chart_common.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/print_part.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

// Slice counts stay within 2 .. 16. PieChartSlices, the count given at creation, the remembered
// count and the dialog's list all use this range, and it sizes the share and old-value arrays.
constexpr int kMinSlices = 2, kMaxSlices = 16;

// The type's default colours. Each new pie copies them, and OK in the dialog replaces them, so
// later pies start with the last colours chosen.
int32_t g_colors[chart::kMaxPens] = {
    chart::kStartColors[0],  chart::kStartColors[1],  chart::kStartColors[2],  chart::kStartColors[3],
    chart::kStartColors[4],  chart::kStartColors[5],  chart::kStartColors[6],  chart::kStartColors[7],
    chart::kStartColors[8],  chart::kStartColors[9],  chart::kStartColors[10], chart::kStartColors[11],
    chart::kStartColors[12], chart::kStartColors[13], chart::kStartColors[14], chart::kStartColors[15]};

// A radius from a damaged file still draws a pie that fits the toolkit.
int Radius(const Part& p) { return std::clamp(p.choice, 1, 4000); }

// The body is the pie's square plus 14 pixels above, below and to the right, and 26 on the left
// for the labels. The bounds add one pixel all round and 11 more on the left for the pins.
// Example: centre (200, 100), radius 61 gives a body of 25, 113, 175, 275 and bounds of 24, 102,
// 176, 276.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int R = Radius(p);
  p.bodyRect = RCT{y - R - 14, x - R - 26, y + R + 14, x + R + 14};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

// Pins are 10-pixel squares just left of the body, 16 pixels apart and centred on the pie's
// centre. Example: with three pins the tops are at y-21, y-5 and y+11.
void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int R = Radius(p), n = PieChartSlices(p);
  for (int k = 0; k < n; ++k) {
    const int top = y - 8 * (n - 1) + 16 * k - 5;
    p.pinRect[k] = RCT{top, x - R - 36, top + 10, x - R - 26};
  }
}

// ---- The settings dialog ----------------------------------------------------

enum : int {
  kOk = 1,
  kCancel = 2,
  kDelete = 3,
  kPrintImage = 5,
  kSizeLabel = 6,
  kSize = 7,
  kSlicesLabel = 8,
  kSlicesList = 9,
  kSwatchFirst = 20,  // 20 .. 35
};

// Each swatch is a 34 by 40 group, laid out four to a row.
#define PIE_SWATCH(k, row) Group(kSwatchFirst + (k), "").Size(34, 40)row
XVT_RES_WINDOW(PIECHART_SETTINGS_RESOURCE, "Pie Chart Settings", Text(kSizeLabel, "Chart Size:"), Combo(kSize),
               Text(kSlicesLabel, "Slices:"), ListButton(kSlicesList).W(60), PIE_SWATCH(0, ),
               PIE_SWATCH(1, .SameRow()), PIE_SWATCH(2, .SameRow()), PIE_SWATCH(3, .SameRow()), PIE_SWATCH(4, ),
               PIE_SWATCH(5, .SameRow()), PIE_SWATCH(6, .SameRow()), PIE_SWATCH(7, .SameRow()), PIE_SWATCH(8, ),
               PIE_SWATCH(9, .SameRow()), PIE_SWATCH(10, .SameRow()), PIE_SWATCH(11, .SameRow()),
               PIE_SWATCH(12, ), PIE_SWATCH(13, .SameRow()), PIE_SWATCH(14, .SameRow()),
               PIE_SWATCH(15, .SameRow()), Button(kPrintImage, "Print Image").InButtonRow(), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));
#undef PIE_SWATCH

// PieChartDialog fills this from the part and the handler edits it. Only a result of kOk copies it
// back to the part.
struct PieDialogInfo {
  int radius;
  int slices;
  COLOR colors[chart::kMaxPens];
  int result;
};

// Example: 9 slices at radius 61 disable OK; 9 slices at radius 70, or 8 at 61, do not.
void UpdateOk(WINDOW dlg, const PieDialogInfo& d) {
  DialogSetEnabled(dlg, kOk, !(d.slices > 8 && d.radius < 70));
}

int32_t PieDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<PieDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, kOk, {{kSize, true}})) return 0;
  // Every way out of the dialog comes through here. The size box is read one last time only for
  // OK.
  auto end = [&](int result) {
    if (result == kOk) d->radius = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), d->radius);
    DialogEnd(dlg, &d->result, result);
  };
  switch (ev->type) {
    case E_CREATE:
      FillSizeCombo(xvt_win_get_ctl(dlg, kSize), d->radius);
      chart::FillCountList(dlg, kSlicesList, kMinSlices, kMaxSlices, d->slices);
      chart::MakeSwatches(dlg, kSwatchFirst, d->colors, chart::kMaxPens);
      UpdateOk(dlg, *d);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kOk:
        case kCancel:
        case kDelete:
        case kPrintImage: end(ev->v.ctl.id); break;
        case kSize:
          d->radius = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), d->radius);
          UpdateOk(dlg, *d);
          break;
        case kSlicesList: {
          const int sel = display::ListSelection(dlg, kSlicesList);
          // List entry 0 is 2 slices.
          if (sel >= 0) d->slices = sel + kMinSlices;
          UpdateOk(dlg, *d);
          break;
        }
        default: break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        end(kOk);
      } else if (ev->v.chr.ch == K_ESC) {
        end(kCancel);
      } else if (ev->v.chr.ch == K_TAB) {
        // Tab steps the count from 2 to 8 and back to 2, so it never goes above 8. Example: 5 goes
        // to 6, and 8 or 12 go to 2.
        d->slices = d->slices >= 8 ? 2 : d->slices + 1;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, kSlicesList), d->slices - kMinSlices, true);
        UpdateOk(dlg, *d);
      }
      break;
    case E_CLOSE: end(kCancel); break;
    default: break;
  }
  return 0;
}

}  // namespace

// Every slice loop takes its bound from here, so an input count outside 2 .. 16 never indexes past
// the slice arrays.
int PieChartSlices(const Part& p) { return std::clamp(p.inputCount, kMinSlices, kMaxSlices); }
void PieChartCreate(WINDOW win, int) { PieChartCreateNamed(win, "Pie Chart "); }

void PieChartCreateNamed(WINDOW win, const char* name) {
  Part* p = display::NewPart(win, PIECHART_TYPE, name, 100, 150);
  if (!p) return;
  // A count from a damaged settings file is limited to the terminals there are.
  p->inputCount = std::clamp(SettingsGetInt("PIECHART_SLICES", 2), kMinSlices, kMaxSlices);
  p->terminalCount = p->inputCount;
  // choice is the radius. It is not limited here, but Radius limits it wherever the part is drawn.
  p->choice = SettingsGetInt("PIECHART_SIZE", 61);
  for (int k = 0; k < chart::kMaxPens; ++k) {
    p->colors[k] = g_colors[k];
    p->term[k].value = 0.0;
    // Only the first inputCount terminals are inputs. The others still get a colour and a zero
    // value, ready for a larger slice count.
    p->term[k].isInput = k < p->inputCount ? 1 : 0;
    p->term[k].isOutput = 0;
  }
  display::BeginPlacingAndCount(win);
}

void PieChartRememberSlices(int slices) {
  SettingsSetInt("PIECHART_SLICES", std::clamp(slices, kMinSlices, kMaxSlices));
  SettingsSave();
}

void PieChartLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void PieChartDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  // The rects follow the part's current place and are made before BeginDraw. Pins are laid out
  // only when drawing goes on.
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  LayoutPins(win, p);
  const int n = PieChartSlices(p);
  display::DrawPinOvals(win, p, 0, n);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, PaperColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::SetDefaultTools(win);
  for (int k = 0; k < n; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "V%d", k + 1);
    xvt_dwin_set_fore_color(win, static_cast<COLOR>(p.colors[k]));
    xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, label, -1);
  }
  display::SetDefaultTools(win);
  // The pie is drawn only once Propagate has read every input.
  if (p.hasValue) PieChartDrawPie(win, i);
  display::SetDefaultTools(win);
}

void PieChartDrawPie(WINDOW win, int i) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  const Part& p = *pp;
  const int n = PieChartSlices(p);
  double share[kMaxSlices] = {};
  double sum = 0.0;
  int positive = 0, last = 0;
  for (int k = 0; k < n; ++k) {
    // NOVALUE and NaN fail the test too.
    share[k] = p.term[k].value > 0.0 ? p.term[k].value : 0.0;
    if (share[k] > 0.0) {
      ++positive;
      last = k;
    }
    sum += share[k];
  }
  // With no positive share the pie stays empty.
  if (!(sum > 0.0)) return;
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int R = Radius(p);
  const RCT square{y - R, x - R, y + R, x + R};
  // A single positive slice, or a sum that overflowed to infinity so that no share can be worked
  // out, is drawn as a full circle in the colour of the last positive input.
  if (positive == 1 || !std::isfinite(sum)) {
    chart::PenTools(win, static_cast<COLOR>(p.colors[last]));
    xvt_dwin_draw_oval(win, &square);
    return;
  }
  // at(a) is the rim point at angle a clockwise from twelve o'clock. a = 0 gives (x, y - R), and a
  // = pi/2 gives (x + R, y).
  auto at = [&](double a) {
    return PNT{static_cast<int>(y - R * std::cos(a)), static_cast<int>(x + R * std::sin(a))};
  };
  double a = 0.0;
  PNT q0 = at(0.0);
  for (int k = 0; k < n; ++k) {
    chart::PenTools(win, static_cast<COLOR>(p.colors[k]));
    // a is the running angle at the end of this slice. Example: shares 1, 1 and 2 (sum 4) end at
    // pi/2, pi and 2 pi.
    a += 6.283185307179586 * share[k] / sum;
    const PNT q1 = at(a);
    // A slice whose end rounds to the same pixel as its start is skipped. The next slice starts
    // from that same point, so no gap opens.
    if (q1.h != q0.h || q1.v != q0.v) xvt_dwin_draw_pie(win, &square, q1, q0);
    q0 = q1;
  }
}

// Only the body frame and the pin ovals are drawn, with whatever tools are set; there are no
// labels and no pie.
void PieChartOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  for (int k = 0; k < PieChartSlices(*p); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int PieChartHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Old values are saved before GetInputValue may change them. When none changed, nothing is marked
// or redrawn. hasValue needs every input to give a value.
void PieChartPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int n = PieChartSlices(p);
  double old[kMaxSlices];
  bool all = true;
  for (int k = 0; k < n; ++k) {
    old[k] = p.term[k].value;
    if (!GetInputValue(parts, i, k)) all = false;
  }
  if (!InputValuesChanged(parts, i, n, old)) return;
  p.hasValue = all ? 1 : 0;
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void PieChartDescribe(WINDOW win, int i, int, PNT, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p->name);
}

// Returns 1 after Delete or OK, and 0 otherwise.
int PieChartDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  PieDialogInfo d{};
  d.radius = p->choice;
  d.slices = PieChartSlices(*p);
  for (int k = 0; k < chart::kMaxPens; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  d.result = kCancel;
  xvt_win_create_res(PIECHART_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, PieDialogHandler, &d);
  switch (d.result) {
    case kDelete: DeletePart(win, i); return 1;
    case kPrintImage: PrintPart(win, i); return 0;
    case kOk: break;
    default: return 0;
  }
  // OK also makes the chosen colours, count and size the defaults for new pies.
  for (int k = 0; k < chart::kMaxPens; ++k) g_colors[k] = static_cast<int32_t>(d.colors[k]);
  SettingsSetInt("PIECHART_SLICES", d.slices);
  SettingsSetInt("PIECHART_SIZE", d.radius);
  SettingsSave();
  // The old area is invalidated before the size changes and the new area after, so a smaller pie
  // leaves no trace.
  display::InvalidatePart(win, *p);
  for (int k = 0; k < chart::kMaxPens; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  p->inputCount = d.slices;
  p->terminalCount = d.slices;
  p->choice = d.radius;
  for (int k = 0; k < chart::kMaxPens; ++k) p->term[k].isInput = k < d.slices ? 1 : 0;
  LayoutPins(win, *p);
  ComputeRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}

const PartClass* PieChartClassInit() {
  // The table is built on the first call only.
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = PieChartDraw;
    c.Layout = PieChartLayout;
    c.Dialog = PieChartDialog;
    c.Outline = PieChartOutline;
    c.Create = PieChartCreate;
    c.HitTest = PieChartHitTest;
    c.Propagate = PieChartPropagate;
    c.Describe = PieChartDescribe;
    c.button = 563;
    return c;
  }();
  return &cls;
}
