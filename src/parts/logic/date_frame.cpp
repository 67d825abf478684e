/*
 * Frame shared by Compress Date, Expand Date and Date To Text, each of which passes its own
 * DateFrameRow. AddPart sets the terminals from the row and reads the part's base year from the
 * row's settings key. Draw, Outline and HitTest all recompute the body rectangles from the part's
 * current position before using them. Layout places the left and right terminal columns against
 * the body's edges. The dialog writes the chosen base year both to the part's choice and to the
 * settings used for new parts. DateFrameJulianDay applies that choice to a value.
 */
#include "parts/logic/date_frame.h"

#include <cstring>

#include "arrays/array_shape.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "parts/logic/date_parts.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/settings.h"
#include "support/terminals.h"

namespace {

// Control ids shared by all three date dialogs below.
constexpr int kOk = 12, kCancel = 13, kDelete = 14, kLabel = 15, kList = 16;
constexpr COLOR kDateColor = XvtMakeColor(0xDD, 0x55, 0xFF);
// Both tables are indexed by BaseYear: 0 is 4712 BC and 1 is 2000 AD.
const char* const kBaseNames[2] = {"4712 BC", "2000 AD"};
const char* const kBaseTexts[2] = {"(4712 BC)", "(2000 AD)"};

XVT_RES_WINDOW(8472, "Compress Date", Text(kLabel, "Base Year:"), ListButton(kList).W(100), Button(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));
XVT_RES_WINDOW(8574, "Expand Date", Text(kLabel, "Base Year:"), ListButton(kList).W(100), Button(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));
XVT_RES_WINDOW(8074, "Date To Text", Text(kLabel, "Base Year:"), ListButton(kList).W(100), Button(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// Any choice other than 1 counts as base 0, so an unexpected stored value is treated as 4712 BC.
int BaseYear(const Part& p) { return p.choice == 1 ? 1 : 0; }

// The body is 140 by 80 around point 0. The bounds reach 81 pixels to each side so they cover the
// terminal columns, which sit from x-80 to x-70 and from x+70 to x+80.
void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  p.bodyRect = RCT{y - 40, x - 70, y + 40, x + 70};
  p.boundsRect = RCT{y - 41, x - 81, y + 41, x + 81};
}

// A column of n terminals at left (x0) or right; one sits on the centre line.
void LayColumn(Part& p, const int* pins, int n, int x0, int y) {
  for (int k = 0; k < n; ++k) {
    // A single terminal is centred on y. Otherwise the tops step by 16 from y-16, so three
    // terminals sit at y-16, y and y+16. The row arrays hold at most three terminals.
    const int top = n == 1 ? y - 5 : y - 16 + 16 * k;
    p.pinRect[pins[k]] = RCT{top, x0, top + 10, x0 + 10};
  }
}

// base is the selected list row (0 or 1). result is the button id and starts at kCancel, so the
// part is left unchanged unless another button id is recorded.
struct DialogState {
  int base;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<DialogState*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  if (ev->type == E_CREATE) {
    // The list opens on the part's current base year.
    display::FillList(dlg, kList, kBaseNames, 2, d->base);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == kList) {
    const int sel = display::ListSelection(dlg, kList);
    // A negative selection, meaning no row is chosen, leaves the base unchanged.
    if (sel >= 0) d->base = sel;
  }
  // The button check runs on every event, after the list handling.
  DialogButtonsEvent(dlg, ev, kOk, kCancel, kDelete, &d->result);
  return 0;
}

}  // namespace

// With base 2000 AD the input counts days from J2000, so an input of 0 becomes 2451545. With base
// 4712 BC the input is returned as it is.
double DateFrameJulianDay(const Part& p, double input) { return BaseYear(p) == 1 ? input + DATE_J2000 : input; }

void DateFrameAddPart(const DateFrameRow& row, WINDOW win, const char* name, bool place) {
  Workspace* ws = PartWorkspaceOf(win);
  const int n = display::AppendPart(win);
  // Nothing is set up if the window has no workspace or the append failed.
  if (!ws || n < 0) return;
  Part& p = ws->parts[n];
  p.type = row.type;
  p.version = row.version;
  std::snprintf(p.name, sizeof p.name, "%s", name);
  // The new part appears 100 pixels right of and 150 pixels below the current scroll position.
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.pointCount = 1;
  // The base year comes from the last dialog choice saved under this row's key, and defaults to 0.
  p.choice = SettingsGetInt(row.settingsKey, 0);
  p.terminalCount = row.terminals;
  p.inputCount = row.inputs;
  for (int k = 0; k < row.leftCount; ++k) {
    p.term[row.left[k]].isInput = 1;
    p.term[row.left[k]].value = 0.0;
  }
  for (int k = 0; k < row.rightCount; ++k) {
    p.term[row.right[k]].isOutput = 1;
    p.held[row.right[k]] = 0.0;
  }
  // When place is true the user positions the part with the mouse. Otherwise the part is counted
  // at once and the links are marked as changed.
  if (place) {
    display::BeginPlacingAndCount(win);
  } else {
    ++ws->partCount;
    NotePartLinksChanged();
  }
}

void DateFrameLayout(const DateFrameRow& row, WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The columns are 10 pixels wide, so the left column ends at the body's left edge x-70 and the
  // right column starts at its right edge x+70.
  LayColumn(*p, row.left, row.leftCount, x - 80, y);
  LayColumn(*p, row.right, row.rightCount, x + 70, y);
}

void DateFrameDraw(const DateFrameRow& row, WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  // The rectangles are recomputed before the clip test because the part may have moved since it
  // was last drawn.
  SetRects(win, *p);
  PreparePartNameLabel(win, p);
  if (!PartClipMeets(clip, p->boundsRect)) return;
  if (!PartBeginDraw(win, p, clip)) return;
  DateFrameLayout(row, win, i);
  COLOR fill = UnusedPartColor;
  // The body stays the unused colour until the part has a value. It then takes the fixed date
  // colour, or the colour of the output array for Date To Text.
  if (p->hasValue) {
    const int out = row.right[0];
    fill = row.textArray ? static_cast<COLOR>(ArrayColor(p->term[out].value)) : kDateColor;
  }
  PartSetTools(win, PartPenWidth(*p), fill);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartDrawTerminals(win, *p, p->terminalCount, PartPenWidth(*p));
  PartSetTools(win, 1, COLOR_WHITE);
  DRAW_CTOOLS ct;
  xvt_dwin_get_draw_ctools(win, &ct);
  ct.opaque_text = false;
  xvt_dwin_set_draw_ctools(win, &ct);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const char* title = PartDisplayName(row.type, p->name);
  display::DrawCentredText(win, x, y - 24, title);
  const char* base = kBaseTexts[BaseYear(*p)];
  for (int k = 0; k < row.leftCount; ++k) {
    const RCT& r = p->pinRect[row.left[k]];
    // A terminal with no text (nullptr) gets no label, as with Date To Text's output.
    if (!row.leftText[k]) continue;
    xvt_dwin_draw_text(win, r.right + 4, r.bottom, row.leftText[k], -1);
    if (std::strcmp(row.leftText[k], "Julian Day") == 0) xvt_dwin_draw_text(win, r.right + 4, r.bottom + 15, base, -1);
  }
  for (int k = 0; k < row.rightCount; ++k) {
    const RCT& r = p->pinRect[row.right[k]];
    if (!row.rightText[k]) continue;
    const char* t = row.rightText[k];
    // Labels on the right are right-aligned to end 4 pixels left of their terminal.
    xvt_dwin_draw_text(win, r.left - 4 - xvt_dwin_get_text_width(win, t, -1), r.bottom, t, -1);
    if (std::strcmp(t, "Julian Day") == 0)
      xvt_dwin_draw_text(win, r.left - 4 - xvt_dwin_get_text_width(win, base, -1), r.bottom + 15, base, -1);
  }
  PartRestoreTools(win);
}

void DateFrameOutline(const DateFrameRow& row, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  DateFrameLayout(row, win, i);
  PartOutlineTerminals(win, *p, p->terminalCount);
}

int DateFrameHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  // Only the body responds to a click; the terminals outside it do not.
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

int DateFrameDialog(const DateFrameRow& row, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  DialogState d{BaseYear(*p), kCancel};
  PartRunDialog(row.dialogId, DialogHandler, &d);
  // Returns 0 for Cancel, and 1 once the part has been deleted or changed.
  if (d.result == kCancel) return 0;
  if (d.result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  // The choice is saved as the default for new parts of this type.
  SettingsSetInt(row.settingsKey, d.base);
  SettingsSave();
  // The part is erased before its choice changes and redrawn afterwards, so the old base-year text
  // does not stay on screen.
  PartErase(win, i);
  p->choice = d.base;
  PartRedraw(win, i);
  return 1;
}
