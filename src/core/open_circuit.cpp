/*
 * Opens a saved circuit into an empty workspace window and restores its options, scroll position,
 * views and run state. It also applies the digit keys to the pin counts of selected parts through
 * a table of per-type setters. Families not linked here fill their setters with SetPinCountSetter,
 * and the window gets the digit service through InstallOpenCircuitServices.
 */
#include "core/open_circuit.h"

#include "circuit/circuit_commands.h"
#include "circuit/circuit_records.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_layout.h"
#include "core/window_hooks.h"
#include "core/workspace_window.h"
#include "parts/control/switch_part.h"
#include "parts/display/display_parts.h"
#include "toolkit/xvt.h"

namespace {

struct PinCountRow {
  int type;
  int minCount;
  int maxCount;
  PinCountSetter setter;
};

bool SetLedInputs(WINDOW win, int i, int n) { return LedSetInputCount(win, i, n); }
bool SetSwitchOutputs(WINDOW win, int i, int n) { return SwitchSetOutputs(win, i, n); }
// 0 gives 17 digits; the meter keeps the count as the default for new meters.
bool SetMeterDigits(WINDOW win, int i, int n) { return DigitalMeterSetDigits(win, i, n) != 0; }

// type, accepted digits, setter (null until the family is there).
PinCountRow g_pinCounts[] = {
    {LED_TYPE, 1, 9, SetLedInputs},     {SWITCH_TYPE, 1, 9, SetSwitchOutputs},
    {READOUT_TYPE, 0, 9, SetMeterDigits}, {162, 2, 9, nullptr},  // ARRAYJOINER
    {226, 2, 9, nullptr},               // ARRAYJOINER2
    {161, 1, 9, nullptr},               // ARRAYSPLITTER
    {227, 1, 9, nullptr},               // ARRAYSPLITTER2
    {157, 1, 9, nullptr},               // ARRAYCOMPRESS
    {333, 1, 9, nullptr},               // ANALOGLATCH
    {166, 1, 9, nullptr},               // ARRAYEXPAND
};

// The first row of the type wins; types outside the table give null.
PinCountRow* RowOf(int type) {
  for (PinCountRow& r : g_pinCounts)
    if (r.type == type) return &r;
  return nullptr;
}

void CheckOptionItems(WINDOW win, const Workspace& ws) {
  xvt_menu_set_item_checked(win, 302, ws.autoCalculate != 0);
  xvt_menu_set_item_checked(win, 330, ws.magnetics != 0);
  xvt_menu_set_item_checked(win, 331, ws.neatWires != 0);
  xvt_menu_set_item_checked(win, 332, ws.stickyWires != 0);
  xvt_menu_set_item_checked(win, 333, ws.suppressUpdates != 0);
  xvt_menu_set_item_checked(win, 334, ws.mouseSounds != 0);
  xvt_menu_set_item_checked(win, 335, ws.multipleSelection != 0);
  xvt_menu_set_item_checked(win, 345, ws.openWorkspaceOption != 0);
  xvt_menu_set_item_checked(win, 346, ws.runProgramOption != 0);
  xvt_menu_set_item_checked(win, 347, ws.open2DViewOption != 0);
  xvt_menu_set_item_checked(win, 348, ws.open3DViewOption != 0);
}

// The rebuild after a load repaints the window whole. The parts were just
// laid out, so their bounds are current and the repaint can stop at the
// window's edges.
void RedrawWithinWindow(WINDOW win, bool full, const RCT* clip) {
  // An explicit clip or a partial redraw is passed on as asked; only a full, unclipped redraw is
  // limited to the client rectangle.
  if (clip || !full) {
    RedrawWorkspace(win, full, clip);
    return;
  }
  RCT visible;
  xvt_vobj_get_client_rect(win, &visible);
  visible.right += 16;  // the pixmap's margin
  RedrawWorkspace(win, full, &visible);
}

// Swaps the redraw hook only while the rebuild runs, and only when it holds the plain
// RedrawWorkspace, so a hook set by another module stays in place. The saved hook is always put
// back.
void RebuildLaidOutCircuit(WINDOW win) {
  WindowHooks& hooks = WindowHooksGet();
  const auto saved = hooks.RedrawWorkspace;
  if (saved == RedrawWorkspace) hooks.RedrawWorkspace = RedrawWithinWindow;
  RebuildCircuit(win);
  hooks.RedrawWorkspace = saved;
}

void ServiceDigitKey(WINDOW win, int key) {
  if (key >= '0' && key <= '9') DigitKeySetPinCounts(win, static_cast<short>(key));
}

}  // namespace

void SetPinCountSetter(int type, PinCountSetter setter) {
  if (PinCountRow* r = RowOf(type)) r->setter = setter;
}

void OpenCircuit(WINDOW win, short lessonFolder) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // A window that already holds parts keeps them; the circuit opens in a new window instead.
  if (ws->partCount > 0) {
    NewWorkspaceWindow(1, lessonFolder);
    return;
  }
  View2DSettings views{};
  ws->lesson.userName[0] = '\0';
  ws->lesson.password[0] = '\0';
  if (!LoadCircuitDialog(win, &ws->parts, &ws->partCount, &ws->capacity, lessonFolder, &views)) return;
  // Without the open-workspace option, the window is marked hidden and kept out of view.
  if (!ws->openWorkspaceOption) {
    ws->hidden = 1;
    xvt_vobj_set_visible(win, false);
  }
  ResetScrollAndPixmap(win);
  CheckOptionItems(win, *ws);
  SetClockUnits(win, static_cast<short>(ws->clockUnits));
  xvt_menu_set_item_checked(win, 321, ws->clockSound != 0);
  ws->followedPart = -1;
  xvt_sbar_set_pos(win, HSCROLL, ws->hScroll);
  xvt_sbar_set_pos(win, VSCROLL, ws->vScroll);
  DrawOpenedWorkspace(win);
  SetWorkspaceTitle(win);
  const WorkspaceServices& s = WorkspaceServicesGet();
  if (ws->open2DViewOption && s.Open2DViewsForParts) s.Open2DViewsForParts(win);
  // The circuit is rebuilt after the drawing and the 2D views and before Run, so a run starts from
  // the rebuilt connections. The modified flag is then set to the loaded value, and the 3D view
  // opens last.
  RebuildLaidOutCircuit(win);
  if (ws->runProgramOption) DoCommand(win, CMD_RUN, 0);
  SetWorkspaceModified(win, static_cast<short>(ws->modified), 1);
  if (ws->open3DViewOption && s.Open3DView) s.Open3DView(win);
}

// Each selected part whose type has a setter gets n when n lies in the row's range. Key '0' gives
// n = 0, which only the readout row accepts, so LEDs and Switches are skipped; key '5' sets all
// three types. One rebuild and one redraw follow when any setter reports a change.
bool DigitKeySetPinCounts(WINDOW win, short key) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || key < '0' || key > '9') return false;
  const int n = key - '0';
  bool changed = false;
  for (int i = 0; i < ws->partCount; ++i) {
    if (!ws->parts[i].selected) continue;
    const PinCountRow* row = RowOf(ws->parts[i].type);
    if (!row || !row->setter || n < row->minCount || n > row->maxCount) continue;
    if (row->setter(win, i, n)) changed = true;
  }
  if (!changed) return false;
  SetWorkspaceModified(win, 1, 1);
  RebuildCircuit(win);
  RedrawWorkspace(win, true, nullptr);
  return true;
}

void InstallOpenCircuitServices() {
  WorkspaceServices& s = WorkspaceServicesGet();
  if (!s.DigitKeySetPinCounts) s.DigitKeySetPinCounts = ServiceDigitKey;
}
