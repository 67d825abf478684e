// Finding a part of a window's workspace, the common create that appends a
// new part and puts the workspace into placing mode, and the buttons and
// keys of a part's settings dialog; shared by the part types.
#pragma once

#include "core/part.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

// The workspace of a window and one part of it; null when out of range.
Workspace* PartWorkspaceOf(WINDOW win);
Part* PartOfWindow(WINDOW win, int i);

// Point k of a part in window coordinates (canvas point minus scroll).
void PartWindowPoint(WINDOW win, const Part& p, int k, int* x, int* y);
// The common create: grows the window's parts array by one record, clears
// it and fills type, version, name text and one point at the scroll origin
// plus (50, 100). Returns the new index (the part count is not raised yet),
// -1 without a workspace.
int PartAppend(WINDOW win, int type, const char* name);
// Placing mode for the record just appended, then the part count + 1.
void PartFinishCreate(WINDOW win);

// The events every part settings dialog treats alike: its OK, Cancel and
// Delete buttons (PART_DIALOG_OK, _CANCEL, _DELETE), Enter (OK), Escape and
// closing (Cancel). True when it took the event; the dialog is then gone.
bool PartDialogButtonEvent(WINDOW dlg, const EVENT* ev, int* result);
// Runs part i's settings dialog, whose record holds *result (preset to
// Cancel); Delete deletes the part. Returns the result id.
int PartRunSettingsDialog(WINDOW win, int i, int32_t resource, EVENT_HANDLER handler, void* info,
                          const int* result);
