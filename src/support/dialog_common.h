// Plumbing shared by the small modal dialogs: control texts and states,
// focus, creating the dialog, and the events they all treat alike (the OK
// and Cancel buttons, Enter, Escape, closing, clearing the background).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "toolkit/xvt.h"

void DialogSetText(WINDOW win, int id, const char* text);
// buf is "" when the control is missing.
void DialogGetText(WINDOW win, int id, char* buf, int size);
void DialogSetEnabled(WINDOW win, int id, bool on);
// Focus on a field with all of its text selected.
void DialogSelectField(WINDOW win, int id);
void DialogClear(WINDOW win);

// ---- Number fields ------------------------------------------------------
// Every number field of every dialog is read here, by ReadNumberText: true,
// with *out, when the field holds one finite number (a whole number of 32
// bits for the second); otherwise *out is left as it was, so "abc" never
// becomes 0 nor "1e400" infinity.
bool DialogNumberField(WINDOW win, int id, double* out);
bool DialogWholeNumberField(WINDOW win, int id, int32_t* out);
struct DialogNumber {
  int id;
  bool whole;
};
// True when every listed field that is shown and enabled reads as a number.
// Otherwise the first that does not says why ("\"abc\" is not a number."),
// takes the focus with its text selected, and the answer is false.
bool DialogNumbersRead(WINDOW win, const DialogNumber* fields, int count);
inline bool DialogNumbersRead(WINDOW win, std::initializer_list<DialogNumber> fields) {
  return DialogNumbersRead(win, fields.begin(), static_cast<int>(fields.size()));
}
// For a handler's first lines: true when ev confirms the dialog (okId or
// Enter) while a listed field does not read; the handler then drops the
// event, so OK stays idle and the field's message shows.
bool DialogRefusesNumbers(WINDOW win, const EVENT* ev, int okId, std::initializer_list<DialogNumber> fields);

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
