// Strip chart Recorder (STRIPCHART, type 31): up to sixteen pens write
// their inputs at a fixed pen column of a paper strip that scrolls a pixel
// column at a time with simulated time. The paper lives only in the part's
// pixmap, as a ring of columns: a tick draws only the columns it adds, so it
// costs the same however wide the picture is.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "media/jpeg_files.h"
#include "parts/display/chart_common.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "parts/display/recorder_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

constexpr int kMaxPens = 16;
// Half sizes are clamped to 61..4000; the paper is 2·half+1 pixels, so it is never smaller than
// 123 square.
constexpr int kMinHalf = 61;
constexpr int kMaxHalf = 4000;  // the size combo's limit; larger sizes come only from damaged files

// Field roles of the part record.
constexpr int kLabelFlags = 2;     // shorts: 1 value labels, 2 time labels
constexpr int kUnits = 3;          // shorts: 0 seconds, 1 minutes, 2 hours
constexpr int kReverse = 6;        // shorts
constexpr int kSinceLabel = 4;     // shorts
constexpr int kLastLabel = 5;      // shorts
constexpr int kStepSpeed = 0;      // doubles: speed the grid step was chosen for

// Filled from the chart start colours and handed to the shared dialog as its default colours.
int32_t g_defaultColors[kMaxPens] = {
    chart::kStartColors[0],  chart::kStartColors[1],  chart::kStartColors[2],  chart::kStartColors[3],
    chart::kStartColors[4],  chart::kStartColors[5],  chart::kStartColors[6],  chart::kStartColors[7],
    chart::kStartColors[8],  chart::kStartColors[9],  chart::kStartColors[10], chart::kStartColors[11],
    chart::kStartColors[12], chart::kStartColors[13], chart::kStartColors[14], chart::kStartColors[15]};

int RowOf(const Part& p, double v);
// A zero or out-of-range input count still gives at least one pen and never more than sixteen.
int PenCount(const Part& p) { return std::clamp(p.inputCount, 1, kMaxPens); }
int HalfW(const Part& p) { return std::clamp(p.choice, kMinHalf, kMaxHalf); }
int HalfH(const Part& p) { return std::clamp(p.choice2, kMinHalf, kMaxHalf); }
// A 90-pixel margin opens left of the paper only while text2 is non-empty.
int LabelStripL(const Part& p) { return p.text2[0] != '\0' ? 90 : 0; }
// The value-label strip (50 wide, beside the paper) and the time-label strip (20 high, below it)
// exist only when their flag bit is set.
int StripR(const Part& p) { return (p.shorts[kLabelFlags] & 1) ? 50 : 0; }
int StripG(const Part& p) { return (p.shorts[kLabelFlags] & 2) ? 20 : 0; }
bool Reversed(const Part& p) { return p.shorts[kReverse] != 0; }
// New columns enter one pixel in from the paper's entry edge and the pen writes one further in.
// Example: reversed with a 50-pixel value strip and half width 61, the paper spans columns
// 50..172, the entry column is 171 and the pen column 170; unreversed they are 1 and 2.
int EntryColumn(const Part& p) { return Reversed(p) ? StripR(p) + 2 * HalfW(p) - 1 : 1; }
int PenColumn(const Part& p) { return Reversed(p) ? StripR(p) + 2 * HalfW(p) - 2 : 2; }

// The ring covers the paper plus the time strip, so time labels scroll with the paper. It starts
// after the value strip when reversed, because that strip is then on the left.
chart::Ring PaperRing(const Part& p) {
  return chart::Ring{Reversed(p) ? StripR(p) : 0, 2 * HalfW(p) + 1, 2 * HalfH(p) + 1 + StripG(p), Reversed(p)};
}

// The body leaves 26 pixels above and left of the paper and 14 below and right, widened by
// whichever strips and label margin are on.
void ComputeRects(WINDOW win, Part& p) {
  const int x = p.x[0] - display::ScrollX(win), y = p.y[0] - display::ScrollY(win);
  const int X = HalfW(p), Y = HalfH(p);
  p.bodyRect = RCT{y - Y - 26, x - X - 26 - LabelStripL(p), y + Y + 14 + StripG(p), x + X + 14 + StripR(p)};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

// Pins are centred on the part point, 16 pixels apart. Example: three pens give pin centres at
// y-16, y and y+16.
void LayoutPins(WINDOW win, Part& p) {
  const int x = p.x[0] - display::ScrollX(win), y = p.y[0] - display::ScrollY(win);
  const int X = HalfW(p), n = PenCount(p);
  for (int k = 0; k < n; ++k) {
    const int top = y - 8 * (n - 1) + 16 * k - 5;
    p.pinRect[k] = RCT{top, x - X - 36 - LabelStripL(p), top + 10, x - X - 26 - LabelStripL(p)};
  }
}

using chart::Line;
using chart::PenTools;

// A pen's trace from its old row to its new one at the pen column; a steady
// value still leaves a dot. Returns true when something was drawn.
bool DrawPenSegment(Part& p, int k, int oldRow, int row) {
  // Without a pixmap, or when the row is at or below the paper's bottom row, nothing is drawn and
  // false is returned.
  if (!p.pixmap || row >= 2 * HalfH(p)) return false;
  PenTools(p.pixmap, static_cast<COLOR>(p.colors[k]));
  const int P = PenColumn(p);
  const chart::Ring ring = PaperRing(p);
  // A steady value draws a one-pixel stub toward the entry column (P-1, or P+1 when reversed) so
  // the trace stays unbroken.
  if (row != oldRow)
    chart::RingLine(p, ring, P, oldRow, P, row);
  else
    chart::RingLine(p, ring, P, oldRow, Reversed(p) ? P + 1 : P - 1, oldRow);
  return true;
}

}  // namespace

void StripChartPenLabel(const Part& p, int k, char out[32]) { chart::PenLabel(p, k, out); }

namespace {

// ---- The settings dialog ----------------------------------------------------

enum : int {
  // Swatch group k, for pen k, uses id kSwatchFirst+k.
  kOk = 1,
  kCancel = 2,
  kDelete = 3,
  kTitleLabel = 4,
  kTitle = 5,
  kEditLabels = 6,
  kVerticalGroup = 7,
  kTopLabel = 8,
  kTopLimit = 9,
  kBottomLabel = 10,
  kBottomLimit = 11,
  kHeightLabel = 12,
  kHeight = 13,
  kValueLabels = 14,
  kHorizontalGroup = 15,
  kSpeedLabel = 16,
  kSpeed = 17,
  kUnitsLabel = 18,
  kUnitsList = 19,
  kWidthLabel = 20,
  kWidth = 21,
  kTimeLabels = 22,
  kReverseBox = 23,
  kPensGroup = 24,
  kPensList = 25,
  kSaveImage = 26,
  kPrintImage = 27,
  kSwatchFirst = 30,  // 30 .. 45, group boxes the swatches sit in
};

XVT_RES_WINDOW(STRIPCHART_SETTINGS_RESOURCE, "Strip Chart Settings",
               Text(kTitleLabel, "Title:"), Edit(kTitle).W(260), Button(kEditLabels, "Edit Labels...").Inline(),
               GroupBegin(kVerticalGroup, "Vertical Axis"), Text(kTopLabel, "Top Limit:"), Edit(kTopLimit),
               Text(kBottomLabel, "Bottom Limit:"), Edit(kBottomLimit), Text(kHeightLabel, "Height:"),
               Combo(kHeight), Check(kValueLabels, "Label Grid Lines"), GroupEnd(),
               GroupBegin(kHorizontalGroup, "Horizontal Axis"), Text(kSpeedLabel, "Speed:"), Edit(kSpeed),
               Text(kUnitsLabel, "Units:"), ListButton(kUnitsList), Text(kWidthLabel, "Width:"), Combo(kWidth),
               Check(kTimeLabels, "Label Grid Lines"), Check(kReverseBox, "Reverse"), GroupEnd(),
               GroupBegin(kPensGroup, "Pens"), ListButton(kPensList).W(60), GroupEnd(),
               Group(kSwatchFirst + 0, "").Size(34, 40), Group(kSwatchFirst + 1, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 2, "").Size(34, 40).SameRow(), Group(kSwatchFirst + 3, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 4, "").Size(34, 40).SameRow(), Group(kSwatchFirst + 5, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 6, "").Size(34, 40).SameRow(), Group(kSwatchFirst + 7, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 8, "").Size(34, 40), Group(kSwatchFirst + 9, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 10, "").Size(34, 40).SameRow(), Group(kSwatchFirst + 11, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 12, "").Size(34, 40).SameRow(), Group(kSwatchFirst + 13, "").Size(34, 40).SameRow(),
               Group(kSwatchFirst + 14, "").Size(34, 40).SameRow(), Group(kSwatchFirst + 15, "").Size(34, 40).SameRow(),
               Button(kSaveImage, "Save Image...").InButtonRow(), Button(kPrintImage, "Print Image").InButtonRow(),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

}  // namespace

int StripChartPenRow(const Part& p, int k) { return chart::PenRow(p, k); }

// The pixmap holds the paper plus both strips. Example: half sizes 61 with both label flags set
// give 123+50 = 173 by 123+20 = 143.
void StripChartPixmapSize(const Part& p, int* width, int* height) {
  *width = 2 * HalfW(p) + 1 + StripR(p);
  *height = 2 * HalfH(p) + 1 + StripG(p);
}

int StripChartRecorderValueToRow(const Part* parts, int i, double v) { return RowOf(parts[i], v); }

namespace {
// Maps the top limit (setting) to row 0 and the bottom limit (setting2) to row 2·HalfH, linearly;
// values beyond the limits fall outside that range. Equal limits give row 0. Example: limits 10
// and -10 with half height 61 put value 0 at row 61.
int RowOf(const Part& p, double v) {
  const double T = p.setting, B = p.setting2;
  if (T == B) return 0;
  const double Y2 = 2.0 * HalfH(p);
  return ClampToShort(Y2 - (v - B) * Y2 / (T - B));
}
}  // namespace

void StripChartRecorderCreate(WINDOW win, int pens) { StripChartRecorderCreateNamed(win, "Stripchart ", pens); }

void StripChartRecorderCreateNamed(WINDOW win, const char* name, int pens) {
  // Appends the part directly and returns without creating anything when no slot is available.
  const int n = display::AppendPart(win);
  if (n < 0) return;
  Workspace* ws = display::WorkspaceOf(win);
  Part& p = ws->parts[n];
  p.type = STRIPCHART_TYPE;
  p.version = 0;
  std::snprintf(p.name, sizeof p.name, "%s", name ? name : "");
  p.x[0] = display::ScrollX(win) + 100;
  p.y[0] = display::ScrollY(win) + 150;
  p.pointCount = 1;
  p.setting = SettingsGetFloat("STRIPCHART_TOP_LIMIT", 10.0);
  p.setting2 = SettingsGetFloat("STRIPCHART_BOTTOM_LIMIT", -10.0);
  // A pens argument of 0 takes the count saved in the settings.
  const int count = pens != 0 ? pens : SettingsGetInt("STRIPCHART_PENS", 1);
  // A count from a damaged settings file is limited to what the part has.
  p.inputCount = std::clamp(count, 1, kMaxPens);
  p.terminalCount = p.inputCount;
  p.multiplier = SettingsGetFloat("STRIPCHART_SPEED", 10.0);
  // Sizes are stored unclamped; HalfW and HalfH clamp them wherever they are used.
  p.choice = SettingsGetInt("STRIPCHART_X_SIZE", 61);
  p.choice2 = SettingsGetInt("STRIPCHART_Y_SIZE", 61);
  // Label flags are reduced to their two defined bits and units clamped to 0..2, so damaged
  // settings cannot select anything else.
  p.shorts[kLabelFlags] = static_cast<int16_t>(SettingsGetInt("STRIPCHART_LABELS", 3) & 3);
  p.shorts[kUnits] = static_cast<int16_t>(std::clamp(SettingsGetInt("STRIPCHART_UNITS", 0), 0, 2));
  p.shorts[kReverse] = static_cast<int16_t>(SettingsGetInt("STRIPCHART_REVERSE", 0) != 0);
  p.state[0] = p.state[1] = p.state[2] = 0.0;
  // All sixteen pen slots get a colour and row so a later increase in pen count finds them set,
  // but only the first inputCount slots are inputs.
  for (int k = 0; k < kMaxPens; ++k) {
    p.colors[k] = g_defaultColors[k];
    chart::SetPenRow(p, k, 0);
    p.term[k].value = 0.0;
    p.term[k].isInput = k < p.inputCount ? 1 : 0;
    p.term[k].isOutput = 0;
  }
  // The pixmap is built before placement begins, so the part can draw while it is being placed.
  StripChartRecorderRebuildPixmap(win, n);
  display::BeginPlacingAndCount(win);
}

namespace {
// The hooks the shared recorder code calls to size, clear, add a column to, grid and scroll this
// part's paper.
const chart::RecorderSteps kSteps{STRIPCHART_TYPE, StripChartPixmapSize, StripChartRecorderClear,
                                  StripChartRecorderNewColumn, StripChartRecorderGrid, StripChartRecorderScroll};
// Maps a pen value to a row and draws its segment, and allows up to sixteen pens.
const chart::PenTrace kPens{kMaxPens, [](const Part& p, int, double v) { return RowOf(p, v); }, DrawPenSegment};
}  // namespace

void StripChartRecorderRebuildPixmap(WINDOW win, int i) { chart::RebuildRecorder(win, i, kSteps); }

void StripChartRecorderClear(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  chart::ClearRecorder(*p, PaperColor);
}

void StripChartRecorderLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

// The body is white once a value has arrived and the unused colour before that.
void StripChartRecorderDrawBody(WINDOW win, const Part& p) {
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, p.hasValue ? COLOR_WHITE : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
}

// Draws in order: body, pins, fitted title and pen labels in pen colours. Paper, labels and
// markers appear only after the first value.
void StripChartRecorderDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  LayoutPins(win, p);
  StripChartRecorderDrawBody(win, p);
  const int n = PenCount(p);
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, TerminalColor);
  for (int k = 0; k < n; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
  display::SetDefaultTools(win);

  const int x = p.x[0] - display::ScrollX(win), y = p.y[0] - display::ScrollY(win);
  const int X = HalfW(p), Y = HalfH(p);
  char title[PART_TEXT_SIZE];
  // The title is fitted to the paper's width.
  chart::FitTitle(win, p.name, 2 * X, title, sizeof title);
  xvt_dwin_draw_text(win, p.pinRect[0].right + 10, y - Y - 8, title, -1);
  for (int k = 0; k < n; ++k) {
    char label[32];
    StripChartPenLabel(p, k, label);
    xvt_dwin_set_fore_color(win, static_cast<COLOR>(p.colors[k]));
    xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, label, -1);
  }
  display::SetDefaultTools(win);
  if (!p.hasValue) return;
  if (p.pixmap) {
    if (p.shorts[kLabelFlags] & 1) StripChartRecorderDrawValueLabels(p);
    const chart::Ring ring = PaperRing(p);
    chart::RingBlit(win, p, ring, x - X, y - Y);
    // The value strip beside the paper does not scroll.
    if (const int R = StripR(p); R > 0) {
      const int left = Reversed(p) ? 0 : ring.width;
      const RCT src{0, left, ring.height, left + R};
      const RCT dest{y - Y, x - X + left, y - Y + ring.height, x - X + left + R};
      xvt_dwin_draw_pmap(win, p.pixmap, &dest, &src);
    }
  }
  // Markers need the parts array, so they are skipped when the window has no workspace.
  if (ws) StripChartRecorderDrawMarkers(win, ws->parts, i);
  display::SetDefaultTools(win);
}

// For each driven pen whose row lies on the paper, draws a 10-pixel-high triangle that points at
// that row from outside the paper's entry edge.
void StripChartRecorderDrawMarkers(WINDOW win, Part* parts, int i) {
  Part& p = parts[i];
  const int x = p.x[0] - display::ScrollX(win), y = p.y[0] - display::ScrollY(win);
  const int X = HalfW(p), Y = HalfH(p), R = StripR(p);
  for (int k = 0; k < PenCount(p); ++k) {
    if (!chart::PenDriven(parts, i, k)) continue;
    const int r = StripChartPenRow(p, k);
    if (r < 0 || r > 2 * Y) continue;
    display::SetTools(win, 0, COLOR_BLACK, static_cast<COLOR>(p.colors[k]));
    const int tip = Reversed(p) ? x + X + R : x - X;
    const int base = Reversed(p) ? tip + 5 : tip - 5;
    const PNT pts[4] = {{y - Y + r, tip}, {y - Y + r - 5, base}, {y - Y + r + 5, base}, {y - Y + r, tip}};
    xvt_dwin_draw_polygon(win, pts, 4);
  }
}

// The strip is wiped, then a label and tick go at each major grid value from the lower limit to
// the upper. Equal or non-finite limits leave the strip blank.
void StripChartRecorderDrawValueLabels(Part& p) {
  if (!p.pixmap) return;
  {
    // The strip never scrolls and the dialog can change the limits without a
    // new picture: wipe it first, or the old labels stay under the new ones.
    const int X = HalfW(p), Y = HalfH(p), R = StripR(p);
    const int left = Reversed(p) ? 0 : 2 * X + 1;
    const RCT strip{0, left, 2 * Y + 1 + StripG(p), left + R};
    PenTools(p.pixmap, PaperColor);
    xvt_dwin_draw_rect(p.pixmap, &strip);
  }
  const double T = p.setting, B = p.setting2;
  const double span = std::fabs(B - T);
  if (!(span > 0) || !std::isfinite(span)) return;
  double minor = 0, step = 0;
  AxisTickSteps(span, &minor, &step);
  const double lo = std::min(T, B), hi = std::max(T, B);
  const int X = HalfW(p), Y = HalfH(p);
  const bool noTimeStrip = StripG(p) == 0;
  display::SetDefaultTools(p.pixmap);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(p.pixmap, &leading, &ascent, &descent);
  const chart::Ring ring = PaperRing(p);
  // The paper column next to the strip: the last one normally, the first when reversed.
  const int paperEdge = Reversed(p) ? ring.left : ring.width - 1;
  const RCT strip{0, Reversed(p) ? 0 : ring.width, ring.height, Reversed(p) ? ring.left : ring.width + StripR(p)};
  // A tick starts in the paper's edge column and runs on in the strip.
  auto tick = [&](int h0, int h1, int r) {
    chart::RingColumn(p, ring, paperEdge, [&](int shift) { Line(p.pixmap, h0 + shift, r, h1 + shift, r); });
    xvt_dwin_set_clip(p.pixmap, &strip);
    Line(p.pixmap, h0, r, h1, r);
    xvt_dwin_set_clip(p.pixmap, nullptr);
  };
  // Starts at lo/step truncated toward zero, which can lie below lo; rows off the paper are
  // skipped, and the guard caps the loop at 1000 labels.
  double v = std::trunc(lo / step) * step;
  for (int guard = 0; v <= hi && guard < 1000; ++guard, v += step) {
    const int r = RowOf(p, v);
    if (r < 0 || r > 2 * Y) continue;
    // Without a time strip below, labels within 8 rows of the bottom are dropped because their
    // text would run past the pixmap.
    if (noTimeStrip && r + 8 >= 2 * Y) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    // A label near the top edge would rise above row 0 and be cut off (the
    // top limit's one always would): it hangs just below the edge instead.
    const int baseline = std::max(r + 6, ascent);
    PenTools(p.pixmap, MajorGridColor);
    if (Reversed(p)) {
      // The left strip is 50 wide, so the tick runs from the paper edge at column 50 into the
      // strip and the text is right-aligned to column 44.
      tick(50, 46, r);
      display::SetDefaultTools(p.pixmap);
      xvt_dwin_draw_text(p.pixmap, 44 - xvt_dwin_get_text_width(p.pixmap, text, -1), baseline, text, -1);
    } else {
      tick(2 * X, 2 * X + 4, r);
      display::SetDefaultTools(p.pixmap);
      xvt_dwin_draw_text(p.pixmap, 2 * X + 6, baseline, text, -1);
    }
  }
}

// Paints the grid dots of the newly entered column: minor lines first, then majors over them, so a
// major wins where both fall on one row.
void StripChartRecorderNewColumn(Part& p) {
  if (!p.pixmap) return;
  const double T = p.setting, B = p.setting2;
  const double span = std::fabs(B - T);
  if (!(span > 0) || !std::isfinite(span)) return;
  double m = 0, M = 0;
  AxisTickSteps(span, &m, &M);
  const double lo = std::min(T, B), hi = std::max(T, B);
  const int E = EntryColumn(p);
  const chart::Ring ring = PaperRing(p);
  auto dot = [&](double v) {
    const int r = RowOf(p, v);
    chart::RingLine(p, ring, E, r, E - 1, r);
  };
  PenTools(p.pixmap, MinorGridColor);
  const double firstMinor = std::trunc(lo / m) * m;
  double v = firstMinor;
  for (int guard = 0; v <= hi && guard < 1000; ++guard, v += m) dot(v);
  PenTools(p.pixmap, MajorGridColor);
  // The first major is truncated toward zero and moved up a step if it falls below lo. Example:
  // lo=3 and a major step of 5 give 0, then 5.
  v = std::trunc(firstMinor / M) * M;
  if (lo > v) v += M;
  for (int guard = 0; v <= hi && guard < 1000; ++guard, v += M) dot(v);
}

int StripChartRecorderGrid(Part& p, double t) {
  const chart::Ring ring = PaperRing(p);
  return chart::DrawTimeGrid(
      p, t, chart::TimeGridStyle{EntryColumn(p), HalfH(p), Reversed(p), MinorGridColor, MajorGridColor, true, &ring});
}

// Scrolls by moving the ring rather than copying the paper.
void StripChartRecorderScroll(Part& p) { chart::RingScroll(p, PaperRing(p)); }

// The picture has the full pixmap size, both strips included.
PIXMAP StripChartRecorderPicture(WINDOW win, const Part& p) {
  int w = 0, h = 0;
  StripChartPixmapSize(p, &w, &h);
  return chart::RingPicture(win, p, PaperRing(p), w, h);
}

// Propagate and tick are handled by the shared pen code with this part's hooks.
void StripChartRecorderPropagate(WINDOW win, Part* parts, int, int i) { chart::PensPropagate(win, parts, i, kPens); }

void StripChartRecorderTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  chart::PensTick(win, parts, i, dt, kSteps, kPens);
}

void StripChartRecorderResetAll(WINDOW win) { chart::ResetRecorders(win, kSteps, &kPens); }

void StripChartRecorderOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  for (int k = 0; k < PenCount(*p); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

// Uses bodyRect from the last ComputeRects (done in Draw or Outline); it is not recomputed here.
int StripChartRecorderHitTest(WINDOW win, int i, PNT pt) {
  Part* p = display::PartOf(win, i);
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

void StripChartRecorderDescribe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  const int y = p->y[0] - display::ScrollY(win), Y = HalfH(*p);
  double time = 0;
  const char* unit = "";
  const bool timed = chart::RecorderTime(win, *p, pt.h, &time, &unit);
  // Inverse of RowOf from the pointer's vertical position: the paper's top row gives the top limit
  // and its bottom row the bottom limit. Example: limits 10 and -10, half height 61, pointer at
  // the part's y gives 0.
  const double value = p->setting2 + (Y + y - pt.v) * (p->setting - p->setting2) / (2.0 * Y);
  // Time and value are shown only when RecorderTime places the pointer on the time axis; otherwise
  // just the index and name.
  if (timed)
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s  %s = %g, Value = %g", i, p->name, unit, time, value);
  else
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p->name);
}

int StripChartRecorderDialog(WINDOW win, int i) {
  // Settings are handled by the shared recorder dialog, driven by this part's control ids,
  // settings prefix, pen limits and layout hooks.
  static const chart::RecorderType kType{
      .resource = STRIPCHART_SETTINGS_RESOURCE,
      .ids = {.ok = kOk, .cancel = kCancel, .del = kDelete, .saveImage = kSaveImage, .printImage = kPrintImage,
              .title = kTitle, .editLabels = kEditLabels, .top = kTopLimit, .bottom = kBottomLimit,
              .height = kHeight, .valueLabels = kValueLabels, .speed = kSpeed, .units = kUnitsList, .width = kWidth,
              .timeLabels = kTimeLabels, .reverse = kReverseBox, .countList = kPensList, .swatchFirst = kSwatchFirst},
      .prefix = "STRIPCHART", .countKey = "PENS", .maxCount = kMaxPens, .countIsPens = true,
      .swatches = kMaxPens, .labelMask = 3, .crowdedCount = 8, .defaultColors = g_defaultColors,
      .layout = LayoutPins, .rects = ComputeRects, .rebuild = StripChartRecorderRebuildPixmap, .ring = PaperRing};
  return chart::RecorderDialog(win, i, kType);
}

const PartClass* StripChartRecorderClassInit() {
  // The class record is built once, on the first call, and the same pointer is returned after
  // that.
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = StripChartRecorderDraw;
    c.Layout = StripChartRecorderLayout;
    c.Dialog = StripChartRecorderDialog;
    c.Outline = StripChartRecorderOutline;
    c.Create = StripChartRecorderCreate;
    c.HitTest = StripChartRecorderHitTest;
    c.Propagate = StripChartRecorderPropagate;
    c.Describe = StripChartRecorderDescribe;
    c.Tick = StripChartRecorderTick;
    c.button = 411;
    const uint32_t commands[9] = {408, 426, 427, 428, 429, 430, 431, 432, 433};
    std::copy(std::begin(commands), std::end(commands), std::begin(c.commands));
    c.ClassRecord = 1;
    return c;
  }();
  return &cls;
}
