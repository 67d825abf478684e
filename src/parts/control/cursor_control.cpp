#include "parts/control/cursor_control.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "parts/control/synthetic_input.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/value_colors.h"

namespace {

constexpr int kX = 0, kY = 1, kClock = 2;
constexpr int kOk = 1, kCancel = 2, kDelete = 3, kClicks = 5, kText = 11;
constexpr COLOR kIdle = 0x00EEEEEEu;
constexpr const char* kPinNames[3] = {"X", "Y", "Clock"};

XVT_RES_WINDOW(CURSORCONTROL_DIALOG, "Cursor Control Settings", Text(4, "Mouse Clicks:"), Edit(kClicks).W(80),
               Text(10, "Type Text:"), Edit(kText).W(240), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

struct CursorDialogRecord {
  int clicks;
  char text[SYNTHETIC_TEXT_MAX];
  bool filling;
  int result;
};

int32_t CursorDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<CursorDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    r->filling = true;
    char text[24];
    PartFormat(text, sizeof text, "%d", r->clicks);
    DialogSetText(dlg, kClicks, text);
    DialogSetText(dlg, kText, r->text);
    r->filling = false;
    return 0;
  }
  if (ev->type == E_CONTROL && !r->filling) {
    switch (ev->v.ctl.id) {
      case kClicks: {
        int32_t n = r->clicks;
        if (DialogWholeNumberField(dlg, kClicks, &n)) r->clicks = n;
        return 0;
      }
      case kText: DialogGetText(dlg, kText, r->text, sizeof r->text); return 0;
      case kDelete: DialogEnd(dlg, &r->result, kDelete); return 0;
      default: break;
    }
  }
  if (DialogRefusesNumbers(dlg, ev, kOk, {{kClicks, true}})) return 0;
  DialogCommonEvent(dlg, ev, kOk, kCancel, &r->result);
  return 0;
}

void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 30, x - 80, y + 30, x + 80};
  p.boundsRect = RCT{y - 31, x - 91, y + 31, x + 81};
}

}  // namespace

void CursorControlCreate(WINDOW win, int) {
  const int n = PartAppend(win, CURSORCONTROL_TYPE, "Cursor Control ");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.choice = 2;
  p.terminalCount = 3;
  for (int k = kX; k <= kClock; ++k) p.term[k].isInput = 1;
  PartFinishCreate(win);
}

void CursorControlLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  for (int k = kX; k <= kClock; ++k) {
    const int top = y - 21 + 16 * k;
    p->pinRect[k] = RCT{top, x - 90, top + 10, x - 80};
  }
}

void CursorControlDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  const COLOR ready = p->term[kY].value > 2.0 ? ValueToColor(p->term[kClock].value) : kIdle;
  PartSetTools(win, pen, PartFillColor(*p, ready));
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 10, 10);
  CursorControlLayout(win, i);
  PartDrawTerminals(win, *p, 3, pen);
  PartRestoreTools(win);
  const int left = p->bodyRect.left, top = p->bodyRect.top;
  xvt_dwin_draw_text(win, left + 35, top + 16, "Cursor Control", -1);
  char line[80];
  PartFormat(line, sizeof line, "%d Clicks", p->choice);
  xvt_dwin_draw_text(win, left + 50, top + 32, line, -1);
  if (p->text2[0]) {
    PartFormat(line, sizeof line, "\"%s\"", p->text2);
    xvt_dwin_draw_text(win, left + 50, top + 48, line, -1);
  }
  for (int k = kX; k <= kClock; ++k) xvt_dwin_draw_text(win, left + 2, p->pinRect[k].bottom, kPinNames[k], -1);
}

void CursorControlOutline(WINDOW win, int i) { ControlRoundOutline(win, i, SetRects, CursorControlLayout, 10); }

int CursorControlHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

void CursorControlPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const bool old = p.term[kClock].value > 2.0;
  for (int k = kX; k <= kClock; ++k) {
    // An unconnected input ends the evaluation: the rest is not even read.
    if (!p.term[k].driven) return;
    const Part& d = parts[p.term[k].driverPart];
    p.term[k].value = d.hasValue ? d.term[p.term[k].driverPin].value : 0.0;
  }
  const bool now = p.term[kClock].value > 2.0;
  if (now == old && p.hasValue) return;
  const bool had = p.hasValue != 0;
  p.hasValue = 1;
  if (!had) PartInvalidate(win, p);
  if (now) {
    const std::string text(p.text2, strnlen(p.text2, sizeof p.text2));
    SendSyntheticInput(SaturateToInt32(p.term[kX].value), SaturateToInt32(p.term[kY].value), p.choice, 0, text.c_str());
  }
}

int CursorControlDialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  CursorDialogRecord r{};
  r.clicks = p->choice;
  // A stored text of 50 characters or more shows as an empty field.
  const size_t length = strnlen(p->text2, sizeof p->text2);
  if (length < SYNTHETIC_TEXT_MAX) std::memcpy(r.text, p->text2, length);
  r.result = kCancel;
  PartRunDialog(CURSORCONTROL_DIALOG, CursorDialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    DeletePart(win, i);
    return 1;
  }
  PartErase(win, i);
  p->choice = r.clicks;
  std::snprintf(p->text2, sizeof p->text2, "%s", r.text);
  PartRedraw(win, i);
  return 1;
}

void RegisterCursorControlPart() {
  static const PartClass row = [] {
    PartClass c;
    c.Create = CursorControlCreate;
    c.Draw = CursorControlDraw;
    c.Layout = CursorControlLayout;
    c.Dialog = CursorControlDialog;
    c.Outline = CursorControlOutline;
    c.HitTest = CursorControlHitTest;
    c.Propagate = CursorControlPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{CURSORCONTROL_TYPE, &row}};
  RegisterPartFamily(rows);
}
