// What the circuit files ask of the workspace window and of subsystems built
// later: the window title, private pictures of loaded parts, the 2D View
// settings block, integrated-circuit refreshes after a save and opening a
// file in a new window. Each is a function pointer that its owner sets at
// start-up; until then each does nothing (or the plain default its comment
// names), so files load and save headless.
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
  // Rebuilds the private pictures (plotters, charts, painters) of parts
  // first .. count - 1 of the window's workspace after a load.
  void (*rebuildPartPictures)(WINDOW win, int32_t first) = nullptr;
  // After a save: the integrated-circuit list is dropped when the saved parts
  // hold pins, and every IC part using the file (its name relative to the
  // Circuits folder) is rebuilt in every open window.
  void (*invalidateIntegratedCircuitList)(Part* parts, int32_t count) = nullptr;
  void (*purgeIntegratedCircuit)(const char* relativeName) = nullptr;
  // The window's title after a save or merge.
  void (*setWorkspaceTitle)(WINDOW win) = nullptr;
  // After an import wrote a file of a package category under its name: the
  // family that keeps files of that category in memory reads it again.
  void (*packageFileImported)(int category, const char* name) = nullptr;
  // Opens a circuit file in a new workspace window (folder may be null: the
  // Circuits folder).
  void (*openCircuitInNewWindow)(const DIRECTORY* folder, const char* name, int16_t plain) = nullptr;
};

CircuitHooks& CircuitHooksGet();
