/*
 * Routes run-mode mouse and key input to parts. A press goes to the part at ws->heldPart through
 * one of two paths: its class record, or the kInteractive table, which says whether the part takes
 * one press or keeps the mouse. A press that is taken sets controlActive. Motion then reaches
 * RunModeMouseMove, and RunModeMouseUp ends the hold by clearing heldPart and controlActive.
 * Families register keypad keys, template release handlers and two step-button functions in
 * RunModeHooks, and InstallRunModeServices wires these entry points into the workspace window's
 * services.
 */
#include "core/run_mode.h"

#include <cstdint>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_describe.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "parts/control/constant.h"
#include "parts/control/switch_part.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt.h"

namespace {

// Part type ids compared with Part::type in this file.
constexpr int kConstantFactor = 23;
constexpr int kConstantOffset = 137;
constexpr int kNote = 50;
constexpr int kDigitalCarTemplate = 59;
constexpr int kDigitalCarIcon = 60;
constexpr int kSignalLightTemplate = 61;
constexpr int kSignalLightIcon = 62;
constexpr int kAnalogCarTemplate = 65;
constexpr int kAnalogCarIcon = 66;
constexpr int kGateTemplate = 77;
constexpr int kGateIcon = 78;
constexpr int kArrayGeometry = 177;
constexpr int kKeypad = 181;
constexpr int kArrayEditor = 202;
constexpr int kArrayGridInput = 331;

// How a type without a class record takes a press: Once takes it only when
// its test answers 1 and ends the press there; Held is also handed every
// further press while it holds the mouse.
enum class Take : uint8_t { Once, Held };

struct InteractiveRow {
  int type;
  Take take;
  int minResult;  // the test accepts results of at least this
};

// In the order they are tried.
constexpr InteractiveRow kInteractive[] = {
    {SWITCH_TYPE, Take::Once, 1},       {kDigitalCarTemplate, Take::Once, 1},
    {kAnalogCarTemplate, Take::Once, 1}, {kSignalLightTemplate, Take::Once, 1},
    {kGateTemplate, Take::Once, 1},     {kDigitalCarIcon, Take::Once, 1},
    {kAnalogCarIcon, Take::Once, 1},    {kKeypad, Take::Held, 1},
    {kArrayGeometry, Take::Held, 1},    {kArrayEditor, Take::Held, 1},
    {kArrayGridInput, Take::Held, 1},   {kNote, Take::Held, 2},
};

// Returns the first row for type, or nullptr when the type is not listed.
const InteractiveRow* InteractiveRowOf(int type) {
  for (const InteractiveRow& r : kInteractive)
    if (r.type == type) return &r;
  return nullptr;
}

// Types that take the mouse through their class record: the class types,
// and families that mark themselves interactive without being in the table.
bool TakesThroughClass(int type) {
  const PartClass& c = PartClassOf(type);
  // A table type takes the class path only when it has a class record.
  return c.ClassRecord || (c.Interactive && !InteractiveRowOf(type));
}

// A minimum of 1 demands exactly 1; a higher minimum accepts any result at or above it, so the
// note row (2) accepts 2 or 3 and rejects 1.
bool Accepts(int result, const InteractiveRow& row) {
  return row.minResult == 1 ? result == 1 : result >= row.minResult;
}

// nullptr when nothing is held, the index is past partCount or there is no parts array.
Part* HeldPart(Workspace* ws) {
  if (!ws || ws->heldPart < 0 || ws->heldPart >= ws->partCount || !ws->parts) return nullptr;
  return &ws->parts[ws->heldPart];
}

bool HasInterior(int type) {
  return type == INTEGCKT_TYPE || type == kDigitalCarIcon || type == kAnalogCarIcon || type == kSignalLightIcon ||
         type == kGateIcon;
}

// Keeps the low 16 bits, read as signed, so 0x1FFFF and -1 both become -1 and a key matches a
// stored choice whatever width each came in.
int16_t KeyCode16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

bool ServiceMouseDown(WINDOW win, EVENT* ev, int part, int code) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ev) return false;
  // Hit codes 6 and above are step buttons and never start a hold.
  if (code >= 6) return RunModeStepButton(win, part, code);
  return RunModeMouseDown(win, ws, ws->parts, ev->v.mouse.where);
}
void ServiceMouseMove(WINDOW win, EVENT* ev) {
  if (ev) RunModeMouseMove(win, ev->v.mouse.where);
}
void ServiceMouseUp(WINDOW win, EVENT*) { RunModeMouseUp(win); }
void ServiceSwitchKey(WINDOW win, int key) { SwitchKeyPress(win, static_cast<short>(key)); }
bool ServiceKeypadKeys(WINDOW win, int key) { return KeypadKeysToSelected(win, static_cast<short>(key)); }

}  // namespace

RunModeHooks& RunModeHooksGet() {
  // One table for the program, built on first use; its entries stay empty until families fill
  // them.
  static RunModeHooks hooks;
  return hooks;
}

bool RunModeMouseDown(WINDOW win, Workspace* ws, Part* parts, PNT where) {
  if (!ws || !parts || ws->heldPart < 0 || ws->heldPart >= ws->partCount) return false;
  const int i = ws->heldPart;
  const int type = parts[i].type;
  const PartClass& c = PartClassOf(type);
  if (TakesThroughClass(type)) {
    // Once a control holds the mouse, further presses still reach Mouse but return false, so
    // nothing new is taken.
    if (ws->controlActive) {
      if (c.Mouse) c.Mouse(win, i, where);
      return false;
    }
    // A fresh press is taken only when the part is interactive and its hit test returns exactly 1;
    // controlItem is reset to -1 before Mouse runs.
    if (c.Interactive && c.HitTest && c.Mouse && c.HitTest(win, i, where) == 1) {
      ws->controlItem = -1;
      c.Mouse(win, i, where);
      ws->controlActive = 1;
      return true;
    }
    return false;
  }
  const InteractiveRow* row = InteractiveRowOf(type);
  if (!row || !c.HitTest || !c.Mouse) return false;
  // Once rows do not check controlActive: each press is hit-tested afresh.
  if (row->take == Take::Once) {
    if (c.HitTest(win, i, where) != 1) return false;
    c.Mouse(win, i, where);
    ws->controlActive = 1;
    if (type == SWITCH_TYPE) DescribePart(win, where, i);
    return true;
  }
  // Held rows forward every further press while the control holds the mouse.
  if (ws->controlActive) {
    c.Mouse(win, i, where);
    return false;
  }
  if (!Accepts(c.HitTest(win, i, where), *row)) return false;
  ws->controlItem = -1;
  c.Mouse(win, i, where);
  ws->controlActive = 1;
  return true;
}

bool RunModeStepButton(WINDOW win, int part, int hitResult) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || part < 0 || part >= ws->partCount || !ws->parts) return false;
  const RunModeHooks& h = RunModeHooksGet();
  RunModeStepFn turn = nullptr;
  // Constant uses the linked-in ConstantStepTurns; the other two need registered hooks, and
  // unregistered ones return false.
  switch (ws->parts[part].type) {
    case CONSTANT_TYPE: turn = ConstantStepTurns; break;
    case kConstantFactor: turn = h.ConstantFactorStepTurns; break;
    case kConstantOffset: turn = h.ConstantOffsetStepTurns; break;
    default: break;
  }
  if (!turn) return false;
  turn(win, ws->parts, part, hitResult);
  // The press ends here (no release follows it), so no control keeps the mouse.
  SetWorkspaceModified(win, 1, 0);
  return true;
}

void RunModeMouseMove(WINDOW win, PNT where) {
  Workspace* ws = WorkspaceOfWindow(win);
  Part* p = HeldPart(ws);
  // Motion is ignored unless a control took the press.
  if (!p || !ws->controlActive) return;
  const int i = ws->heldPart;
  const int type = p->type;
  const PartClass& c = PartClassOf(type);
  if (TakesThroughClass(type)) {
    if (c.Mouse) c.Mouse(win, i, where);
    DescribePart(win, where, i);
    SetWorkspaceModified(win, 1, 0);
    return;
  }
  // Table types without a case here, including the templates, get no motion.
  switch (type) {
    case SWITCH_TYPE:
      SwitchMouse(win, i, where);
      // A momentary switch springs back at the release: nothing to save.
      if (SaturateToInt32(ws->parts[i].setting2) == 0) SetWorkspaceModified(win, 1, 0);
      DescribePart(win, where, i);
      return;
    case kNote:
    case kKeypad:
      if (c.Mouse) c.Mouse(win, i, where);
      // Both mark the workspace modified; only the keypad passes 1 as the second argument.
      SetWorkspaceModified(win, 1, type == kKeypad ? 1 : 0);
      DescribePart(win, where, i);
      return;
    case kDigitalCarIcon:
    case kAnalogCarTemplate:
    case kAnalogCarIcon:
    case kArrayGeometry:
    case kArrayEditor:
      if (c.Mouse) c.Mouse(win, i, where);
      DescribePart(win, where, i);
      return;
    default: return;
  }
}

void RunModeMouseUp(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ws->controlActive) return;
  if (Part* p = HeldPart(ws)) {
    const int i = ws->heldPart;
    switch (p->type) {
      case SWITCH_TYPE:
        SwitchMouseUp(win, i);
        DescribePart(win, ws->lastMousePoint, i);
        break;
      case kDigitalCarTemplate:
      case kAnalogCarTemplate:
      case kSignalLightTemplate:
      case kGateTemplate:
        // The release hook is looked up by type and skipped when the family has not registered
        // one.
        if (RunModePartFn up = RunModeHooksGet().MouseUp[p->type]) up(win, i);
        break;
      case kDigitalCarIcon:
      case kAnalogCarIcon:
      case kNote: RedrawWorkspace(win, true, nullptr); break;
      default: break;
    }
  }
  ws->controlActive = 0;
  ws->heldPart = -1;
  // A drag state left by the press returns to idle.
  if (ws->mouseMode == MOUSE_DRAGGING) ws->mouseMode = MOUSE_IDLE;
  // No undo step: working a control is not an edit.
  if (ws->rebuildPending) RebuildCircuit(win);
}

void SwitchKeyPress(WINDOW win, short key) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !ws->parts) return;
  // Compared with each Switch's choice after the same 16-bit truncation.
  const int16_t k = KeyCode16(key);
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    if (p.type == SWITCH_TYPE) {
      // A top-level Switch goes through SwitchToggleAll, while an interior one is toggled within
      // its owner's interior array.
      if (KeyCode16(p.choice) == k) SwitchToggleAll(win, i);
      continue;
    }
    if (!HasInterior(p.type) || !p.interior) continue;
    // One level only: a Switch of a circuit nested deeper keeps its state.
    for (int j = 0; j < p.interiorCount; ++j)
      if (p.interior[j].type == SWITCH_TYPE && KeyCode16(p.interior[j].choice) == k) SwitchToggle(p.interior, j);
  }
}

bool KeypadKeysToSelected(WINDOW win, short key) {
  Workspace* ws = WorkspaceOfWindow(win);
  auto press = RunModeHooksGet().KeypadKeyPress;
  if (!ws || !ws->parts || !press) return false;
  bool used = false;
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].type == kKeypad && ws->parts[i].selected && press(win, i, key)) used = true;
  return used;
}

void InstallRunModeServices() {
  WorkspaceServices& s = WorkspaceServicesGet();
  // Only empty entries are filled, so a handler installed earlier is kept.
  if (!s.RunModeMouseDown) s.RunModeMouseDown = ServiceMouseDown;
  if (!s.RunModeMouseMove) s.RunModeMouseMove = ServiceMouseMove;
  if (!s.RunModeMouseUp) s.RunModeMouseUp = ServiceMouseUp;
  if (!s.SwitchKeyPress) s.SwitchKeyPress = ServiceSwitchKey;
  if (!s.KeypadKeysToSelected) s.KeypadKeysToSelected = ServiceKeypadKeys;
}
