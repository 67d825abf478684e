// Analog Meter (type 138): up to 16 needles over a meter scale or a
// full-circle dial, optionally a compass card; each needle may take a
// magnitude input that sets its length.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

constexpr int kMaxNeedles = 16;
constexpr int kShapes = 6;
constexpr double kDefaultRange = 10.0;
constexpr int kMaxSize = 4000;
constexpr double kPi = 3.14159265358979323846;

constexpr int32_t kDefaultColors[8] = {0x07000000, 0x01FF0000, 0x000000AA, 0x05FF00FF,
                                       0x0000AA00, 0x09808080, 0x030000FF, 0x00B28200};

// One needle shape: points (across, along) in units of the dial radius,
// along -1 being the tip.
struct NeedleShape {
  const char* name;
  int count;
  double across[17];
  double along[17];
};

const NeedleShape kNeedleShapes[kShapes] = {
    {"Wire", 2, {0, 0}, {-1, 0.2}},
    {"Wedge", 4, {0, 0.1, -0.1, 0}, {-1, 0.2, 0.2, -1}},
    {"Arrow", 8, {0, 0.16, 0.08, 0.08, -0.08, -0.08, -0.16, 0}, {-1, -0.8, -0.8, 0.2, 0.2, -0.8, -0.8, -1}},
    {"Spade",
     12,
     {0, 0.023, 0.06, 0.06, 0.02, 0.02, -0.02, -0.02, -0.06, -0.06, -0.023, 0},
     {-1, -0.925, -0.85, -0.8, -0.77, 0.1, 0.1, -0.77, -0.8, -0.85, -0.925, -1}},
    {"Compass", 5, {0, 0.1, -0.1, 0, 0}, {-1, 0, 0, -1, 1}},
    {"Antique",
     17,
     {0, 0.05, 0.1, 0.1, 0.05, 0.05, 0.1, 0.1, 0, -0.1, -0.1, -0.05, -0.05, -0.1, -0.1, -0.05, 0},
     {-1, -0.1, -0.05, 0.05, 0.1, 0.6, 0.7, 0.8, 0.7, 0.8, 0.7, 0.6, 0.1, 0.05, -0.05, -0.1, -1}},
};

enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kSizeLabel = 4,
  kSize = 5,
  kRangeLabel = 6,
  kRange = 7,
  kZero = 8,
  k360 = 9,
  kCompass = 10,
  kMagnitudes = 11,
  kMaximum = 12,
  kLimit = 13,
  kNeedleGroup = 14,
  kShapeLabel = 15,
  kShape = 16,
  kCountLabel = 17,
  kCount = 18,
  kSwatch0 = 20,  // .. 35
};

#define VX_SWATCH_ROW(k)                                                                  \
  Group(kSwatch0 + (k), "").Size(44, 48), Group(kSwatch0 + (k) + 1, "").Size(44, 48).SameRow(), \
      Group(kSwatch0 + (k) + 2, "").Size(44, 48).SameRow(), Group(kSwatch0 + (k) + 3, "").Size(44, 48).SameRow()

XVT_RES_WINDOW(ANALOGMETER_SETTINGS_RESOURCE, "Analog Meter Settings", Text(kSizeLabel, "Display Size:"),
               Combo(kSize).W(90), Text(kRangeLabel, "Range:"), Edit(kRange).W(90), Check(kZero, "Zero in Center"),
               Check(k360, "360 Degree Movement"), Check(kCompass, "Compass Dial"),
               Check(kMagnitudes, "Enable Magnitude Input"), Check(kMaximum, "Maximum:"),
               Edit(kLimit).W(80).SameRow(), GroupBegin(kNeedleGroup, " Needles "), Text(kShapeLabel, "Shape:"),
               ListButton(kShape).W(100), Text(kCountLabel, "Count:"), ListButton(kCount).W(60), GroupEnd(),
               NewColumn(), VX_SWATCH_ROW(0), VX_SWATCH_ROW(4), VX_SWATCH_ROW(8), VX_SWATCH_ROW(12),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

#undef VX_SWATCH_ROW

bool Magnitudes(const Part& p) { return p.shorts[3] != 0; }
bool FullCircle(const Part& p) { return p.shorts[0] != 0; }
bool ZeroCentre(const Part& p) { return p.choice2 != 0; }

// Clamps a value to the scale: at most the range, at least minus the range
// (zero in the centre) or 0. NaN passes.
double ClampToScale(const Part& p, double v) {
  const double r = AnalogMeterRange(p);
  if (v > r) v = r;
  const double lo = ZeroCentre(p) ? -r : 0.0;
  if (v < lo) v = lo;
  return v;
}

int Trunc(double v) { return SaturateToInt32(v); }

PNT PolarPoint(int cx, int cy, double a, double radius) {
  return PNT{static_cast<int16_t>(ClampToShort(cy - Trunc(std::cos(a) * radius))),
             static_cast<int16_t>(ClampToShort(cx + Trunc(std::sin(a) * radius)))};
}

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int s = AnalogMeterSize(p);
  p.bodyRect = RCT{y - s, x - s, y + s, x + s};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  if (Magnitudes(p)) p.boundsRect.bottom += 10;
}

void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int s = AnalogMeterSize(p);
  const int n = AnalogMeterNeedles(p);
  for (int k = 0; k < n; ++k) {
    const int c = y - 8 * (n - 1) + 16 * k;
    p.pinRect[k] = RCT{c - 5, x - s - 10, c + 5, x - s};
  }
  if (Magnitudes(p)) {
    for (int k = 0; k < n; ++k) {
      const int c = x - 8 * (n - 1) + 16 * k;
      p.pinRect[n + k] = RCT{y + s, c - 5, y + s + 10, c + 5};
    }
  }
}

int PinCount(const Part& p) { return AnalogMeterNeedles(p) * (Magnitudes(p) ? 2 : 1); }

void SetPinFlags(Part& p) {
  const int n = PinCount(p);
  p.inputCount = n;
  p.terminalCount = n;
  for (int k = 0; k < 32; ++k) {
    p.term[k].isInput = k < n ? 1 : 0;
    p.term[k].isOutput = 0;
  }
}

// The magnitude that gives a full-length needle.
double MagnitudeScale(const Part& p, const Part* parts) {
  if (!Magnitudes(p)) return 1.0;
  double m = 0.0;
  if (p.shorts[4]) {
    m = p.setting;
  } else if (parts) {
    const int n = AnalogMeterNeedles(p);
    for (int k = 0; k < n; ++k) {
      double v = NOVALUE;
      if (p.term[n + k].driven && ReadInputValue(parts, static_cast<int>(&p - parts), n + k, &v) && !std::isnan(v))
        m = std::max(m, v);
    }
  }
  return m > 0.0 ? m : 1.0;
}

void DrawLabel(WINDOW win, const char* text, int x, int y, int w) {
  xvt_dwin_draw_text(win, x - w / 2, y, text, -1);
}

void DrawScale(WINDOW win, const Part& p, const AnalogMeterDial& d) {
  const double range = AnalogMeterRange(p);
  const int s = AnalogMeterSize(p);
  const bool full = FullCircle(p);
  double span = full ? range * 20.0 / s : range * 60.0 / s;
  if (ZeroCentre(p)) span *= 2.0;
  double small = 0.0, large = 0.0;
  AxisTickSteps(span, &small, &large);
  const double lo = ZeroCentre(p) ? -range : 0.0, hi = range;
  const double minorEnd = full ? d.label - 7.0 : d.r * 1.05 + 1.0;
  const double majorEnd = full ? d.label - 2.0 : d.r * 1.1 + 2.0;
  // A step too small for the scale would never end; such a scale shows no ticks.
  auto tickCount = [&](double step) { return step > 0.0 ? (hi - lo) / step : 1e9; };
  if (tickCount(small) < 20000) {
    for (double t = std::trunc(lo / small) * small; t <= hi; t += small) {
      const double a = AnalogMeterAngle(p, t);
      xvt_dwin_draw_set_pos(win, PolarPoint(d.cx, d.cy, a, d.r));
      xvt_dwin_draw_line(win, PolarPoint(d.cx, d.cy, a, minorEnd));
    }
  }
  int precision = 0;
  if (large < 1.0) precision = 1;
  if (large < 0.1) precision = 2;
  if (large < 0.01) precision = 3;
  if (large < 0.001) precision = 4;
  const double t0 = large > 0.0 ? std::trunc(lo / large) * large : lo;
  if (large < 0.0001) large = 0.0001;
  if (tickCount(large) >= 20000) return;
  const bool compass = full && p.shorts[1] != 0;
  RCT first{}, last{};
  bool any = false;
  for (double t = t0; t <= hi; t += large) {
    const double a = AnalogMeterAngle(p, t);
    xvt_dwin_draw_set_pos(win, PolarPoint(d.cx, d.cy, a, d.r));
    xvt_dwin_draw_line(win, PolarPoint(d.cx, d.cy, a, majorEnd));
    if (compass) continue;
    char text[48];
    if (precision == 0)
      std::snprintf(text, sizeof text, "%d", Trunc(t));
    else
      std::snprintf(text, sizeof text, "%.*f", precision, t);
    const int w = xvt_dwin_get_text_width(win, text, -1);
    int x = 0, y = 0;
    if (full) {
      x = d.cx + Trunc(std::sin(a) * (w / 2 + d.label));
      y = d.cy - Trunc(std::cos(a) * (d.label + 7.5)) + 7;
    } else {
      const PNT at = PolarPoint(d.cx, d.cy, a, d.label);
      x = at.h;
      y = at.v;
    }
    const RCT box{static_cast<int16_t>(ClampToShort(y - 15)), static_cast<int16_t>(ClampToShort(x - w / 2)),
                  static_cast<int16_t>(ClampToShort(y)), static_cast<int16_t>(ClampToShort(x + w / 2))};
    const bool draw = !any || (!display::RectsMeet(box, last) && !(full && display::RectsMeet(box, first)));
    if (!draw) continue;
    DrawLabel(win, text, x, y, w);
    if (!any) first = box;
    last = box;
    any = true;
  }
}

void DrawCompassCard(WINDOW win, const AnalogMeterDial& d) {
  static const char* const kPoints[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const double at = d.label + 10.0;
  for (int k = 0; k < 8; ++k) {
    const PNT pt = PolarPoint(d.cx, d.cy, k * kPi / 4.0, at);
    display::DrawCentredText(win, pt.h, pt.v + 7, kPoints[k]);
  }
}

void DrawNeedles(WINDOW win, const Part& p, const Part* parts, const AnalogMeterDial& d) {
  const int n = AnalogMeterNeedles(p);
  const int shape = AnalogMeterShape(p);
  const double scale = MagnitudeScale(p, parts);
  for (int k = n - 1; k >= 0; --k) {
    const double v = p.term[k].value;
    // A NaN needle has no direction to show.
    if (!p.term[k].driven || v == NOVALUE || std::isnan(v)) continue;
    const double a = AnalogMeterAngle(p, v);
    double m = 1.0;
    if (Magnitudes(p) && p.term[n + k].driven && parts) {
      double mv = NOVALUE;
      ReadInputValue(parts, static_cast<int>(&p - parts), n + k, &mv);
      m = std::isnan(mv) ? 0.0 : std::max(0.0, std::min(1.0, mv / scale));
    }
    PNT pts[20];
    const int count = AnalogMeterNeedlePoints(shape, a, m, d, pts);
    const COLOR c = static_cast<COLOR>(p.colors[k]);
    if (shape == 0) {
      display::SetTools(win, 1, c, c);
      xvt_dwin_draw_polyline(win, pts, count);
    } else if (shape == 4) {
      display::SetTools(win, 1, COLOR_BLACK, c);
      xvt_dwin_draw_polygon(win, pts, 4);
      pts[0] = pts[4];
      pts[3] = pts[4];
      display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
      xvt_dwin_draw_polygon(win, pts, 4);
    } else {
      display::SetTools(win, 1, COLOR_BLACK, c);
      xvt_dwin_draw_polygon(win, pts, count);
    }
  }
}

// ---- Dialog ----------------------------------------------------------------
struct MeterDialog {
  int size;
  double range;
  int zero, full, compass, magnitudes, maximum;
  double limit;
  int shape;
  int needles;
  COLOR colors[kMaxNeedles];
  int result;
};

bool Checked(WINDOW dlg, int id) { return xvt_ctl_is_checked(xvt_win_get_ctl(dlg, id)); }

bool OkAllowed(const MeterDialog& d) {
  if (!(d.range > 0.0)) return false;
  if (d.needles > 6 && d.size < 70) return false;
  if (d.needles > 12 && d.size < 140) return false;
  return true;
}

void FillShapes(WINDOW dlg, const MeterDialog& d) {
  const char* names[kShapes];
  for (int k = 0; k < kShapes; ++k) names[k] = kNeedleShapes[k].name;
  const int count = d.full ? kShapes : 4;
  display::FillList(dlg, kShape, names, count, d.shape < count ? d.shape : 0);
}

// Enables and fills the controls that depend on others.
void SyncControls(WINDOW dlg, MeterDialog& d) {
  WINDOW compass = xvt_win_get_ctl(dlg, kCompass);
  xvt_vobj_set_enabled(compass, d.full != 0);
  xvt_ctl_set_checked(compass, d.full && d.compass);
  WINDOW maximum = xvt_win_get_ctl(dlg, kMaximum);
  xvt_vobj_set_enabled(maximum, d.magnitudes != 0);
  const bool limitOn = d.magnitudes && d.maximum;
  DialogSetEnabled(dlg, kLimit, limitOn);
  char text[40] = "";
  if (limitOn) std::snprintf(text, sizeof text, "%g", d.limit);
  DialogSetText(dlg, kLimit, text);
  if (!d.full && d.shape >= 4) d.shape = 0;
  FillShapes(dlg, d);
  DialogSetEnabled(dlg, kOk, OkAllowed(d));
}

int32_t MeterDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<MeterDialog*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, kOk, {{kSize, true}, {kRange, false}, {kLimit, false}})) return 0;
  // Enter confirms only a usable range.
  if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER && !(d->range > 0.0)) return 0;
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      FillSizeCombo(xvt_win_get_ctl(dlg, kSize), d->size);
      char text[40];
      std::snprintf(text, sizeof text, "%g", d->range);
      DialogSetText(dlg, kRange, text);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kZero), d->zero != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, k360), d->full != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kMagnitudes), d->magnitudes != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kMaximum), d->maximum != 0);
      char counts[kMaxNeedles][12];
      const char* names[kMaxNeedles];
      for (int k = 0; k < kMaxNeedles; ++k) {
        std::snprintf(counts[k], sizeof counts[k], "%d", k + 1);
        names[k] = counts[k];
      }
      display::FillList(dlg, kCount, names, kMaxNeedles, d->needles - 1);
      for (int k = 0; k < kMaxNeedles; ++k) display::MakeSwatch(dlg, kSwatch0 + k, &d->colors[k]);
      SyncControls(dlg, *d);
      DialogSelectField(dlg, kRange);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kSize: d->size = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), d->size); break;
        case kRange: {
          DialogNumberField(dlg, kRange, &d->range);
          break;
        }
        case kLimit: {
          DialogNumberField(dlg, kLimit, &d->limit);
          return 0;
        }
        case kZero: d->zero = Checked(dlg, kZero); break;
        case k360: d->full = Checked(dlg, k360); break;
        case kCompass: d->compass = Checked(dlg, kCompass); break;
        case kMagnitudes: d->magnitudes = Checked(dlg, kMagnitudes); break;
        case kMaximum: d->maximum = Checked(dlg, kMaximum); break;
        case kShape: {
          const int sel = display::ListSelection(dlg, kShape);
          if (sel >= 0) d->shape = sel;
          return 0;
        }
        case kCount: {
          const int sel = display::ListSelection(dlg, kCount);
          if (sel >= 0) d->needles = sel + 1;
          break;
        }
        default: return 0;
      }
      SyncControls(dlg, *d);
      break;
    default: break;
  }
  return 0;
}

}  // namespace

int AnalogMeterNeedles(const Part& p) {
  const int n = Magnitudes(p) ? p.inputCount / 2 : p.inputCount;
  return std::clamp(n, 1, kMaxNeedles);
}

int AnalogMeterShape(const Part& p) { return p.shorts[2] >= 0 && p.shorts[2] < kShapes ? p.shorts[2] : 0; }

double AnalogMeterRange(const Part& p) {
  // A range of 0 or below (or not a number) from a hand-edited file would
  // divide by zero in every angle.
  return p.multiplier > 0.0 && std::isfinite(p.multiplier) ? p.multiplier : kDefaultRange;
}

int AnalogMeterSize(const Part& p) {
  const int64_t s = p.choice < 0 ? -int64_t{p.choice} : int64_t{p.choice};
  return static_cast<int>(std::clamp<int64_t>(s, 1, kMaxSize));
}

double AnalogMeterAngle(const Part& p, double v) {
  const double r = AnalogMeterRange(p);
  const double t = ClampToScale(p, v);
  const double h = FullCircle(p) ? kPi : 0.6;
  if (ZeroCentre(p)) return t * h / r;
  if (FullCircle(p)) return 2.0 * t * h / r;
  return -h + 2.0 * t * h / r;
}

AnalogMeterDial AnalogMeterDialOf(WINDOW win, const Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int s = AnalogMeterSize(p);
  AnalogMeterDial d{x, y, 0, 0.0};
  if (!FullCircle(p)) {
    d.cy = y + (6 * s) / 10;
    d.r = (6 * s) / 5;
    d.label = d.r * 1.1 + 4.0;
    return d;
  }
  char sample[32] = "W";
  if (p.shorts[1] == 0) {
    const int top = Trunc(AnalogMeterRange(p));
    std::snprintf(sample, sizeof sample, "%d", ZeroCentre(p) ? -top : top);
  }
  const int w = win ? xvt_dwin_get_text_width(win, sample, -1) : 0;
  d.label = s - w - 10.0;
  d.r = Trunc(d.label - 7.0) - 5;
  if (d.r < 0) d.r = 1;
  return d;
}

int AnalogMeterNeedlePoints(int shape, double a, double m, const AnalogMeterDial& d, PNT out[20]) {
  const NeedleShape& s = kNeedleShapes[shape >= 0 && shape < kShapes ? shape : 0];
  const double ca = std::cos(a), sa = std::sin(a);
  for (int k = 0; k < s.count; ++k) {
    const double p = s.across[k], q = s.along[k];
    out[k].h = static_cast<int16_t>(ClampToShort(Trunc(d.r * p * ca - d.r * m * q * sa + d.cx)));
    out[k].v = static_cast<int16_t>(ClampToShort(Trunc(d.r * p * sa + d.r * m * q * ca + d.cy)));
  }
  return s.count;
}

void AnalogMeterCreate(WINDOW win, int) {
  Part* np = display::NewPart(win, ANALOGMETER_TYPE, "Analog Meter ", 50, 100);
  if (!np) return;
  Part& p = *np;
  p.choice2 = SettingsGetInt("ANALOGMETER_ZEROCENTER", 1);
  p.multiplier = SettingsGetFloat("ANALOGMETER_RANGE", kDefaultRange);
  if (!(p.multiplier > 0.0) || !std::isfinite(p.multiplier)) p.multiplier = kDefaultRange;
  p.choice = std::clamp(SettingsGetInt("ANALOGMETER_SIZE", 61), -kMaxSize, kMaxSize);
  p.shorts[0] = SettingsGetInt("ANALOGMETER_360", 0) != 0;
  p.shorts[1] = SettingsGetInt("ANALOGMETER_COMPASS", 0) != 0;
  const int shape = SettingsGetInt("ANALOGMETER_NEEDLE", 0);
  p.shorts[2] = static_cast<int16_t>(shape >= 0 && shape < kShapes ? shape : 0);
  p.shorts[3] = SettingsGetInt("ANALOGMETER_MAGNITUDES", 0) != 0;
  p.shorts[4] = SettingsGetInt("ANALOGMETER_LIMITS", 0) != 0;
  p.setting = SettingsGetFloat("ANALOGMETER_LIMIT", 1.0);
  const int needles = std::clamp(SettingsGetInt("ANALOGMETER_PENS", 1), 1, kMaxNeedles);
  p.inputCount = needles * (p.shorts[3] ? 2 : 1);
  SetPinFlags(p);
  for (int k = 0; k < kMaxNeedles; ++k) p.colors[k] = kDefaultColors[k % 8];
  display::BeginPlacingAndCount(win);
}

void AnalogMeterLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void AnalogMeterDrawDial(WINDOW win, int i) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, p.hasValue ? COLOR_WHITE : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  if (!p.hasValue) return;
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  const AnalogMeterDial d = AnalogMeterDialOf(win, p);
  const RCT square{static_cast<int16_t>(d.cy - d.r), static_cast<int16_t>(d.cx - d.r),
                   static_cast<int16_t>(d.cy + d.r), static_cast<int16_t>(d.cx + d.r)};
  if (FullCircle(p)) {
    xvt_dwin_draw_oval(win, &square);
  } else {
    // Over the top, from the ray through the body's top right to its top left.
    const int16_t top = p.bodyRect.top;
    xvt_dwin_draw_arc(win, &square, PNT{top, static_cast<int16_t>(d.cx + d.r)},
                      PNT{top, static_cast<int16_t>(d.cx - d.r)});
  }
  DrawScale(win, p, d);
  if (FullCircle(p) && p.shorts[1]) DrawCompassCard(win, d);
  DrawNeedles(win, p, ws ? ws->parts : nullptr, d);
  display::SetDefaultTools(win);
}

void AnalogMeterDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  AnalogMeterDrawDial(win, i);
  LayoutPins(win, p);
  display::DrawPinOvals(win, p, 0, PinCount(p));
}

void AnalogMeterOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  const int n = PinCount(*p);
  for (int k = 0; k < n; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int AnalogMeterHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void AnalogMeterPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int n = std::clamp(p.terminalCount, 0, 2 * kMaxNeedles);
  double old[2 * kMaxNeedles], cur[2 * kMaxNeedles];
  for (int k = 0; k < n; ++k) {
    old[k] = p.term[k].value;
    if (GetInputValue(parts, i, k)) {
      cur[k] = ClampToScale(p, p.term[k].value);
      old[k] = ClampToScale(p, old[k]);
    } else {
      cur[k] = NOVALUE;
    }
  }
  if (ValueArrayChanged(parts, i, n, old, cur) && win) display::InvalidatePart(win, p);
}

int AnalogMeterDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  MeterDialog d{};
  d.size = AnalogMeterSize(*p);
  d.range = AnalogMeterRange(*p);
  d.zero = ZeroCentre(*p);
  d.full = FullCircle(*p);
  d.compass = p->shorts[1] != 0;
  d.magnitudes = Magnitudes(*p);
  d.maximum = p->shorts[4] != 0;
  d.limit = p->setting;
  d.shape = AnalogMeterShape(*p);
  if (!d.full && d.shape >= 4) d.shape = 0;
  d.needles = AnalogMeterNeedles(*p);
  for (int k = 0; k < kMaxNeedles; ++k) d.colors[k] = static_cast<COLOR>(p->colors[k]);
  d.result = kCancel;
  const int result = PartRunSettingsDialog(win, i, ANALOGMETER_SETTINGS_RESOURCE, MeterDialogHandler, &d, &d.result);
  if (result != kOk) return result == kDelete ? 1 : 0;
  if (!d.full) d.compass = 0;
  if (!d.magnitudes) d.maximum = 0;
  SettingsSetFloat("ANALOGMETER_ZEROCENTER", d.zero);
  SettingsSetFloat("ANALOGMETER_RANGE", d.range);
  SettingsSetInt("ANALOGMETER_SIZE", d.size);
  SettingsSetInt("ANALOGMETER_360", d.full);
  SettingsSetInt("ANALOGMETER_COMPASS", d.compass);
  SettingsSetInt("ANALOGMETER_NEEDLE", d.shape);
  SettingsSetInt("ANALOGMETER_MAGNITUDES", d.magnitudes);
  SettingsSetInt("ANALOGMETER_LIMITS", d.maximum);
  SettingsSetFloat("ANALOGMETER_LIMIT", d.limit);
  SettingsSetInt("ANALOGMETER_PENS", d.needles);
  SettingsSave();
  const RCT before = p->pinRect[0];
  display::InvalidatePart(win, *p);
  p->choice = d.size;
  p->multiplier = d.range;
  p->choice2 = d.zero;
  p->shorts[0] = static_cast<int16_t>(d.full);
  p->shorts[1] = static_cast<int16_t>(d.compass);
  p->shorts[2] = static_cast<int16_t>(d.shape);
  p->shorts[3] = static_cast<int16_t>(d.magnitudes);
  p->shorts[4] = static_cast<int16_t>(d.maximum);
  p->setting = d.limit;
  p->inputCount = d.needles * (d.magnitudes ? 2 : 1);
  SetPinFlags(*p);
  for (int k = 0; k < kMaxNeedles; ++k) p->colors[k] = static_cast<int32_t>(d.colors[k]);
  display::RelayoutKeepingPin(win, *p, before, LayoutPins, ComputeRects);
  return 1;
}
