// What the three state-machine part types share: the dialog buttons, and
// the body, layout and group dialog of Any State and State Name.
#pragma once

#include "parts/control/state_machine.h"

inline constexpr int STATE_DIALOG_OK = 12, STATE_DIALOG_CANCEL = 13, STATE_DIALOG_DELETE = 14;

// OK, Cancel, Delete and closing the window; true when it took the event.
bool StateDialogButtons(WINDOW dlg, const EVENT* ev, int* result);

// Any State and State Name: the output on the right, the body, and a
// drawing with a title and the group name.
void WatcherLayout(WINDOW win, int i);
void WatcherDraw(WINDOW win, int i, const RCT* clip, const char* title, COLOR fill);
void WatcherOutline(WINDOW win, int i);
int WatcherHitTest(WINDOW win, int i, PNT pt);
// The group dialog (with the kind list when kinds is given); with i = -1 it
// returns 2 and fills group and kind for the caller to create the part.
int WatcherDialog(WINDOW win, int i, int32_t resource, const char* const* kinds, int kindCount, int* kind,
                  char* group, int groupSize);
void WatcherAdd(WINDOW win, int type, const char* groupText, int kind);
