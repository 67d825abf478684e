// 2D Canvas (type 217): steers the centre, scales and look of the 2D View of
// its number; each redraw of that view reads the canvas while it has a value.
#include <algorithm>
#include <cstdio>

#include "core/part_window.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/value_colors.h"
#include "view2d/shape_parts.h"
#include "view2d/view2d.h"
#include "view2d/view2d_parts.h"

namespace {

// Dialog resource id of the main setup page.
constexpr int kResource = 8954;
enum : int { kAxes = 11, kGrids = 12, kMap = 13, kNumberText = 21, kNumber = 22 };
XVT_RES_WINDOW(kResource, "2D Canvas Setup", Button(kAxes, "Configure Axis..."), Button(kGrids, "Configure Grids..."),
               Button(kMap, "Configure Colors & Map..."), Text(kNumberText, "Window Number:"),
               ListButton(kNumber).W(60), DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));

// Settings keys of the fields, in field order.
const char* const kBitKeys[12] = {
    "CANVAS_2D_H_AXIS_ENABLE",        "CANVAS_2D_V_AXIS_ENABLE",        "CANVAS_2D_H_TICS_MAJOR_ENABLE",
    "CANVAS_2D_H_TICS_MINOR_ENABLE",  "CANVAS_2D_V_TICS_MAJOR_ENABLE",  "CANVAS_2D_V_TICS_MINOR_ENABLE",
    "CANVAS_2D_H_LABEL_ENABLE",       "CANVAS_2D_V_LABEL_ENABLE",       "CANVAS_2D_H_GRIDS_MAJOR_ENABLE",
    "CANVAS_2D_H_GRIDS_MINOR_ENABLE", "CANVAS_2D_V_GRIDS_MAJOR_ENABLE", "CANVAS_2D_V_GRIDS_MINOR_ENABLE"};
// Only the two axis bits default on, so with no saved settings Create sets choice to 3.
const int kBitDefaults[12] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const char* const kColorKeys[15] = {
    "CANVAS_2D_H_AXIS_COLOR",        "CANVAS_2D_V_AXIS_COLOR",         "CANVAS_2D_H_TICS_MAJOR_COLOR",
    "CANVAS_2D_H_TICS_MINOR_COLOR",  "CANVAS_2D_V_TICS_MAJOR_COLOR",   "CANVAS_2D_V_TICS_MINOR_COLOR",
    "CANVAS_2D_H_LABEL_COLOR",       "CANVAS_2D_V_LABEL_COLOR",        "CANVAS_2D_H_GRIDS_MAJOR_COLOR",
    "CANVAS_2D_H_GRIDS_MINOR_COLOR", "CANVAS_2D_V_GRIDS_MAJOR_COLOR",  "CANVAS_2D_V_GRIDS_MINOR_COLOR",
    "CANVAS_2D_MAP_FOREGROUND_COLOR", "CANVAS_2D_MAP_BACKGROUND_COLOR", "CANVAS_2D_MAP_LINE_COLOR"};
const char* const kSizeKeys[6] = {"CANVAS_2D_H_TICS_MAJOR_SIZE", "CANVAS_2D_H_TICS_MINOR_SIZE",
                                  "CANVAS_2D_V_TICS_MAJOR_SIZE", "CANVAS_2D_V_TICS_MINOR_SIZE",
                                  "CANVAS_2D_H_LABEL_SIZE",      "CANVAS_2D_V_LABEL_SIZE"};
// Defaults for the tic and label sizes, in kSizeKeys order.
const int kSizeDefaults[6] = {4, 2, 4, 2, 12, 12};
const char* const kRealKeys[12] = {
    "CANVAS_2D_H_AXIS_OFFSET",        "CANVAS_2D_V_AXIS_OFFSET",        "CANVAS_2D_H_TICS_MAJOR_SPACING",
    "CANVAS_2D_H_TICS_MINOR_SPACING", "CANVAS_2D_V_TICS_MAJOR_SPACING", "CANVAS_2D_V_TICS_MINOR_SPACING",
    "CANVAS_2D_H_LABEL_SPACING",      "CANVAS_2D_V_LABEL_SPACING",      "CANVAS_2D_H_GRIDS_MAJOR_SPACING",
    "CANVAS_2D_H_GRIDS_MINOR_SPACING", "CANVAS_2D_V_GRIDS_MAJOR_SPACING", "CANVAS_2D_V_GRIDS_MINOR_SPACING"};
// Defaults in kRealKeys order: axis offsets, then tic, label and grid spacings.
const double kRealDefaults[12] = {0, 0, 50, 10, 50, 10, 100, 100, 10, 5, 10, 5};
// Colour defaults in kColorKeys order; the last three belong to the map page.
const int kColorDefaults[15] = {0x07000000, 0x07000000, 0x07000000, 0x07000000, 0x07000000,
                                0x07000000, 0x07000000, 0x07000000, 0x07000000, 0x07000000,
                                0x07000000, 0x07000000, 0x0200FF00, 0x030000FF, 0x07000000};
// Labels of the four inputs, top to bottom; Propagate gives the two centres 0 and the two scales 1
// when they are unconnected.
const char* const kLabels[4] = {"X Center", "Y Center", "X Scale", "Y Scale"};

// Body is 90 wide and runs from y - 49 to y + 44. Bounds add 1 on three sides and 11 on the left
// for the input pins.
void Rects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 49), static_cast<short>(x - 45), static_cast<short>(y + 44),
                   static_cast<short>(x + 45)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 1), static_cast<short>(p.bodyRect.right + 1)};
}

// Four input pins, 10 by 10, at x - 55..x - 45, spaced 16 apart; for y = 200 their tops are 171,
// 187, 203 and 219.
void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  for (int k = 0; k < 4; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y - 29 + 16 * k), static_cast<short>(x - 55),
                        static_cast<short>(y - 19 + 16 * k), static_cast<short>(x - 45)};
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  if (!pp) return;
  Part& p = *pp;
  Rects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  Layout(win, i);
  // Fill follows the first input's value once Propagate has run.
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? ValueToColor(p.term[0].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, 4);
  // Each label sits 5 pixels right of its pin, on the pin's bottom line.
  for (int k = 0; k < 4; ++k) xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, kLabels[k], -1);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 35, p.bodyRect.top + 14, "2D Canvas", -1);
  char number[8];
  std::snprintf(number, sizeof number, "%d", p.shorts[14]);
  xvt_dwin_draw_text(win, p.bodyRect.right - 19, p.bodyRect.bottom - 7, number, -1);
  display::SetDefaultTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  for (int k = 0; k < 4; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// For each input k with no value from GetInputValue, the term falls back to 0 for the centres (k
// 0, 1) and 1 for the scales (k 2, 3). hasValue is then set on every call, which lets the view of
// the canvas's number read it.
void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  for (int k = 0; k < 4; ++k)
    if (!GetInputValue(parts, i, k)) p.term[k].value = k < 2 ? 0.0 : 1.0;
  p.hasValue = 1;
  // Without a window there is nothing to invalidate. The redraw request goes out only when the
  // window's workspace owns this parts array.
  if (!win) return;
  xvt_dwin_invalidate_rect(win, &p.boundsRect);
  if (const Workspace* ws = WorkspaceOfWindow(win); ws && ws->parts == parts)
    Request2DViewRedraw(ws, View2DNumberOf(p));
}

// The canvas fields written back from an edited settings block.
void FromSettings(Part& p, const View2DSettings& s) {
  const uint16_t bits[12] = {s.showXAxis,     s.showYAxis,      s.showXMajorTic,  s.showXMinorTic,
                             s.showYMajorTic, s.showYMinorTic,  s.showXLabel,     s.showYLabel,
                             s.showXMajorGrid, s.showXMinorGrid, s.showYMajorGrid, s.showYMinorGrid};
  // choice gets bit k for each show flag that is nonzero, in kBitKeys order; showing only the two
  // axes gives 3.
  p.choice = 0;
  for (int k = 0; k < 12; ++k) p.choice |= bits[k] ? 1 << k : 0;
  const uint32_t colors[15] = {s.XAxisColor,      s.YAxisColor,      s.XMajorTicColor,  s.XMinorTicColor,
                               s.YMajorTicColor,  s.YMinorTicColor,  s.XLabelColor,     s.YLabelColor,
                               s.XMajorGridColor, s.XMinorGridColor, s.YMajorGridColor, s.YMinorGridColor,
                               s.mapLandColor,    s.backgroundColor, s.mapOutlineColor};
  for (int k = 0; k < 15; ++k) p.colors[k] = static_cast<int32_t>(colors[k]);
  const int32_t sizes[6] = {s.XMajorTicSize, s.XMinorTicSize, s.YMajorTicSize, s.YMinorTicSize, s.XLabelSize,
                            s.YLabelSize};
  // Sizes are clamped into int16; 40000 becomes 32767.
  for (int k = 0; k < 6; ++k) p.shorts[k] = static_cast<int16_t>(std::clamp(sizes[k], -32768, 32767));
  const double reals[12] = {s.XAxisOffset,       s.YAxisOffset,       s.XMajorTicSpacing, s.XMinorTicSpacing,
                            s.YMajorTicSpacing,  s.YMinorTicSpacing,  s.XLabelSpacing,    s.YLabelSpacing,
                            s.XMajorGridSpacing, s.XMinorGridSpacing, s.YMajorGridSpacing, s.YMinorGridSpacing};
  // doubles[0..11] follow kRealKeys, and choice2 then takes the map mode from the map page.
  for (int k = 0; k < 12; ++k) p.doubles[k] = reals[k];
  p.choice2 = s.mapBackground;
}

// Writes the part's fields under the same keys Create reads, so the next canvas starts with them;
// each bit is stored as 0 or 1.
void StoreDefaults(const Part& p) {
  for (int k = 0; k < 12; ++k) SettingsSetInt(kBitKeys[k], IsNonZero(p.choice & (1 << k)));
  for (int k = 0; k < 15; ++k) SettingsSetInt(kColorKeys[k], p.colors[k]);
  for (int k = 0; k < 6; ++k) SettingsSetInt(kSizeKeys[k], p.shorts[k]);
  for (int k = 0; k < 12; ++k) SettingsSetFloat(kRealKeys[k], p.doubles[k]);
  SettingsSetInt("CANVAS_2D_MAP_MODE", p.choice2);
  SettingsSave();
}

// copy is the settings block the sub-pages edit; outline and highRes say which map data exists and
// gate the map page.
struct CanvasDialog {
  View2DSettings copy;
  int number;
  bool outline, highRes;
  int result;
};

// The colours and map page: which world background, and its colours.
constexpr int kMapResource = 8957;
// The three map radios are consecutive, so id - kHideMap gives mode 0 for hide, 1 for low and 2
// for high resolution.
enum : int {
  kDone = 4,
  kHideMap = 20,
  kLowMap = 21,
  kHighMap = 22,
  kBackgroundText = 30,
  kBackgroundSwatch = 31,
  kForegroundText = 41,
  kForegroundSwatch = 42,
  kLineText = 52,
  kLineSwatch = 53,
};
#define CANVAS_SWATCH(id) Group(id, "").Size(70, 44)
XVT_RES_WINDOW(kMapResource, "Canvas Colors & Map Setup", GroupBegin(10, "World Map"),
               Radio(kHideMap, "Hide Map"), Radio(kLowMap, "Show Low Resolution Map"),
               Radio(kHighMap, "Show High Resolution Map"), GroupEnd(), NewColumn(),
               Text(kBackgroundText, "Background Color:"), CANVAS_SWATCH(kBackgroundSwatch),
               Text(kForegroundText, "Map Foreground Color:"), CANVAS_SWATCH(kForegroundSwatch),
               Text(kLineText, "Map Line Color:"), CANVAS_SWATCH(kLineSwatch), DefButton(kDone, "Done"));
#undef CANVAS_SWATCH

// Checks just the radio whose offset from kHideMap equals mode.
void CheckMapMode(WINDOW dlg, int mode) {
  for (int k = 0; k < 3; ++k) xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kHideMap + k), mode == k);
}

// Controls that are not found are skipped.
void ShowControl(WINDOW dlg, int id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(dlg, id)) xvt_vobj_set_visible(c, on);
}

int32_t MapDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<CanvasDialog*>(xvt_vobj_get_data(dlg));
  int ignored = 0;
  // Done and the close box go through DialogCommonEvent. Its result is ignored because the page
  // edits the copy in place.
  if (!d || DialogCommonEvent(dlg, ev, kDone, kDone, &ignored)) return 0;
  int& mode = d->copy.mapBackground;
  if (ev->type == E_CREATE) {
    // A mode whose map is unavailable or that is out of range falls back to 0; mode 2 without high
    // resolution data becomes hide.
    if ((mode == 1 && !d->outline) || (mode == 2 && !d->highRes) || mode < 0 || mode > 2) mode = 0;
    xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kLowMap), d->outline);
    xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kHighMap), d->highRes);
    CheckMapMode(dlg, mode);
    // Background and line colours need either map; the foreground colour needs the high resolution
    // one.
    const bool any = d->outline || d->highRes;
    ShowControl(dlg, kBackgroundText, any);
    ShowControl(dlg, kLineText, any);
    ShowControl(dlg, kForegroundText, d->highRes);
    // A swatch edits the copy's colour in place.
    if (any) display::MakeSwatch(dlg, kBackgroundSwatch, &d->copy.backgroundColor);
    if (any) display::MakeSwatch(dlg, kLineSwatch, &d->copy.mapOutlineColor);
    if (d->highRes) display::MakeSwatch(dlg, kForegroundSwatch, &d->copy.mapLandColor);
  } else if (ev->type == E_CONTROL) {
    const int id = ev->v.ctl.id;
    if (id >= kHideMap && id <= kHighMap) {
      // Choosing a radio sets the copy's mode and rechecks all three.
      mode = id - kHideMap;
      CheckMapMode(dlg, mode);
    }
  }
  return 0;
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<CanvasDialog*>(xvt_vobj_get_data(dlg));
  // Button events are taken by PartDialogButtonEvent, which records the result in d.
  if (!d || PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  if (ev->type == E_CREATE) {
    View2DFillNumberList(dlg, kNumber, d->number);
    // The colours and map page needs map data; without it stays disabled.
    xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, kMap), d->outline || d->highRes);
  } else if (ev->type == E_CONTROL) {
    // The axis and grid pages share View2DEditCanvasFields; the flag picks which fields, true for
    // the axis page.
    if (ev->v.ctl.id == kAxes) View2DEditCanvasFields(&d->copy, true);
    if (ev->v.ctl.id == kGrids) View2DEditCanvasFields(&d->copy, false);
    // Done and the close box both keep the page's changes in the copy.
    if (ev->v.ctl.id == kMap) DialogRun(kMapResource, MapDialogHandler, d);
    // A negative selection becomes window 0.
    if (ev->v.ctl.id == kNumber) d->number = std::max(0, display::ListSelection(dlg, kNumber));
  }
  return 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  bool outline = false, highRes = false;
  // Without a mapsAvailable hook, both map kinds count as missing.
  if (auto f = View2DMapHooksGet().mapsAvailable) f(&outline, &highRes);
  View2DWindow scratch;
  // Applying the canvas to a scratch View2DWindow yields a settings block for the pages to edit.
  View2DApplyCanvas(&scratch, *p);
  CanvasDialog d{scratch.settings, std::max(0, View2DNumberOf(*p)), outline, highRes, PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, kResource, DialogHandler, &d, &d.result);
  // Cancel leaves the part alone; Delete returns 1 without writing back.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  // On OK the edited block goes back into the part and becomes the new defaults, and the window
  // number is stored in shorts[14].
  FromSettings(*p, d.copy);
  StoreDefaults(*p);
  p->shorts[14] = static_cast<int16_t>(d.number);
  return 1;
}

void Create(WINDOW win, int) {
  const int i = PartAppend(win, TWODCANVAS_TYPE, "2D Canvas");
  if (i < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.choice = 0;
  // Each bit k is set when its saved flag, or kBitDefaults[k], is nonzero.
  for (int k = 0; k < 12; ++k) p.choice |= SettingsGetInt(kBitKeys[k], kBitDefaults[k]) ? 1 << k : 0;
  for (int k = 0; k < 15; ++k) p.colors[k] = SettingsGetInt(kColorKeys[k], kColorDefaults[k]);
  for (int k = 0; k < 6; ++k) p.shorts[k] = static_cast<int16_t>(SettingsGetInt(kSizeKeys[k], kSizeDefaults[k]));
  for (int k = 0; k < 12; ++k) p.doubles[k] = SettingsGetFloat(kRealKeys[k], kRealDefaults[k]);
  p.choice2 = SettingsGetInt("CANVAS_2D_MAP_MODE", 0);
  // New canvases start on window 0 with four inputs, each 0 until Propagate runs.
  p.shorts[14] = 0;
  p.terminalCount = p.inputCount = 4;
  for (int k = 0; k < 4; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
  PartFinishCreate(win);
}

}  // namespace

void RegisterTwoDCanvas(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  PartClass c;
  c.Create = Create;
  c.Layout = Layout;
  c.Draw = Draw;
  c.Outline = Outline;
  c.HitTest = HitTest;
  c.Propagate = Propagate;
  c.Dialog = Dialog;
  View2DCatalogCommands(&c, TWODCANVAS_TYPE);
  // The row points into the deque; push_back on a deque keeps earlier elements where they are.
  store->push_back(c);
  rows->push_back({TWODCANVAS_TYPE, &store->back()});
}
