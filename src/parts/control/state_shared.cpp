/*
 * Holds the dialog buttons shared by the state parts, and the body, pin, drawing and group dialog
 * of Any State and State Name. A watcher is a rounded 130 by 50 body centred on its anchor point,
 * with one output pin just right of it. SetRects and WatcherLayout derive every rectangle from
 * that point, so drawing, outlining and hit testing agree. WatcherDialog copies the part's kind
 * and group into a WatcherRecord and runs the dialog, with Handler updating the record as controls
 * change. It writes the record back only when OK ends the dialog.
 */
#include "parts/control/state_shared.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/parts_array.h"
#include "parts/control/control_common.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/terminals.h"

namespace {

constexpr int kKindList = 16, kGroupEdit = 36;

// kinds is null when the dialog has no kind list. result holds the id of the button that ended the
// dialog.
struct WatcherRecord {
  const char* const* kinds;
  int kindCount;
  int kind;
  char group[PART_TEXT_SIZE];
  bool existing;
  int result;
};

// boundsRect reaches 11 pixels past the body's right edge, to x + 76, so it covers the pin at x +
// 65 .. x + 75.
void SetRects(Part& p, int x, int y) {
  p.bodyRect = RCT{y - 25, x - 65, y + 25, x + 65};
  p.boundsRect = RCT{y - 26, x - 66, y + 26, x + 76};
}

int32_t Handler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<WatcherRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  if (ev->type == E_CREATE) {
    if (r->kinds) display::FillList(dlg, kKindList, r->kinds, r->kindCount, r->kind);
    DialogSetText(dlg, kGroupEdit, r->group);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, STATE_DIALOG_DELETE), r->existing);
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kKindList) {
    const int sel = display::ListSelection(dlg, kKindList);
    // A selection outside the list leaves the previous kind.
    if (sel >= 0 && sel < r->kindCount) r->kind = sel;
    return 0;
  }
  if (ev->type == E_CONTROL && ev->v.ctl.id == kGroupEdit) {
    // The group is re-read on every edit, so the record already holds the final text when OK is
    // pressed.
    DialogGetText(dlg, kGroupEdit, r->group, sizeof r->group);
    return 0;
  }
  StateDialogButtons(dlg, ev, &r->result);
  return 0;
}

}  // namespace

// Closing the window counts as Cancel.
bool StateDialogButtons(WINDOW dlg, const EVENT* ev, int* result) {
  if (ev->type == E_CONTROL &&
      (ev->v.ctl.id == STATE_DIALOG_OK || ev->v.ctl.id == STATE_DIALOG_CANCEL || ev->v.ctl.id == STATE_DIALOG_DELETE)) {
    DialogEnd(dlg, result, ev->v.ctl.id);
    return true;
  }
  if (ev->type == E_CLOSE) {
    DialogEnd(dlg, result, STATE_DIALOG_CANCEL);
    return true;
  }
  return false;
}

void WatcherLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) p->pinRect[0] = RCT{y - 5, x + 65, y + 5, x + 75};
}

void WatcherDraw(WINDOW win, int i, const RCT* clip, const char* title, COLOR fill) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  SetRects(*p, x, y);
  if (!PartBeginDraw(win, p, clip)) return;
  WatcherLayout(win, i);
  const int pen = PartPenWidth(*p);
  // The body is filled only while the part has a value; otherwise it takes the unused-part colour.
  PartSetTools(win, pen, p->hasValue ? fill : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartDrawTerminals(win, *p, 1, pen);
  PartRestoreTools(win);
  display::DrawCentredText(win, x, y - 10, title);
  std::string group = p->text2;
  // The group name is cut to the length FitTextLength allows for 122 pixels.
  group.resize(static_cast<size_t>(FitTextLength(win, 122, p->text2)));
  display::DrawCentredText(win, x, y + 10, group.c_str());
}

void WatcherOutline(WINDOW win, int i) {
  ControlRoundOutline(win, i, SetRects, WatcherLayout, 21);
}

int WatcherHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

int WatcherDialog(WINDOW win, int i, int32_t resource, const char* const* kinds, int kindCount, int* kind,
                  char* group, int groupSize) {
  // i = -1 asks for a new part. An index with no part behaves as Cancel.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  WatcherRecord r{};
  r.kinds = kinds;
  r.kindCount = kindCount;
  // With kindCount 0 the upper bound becomes 0, so kind is 0.
  r.kind = std::clamp(p ? p->choice : *kind, 0, std::max(kindCount - 1, 0));
  std::snprintf(r.group, sizeof r.group, "%s", p ? p->text2 : "");
  r.existing = p != nullptr;
  r.result = STATE_DIALOG_CANCEL;
  PartRunDialog(resource, Handler, &r);
  if (r.result == STATE_DIALOG_CANCEL) return 0;
  if (r.result == STATE_DIALOG_DELETE) {
    if (p) DeletePart(win, i);
    return 1;
  }
  *kind = r.kind;
  std::snprintf(group, static_cast<size_t>(groupSize), "%s", r.group);
  if (!p) return 2;
  PartErase(win, i);
  // choice changes only when the dialog shows a kind list.
  if (kinds) p->choice = r.kind;
  std::snprintf(p->text2, sizeof p->text2, "%s", r.group);
  PartRedraw(win, i);
  return 1;
}

// The new part sits 50 pixels right of and below the place PartAppend gives it. It has a single
// output terminal.
void WatcherAdd(WINDOW win, int type, const char* groupText, int kind) {
  const int n = PartAppend(win, type, "");
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", groupText);
  p.x[0] += 50;
  p.y[0] += 50;
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  p.choice = kind;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}
