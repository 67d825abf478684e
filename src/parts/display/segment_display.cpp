// Segment Display (type 76): a bar of LED cells, tall or wide, lighting as
// many cells (fill) or the one cell (single) that the value's place between
// the low and the high limit gives.
#include <algorithm>
#include <cstdio>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

// The largest half length a bar can have. Size clamps to it, and SegmentDisplayCreate limits the
// stored size to it.
constexpr int kMaxSize = 4000;

enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kSizeLabel = 4,
  kSize = 5,
  kOrientationLabel = 6,
  kWide = 7,
  kTall = 8,
  kHighLabel = 9,
  kHigh = 10,
  kLowLabel = 11,
  kLow = 12,
  kModeLabel = 13,
  kMode = 14,
  kLocationGroup = 15,
  // The four side radios take ids kTop..kTop+3 in the order Top, Left, Bottom, Right. That order
  // matches direction 0..3 in ComputeRects and LayoutPin.
  kTop = 16,  // Top, Left, Bottom, Right
};

XVT_RES_WINDOW(SEGMENTDISPLAY_SETTINGS_RESOURCE, "Segment Display Settings", Text(kSizeLabel, "Display Size:"),
               Combo(kSize).W(90), Text(kOrientationLabel, "Orientation:"), Radio(kWide, "Wide").NewGroup(),
               Radio(kTall, "Tall").SameRow(), Text(kHighLabel, "High Limit:"), Edit(kHigh).W(90),
               Text(kLowLabel, "Low Limit:"), Edit(kLow).W(90), Text(kModeLabel, "Diaplay Mode:"),
               ListButton(kMode).W(90), NewColumn(), GroupBegin(kLocationGroup, " Terminal Location "),
               Radio(kTop, "Top").NewGroup(), Radio(kTop + 1, "Left"), Radio(kTop + 2, "Bottom"),
               Radio(kTop + 3, "Right"), GroupEnd(), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// The magnitude is taken in 64 bits, so negating the most negative int cannot overflow. For
// example, choice -120 gives 120.
int Size(const Part& p) {
  const int64_t s = p.choice < 0 ? -int64_t{p.choice} : int64_t{p.choice};
  return static_cast<int>(std::min<int64_t>(s, kMaxSize));
}

// The sign of choice carries the orientation: negative is wide, and zero or positive is tall.
bool Wide(const Part& p) { return p.choice < 0; }

// The bar's long half is Size and its short half is 15. For example, choice -120 gives hw 120 and
// hh 15.
void HalfSizes(const Part& p, int* hw, int* hh) {
  *hw = Wide(p) ? Size(p) : 15;
  *hh = Wide(p) ? 15 : Size(p);
}

void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0, hw = 0, hh = 0;
  display::WindowPoint(win, p, &x, &y);
  HalfSizes(p, &hw, &hh);
  p.bodyRect = RCT{y - hh, x - hw, y + hh, x + hw};
  // The bounds are the body plus 1 px, widened by 10 px on the side whose terminal sits outside
  // the body.
  RCT b{p.bodyRect.top - 1, p.bodyRect.left - 1, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
  switch (p.direction) {
    case 0: b.top -= 10; break;
    case 1: b.left -= 10; break;
    case 2: b.bottom += 10; break;
    case 3: b.right += 10; break;
    default: break;
  }
  p.boundsRect = b;
}

void LayoutPin(WINDOW win, Part& p) {
  int x = 0, y = 0, hw = 0, hh = 0;
  display::WindowPoint(win, p, &x, &y);
  HalfSizes(p, &hw, &hh);
  int top = 0, left = 0;
  switch (p.direction) {
    // The 10 × 10 terminal sits centred on the chosen side, just outside the body. For top, that
    // is rows y-hh-10 to y-hh.
    case 0: top = y - hh - 10, left = x - 5; break;
    case 1: top = y - 5, left = x - hw - 10; break;
    case 2: top = y + hh, left = x - 5; break;
    case 3: top = y - 5, left = x + hw; break;
    default: return;  // an unknown side leaves the terminal where it was
  }
  p.pinRect[0] = RCT{top, left, top + 10, left + 10};
}

// The level before clamping to the cells: how far the value lies between
// the limits, in cells, truncated. Equal limits give an infinite or NaN
// quotient, which saturates.
int Level(const Part& p, double v) {
  const int n = SegmentDisplayCells(p);
  // With limits 0..10 and size 61 there are 10 cells, so v = 4.7 gives 4.7 and then level 4. v =
  // -3 gives -3.
  return SaturateToInt32((v - p.setting2) * n / (p.multiplier - p.setting2));
}

// The dialog edits this copy. wide is 1 or 0, mode 0 is Fill and 1 is Single, and direction is the
// side 0..3.
struct SegmentDialog {
  int size;
  int wide;
  double high, low;
  int mode;
  int direction;
  int result;
};

// Equal limits would make every value saturate in Level, so OK is refused for them.
bool LimitsUsable(const SegmentDialog& d) { return d.high != d.low; }


int32_t SegmentDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<SegmentDialog*>(xvt_vobj_get_data(dlg));
  if (!d || DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK, {{kSize, true}, {kHigh, false}, {kLow, false}})) return 0;
  // With equal limits, Enter is swallowed here before PartDialogButtonEvent can take it as OK.
  if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER && !LimitsUsable(*d)) return 0;
  // PartDialogButtonEvent stores the ending button in result. Once it has handled the event,
  // nothing else runs.
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  switch (ev->type) {
    case E_CREATE: {
      FillSizeCombo(xvt_win_get_ctl(dlg, kSize), d->size);
      // Radio 0 of the pair is Wide and radio 1 is Tall.
      display::CheckRadio(dlg, kWide, 2, d->wide ? 0 : 1);
      char text[40];
      std::snprintf(text, sizeof text, "%g", d->high);
      DialogSetText(dlg, kHigh, text);
      std::snprintf(text, sizeof text, "%g", d->low);
      DialogSetText(dlg, kLow, text);
      static const char* const kModes[2] = {"Fill", "Single"};
      // Any stored mode other than 1 shows as Fill.
      display::FillList(dlg, kMode, kModes, 2, d->mode == 1 ? 1 : 0);
      display::CheckRadio(dlg, kTop, 4, d->direction);
      DialogSetEnabled(dlg, kOk, LimitsUsable(*d));
      DialogSelectField(dlg, kHigh);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kSize: d->size = ReadSizeCombo(xvt_win_get_ctl(dlg, kSize), d->size); break;
        case kWide:
        case kTall:
          d->wide = ev->v.ctl.id == kWide;
          display::CheckRadio(dlg, kWide, 2, d->wide ? 0 : 1);
          break;
        case kHigh:
        case kLow:
          // The edited field's number goes into high or low. Then OK is enabled again only for
          // unequal limits.
          DialogNumberField(dlg, ev->v.ctl.id, ev->v.ctl.id == kHigh ? &d->high : &d->low);
          DialogSetEnabled(dlg, kOk, LimitsUsable(*d));
          break;
        case kMode: {
          const int sel = display::ListSelection(dlg, kMode);
          if (sel >= 0) d->mode = sel;
          break;
        }
        default:
          // Ids kTop..kTop+3 map to sides 0..3.
          if (ev->v.ctl.id >= kTop && ev->v.ctl.id < kTop + 4) {
            d->direction = ev->v.ctl.id - kTop;
            display::CheckRadio(dlg, kTop, 4, d->direction);
          }
          break;
      }
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_TAB) {
        // Tab moves the terminal to the next side clockwise and keeps the radios in step.
        d->direction = display::NextSideClockwise(d->direction);
        display::CheckRadio(dlg, kTop, 4, d->direction);
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

// There is one cell per 6 px of half length: size 61 gives 10 cells, and kMaxSize gives 666.
int SegmentDisplayCells(const Part& p) { return Size(p) / 6; }

int SegmentDisplayLit(const Part& p, double v) {
  const int n = SegmentDisplayCells(p);
  const int level = Level(p, v);
  // Values below the low limit light no cells, and values above the high limit light all of them.
  // With 10 cells over 0..10, v = 12 gives level 12, which is clamped to 10.
  return std::clamp(level, 0, n);
}

void SegmentDisplayCreate(WINDOW win, int) {
  Part* np = display::NewPart(win, SEGMENTDISPLAY_TYPE, "Segment Display ", 50, 100);
  if (!np) return;
  Part& p = *np;
  // setting holds the middle of the two limits. SegmentDisplayDialog keeps it that way when it
  // saves.
  p.setting = SettingsGetFloat("SEGMENTDISPLAY_SETTING", 5.0);
  p.setting2 = SettingsGetFloat("SEGMENTDISPLAY_LOWLIMIT", 0.0);
  p.multiplier = SettingsGetFloat("SEGMENTDISPLAY_HIGHLIMIT", 10.0);
  p.direction = SettingsGetInt("SEGMENTDISPLAY_DIRECTION", 3);
  p.choice2 = SettingsGetInt("SEGMENTDISPLAY_MODE", 0);
  p.choice = std::clamp(SettingsGetInt("SEGMENTDISPLAY_SIZE", 61), 0, kMaxSize);
  // A stored orientation of 1 makes the size negative, which marks the bar as wide.
  if (SettingsGetInt("SEGMENTDISPLAY_ORIENTATION", 0) == 1) p.choice = -p.choice;
  p.terminalCount = 1;
  p.term[0].isInput = 1;
  display::BeginPlacingAndCount(win);
}

void SegmentDisplayLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) LayoutPin(win, *p);
}

void SegmentDisplayDrawBar(WINDOW win, int i) {
  Workspace* ws = display::WorkspaceOf(win);
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  // The body is filled black once the part has a value, and in UnusedPartColor before that. The
  // cells are drawn over it.
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, p.hasValue ? COLOR_BLACK : UnusedPartColor);
  xvt_dwin_draw_rect(win, &p.bodyRect);
  if (p.hasValue && ws) {
    double v = NOVALUE;
    // v stays NOVALUE unless ReadInputValue writes it.
    ReadInputValue(ws->parts, i, 0, &v);
    // choice2 is the mode (0 Fill, 1 Single), handed to DrawSegmentBar together with the lit count
    // and the cell total.
    DrawSegmentBar(win, &p.bodyRect, SegmentDisplayLit(p, v), SegmentDisplayCells(p), p.choice2);
  }
  display::SetDefaultTools(win);
}

void SegmentDisplayDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  ComputeRects(win, p);
  if (!display::BeginDraw(win, p, clip)) return;
  SegmentDisplayDrawBar(win, i);
  // The terminal is laid out and drawn after the bar.
  LayoutPin(win, p);
  display::DrawPinOvals(win, p, 0, 1);
}

void SegmentDisplayOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  LayoutPin(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int SegmentDisplayHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void SegmentDisplayPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  // The levels before and after reading the input are both passed to PinsChangedInt along with the
  // new value. A true result repaints the part. With 10 cells over 0..10, moving from 4.2 to 4.8
  // keeps level 4 on both sides.
  const int oldLevel = Level(p, p.term[0].value);
  GetInputValue(parts, i, 0);
  const int newLevel = Level(p, p.term[0].value);
  const double cur[1] = {p.term[0].value};
  if (PinsChangedInt(parts, i, 1, 0, cur, &oldLevel, &newLevel) && win) display::InvalidatePart(win, p);
}

int SegmentDisplayDialog(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return 0;
  SegmentDialog d{Size(*p), Wide(*p), p->multiplier, p->setting2, p->choice2 == 1 ? 1 : 0,
                  std::clamp(p->direction, 0, 3), kCancel};
  const int result =
      PartRunSettingsDialog(win, i, SEGMENTDISPLAY_SETTINGS_RESOURCE, SegmentDialogHandler, &d, &d.result);
  // Delete reports a change (1). Every other non-OK ending reports none (0).
  if (result != kOk) return result == kDelete ? 1 : 0;
  const double mid = (d.low + d.high) / 2.0;
  SettingsSetFloat("SEGMENTDISPLAY_LOWLIMIT", d.low);
  SettingsSetFloat("SEGMENTDISPLAY_HIGHLIMIT", d.high);
  SettingsSetFloat("SEGMENTDISPLAY_SETTING", mid);
  SettingsSetInt("SEGMENTDISPLAY_DIRECTION", d.direction);
  SettingsSetInt("SEGMENTDISPLAY_ORIENTATION", d.wide);
  SettingsSetInt("SEGMENTDISPLAY_SIZE", d.size);
  SettingsSetInt("SEGMENTDISPLAY_MODE", d.mode);
  SettingsSave();
  // The old terminal rect is kept so RelayoutKeepingPin can compare the new layout with it. The
  // old area is invalidated before the fields change.
  const RCT before = p->pinRect[0];
  display::InvalidatePart(win, *p);
  p->setting2 = d.low;
  p->multiplier = d.high;
  p->setting = mid;
  p->direction = d.direction;
  p->choice2 = d.mode;
  // A wide bar is stored with a negative size, as Wide and Size read it.
  p->choice = d.wide ? -d.size : d.size;
  display::RelayoutKeepingPin(win, *p, before, LayoutPin, ComputeRects);
  return 1;
}
