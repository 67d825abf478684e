// Opening a placed part's settings dialog with the clock held still and the
// circuit rebuilt afterwards; the menu entries that add a Date Time, image
// filter or image invert part in a chosen mode; and the short busy wait that
// lets a pressed tool button be seen.
#pragma once

#include "toolkit/xvt_types.h"

// Result codes of a part dialog's window handler.
inline constexpr int PART_DIALOG_OK = 1;
inline constexpr int PART_DIALOG_CANCEL = 2;
inline constexpr int PART_DIALOG_DELETE = 3;

inline constexpr int DATETIME_TYPE = 34;
inline constexpr int ARRAYMAXMIN_TYPE = 211;
inline constexpr int IMAGEINVERT_TYPE = 212;

// Double click on a part, popup items "Dialog...". Returns the dialog's
// result (nonzero: OK or Delete).
int OpenPartDialog(WINDOW win, int part);

// Mode menu entries.
void AddDateTimeWithMode(WINDOW win, int mode);
void AddImageFilterWithMode(WINDOW win, int mode);
void AddImageInvertWithMode(WINDOW win, int mode);
// One row of the mode menu table: commands first..last give modes
// firstMode, firstMode + 1, ... (a single command may name any mode).
struct ModeMenuEntry {
  int firstCommand;
  int lastCommand;
  int firstMode;
  int type;
};
// The mode a command of the table gives, and the type it creates; false for
// a command outside the table.
bool ModeMenuLookup(int command, int* mode, int* type);
// Runs a mode menu command; false for a command outside the table.
bool DoModeMenuCommand(WINDOW win, int command);

void BusyWait(int ms);
void PumpEvents(int n);

// What the mode entries need of part families built elsewhere. Unset, the
// entry says the part is not available.
struct PartDialogServices {
  void (*DateTimeAddWithMode)(WINDOW win, int row) = nullptr;
  int (*DateTimeModeIndex)(int modeId) = nullptr;
  // Places a just-created part's ghost off the canvas until the pointer moves.
  void (*ParkPlacedPart)(WINDOW win) = nullptr;
};
PartDialogServices& PartDialogServicesGet();
