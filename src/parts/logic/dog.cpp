/*
 * Implements the Dog part, which passes on its input or, while the input has no value, its start
 * value. The start value is stored in setting, and choice turns on a one-step delay. DogPropagate
 * reads through DogInput. With the delay on, it sends out held[kOut], the value read by the
 * previous evaluation, and stores the current one in its place. DogResetAll sets each Dog's output
 * straight from DogInput. DogTick simply reruns DogPropagate, so a delayed Dog lags by one
 * evaluation.
 */
#include <cstring>

#include "core/part_dialog.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/logic/derivative_dog.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

// kIn and kOut are terminal indexes; kValue and kDelay are dialog control ids.
constexpr int kIn = 0, kOut = 1, kValue = 5, kDelay = 7;

XVT_RES_WINDOW(5295, "Dog Settings", Text(4, "Default Value:"), Edit(kValue), Check(kDelay, "Delay Output"),
               DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

// Mirrors setting and choice while the dialog is open; they are copied back only on OK.
struct DogDialogRecord {
  double value;
  int delay;
  int result;
};

// The body is a rounded rectangle 90 wide and 24 high.
void Body(WINDOW win, int x, int y) {
  const RCT body{y - 12, x - 45, y + 12, x + 45};
  xvt_dwin_draw_roundrect(win, &body, 15, 15);
}

// The input's value, or the start value while it has none.
double DogInput(Part* parts, int i) {
  // When GetInputValue reports a value, the pin's value is used. Otherwise the setting stands in:
  // an unvalued input with setting 1.5 gives 1.5.
  return GetInputValue(parts, i, kIn) ? parts[i].term[kIn].value : parts[i].setting;
}

int32_t DogDialogHandler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<DogDialogRecord*>(xvt_vobj_get_data(win));
  // The number check runs before any other handling, and an event it refuses goes no further.
  if (!r || DialogRefusesNumbers(win, ev, PART_DIALOG_OK, {{kValue, false}})) return 0;
  if (ev->type == E_CREATE) {
    char text[40];
    // On creation the edit field shows the start value in %g form and the checkbox shows the delay
    // flag.
    PartFormat(text, sizeof text, "%g", r->value);
    DialogSetText(win, kValue, text);
    xvt_ctl_set_checked(xvt_win_get_ctl(win, kDelay), r->delay != 0);
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kValue) {
    // Edits to the field are parsed into the record's value as they happen.
    DialogNumberField(win, kValue, &r->value);
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kDelay) {
    // The checkbox flag is toggled by hand and the box is then set to match it.
    r->delay = !r->delay;
    xvt_ctl_set_checked(xvt_win_get_ctl(win, kDelay), r->delay != 0);
    return 0;
  }
  PartDialogButtonEvent(win, ev, &r->result);
  return 0;
}

}  // namespace

void DogCreate(WINDOW win) {
  const int n = PartAppend(win, DOG_TYPE, "Dog ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.inputCount = 1;
  p.terminalCount = 2;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  // A new Dog starts with a start value of 0 and the delay off.
  p.setting = 0.0;
  p.choice = 0;
  PartFinishCreate(win);
}

void DogLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  // 10-pixel-square pins sit just outside each end of the body.
  p->pinRect[kIn] = RCT{y - 5, x - 55, y + 5, x - 45};
  p->pinRect[kOut] = RCT{y - 5, x + 45, y + 5, x + 55};
  p->bodyRect = RCT{y - 12, x - 45, y + 12, x + 45};
}

void DogDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  p->bodyRect = RCT{y - 12, x - 45, y + 12, x + 45};
  p->boundsRect = RCT{y - 13, x - 56, y + 13, x + 56};
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, PartFillColor(*p, LogicColor(false, p->term[kOut].value)));
  Body(win, x, y);
  char text[64];
  // The label shows the start value, with " DELAY" added when the delay is on.
  PartFormat(text, sizeof text, p->choice ? "%g DELAY" : "%g", p->setting);
  int n = static_cast<int>(std::strlen(text));
  while (n > 0 && xvt_dwin_get_text_width(win, text, n) >= 86) --n;
  // Characters are dropped from the end until the text is narrower than 86 pixels, which fits
  // inside the 90-wide body; the text is then centred.
  const int w = xvt_dwin_get_text_width(win, text, n);
  xvt_dwin_draw_text(win, x - w / 2, y + 5, text, n);
  DogLayout(win, i);
  PartDrawTerminals(win, *p, 2, pen);
  PartRestoreTools(win);
}

void DogOutline(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  Body(win, x, y);
  DogLayout(win, i);
  PartOutlineTerminals(win, *p, 2);
}

// Only the body counts as a hit, not the pins.
int DogHitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  if (!PartAt(win, i, &x, &y)) return 0;
  const RCT body{y - 12, x - 45, y + 12, x + 45};
  return xvt_rect_has_point(&body, pt) ? 1 : 0;
}

int DogDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  DogDialogRecord r{p->setting, p->choice, PART_DIALOG_CANCEL};
  const int result = PartRunSettingsDialog(win, i, 5295, DogDialogHandler, &r, &r.result);
  // Cancel and other results return 0; Delete returns 1 without changing the part here.
  if (result != PART_DIALOG_OK) return result == PART_DIALOG_DELETE ? 1 : 0;
  PartErase(win, i);
  p->setting = r.value;
  p->choice = r.delay ? 1 : 0;
  PartRedraw(win, i);
  return 1;
}

void DogResetAll(WINDOW win, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, DOG_TYPE))
    PartSetOutput(win, parts, count, i, kOut, DogInput(parts, i));
}

void DogPropagate(WINDOW win, Part* parts, int count, int i) {
  const double v = DogInput(parts, i);
  Part& p = parts[i];
  double out = v;
  // Example with the delay on: evaluations reading 1, 2, 3 output the old held value, then 1, then
  // 2.
  if (p.choice) {
    // Each evaluation gives what the one before it read.
    out = p.held[kOut];
    p.held[kOut] = v;
  }
  PartSetOutput(win, parts, count, i, kOut, out);
}

// dt is ignored; each tick is one evaluation.
void DogTick(WINDOW win, Workspace*, Part* parts, int count, int i, double) {
  DogPropagate(win, parts, count, i);
}
