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
// Opens the window out, within the screen, to the widest palette page and
// to the circuit it shows; it never shrinks.
void FitWorkspaceWindow(WINDOW win);
bool AskSaveWorkspace(WINDOW win);
bool ClearWorkspace(WINDOW win, short close, short askSave, short allowLast);
void CloseWorkspaceWindow(WINDOW win);
int32_t WorkspaceEventHandler(WINDOW win, EVENT* ev);
// Frees the record behind a window that is going away.
void ReleaseWorkspaceRecord(WINDOW win);
// What a module keeps for each workspace record goes with the record: the
// module registers its forget function once (when it makes its table), and
// every record released, a workspace window's or an inner-circuit window's,
// is forgotten by all of them.
void WorkspaceRecordOnRelease(void (*forget)(Workspace* ws));
void ForgetWorkspaceRecord(Workspace* ws);

// Process-wide values of the workspace windows.
int UntitledCounter();
int NextWindowHeight();
int NextWindowWidth();
void SetNextWindowSize(int width, int height);
bool DemoPending();
void SetDemoPending(bool pending);
// Back to the state at start (tests).
void WorkspaceWindowsResetForTests();

// Starts the workspace window services once: the catalog for the support
// library, the engine's window hooks, the circuit files' window hooks, the
// palette pictures and the menu resources. The first window calls it.
void InstallWorkspaceHooks();

// What the workspace windows need of modules that install themselves later
// (circuit files, views, lessons, the undo history, run-mode mouse and
// keys). Unset entries do nothing; the commands that need one say that
// they are not available yet.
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
  void (*Close2DViews)(WINDOW win) = nullptr;
  void (*Close3DViewOf)(WINDOW win) = nullptr;
  // Gives the 3D View of win, when open, the window's new title.
  void (*Retitle3DViewOf)(WINDOW win) = nullptr;
  void (*Open2DViews)(WINDOW win) = nullptr;
  void (*Open3DView)(WINDOW win) = nullptr;
  void (*Open2DViewNumbered)(WINDOW win) = nullptr;
  void (*Open2DViewsForParts)(WINDOW win) = nullptr;
  void (*CloseInstructions)(WINDOW win) = nullptr;
  void (*ConfigGroupsFree)(WINDOW win) = nullptr;
  bool (*ConfigGroupsOpen)(WINDOW win) = nullptr;
  // Frees the undo history (the window is cleared or destroyed).
  void (*ClearUndoHistory)(WINDOW win) = nullptr;
  // The rest of the create event (the Lessons menu).
  void (*WorkspaceCreated)(WINDOW win) = nullptr;
  // Replaces the Integrated Circuit part i of win from file (pin mode -1).
  void (*ReplaceIntegratedCircuit)(WINDOW win, int i, const char* file, int pinMode) = nullptr;
  // Windows of parts, information and help.
  void (*OpenInnerCircuitWindow)(WINDOW win) = nullptr;
  void (*OpenLogicTableWindow)(WINDOW win) = nullptr;
  void (*ShowPartInformation)(WINDOW win, int part) = nullptr;
  void (*FindComponent)(WINDOW win) = nullptr;
  void (*ShowAboutBox)(WINDOW win) = nullptr;
  void (*InformationShowText)(WINDOW win, int part) = nullptr;
  // Packages.
  void (*LoadPackage)(WINDOW win) = nullptr;
  void (*ShowCircuitRequirements)(WINDOW win) = nullptr;
  // Lessons: the builder, the editor, a Lessons menu entry, the stored start
  // positions of a lesson part (count; 0 with the palette start in sx[0],
  // sy[0] unset) and the first part of a step.
  void (*BuildLesson)(WINDOW win) = nullptr;
  void (*EditLesson)(WINDOW win) = nullptr;
  void (*OpenLessonEntry)(WINDOW win, int command) = nullptr;
  int (*LessonPartPositions)(WINDOW win, int part, int32_t* sx, int32_t* sy) = nullptr;
  int (*LessonStepFirstPart)(const Workspace* ws, int stepIndex) = nullptr;
  // Run-mode mouse and keys of the interactive parts.
  bool (*RunModeMouseDown)(WINDOW win, EVENT* ev, int part, int code) = nullptr;
  void (*RunModeMouseMove)(WINDOW win, EVENT* ev) = nullptr;
  void (*RunModeMouseUp)(WINDOW win, EVENT* ev) = nullptr;
  void (*KeyboardKeyPress)(WINDOW win, int key) = nullptr;
  void (*DigitKeySetPinCounts)(WINDOW win, int key) = nullptr;
  void (*SwitchKeyPress)(WINDOW win, int key) = nullptr;
  bool (*KeypadKeysToSelected)(WINDOW win, int key) = nullptr;
  // The road world (simulation templates).
  bool (*RoadInRect)(WINDOW win, int part, const RCT* band) = nullptr;
};
WorkspaceServices& WorkspaceServicesGet();

// Calls through the services with their defaults.
int LessonPartStartPositions(WINDOW win, int part, int32_t* sx, int32_t* sy);
int WorkspaceLessonStepFirstPart(const Workspace* ws, int stepIndex);
