// Logic Analyzer (LOGICANALYZER, type 43): up to eight inputs traced in
// bands of their own on a black screen whose history moves right one column
// at a time with simulated time; red grid lines mark equal time steps. The
// history lives only in the part's pixmap.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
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

namespace {

// Maps each of up to kMaxPens inputs to its own horizontal band of a screen held in the part's
// pixmap. The scrolling, column clearing, grid and pen tracing are left to the shared chart
// recorder code, reached through the kSteps and kPens tables. HalfW and HalfH give half the
// screen's size from choice and choice2, and every rectangle, pin and band is derived from them
// plus the optional label column and time strip. LogicAnalyzerValueToRow turns a value into a row
// of a pen's band using the limits in setting and setting2.
constexpr int kMaxPens = 8;
constexpr int kLabelFlags = 2;  // shorts: 2 = time labels
constexpr int kUnits = 3;       // shorts
constexpr int kSinceLabel = 4;  // shorts
constexpr int kLastLabel = 5;   // shorts
constexpr COLOR kGreen = 0x0000FF00, kRed = 0x00FF0000, kDarkRed = 0x00880000;

// Half sizes are held between 61 and 4000 pixels whatever choice and choice2 contain.
int HalfW(const Part& p) { return std::clamp(p.choice, 61, 4000); }
int HalfH(const Part& p) { return std::clamp(p.choice2, 61, 4000); }
// The body widens by 90 pixels on the left whenever text2 holds any text.
int LabelsL(const Part& p) { return p.text2[0] != '\0' ? 90 : 0; }
// Bit 2 of the label flags adds a 20-pixel strip below the screen for the time labels.
int StripG(const Part& p) { return (p.shorts[kLabelFlags] & 2) ? 20 : 0; }

// Band k of n pens: its top and bottom rows.
void Band(const Part& p, int k, int* top, int* bottom) {
  const int n = LogicAnalyzerPens(p);
  const int H = 2 * HalfH(p) - 2;
  // a is the gap between bands and b the band height. For HalfH 61 and two pens, H=120, a=12 and
  // b=54, so band 0 covers rows 1 to 55 and band 1 covers rows 67 to 121.
  const int a = H / (5 * n), b = (H - (n - 1) * a) / n;
  *top = (a + b) * k + 1;
  *bottom = *top + b;
}

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  // The frame extends 26 pixels past the screen on the top and left and 14 on the bottom and
  // right, plus the label column and time strip.
  p.bodyRect = RCT{y - Y - 26, x - X - 26 - LabelsL(p), y + Y + 14 + StripG(p), x + X + 14};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), n = LogicAnalyzerPens(p);
  for (int k = 0; k < n; ++k) {
    const int top = y - 8 * (n - 1) + 16 * k - 5;
    // Each 10-pixel pin sits just left of the body's left edge; pin centres are 16 apart and
    // centred on y.
    p.pinRect[k] = RCT{top, x - X - 36 - LabelsL(p), top + 10, x - X - 26 - LabelsL(p)};
  }
}

// A ring over the whole pixmap, sized as LogicAnalyzerPixmapSize reports.
chart::Ring ScreenRing(const Part& p) {
  int w = 0, h = 0;
  LogicAnalyzerPixmapSize(p, &w, &h);
  return chart::Ring{0, w, h, false};
}

bool DrawSegment(Part& p, int, int oldRow, int row) {
  // Returns false, drawing nothing, when there is no pixmap or the row falls below the screen's
  // 2*HalfH rows.
  if (!p.pixmap || row >= 2 * HalfH(p)) return false;
  chart::PenTools(p.pixmap, kGreen);
  // A level trace, where the row is unchanged, and a step between rows pass different RingLine
  // arguments.
  chart::RingLine(p, ScreenRing(p), 2, oldRow, row == oldRow ? 1 : 2, row);
  return true;
}

// ---- The settings dialog ----------------------------------------------------

enum : int {
  kOk = 1,
  kCancel = 2,
  kDelete = 3,
  kSaveImage = 4,
  kPrintImage = 5,
  kTitleLabel = 6,
  kTitle = 7,
  kEditLabels = 8,
  kVerticalGroup = 9,
  kTopLabel = 10,
  kTopLimit = 11,
  kBottomLabel = 12,
  kBottomLimit = 13,
  kHeightLabel = 14,
  kHeight = 15,
  kInputsLabel = 16,
  kInputsList = 17,
  kHorizontalGroup = 18,
  kSpeedLabel = 19,
  kSpeed = 20,
  kUnitsLabel = 21,
  kUnitsList = 22,
  kWidthLabel = 23,
  kWidth = 24,
  kTimeLabels = 25,
};

XVT_RES_WINDOW(LOGICANALYZER_SETTINGS_RESOURCE, "Logic Analyzer Settings", Text(kTitleLabel, "Title:"),
               Edit(kTitle).W(260), Button(kEditLabels, "Edit Labels...").Inline(),
               GroupBegin(kVerticalGroup, "Vertical Axis"), Text(kTopLabel, "Top Limit:"), Edit(kTopLimit),
               Text(kBottomLabel, "Bottom Limit:"), Edit(kBottomLimit), Text(kHeightLabel, "Height:"),
               Combo(kHeight), Text(kInputsLabel, "Inputs:"), ListButton(kInputsList).W(60), GroupEnd(),
               GroupBegin(kHorizontalGroup, "Horizontal Axis"), Text(kSpeedLabel, "Speed:"), Edit(kSpeed),
               Text(kUnitsLabel, "Units:"), ListButton(kUnitsList), Text(kWidthLabel, "Width:"), Combo(kWidth),
               Check(kTimeLabels, "Label Grid Lines"), GroupEnd(), Button(kSaveImage, "Save Image...").InButtonRow(),
               Button(kPrintImage, "Print Image").InButtonRow(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

}  // namespace

// Any inputCount outside 1..8 is read as the nearest end of that range.
int LogicAnalyzerPens(const Part& p) { return std::clamp(p.inputCount, 1, kMaxPens); }

int LogicAnalyzerPenRow(const Part& p, int k) { return chart::PenRow(p, k); }

void LogicAnalyzerPixmapSize(const Part& p, int* width, int* height) {
  *width = 2 * HalfW(p) + 1;
  *height = 2 * HalfH(p) + 1 + StripG(p);
}

int LogicAnalyzerValueToRow(const Part* parts, int i, int pen, double v) {
  const Part& p = parts[i];
  const double T = p.setting, B = p.setting2;
  // Equal limits would divide by zero below, so every value maps to row 0.
  if (T == B) return 0;
  int t = 0, e = 0;
  Band(p, pen, &t, &e);
  if (T > B) {
    // Values beyond either limit land one row outside the band, at t-1 or e+1, whichever way round
    // the limits are.
    if (v > T) return t - 1;
    if (v < B) return e + 1;
  } else {
    if (v < T) return t - 1;
    if (v > B) return e + 1;
  }
  // B maps to e and T maps to t. With T=5, B=0 and a band of rows 1 to 121, v=2.5 gives
  // 2.5*120/(-5)+121 = 61.
  return ClampToShort((v - B) * (e - t) / (B - T) + e);
}

void LogicAnalyzerCreate(WINDOW win, int) { LogicAnalyzerCreateNamed(win, "Logic Analyzer "); }

void LogicAnalyzerCreateNamed(WINDOW win, const char* name) {
  Part* p = display::NewPart(win, LOGICANALYZER_TYPE, name, 100, 150);
  if (!p) return;
  const int i = display::WorkspaceOf(win)->partCount;
  p->setting = SettingsGetFloat("LOGICANALYZER_TOP_LIMIT", 5.0);
  p->setting2 = SettingsGetFloat("LOGICANALYZER_BOTTOM_LIMIT", 0.0);
  // A count from a damaged settings file is limited to the bands there are.
  p->inputCount = p->terminalCount = std::clamp(SettingsGetInt("LOGICANALYZER_PENS", 1), 1, kMaxPens);
  p->multiplier = SettingsGetFloat("LOGICANALYZER_SPEED", 10.0);
  p->choice = SettingsGetInt("LOGICANALYZER_X_SIZE", 61);
  p->choice2 = SettingsGetInt("LOGICANALYZER_Y_SIZE", 61);
  // Only bit 2 of the stored label flags is kept, and units are held to 0..2.
  p->shorts[kLabelFlags] = static_cast<int16_t>(SettingsGetInt("LOGICANALYZER_LABELS", 2) & 2);
  p->shorts[kUnits] = static_cast<int16_t>(std::clamp(SettingsGetInt("LOGICANALYZER_UNITS", 0), 0, 2));
  p->state[0] = p->state[1] = p->state[2] = 0.0;
  for (int k = 0; k < kMaxPens; ++k) {
    chart::SetPenRow(*p, k, 0);
    p->term[k].value = 0.0;
    // Only the first inputCount terminals are inputs; the rest stay unconnected until the count
    // changes.
    p->term[k].isInput = k < p->inputCount ? 1 : 0;
    p->term[k].isOutput = 0;
  }
  LogicAnalyzerRebuildPixmap(win, i);
  display::BeginPlacingAndCount(win);
}

void LogicAnalyzerRememberPens(int pens) {
  // The count is held to 1..8 before being stored, and the settings are saved at once.
  SettingsSetInt("LOGICANALYZER_PENS", std::clamp(pens, 1, kMaxPens));
  SettingsSave();
}

namespace {
const chart::RecorderSteps kSteps{LOGICANALYZER_TYPE, LogicAnalyzerPixmapSize, LogicAnalyzerClear,
                                  LogicAnalyzerNewColumn, LogicAnalyzerGrid, LogicAnalyzerScroll};
// Passing &p with index 0 makes parts[i] inside LogicAnalyzerValueToRow resolve to p itself.
const chart::PenTrace kPens{kMaxPens, [](const Part& p, int k, double v) { return LogicAnalyzerValueToRow(&p, 0, k, v); },
                            DrawSegment};
}  // namespace

void LogicAnalyzerRebuildPixmap(WINDOW win, int i) { chart::RebuildRecorder(win, i, kSteps); }

void LogicAnalyzerClear(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  chart::ClearRecorder(*p, COLOR_BLACK);
}

void LogicAnalyzerNewColumn(Part& p) {
  if (!p.pixmap) return;
  const int Y = HalfH(p);
  const chart::Ring ring = ScreenRing(p);
  // Blacks out the new column first, then draws the red zero line of each band into it.
  chart::PenTools(p.pixmap, COLOR_BLACK);
  chart::RingDraw(p, ring, 0, 0, [&](int shift) {
    const RCT column{0, shift, 2 * Y + 1, shift + 1};
    xvt_dwin_draw_rect(p.pixmap, &column);
  });
  // With equal limits every row would be 0, so no zero lines are drawn.
  if (p.setting == p.setting2) return;
  chart::PenTools(p.pixmap, kRed);
  for (int k = 0; k < LogicAnalyzerPens(p); ++k) {
    const int z = LogicAnalyzerValueToRow(&p, 0, k, 0.0);
    chart::RingLine(p, ring, 1, z, 0, z);
  }
}

int LogicAnalyzerGrid(Part& p, double t) {
  const chart::Ring ring = ScreenRing(p);
  return chart::DrawTimeGrid(p, t, chart::TimeGridStyle{1, HalfH(p), false, kDarkRed, kRed, false, &ring});
}

void LogicAnalyzerScroll(Part& p) { chart::RingScroll(p, ScreenRing(p)); }

PIXMAP LogicAnalyzerPicture(WINDOW win, const Part& p) {
  const chart::Ring ring = ScreenRing(p);
  return chart::RingPicture(win, p, ring, ring.width, ring.height);
}

void LogicAnalyzerLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void LogicAnalyzerDrawBody(WINDOW win, const Part& p) {
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, p.hasValue ? COLOR_BLACK : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
}

void LogicAnalyzerDrawMarkers(WINDOW win, Part* parts, int i) {
  Part& p = parts[i];
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  display::SetTools(win, 0, kGreen, kGreen);
  for (int k = 0; k < LogicAnalyzerPens(p); ++k) {
    if (!chart::PenDriven(parts, i, k)) continue;
    const int r = LogicAnalyzerPenRow(p, k);
    // Pens that are not driven, or whose row lies off the screen, get no marker.
    if (r < 0 || r > 2 * Y) continue;
    // PNT takes vertical then horizontal; the triangle's tip touches the screen's left edge at the
    // pen's row, and its base lies 5 pixels further left. The fourth point closes the shape.
    const PNT pts[4] = {{y - Y + r, x - X}, {y - Y + r - 5, x - X - 5}, {y - Y + r + 5, x - X - 5}, {y - Y + r, x - X}};
    xvt_dwin_draw_polygon(win, pts, 4);
  }
  display::SetDefaultTools(win);
}

void LogicAnalyzerDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  LayoutPins(win, p);
  LogicAnalyzerDrawBody(win, p);
  const int n = LogicAnalyzerPens(p);
  display::DrawPinOvals(win, p, 0, n);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  char title[PART_TEXT_SIZE];
  // The title is fitted to the screen's width, 2*HalfW, and drawn in green above the screen.
  chart::FitTitle(win, p.name, 2 * X, title, sizeof title);
  xvt_dwin_set_fore_color(win, kGreen);
  xvt_dwin_draw_text(win, p.pinRect[0].right + 10, y - Y - 8, title, -1);
  for (int k = 0; k < n; ++k) {
    char label[32];
    chart::PenLabel(p, k, label);
    xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, label, -1);
  }
  display::SetDefaultTools(win);
  // The frame, pins and labels are drawn even without a value; the screen image and markers appear
  // only once the part has one.
  if (!p.hasValue) return;
  if (p.pixmap) chart::RingBlit(win, p, ScreenRing(p), x - X, y - Y);
  if (ws) LogicAnalyzerDrawMarkers(win, ws->parts, i);
}

void LogicAnalyzerOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPins(win, *p);
  for (int k = 0; k < LogicAnalyzerPens(*p); ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int LogicAnalyzerHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void LogicAnalyzerPropagate(WINDOW win, Part* parts, int, int i) { chart::PensPropagate(win, parts, i, kPens); }

void LogicAnalyzerTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  chart::PensTick(win, parts, i, dt, kSteps, kPens);
}

void LogicAnalyzerResetAll(WINDOW win) { chart::ResetRecorders(win, kSteps, &kPens); }

void LogicAnalyzerDescribe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  double time = 0;
  const char* unit = "";
  // When RecorderTime finds a time under pt.h, the text adds the unit and time; otherwise it gives
  // only the index and name.
  if (chart::RecorderTime(win, *p, pt.h, &time, &unit))
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s  %s = %g", i, p->name, unit, time);
  else
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p->name);
}

int LogicAnalyzerDialog(WINDOW win, int i) {
  // Built once; it tells the shared recorder dialog which control ids, settings keys, count limit
  // and layout functions belong to this part.
  static const chart::RecorderType kType{
      .resource = LOGICANALYZER_SETTINGS_RESOURCE,
      .ids = {.ok = kOk, .cancel = kCancel, .del = kDelete, .saveImage = kSaveImage, .printImage = kPrintImage,
              .title = kTitle, .editLabels = kEditLabels, .top = kTopLimit, .bottom = kBottomLimit,
              .height = kHeight, .speed = kSpeed, .units = kUnitsList, .width = kWidth,
              .timeLabels = kTimeLabels, .countList = kInputsList},
      .prefix = "LOGICANALYZER", .countKey = "PENS", .maxCount = kMaxPens, .countIsPens = true, .labelMask = 2,
      .layout = LayoutPins, .rects = ComputeRects, .rebuild = LogicAnalyzerRebuildPixmap, .ring = ScreenRing};
  return chart::RecorderDialog(win, i, kType);
}

const PartClass* LogicAnalyzerClassInit() {
  // The class table is filled once, on the first call, and the same pointer is returned
  // afterwards.
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = LogicAnalyzerDraw;
    c.Layout = LogicAnalyzerLayout;
    c.Dialog = LogicAnalyzerDialog;
    c.Outline = LogicAnalyzerOutline;
    c.Create = LogicAnalyzerCreate;
    c.HitTest = LogicAnalyzerHitTest;
    c.Propagate = LogicAnalyzerPropagate;
    c.Describe = LogicAnalyzerDescribe;
    c.Tick = LogicAnalyzerTick;
    c.button = 425;
    c.commands[0] = 514;
    return c;
  }();
  return &cls;
}
