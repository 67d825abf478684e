// The event handler of every workspace window: it builds the window's status
// bar, palette and menus when the window is made, keeps the off-screen
// picture and the scroll state in step with the window, routes the mouse to
// the editing code and maps keys to editing and run commands.
#include <cstdint>

#include "circuit/folders.h"
#include "core/app.h"
#include "core/connectivity.h"
#include "core/menu_commands.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/arrange.h"
#include "core/part_dialog.h"
#include "core/undo.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_hittest.h"
#include "core/workspace_layout.h"
#include "core/workspace_menus.h"
#include "core/workspace_mouse.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "core/workspace_window.h"
#include "support/settings.h"
#include "toolkit/window_state.h"
#include "toolkit/xvt.h"

namespace {

// Height of the tool palette that Create makes when the workspace asks for one.
constexpr int kToolbarHeight = 30;

// Types that open their dialog on a double click while the circuit runs.
bool OpensWhileRunning(int type) {
  // While ws.running is set, double clicks on every other type are ignored (see DoubleClick).
  switch (type) {
    case 22: case 23: case 24: case 28: case 71: case 97: case 98: case 137: case 138: case 190:
    case 191: case 192: case 197: case 246: case 247: return true;
    default: return false;
  }
}

// Types with a control of their own that may take a double click.
bool HasOwnControl(int type) {
  // For these built types, a double click that the part's HitTest answers with 1 goes to that
  // control and opens no dialog. Any other answer still opens the dialog.
  switch (type) {
    case 49: case 59: case 60: case 61: case 77: case 65: case 66: case 68: case 181: case 177:
    case 202: case 331: return true;
    default: return false;
  }
}

// The menu, tool and status bars take their room from the window, so it
// grows by them: the client area gets the size the window was asked for,
// and the size each resize stores opens the next window as large again.
void FitClientToAskedSize(WINDOW win, Workspace& ws, int askedWidth, int askedHeight) {
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  // Example: asked for 800x600 with a 780x540 client gives dw = 20 and dh = 60, so the outer rect
  // grows by 20 to the right and 60 downward. A negative difference is ignored, so the window
  // never shrinks here.
  const int dw = askedWidth - (client.right - client.left);
  const int dh = askedHeight - (client.bottom - client.top);
  // Nothing happens when no size was asked (zero or less) or when the client already reaches the
  // asked size in both directions.
  if (askedWidth <= 0 || askedHeight <= 0 || (dw <= 0 && dh <= 0)) return;
  RCT outer;
  xvt_vobj_get_outer_rect(win, &outer);
  if (dw > 0) outer.right += dw;
  if (dh > 0) outer.bottom += dh;
  xvt_vobj_move(win, &outer);
  // The client size is read back after the move rather than computed, so ws holds what the window
  // really got.
  xvt_vobj_get_client_rect(win, &client);
  ws.clientWidth = client.right - client.left;
  ws.clientHeight = client.bottom - client.top;
}

void Create(WINDOW win, Workspace& ws) {
  const int askedWidth = ws.clientWidth;
  const int askedHeight = ws.clientHeight;
  ws.window = win;
  InstallEditingServices();
  if (auto f = WorkspaceServicesGet().WorkspaceCreated) f(win);
  ws.statusBar = statbar_create(win, 231);
  if (ws.paletteFlag) {
    ws.paletteControl = toolbar_create(win, 232, kToolbarHeight);
    // The palette shows per the TOOLBAR setting (default 1), and the Stop tool starts pressed.
    ShowToolPalette(win, SettingsGetInt("TOOLBAR", 1));
    SetToolPressed(win, CMD_STOP, 1);
  } else {
    ws.toolCount = 0;
  }
  RCT client;
  xvt_vobj_get_client_rect(win, &client);
  ws.clientWidth = client.right - client.left;
  ws.clientHeight = client.bottom - client.top;
  // A pixmap is made only if the record has none yet. Its data points back at ws, so the pixmap
  // leads to its record.
  if (!ws.pixmap) {
    ws.pixmap = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, ws.clientWidth + 16, ws.clientHeight > 0 ? ws.clientHeight : 1,
                                nullptr);
    if (ws.pixmap) xvt_vobj_set_data(ws.pixmap, &ws);
  }
  xvt_menu_set_item_enabled(win, 111, true);
  xvt_menu_set_item_enabled(win, 110, true);
  const bool parts = ws.partCount > 0;
  // These items are enabled only when the circuit has parts; 113 always starts disabled.
  for (int tag : {112, 114, 116, 130}) xvt_menu_set_item_enabled(win, tag, parts);
  xvt_menu_set_item_enabled(win, 113, false);
  xvt_menu_set_item_enabled(win, 131, true);
  xvt_menu_set_item_checked(win, 302, ws.autoCalculate != 0);
  xvt_menu_set_item_checked(win, 330, ws.magnetics != 0);
  xvt_menu_set_item_checked(win, 331, ws.neatWires != 0);
  xvt_menu_set_item_checked(win, 332, ws.stickyWires != 0);
  xvt_menu_set_item_checked(win, 333, ws.suppressUpdates != 0);
  xvt_menu_set_item_checked(win, 335, ws.multipleSelection != 0);
  xvt_menu_set_item_checked(win, 345, ws.openWorkspaceOption != 0);
  xvt_menu_set_item_checked(win, 346, ws.runProgramOption != 0);
  xvt_menu_set_item_checked(win, 347, ws.open2DViewOption != 0);
  xvt_menu_set_item_checked(win, 348, ws.open3DViewOption != 0);
  SetClockUnits(win, static_cast<short>(ws.clockUnits));
  // When the sounds folder is unusable, both sound items show unchecked and disabled, while
  // mouseSounds and clockSound keep their stored values.
  const bool sounds = Folders().SoundsFolderUsable != 0;
  xvt_menu_set_item_checked(win, 334, sounds && ws.mouseSounds);
  xvt_menu_set_item_checked(win, 321, sounds && ws.clockSound);
  xvt_menu_set_item_enabled(win, 334, sounds);
  xvt_menu_set_item_enabled(win, 321, sounds);
  UpdateEditMenus(win);
  // Runs after the status bar, palette and menus exist, so the room they take is already counted
  // in the client rect.
  FitClientToAskedSize(win, ws, askedWidth, askedHeight);
  RebuildCircuit(win);
}

void Size(WINDOW win, Workspace& ws, EVENT* ev) {
  ws.clientWidth = ev->v.size.width;
  ws.clientHeight = ev->v.size.height;
  // Re-clamps the scroll origins to the new size and remakes the pixmap before the full redraw
  // paints into it.
  ResetScrollAndPixmap(win);
  RedrawWorkspace(win, true, nullptr);
  // A maximized window leaves the size the next window gets as it was and
  // makes the next one maximized too.
  if (xvt_vobj_is_maximized(win)) {
    SettingsSetInt("NEXT_WIN_MAXIMIZED", 1);
  } else {
    SetNextWindowSize(ev->v.size.width, ev->v.size.height - 1);
    SettingsSetInt("NEXT_WIN_WIDTH", NextWindowWidth());
    SettingsSetInt("NEXT_WIN_HEIGHT", NextWindowHeight());
    // NEXT_WIN_MAXIMIZED is written only when it is set, so ordinary resizes do not rewrite it.
    if (SettingsGetInt("NEXT_WIN_MAXIMIZED", 0)) SettingsSetInt("NEXT_WIN_MAXIMIZED", 0);
  }
  // A pending demo is merged once on the first resize and the flag cleared, so later resizes do
  // not merge it again.
  if (DemoPending()) {
    if (auto merge = WorkspaceServicesGet().MergeCircuitFile) merge(win, "Analog Demo.cct");
    SetDemoPending(false);
    FitWorkspaceWindow(win);
  }
}

void DoubleClick(WINDOW win, Workspace& ws, EVENT* ev) {
  // Double clicks are ignored while a part is being placed.
  if (ws.mouseMode == MOUSE_PLACING) return;
  int part = -1, where = 0;
  HitTestParts(win, ev->v.mouse.where, &part, &where);
  if (part < 0) return;
  const int type = ws.parts[part].type;
  if (ws.running && !OpensWhileRunning(type)) return;
  // With a lesson's instruction window open, parts below firstUnlockedPart are locked.
  if (ws.lesson.instructionWindow && part < ws.lesson.firstUnlockedPart) return;
  if (HasOwnControl(type) && PartTypeBuilt(type))
    if (PartHitTestFn test = PartClassOf(type).HitTest; test && test(win, part, ev->v.mouse.where) == 1) return;
  OpenPartDialog(win, part);
}

void FlashTool(WINDOW win, int tool) {
  // The icon stays pressed for 200 ms around the command, so a key press shows on the palette like
  // a click.
  ShowToolPressedIcon(win, tool, 1);
  DoCommand(win, tool, 0);
  BusyWait(200);
  ShowToolPressedIcon(win, tool, 0);
}

void DeleteKey(WINDOW win, int key) {
  const WorkspaceServices& s = WorkspaceServicesGet();
  // If the keypad service takes the key, only the modified flag is set (second argument 0):
  // nothing is recorded for undo and nothing is deleted.
  if (s.KeypadKeysToSelected && s.KeypadKeysToSelected(win, key)) {
    SetWorkspaceModified(win, 1, 0);
    return;
  }
  // Undo is recorded before placing mode ends and before the deletion, even when nothing turns out
  // to be selected.
  RecordUndo(win);
  LeavePlacingMode(win);
  if (DeleteSelectedParts(win)) {
    RedrawWorkspace(win, true, nullptr);
    SetWorkspaceModified(win, 1, 1);
  }
}

void Key(WINDOW win, Workspace& ws, int key) {
  const WorkspaceServices& s = WorkspaceServicesGet();
  // These two hooks see every key, including the ones the switch handles.
  if (s.KeyboardKeyPress) s.KeyboardKeyPress(win, key);
  if (s.DigitKeySetPinCounts) s.DigitKeySetPinCounts(win, key);
  auto nudge = [&](int dx, int dy) { NudgeSelection(win, dx, dy); };
  // Keys handled here return at once, so SwitchKeyPress and KeypadKeysToSelected below see only
  // the remaining keys.
  switch (key) {
    case K_BS: case K_DEL: DeleteKey(win, key); return;
    case K_ENTER:
      if (s.KeypadKeysToSelected) s.KeypadKeysToSelected(win, key);
      return;
    case K_ESC:
      LeavePlacingMode(win);
      RedrawWorkspace(win, true, nullptr);
      ShowStatus(win, PNT{-1, -1});
      return;
    case K_UP: nudge(0, -1); return;
    case K_DOWN: nudge(0, 1); return;
    case K_RIGHT: nudge(1, 0); return;
    case K_LEFT: nudge(-1, 0); return;
    case K_COPY: WorkspaceCommand(win, 211); return;
    case K_CUT: WorkspaceCommand(win, 210); return;
    case K_PASTE: WorkspaceCommand(win, 212); return;
    // F2 and F6 flash their tool while running it; F3 to F5 and F7 run their command without the
    // flash.
    case K_F2: FlashTool(win, CMD_RESET); return;
    case K_F3: DoCommand(win, CMD_STOP, 0); return;
    case K_F4: DoCommand(win, CMD_RUN, 0); return;
    case K_F5: DoCommand(win, CMD_PAUSE, 0); return;
    case K_F6: FlashTool(win, CMD_STEP); return;
    case K_F7: DoCommand(win, CMD_SMALL_STEPS, 0); return;
    default: break;
  }
  if (s.SwitchKeyPress) s.SwitchKeyPress(win, key);
  if (s.KeypadKeysToSelected && s.KeypadKeysToSelected(win, key)) SetWorkspaceModified(win, 1, 0);
  (void)ws;
}

}  // namespace

int32_t WorkspaceEventHandler(WINDOW win, EVENT* ev) {
  Workspace* ws = WorkspaceOfWindow(win);
  // Events for a window without a record, or with a null event, are dropped; the handler returns 0
  // in every case.
  if (!ws || !ev) return 0;
  switch (ev->type) {
    case E_CREATE: Create(win, *ws); break;
    case E_DESTROY:
      // The clock and undo history are cleared before the record is released, which comes last.
      StopClock(win);
      if (auto f = WorkspaceServicesGet().ClearUndoHistory) f(win);
      ReleaseWorkspaceRecord(win);
      break;
    case E_SIZE: Size(win, *ws, ev); break;
    // Paints the whole picture, limited to the update rectangle, so only the parts that can meet
    // it are drawn.
    case E_UPDATE: RedrawWorkspace(win, true, &ev->v.update.rct); break;
    case E_CLOSE:
      // A running circuit closes only if the user answers RESP_2; Cancel or any other answer keeps
      // the window.
      if (ws->running && xvt_dm_post_ask("Cancel", "Close", nullptr,
                                         "This program is running. Are you sure you want to close it?") != RESP_2)
        break;
      CloseWorkspaceWindow(win);
      break;
    case E_MOUSE_DOWN:
    case E_MOUSE_UP: MouseHandler(win, ev); break;
    case E_MOUSE_MOVE:
      // The status line follows the pointer before the mouse code handles the move.
      ShowStatus(win, ev->v.mouse.where);
      MouseHandler(win, ev);
      break;
    case E_MOUSE_DBL: DoubleClick(win, *ws, ev); break;
    case E_CHAR: Key(win, *ws, ev->v.chr.ch); break;
    case E_VSCROLL: ScrollWorkspace(win, ev, true); break;
    case E_HSCROLL: ScrollWorkspace(win, ev, false); break;
    case E_TIMER: HandleRunTimer(win, ev->v.timer.id); break;
    case E_USER:
      // User events with id 232, the palette's id in Create, carry a command number in their
      // pointer field.
      if (ev->v.user.id == 232) DoCommand(win, static_cast<int>(reinterpret_cast<intptr_t>(ev->v.user.ptr)), 0);
      break;
    case E_COMMAND: WorkspaceCommand(win, ev->v.cmd.tag); break;
    default: break;
  }
  return 0;
}
