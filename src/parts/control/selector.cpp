/*
 * Implements the Selector part, a switch with 2 to 30 data inputs. SetInputs fixes the terminal
 * layout: Switch at 0, Out at 1, data inputs from 2. SelectorLayout, SelectorDraw, SelectorOutline
 * and SelectorHitTest all take their geometry from the data-input count, which SelectorDataInputs
 * reads back out of terminalCount. SelectorPropagate reads every input and copies the input that
 * SelectorChoice picks to Out; when the Switch carries an array, SelectorArrayOp builds an array
 * instead. The change goes on to dependents only when OutputChanged reports one. SelectorDialog
 * changes the count, saves it as the default for new parts, and re-runs SetInputs and the layout.
 */
#include "parts/control/selector.h"

#include <algorithm>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/choose_ops.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// Terminal indices. Data input d lives at term[kFirstData + d], so the data-input count is
// terminalCount minus 2.
constexpr int kSwitch = 0, kOut = 1, kFirstData = 2;
constexpr int kOk = 12, kCancel = 13, kDelete = 14, kInputs = 16;

XVT_RES_WINDOW(SELECTOR_DIALOG, "Selector", Text(15, "Inputs:"), ListButton(kInputs).W(70), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

// Clamps n to the allowed range, then sizes the part: the Switch plus n data inputs, plus Out.
// With n = 3, inputCount is 4, terminalCount is 5, and the data inputs are terms 2..4. Every data
// value is reset to 0, so a resize forgets the old data values.
void SetInputs(Part& p, int n) {
  n = std::clamp(n, SELECTOR_MIN_INPUTS, SELECTOR_MAX_INPUTS);
  p.inputCount = n + 1;
  p.terminalCount = n + 2;
  p.term[kSwitch].isInput = 1;
  p.term[kOut].isOutput = 1;
  for (int k = kFirstData; k < n + 2; ++k) {
    p.term[k].isInput = 1;
    p.term[k].value = 0.0;
  }
}

// The body grows 16 pixels per data input around y. With 3 inputs, h is 24 and the body runs from
// y-39 to y+34. The bounds reach 11 pixels further left to cover the data pins.
void SetRects(Part& p, int x, int y) {
  const int h = 8 * SelectorDataInputs(p);
  p.bodyRect = RCT{y - h - 15, x - 35, y + h + 10, x + 35};
  p.boundsRect = RCT{y - h - 26, x - 46, y + h + 11, x + 36};
}

}  // namespace

// Any terminalCount yields a count in 2..30, so the geometry and the loops that use it stay in
// range.
int SelectorDataInputs(const Part& p) {
  return std::clamp(p.terminalCount - 2, SELECTOR_MIN_INPUTS, SELECTOR_MAX_INPUTS);
}

// Without a Switch value the first data input is chosen. Otherwise the value is converted with
// saturation and clamped: with n = 3, -4 picks 0 and 99 picks 2.
int SelectorChoice(double switchValue, bool hasValue, int n) {
  if (!hasValue) return 0;
  return std::clamp(SaturateToInt32(switchValue), 0, n - 1);
}

void SelectorCreate(WINDOW win, int) {
  const int n = PartAppend(win, SELECTOR_TYPE, "");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.x[0] += 50;
  p.y[0] += 50;
  // Every terminal from kFirstData up to MAX_TERMINALS is marked as an input before SetInputs
  // applies the default count, which is 3 when SELECTOR_INPUTS is unset.
  for (int k = kFirstData; k < MAX_TERMINALS; ++k) p.term[k].isInput = 1;
  SetInputs(p, SettingsGetInt("SELECTOR_INPUTS", 3));
  PartFinishCreate(win);
}

void SelectorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int n = SelectorDataInputs(*p);
  const int h = 8 * n;
  // The Switch pin sits centred under the body and Out on the right at y. The data pins run down
  // the left edge 16 pixels apart, starting at y-h: with 3 inputs their tops are y-24, y-8 and
  // y+8.
  p->pinRect[kSwitch] = RCT{y + h + 10, x - 5, y + h + 20, x + 5};
  p->pinRect[kOut] = RCT{y - 5, x + 35, y + 5, x + 45};
  for (int d = 0; d < n; ++d) {
    const int top = y - h + 16 * d;
    p->pinRect[kFirstData + d] = RCT{top, x - 45, top + 10, x - 35};
  }
}

void SelectorDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // The rectangles are set before PartBeginDraw, which receives the clip and may end drawing
  // early.
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  SelectorLayout(win, i);
  const int n = SelectorDataInputs(*p);
  const double out = p->term[kOut].value;
  const int pen = PartPenWidth(*p);
  // The body fill follows Out: an array's colour when Out holds an array, otherwise the value's
  // colour.
  PartSetTools(win, pen, PartFillColor(*p, IsArray(out) ? static_cast<COLOR>(ArrayColor(out)) : ValueToColor(out)));
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartRestoreTools(win);
  display::DrawCentredText(win, x, p->bodyRect.top + 16, "Selector");
  display::DrawCentredText(win, x, p->bodyRect.bottom - 4, "Switch");
  const int wOut = xvt_dwin_get_text_width(win, "Out", -1);
  xvt_dwin_draw_text(win, p->pinRect[kOut].left - 4 - wOut, p->pinRect[kOut].bottom, "Out", -1);
  // Tracks the widest data label so the switch arm can start just right of the labels.
  int widest = 0;
  for (int d = 0; d < n; ++d) {
    char number[8];
    PartFormat(number, sizeof number, "%d", d);
    widest = std::max(widest, xvt_dwin_get_text_width(win, number, -1));
    const RCT& r = p->pinRect[kFirstData + d];
    xvt_dwin_draw_text(win, r.right + 4, r.bottom, number, -1);
  }
  PartSetTools(win, 3, COLOR_BLACK);
  // An array on the Switch draws two fixed bars instead of an arm.
  if (IsArray(p->term[kSwitch].value)) {
    static constexpr PNT kLeft[] = {{-9, -8}, {-9, -12}, {9, -12}, {9, -8}};
    static constexpr PNT kRight[] = {{-9, -1}, {-9, 3}, {9, 3}, {9, -1}};
    PartDrawOffsets(win, x, y, kLeft, 4, false);
    PartDrawOffsets(win, x, y, kRight, 4, false);
  } else {
    // Unlike SelectorChoice, this ignores whether the Switch has a value and clamps whatever it
    // holds. yk is the centre of data pin k (its top plus 5). The arm's points are {vertical,
    // horizontal} offsets from the part's centre. The arm runs from past the labels to the centre,
    // then right, stopping 2 pixels before the Out label.
    const int k = std::clamp(SaturateToInt32(p->term[kSwitch].value), 0, n - 1);
    const int yk = y - 8 * n + 16 * k + 5;
    const PNT arm[4] = {{static_cast<int16_t>(yk - y), static_cast<int16_t>(-35 + widest + 6)},
                        {static_cast<int16_t>(yk - y), 0},
                        {0, 0},
                        {0, static_cast<int16_t>(29 - wOut)}};
    PartDrawOffsets(win, x, y, arm, 4, false);
  }
  PartDrawTerminals(win, *p, n + 2, 1);
  PartRestoreTools(win);
}

void SelectorOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, SelectorLayout, 21); }

int SelectorHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

void SelectorPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int n = SelectorDataInputs(p);
  // The Switch is read first; its term value is what SelectorChoice and the array test then use.
  const bool switched = GetInputValue(parts, i, kSwitch) != 0;
  const int k = SelectorChoice(p.term[kSwitch].value, switched, n);
  // Each data input is read so its term holds the current value before one is copied to Out.
  for (int d = 0; d < n; ++d) GetInputValue(parts, i, kFirstData + d);
  // An array Switch always builds its array, from numbers too: the output
  // never keeps what an earlier Switch value chose.
  if (IsArray(p.term[kSwitch].value))
    p.term[kOut].value = SelectorArrayOp(parts, i) ? p.arraySlots[0] : NOVALUE;
  else
    p.term[kOut].value = p.term[kFirstData + k].value;
  // The part is always invalidated for redraw. Dependents are marked and the circuit settled only
  // when Out changed.
  PartInvalidate(win, p);
  if (OutputChanged(parts, i, kOut)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

int SelectorDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  // The list has 29 rows, and row r stands for r + 2 inputs, so sel is converted to and from that
  // row index.
  const ListDialogSpec spec{SELECTOR_DIALOG, kInputs, nullptr, SELECTOR_MIN_INPUTS,
                            SELECTOR_MAX_INPUTS - SELECTOR_MIN_INPUTS + 1, kOk, kCancel, kDelete, true};
  int sel = SelectorDataInputs(*p) - SELECTOR_MIN_INPUTS;
  const int result = RunListDialog(spec, &sel);
  if (result == kCancel) return 0;
  if (result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  // The chosen count becomes the default for new Selectors. The old image is erased before
  // SetInputs changes the size; then the pins are laid out again and the part redrawn, with the
  // data values restarting at 0.
  const int inputs = sel + SELECTOR_MIN_INPUTS;
  SettingsSetInt("SELECTOR_INPUTS", inputs);
  SettingsSave();
  PartErase(win, i);
  SetInputs(*p, inputs);
  SelectorLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

void RegisterSelectorPart() {
  // Built once on first call; the family table keeps its address, so both are static.
  static const PartClass row = [] {
    PartClass c;
    c.Create = SelectorCreate;
    c.Draw = SelectorDraw;
    c.Layout = SelectorLayout;
    c.Dialog = SelectorDialog;
    c.Outline = SelectorOutline;
    c.HitTest = SelectorHitTest;
    c.Propagate = SelectorPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{SELECTOR_TYPE, &row}};
  RegisterPartFamily(rows);
}
