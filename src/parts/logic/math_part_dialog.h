// The settings windows of the math, solver and dialog parts: OK, Cancel and
// Delete under their own ids, Delete shown only for a placed part, an
// optional drop-down list whose row is kept as the user picks it, and keys
// only where the window takes them.
#pragma once

#include "toolkit/xvt.h"

struct MathPartDialog {
  int ok = 12, cancel = 13, del = 14;
  bool showDelete = false;
  bool keys = false;  // Enter acts as OK, Escape as Cancel
  int listId = 0;     // 0: no list
  const char* const* items = nullptr;
  int itemCount = 0;
  int row = 0;
  int result = 13;  // the id that closed the window; Cancel when closed
};

int32_t MathPartDialogHandler(WINDOW dlg, EVENT* ev);
// Runs the window of resource rid over d (result preset to Cancel); when it
// ends with Delete the part is deleted. Returns d.result.
int RunMathPartDialog(WINDOW win, int i, int32_t rid, MathPartDialog& d, EVENT_HANDLER handler = MathPartDialogHandler);
// The part of handler work above, for handlers that do more: true when the
// event closed the window.
bool MathPartDialogEvent(WINDOW dlg, const EVENT* ev, MathPartDialog& d);
