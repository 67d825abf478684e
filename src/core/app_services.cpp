/*
 * Connects the circuit, display and image subsystems to the workspace windows.
 * InstallSubsystemServices registers a release callback for workspace records, then fills the
 * workspace service table and the circuit hook table with local adapters, leaving any entry that
 * is already set alone. The load adapters look up the Workspace behind a window and pass its part
 * array, count and capacity by address, so a load can replace or grow them.
 */
#include "core/app_services.h"

#include "circuit/circuit_commands.h"
#include "circuit/circuit_hooks.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "core/app.h"
#include "core/workspace_window.h"
#include "parts/display/chart_parts.h"
#include "parts/display/display_parts.h"
#include "parts/image/image_parts.h"
#include "toolkit/xvt.h"
#include "view2d/view2d_parts.h"

namespace {

Workspace* WorkspaceOf(WINDOW win) { return static_cast<Workspace*>(xvt_vobj_get_data(win)); }

bool SaveWorkspaceCircuit(WINDOW win, short forceAsk) { return SaveCircuit(win, forceAsk); }

bool LoadWorkspaceFromDialog(WINDOW win, short lessonFolder) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return false;
  // Any 2-D view settings the loader fills are dropped when the call returns.
  View2DSettings views{};
  return LoadCircuitDialog(win, &ws->parts, &ws->partCount, &ws->capacity, lessonFolder, &views);
}

// The folder argument is ignored; only the name reaches the load command.
bool LoadWorkspaceFromFile(WINDOW win, const DIRECTORY*, const char* name, short plain) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return false;
  View2DSettings views{};
  return LoadCircuitCommand(win, &ws->parts, &ws->partCount, &ws->capacity, plain, name, &views);
}

void MergeIntoWorkspace(WINDOW win, const char* name) { MergeCircuitFile(win, name); }

void OpenInNewWindow(const DIRECTORY* folder, const char* name, int16_t plain) {
  OpenCircuitInNewWindow(folder, name, plain);
}

// Parts whose picture lives in a pixmap of their own get a fresh one after a
// load, paste, duplicate or undo: a copied record still names its original's.
void RebuildPartPictures(WINDOW win, int32_t first) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return;
  // A negative first starts at 0. For example, first 5 rebuilds only parts 5 onward, the ones just
  // added; a part may match more than one type test, and each match runs.
  for (int i = first < 0 ? 0 : first; i < ws->partCount; ++i) {
    if (ws->parts[i].type == 31) StripChartRecorderRebuildPixmap(win, i);
    if (ws->parts[i].type == CHART2_TYPE) XYPlotterRebuildPixmap(win, i);
    if (ws->parts[i].type == LOGICANALYZER_TYPE) LogicAnalyzerRebuildPixmap(win, i);
    if (ws->parts[i].type == SONOGRAPH_TYPE) SonographRecorderRebuildPixmap(win, i);
    if (ws->parts[i].type == 132) PixelPainterRebuildPixmap(win, i);
    if (ws->parts[i].type == PIXELPICKER_TYPE) PixelPickerRebuildImage(win, i);
  }
}

// The blocks a loaded circuit hangs on its record (configuration groups, a
// lesson's steps and its complete parts) go with the record.
void ReleaseCircuitBlocks(Workspace* ws) {
  ConfigGroupsRelease(ws);
  LessonStepsRelease(ws);
  LessonReferenceRelease(ws);
}

}  // namespace

void InstallSubsystemServices() {
  // Each workspace record, when released, then frees its configuration groups and lesson blocks
  // through ReleaseCircuitBlocks.
  WorkspaceRecordOnRelease(ReleaseCircuitBlocks);
  WorkspaceServices& ws = WorkspaceServicesGet();
  // Entries are filled only when null, so a service set before this call is kept.
  if (!ws.SaveCircuit) ws.SaveCircuit = SaveWorkspaceCircuit;
  if (!ws.LoadCircuitDialog) ws.LoadCircuitDialog = LoadWorkspaceFromDialog;
  if (!ws.LoadCircuitCommand) ws.LoadCircuitCommand = LoadWorkspaceFromFile;
  if (!ws.MergeCircuitFile) ws.MergeCircuitFile = MergeIntoWorkspace;

  CircuitHooks& ch = CircuitHooksGet();
  if (!ch.purgeIntegratedCircuit) ch.purgeIntegratedCircuit = PurgeIntegratedCircuit;
  if (!ch.setWorkspaceTitle) ch.setWorkspaceTitle = SetWorkspaceTitle;
  if (!ch.rebuildPartPictures) ch.rebuildPartPictures = RebuildPartPictures;
  if (!ch.openCircuitInNewWindow) ch.openCircuitInNewWindow = OpenInNewWindow;
}
