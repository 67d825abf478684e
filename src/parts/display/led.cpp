// LED (type 37): a column of 1 to 32 lamps, each lit in its true colour
// while its input is high (above 2.0) and in its false colour otherwise.
#include <algorithm>
#include <cstdio>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "support/terminals.h"

namespace {

// Keeps an LED part's lamp count in inputCount and terminalCount, lays out one input pin per lamp
// to the left of a rounded body whose height grows with the count, and colours each lamp from its
// input when drawing. LedPropagate reads the inputs and requests a redraw only when their levels
// changed. The settings dialog edits the two colours and the count through LedDialogInfo, stores
// them as defaults for the next LED, and applies them with SetLampCount. kMaxLamps bounds the
// loops over pinRect and term.
constexpr int kMaxLamps = 32;

enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kTrueLabel = 4,
  kTrueGroup = 5,
  kFalseLabel = 6,
  kFalseGroup = 7,
  kCountLabel = 8,
  kCountList = 9,
};

XVT_RES_WINDOW(LED_SETTINGS_RESOURCE, "LED Settings",
               Text(kTrueLabel, "True Color:"), Group(kTrueGroup, "").Size(90, 56),
               Text(kFalseLabel, "False Color:"), Group(kFalseGroup, "").Size(90, 56),
               Text(kCountLabel, "Light Emiting Diodes:"), ListButton(kCountList).W(70),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// The body is 30 wide with a height of 16 per lamp and at least 30; for 3 lamps it runs from y-24
// to y+24. The bounds reach 11 pixels further left to take in the pins.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int n = LedLampCount(p);
  const int h = std::max(30, 16 * n);
  p.bodyRect = RCT{y - h / 2, x - 15, y + h / 2, x + 15};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 11, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

void LayoutPins(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const int n = std::clamp(p.terminalCount, 0, kMaxLamps);
  for (int k = 0; k < n; ++k) {
    // Pin centres are 16 apart and centred on y; for n=3 they fall at y-16, y and y+16.
    const int c = y - 8 * (n - 1) + 16 * k;
    p.pinRect[k] = RCT{c - 5, x - 25, c + 5, x - 15};
  }
}

// Invalidates the old area, sets both counts, then invalidates the new area, so a shrinking LED
// leaves no stale pixels. Every terminal is made an input, including those beyond the new count.
void SetLampCount(WINDOW win, Part& p, int n) {
  display::InvalidatePart(win, p);
  p.inputCount = n;
  p.terminalCount = n;
  LayoutPins(win, p);
  for (int k = 0; k < kMaxLamps; ++k) {
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  ComputeRects(win, p);
  display::InvalidatePart(win, p);
}

// colors[0] is the true colour and colors[1] the false colour; count ranges from 1 to kMaxLamps.
struct LedDialogInfo {
  COLOR colors[2];
  int count;
  int result;
};

int32_t LedDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* info = static_cast<LedDialogInfo*>(xvt_vobj_get_data(dlg));
  // When PartDialogButtonEvent reports the event as handled, nothing else is done with it.
  if (!info || PartDialogButtonEvent(dlg, ev, &info->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      char texts[kMaxLamps][12];
      const char* ptrs[kMaxLamps];
      for (int k = 0; k < kMaxLamps; ++k) {
        std::snprintf(texts[k], sizeof texts[k], "%d", k + 1);
        ptrs[k] = texts[k];
      }
      // The list shows "1" to "32", and entry count-1 is preselected, matching the sel+1 read back
      // below.
      display::FillList(dlg, kCountList, ptrs, kMaxLamps, info->count - 1);
      display::MakeSwatch(dlg, kTrueGroup, &info->colors[0]);
      display::MakeSwatch(dlg, kFalseGroup, &info->colors[1]);
      break;
    }
    case E_CONTROL:
      if (ev->v.ctl.id == kCountList) {
        const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, kCountList));
        // A negative index, meaning no selection, leaves the count unchanged.
        if (sel >= 0) info->count = sel + 1;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

// Any stored inputCount outside 1..32 is read as the nearest end of that range.
int LedLampCount(const Part& p) { return std::clamp(p.inputCount, 1, kMaxLamps); }

void LedCreate(WINDOW win, int) {
  Part* np = display::NewPart(win, LED_TYPE, "LED ", 50, 100);
  if (!np) return;
  Part& p = *np;
  // Colours come from the stored defaults, falling back to red for true and black for false.
  p.colors[0] = static_cast<int32_t>(SettingsGetInt("LED_TRUE_COLOR", static_cast<int>(COLOR_RED)));
  p.colors[1] = static_cast<int32_t>(SettingsGetInt("LED_FALSE_COLOR", static_cast<int>(COLOR_BLACK)));
  // A stored count beyond the record's terminals is limited to 32.
  p.inputCount = std::clamp(SettingsGetInt("LED_INPUTS", 1), 1, kMaxLamps);
  // All 32 terminals are marked as inputs, but only the first terminalCount get pins.
  p.terminalCount = p.inputCount;
  for (int k = 0; k < kMaxLamps; ++k) {
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  display::BeginPlacingAndCount(win);
}

void LedLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPins(win, *p);
}

void LedDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  // Stops here when BeginDraw declines, for example when the part lies outside the clip.
  if (!display::BeginDraw(win, p, clip)) return;
  const int pen = display::SelectionPenWidth(p);
  // The body is filled black once the part has a value, otherwise in UnusedPartColor.
  display::SetTools(win, pen, COLOR_BLACK, p.hasValue ? COLOR_BLACK : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 10, 10);
  LayoutPins(win, p);
  display::SetTools(win, pen, COLOR_BLACK, TerminalColor);
  const int pins = std::clamp(p.terminalCount, 0, kMaxLamps);
  for (int k = 0; k < pins; ++k) xvt_dwin_draw_oval(win, &p.pinRect[k]);
  if (p.hasValue) {
    // Lamps are drawn only for indices that have both a lamp and a pin.
    const int n = std::min(LedLampCount(p), pins);
    for (int k = 0; k < n; ++k) {
      const double v = p.term[k].value;
      // A value of exactly 2.0 shows the false colour; NOVALUE shows the unused colour.
      const COLOR c = v == NOVALUE ? UnusedPartColor
                      : v > 2.0    ? static_cast<COLOR>(p.colors[0])
                                   : static_cast<COLOR>(p.colors[1]);
      display::SetTools(win, 1, COLOR_BLACK, c);
      // Several lamps each get a 16-pixel rounded rectangle matching the pin spacing. A single
      // lamp gets a 28-pixel oval that fits inside the 30-pixel body.
      if (n > 1) {
        const RCT lamp{p.pinRect[k].top - 3, p.bodyRect.left + 1, p.pinRect[k].bottom + 3, p.bodyRect.right - 1};
        xvt_dwin_draw_roundrect(win, &lamp, 10, 10);
      } else {
        const RCT lamp{p.pinRect[k].top - 9, p.bodyRect.left + 1, p.pinRect[k].bottom + 9, p.bodyRect.right - 1};
        xvt_dwin_draw_oval(win, &lamp);
      }
    }
  }
  display::SetDefaultTools(win);
}

void LedOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  LayoutPins(win, *p);
  const int pins = std::clamp(p->terminalCount, 0, kMaxLamps);
  for (int k = 0; k < pins; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int LedHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

// Saves each input's old value before GetInputValue refreshes it, so InputLevelsChanged can
// compare them. The redraw is skipped when win is null.
void LedPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const int n = std::min(LedLampCount(p), std::clamp(p.terminalCount, 0, kMaxLamps));
  double old[kMaxLamps];
  for (int k = 0; k < n; ++k) {
    old[k] = p.term[k].value;
    GetInputValue(parts, i, k);
  }
  if (InputLevelsChanged(parts, i, n, old) && win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

int LedDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  LedDialogInfo info{
      {static_cast<COLOR>(p->colors[0]), static_cast<COLOR>(p->colors[1])}, LedLampCount(*p), kCancel};
  const int result =
      PartRunSettingsDialog(win, i, LED_SETTINGS_RESOURCE, LedDialogHandler, &info, &info.result);
  // Delete returns 1, because the part is gone; Cancel returns 0.
  if (result != kOk) return result == kDelete ? 1 : 0;
  // The chosen values become the defaults LedCreate reads for the next LED.
  SettingsSetInt("LED_TRUE_COLOR", static_cast<int>(info.colors[0]));
  SettingsSetInt("LED_FALSE_COLOR", static_cast<int>(info.colors[1]));
  SettingsSetInt("LED_INPUTS", info.count);
  SettingsSave();
  p->colors[0] = static_cast<int32_t>(info.colors[0]);
  p->colors[1] = static_cast<int32_t>(info.colors[1]);
  SetLampCount(win, *p, info.count);
  return 1;
}

bool LedSetInputCount(WINDOW win, int i, int digit) {
  Part* p = display::PartOf(win, i);
  // Keyboard digits 1 to 9 set the count; a digit equal to the current count returns false with no
  // change.
  if (!p || digit < 1 || digit > 9 || (digit == p->terminalCount && digit == p->inputCount)) return false;
  SetLampCount(win, *p, digit);
  return true;
}
