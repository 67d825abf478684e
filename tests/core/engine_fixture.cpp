/*
 * Sets up test fixtures for the engine. It registers four test part classes through the shared
 * family table, and it gives each test a workspace on either a fake window handle or a real
 * toolkit window in test mode. A FakeWindow takes a byte address as its handle and adds the handle
 * and workspace pair to a static list. It then points the WorkspaceOfWindow hook at a lookup over
 * that list. The hook that was there is saved when the list was empty and put back when the list
 * empties again. A TestWindow starts test mode and creates a document window whose data is its
 * workspace. Both fixtures copy circuits in with Adopt and release the parts array when destroyed.
 */
#include "engine_fixture.h"

#include <cstdlib>

#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/undo.h"
#include "core/window_hooks.h"

namespace vxtest {
namespace {

void InverterPropagate(WINDOW win, Part* parts, int count, int i) {
  GetInputValue(parts, i, 1);
  // Reads input 1 through GetInputValue before comparing term[1]. Any value above 2.0 counts as
  // high, so an input of 5.0 gives 0.0 and an input of 0.0 gives 5.0.
  parts[i].term[0].value = parts[i].term[1].value > 2.0 ? 0.0 : 5.0;
  ReportOutput(win, parts, count, i);
}

void CounterTick(WINDOW, Workspace*, Part* parts, int, int i, double dt) {
  // held[0] counts the ticks and held[1] adds up their time steps, so three ticks with dt 0.5
  // leave 3.0 and 1.5.
  parts[i].held[0] += 1.0;
  parts[i].held[1] += dt;
}

void CounterPropagate(WINDOW win, Part* parts, int count, int i) {
  // The output is the tick count, not the elapsed time.
  parts[i].term[0].value = parts[i].held[0];
  ReportOutput(win, parts, count, i);
}

PartClass MakeClass(PartPropagateFn propagate) {
  PartClass c;
  c.Propagate = propagate;
  return c;
}

// The list is a function-local static, so it exists before the first fixture is built, whatever
// order static initialisation runs in.
std::vector<std::pair<WINDOW, Workspace*>>& FakeWindows() {
  static std::vector<std::pair<WINDOW, Workspace*>> list;
  return list;
}

// The lookup that was installed before the first fake window, put back when
// the last one goes so later tests find real windows' records again.
Workspace* (*g_lookUpBefore)(WINDOW) = nullptr;

// Calculating automatically, nothing held or followed, one tick per timer
// event of the shortest period.
void StartWorkspace(Workspace& ws) {
  ws.autoCalculate = 1;
  ws.heldPart = ws.statusPart = ws.followedPart = -1;
  ws.timerPeriod = 1;
  ws.ticksPerTimerEvent = 1;
  ws.clockUnits = 1;
}

// The circuit copied into the workspace's own parts array.
void AdoptCircuit(Workspace& ws, Circuit& c) {
  SetPartsCapacity(&ws.parts, &ws.capacity, c.count());
  // The copy is skipped for an empty circuit, so nothing is copied from an empty source.
  if (c.count() > 0) std::memcpy(static_cast<void*>(ws.parts), c.data(), sizeof(Part) * c.parts.size());
  ws.partCount = c.count();
  // The whole parts array was replaced, so the engine is told that the links changed.
  NotePartLinksChanged();
}

Workspace* LookUp(WINDOW win) {
  // Searches the list in order by handle; a handle that is not in the list gives nullptr.
  for (auto& [w, ws] : FakeWindows())
    if (w == win) return ws;
  return nullptr;
}

}  // namespace

void RegisterTestTypes() {
  // Each class is a function-local static built once. The addresses placed in the family table
  // therefore stay valid for the whole run, and repeated calls register the same objects.
  static const PartClass source = [] {
    PartClass c = SourceClass();
    c.button = 403;
    c.commands[0] = 401;
    return c;
  }();
  static const PartClass gate = GateClass();
  static const PartClass inverter = MakeClass(InverterPropagate);
  static const PartClass counter = [] {
    PartClass c = MakeClass(CounterPropagate);
    c.Tick = CounterTick;
    c.TimeDriven = 1;
    return c;
  }();
  static const PartFamilyEntry rows[] = {
      {kSource, &source}, {kGate, &gate}, {kInverter, &inverter}, {kCounter, &counter}};
  RegisterPartFamily(rows);
}

FakeWindow::FakeWindow() {
  static char handles[64];
  // The handle is the address of one byte in a 64-byte static array, indexed by how many fake
  // windows are registered at that moment.
  win = reinterpret_cast<WINDOW>(&handles[FakeWindows().size() % 64]);
  StartWorkspace(ws);
  // The previous hook is saved only by the first fake window, so a second live fixture cannot
  // overwrite the saved hook with LookUp.
  if (FakeWindows().empty()) g_lookUpBefore = WindowHooksGet().WorkspaceOfWindow;
  FakeWindows().emplace_back(win, &ws);
  WindowHooksGet().WorkspaceOfWindow = LookUp;
}

FakeWindow::~FakeWindow() {
  ClearUndoHistory(win);  // while the handle still finds the record
  auto& list = FakeWindows();
  // The entry is matched by workspace address, which belongs to this fixture alone.
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k].second == &ws) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  // When the last fake window is gone, the hook saved by the first one is put back.
  if (list.empty()) WindowHooksGet().WorkspaceOfWindow = g_lookUpBefore;
  // Capacity 0 releases the parts array, and the count is zeroed to match.
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  ws.partCount = 0;
}

void FakeWindow::Adopt(Circuit& c) { AdoptCircuit(ws, c); }

}  // namespace vxtest

#include "core/run_control.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace vxtest {
namespace {

// Gives the window the menu items the engine touches, using the engine's command numbers: for
// example 302 is Automatic Calculation and 352 to 355 are the clock units.
XVT_RES_MENU(kTestMenuBar, Popup(1, "File"), Item(112, "Close"), Item(113, "Save"), Item(114, "Save As"),
             Item(116, "Export Package"), Item(130, "Print"), PopupEnd(), Popup(2, "Edit"),
             Item(201, "Undo"), Item(202, "Redo"), Item(210, "Cut"), Item(211, "Copy"),
             Item(213, "Duplicate"), Item(214, "Delete"), Item(220, "Select All"), Item(221, "Unselect All"),
             PopupEnd(), Popup(3, "Options"), Item(302, "Automatic Calculation").Checkable(),
             Item(321, "Clock Sound").Checkable(), Item(351, "Hide").Checkable(),
             Item(352, "Seconds").Checkable(), Item(353, "Minutes").Checkable(),
             Item(354, "Hours").Checkable(), Item(355, "Days").Checkable(), PopupEnd(),
             Popup(400, "Analog"), Item(401, "Constant"), PopupEnd(), Popup(500, "Digital"),
             Item(501, "Geometry"), PopupEnd());

int32_t TestWindowHandler(WINDOW win, EVENT* ev) {
  // Only timer events are passed on, along with the timer's id; every event returns 0.
  if (ev->type == E_TIMER) HandleRunTimer(win, ev->v.timer.id);
  return 0;
}

}  // namespace

TestWindow::TestWindow() {
  // Test mode is started before the window is created and before the workspace is filled in.
  xvt_test_start();
  StartWorkspace(ws);
  ws.buildAnimationPeriod = 50;
  ws.clientWidth = 400;
  ws.clientHeight = 300;
  ws.canvasWidth = ws.canvasHeight = 10000;
  RCT r{40, 40, 340, 440};
  // The window is given &ws as its data, so the fixture must stay at the same address while the
  // window lives.
  win = xvt_win_create(W_DOC, &r, "Test", kTestMenuBar, NULL_WIN, 0x8F, EM_ALL, TestWindowHandler, &ws);
}

TestWindow::~TestWindow() {
  ClearUndoHistory(win);
  // The clock timer is destroyed only if one was started, and this happens before its window is
  // destroyed.
  if (ws.clockTimer) xvt_timer_destroy(ws.clockTimer);
  if (win) xvt_vobj_destroy(win);
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
}

void TestWindow::Adopt(Circuit& c) { AdoptCircuit(ws, c); }

}  // namespace vxtest
