#include "engine_fixture.h"

#include <cstdlib>

#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/window_hooks.h"

namespace vxtest {
namespace {

void Report(WINDOW win, Part* parts, int count, int i) {
  if (OutputChanged(parts, i, 0)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

void SourcePropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].value[0] = parts[i].setting;
  Report(win, parts, count, i);
}

void GatePropagate(WINDOW win, Part* parts, int count, int i) {
  const bool a = GetInputValue(parts, i, 1), b = GetInputValue(parts, i, 2);
  Part& p = parts[i];
  p.value[0] = a || b ? (a ? p.value[1] : 0.0) + (b ? p.value[2] : 0.0) : NOVALUE;
  Report(win, parts, count, i);
}

void InverterPropagate(WINDOW win, Part* parts, int count, int i) {
  GetInputValue(parts, i, 1);
  parts[i].value[0] = parts[i].value[1] > 2.0 ? 0.0 : 5.0;
  Report(win, parts, count, i);
}

void CounterTick(WINDOW, Workspace*, Part* parts, int, int i, double dt) {
  parts[i].held[0] += 1.0;
  parts[i].held[1] += dt;
}

void CounterPropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].value[0] = parts[i].held[0];
  Report(win, parts, count, i);
}

PartClass MakeClass(PartPropagateFn propagate) {
  PartClass c;
  c.Propagate = propagate;
  return c;
}

std::vector<std::pair<WINDOW, Workspace*>>& FakeWindows() {
  static std::vector<std::pair<WINDOW, Workspace*>> list;
  return list;
}

Workspace* LookUp(WINDOW win) {
  for (auto& [w, ws] : FakeWindows())
    if (w == win) return ws;
  return nullptr;
}

}  // namespace

void RegisterTestTypes() {
  static const PartClass source = [] {
    PartClass c = MakeClass(SourcePropagate);
    c.ClassRecord = 1;
    c.Connects = 1;
    c.Source = 1;
    c.button = 403;
    c.commands[0] = 401;
    return c;
  }();
  static const PartClass gate = MakeClass(GatePropagate);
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

int Circuit::Add(int type) {
  parts.emplace_back();
  Part& p = parts.back();
  std::memset(static_cast<void*>(&p), 0, sizeof p);
  p.magic = PART_MAGIC;
  p.type = type;
  p.pointCount = 1;
  for (int k = 0; k < MAX_TERMINALS; ++k) p.driverPart[k] = p.driverPin[k] = -1;
  return count() - 1;
}

void Circuit::Pin(int i, int pin, int x, int y, bool input, bool output) {
  Part& p = parts[static_cast<size_t>(i)];
  p.pinRect[pin] = RCT{y - 5, x - 5, y + 5, x + 5};
  p.isInput[pin] = input;
  p.isOutput[pin] = output;
  if (p.terminalCount < pin + 1) p.terminalCount = pin + 1;
}

int Circuit::Source(int x, int y, double value) {
  const int i = Add(kSource);
  (*this)[i].x[0] = x;
  (*this)[i].y[0] = y;
  (*this)[i].setting = value;
  Pin(i, 0, x, y, false, true);
  return i;
}

int Circuit::Gate(int x, int y) {
  const int i = Add(kGate);
  (*this)[i].x[0] = x;
  (*this)[i].y[0] = y;
  Pin(i, 0, x + 20, y, false, true);
  Pin(i, 1, x - 20, y - 10, true, false);
  Pin(i, 2, x - 20, y + 10, true, false);
  return i;
}

int Circuit::Inverter(int x, int y) {
  const int i = Add(kInverter);
  (*this)[i].x[0] = x;
  (*this)[i].y[0] = y;
  Pin(i, 0, x + 20, y, false, true);
  Pin(i, 1, x - 20, y, true, false);
  return i;
}

int Circuit::Counter(int x, int y) {
  const int i = Add(kCounter);
  (*this)[i].x[0] = x;
  (*this)[i].y[0] = y;
  Pin(i, 0, x + 20, y, false, true);
  return i;
}

int Circuit::Wire(int x0, int y0, int x1, int y1) {
  const int i = Add(kWire);
  Part& p = (*this)[i];
  p.pointCount = 2;
  p.x[0] = x0;
  p.y[0] = y0;
  p.x[1] = x1;
  p.y[1] = y1;
  Pin(i, 0, x0, y0, false, false);
  Pin(i, 1, x1, y1, false, false);
  return i;
}

int Circuit::Buss(int type, int x, int y, const char* name) {
  const int i = Add(type);
  Part& p = (*this)[i];
  p.x[0] = x;
  p.y[0] = y;
  std::strncpy(p.text2, name, PART_TEXT_SIZE - 1);
  Pin(i, 0, x, y, type == kBussIn, false);
  return i;
}

FakeWindow::FakeWindow() {
  static char handles[64];
  win = reinterpret_cast<WINDOW>(&handles[FakeWindows().size() % 64]);
  ws.autoCalculate = 1;
  ws.heldPart = -1;
  ws.statusPart = -1;
  ws.followedPart = -1;
  ws.timerPeriod = 1;
  ws.ticksPerTimerEvent = 1;
  ws.clockUnits = 1;
  FakeWindows().emplace_back(win, &ws);
  WindowHooksGet().WorkspaceOfWindow = LookUp;
}

FakeWindow::~FakeWindow() {
  auto& list = FakeWindows();
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k].second == &ws) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  ws.partCount = 0;
}

void FakeWindow::Adopt(Circuit& c) {
  SetPartsCapacity(&ws.parts, &ws.capacity, c.count());
  if (c.count() > 0) std::memcpy(static_cast<void*>(ws.parts), c.data(), sizeof(Part) * c.parts.size());
  ws.partCount = c.count();
  NotePartLinksChanged();
}

}  // namespace vxtest

#include "core/run_control.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace vxtest {
namespace {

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
  if (ev->type == E_TIMER) HandleRunTimer(win, ev->v.timer.id);
  return 0;
}

}  // namespace

TestWindow::TestWindow() {
  xvt_test_start();
  ws.autoCalculate = 1;
  ws.heldPart = ws.statusPart = ws.followedPart = -1;
  ws.timerPeriod = 1;
  ws.ticksPerTimerEvent = 1;
  ws.clockUnits = 1;
  ws.buildAnimationPeriod = 50;
  ws.clientWidth = 400;
  ws.clientHeight = 300;
  ws.canvasWidth = ws.canvasHeight = 10000;
  RCT r{40, 40, 340, 440};
  win = xvt_win_create(W_DOC, &r, "Test", kTestMenuBar, NULL_WIN, 0x8F, EM_ALL, TestWindowHandler, &ws);
}

TestWindow::~TestWindow() {
  if (ws.clockTimer) xvt_timer_destroy(ws.clockTimer);
  if (win) xvt_vobj_destroy(win);
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
}

void TestWindow::Adopt(Circuit& c) {
  SetPartsCapacity(&ws.parts, &ws.capacity, c.count());
  if (c.count() > 0) std::memcpy(static_cast<void*>(ws.parts), c.data(), sizeof(Part) * c.parts.size());
  ws.partCount = c.count();
  NotePartLinksChanged();
}

}  // namespace vxtest
