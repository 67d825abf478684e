/*
 * Draws, lays out, hit-tests and edits two circular "Segment" parts that differ only in their
 * SequenceRow: part type, dialog id, label word, and whether the single output is an arrow above
 * the circle or a small oval to its right. Each public function passes kIndex or kPosition to one
 * shared routine, and RegisterIcSequenceParts wraps those functions into PartClass records marked
 * as sources that publish on each tick. Body and bounds rectangles are recomputed from the part's
 * current window point, so SetRects runs before every clip test or hit test. Publish settles
 * downstream parts only when output 0 has changed.
 */
#include "parts/control/ic_sequence.h"

#include <cstdio>

#include "core/part_dialog.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

XVT_RES_WINDOW(7046, "Sequence Index Settings", DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
               Button(PART_DIALOG_DELETE, "Delete"));
XVT_RES_WINDOW(7006, "Sequence Position Settings", DefButton(PART_DIALOG_OK, "OK"),
               Button(PART_DIALOG_CANCEL, "Cancel"), Button(PART_DIALOG_DELETE, "Delete"));

// Every difference between the two kinds comes from these fields, so a new variant needs only a
// new row.
struct SequenceRow {
  int type;
  int dialogId;
  const char* word;  // under "Segment"
  int wordX;         // its offset from the centre
  bool pinAbove;     // Position: the output above the circle, drawn as an arrow
};
const SequenceRow kIndex{SEQUENCEINDEX_TYPE, 7046, "Index", -15, false};
const SequenceRow kPosition{SEQUENCEPOS_TYPE, 7006, "Position", -22, true};

// Any choice2 other than 0 gives the large 30 px radius, and Create sets choice2 to 2, so new
// parts start large.
int Radius(const Part& p) { return p.choice2 == 0 ? 15 : 30; }

void SetRects(const SequenceRow& row, WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  const int r = Radius(p);
  p.bodyRect = RCT{y - r, x - r, y + r, x + r};
  // The bounds keep a 1 px margin around the circle plus 10 px more on the pin side. For example,
  // Position with r = 30 at (100,100) gets top 59, left 69, bottom 131, right 131.
  p.boundsRect = row.pinAbove ? RCT{y - r - 11, x - r - 1, y + r + 1, x + r + 1}
                              : RCT{y - r - 1, x - r - 1, y + r + 1, x + r + 11};
}

// Counts the parts of this type before appending, so the new part is not counted itself: with two
// Index parts present the new one is named "3".
void Create(const SequenceRow& row, WINDOW win) {
  Workspace* ws = PartWorkspaceOf(win);
  if (!ws) return;
  int before = 0;
  for (int k = 0; k < ws->partCount; ++k)
    if (ws->parts[k].type == row.type) ++before;
  char name[16];
  std::snprintf(name, sizeof name, "%d", before + 1);
  const int n = PartAppend(win, row.type, name);
  if (n < 0) return;
  Part& p = ws->parts[n];
  // One output terminal; the sequencer writes its value, and Publish passes it on.
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  p.direction = 3;
  p.choice2 = 2;
  PartFinishCreate(win);
}

void Layout(const SequenceRow& row, WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int r = Radius(*p);
  // Position's pin is a 10 px square 30 to 40 px above the centre whatever the radius, while
  // Index's pin starts at the circle's right edge and so follows the radius.
  p->pinRect[0] = row.pinAbove ? RCT{y - 40, x - 5, y - 30, x + 5} : RCT{y - 5, x + r, y + 5, x + r + 10};
}

void DrawPin(const SequenceRow& row, WINDOW win, const Part& p, bool lit) {
  if (row.pinAbove)
    DrawOutputTerminal(win, &p.pinRect[0], lit);
  else
    xvt_dwin_draw_oval(win, &p.pinRect[0]);
}

// SetRects must come first because the clip test reads boundsRect. The body is tinted by the
// output value only once the part has a value, and otherwise uses UnusedPartColor.
void Draw(const SequenceRow& row, WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(row, win, *p);
  if (!PartClipMeets(clip, p->boundsRect)) return;
  PartSetTools(win, PartPenWidth(*p), p->hasValue ? ValueToColor(p->term[0].value) : UnusedPartColor);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  DRAW_CTOOLS ct;
  xvt_dwin_get_draw_ctools(win, &ct);
  // Transparent text keeps the two labels from filling boxes over the circle's outline.
  ct.opaque_text = false;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_text(win, x - 26, y - 2, "Segment", -1);
  xvt_dwin_draw_text(win, x + row.wordX, y + 15, row.word, -1);
  // Refreshes pinRect from the current position before the pin is drawn, so a moved part draws its
  // pin in the right place.
  Layout(row, win, i);
  PartSetTools(win, PartPenWidth(*p), TerminalColor);
  DrawPin(row, win, *p, p->hasValue != 0);
  PartRestoreTools(win);
}

void Outline(const SequenceRow& row, WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(row, win, *p);
  xvt_dwin_draw_oval(win, &p->bodyRect);
  Layout(row, win, i);
  DrawPin(row, win, *p, false);
}

// A point must lie in the body rectangle and within the radius, so the rectangle's corners outside
// the circle do not count as hits.
int HitTest(const SequenceRow& row, WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(row, win, *p);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  return xvt_rect_has_point(&p->bodyRect, pt) && !OutsideRadius(x, y, Radius(*p), pt) ? 1 : 0;
}

// The dialog's data is the int result; button events are passed on only while that pointer is set.
int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  if (auto* result = static_cast<int*>(xvt_vobj_get_data(dlg))) PartDialogButtonEvent(dlg, ev, result);
  return 0;
}

// OK changes nothing; Delete removes the part.
int Dialog(const SequenceRow& row, WINDOW win, int i) {
  if (!PartOfWindow(win, i)) return 0;
  // Starting at Cancel means a dialog closed without a button press returns 0.
  int result = PART_DIALOG_CANCEL;
  return PartRunSettingsDialog(win, i, row.dialogId, DialogHandler, &result, &result) != PART_DIALOG_CANCEL;
}

// Output 0 is compared with its previous value, so an unchanged sequencer step triggers no
// settling.
void Publish(WINDOW win, Part* parts, int count, int i) {
  if (OutputChanged(parts, i, 0)) SettleAfterChange(win, parts, count, i);
}

}  // namespace

// Thin entry points that bind the shared routines to one row.
void IcSequenceIndexCreate(WINDOW win) { Create(kIndex, win); }
void IcSequenceIndexLayout(WINDOW win, int i) { Layout(kIndex, win, i); }
void IcSequenceIndexDraw(WINDOW win, int i, const RCT* clip) { Draw(kIndex, win, i, clip); }
void IcSequenceIndexOutline(WINDOW win, int i) { Outline(kIndex, win, i); }
int IcSequenceIndexHitTest(WINDOW win, int i, PNT pt) { return HitTest(kIndex, win, i, pt); }
int IcSequenceIndexDialog(WINDOW win, int i) { return Dialog(kIndex, win, i); }
void IcSequenceIndexTickPropagate(WINDOW win, Part* parts, int count, int i) { Publish(win, parts, count, i); }

void IcSequencePositionCreate(WINDOW win) { Create(kPosition, win); }
void IcSequencePositionLayout(WINDOW win, int i) { Layout(kPosition, win, i); }
void IcSequencePositionDraw(WINDOW win, int i, const RCT* clip) { Draw(kPosition, win, i, clip); }
void IcSequencePositionOutline(WINDOW win, int i) { Outline(kPosition, win, i); }
int IcSequencePositionHitTest(WINDOW win, int i, PNT pt) { return HitTest(kPosition, win, i, pt); }
int IcSequencePositionDialog(WINDOW win, int i) { return Dialog(kPosition, win, i); }
void IcSequencePositionTickPropagate(WINDOW win, Part* parts, int count, int i) { Publish(win, parts, count, i); }

// The row lambda takes the PartClass by value, sets the tick-propagation and source fields, and
// returns the copy. The statics are built on the first call, and LogicRow's create slot takes a
// variant that these parts ignore.
void RegisterIcSequenceParts() {
  auto row = [](PartClass c, PartPropagateFn publish, uint32_t button, uint32_t command) {
    c.TickPropagate = publish;
    c.Source = 1;
    c.sourceEval = SourceEval::Propagate;
    c.tickPropagateEval = TickPropagateEval::TickPropagate;
    c.button = button;
    c.commands[0] = command;
    return c;
  };
  static const PartClass index =
      row(LogicRow(IcSequenceIndexDraw, IcSequenceIndexLayout, IcSequenceIndexDialog, IcSequenceIndexOutline,
                   [](WINDOW win, int) { IcSequenceIndexCreate(win); }, IcSequenceIndexHitTest,
                   IcSequenceIndexTickPropagate),
          IcSequenceIndexTickPropagate, 754, 773);
  static const PartClass position =
      row(LogicRow(IcSequencePositionDraw, IcSequencePositionLayout, IcSequencePositionDialog,
                   IcSequencePositionOutline, [](WINDOW win, int) { IcSequencePositionCreate(win); },
                   IcSequencePositionHitTest, IcSequencePositionTickPropagate),
          IcSequencePositionTickPropagate, 755, 774);
  static const PartFamilyEntry rows[] = {{SEQUENCEINDEX_TYPE, &index}, {SEQUENCEPOS_TYPE, &position}};
  RegisterPartFamily(rows);
}
