/*
 * Keeps one process-wide table of window callbacks with thin wrappers that call a hook only when
 * it is set. WorkspaceOfWindow resolves a window's record through the installed hook first, then
 * the support library's lookup, then the window's attached data.
 */
#include "core/window_hooks.h"

#include "support/core_hooks.h"
#include "toolkit/xvt.h"

WindowHooks& WindowHooksGet() {
  static WindowHooks hooks;
  return hooks;
}

void HookShowToolPalette(WINDOW win, int category) {
  if (auto f = WindowHooksGet().ShowToolPalette) f(win, category);
}
void HookSetToolPressed(WINDOW win, int tool, bool pressed) {
  if (auto f = WindowHooksGet().SetToolPressed) f(win, tool, pressed);
}
void HookRefreshPaletteHighlights(WINDOW win) {
  if (auto f = WindowHooksGet().RefreshPaletteHighlights) f(win);
}
void HookLeavePlacingMode(WINDOW win) {
  if (auto f = WindowHooksGet().LeavePlacingMode) f(win);
}
void HookUpdateStatusLine(WINDOW win) {
  if (auto f = WindowHooksGet().UpdateStatusLine) f(win);
}
void HookRedrawWorkspace(WINDOW win, bool full, const RCT* clip) {
  if (auto f = WindowHooksGet().RedrawWorkspace) f(win, full, clip);
}
void HookSetArrowCursor(WINDOW win) {
  if (auto f = WindowHooksGet().SetArrowCursor) f(win);
}
void HookNotifyLessonAnimationEnded(WINDOW win) {
  if (auto f = WindowHooksGet().NotifyLessonAnimationEnded) f(win);
}

// When the hook is set, its answer is final, even a null one; the other two lookups run only when
// it is unset.
Workspace* WorkspaceOfWindow(WINDOW win) {
  if (!win) return nullptr;
  if (auto f = WindowHooksGet().WorkspaceOfWindow) return f(win);
  if (Workspace* ws = HookWorkspaceOfWindow(win)) return ws;
  return static_cast<Workspace*>(xvt_vobj_get_data(win));
}
