// State Name (type 270): the name of its group's true state as a text
// array, or NOVALUE while the group has none.
#include "arrays/array_shape.h"
#include "arrays/format_text.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/control/state_shared.h"
#include "parts/logic/part_common.h"

namespace {

XVT_RES_WINDOW(STATENAME_DIALOG, "State Name Settings", Text(35, "Group Name:"), Edit(36).W(200),
               DefButton(STATE_DIALOG_OK, "OK"), Button(STATE_DIALOG_CANCEL, "Cancel"),
               Button(STATE_DIALOG_DELETE, "Delete"));

}  // namespace

// Creates the part with kind 0 and the group name as its text2, which StateNameResetAll later
// looks up.
void StateNameAdd(WINDOW win, const char* groupText) { WatcherAdd(win, STATENAME_TYPE, groupText, 0); }

void StateNameLayout(WINDOW win, int i) { WatcherLayout(win, i); }

void StateNameDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  WatcherDraw(win, i, clip, "State Name", static_cast<COLOR>(ArrayColor(p->term[0].value)));
}

void StateNameOutline(WINDOW win, int i) { WatcherOutline(win, i); }
int StateNameHitTest(WINDOW win, int i, PNT pt) { return WatcherHitTest(win, i, pt); }

// No kind list is passed. A result of 2 means a new part was asked for, so it is created with the
// group typed in. Cancel returns 0; OK, Delete and creation return 1.
int StateNameDialog(WINDOW win, int i) {
  int kind = 0;
  char group[PART_TEXT_SIZE] = {};
  const int r = WatcherDialog(win, i, STATENAME_DIALOG, nullptr, 0, &kind, group, sizeof group);
  if (r == 2) StateNameAdd(win, group);
  return r == 0 ? 0 : 1;
}

// At every reset, each State Name asks for the true state of the group in its text2. The name of
// that State Machine part becomes a text array in the part's own slot. The output is NOVALUE when
// the group has no true state or the text cannot be formatted. Dependents settle only when the
// output really changed.
void StateNameResetAll(WINDOW win, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, STATENAME_TYPE)) {
    Part& p = parts[i];
    const int t = StateMachineActiveState(win, parts, count, p.text2);
    if (t >= 0)
      p.term[0].value = ArrayFromFormatText(parts, i, parts[t].name) ? p.arraySlots[0] : NOVALUE;
    else
      p.term[0].value = NOVALUE;
    if (OutputChanged(parts, i, 0)) SettleAfterChange(win, parts, count, i);
  }
}
