// The redraw of a 2D View: the 2D Canvas link, the background (map, grids,
// axes, tics, labels) and the render dispatch over the parts of the view's
// number, into the view's pixmap; the window shows the pixmap.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "view2d/view2d.h"

namespace {

// Draw entry by part type, filled by RegisterView2DEntry; null means the type draws nothing in a
// view.
View2DDrawFn g_entries[PART_TYPE_COUNT] = {};

// A series draws at most this many lines per pixel of its span: a step
// below a quarter pixel paints a solid band and is left out, so that a tiny
// or zero spacing from a canvas or the settings file never stalls a redraw.
constexpr double kMinStep = 0.25;

// Calls fn(position, k) for every p = origin + k * step with lo < p < hi.
template <class Fn>
void ForEachStep(double origin, double step, double lo, double hi, Fn fn) {
  // Written as !(step >= kMinStep) so that a NaN step is rejected along with small or negative
  // ones.
  if (!(step >= kMinStep) || !std::isfinite(step) || !std::isfinite(origin)) return;
  // kFirst and kLast bracket the range, and the loop keeps only strict interior points. For origin
  // 100, step 20, lo 0 and hi 250: k runs -5..8, but 0 and 260 fall out, leaving lines at 20..240.
  const double kFirst = std::floor((lo - origin) / step);
  const double kLast = std::ceil((hi - origin) / step);
  // A cap of one million steps per series, so a huge range against a small step cannot stall.
  if (!std::isfinite(kFirst) || !std::isfinite(kLast) || kLast - kFirst > 1e6) return;
  for (double k = kFirst; k <= kLast; k += 1.0) {
    const double p = origin + k * step;
    // k is passed on so that labels can print k times the spacing.
    if (p > lo && p < hi) fn(p, k);
  }
}

// Saturates instead of the undefined conversion of an out-of-range double.
int Trunc(double v) { return SaturateToInt32(v); }

void PenColor(WINDOW target, COLOR c) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.color = c;
  xvt_dwin_set_draw_ctools(target, &ct);
}

void Line(WINDOW target, int x0, int y0, int x1, int y1) {
  // PNT takes the vertical coordinate first, so y precedes x here.
  xvt_dwin_draw_set_pos(target, PNT{static_cast<short>(y0), static_cast<short>(x0)});
  xvt_dwin_draw_line(target, PNT{static_cast<short>(y1), static_cast<short>(x1)});
}

// Keeps pixel extents inside the short range of RCT, with a small margin.
short Clamp16(int v) { return static_cast<short>(std::clamp(v, -32760, 32760)); }

void HorizontalGrid(WINDOW t, int originY, const RCT& r, double f, bool on, COLOR c, double spacing,
                    double ys) {
  if (!on) return;
  PenColor(t, c);
  // Spacing in view units times scale and factor gives pixels; the series runs both ways from the
  // origin row.
  ForEachStep(originY, spacing * ys * f, r.top, r.bottom,
              [&](double p, double) { Line(t, r.left, Trunc(p), r.right, Trunc(p)); });
}

void VerticalGrid(WINDOW t, int originX, const RCT& r, double f, bool on, COLOR c, double spacing,
                  double xs) {
  if (!on) return;
  PenColor(t, c);
  ForEachStep(originX, spacing * xs * f, r.left, r.right,
              [&](double p, double) { Line(t, Trunc(p), r.top, Trunc(p), r.bottom); });
}

// Pixel rows grow downward, so a positive offset moves the X axis up. Offset 2, YScale 10, f 1 and
// originY 300 give row 280.
int AxisRow(const View2DSettings& s, int originY, double f) {
  return originY - Trunc(s.XAxisOffset * s.YScale * f);
}
int AxisColumn(const View2DSettings& s, int originX, double f) {
  return originX + Trunc(s.YAxisOffset * s.XScale * f);
}

void HorizontalTics(WINDOW t, int originX, int row, const RCT& r, double f, bool on, COLOR c, int size,
                    double spacing, double xs) {
  if (!on) return;
  PenColor(t, c);
  // Each tic spans half above and half below the axis row, so it is 2 × size × f pixels long.
  const int half = Trunc(size * f);
  ForEachStep(originX, spacing * xs * f, r.left, r.right,
              [&](double p, double) { Line(t, Trunc(p), row - half, Trunc(p), row + half); });
}

void VerticalTics(WINDOW t, int originY, int column, const RCT& r, double f, bool on, COLOR c, int size,
                  double spacing, double ys) {
  if (!on) return;
  PenColor(t, c);
  const int half = Trunc(size * f);
  ForEachStep(originY, spacing * ys * f, r.top, r.bottom,
              [&](double p, double) { Line(t, column - half, Trunc(p), column + half, Trunc(p)); });
}

void Labels(WINDOW t, const View2DSettings& s, int originX, int originY, const RCT& r, double f) {
  char text[64];
  int leading = 0, ascent = 0, descent = 0;
  if (s.showXLabel) {
    xvt_dwin_set_fore_color(t, s.XLabelColor);
    xvt_dwin_set_font_size(t, s.XLabelSize);
    xvt_dwin_get_font_metrics(t, &leading, &ascent, &descent);
    // X labels hang below the axis by the major tic size, each centred on its step.
    const int base = AxisRow(s, originY, f) + Trunc(s.XMajorTicSize * f);
    ForEachStep(originX, s.XLabelSpacing * s.XScale * f, r.left, r.right, [&](double p, double k) {
      // The label shows the view value of step k: with spacing 5, k = -2 prints -10.
      std::snprintf(text, sizeof text, "%g", k * s.XLabelSpacing);
      const int w = xvt_dwin_get_text_width(t, text, -1);
      xvt_dwin_draw_text(t, Trunc(p) - w / 2, base + ascent + leading, text, -1);
    });
  }
  if (s.showYLabel) {
    xvt_dwin_set_fore_color(t, s.YLabelColor);
    xvt_dwin_set_font_size(t, s.YLabelSize);
    xvt_dwin_get_font_metrics(t, &leading, &ascent, &descent);
    const int left = AxisColumn(s, originX, f) + Trunc(s.YMajorTicSize * f);
    ForEachStep(originY, s.YLabelSpacing * s.YScale * f, r.top, r.bottom, [&](double p, double k) {
      // Negated because rows grow downward. Comparing with 0.0 turns -0.0 into 0, so the origin
      // prints 0 rather than -0.
      const double v = -k * s.YLabelSpacing;
      std::snprintf(text, sizeof text, "%g", v == 0.0 ? 0.0 : v);
      xvt_dwin_draw_text(t, left, Trunc(p) + ascent / 2, text, -1);
    });
  }
}

void FontFamilySetting(WINDOW t) {
  char family[41] = {};
  SettingsGetString("FONT_FAMILY", family, sizeof family);
  // An empty setting falls back to helvetica.
  xvt_dwin_set_font_family(t, family[0] ? family : "helvetica");
  xvt_dwin_set_font_style(t, XVT_FS_NONE);
}

// Keeps a scale at least 0.001 and never NaN, so pixel spacings stay positive.
double Floor001(double v) { return v < 0.001 || std::isnan(v) ? 0.001 : v; }

bool MapData(bool* outline, bool* highRes) {
  *outline = *highRes = false;
  const View2DMapHooks& h = View2DMapHooksGet();
  return h.mapsAvailable && h.mapsAvailable(outline, highRes);
}

}  // namespace

View2DMapHooks& View2DMapHooksGet() {
  static View2DMapHooks hooks;
  return hooks;
}

void RegisterView2DEntry(int type, View2DDrawFn fn) {
  // Types outside the table are ignored.
  if (type >= 0 && type < PART_TYPE_COUNT) g_entries[type] = fn;
}

View2DDrawFn View2DEntryOf(int type) {
  return type >= 0 && type < PART_TYPE_COUNT ? g_entries[type] : nullptr;
}

int View2DNumberOf(const Part& p) {
  const int n = p.shorts[14];
  return n >= 0 && n < MAX_2D_VIEWS ? n : -1;
}

COLOR View2DPinColor(double v) {
  // Saturates to 64 bits, then keeps the low 32: -1.0 gives 0xFFFFFFFF.
  return static_cast<COLOR>(static_cast<uint64_t>(SaturateToInt64(v)) & 0xFFFFFFFFu);
}

int IsNonZero(int v) { return v != 0 ? 1 : 0; }

// The canvas centre less the scroll offset, shifted by the centre in view units. With defaults:
// (5000 + 560) / 2 - 2500 = 280, the middle of the client width; the same for y gives 160.
void View2DOrigin(const View2DWindow& view, int* originX, int* originY) {
  *originX = (view.canvasWidth + view.clientWidth) / 2 - view.scrollH -
             Trunc(view.hCenter * view.settings.XScale);
  *originY = (view.canvasHeight + view.clientHeight) / 2 - view.scrollV -
             Trunc(view.vCenter * view.settings.YScale);
}

const Part* View2DCanvasOf(const Part* parts, int count, int number) {
  for (int i = 0; i < count; ++i) {
    // The scan stops at the first entry without the part magic.
    if (parts[i].magic != PART_MAGIC) break;
    if (parts[i].type == TWODCANVAS_TYPE && View2DNumberOf(parts[i]) == number) return &parts[i];
  }
  return nullptr;
}

void View2DApplyCanvas(View2DWindow* view, const Part& c) {
  View2DSettings& s = view->settings;
  view->hCenter = c.term[0].value;
  // Negated because vCenter holds minus the view y.
  view->vCenter = -c.term[1].value;
  s.XScale = Floor001(c.term[2].value);
  s.YScale = Floor001(c.term[3].value);
  s.mapBackground = c.choice2;
  s.mapLandColor = static_cast<uint32_t>(c.colors[12]);
  s.backgroundColor = static_cast<uint32_t>(c.colors[13]);
  s.mapOutlineColor = static_cast<uint32_t>(c.colors[14]);
  // Turns one bit of the canvas choice into 0 or 1; the bits run 0x1 (X axis) to 0x800 (Y minor
  // grid).
  const auto bit = [&](int b) { return static_cast<uint16_t>(IsNonZero(c.choice & b)); };
  s.showXAxis = bit(0x1);
  s.showYAxis = bit(0x2);
  s.showXMajorTic = bit(0x4);
  s.showXMinorTic = bit(0x8);
  s.showYMajorTic = bit(0x10);
  s.showYMinorTic = bit(0x20);
  s.showXLabel = bit(0x40);
  s.showYLabel = bit(0x80);
  s.showXMajorGrid = bit(0x100);
  s.showXMinorGrid = bit(0x200);
  s.showYMajorGrid = bit(0x400);
  s.showYMinorGrid = bit(0x800);
  s.XAxisColor = static_cast<uint32_t>(c.colors[0]);
  s.YAxisColor = static_cast<uint32_t>(c.colors[1]);
  s.XMajorTicColor = static_cast<uint32_t>(c.colors[2]);
  s.XMinorTicColor = static_cast<uint32_t>(c.colors[3]);
  s.YMajorTicColor = static_cast<uint32_t>(c.colors[4]);
  s.YMinorTicColor = static_cast<uint32_t>(c.colors[5]);
  s.XLabelColor = static_cast<uint32_t>(c.colors[6]);
  s.YLabelColor = static_cast<uint32_t>(c.colors[7]);
  s.XMajorGridColor = static_cast<uint32_t>(c.colors[8]);
  s.XMinorGridColor = static_cast<uint32_t>(c.colors[9]);
  s.YMajorGridColor = static_cast<uint32_t>(c.colors[10]);
  s.YMinorGridColor = static_cast<uint32_t>(c.colors[11]);
  s.XMajorTicSize = c.shorts[0];
  s.XMinorTicSize = c.shorts[1];
  s.YMajorTicSize = c.shorts[2];
  s.YMinorTicSize = c.shorts[3];
  s.XLabelSize = c.shorts[4];
  s.YLabelSize = c.shorts[5];
  s.XAxisOffset = c.doubles[0];
  s.YAxisOffset = c.doubles[1];
  s.XMajorTicSpacing = c.doubles[2];
  s.XMinorTicSpacing = c.doubles[3];
  s.YMajorTicSpacing = c.doubles[4];
  s.YMinorTicSpacing = c.doubles[5];
  s.XLabelSpacing = c.doubles[6];
  s.YLabelSpacing = c.doubles[7];
  s.XMajorGridSpacing = c.doubles[8];
  s.XMinorGridSpacing = c.doubles[9];
  s.YMajorGridSpacing = c.doubles[10];
  s.YMinorGridSpacing = c.doubles[11];
}

void Draw2DViewLayers(WINDOW t, const View2DWindow& view, int originX, int originY, const RCT& r,
                      double f) {
  const View2DSettings& s = view.settings;
  // Draw order sets stacking: minor grids, then major grids, then axes, then tics, with labels on
  // top. X grid settings draw horizontal lines spaced with YScale.
  HorizontalGrid(t, originY, r, f, s.showXMinorGrid, s.XMinorGridColor, s.XMinorGridSpacing, s.YScale);
  HorizontalGrid(t, originY, r, f, s.showXMajorGrid, s.XMajorGridColor, s.XMajorGridSpacing, s.YScale);
  VerticalGrid(t, originX, r, f, s.showYMinorGrid, s.YMinorGridColor, s.YMinorGridSpacing, s.XScale);
  VerticalGrid(t, originX, r, f, s.showYMajorGrid, s.YMajorGridColor, s.YMajorGridSpacing, s.XScale);
  const int row = AxisRow(s, originY, f);
  const int column = AxisColumn(s, originX, f);
  if (s.showXAxis) {
    PenColor(t, s.XAxisColor);
    Line(t, r.left, row, r.right, row);
  }
  if (s.showYAxis) {
    PenColor(t, s.YAxisColor);
    Line(t, column, r.top, column, r.bottom);
  }
  HorizontalTics(t, originX, row, r, f, s.showXMinorTic, s.XMinorTicColor, s.XMinorTicSize,
                 s.XMinorTicSpacing, s.XScale);
  HorizontalTics(t, originX, row, r, f, s.showXMajorTic, s.XMajorTicColor, s.XMajorTicSize,
                 s.XMajorTicSpacing, s.XScale);
  VerticalTics(t, originY, column, r, f, s.showYMinorTic, s.YMinorTicColor, s.YMinorTicSize,
               s.YMinorTicSpacing, s.YScale);
  VerticalTics(t, originY, column, r, f, s.showYMajorTic, s.YMajorTicColor, s.YMajorTicSize,
               s.YMajorTicSpacing, s.YScale);
  Labels(t, s, originX, originY, r, f);
}

bool Render2DViewParts(WINDOW target, Part* parts, int count, int originX, int originY, RCT* extent,
                       double xScale, double yScale, int number) {
  for (int i = 0; i < count; ++i) {
    Part& p = parts[i];
    if (p.magic != PART_MAGIC) return false;
    // A type 47 part is not drawn itself; its interior array is rendered with the same arguments.
    // The nested result is ignored.
    if (p.type == 47) {
      if (p.interior)
        Render2DViewParts(target, p.interior, p.interiorCount, originX, originY, extent, xScale, yScale,
                          number);
      continue;
    }
    const View2DDrawFn fn = View2DEntryOf(p.type);
    // Only types with an entry and the view's window number draw.
    if (fn && View2DNumberOf(p) == number) fn(target, originX, originY, parts, i, extent, xScale, yScale);
  }
  return true;
}

View2DWindow* View2DRecord(WINDOW drawable) {
  return drawable ? static_cast<View2DWindow*>(xvt_vobj_get_data(drawable)) : nullptr;
}

void Redraw2DViewRecord(View2DWindow* view) {
  if (!view) return;
  // Without a pixmap nothing is drawn and the view stays dirty.
  if (!view->pixmap) {
    xvt_scr_beep();
    return;
  }
  Workspace* ws = view->owner ? WorkspaceOfWindow(view->owner) : nullptr;
  // The canvas takes effect in this redraw, background colour included.
  if (ws) {
    const Part* canvas = View2DCanvasOf(ws->parts, ws->partCount, view->number);
    if (canvas && canvas->hasValue) View2DApplyCanvas(view, *canvas);
  }
  const WINDOW t = view->pixmap;
  xvt_dwin_set_font_family(t, "helvetica");
  xvt_dwin_set_font_size(t, 9);
  xvt_dwin_clear(t, view->settings.backgroundColor);
  // Size 9 stays; the family is replaced by the FONT_FAMILY setting.
  FontFamilySetting(t);
  int originX = 0, originY = 0;
  View2DOrigin(*view, &originX, &originY);
  const RCT r{0, 0, static_cast<short>(view->clientHeight), static_cast<short>(view->clientWidth)};
  bool outline = false, highRes = false;
  MapData(&outline, &highRes);
  int& mode = view->settings.mapBackground;
  // A map mode whose data are missing is reset to 0 in the settings, so it stays off.
  if ((mode == 1 && !outline) || (mode == 2 && !highRes)) mode = 0;
  const View2DMapHooks& maps = View2DMapHooksGet();
  if (mode != 0 && maps.drawMap) maps.drawMap(t, view);
  Draw2DViewLayers(t, *view, originX, originY, r, 1.0);
  if (ws && ws->partCount > 0) {
    // The extent starts inverted, so the first point drawn sets both of its ends. It is then
    // stored relative to the origin and clamped.
    RCT extent{30000, 30000, -30000, -30000};
    Render2DViewParts(t, ws->parts, ws->partCount, originX, originY, &extent, view->settings.XScale,
                      view->settings.YScale, view->number);
    extent.top = Clamp16(extent.top - originY);
    extent.bottom = Clamp16(extent.bottom - originY);
    extent.left = Clamp16(extent.left - originX);
    extent.right = Clamp16(extent.right - originX);
    view->drawnExtent = extent;
  }
  // Clearing dirty lets the next request mark the view again; the invalidate makes the window show
  // the new pixmap.
  view->dirty = false;
  ++view->redrawCount;
  if (view->window) xvt_dwin_invalidate_rect(view->window, nullptr);
}

void Redraw2DView(WINDOW drawable) { Redraw2DViewRecord(View2DRecord(drawable)); }

void RedrawWholeWindow(WINDOW view) {
  if (view) Redraw2DView(view);
}

WINDOW View2DOfWorkspace(const Workspace* ws, int number) {
  if (!ws || number < 0 || number >= MAX_2D_VIEWS) return nullptr;
  return ws->views2d[number];
}

void Request2DViewRedraw(const Workspace* ws, int number) {
  const WINDOW w = View2DOfWorkspace(ws, number);
  View2DWindow* view = View2DRecord(w);
  // A view that is already dirty is skipped, so many requests in one tick give one invalidate and
  // one redraw at the flush.
  if (!view || view->dirty) return;
  view->dirty = true;
  xvt_dwin_invalidate_rect(w, nullptr);
}

void Request2DViewRedrawAll(const Workspace* ws) {
  for (int n = 0; n < MAX_2D_VIEWS; ++n) Request2DViewRedraw(ws, n);
}

void Flush2DViews(const Workspace* ws) {
  for (int n = 0; n < MAX_2D_VIEWS; ++n) {
    View2DWindow* view = View2DRecord(View2DOfWorkspace(ws, n));
    // Only dirty views redraw; each redraw clears the flag.
    if (view && view->dirty) Redraw2DViewRecord(view);
  }
}
