// What the engine asks of the workspace window: the run tools of the palette,
// placing mode, the status line, redraws and the lesson window. The window
// module installs these; until it does, each does nothing, so the engine runs
// headless (tests, interior circuits, benchmarks).
#pragma once

#include "toolkit/xvt_types.h"

struct Workspace;

struct WindowHooks {
  // Palette: category -1 shows the reduced run-control palette, -2 rebuilds
  // the current category.
  void (*ShowToolPalette)(WINDOW win, int category) = nullptr;
  void (*SetToolPressed)(WINDOW win, int tool, bool pressed) = nullptr;
  void (*RefreshPaletteHighlights)(WINDOW win) = nullptr;
  void (*LeavePlacingMode)(WINDOW win) = nullptr;
  // Status line refresh from the clock timer.
  void (*UpdateStatusLine)(WINDOW win) = nullptr;
  // full: the whole canvas; clip: a rectangle or null.
  void (*RedrawWorkspace)(WINDOW win, bool full, const RCT* clip) = nullptr;
  void (*SetArrowCursor)(WINDOW win) = nullptr;
  // A build animation ended: the lesson's instruction window goes on.
  void (*NotifyLessonAnimationEnded)(WINDOW win) = nullptr;
  // The Workspace record of a workspace or inner-circuit window. Unset, the
  // support library's lookup (the window's data) is used.
  Workspace* (*WorkspaceOfWindow)(WINDOW win) = nullptr;
};

WindowHooks& WindowHooksGet();

// Calls through the hooks (no-ops when unset).
void HookShowToolPalette(WINDOW win, int category);
void HookSetToolPressed(WINDOW win, int tool, bool pressed);
void HookRefreshPaletteHighlights(WINDOW win);
void HookLeavePlacingMode(WINDOW win);
void HookUpdateStatusLine(WINDOW win);
void HookRedrawWorkspace(WINDOW win, bool full, const RCT* clip);
void HookSetArrowCursor(WINDOW win);
void HookNotifyLessonAnimationEnded(WINDOW win);

// The Workspace behind a window, null for none.
Workspace* WorkspaceOfWindow(WINDOW win);
