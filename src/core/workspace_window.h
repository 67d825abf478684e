// Workspace windows: the document windows that each show one circuit. Their
// record is attached as the window's data; this module makes, titles, asks
// to save, empties and closes them.
#pragma once

#include <cstdint>

#include "core/workspace.h"
#include "toolkit/xvt_types.h"

struct EVENT;
struct DIRECTORY;

void InitWorkspaceData(Workspace* ws);
void NewWorkspaceWindow(short open, short lessonFolder);
void OpenCircuitInNewWindow(const DIRECTORY* folder, const char* name, short plain);
void SetWorkspaceTitle(WINDOW win);
bool AskSaveWorkspace(WINDOW win);
bool ClearWorkspace(WINDOW win, short close, short askSave, short allowLast);
void CloseWorkspaceWindow(WINDOW win);
int32_t WorkspaceEventHandler(WINDOW win, EVENT* ev);

// Process-wide values of the workspace windows.
int UntitledCounter();
int NextWindowHeight();
int NextWindowWidth();
void SetNextWindowSize(int width, int height);
bool DemoPending();
void SetDemoPending(bool pending);
// Back to the state at start (tests).
void WorkspaceWindowsResetForTests();

// What the workspace windows need of modules that install themselves later
// (circuit files, palette, views, lessons, undo). Unset entries do nothing;
// the file entries then fail.
struct WorkspaceServices {
  // Saves the workspace; asks for a name when unnamed or forced.
  bool (*SaveCircuit)(WINDOW win, short forceAsk) = nullptr;
  // Fills the workspace from a circuit picked by the user; false when
  // cancelled or failed.
  bool (*LoadCircuitDialog)(WINDOW win, short lessonFolder) = nullptr;
  // Fills the workspace from the named file of folder (null: Circuits).
  bool (*LoadCircuitCommand)(WINDOW win, const DIRECTORY* folder, const char* name,
                             short plain) = nullptr;
  void (*MergeCircuitFile)(WINDOW win, const char* name) = nullptr;
  void (*CloseToolPalette)(WINDOW win) = nullptr;
  void (*Close2DViews)(WINDOW win) = nullptr;
  void (*Close3DViewOf)(WINDOW win) = nullptr;
  void (*Open2DViews)(WINDOW win) = nullptr;
  void (*Open3DView)(WINDOW win) = nullptr;
  void (*CloseInstructions)(WINDOW win) = nullptr;
  void (*ConfigGroupsFree)(WINDOW win) = nullptr;
  void (*ClearUndoHistory)(WINDOW win) = nullptr;
  void (*WorkspaceCreated)(WINDOW win) = nullptr;  // the rest of the create event
  // Replaces the Integrated Circuit part i of win from file (pin mode -1).
  void (*ReplaceIntegratedCircuit)(WINDOW win, int i, const char* file, int pinMode) = nullptr;
};
WorkspaceServices& WorkspaceServicesGet();
