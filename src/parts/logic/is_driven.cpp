// The IsDriven: 5.0 while its input has a value, 0.0 while it has none, so
// that an integrated circuit can tell whether one of its pins is driven.
#include "core/family_hooks.h"
#include "core/part_dialog.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "parts/logic/route_parts.h"
#include "support/dialog_common.h"
#include "support/value_colors.h"

namespace {

// Pin indices are 0 for the input and 1 for the output.
constexpr int kIn = 0, kOut = 1;

// The dialog has no fields, only OK, Cancel and Delete.
XVT_RES_WINDOW(5205, "IsDriven Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

void Body(WINDOW win, int x, int y) {
  const RCT body{y - 12, x - 45, y + 12, x + 45};
  xvt_dwin_draw_roundrect(win, &body, 15, 15);
}

// The window data is the int result passed in by IsDrivenDialog. Button events are recorded into
// it, and events arriving before it is set are ignored.
int32_t IsDrivenDialogHandler(WINDOW win, EVENT* ev) {
  auto* result = static_cast<int*>(xvt_vobj_get_data(win));
  if (result) PartDialogButtonEvent(win, ev, result);
  return 0;
}

}  // namespace

void IsDrivenCreate(WINDOW win) { IsDrivenAddPart(win, "IsDriven "); }

void IsDrivenAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, ISDRIVEN_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  // There is one input, which is the pin whose driven state is reported.
  p.inputCount = 1;
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  PartFinishCreate(win);
}

void IsDrivenLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->pinRect[kIn] = RCT{y - 5, x - 55, y + 5, x - 45};
  p->pinRect[kOut] = RCT{y - 5, x + 45, y + 5, x + 55};
  p->bodyRect = RCT{y - 12, x - 45, y + 12, x + 45};
}

void IsDrivenDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 12, x - 45, y + 12, x + 45};
  // The bounds reach 1 beyond the pins on each side, which end at x − 55 and x + 55.
  p->boundsRect = RCT{y - 13, x - 56, y + 13, x + 56};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, LogicColor(false, p->term[kOut].value)));
  Body(win, x, y);
  xvt_dwin_draw_text(win, x - 30, y + 5, "IsDriven", -1);
  IsDrivenLayout(win, i);
  // Both terminals are drawn with the body's pen.
  PartDrawTerminals(win, *p, 2, pen);
  PartRestoreTools(win);
}

void IsDrivenOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Body(win, x, y);
  IsDrivenLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

int IsDrivenHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body{y - 12, x - 45, y + 12, x + 45};
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

int IsDrivenDialog(WINDOW win, int i) {
  int result = PART_DIALOG_CANCEL;
  // The same int serves as handler data and as result. Any result but Cancel, including Delete,
  // counts as a change.
  return PartRunSettingsDialog(win, i, 5205, IsDrivenDialogHandler, &result, &result) != PART_DIALOG_CANCEL;
}

void IsDrivenPropagate(WINDOW win, Part* parts, int count, int i) {
  // Unlike most parts, this one always outputs a number. Input with a value gives 5.0, and input
  // without one gives 0.0, never NOVALUE.
  PartSetOutput(win, parts, count, i, kOut, GetInputValue(parts, i, kIn) ? 5.0 : 0.0);
}

void IsDrivenResetAll(WINDOW win, Part* parts, int count) {
  // Each IsDriven is propagated again at reset, so its output reflects whether its input has a
  // value at that moment.
  for (int32_t i : PartsOfType(parts, count, ISDRIVEN_TYPE)) IsDrivenPropagate(win, parts, count, i);
}
