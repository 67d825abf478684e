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
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/label_edit.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

constexpr int kMaxPens = 8;
constexpr int kLabelFlags = 2;  // shorts: 2 = time labels
constexpr int kUnits = 3;       // shorts
constexpr int kSinceLabel = 4;  // shorts
constexpr int kLastLabel = 5;   // shorts
constexpr int kClock = 1;       // state
constexpr COLOR kGreen = 0x0000FF00, kRed = 0x00FF0000, kDarkRed = 0x00880000;

int HalfW(const Part& p) { return std::clamp(p.choice, 61, 4000); }
int HalfH(const Part& p) { return std::clamp(p.choice2, 61, 4000); }
int LabelsL(const Part& p) { return p.text2[0] != '\0' ? 90 : 0; }
int StripG(const Part& p) { return (p.shorts[kLabelFlags] & 2) ? 20 : 0; }

void SetPenRow(Part& p, int k, int row) {
  const int16_t r = static_cast<int16_t>(row);
  std::memcpy(p.typeArea + 2 * k, &r, sizeof r);
}

bool PenDriven(const Part* parts, int i, int k) {
  const Part& p = parts[i];
  return p.driven[k] && p.driverPart[k] >= 0 && parts[p.driverPart[k]].hasValue;
}

// Band k of n pens: its top and bottom rows.
void Band(const Part& p, int k, int* top, int* bottom) {
  const int n = LogicAnalyzerPens(p);
  const int H = 2 * HalfH(p) - 2;
  const int a = H / (5 * n), b = (H - (n - 1) * a) / n;
  *top = (a + b) * k + 1;
  *bottom = *top + b;
}

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), Y = HalfH(p);
  p.bodyRect = RCT{y - Y - 26, x - X - 26 - LabelsL(p), y + Y + 14 + StripG(p), x + X + 14};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int X = HalfW(p), n = LogicAnalyzerPens(p);
  for (int k = 0; k < n; ++k) {
    const int top = y - 8 * (n - 1) + 16 * k - 5;
    p.pinRect[k] = RCT{top, x - X - 36 - LabelsL(p), top + 10, x - X - 26 - LabelsL(p)};
  }
}

// Reads the connected, driven pens; their old rows go to oldRows. Returns a
// bit per pen read.
uint32_t ReadPens(Part* parts, int i, int oldRows[kMaxPens]) {
  Part& p = parts[i];
  uint32_t read = 0;
  for (int k = 0; k < LogicAnalyzerPens(p); ++k) {
    if (!PenDriven(parts, i, k)) continue;
    oldRows[k] = LogicAnalyzerPenRow(p, k);
    p.value[k] = parts[p.driverPart[k]].value[p.driverPin[k]];
    SetPenRow(p, k, LogicAnalyzerValueToRow(parts, i, k, p.value[k]));
    read |= 1u << k;
  }
  return read;
}

chart::Ring ScreenRing(const Part& p) {
  int w = 0, h = 0;
  LogicAnalyzerPixmapSize(p, &w, &h);
  return chart::Ring{0, w, h, false};
}

bool DrawSegment(Part& p, int oldRow, int row) {
  if (!p.pixmap || row >= 2 * HalfH(p)) return false;
  chart::PenTools(p.pixmap, kGreen);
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

struct AnalyzerDialogInfo {
  char name[PART_TEXT_SIZE];
  char text2[PART_TEXT_SIZE];
  double top, bottom, speed;
  int halfW, halfH;
  int labels;
  int units;
  int pens;
  int result;
};

bool Valid(const AnalyzerDialogInfo& d) { return d.top != d.bottom && d.speed >= 0.001 && d.speed <= 300.0; }

void ReadFields(WINDOW dlg, AnalyzerDialogInfo* d) {
  d->top = chart::FieldNumber(dlg, kTopLimit);
  d->bottom = chart::FieldNumber(dlg, kBottomLimit);
  d->speed = chart::FieldNumber(dlg, kSpeed);
  d->halfH = ReadSizeCombo(xvt_win_get_ctl(dlg, kHeight));
  d->halfW = ReadSizeCombo(xvt_win_get_ctl(dlg, kWidth));
  DialogGetText(dlg, kTitle, d->name, sizeof d->name);
  d->labels = xvt_ctl_is_checked(xvt_win_get_ctl(dlg, kTimeLabels)) ? 2 : 0;
}

int32_t AnalyzerDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<AnalyzerDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  auto end = [&](int result) {
    if (result == kOk) ReadFields(dlg, d);
    DialogEnd(dlg, &d->result, result);
  };
  switch (ev->type) {
    case E_CREATE: {
      DialogSetText(dlg, kTitle, d->name);
      chart::SetFieldNumber(dlg, kTopLimit, "%g", d->top);
      chart::SetFieldNumber(dlg, kBottomLimit, "%g", d->bottom);
      chart::SetFieldNumber(dlg, kSpeed, "%.8f", d->speed);
      FillSizeCombo(xvt_win_get_ctl(dlg, kHeight), d->halfH);
      FillSizeCombo(xvt_win_get_ctl(dlg, kWidth), d->halfW);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kTimeLabels), (d->labels & 2) != 0);
      static const char* const kUnitNames[3] = {"Seconds", "Minutes", "Hours"};
      display::FillList(dlg, kUnitsList, kUnitNames, 3, d->units);
      chart::FillCountList(dlg, kInputsList, 1, kMaxPens, d->pens);
      DialogSelectField(dlg, kTopLimit);
      DialogSetEnabled(dlg, kOk, Valid(*d));
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kOk:
        case kCancel:
        case kDelete:
        case kSaveImage:
        case kPrintImage: end(ev->v.ctl.id); break;
        case kEditLabels: {
          char labels[PART_TEXT_SIZE];
          std::snprintf(labels, sizeof labels, "%s", d->text2);
          if (EditLabelsDialog(d->pens, labels, sizeof labels)) std::snprintf(d->text2, sizeof d->text2, "%s", labels);
          break;
        }
        case kTopLimit:
        case kBottomLimit:
        case kSpeed:
          ReadFields(dlg, d);
          DialogSetEnabled(dlg, kOk, Valid(*d));
          break;
        case kUnitsList: {
          const int sel = display::ListSelection(dlg, kUnitsList);
          if (sel >= 0) d->units = sel;
          break;
        }
        case kInputsList: {
          const int sel = display::ListSelection(dlg, kInputsList);
          if (sel >= 0) d->pens = sel + 1;
          break;
        }
        default: break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) {
        ReadFields(dlg, d);
        if (Valid(*d)) end(kOk);
      } else if (ev->v.chr.ch == K_ESC) {
        end(kCancel);
      } else if (ev->v.chr.ch == K_TAB) {
        d->pens = d->pens >= kMaxPens ? 1 : d->pens + 1;
        xvt_list_set_sel(xvt_win_get_ctl(dlg, kInputsList), d->pens - 1, true);
      }
      break;
    case E_CLOSE: end(kCancel); break;
    default: break;
  }
  return 0;
}

}  // namespace

int LogicAnalyzerPens(const Part& p) { return std::clamp(p.inputCount, 1, kMaxPens); }

int LogicAnalyzerPenRow(const Part& p, int k) {
  int16_t r;
  std::memcpy(&r, p.typeArea + 2 * k, sizeof r);
  return r;
}

void LogicAnalyzerPixmapSize(const Part& p, int* width, int* height) {
  *width = 2 * HalfW(p) + 1;
  *height = 2 * HalfH(p) + 1 + StripG(p);
}

int LogicAnalyzerValueToRow(const Part* parts, int i, int pen, double v) {
  const Part& p = parts[i];
  const double T = p.setting, B = p.setting2;
  if (T == B) return 0;
  int t = 0, e = 0;
  Band(p, pen, &t, &e);
  if (T > B) {
    if (v > T) return t - 1;
    if (v < B) return e + 1;
  } else {
    if (v < T) return t - 1;
    if (v > B) return e + 1;
  }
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
  p->shorts[kLabelFlags] = static_cast<int16_t>(SettingsGetInt("LOGICANALYZER_LABELS", 2) & 2);
  p->shorts[kUnits] = static_cast<int16_t>(std::clamp(SettingsGetInt("LOGICANALYZER_UNITS", 0), 0, 2));
  p->state[0] = p->state[1] = p->state[2] = 0.0;
  for (int k = 0; k < kMaxPens; ++k) {
    SetPenRow(*p, k, 0);
    p->value[k] = 0.0;
    p->isInput[k] = k < p->inputCount ? 1 : 0;
    p->isOutput[k] = 0;
  }
  LogicAnalyzerRebuildPixmap(win, i);
  display::BeginPlacingAndCount(win);
}

void LogicAnalyzerRememberPens(int pens) {
  SettingsSetInt("LOGICANALYZER_PENS", std::clamp(pens, 1, kMaxPens));
  SettingsSave();
}

void LogicAnalyzerRebuildPixmap(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  p->choice = HalfW(*p);
  p->choice2 = HalfH(*p);
  int w = 0, h = 0;
  LogicAnalyzerPixmapSize(*p, &w, &h);
  p->pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, w, h, nullptr);
  LogicAnalyzerClear(win, i);
}

void LogicAnalyzerClear(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  chart::ClearRecorder(*p, COLOR_BLACK);
}

void LogicAnalyzerNewColumn(Part& p) {
  if (!p.pixmap) return;
  const int Y = HalfH(p);
  const chart::Ring ring = ScreenRing(p);
  chart::PenTools(p.pixmap, COLOR_BLACK);
  chart::RingDraw(p, ring, 0, 0, [&](int shift) {
    const RCT column{0, shift, 2 * Y + 1, shift + 1};
    xvt_dwin_draw_rect(p.pixmap, &column);
  });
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
    if (!PenDriven(parts, i, k)) continue;
    const int r = LogicAnalyzerPenRow(p, k);
    if (r < 0 || r > 2 * Y) continue;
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
  chart::FitTitle(win, p.name, 2 * X, title, sizeof title);
  xvt_dwin_set_fore_color(win, kGreen);
  xvt_dwin_draw_text(win, p.pinRect[0].right + 10, y - Y - 8, title, -1);
  for (int k = 0; k < n; ++k) {
    char label[32];
    chart::PenLabel(p, k, label);
    xvt_dwin_draw_text(win, p.pinRect[k].right + 3, p.pinRect[k].bottom, label, -1);
  }
  display::SetDefaultTools(win);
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

void LogicAnalyzerPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  int oldRows[kMaxPens] = {};
  const uint32_t read = ReadPens(parts, i, oldRows);
  if (!p.pixmap) return;
  for (int k = 0; k < LogicAnalyzerPens(p); ++k) {
    if (!(read & (1u << k))) continue;
    const int row = LogicAnalyzerPenRow(p, k);
    DrawSegment(p, oldRows[k], row);
    const bool had = p.hasValue != 0;
    p.hasValue = 1;
    if (win && (row != oldRows[k] || !had)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  }
}

void LogicAnalyzerTick(WINDOW win, Workspace*, Part* parts, int, int i, double dt) {
  Part& p = parts[i];
  if (!p.hasValue) return;
  int oldRows[kMaxPens] = {};
  const uint32_t read = ReadPens(parts, i, oldRows);
  const double last = p.state[0];
  const int columns = chart::AdvanceRecorderClock(p, dt, 2 * HalfW(p) + 1);
  const bool scrolls = columns > 0;
  // A tick that moves the screen several columns: the traces hold their old
  // rows over all but the last.
  for (int j = 0; j + 1 < columns; ++j) {
    LogicAnalyzerGrid(p, last + (j + 1) * chart::ColumnSeconds(p));
    LogicAnalyzerNewColumn(p);
    for (int k = 0; k < LogicAnalyzerPens(p); ++k)
      if (read & (1u << k)) DrawSegment(p, oldRows[k], oldRows[k]);
    LogicAnalyzerScroll(p);
  }
  bool invalidate = LogicAnalyzerGrid(p, p.state[kClock]) != 0;
  if (scrolls) LogicAnalyzerNewColumn(p);
  for (int k = 0; k < LogicAnalyzerPens(p); ++k) {
    if (!(read & (1u << k))) continue;
    const int row = LogicAnalyzerPenRow(p, k);
    if (DrawSegment(p, oldRows[k], row) && row != oldRows[k]) invalidate = true;
  }
  if (scrolls) LogicAnalyzerScroll(p);
  if (win && (scrolls || invalidate)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

void LogicAnalyzerResetAll(WINDOW win) {
  Workspace* ws = display::WorkspaceOf(win);
  if (!ws || !ws->parts) return;
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    if (p.type != LOGICANALYZER_TYPE) continue;
    // A part read from a file has no screen until its pixmap is made.
    if (!p.pixmap) LogicAnalyzerRebuildPixmap(win, i);
    LogicAnalyzerClear(win, i);
    LogicAnalyzerNewColumn(p);
    LogicAnalyzerGrid(p, 0.0);
    LogicAnalyzerScroll(p);
    for (int k = 0; k < kMaxPens; ++k) SetPenRow(p, k, LogicAnalyzerValueToRow(ws->parts, i, k, 0.0));
    display::InvalidatePart(win, p);
  }
}

void LogicAnalyzerDescribe(WINDOW win, int i, int, PNT pt, char* buf, int size) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  const int X = HalfW(*p);
  double time = (ws ? ws->simTime : 0.0) + (x - X + 2 - pt.h) * 100.0 / p->multiplier / 61.0;
  const char* unit = "Seconds";
  if (p->shorts[kUnits] == 1) {
    time /= 60.0;
    unit = "Minutes";
  } else if (p->shorts[kUnits] == 2) {
    time /= 3600.0;
    unit = "Hours";
  }
  if (pt.h >= x - X + 2 && time >= 0)
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s  %s = %g", i, p->name, unit, time);
  else
    std::snprintf(buf, static_cast<size_t>(size), "%d) %s", i, p->name);
}

int LogicAnalyzerDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  AnalyzerDialogInfo d{};
  std::snprintf(d.name, sizeof d.name, "%s", p->name);
  std::snprintf(d.text2, sizeof d.text2, "%s", p->text2);
  d.top = p->setting;
  d.bottom = p->setting2;
  d.speed = p->multiplier;
  d.halfW = HalfW(*p);
  d.halfH = HalfH(*p);
  d.labels = p->shorts[kLabelFlags] & 2;
  d.units = std::clamp<int>(p->shorts[kUnits], 0, 2);
  d.pens = LogicAnalyzerPens(*p);
  d.result = kCancel;
  xvt_win_create_res(LOGICANALYZER_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, AnalyzerDialogHandler, &d);
  switch (d.result) {
    case kDelete: DeletePart(win, i); return 1;
    case kSaveImage:
    case kPrintImage: {
      const chart::Ring ring = ScreenRing(*p);
      chart::SaveOrPrintPicture(win, i, d.result == kPrintImage, &ring);
      return 0;
    }
    case kOk: break;
    default: return 0;
  }
  SettingsSetFloat("LOGICANALYZER_TOP_LIMIT", d.top);
  SettingsSetFloat("LOGICANALYZER_BOTTOM_LIMIT", d.bottom);
  SettingsSetInt("LOGICANALYZER_PENS", d.pens);
  SettingsSetFloat("LOGICANALYZER_SPEED", d.speed);
  SettingsSetInt("LOGICANALYZER_X_SIZE", d.halfW);
  SettingsSetInt("LOGICANALYZER_Y_SIZE", d.halfH);
  SettingsSetInt("LOGICANALYZER_LABELS", d.labels);
  SettingsSetInt("LOGICANALYZER_UNITS", d.units);
  SettingsSave();
  LayoutPins(win, *p);
  const RCT before = p->pinRect[0];
  display::InvalidatePart(win, *p);
  std::snprintf(p->name, sizeof p->name, "%s", d.name);
  std::snprintf(p->text2, sizeof p->text2, "%s", d.text2);
  p->setting = d.top;
  p->setting2 = d.bottom;
  p->multiplier = d.speed;
  p->inputCount = p->terminalCount = d.pens;
  p->shorts[kUnits] = static_cast<int16_t>(d.units);
  for (int k = 0; k < kMaxPens; ++k) p->isInput[k] = k < d.pens ? 1 : 0;
  if (d.halfW != p->choice || d.halfH != p->choice2 || d.labels != (p->shorts[kLabelFlags] & 2)) {
    p->choice = d.halfW;
    p->choice2 = d.halfH;
    p->shorts[kLabelFlags] = static_cast<int16_t>(d.labels);
    if (p->pixmap) xvt_pmap_destroy(p->pixmap);
    p->pixmap = nullptr;
    LogicAnalyzerRebuildPixmap(win, i);
  }
  display::RelayoutKeepingPin(win, *p, before, LayoutPins, ComputeRects);
  return 1;
}

const PartClass* LogicAnalyzerClassInit() {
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
