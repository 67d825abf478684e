// Sonograph Recorder (SONOGRAPH, type 228): the array on its input painted
// as a column of colour cells (element 0 at the bottom, the colour chosen by
// where the value falls between the limits), kept as a picture that moves
// right one column at a time with simulated time. The picture lives only in
// the part's pixmap.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/multi_index.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace.h"
#include "parts/display/chart_common.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_common.h"
#include "parts/display/recorder_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "support/terminals.h"

namespace {

// One colour per band, up to eight: colors[0..7] and swatch controls 30..37.
constexpr int kMaxColors = 8;
constexpr int kLabelFlags = 2;  // shorts: 1 = channel labels, 2 = time labels
constexpr int kUnits = 3;       // shorts
constexpr int kSinceLabel = 4;  // shorts
constexpr int kLastLabel = 5;   // shorts
constexpr int kColorCount = 6;  // shorts

// The shared table each new recorder copies. It is handed to RecorderDialog as defaultColors, the
// table that OK replaces.
int32_t gDefaultColors[kMaxColors] = {0x07000000, 0x01FF0000, 0x000000AA, 0x05FF00FF,
                                      0x0000AA00, 0x09808080, 0x030000FF, 0x00B28200};

// Both halves are clamped to 61..4000, so the paper is never smaller than 123 px square.
int HalfW(const Part& p) { return std::clamp(p.choice, 61, 4000); }
int HalfH(const Part& p) { return std::clamp(p.choice2, 61, 4000); }
// Channel labels add a 50 px strip right of the paper. Time labels add a 20 px strip below it.
int StripR(const Part& p) { return (p.shorts[kLabelFlags] & 1) ? 50 : 0; }
int StripG(const Part& p) { return (p.shorts[kLabelFlags] & 2) ? 20 : 0; }

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  // With centre (200,200), halves 61 and both label bits set, the body is top 113, left 113,
  // bottom 295, right 325. The bounds add 11 px on the left only, for the terminal.
  p.bodyRect = RCT{y - Y - 26, x - X - 26, y + Y + 14 + StripG(p), x + X + 14 + StripR(p)};
  p.boundsRect = RCT{p.bodyRect.top, p.bodyRect.left - 11, p.bodyRect.bottom, p.bodyRect.right};
}

void LayoutPin(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p);
  // The 10 × 10 input terminal sits just left of the body, centred on y.
  p.pinRect[0] = RCT{y - 5, x - X - 36, y + 5, x - X - 26};
}

// The element count of an array value, 0 for anything else.
int ChannelCount(double value) {
  int t = -1;
  // A negative element count is read as 0.
  return ArrayFind(value, &t) ? std::max(ArrayElementCountAt(t), 0) : 0;
}

// Paints the cells of the input's elements into a column: cell(e, from, to,
// colour) is called for each painted element, rows counted down from base.
template <typename CellFn>
void ForEachCell(const Part& p, int base, CellFn cell) {
  const double value = p.term[0].value;
  const int N = ChannelCount(value);
  if (N == 0) return;
  // d is the cell height in pixels. With half height 61 and 16 elements, d is 7.625.
  const double d = 2.0 * HalfH(p) / N;
  const double T = p.setting, B = p.setting2;
  // Cells of one pixel or less, and limits that are not top > bottom, paint nothing.
  if (!(d > 1.0) || !(T > B)) return;
  // Rows are tracked in floating point so truncation does not build up. With base 122 and d 7.625,
  // the first cells run 122→114 and 114→106.
  double acc = base;
  int prev = base;
  for (int e = 0; e < N; ++e) {
    acc -= d;
    const int c = static_cast<int>(acc);
    // An element whose truncated cell has no rows is skipped. A value outside the limits gets
    // index -1 and leaves its cell unpainted.
    if (c != prev) {
      const int k = SonographRecorderColorIndex(p, ArrayGetClamped(value, e, 0));
      if (k >= 0) cell(prev, c, static_cast<COLOR>(p.colors[k]));
    }
    prev = c;
  }
}

// ---- The settings dialog ------------------------------------------------------

enum : int {
  kOk = 1,
  kCancel = 2,
  kDelete = 3,
  kSaveImage = 4,
  kPrintImage = 5,
  kTitleLabel = 6,
  kTitle = 7,
  kVerticalGroup = 9,
  kTopLabel = 10,
  kTopLimit = 11,
  kBottomLabel = 12,
  kBottomLimit = 13,
  kHeightLabel = 14,
  kHeight = 15,
  kChannelLabels = 16,
  kHorizontalGroup = 18,
  kSpeedLabel = 19,
  kSpeed = 20,
  kUnitsLabel = 21,
  kUnitsList = 22,
  kWidthLabel = 23,
  kWidth = 24,
  kTimeLabels = 25,
  kColorsGroup = 26,
  kColorCountList = 27,
  kSwatchBox = 30,  // 30 .. 37
};

XVT_RES_WINDOW(SONOGRAPH_SETTINGS_RESOURCE, "Sonograph Settings", Text(kTitleLabel, "Title:"), Edit(kTitle).W(260),
               GroupBegin(kVerticalGroup, "Vertical Axis"), Text(kTopLabel, "Top Limit:"), Edit(kTopLimit),
               Text(kBottomLabel, "Bottom Limit:"), Edit(kBottomLimit), Text(kHeightLabel, "Height:"),
               Combo(kHeight), Check(kChannelLabels, "Label Grid Lines"), GroupEnd(),
               GroupBegin(kHorizontalGroup, "Horizontal Axis"), Text(kSpeedLabel, "Speed:"), Edit(kSpeed),
               Text(kUnitsLabel, "Units:"), ListButton(kUnitsList), Text(kWidthLabel, "Width:"), Combo(kWidth),
               Check(kTimeLabels, "Label Grid Lines"), GroupEnd(), GroupBegin(kColorsGroup, "Colors"),
               ListButton(kColorCountList).W(60), Group(kSwatchBox, "").Size(40, 40),
               Group(kSwatchBox + 1, "").Size(40, 40).SameRow(), Group(kSwatchBox + 2, "").Size(40, 40).SameRow(),
               Group(kSwatchBox + 3, "").Size(40, 40).SameRow(), Group(kSwatchBox + 4, "").Size(40, 40).SameRow(),
               Group(kSwatchBox + 5, "").Size(40, 40).SameRow(), Group(kSwatchBox + 6, "").Size(40, 40).SameRow(),
               Group(kSwatchBox + 7, "").Size(40, 40).SameRow(), GroupEnd(),
               Button(kSaveImage, "Save Image...").InButtonRow(), Button(kPrintImage, "Print Image").InButtonRow(),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

}  // namespace

// This hands out the table itself, not a copy.
int32_t* SonographDefaultColors() { return gDefaultColors; }

// The colour count stored in shorts, clamped to 1..8 so it always indexes colors.
int SonographRecorderColors(const Part& p) { return std::clamp<int>(p.shorts[kColorCount], 1, kMaxColors); }

int SonographRecorderColorIndex(const Part& p, double v) {
  const double T = p.setting, B = p.setting2;
  // Only values strictly between the limits get a colour. The limits themselves and NaN return -1.
  if (!(v > B && v < T)) return -1;
  const int k = SonographRecorderColors(p);
  // The value's place between the limits picks an equal band. With bottom -10, top 10 and 8
  // colours, v = 3 gives 13/20·8 = 5.2, so band 5.
  return std::clamp(static_cast<int>((v - B) / (T - B) * k), 0, k - 1);
}

int SonographRecorderChannelToRow(const Part& p, int e) {
  const int N = ChannelCount(p.term[0].value);
  if (N == 0) return 0;
  const int Y = HalfH(p);
  // Boundary e counts up from the bottom: e = 0 is row 2Y and e = N is row 0. With Y = 61 and N =
  // 16, e = 4 gives 91.5 before ClampToShort.
  return ClampToShort(2.0 * Y - static_cast<double>(e) * 2.0 * Y / N);
}

// The paper is 2X+1 by 2Y+1 pixels, with the label strips added on the right and below.
void SonographRecorderPixmapSize(const Part& p, int* width, int* height) {
  *width = 2 * HalfW(p) + 1 + StripR(p);
  *height = 2 * HalfH(p) + 1 + StripG(p);
}

void SonographRecorderCreate(WINDOW win, int) { SonographRecorderCreateNamed(win, "Sonograph Recorder "); }

void SonographRecorderCreateNamed(WINDOW win, const char* name) {
  Part* p = display::NewPart(win, SONOGRAPH_TYPE, name, 100, 150);
  if (!p) return;
  // This is the workspace's part count read before BeginPlacingAndCount, and it is passed to the
  // pixmap rebuild as the index.
  const int i = display::WorkspaceOf(win)->partCount;
  p->terminalCount = p->inputCount = 1;
  p->term[0].isInput = 1;
  p->term[0].isOutput = 0;
  p->setting = SettingsGetFloat("SONOGRAPH_TOP_LIMIT", 10.0);
  p->setting2 = SettingsGetFloat("SONOGRAPH_BOTTOM_LIMIT", -10.0);
  // A count from a damaged settings file is limited to the colours there are.
  p->shorts[kColorCount] = static_cast<int16_t>(std::clamp(SettingsGetInt("SONOGRAPH_COLORS", 8), 1, kMaxColors));
  p->multiplier = SettingsGetFloat("SONOGRAPH_SPEED", 10.0);
  p->choice = SettingsGetInt("SONOGRAPH_X_SIZE", 61);
  p->choice2 = SettingsGetInt("SONOGRAPH_Y_SIZE", 61);
  // Only the two label bits are kept, and units are limited to 0..2.
  p->shorts[kLabelFlags] = static_cast<int16_t>(SettingsGetInt("SONOGRAPH_LABELS", 3) & 3);
  p->shorts[kUnits] = static_cast<int16_t>(std::clamp(SettingsGetInt("SONOGRAPH_UNITS", 0), 0, 2));
  p->state[0] = p->state[1] = p->state[2] = 0.0;
  // Each recorder gets its own copy of the colours, which the dialog's swatches then edit.
  for (int k = 0; k < kMaxColors; ++k) p->colors[k] = gDefaultColors[k];
  // The pixmap is built before the part is placed, so it exists by the first Tick.
  SonographRecorderRebuildPixmap(win, i);
  display::BeginPlacingAndCount(win);
}

namespace {
// This gives the shared recorder code this type's pixmap size and its clear, new-column, grid and
// scroll steps.
const chart::RecorderSteps kSteps{SONOGRAPH_TYPE, SonographRecorderPixmapSize, SonographRecorderClear,
                                  SonographRecorderNewColumn, SonographRecorderGrid, SonographRecorderScroll};
}  // namespace

void SonographRecorderRebuildPixmap(WINDOW win, int i) { chart::RebuildRecorder(win, i, kSteps); }

void SonographRecorderClear(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  chart::ClearRecorder(*p, PaperColor);
}

namespace {
// The scrolling paper includes the bottom strip (time labels) but not the right strip. The right
// strip is blitted separately in Draw, so channel labels stay put.
chart::Ring PaperRing(const Part& p) { return chart::Ring{0, 2 * HalfW(p) + 1, 2 * HalfH(p) + 1 + StripG(p), false}; }
}  // namespace

PIXMAP SonographRecorderPicture(WINDOW win, const Part& p) {
  int w = 0, h = 0;
  SonographRecorderPixmapSize(p, &w, &h);
  return chart::RingPicture(win, p, PaperRing(p), w, h);
}

void SonographRecorderNewColumn(Part& p) {
  // Without a pixmap there is nowhere to paint.
  if (!p.pixmap) return;
  const int Y = HalfH(p);
  const chart::Ring ring = PaperRing(p);
  chart::PenTools(p.pixmap, PaperColor);
  // The new column is first filled with paper colour at the ring position the shift gives.
  chart::RingDraw(p, ring, 0, 0, [&](int shift) {
    const RCT column{0, shift, 2 * Y + 1, shift + 1};
    xvt_dwin_draw_rect(p.pixmap, &column);
  });
  const int N = ChannelCount(p.term[0].value);
  if (N == 0) return;
  double minor = 0, major = 0;
  // Grid rows mark element boundaries at the tick steps AxisTickSteps picks for the element count.
  AxisTickSteps(N, &minor, &major);
  if (!(minor > 0) || !(major > 0)) return;
  chart::PenTools(p.pixmap, MinorGridColor);
  for (double e = 0; e <= N; e += minor) {
    const int r = SonographRecorderChannelToRow(p, static_cast<int>(e));
    chart::RingLine(p, ring, 1, r, 0, r);
  }
  chart::PenTools(p.pixmap, MajorGridColor);
  for (double e = p.setting2 > 0 ? major : 0; e <= N; e += major) {
    const int r = SonographRecorderChannelToRow(p, static_cast<int>(e));
    chart::RingLine(p, ring, 1, r, 0, r);
  }
}

void SonographRecorderPaintColumn(Part& p) {
  if (!p.pixmap) return;
  const chart::Ring ring = PaperRing(p);
  // The base is the paper's bottom row, so element 0 is painted at the bottom.
  ForEachCell(p, 2 * HalfH(p), [&](int from, int to, COLOR c) {
    chart::PenTools(p.pixmap, c);
    chart::RingLine(p, ring, 0, from, 0, to);
  });
}

int SonographRecorderGrid(Part& p, double t) {
  const chart::Ring ring = PaperRing(p);
  return chart::DrawTimeGrid(
      p, t, chart::TimeGridStyle{1, HalfH(p), false, MinorGridColor, MajorGridColor, true, &ring});
}

void SonographRecorderScroll(Part& p) { chart::RingScroll(p, PaperRing(p)); }

void SonographRecorderDrawChannelLabels(Part& p) {
  const int N = ChannelCount(p.term[0].value);
  if (!p.pixmap || N == 0) return;
  double minor = 0, major = 0;
  AxisTickSteps(N, &minor, &major);
  // Labels go only at major steps.
  if (!(major > 0)) return;
  const int X = HalfW(p), Y = HalfH(p);
  const chart::Ring ring = PaperRing(p);
  const RCT strip{0, ring.width, ring.height, ring.width + StripR(p)};
  for (double e = 0; e <= N; e += major) {
    const int r = SonographRecorderChannelToRow(p, static_cast<int>(e));
    // Rows outside the paper, or within 8 px of its top, are skipped so the text is not cut off.
    if (r < 0 || r > 2 * Y || r <= 8) continue;
    // Without the 20 px time strip the pixmap ends at row 2Y, so a label near the bottom would be
    // cut.
    if (!(p.shorts[kLabelFlags] & 2) && r + 8 >= 2 * Y) continue;
    chart::PenTools(p.pixmap, MajorGridColor);
    // The tick starts in the paper's last column and runs on in the strip.
    chart::RingColumn(p, ring, 2 * X, [&](int shift) { chart::Line(p.pixmap, 2 * X + shift, r, 2 * X + 4 + shift, r); });
    // The part of the tick inside the fixed strip is drawn without the ring shift, clipped to the
    // strip.
    xvt_dwin_set_clip(p.pixmap, &strip);
    chart::Line(p.pixmap, 2 * X, r, 2 * X + 4, r);
    xvt_dwin_set_clip(p.pixmap, nullptr);
    char text[32];
    std::snprintf(text, sizeof text, "%g", e);
    xvt_dwin_set_fore_color(p.pixmap, COLOR_BLACK);
    // The text starts 6 px right of the paper edge, and its baseline is 6 px below the grid row.
    xvt_dwin_draw_text(p.pixmap, 2 * X + 6, r + 6, text, -1);
  }
}

void SonographRecorderDrawBody(WINDOW win, const Part& p) {
  // The body is filled white once a value has arrived, and in UnusedPartColor before that.
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, p.hasValue ? COLOR_WHITE : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
}

void SonographRecorderDrawColorBar(WINDOW win, const Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  display::SetTools(win, 1, PaperColor, PaperColor);
  // The bar is an 8 px column just left of the paper, showing the current input's colours at the
  // paper's scale.
  const RCT bar{y - Y, x - X - 8, y + Y, x - X};
  xvt_dwin_draw_rect(win, &bar);
  ForEachCell(p, y + Y + 1, [&](int from, int to, COLOR c) {
    display::SetTools(win, 1, c, c);
    // Rows go upward from the base, so the cell's top is to and its bottom is from.
    const RCT cell{to, x - X - 7, from, x - X - 1};
    xvt_dwin_draw_rect(win, &cell);
  });
  display::SetDefaultTools(win);
}

void SonographRecorderLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPin(win, *p);
}

void SonographRecorderDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  LayoutPin(win, p);
  SonographRecorderDrawBody(win, p);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
  DrawVerticalOutputTerminal(win, &p.pinRect[0], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  char title[PART_TEXT_SIZE];
  // The title is fitted to the paper width and drawn right of the terminal, 8 px above the paper.
  chart::FitTitle(win, p.name, 2 * X, title, sizeof title);
  display::SetDefaultTools(win);
  xvt_dwin_draw_text(win, p.pinRect[0].right + 10, y - Y - 8, title, -1);
  if (!p.hasValue) return;
  if (p.pixmap) {
    // Channel labels are drawn into the pixmap again before each blit.
    if (p.shorts[kLabelFlags] & 1) SonographRecorderDrawChannelLabels(p);
    const chart::Ring ring = PaperRing(p);
    chart::RingBlit(win, p, ring, x - X, y - Y);
    // The channel strip beside the paper does not scroll.
    if (const int R = StripR(p); R > 0) {
      const RCT src{0, ring.width, ring.height, ring.width + R};
      const RCT dest{y - Y, x - X + ring.width, y - Y + ring.height, x - X + ring.width + R};
      xvt_dwin_draw_pmap(win, p.pixmap, &dest, &src);
    }
  }
  // The colour bar is drawn even when no pixmap exists.
  SonographRecorderDrawColorBar(win, p);
  display::SetDefaultTools(win);
}

void SonographRecorderOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPin(win, *p);
  DrawVerticalOutputTerminal(win, &p->pinRect[0], false);
}

int SonographRecorderHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void SonographRecorderPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int d = p.term[0].driverPart;
  // The value is taken only from a driver that already has one. Otherwise nothing changes.
  if (!p.term[0].driven || d < 0 || !parts[d].hasValue) return;
  p.term[0].value = parts[d].term[p.term[0].driverPin].value;
  // A non-array value, or a missing pixmap, leaves hasValue as it was. Nothing clears hasValue
  // here.
  if (!IsArray(p.term[0].value) || !p.pixmap) return;
  p.hasValue = 1;
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void SonographRecorderTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  // Nothing scrolls until a first array has arrived.
  if (!p.hasValue) return;
  // A tick that moves the paper several columns paints the spectrum in each.
  chart::RecorderTick(win, p, dt, kSteps, [&](bool) {
    SonographRecorderPaintColumn(p);
    return false;
  });
}

void SonographRecorderResetAll(WINDOW win) { chart::ResetRecorders(win, kSteps); }

void SonographRecorderDescribe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  const size_t n = static_cast<size_t>(size);
  if (!IsArray(p->term[0].value)) {
    std::snprintf(buf, n, "%d) %s", i, p->name);
    return;
  }
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  const int Y = HalfH(*p);
  const int N = ChannelCount(p->term[0].value);
  // The channel is counted from the paper's bottom, and 64-bit math keeps the product from
  // overflowing. With Y = 61 and N = 16, a pointer 30 px above the bottom gives 480/122 = 3.
  // Integer division truncates toward zero, so up to 7 px below the bottom also reads 0.
  const int c = static_cast<int>((static_cast<int64_t>(y + Y - pt.v) * N) / (2 * Y));
  // c = N is accepted, which is the paper's top edge.
  if (c < 0 || c > N) {
    std::snprintf(buf, n, "%d) %s", i, p->name);
    return;
  }
  double time = 0;
  const char* unit = "";
  // The time is shown only where RecorderTime finds the pointer over paper that has run. Otherwise
  // only the channel is given.
  if (chart::RecorderTime(win, *p, pt.h, &time, &unit))
    std::snprintf(buf, n, "%d) %s  %s = %g, channel = %d", i, p->name, unit, time, c);
  else
    std::snprintf(buf, n, "%d) %s   channel = %d", i, p->name, c);
}

int SonographRecorderDialog(WINDOW win, int i) {
  // The table is built once. Controls this dialog lacks (edit labels, reverse) and crowdedCount
  // stay 0. The count edited is the colour count in shorts[6], not an input count.
  static const chart::RecorderType kType{
      .resource = SONOGRAPH_SETTINGS_RESOURCE,
      .ids = {.ok = kOk, .cancel = kCancel, .del = kDelete, .saveImage = kSaveImage, .printImage = kPrintImage,
              .title = kTitle, .top = kTopLimit, .bottom = kBottomLimit, .height = kHeight,
              .valueLabels = kChannelLabels, .speed = kSpeed, .units = kUnitsList, .width = kWidth,
              .timeLabels = kTimeLabels, .countList = kColorCountList, .swatchFirst = kSwatchBox},
      .prefix = "SONOGRAPH", .countKey = "COLORS", .maxCount = kMaxColors, .countIsPens = false,
      .colorCountShort = kColorCount, .swatches = kMaxColors, .labelMask = 3, .defaultColors = gDefaultColors,
      .layout = LayoutPin, .rects = ComputeRects, .rebuild = SonographRecorderRebuildPixmap, .ring = PaperRing};
  return chart::RecorderDialog(win, i, kType);
}

const PartClass* SonographRecorderClassInit() {
  // This is the same table as the other displays, plus Tick, which moves the paper with simulated
  // time.
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = SonographRecorderDraw;
    c.Layout = SonographRecorderLayout;
    c.Dialog = SonographRecorderDialog;
    c.Outline = SonographRecorderOutline;
    c.Create = SonographRecorderCreate;
    c.HitTest = SonographRecorderHitTest;
    c.Propagate = SonographRecorderPropagate;
    c.Describe = SonographRecorderDescribe;
    c.Tick = SonographRecorderTick;
    c.button = 708;
    c.commands[0] = 434;
    return c;
  }();
  return &cls;
}
