// Opening a circuit from the File menu (into the window when it is empty,
// else into a new window) and the digit keys that set the number of inputs,
// outputs or digits of the selected parts.
#pragma once

#include "toolkit/xvt_types.h"

// The File Open command (lessonFolder 0) and the lesson editor's open
// (lessonFolder 1).
void OpenCircuit(WINDOW win, short lessonFolder);

// Keys "0" to "9": every selected part of a type in the pin-count table gets
// the count the digit gives, within the type's range. True when a part
// changed (the workspace is then rebuilt and redrawn).
bool DigitKeySetPinCounts(WINDOW win, short key);

// Sets the pin count of part i to n; true when it changed the part.
using PinCountSetter = bool (*)(WINDOW win, int i, int n);
// The setter of a type in the table (families that are not linked in
// directly fill theirs); unknown types are ignored.
void SetPinCountSetter(int type, PinCountSetter setter);

// Fills the workspace window's digit-key service (kept when already set).
void InstallOpenCircuitServices();
