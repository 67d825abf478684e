// Digital Meter (READOUT, type 24): the value on its one input in
// seven-segment digits with a sign cell, or as an exponent text.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/seven_segment.h"
#include "support/terminals.h"

namespace {

// The choice value that shows an exponent text instead of digit cells; the size list shows it at
// index 0.
constexpr int kScientific = 17;

// Ids of the "Meter Settings" dialog.
enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kSizeList = 4,
  kSizeLabel = 5,
  kTop = 6,
  kLeft = 7,
  kBottom = 8,
  kRight = 9,
  kLocationGroup = 10,
  kDigitsLabel = 11,
  kDigitsGroup = 12,
  kBackLabel = 13,
  kBackGroup = 14,
};

XVT_RES_WINDOW(METER_SETTINGS_RESOURCE, "Meter Settings",
               Text(kSizeLabel, "Display Size:"), ListButton(kSizeList).W(130),
               GroupBegin(kLocationGroup, " Terminal Location "), Radio(kTop, "Top").NewGroup(),
               Radio(kLeft, "Left"), Radio(kBottom, "Bottom"), Radio(kRight, "Right"), GroupEnd(),
               NewColumn(), Text(kDigitsLabel, "Digits:"), Group(kDigitsGroup, "Color").Size(90, 56),
               Text(kBackLabel, "Background:"), Group(kBackGroup, "Color").Size(90, 56),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// The digit count a choice shows; choices outside 0..17 (a damaged file)
// show as the default four digits.
int DigitCount(int choice) {
  if (choice >= 1 && choice <= 16) return choice;
  return 4;
}

// Each cell is 22 px wide, and the extra 32 px hold the sign cell and the rounded ends. Four
// digits give 22 * 4 + 32 = 120, the same as the fixed scientific width.
int BodyWidth(int choice) {
  if (choice == kScientific) return 120;
  return 22 * DigitCount(choice) + 32;
}

// The body is 30 px tall and centred on the part's point. The bounds add 1 px all round, plus 11
// px on the terminal's side (0 top, 1 left, 2 bottom, 3 right) for its 10 px pin.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int w = BodyWidth(p.choice);
  p.bodyRect = RCT{y - 15, x - w / 2, y + 15, x + w / 2};
  RCT b{p.bodyRect.top - 1, p.bodyRect.left - 1, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  switch (p.direction) {
    case 0: b.top -= 11; break;
    case 1: b.left -= 11; break;
    case 2: b.bottom += 11; break;
    case 3: b.right += 11; break;
    default: break;
  }
  p.boundsRect = b;
}

// A 10 x 10 terminal touching the middle of the side given by direction, just outside the body.
void LayoutPin(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int w = BodyWidth(p.choice);
  RCT& r = p.pinRect[0];
  switch (p.direction) {
    case 0: r = RCT{y - 25, x - 5, y - 15, x + 5}; break;
    case 1: r = RCT{y - 5, x - w / 2 - 10, y + 5, x - w / 2}; break;
    case 2: r = RCT{y + 15, x - 5, y + 25, x + 5}; break;
    case 3: r = RCT{y - 5, x + w / 2, y + 5, x + w / 2 + 10}; break;
    default: break;  // an unknown side leaves the terminal where it was
  }
}

// Measures text for DigitalMeterScientificText; ctx carries the window.
int WindowTextWidth(void* ctx, const char* text) {
  return xvt_dwin_get_text_width(static_cast<WINDOW>(ctx), text, -1);
}

// Stores the new settings and repaints; with a value on the input the part
// moves so that its terminal stays where its wire ends.
void ApplyKeepingTerminal(WINDOW win, int i, int direction, int choice, const int32_t* colors) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  // The terminal's old place is taken before any change so RelayoutKeepingPin can compare it with
  // the new one; the invalidate repaints the old area.
  const RCT before = p->pinRect[0];
  display::InvalidatePart(win, *p);
  p->direction = direction;
  p->choice = choice;
  if (colors) {
    p->colors[0] = colors[0];
    p->colors[1] = colors[1];
  }
  display::RelayoutKeepingPin(win, *p, before, LayoutPin, ComputeRects);
}

struct MeterDialogInfo {
  int choice;  // list index: 0 scientific, else digits
  int direction;
  COLOR colors[2];
  int result;
};

void CheckDirection(WINDOW dlg, int direction) { display::CheckRadio(dlg, kTop, 4, direction); }

int32_t MeterDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* info = static_cast<MeterDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!info || PartDialogButtonEvent(dlg, ev, &info->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      // The list index equals the digit count, with index 0 for scientific.
      static const char* const kSizes[17] = {
          "Scientific", "1 Digits",  "2 Digits",  "3 Digits",  "4 Digits",  "5 Digits",
          "6 Digits",   "7 Digits",  "8 Digits",  "9 Digits",  "10 Digits", "11 Digits",
          "12 Digits",  "13 Digits", "14 Digits", "15 Digits", "16 Digits"};
      display::FillList(dlg, kSizeList, kSizes, 17, info->choice);
      CheckDirection(dlg, info->direction);
      display::MakeSwatch(dlg, kDigitsGroup, &info->colors[0]);
      display::MakeSwatch(dlg, kBackGroup, &info->colors[1]);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kSizeList: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kSizeList));
          // No selection (a negative index) keeps the previous choice.
          if (sel >= 0) info->choice = sel;
          break;
        }
        case kTop:
        case kLeft:
        case kBottom:
        case kRight:
          // The radio ids kTop..kRight are consecutive (6..9), so the difference gives the 0..3
          // sides LayoutPin uses.
          info->direction = ev->v.ctl.id - kTop;
          CheckDirection(dlg, info->direction);
          break;
        default: break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_TAB) {
        // Top, Right, Bottom, Left, Top.
        info->direction = display::NextSideClockwise(info->direction);
        CheckDirection(dlg, info->direction);
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

int DigitalMeterWidth(int choice) { return BodyWidth(choice); }

// The sign is +1, -1, or 0 for zero. The magnitude is printed after a leading blank, so the
// decimal point sits at 1 + (integer digit count); more integer digits than n overflow. t[n + 2]
// is the first character not shown, and a digit of 5 or more there rounds up, carrying through 9s
// and skipping the point. With n = 4, 3.14159 shows 3.142, and 9.99996 carries into the blank to
// give "10.00". On overflow every cell shows a minus.
void DigitalMeterFormat(double value, int n, DigitalMeterCells* out) {
  *out = DigitalMeterCells{};
  n = DigitCount(n);
  double v = value;
  if (v > 0) {
    out->sign = 1;
  } else if (v < 0) {
    out->sign = -1;
    v = -v;
  }
  // Magnitudes far too large, infinity among them, are caught here before printing; the
  // point-position test below catches the rest.
  if (v > std::pow(10.0, n + 1)) {
    out->overflow = true;
  } else {
    char t[64];
    std::snprintf(t, sizeof t, " %-32.16f", v);
    const char* dot = std::strchr(t, '.');
    const int pointAt = dot ? static_cast<int>(dot - t) : -1;
    if (pointAt < 0 || pointAt > n + 1) {
      out->overflow = true;
    } else {
      const int len = static_cast<int>(std::strlen(t));
      if (len > n + 2 && t[n + 2] >= '5') {
        for (int k = n + 1; k >= 0; --k) {
          if (t[k] == '.') continue;
          if (t[k] == '9') {
            t[k] = '0';
            continue;
          }
          if (t[k] == ' ') t[k] = '1';
          else ++t[k];
          break;
        }
      }
      // A carry into the leading blank adds a digit to the integer part.
      if (t[0] != ' ' && pointAt > n) out->overflow = true;
      const char* s = t[0] == ' ' ? t + 1 : t;
      for (int c = 0; c < n && !out->overflow; ++c) {
        out->digits[c] = *s >= '0' && *s <= '9' ? *s - '0' : 0;
        ++s;
        if (*s == '.') {
          out->point[c] = true;
          ++s;
        }
      }
    }
  }
  if (out->overflow) {
    for (int c = 0; c < n; ++c) {
      out->digits[c] = SEVEN_SEGMENT_MINUS;
      out->point[c] = false;
    }
  }
}

// Tries precisions 8 down to 0 and keeps the first text narrower than 120 px, the body width.
// Without a measurer it keeps precision 8, and when nothing fits precision 0 stays. At most 20
// bytes are written.
void DigitalMeterScientificText(double value, char out[24], MeterTextWidthFn width, void* ctx) {
  for (int precision = 8; precision >= 0; --precision) {
    char format[16];
    std::snprintf(format, sizeof format, "%%.%de", precision);
    std::snprintf(out, 20, format, value);
    if (!width || width(ctx, out) < 120) return;
  }
}

// Unremembered settings give a terminal on the left, green digits on dark grey and four digits.
void DigitalMeterCreate(WINDOW win, int) {
  Part* np = display::NewPart(win, READOUT_TYPE, "Digital Meter ", 100, 100);
  if (!np) return;
  Part& p = *np;
  p.terminalCount = 1;
  p.term[0].isInput = 1;
  p.term[0].isOutput = 0;
  p.direction = SettingsGetInt("METER_DIRECTION", 1);
  p.colors[0] = static_cast<int32_t>(SettingsGetInt("METER_LED_COLOR", static_cast<int>(COLOR_GREEN)));
  p.colors[1] = static_cast<int32_t>(SettingsGetInt("METER_BACKGROUND", static_cast<int>(COLOR_DKGRAY)));
  p.choice = SettingsGetInt("METER_DISPLAY", 4);
  display::BeginPlacingAndCount(win);
}

void DigitalMeterLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPin(win, *p);
}

void DigitalMeterDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  // A choice of 0 is stored back as 4 digits. A scientific meter uses n = 4 only to size its NaN
  // dashes.
  if (p.choice == 0) p.choice = 4;
  const int n = p.choice == kScientific ? 4 : DigitCount(p.choice);
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;

  const int pen = display::SelectionPenWidth(p);
  display::SetTools(win, pen, COLOR_BLACK, p.hasValue ? static_cast<COLOR>(p.colors[1]) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);

  if (p.hasValue) {
    const COLOR lit = static_cast<COLOR>(p.colors[0]);
    display::SetTools(win, 0, lit, lit);
    double v = NOVALUE;
    if (ws) ReadInputValue(ws->parts, i, 0, &v);
    int x = 0, y = 0;
    display::WindowPoint(win, p, &x, &y);
    // The sign cell comes first, then n digit cells every 22 px, roughly centred on the point.
    // With n = 4 the cells run from x - 54 to x + 56, inside the 120 px body.
    const int cellX = x - 11 * n - 10, cellY = y - 10;
    // A NaN input fills the sign cell and every digit cell with a minus.
    if (std::isnan(v)) {
      for (int c = 0; c <= n; ++c) DrawSevenSegmentSign(win, cellX + 22 * c, cellY, 1, -1);
    } else if (p.choice == kScientific) {
      char text[24];
      DigitalMeterScientificText(v, text, WindowTextWidth, win);
      const int w = xvt_dwin_get_text_width(win, text, -1);
      int leading = 0, ascent = 0, descent = 0;
      xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
      xvt_dwin_set_fore_color(win, lit);
      // The text is centred horizontally, and its baseline is placed half an ascent below the
      // centre to centre it vertically.
      xvt_dwin_draw_text(win, x - w / 2, y + ascent / 2, text, -1);
    } else {
      DigitalMeterCells cells;
      DigitalMeterFormat(v, n, &cells);
      DrawSevenSegmentSign(win, cellX, cellY, 1, cells.sign);
      for (int c = 0; c < n; ++c) {
        const int cx = cellX + 22 * (c + 1);
        DrawSevenSegmentDigit(win, cx, cellY, 1, cells.digits[c]);
        if (cells.point[c]) DrawSevenSegmentPoint(win, cx, cellY, 1);
      }
    }
  }
  LayoutPin(win, p);
  display::SetTools(win, pen, COLOR_BLACK, TerminalColor);
  xvt_dwin_draw_oval(win, &p.pinRect[0]);
  display::SetDefaultTools(win);
}

void DigitalMeterOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  LayoutPin(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int DigitalMeterHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Only repaints, and only when InputValuesChanged reports that the value changed.
void DigitalMeterPropagate(WINDOW win, Part* parts, int, int i) {
  const double old = parts[i].term[0].value;
  GetInputValue(parts, i, 0);
  if (InputValuesChanged(parts, i, 1, &old) && win) xvt_dwin_invalidate_rect(win, &parts[i].boundsRect);
}

void DigitalMeterDescribe(WINDOW win, int i, int, PNT, char* buf, int size) {
  Part* p = display::PartOf(win, i);
  if (!p || !buf || size <= 0) return;
  std::snprintf(buf, static_cast<size_t>(size), "%d) %s  terminal = %g", i,
                display::TypeName(READOUT_TYPE, "Digital Meter"), p->term[0].value);
}

int DigitalMeterDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  MeterDialogInfo info{};
  // Maps the part's choice to a list index: 0 becomes 4, scientific becomes 0, and out-of-range
  // values become 4. OK maps index 0 back to scientific.
  info.choice = p->choice == 0 ? 4 : p->choice == kScientific ? 0 : DigitCount(p->choice);
  info.direction = p->direction;
  info.colors[0] = static_cast<COLOR>(p->colors[0]);
  info.colors[1] = static_cast<COLOR>(p->colors[1]);
  info.result = kCancel;
  const int result =
      PartRunSettingsDialog(win, i, METER_SETTINGS_RESOURCE, MeterDialogHandler, &info, &info.result);
  // Delete returns 1 and Cancel returns 0, with nothing saved in either case.
  if (result != kOk) return result == kDelete ? 1 : 0;
  const int choice = info.choice == 0 ? kScientific : info.choice;
  SettingsSetInt("METER_DIRECTION", info.direction);
  SettingsSetInt("METER_LED_COLOR", static_cast<int>(info.colors[0]));
  SettingsSetInt("METER_BACKGROUND", static_cast<int>(info.colors[1]));
  SettingsSetInt("METER_DISPLAY", choice);
  SettingsSave();
  const int32_t colors[2] = {static_cast<int32_t>(info.colors[0]), static_cast<int32_t>(info.colors[1])};
  ApplyKeepingTerminal(win, i, info.direction, choice, colors);
  return 1;
}

// A digit of 0 asks for scientific. The choice is remembered even when the part already shows it,
// but 1 is returned only when the part changed.
int DigitalMeterSetDigits(WINDOW win, int i, int digit) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  const int choice = digit == 0 ? kScientific : digit;
  SettingsSetInt("METER_DISPLAY", choice);
  if (p->choice == choice) return 0;
  ApplyKeepingTerminal(win, i, p->direction, choice, nullptr);
  return 1;
}

// Built once on the first call; every caller gets the same table.
const PartClass* DigitalMeterClassInit() {
  static const PartClass cls = [] {
    PartClass c;
    c.Draw = DigitalMeterDraw;
    c.Layout = DigitalMeterLayout;
    c.Dialog = DigitalMeterDialog;
    c.Outline = DigitalMeterOutline;
    c.Create = DigitalMeterCreate;
    c.HitTest = DigitalMeterHitTest;
    c.Propagate = DigitalMeterPropagate;
    c.Describe = DigitalMeterDescribe;
    c.button = 405;
    c.commands[0] = 404;
    c.ClassRecord = 1;
    return c;
  }();
  return &cls;
}
