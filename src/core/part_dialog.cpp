/*
 * Opens a part's settings dialog with the clock stopped and an undo step that is dropped on
 * cancel. It also turns mode menu commands into new parts of the date-time, array max-min or
 * image-invert families. Each new part is followed by a rebuild, a modified mark and the park
 * service when one is set.
 */
#include "core/part_dialog.h"

#include <chrono>
#include <thread>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/undo.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "toolkit/xvt.h"

namespace {

// Each row maps a range of menu commands to consecutive modes starting at firstMode. Command 5227
// falls in the third row and gives mode 12 + 2 = 14 of the date-time type.
constexpr ModeMenuEntry kModeMenu[] = {
    {5214, 5224, 0, DATETIME_TYPE},       // "Year" .. "Date Time Group"
    {5225, 5225, 16, DATETIME_TYPE},      // "Date Time Group2"
    {5226, 5229, 12, DATETIME_TYPE},      // "Julian Date Time" .. "Workspace Seconds"
    {2521, 2525, 0, ARRAYMAXMIN_TYPE},    // "Minimum" .. "Contrast"
    {2526, 2532, 0, IMAGEINVERT_TYPE},    // "Invert Levels" .. "Rotate 90 Left"
};

bool ClockRunning(const Workspace* ws) { return ws && ws->running && !ws->paused; }

void NotAvailable() { xvt_dm_post_message("This part is not available in this version."); }

// After a mode entry added its part (in placing mode).
void AfterModeEntry(WINDOW win) {
  RebuildCircuit(win);
  SetWorkspaceModified(win, 1, 1);
  if (auto park = PartDialogServicesGet().ParkPlacedPart) park(win);
}

void CreateWithMode(WINDOW win, int type, int mode) {
  // Types that are not built in, or that have no create routine, show the not-available message
  // instead.
  PartCreateFn create = PartTypeBuilt(type) ? PartClassOf(type).Create : nullptr;
  if (!create) {
    NotAvailable();
    return;
  }
  create(win, mode);
  AfterModeEntry(win);
}

}  // namespace

PartDialogServices& PartDialogServicesGet() {
  static PartDialogServices services;
  return services;
}

int OpenPartDialog(WINDOW win, int part) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || part < 0 || part >= ws->partCount) return 0;
  const int type = ws->parts[part].type;
  PartDialogFn dialog = PartClassOf(type).Dialog;
  if (!dialog) {
    NotAvailable();
    return 0;
  }
  const bool clock = ClockRunning(ws);
  if (clock) StopClock(win);
  // The step is taken back when the dialog is cancelled.
  RecordUndo(win);
  // A nonzero result counts as accepted: the workspace is marked modified, rebuilt and redrawn
  // whole.
  const int result = dialog(win, part);
  if (result) {
    SetWorkspaceModified(win, 1, 1);
    RebuildCircuit(win);
    HookRedrawWorkspace(win, true, nullptr);
  } else {
    CancelUndoRecord(win);
  }
  if (clock && ClockRunning(ws)) StartClock(win);
  return result;
}

void AddDateTimeWithMode(WINDOW win, int mode) {
  const PartDialogServices& s = PartDialogServicesGet();
  if (!s.DateTimeAddWithMode || !s.DateTimeModeIndex) {
    NotAvailable();
    return;
  }
  // The date-time family maps the menu's mode to its own index before adding the part.
  s.DateTimeAddWithMode(win, s.DateTimeModeIndex(mode));
  AfterModeEntry(win);
}

void AddImageFilterWithMode(WINDOW win, int mode) { CreateWithMode(win, ARRAYMAXMIN_TYPE, mode); }

void AddImageInvertWithMode(WINDOW win, int mode) { CreateWithMode(win, IMAGEINVERT_TYPE, mode); }

bool ModeMenuLookup(int command, int* mode, int* type) {
  for (const ModeMenuEntry& e : kModeMenu) {
    if (command < e.firstCommand || command > e.lastCommand) continue;
    if (mode) *mode = e.firstMode + (command - e.firstCommand);
    if (type) *type = e.type;
    return true;
  }
  return false;
}

bool DoModeMenuCommand(WINDOW win, int command) {
  int mode = 0, type = 0;
  if (!ModeMenuLookup(command, &mode, &type)) return false;
  LeavePlacingForNewPart(win);
  // Any type other than date-time and max-min goes to the image-invert creator; only the last
  // table row yields such a type.
  switch (type) {
    case DATETIME_TYPE: AddDateTimeWithMode(win, mode); break;
    case ARRAYMAXMIN_TYPE: AddImageFilterWithMode(win, mode); break;
    default: AddImageInvertWithMode(win, mode); break;
  }
  return true;
}

void PumpEvents(int n) {
  for (int k = 0; k < n; ++k) xvt_app_process_pending_events();
}

// Pumps pending events before and after the sleep, so the interface keeps answering around the
// wait.
void BusyWait(int ms) {
  PumpEvents(10);
  // Waits on the real clock (a test may hold the process clock still).
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  PumpEvents(10);
}
