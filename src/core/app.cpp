/*
 * Starts and ends the program. AppMain creates the toolkit application with TaskEventHandler,
 * which on E_CREATE installs the subsystem services and then runs the start-up steps in table
 * order, and on E_QUIT saves settings, clears every workspace window and destroys the application.
 * Open workspace windows live in one string list keyed by title, whose element data is the window
 * handle. Callers walk snapshots of that list, so windows can close during the walk. Before
 * quitting, callers can ask whether running circuits should stop and whether each workspace should
 * be saved.
 */
#include "core/app.h"

#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/app_services.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace_window.h"
#include "support/hints.h"
#include "support/settings.h"
#include "toolkit/xvt.h"

namespace {

// Created by the first AddWindowToList; null means no window was added yet (or AppResetForTests
// ran), and each reader checks for it.
SLIST g_windowList = nullptr;

Workspace* WorkspaceOf(WINDOW win) { return static_cast<Workspace*>(xvt_vobj_get_data(win)); }

void StartHints() {
  HintTable* hints = HintsCreate(101);
  InstallCursorHook(true);
  HintsSetLevel(hints, 1);
}
void StartPartClasses() {
  InitPartClasses();
  BuildButtonIndex();
  BuildCommandIndex();
}
void StartArrayList() { ArrayListInit(); }
void StartSettings() { SettingsLoad(); }
void StartDirectories() { InitDirectories(); }
void StartTransmitterChannels() {
  // The engine service may be absent; a null pointer skips the step instead of calling it.
  if (auto fn = EngineServicesGet().ResetTransmitterChannels) fn(1);
}
void StartTideData() {
  if (auto fn = EngineServicesGet().EnterTideDataFolder) fn();
}
void StartFirstWorkspace() { NewWorkspaceWindow(0, 0); }

// Run on E_CREATE in this order, so the first workspace window opens only after hints, part
// classes, arrays, settings, directories and engine state are set up.
constexpr StartupStep kStartupChain[] = {
    {"HintsCreate", StartHints},
    {"InitPartClasses", StartPartClasses},
    {"ArrayListInit", StartArrayList},
    {"SettingsLoad", StartSettings},
    {"InitDirectories", StartDirectories},
    {"ResetTransmitterChannels", StartTransmitterChannels},
    {"EnterTideDataFolder", StartTideData},
    {"NewWorkspaceWindow", StartFirstWorkspace},
};

}  // namespace

std::span<const StartupStep> StartupChain() { return kStartupChain; }

int AppMain(int argc, char** argv) {
  xvt_vobj_set_attr(NULL_WIN, ATTR_SUPPRESS_MENU_ACCEL, 1);
  XVT_CONFIG config;
  config.menu_bar_ID = 10;
  config.about_box_ID = 989;
  config.base_appl_name = "Vorlanix";
  config.appl_name = "Vorlanix";
  config.taskwin_title = "Vorlanix";
  return xvt_app_create(argc, argv, 0, TaskEventHandler, &config);
}

int32_t TaskEventHandler(WINDOW, EVENT* ev) {
  switch (ev->type) {
    case E_CREATE:
      InstallSubsystemServices();
      // InstallSubsystemServices runs first, so the hooks it fills are in place when the chain
      // opens the first window.
      for (const StartupStep& step : kStartupChain) step.run();
      break;
    case E_QUIT:
      AppQuit();
      break;
    default:
      break;
  }
  return 0;
}

int WindowListCount() { return g_windowList ? xvt_slist_count(g_windowList) : 0; }

void AddWindowToList(WINDOW win) {
  if (!g_windowList) g_windowList = xvt_slist_create();
  char title[256] = "";
  xvt_vobj_get_title(win, title, sizeof title);
  // The title is the sort key; the handle rides along as intptr_t data, and every reader casts it
  // back.
  xvt_slist_add_sorted(g_windowList, title, reinterpret_cast<intptr_t>(win), false, false);
}

// With allowLast zero, the only remaining window is refused (count 1 gives false), so one
// workspace stays open. An empty list also gives false. The result is true even when win was not
// in the list.
bool RemoveWindowFromList(WINDOW win, short allowLast) {
  int count = WindowListCount();
  if (!allowLast && count <= 1) return false;
  if (count == 0) return false;
  for (SLIST_ELT e = xvt_slist_get_first(g_windowList); e; e = xvt_slist_get_next(g_windowList, e)) {
    intptr_t data = 0;
    xvt_slist_get(g_windowList, e, &data);
    if (reinterpret_cast<WINDOW>(data) == win) {
      xvt_slist_rem(g_windowList, e);
      break;
    }
  }
  return true;
}

std::vector<WINDOW> WindowListSnapshot() {
  std::vector<WINDOW> windows;
  if (!g_windowList) return windows;
  for (SLIST_ELT e = xvt_slist_get_first(g_windowList); e; e = xvt_slist_get_next(g_windowList, e)) {
    intptr_t data = 0;
    xvt_slist_get(g_windowList, e, &data);
    windows.push_back(reinterpret_cast<WINDOW>(data));
  }
  return windows;
}

bool AskStopRunning() {
  std::vector<WINDOW> windows = WindowListSnapshot();
  int running = 0;
  for (WINDOW w : windows) {
    if (Workspace* ws = WorkspaceOf(w); ws && ws->running) ++running;
  }
  if (running == 0) return false;
  char question[80];
  // For example, one running window among three gives "One program is running…", and three running
  // give "3 programs are running…"; the longest text fits the 80 bytes.
  if (running == 1 && windows.size() == 1) {
    std::snprintf(question, sizeof question, "This program is running. Stop it before quitting?");
  } else if (running == 1) {
    std::snprintf(question, sizeof question, "One program is running. Stop it before quitting?");
  } else {
    std::snprintf(question, sizeof question, "%d programs are running. Stop them before quitting?",
                  running);
  }
  // True keeps the program open: every answer except the second button ("Quit") cancels quitting.
  if (xvt_dm_post_ask("Cancel", "Quit", nullptr, "%s", question) != RESP_2) return true;
  // Stopped as by the Stop command, so that a window whose save question is
  // cancelled afterwards is editable again (palette and part menus back).
  for (WINDOW w : windows) {
    Workspace* ws = WorkspaceOf(w);
    if (ws && ws->running) StopCircuit(w);
  }
  return false;
}

bool SaveAllWorkspaces() {
  for (WINDOW w : WindowListSnapshot()) {
    // The first save question the user cancels ends the walk with false; later windows are not
    // asked.
    if (!AskSaveWorkspace(w)) return false;
  }
  return true;
}

bool CloseAllWorkspaces() {
  while (WindowListCount() > 0) {
    intptr_t data = 0;
    xvt_slist_get(g_windowList, xvt_slist_get_first(g_windowList), &data);
    WINDOW w = reinterpret_cast<WINDOW>(data);
    // Each pass reads the list's first window, so the loop ends only once passes take windows off
    // the list; allowLast 1 lets even the last window go.
    if (!ClearWorkspace(w, 1, 0, 1)) {
      // A window that cannot be cleared still leaves the list, so quitting
      // always ends.
      RemoveWindowFromList(w, 1);
    }
  }
  return true;
}

void AppQuit() {
  // Settings are saved while the windows still exist; MIDI closes only when the engine provides
  // that service.
  SettingsSave();
  CloseAllWorkspaces();
  if (auto fn = EngineServicesGet().MidiCloseAll) fn();
  xvt_app_destroy();
}

void PurgeIntegratedCircuit(const char* file) {
  auto replace = WorkspaceServicesGet().ReplaceIntegratedCircuit;
  for (WINDOW w : WindowListSnapshot()) {
    Workspace* ws = WorkspaceOf(w);
    if (!ws) continue;
    bool replaced = false;
    int count = ws->partCount;
    // A replaced part is treated as removed from position i: count drops and i stays, so the part
    // that moves into i is checked next. Example: [A(47,file), B, C(47,file)]: i=0 replaced, count
    // 2, B now at 0; i=1 is C, replaced, count 1, loop ends.
    for (int i = 0; i < count;) {
      Part& p = ws->parts[i];
      if (p.type == 47 && replace && std::strcmp(p.name, file) == 0) {
        replace(w, i, file, -1);
        --count;
        replaced = true;
        continue;
      }
      ++i;
    }
    // Parts are reset, the circuit rebuilt and the window redrawn once per window, and only when
    // something was replaced.
    if (replaced) {
      ResetAllParts(w, ws->parts, ws->partCount, 1);
      RebuildCircuit(w);
      HookRedrawWorkspace(w, true, nullptr);
    }
  }
}

void AppResetForTests() {
  // The next AddWindowToList then starts a fresh list.
  if (g_windowList) xvt_slist_destroy(g_windowList);
  g_windowList = nullptr;
}
