/*
 * Creates, loads, sizes, retitles, clears and closes workspace windows, each owning a Workspace
 * record zero-allocated through the toolkit and attached as the window's data. Creating and
 * opening share one path: read the next-window settings, allocate the record with defaults from
 * settings, create the window (invisible when loading), run the load service, then
 * FinishLoadedWindow and ApplyOpenOptions, add the window to the list, and fit it. Loading,
 * saving, views and lessons come through the WorkspaceServices table that other modules fill, and
 * each entry is called only when set. Releasing frees the parts, runs the registered forget
 * callbacks and frees the record. InstallWorkspaceHooks plugs these functions into the shared hook
 * tables once per run.
 */
#include "core/workspace_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/app.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/buss_part.h"
#include "core/catalog.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "core/workspace_menus.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "circuit/circuit_hooks.h"
#include "circuit/folders.h"
#include "circuit/pins.h"
#include "core/part_dialog.h"
#include "core/undo.h"
#include "support/color_settings.h"
#include "support/numeric_helpers.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "toolkit/window_state.h"
#include "toolkit/xvt.h"

namespace {

// Starts at 0 and advances with every name taken, so the first name is "Untitled 0" and a cleared
// workspace also uses up a number.
int g_untitledCounter = 0;
// Reread from settings by each new or open call before NextWindowRect uses it.
int g_nextWindowHeight = 440;
int g_nextWindowWidth = 750;
// True only when SUPPRESS_DEMO read 0 at a new window; that call then stores 1, so later windows
// leave it false.
bool g_demoPending = false;

WorkspaceServices g_services;

constexpr uint32_t kWorkspaceWindowFlags =
    WSF_SIZE | WSF_CLOSE | WSF_HSCROLL | WSF_VSCROLL | WSF_ICONIZABLE;
constexpr int32_t kMenuBar = 10;

// Null once ReleaseWorkspaceRecord has cleared the window's data.
Workspace* WorkspaceOf(WINDOW win) { return static_cast<Workspace*>(xvt_vobj_get_data(win)); }

void NextUntitledName(char* out, size_t size) {
  std::snprintf(out, size, "Untitled %d", g_untitledCounter);
  ++g_untitledCounter;
}

// The part of the file name before its first ".", as the title of a loaded
// circuit.
void TitleFromLoadedName(const char* name, char* out, size_t size) {
  // Cuts at the first dot: "a.b.cct" becomes "a". CircuitBaseTitle below cuts at the last dot and
  // gives "a.b".
  std::snprintf(out, size, "%s", name);
  if (char* dot = std::strchr(out, '.')) *dot = '\0';
}

// The name cut at its last ".", as the title after a save.
void CircuitBaseTitle(const char* name, char* out, size_t size) {
  std::snprintf(out, size, "%s", name);
  if (char* dot = std::strrchr(out, '.')) *dot = '\0';
}

// InitWorkspaceData runs before the settings are read, because it resets timeStep, the flags and
// clockUnits; reading the settings first would lose them. New windows pass stickyDefault 1, while
// opened circuits pass 0.
Workspace* AllocateWorkspace(const RCT& rect, short stickyDefault) {
  auto* ws = static_cast<Workspace*>(xvt_mem_zalloc(sizeof(Workspace)));
  if (!ws) xvt_dm_post_fatal_exit("Can't allocate Workspace");
  ws->clientHeight = rect.bottom - rect.top;
  ws->clientWidth = rect.right - rect.left;
  ws->vScroll = 0;
  ws->hScroll = 0;
  ws->canvasHeight = SettingsGetInt("CANVAS_HEIGHT", 10000);
  ws->canvasWidth = SettingsGetInt("CANVAS_WIDTH", 10000);
  InitWorkspaceData(ws);
  ws->hidden = 0;
  ws->timeStep = SettingsGetInt("TIME_STEP_MILLISECONDS", 0);
  ws->timerPeriod = SettingsGetInt("TIME_DELAY_MILLISECONDS", 1);
  ws->ticksPerTimerEvent = SettingsGetInt("TIME_DELAY_REPEAT", 1);
  ws->partCount = 0;
  ws->capacity = 0;
  ws->parts = nullptr;
  ws->paletteFlag = 1;
  // On/off settings are folded to 0 or 1 by the != 0 test; clockUnits and the 2D coordinate option
  // are stored as read.
  ws->autoCalculate = static_cast<uint16_t>(SettingsGetInt("AUTO_CALCULATE", 1) != 0);
  ws->magnetics = static_cast<uint16_t>(SettingsGetInt("MAGNETICS", 1) != 0);
  ws->neatWires = static_cast<uint16_t>(SettingsGetInt("NEAT_WIRES", 1) != 0);
  ws->stickyWires = static_cast<uint16_t>(SettingsGetInt("STICKY_WIRES", stickyDefault) != 0);
  ws->suppressUpdates = static_cast<uint16_t>(SettingsGetInt("SUPPRESS_UPDATES", 0) != 0);
  ws->multipleSelection = static_cast<uint16_t>(SettingsGetInt("MULTIPLE_SELECTION", 0) != 0);
  ws->mouseSounds = static_cast<uint16_t>(SettingsGetInt("MOUSE_SOUNDS", 0) != 0);
  ws->clockSound = static_cast<uint16_t>(SettingsGetInt("CLOCK_SOUND", 0) != 0);
  ws->clockUnits = static_cast<uint16_t>(SettingsGetInt("CLOCK_UNITS", 1));
  ws->twoDViewCoordinates = static_cast<uint16_t>(SettingsGetInt("TWO_D_VIEW_COORDINATES", 1));
  return ws;
}

// The top-left corner is pushed VxRand()/1000 beyond 80 down and 40 across; the size comes from
// the next-window globals.
RCT NextWindowRect() {
  RCT r;
  r.top = VxRand() / 1000 + 80;
  r.left = VxRand() / 1000 + 40;
  r.bottom = r.top + g_nextWindowHeight;
  r.right = r.left + g_nextWindowWidth;
  return r;
}

// Heap-allocated and never deleted, so the list stays usable however late a forget runs at program
// exit.
std::vector<void (*)(Workspace*)>& RecordForgets() {
  static auto* forgets = new std::vector<void (*)(Workspace*)>();
  return *forgets;
}

}  // namespace

// Duplicate registrations are ignored, so each function runs once per release.
void WorkspaceRecordOnRelease(void (*forget)(Workspace* ws)) {
  auto& forgets = RecordForgets();
  if (std::find(forgets.begin(), forgets.end(), forget) == forgets.end()) forgets.push_back(forget);
}

// ForgetRedrawIndex runs first, then the registered functions in registration order, all while the
// record is still valid.
void ForgetWorkspaceRecord(Workspace* ws) {
  if (!ws) return;
  ForgetRedrawIndex(ws);
  auto& forgets = RecordForgets();
  for (size_t k = 0; k < forgets.size(); ++k) forgets[k](ws);
}

// The order matters. Part resources are freed before the array shrinks to zero, the forgets run
// before the memory goes, and the window's data is cleared so WorkspaceOf returns null afterwards.
void ReleaseWorkspaceRecord(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return;
  // Interiors, arrays and files of the parts go with the window.
  for (int i = 0; i < ws->partCount; ++i) FreePartResources(ws->parts, i);
  SetPartsCapacity(&ws->parts, &ws->capacity, 0);
  ws->partCount = 0;
  FreeToolPalette(win);
  ForgetWorkspaceRecord(ws);
  if (ws->pixmap) xvt_pmap_destroy(ws->pixmap);
  ws->pixmap = nullptr;
  xvt_vobj_set_data(win, nullptr);
  xvt_mem_free(ws);
  xvt_mem_release_unused();
}

namespace {

// Menu items 345 to 348 mirror the four open options saved with a circuit.
void SetOpenOptionChecks(WINDOW win, const Workspace* ws) {
  xvt_menu_set_item_checked(win, 345, ws->openWorkspaceOption != 0);
  xvt_menu_set_item_checked(win, 346, ws->runProgramOption != 0);
  xvt_menu_set_item_checked(win, 347, ws->open2DViewOption != 0);
  xvt_menu_set_item_checked(win, 348, ws->open3DViewOption != 0);
}

void CloseOwnedWindows(WINDOW win) {
  DestroyToolPalette(win);
  if (g_services.Close2DViews) g_services.Close2DViews(win);
  if (g_services.Close3DViewOf) g_services.Close3DViewOf(win);
}

// A loaded workspace window, shared by the open dialog and the named open.
void FinishLoadedWindow(WINDOW win, Workspace* ws, bool plain) {
  // A loaded window stays invisible (it was created with WSF_INVISIBLE) and is flagged hidden
  // unless its open option is set or plain is given. The menu checks and scroll bars then mirror
  // the loaded flags and scroll origin.
  char title[260];
  TitleFromLoadedName(ws->fileSpec.name, title, sizeof title);
  xvt_vobj_set_title(win, title);
  if (ws->openWorkspaceOption || plain) {
    xvt_vobj_set_visible(win, true);
  } else {
    ws->hidden = 1;
  }
  SetWorkspaceModified(win, 0, 1);
  ResetScrollAndPixmap(win);
  // The window has not been drawn yet: lay the parts out at the loaded scroll
  // origin so that the rebuild finds their terminals.
  LayoutAllParts(win);
  xvt_menu_set_item_checked(win, 302, ws->autoCalculate != 0);
  xvt_menu_set_item_checked(win, 330, ws->magnetics != 0);
  xvt_menu_set_item_checked(win, 331, ws->neatWires != 0);
  xvt_menu_set_item_checked(win, 332, ws->stickyWires != 0);
  xvt_menu_set_item_checked(win, 333, ws->suppressUpdates != 0);
  xvt_menu_set_item_checked(win, 334, ws->mouseSounds != 0);
  xvt_menu_set_item_checked(win, 335, ws->multipleSelection != 0);
  xvt_menu_set_item_checked(win, 321, ws->clockSound != 0);
  SetClockUnits(win, static_cast<short>(ws->clockUnits));
  SetOpenOptionChecks(win, ws);
  xvt_sbar_set_pos(win, HSCROLL, ws->hScroll);
  xvt_sbar_set_pos(win, VSCROLL, ws->vScroll);
}

// The options saved with a loaded circuit: its 2D Views, a rebuild, Run and
// its 3D View (which returns only when that view closes).
void ApplyOpenOptions(WINDOW win, Workspace* ws, bool plain) {
  // Plain skips everything but the rebuild; the 3D view comes last because it returns only when
  // that view closes.
  if (!plain && ws->open2DViewOption && g_services.Open2DViews) g_services.Open2DViews(win);
  RebuildCircuit(win);
  if (!plain && ws->runProgramOption) DoCommand(win, CMD_RUN, 0);
  if (!plain && ws->open3DViewOption && g_services.Open3DView) g_services.Open3DView(win);
}

}  // namespace

WorkspaceServices& WorkspaceServicesGet() { return g_services; }

int UntitledCounter() { return g_untitledCounter; }
int NextWindowHeight() { return g_nextWindowHeight; }
int NextWindowWidth() { return g_nextWindowWidth; }
void SetNextWindowSize(int width, int height) {
  g_nextWindowWidth = width;
  g_nextWindowHeight = height;
}
bool DemoPending() { return g_demoPending; }
void SetDemoPending(bool pending) { g_demoPending = pending; }

void WorkspaceWindowsResetForTests() {
  g_untitledCounter = 0;
  g_nextWindowHeight = 440;
  g_nextWindowWidth = 750;
  g_demoPending = false;
  StatusNoticeResetForTests();
  // The services stay: their modules install them once (some while the
  // program loads), as for the program's whole run.
}

// Puts the runtime state back to idle, with -1 meaning no part. AllocateWorkspace calls it before
// reading settings, so the values set here are defaults that settings can override.
void InitWorkspaceData(Workspace* ws) {
  ws->controlActive = 0;
  ws->controlItem = 0;
  ws->statusBar = nullptr;
  ws->openWorkspaceOption = 1;
  ws->runProgramOption = 0;
  ws->open2DViewOption = 0;
  ws->open3DViewOption = 0;
  ws->rebuildPending = 0;
  ws->mouseMode = MOUSE_IDLE;
  ws->running = 0;
  ws->smallSteps = 0;
  ws->paused = 0;
  ws->simTime = 0.0;
  // The tick clock starts now, so the first tick measures from creation.
  ws->previousTickClock = xvt_process_clock();
  ws->rebuildClock = 0;
  ws->smallStepCounter = 0;
  ws->heldPart = -1;
  ws->heldPoint = 0;
  ws->dragReference = PNT{};
  ws->timeStep = 0;
  ws->clockTimer = 0;
  ws->timerPeriod = 1;
  ws->ticksPerTimerEvent = 1;
  ws->buildAnimationActive = 0;
  ws->buildAnimationPosition = 0.0;
  ws->buildAnimationTimer = 0;
  ws->buildAnimationPeriod = 50;
  ws->runAfterAnimation = 0;
  ws->clockStart = 0;
  ws->modified = 0;
  ws->mouseButtonDown = 0;
  ws->lastMousePoint = PNT{};
  ws->mouseDownPoint = PNT{};
  ws->pixmap = nullptr;
  ws->magnetics = 0;
  ws->neatWires = 0;
  ws->stickyWires = 0;
  ws->multipleSelection = 0;
  ws->suppressUpdates = 0;
  ws->statusPart = -1;
  ws->named = 0;
  ws->rubberBand = RCT{};
  ws->undoSnapshots = nullptr;
  ws->undoCount = 0;
  ws->undoPosition = 0;
  ws->undoHistoryId = 0;
  ws->paletteControl = nullptr;
  ws->paletteWindow = nullptr;
  ws->toolButtons = nullptr;
  ws->toolCount = 0;
  ws->followedPart = -1;
  ws->repeatWire = 0;
  ws->ownerWindow = nullptr;
  ws->mouseSounds = 0;
  ws->clockSound = 0;
  ws->clockUnits = 1;
  ws->lesson = LessonState{};
  ws->configGroupCount = 0;
  ws->configGroups = nullptr;
  ws->partUnderPointer = -1;
  ws->pinUnderPointer = -1;
  ws->placingShown = 0;
  ws->scrolling = 0;
  for (WINDOW& v : ws->views2d) v = nullptr;
  ws->twoDViewCoordinates = 1;
  ws->stateMachineGroupCount = 0;
  ws->stateMachineGroups = nullptr;
  ws->popupPart = -1;
  ws->partPopupMenu = nullptr;
  ws->shorted = 0;
  ws->hidden = 0;
}

// With open zero, this makes a visible untitled window. Otherwise it creates an invisible window
// and runs the load dialog service; a missing service or a cancel destroys the palette, the 2D
// views and the window, and returns.
void NewWorkspaceWindow(short open, short lessonFolder) {
  InstallWorkspaceHooks();
  g_nextWindowHeight = SettingsGetInt("NEXT_WIN_HEIGHT", 440);
  g_nextWindowWidth = SettingsGetInt("NEXT_WIN_WIDTH", 750);
  const bool maximized = SettingsGetInt("NEXT_WIN_MAXIMIZED", 0) != 0;  // before its size events
  // Settings are read before anything is created, so this window already sees the demo flag.
  g_demoPending = SettingsGetInt("SUPPRESS_DEMO", 0) == 0;
  SettingsSetInt("SUPPRESS_DEMO", 1);
  ColorSettingsLoad();

  RCT rect = NextWindowRect();
  Workspace* ws = AllocateWorkspace(rect, 1);

  WINDOW win = nullptr;
  if (!open) {
    NextUntitledName(ws->fileSpec.name, sizeof ws->fileSpec.name);
    win = xvt_win_create(W_DOC, &rect, ws->fileSpec.name, kMenuBar, xvt_app_task_window(),
                         kWorkspaceWindowFlags, EM_ALL, WorkspaceEventHandler, ws);
  } else {
    win = xvt_win_create(W_DOC, &rect, "", kMenuBar, xvt_app_task_window(),
                         kWorkspaceWindowFlags | WSF_INVISIBLE, EM_ALL, WorkspaceEventHandler, ws);
    if (win) {
      bool loaded = g_services.LoadCircuitDialog && g_services.LoadCircuitDialog(win, lessonFolder);
      if (!loaded) {
        DestroyToolPalette(win);
        if (g_services.Close2DViews) g_services.Close2DViews(win);
        xvt_vobj_destroy(win);
        return;
      }
      FinishLoadedWindow(win, ws, false);
      ApplyOpenOptions(win, ws, false);
    }
  }
  // If the window cannot be created, the record is freed and a beep is sounded.
  if (!win) {
    xvt_mem_free(ws);
    xvt_scr_beep();
    return;
  }
  // Fitting comes before maximizing, because FitWorkspaceWindow does nothing on a maximized
  // window.
  AddWindowToList(win);
  FitWorkspaceWindow(win);
  if (maximized) xvt_vobj_maximize(win);
}

// A null folder means the circuits folder; the type is forced to "cct" and sticky wires default
// off.
void OpenCircuitInNewWindow(const DIRECTORY* folder, const char* name, short plain) {
  InstallWorkspaceHooks();
  g_nextWindowHeight = SettingsGetInt("NEXT_WIN_HEIGHT", 440);
  g_nextWindowWidth = SettingsGetInt("NEXT_WIN_WIDTH", 750);
  const bool maximized = SettingsGetInt("NEXT_WIN_MAXIMIZED", 0) != 0;  // before its size events
  ColorSettingsLoad();
  RCT rect = NextWindowRect();
  Workspace* ws = AllocateWorkspace(rect, 0);
  if (folder) {
    ws->fileSpec.dir = *folder;
  } else {
    xvt_fsys_convert_str_to_dir(FolderPath(FOLDER_CIRCUITS).string().c_str(), &ws->fileSpec.dir);
  }
  std::snprintf(ws->fileSpec.type, sizeof ws->fileSpec.type, "cct");
  ws->fileSpec.creator[0] = '\0';

  WINDOW win = xvt_win_create(W_DOC, &rect, "", kMenuBar, xvt_app_task_window(),
                              kWorkspaceWindowFlags | WSF_INVISIBLE, EM_ALL,
                              WorkspaceEventHandler, ws);
  if (!win) {
    xvt_mem_free(ws);
    xvt_scr_beep();
    return;
  }
  bool loaded =
      g_services.LoadCircuitCommand && g_services.LoadCircuitCommand(win, &ws->fileSpec.dir, name, plain);
  // Any 2D or 3D views the failed load opened are closed with the palette.
  if (!loaded) {
    CloseOwnedWindows(win);
    xvt_vobj_destroy(win);
    return;
  }
  FinishLoadedWindow(win, ws, plain != 0);
  ApplyOpenOptions(win, ws, plain != 0);
  AddWindowToList(win);
  FitWorkspaceWindow(win);
  if (maximized) xvt_vobj_maximize(win);
}

// Grows the window to fit the palette's widest page and the parts, never shrinking it, and is
// capped by the screen from outer.left and outer.top. For example, with a width of 750, a client
// width of 730 and bounds reaching 900, the wanted width is 900 + 20 + 20 = 940; from left 40 on a
// 1024-wide screen the cap is 984, so 940 is used.
void FitWorkspaceWindow(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws || xvt_vobj_is_maximized(win)) return;
  RCT outer, client;
  xvt_vobj_get_outer_rect(win, &outer);
  xvt_vobj_get_client_rect(win, &client);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  int wantWidth = std::max(width, PaletteWidestPageWidth(win));
  int wantHeight = height;
  // The parts' bounds as last drawn lie in client coordinates; their points
  // are where they end up while a build animation still moves them.
  constexpr int kMargin = 20;
  int right = 0, bottom = 0;
  for (int i = 0; i < ws->partCount; ++i) {
    const Part& p = ws->parts[i];
    // Empty bounds, such as those of a part never drawn, add nothing.
    if (p.boundsRect.right > p.boundsRect.left && p.boundsRect.bottom > p.boundsRect.top) {
      right = std::max(right, static_cast<int>(p.boundsRect.right));
      bottom = std::max(bottom, static_cast<int>(p.boundsRect.bottom));
    }
    // Points are in canvas coordinates; subtracting the scroll puts them in client coordinates,
    // with their own margin.
    for (int k = 0; k < p.pointCount && k < MAX_POINTS; ++k) {
      right = std::max(right, p.x[k] - ws->hScroll + kMargin);
      bottom = std::max(bottom, p.y[k] - ws->vScroll + kMargin);
    }
  }
  if (right > 0) wantWidth = std::max(wantWidth, right + kMargin + width - (client.right - client.left));
  if (bottom > 0) wantHeight = std::max(wantHeight, bottom + kMargin + height - (client.bottom - client.top));
  // Within the screen, and never smaller than it is.
  RCT screen{0, 0, 768, 1024};
  // A fixed rectangle stands in when no screen window is reported.
  if (WINDOW s = reinterpret_cast<WINDOW>(xvt_vobj_get_attr(NULL_WIN, ATTR_SCREEN_WINDOW)))
    xvt_vobj_get_client_rect(s, &screen);
  // A negative outer corner counts as 0 when the room left is measured.
  wantWidth = std::max(width, std::min(wantWidth, screen.right - std::max(0, static_cast<int>(outer.left))));
  wantHeight = std::max(height, std::min(wantHeight, screen.bottom - std::max(0, static_cast<int>(outer.top))));
  if (wantWidth == width && wantHeight == height) return;
  outer.right = static_cast<int16_t>(outer.left + wantWidth);
  outer.bottom = static_cast<int16_t>(outer.top + wantHeight);
  xvt_vobj_move(win, &outer);
}

// Part windows are titled "name from base", cut to 255 characters; 2D views carry their slot
// index.
void SetWorkspaceTitle(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return;
  char base[260];
  CircuitBaseTitle(ws->fileSpec.name, base, sizeof base);
  xvt_vobj_set_title(win, base);
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    if (!p.window) continue;
    char title[PART_TEXT_SIZE + 300];
    std::snprintf(title, sizeof title, "%s from %s", p.name, base);
    title[255] = '\0';  // window titles hold at most 255 characters
    xvt_vobj_set_title(p.window, title);
  }
  for (int i = 0; i < MAX_2D_VIEWS; ++i) {
    if (!ws->views2d[i]) continue;
    char title[300];
    std::snprintf(title, sizeof title, "2D view for %s (%d)", base, i);
    xvt_vobj_set_title(ws->views2d[i], title);
  }
  if (g_services.Retitle3DViewOf) g_services.Retitle3DViewOf(win);
}

// Returns true when there is nothing to save or on Discard, and the save service's result on Save
// (false if there is none); Cancel and any other answer give false.
bool AskSaveWorkspace(WINDOW win) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws || !ws->modified) return true;
  xvt_scr_set_focus_vobj(win);
  char title[256];
  xvt_vobj_get_title(win, title, sizeof title);
  // No ticks run behind the question.
  const bool held = ws->running && !ws->paused;
  if (held) StopClock(win);
  ASK_RESPONSE answer =
      xvt_dm_post_ask("Save", "Cancel", "Discard", "Window %s has not been saved.", title);
  if (held && WorkspaceOf(win) == ws) StartClock(win);
  switch (answer) {
    case RESP_DEFAULT:
      return g_services.SaveCircuit && g_services.SaveCircuit(win, 0);
    case RESP_3:
      return true;
    default:
      return false;
  }
}

// Returns false with no record or when saving is cancelled. When close is zero or
// RemoveWindowFromList refuses, the window stays and is emptied in place, renamed with a new
// untitled number, and its open options are reset.
bool ClearWorkspace(WINDOW win, short close, short askSave, short allowLast) {
  Workspace* ws = WorkspaceOf(win);
  if (!ws) return false;
  LeavePlacingMode(win);
  ws->mouseMode = MOUSE_IDLE;
  ws->controlActive = 0;
  ws->heldPart = -1;
  if (askSave && !AskSaveWorkspace(win)) return false;
  if (g_services.CloseInstructions) g_services.CloseInstructions(win);
  if (g_services.ConfigGroupsFree) g_services.ConfigGroupsFree(win);

  if (close && RemoveWindowFromList(win, allowLast)) {
    CloseOwnedWindows(win);
    xvt_vobj_destroy(win);
    return true;
  }
  LeavePlacingMode(win);
  SelectAllParts(win);
  DeleteSelectedParts(win);
  if (g_services.ClearUndoHistory) g_services.ClearUndoHistory(win);
  RedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 0, 1);
  ws->named = 0;
  NextUntitledName(ws->fileSpec.name, sizeof ws->fileSpec.name);
  xvt_vobj_set_title(win, ws->fileSpec.name);
  if (g_services.Close2DViews) g_services.Close2DViews(win);
  if (g_services.Close3DViewOf) g_services.Close3DViewOf(win);
  ws->openWorkspaceOption = 1;
  ws->runProgramOption = 0;
  ws->open2DViewOption = 0;
  ws->open3DViewOption = 0;
  SetOpenOptionChecks(win, ws);
  xvt_mem_release_unused();
  return true;
}

// When RemoveWindowFromList refuses, only the 3D view is closed and the application quits.
// Otherwise part windows are destroyed before the workspace window.
void CloseWorkspaceWindow(WINDOW win) {
  if (!AskSaveWorkspace(win)) return;
  if (RemoveWindowFromList(win, 0)) {
    CloseOwnedWindows(win);
    if (Workspace* ws = WorkspaceOf(win)) {
      for (int i = 0; i < ws->partCount; ++i) {
        if (ws->parts[i].window) {
          xvt_vobj_destroy(ws->parts[i].window);
          ws->parts[i].window = nullptr;
        }
      }
    }
    xvt_vobj_destroy(win);
    return;
  }
  if (g_services.Close3DViewOf) g_services.Close3DViewOf(win);
  AppQuit();
}

// Without the lesson service, only the first x is written: the palette button offset of the part's
// type, or 0 for a bad index. Y is 0 and the function returns 0.
int LessonPartStartPositions(WINDOW win, int part, int32_t* sx, int32_t* sy) {
  if (g_services.LessonPartPositions) return g_services.LessonPartPositions(win, part, sx, sy);
  Workspace* ws = WorkspaceOfWindow(win);
  sx[0] = ws && part >= 0 && part < ws->partCount ? PaletteButtonOffset(win, ws->parts[part].type) : 0;
  sy[0] = 0;
  return 0;
}

int WorkspaceLessonStepFirstPart(const Workspace* ws, int stepIndex) {
  // Gives 0 when no lesson service is installed.
  return g_services.LessonStepFirstPart ? g_services.LessonStepFirstPart(ws, stepIndex) : 0;
}

namespace {

// Adapters that give local functions the signatures the hook tables expect.
void CircuitOpenInNewWindow(const DIRECTORY* folder, const char* name, int16_t plain) {
  OpenCircuitInNewWindow(folder, name, plain);
}

void PlacingDrawPart(WINDOW win, int i) { DrawPart(win, i, nullptr); }
void PlacingRecordUndo(WINDOW win) { RecordUndo(win); }

void HookPalette(WINDOW win, int category) { ShowToolPalette(win, category); }
void HookToolPressed(WINDOW win, int tool, bool pressed) { SetToolPressed(win, tool, pressed ? 1 : 0); }
void HookHighlights(WINDOW win) { HighlightPlacingButtons(win, 0); }
void HookArrow(WINDOW win) { xvt_win_set_cursor(win, CURSOR_ARROW); }

}  // namespace

// Runs once per program. Window hooks are always overwritten, while circuit, placing and
// part-dialog hooks are filled only when empty, so anything installed earlier keeps its place.
// Say-once messages are routed to StatusNoticeShow, and clock refreshes to
// UpdateStatusLineFromTimer.
void InstallWorkspaceHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallCatalogHooks();
  WindowHooks& w = WindowHooksGet();
  w.ShowToolPalette = HookPalette;
  w.SetToolPressed = HookToolPressed;
  w.RefreshPaletteHighlights = HookHighlights;
  w.LeavePlacingMode = LeavePlacingMode;
  w.UpdateStatusLine = UpdateStatusLineFromTimer;
  SayOnceSetShow(StatusNoticeShow);
  w.RedrawWorkspace = RedrawWorkspace;
  w.SetArrowCursor = HookArrow;
  CircuitHooks& c = CircuitHooksGet();
  if (!c.setWorkspaceTitle) c.setWorkspaceTitle = SetWorkspaceTitle;
  if (!c.openCircuitInNewWindow) c.openCircuitInNewWindow = CircuitOpenInNewWindow;
  PartPlacingHooks& placing = PartPlacingHooksGet();
  if (!placing.BeginPlacingPart) placing.BeginPlacingPart = BeginPlacingPart;
  if (!placing.ErasePart) placing.ErasePart = ErasePart;
  if (!placing.DrawPart) placing.DrawPart = PlacingDrawPart;
  if (!placing.RecordUndo) placing.RecordUndo = PlacingRecordUndo;
  if (!PartDialogServicesGet().ParkPlacedPart) PartDialogServicesGet().ParkPlacedPart = ParkPlacedPart;
  InstallPalettePictures();
  RegisterWorkspaceMenus();
}
