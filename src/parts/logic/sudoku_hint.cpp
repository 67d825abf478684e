/*
 * Puts the Sudoku Hint part on the canvas and evaluates it: one input terminal below a rounded
 * body and four outputs stacked down its right side, labelled Row, Column, Hint and Type. Draw,
 * Outline and HitTest each recompute the body and bounding rectangles through SetRects first, so
 * the geometry follows the part's current position. Propagate takes the input array id, passes it
 * to SudokuHintOp, and writes the four results to terminals 1–4, or -1 on each when the input has
 * no value or the op fails. Registration bundles these callbacks into one logic-family row.
 */
#include "parts/logic/sudoku_hint.h"

#include <cmath>
#include <cstdio>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "media/sudoku_hint.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/terminals.h"

namespace {

constexpr int kOk = 12, kCancel = 13, kDelete = 14;
constexpr COLOR kHintColor = XvtMakeColor(0xDD, 0x55, 0xFF);
const char* const kLabels[4] = {"Row", "Column", "Hint", "Type"};

XVT_RES_WINDOW(8171, "Sudoku Hint", Button(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete"));

void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  // The bounds reach past the body to enclose the pins: the input pin ends at y + 52 (bounds
  // bottom y + 53), and the output pins end at x + 45 (bounds right x + 46).
  p.bodyRect = RCT{y - 47, x - 35, y + 42, x + 35};
  p.boundsRect = RCT{y - 48, x - 36, y + 53, x + 46};
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  // The data pointer is the int result that SudokuHintDialog hands to PartRunDialog; events
  // arriving while no data is attached are ignored.
  if (auto* result = static_cast<int*>(xvt_vobj_get_data(dlg)))
    DialogButtonsEvent(dlg, ev, kOk, kCancel, kDelete, result);
  return 0;
}

}  // namespace

void SudokuHintCreate(WINDOW win) { SudokuHintAddPart(win, "Sudoku Hint ", true); }

void SudokuHintAddPart(WINDOW win, const char* name, bool place) {
  Workspace* ws = PartWorkspaceOf(win);
  const int n = display::AppendPart(win);
  // If either the workspace or the append fails, the function returns before any field is written.
  if (!ws || n < 0) return;
  Part& p = ws->parts[n];
  p.type = SUDOKUHINT_TYPE;
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.pointCount = 1;
  p.terminalCount = 5;
  p.term[0].isInput = 1;
  for (int k = 1; k < 5; ++k) p.term[k].isOutput = 1;
  // With place set, the part enters interactive placement. Otherwise it is counted into the
  // workspace at once and the link structure is flagged as changed.
  if (place) {
    display::BeginPlacingAndCount(win);
  } else {
    ++ws->partCount;
    NotePartLinksChanged();
  }
}

void SudokuHintLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->pinRect[0] = RCT{y + 42, x - 5, y + 52, x + 5};
  for (int k = 1; k < 5; ++k) {
    // The outputs are spaced 16 pixels apart: pin 1 starts at y - 24 and pin 4 at y + 24.
    const int top = y - 24 + 16 * (k - 1);
    p->pinRect[k] = RCT{top, x + 35, top + 10, x + 45};
  }
}

void SudokuHintDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  SudokuHintLayout(win, i);
  // The body is drawn in the hint colour once any evaluation has run, and in the unused colour
  // before that.
  PartSetTools(win, PartPenWidth(*p), p->hasValue ? kHintColor : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartSetTools(win, PartPenWidth(*p), TerminalColor);
  DrawOutputTerminal(win, &p->pinRect[0], p->hasValue != 0);
  for (int k = 1; k < 5; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DRAW_CTOOLS ct;
  xvt_dwin_get_draw_ctools(win, &ct);
  ct.opaque_text = false;
  xvt_dwin_set_draw_ctools(win, &ct);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  display::DrawCentredText(win, x, p->bodyRect.top + 16, "Sudoku");
  for (int k = 1; k < 5; ++k) {
    const RCT& r = p->pinRect[k];
    // Each label is right-aligned to end 4 pixels left of its pin, with its baseline on the pin's
    // bottom edge.
    xvt_dwin_draw_text(win, r.left - 4 - xvt_dwin_get_text_width(win, kLabels[k - 1], -1), r.bottom, kLabels[k - 1],
                       -1);
  }
  PartRestoreTools(win);
}

void SudokuHintOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  SudokuHintLayout(win, i);
  DrawOutputTerminal(win, &p->pinRect[0], false);
  for (int k = 1; k < 5; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
}

int SudokuHintHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

int SudokuHintDialog(WINDOW win, int i) {
  if (!PartOfWindow(win, i)) return 0;
  // The result starts as Cancel, so a dialog closed without pressing a button reports no change.
  int result = kCancel;
  PartRunDialog(8171, DialogHandler, &result);
  if (result == kDelete) DeletePart(win, i);
  return result != kCancel;
}

void SudokuHintPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // -1 on every output stands for "no hint", and it is also the value used when the input is
  // missing or the op fails.
  double results[4] = {-1.0, -1.0, -1.0, -1.0};
  // Array ids are whole numbers.
  if (!GetInputValue(parts, i, 0) || !SudokuHintOp(std::trunc(p.term[0].value), results))
    for (double& r : results) r = -1.0;
  // results[0..3] go to terminals 1..4, because terminal 0 is the input.
  for (int k = 0; k < 4; ++k) p.term[k + 1].value = results[k];
  // Every evaluation publishes.
  OutputsChanged(parts, i);
  // hasValue is set even when all outputs are -1, so the body keeps the hint colour after any
  // evaluation.
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

void RegisterSudokuHintPart() {
  // The row is static because the family registry keeps its address.
  static const PartClass row = [] {
    PartClass c = LogicRow(SudokuHintDraw, SudokuHintLayout, SudokuHintDialog, SudokuHintOutline,
                           [](WINDOW win, int) { SudokuHintCreate(win); }, SudokuHintHitTest, SudokuHintPropagate);
    c.button = 677;
    c.commands[0] = 2218;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{SUDOKUHINT_TYPE, &row}};
  RegisterPartFamily(rows);
}
