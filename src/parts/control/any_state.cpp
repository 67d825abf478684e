// Any State (type 268): true while its group's true state is a Terminal
// (kind 0) or an Error (kind 1) state.
#include <algorithm>

#include "core/propagate.h"
#include "parts/control/state_shared.h"
#include "parts/logic/part_common.h"
#include "support/settings.h"
#include "support/value_colors.h"
#include "core/parts_index.h"

namespace {

const char* const kKinds[2] = {"Any Terminal State", "Any Error State"};

XVT_RES_WINDOW(ANYSTATE_DIALOG, "Any State", Text(15, "Type:"), ListButton(16).W(170), Text(35, "Group Name:"),
               Edit(36).W(200), DefButton(STATE_DIALOG_OK, "OK"), Button(STATE_DIALOG_CANCEL, "Cancel"),
               Button(STATE_DIALOG_DELETE, "Delete"));

}  // namespace

void AnyStateAdd(WINDOW win, const char* groupText) {
  // The kind comes from the last saved setting, clamped so any stored value falls on 0 (terminal)
  // or 1 (error).
  WatcherAdd(win, ANYSTATE_TYPE, groupText, std::clamp(SettingsGetInt("ANYSTATE_TYPE", 0), 0, 1));
}

void AnyStateLayout(WINDOW win, int i) { WatcherLayout(win, i); }

void AnyStateDraw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  WatcherDraw(win, i, clip, p->choice == 1 ? "Any Error" : "Any Terminal", ValueToColor(p->term[0].value));
}

void AnyStateOutline(WINDOW win, int i) { WatcherOutline(win, i); }
int AnyStateHitTest(WINDOW win, int i, PNT pt) { return WatcherHitTest(win, i, pt); }

int AnyStateDialog(WINDOW win, int i) {
  int kind = std::clamp(SettingsGetInt("ANYSTATE_TYPE", 0), 0, 1);
  char group[PART_TEXT_SIZE] = {};
  // WatcherDialog returns 0 to leave everything as it was and 2 to add a new part with the chosen
  // group.
  const int r = WatcherDialog(win, i, ANYSTATE_DIALOG, kKinds, 2, &kind, group, sizeof group);
  if (r == 0) return 0;
  // The kind is saved only when the part still exists or a new one is about to be added.
  if (PartOfWindow(win, i) || r == 2) {
    SettingsSetInt("ANYSTATE_TYPE", kind);
    SettingsSave();
  }
  if (r == 2) AnyStateAdd(win, group);
  return 1;
}

void AnyStateResetAll(WINDOW win, Part* parts, int count) {
  for (int32_t i : PartsOfType(parts, count, ANYSTATE_TYPE)) {
    Part& p = parts[i];
    const bool old = p.term[0].value > 2.0;
    const int t = StateMachineActiveState(win, parts, count, p.text2);
    // An Any State of choice 0 matches a state whose choice is 1, and choice 1 matches a state
    // whose choice is 2; a negative index, meaning no active state, never matches.
    const bool match = t >= 0 && ((parts[t].choice == 1 && p.choice == 0) || (parts[t].choice == 2 && p.choice == 1));
    // Once the part holds a value, an unchanged truth level is skipped; the first pass always
    // writes 5.0 or 0.0 and settles.
    if (old == match && p.hasValue) continue;
    p.hasValue = 1;
    p.term[0].value = match ? 5.0 : 0.0;
    OutputChanged(parts, i, 0);
    SettleAfterChange(win, parts, count, i);
  }
}
