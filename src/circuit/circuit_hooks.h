// What the circuit files ask of the workspace window and of subsystems built
// later: redraws, titles, scrolling, private pictures of loaded parts, the
// 2D View settings block, integrated-circuit refreshes after a save, the
// build animation and the clock around dialogs. Each is a function pointer
// that its owner sets at start-up; until then each does nothing (or the
// plain default its comment names), so files load and save headless.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

struct Part;
struct Workspace;
struct View2DSettings;

struct CircuitHooks {
  // The 2D View settings block to save for a workspace: its first 2D View
  // window's block, or the 2D View defaults. Unset: an all-zero block, so no
  // `view` element is written.
  void (*view2DSettingsForSave)(Workspace* ws, View2DSettings* out) = nullptr;
  // The 2D View defaults (before a load may overwrite them). Unset: zeros.
  void (*default2DViewSettings)(View2DSettings* out) = nullptr;
  // Rebuilds the private pictures (plotters, charts, painters) of parts
  // first .. count - 1 of the window's workspace after a load.
  void (*rebuildPartPictures)(WINDOW win, int32_t first) = nullptr;
  // After a save: the integrated-circuit list is dropped when the saved parts
  // hold pins, and every IC part using the file (its name relative to the
  // Circuits folder) is rebuilt in every open window.
  void (*invalidateIntegratedCircuitList)(Part* parts, int32_t count) = nullptr;
  void (*purgeIntegratedCircuit)(const char* relativeName) = nullptr;
  // Window work after a merge or open.
  void (*setWorkspaceTitle)(WINDOW win) = nullptr;
  void (*startBuildAnimation)(WINDOW win, double firstPart, int16_t runAfter) = nullptr;
  void (*rebuildCircuit)(WINDOW win) = nullptr;
  // The clock timer around a modal dialog: stop when running and not
  // paused, start again afterwards under the same condition.
  void (*stopClock)(WINDOW win) = nullptr;
  void (*startClock)(WINDOW win) = nullptr;
  // Select-all and delete-selection of the workspace window (a merge empties
  // the workspace this way so that lesson-locked parts stay).
  void (*deleteAllUnlockedParts)(WINDOW win) = nullptr;
  // Opens a circuit file in a new workspace window (folder may be null: the
  // Circuits folder).
  void (*openCircuitInNewWindow)(const DIRECTORY* folder, const char* name, int16_t plain) = nullptr;
  // Resets the parts of an inner circuit after it was loaded anew.
  void (*resetInnerParts)(Part* parts, int32_t count) = nullptr;
};

CircuitHooks& CircuitHooksGet();
