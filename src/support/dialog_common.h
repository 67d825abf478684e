// Plumbing shared by the small modal dialogs: control texts and states,
// focus, creating the dialog, and the events they all treat alike (the OK
// and Cancel buttons, Enter, Escape, closing, clearing the background).
#pragma once

#include "toolkit/xvt.h"

void DialogSetText(WINDOW win, int id, const char* text);
// buf is "" when the control is missing.
void DialogGetText(WINDOW win, int id, char* buf, int size);
void DialogSetEnabled(WINDOW win, int id, bool on);
// Focus on a field with all of its text selected.
void DialogSelectField(WINDOW win, int id);
void DialogClear(WINDOW win);

// Creates the modal dialog from its resource and runs it; false, with a
// message, when no window could be made.
bool DialogRun(int resourceId, EVENT_HANDLER handler, void* info);
// Stores the outcome and closes the dialog.
void DialogEnd(WINDOW win, int* result, int value);
// True when the event confirms the dialog: its OK button or Enter.
bool DialogConfirms(const EVENT* ev, int okId);
// OK button or Enter end with okId; Cancel, Escape or closing with cancelId;
// an update clears to the background. Call it last in a handler: it may
// destroy the window. True when it took the event.
bool DialogCommonEvent(WINDOW win, const EVENT* ev, int okId, int cancelId, int* result);
// For dialogs without keyboard shortcuts: the OK, Cancel and Delete buttons
// end with their own ids, closing with cancelId; an update clears to the
// background. Call it last in a handler: it may destroy the window. True
// when it took the event.
bool DialogButtonsEvent(WINDOW win, const EVENT* ev, int okId, int cancelId, int deleteId, int* result);

// A scroll-bar control beside a text area: arrows scroll one line, page
// clicks the whole 16-px lines in view, the thumb goes where it is put; the
// bar then shows the text's first visible line. Call it from E_CONTROL of
// the bar.
void DialogScrollText(WINDOW win, int textId, const EVENT* ev);
