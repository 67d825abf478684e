/*
 * Runs part tests against a test-mode window over a workspace. Place makes a part through its
 * class's Create slot, then moves it and lays it out. Wire appends a two-point wire between
 * terminal centres. Run and Tick hand the workspace to the engine's rebuild and ticks. Bench
 * instead builds a bare parts vector whose readers name their drivers directly, so one part can be
 * propagated without a window. The array helpers make Double arrays and read back their cells by
 * id.
 */
#include "parts_fixture.h"

#include "arrays/arraylist.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/run_control.h"
#include "parts/control/constant.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/gate_shared.h"
#include "support/settings.h"
#include "testsupport/engine_circuit.h"
#include "toolkit/xvt_test.h"

namespace vxtest {

namespace {
// An event handler that ignores every event, so the test window needs no event code.
int32_t NoHandler(WINDOW, EVENT*) { return 0; }
}  // namespace

// Settings, the array list, part classes and both indices are set up before the window is created
// with ws as its data.
void PartsTest::SetUp() {
  xvt_test_start();
  SettingsLoad();
  ArrayListInit();
  InitPartClasses();
  BuildButtonIndex();
  BuildCommandIndex();
  ws.autoCalculate = 1;
  // -1 marks no held, status or followed part.
  ws.heldPart = ws.statusPart = ws.followedPart = -1;
  ws.timerPeriod = 1;
  ws.ticksPerTimerEvent = 1;
  ws.clientWidth = 600;
  ws.clientHeight = 400;
  ws.canvasWidth = ws.canvasHeight = 10000;
  RCT r{40, 40, 440, 640};
  win = xvt_win_create(W_DOC, &r, "Parts", 0, NULL_WIN, 0x8F, EM_ALL, NoHandler, &ws);
}

void PartsTest::TearDown() {
  if (win) xvt_vobj_destroy(win);
  // Shrinking the capacity to 0 releases the parts, and the count is zeroed to match.
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  ws.partCount = 0;
}

int PartsTest::Place(int type, int x, int y, int variant) {
  const int before = ws.partCount;
  PartClassOf(type).Create(win, variant);
  // If Create added no part, the result is -1; otherwise the new part is the last one.
  if (ws.partCount == before) return -1;
  const int i = ws.partCount - 1;
  Part& p = ws.parts[i];
  p.x[0] = x;
  p.y[0] = y;
  p.selected = 0;
  ws.mouseMode = MOUSE_IDLE;
  ws.heldPart = -1;
  // Layout runs after the point moves so that the terminals follow it; Wire reads those terminal
  // centres.
  PartClassOf(type).Layout(win, i);
  NotePartLinksChanged();
  return i;
}

int PartsTest::Wire(int fromPart, int fromPin, int toPart, int toPin) {
  // Both centres are copied before the capacity grows, since growing may move ws.parts; the
  // reference w is taken only afterwards.
  const PNT a = TerminalCentre(ws.parts[fromPart], fromPin);
  const PNT b = TerminalCentre(ws.parts[toPart], toPin);
  const int n = ws.partCount;
  SetPartsCapacity(&ws.parts, &ws.capacity, n + 1);
  InitPart(ws.parts, n);
  Part& w = ws.parts[n];
  w.type = kWire;
  w.pointCount = 2;
  w.x[0] = a.h;
  w.y[0] = a.v;
  w.x[1] = b.h;
  w.y[1] = b.v;
  w.terminalCount = 2;
  PlacePin(w, 0, a.h, a.v, false, false);
  PlacePin(w, 1, b.h, b.v, false, false);
  ws.partCount = n + 1;
  NotePartLinksChanged();
  return n;
}

int PartsTest::ConstantAt(double v, int x, int y) {
  const int k = Place(CONSTANT_TYPE, x, y);
  ws.parts[k].choice = 0;
  ws.parts[k].setting = v;
  ConstantLayout(win, k);
  return k;
}

void PartsTest::SetConstant(int k, double v) {
  ws.parts[k].setting = v;
  // Pushes the new value on at once, without a rebuild.
  ConstantPropagate(win, ws.parts, ws.partCount, k);
}

void PartsTest::Rebuild() { RebuildCircuit(win); }

void PartsTest::Clear() {
  SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  ws.partCount = 0;
  ws.running = 0;
  ws.simTime = 0.0;
  NotePartLinksChanged();
}

void PartsTest::Run() {
  // running is set before the rebuild.
  ws.running = 1;
  RebuildCircuit(win);
}

void PartsTest::Tick(double dt, int times) {
  // A times of 0 runs no tick.
  for (int k = 0; k < times; ++k) TickWorkspace(win, dt);
}

int Bench::Add(int type) {
  parts.push_back(BlankPart(type));
  NotePartLinksChanged();
  // Returns the new index; a push_back may reallocate, so older Part references must not be kept.
  return count() - 1;
}

int Bench::Source(double v) {
  // A part type without a family of its own in these tests: it only holds.
  const int i = Add(kSource);
  Part& p = (*this)[i];
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  p.setting = v;
  p.term[0].value = v;
  // A NOVALUE source still stores NOVALUE as its value, but hasValue stays 0.
  p.hasValue = v != NOVALUE;
  return i;
}

void Bench::Link(int reader, int pin, int driver, int driverPin) {
  Part& p = (*this)[reader];
  p.term[pin].driven = 1;
  p.term[pin].driverPart = driver;
  p.term[pin].driverPin = driverPin;
  NotePartLinksChanged();
}

int Bench::Gate(int type, int inputs, bool invert) {
  const int i = Add(type);
  Part& p = (*this)[i];
  // Type 40 gets an input count of 0 and a fixed layout: inputs 0 and 1 and output 2. Other types
  // take their terminals from GateSetTerminals.
  p.inputCount = type == 40 ? 0 : inputs;
  p.invertOutput = invert;
  if (type == 40) {
    p.terminalCount = 3;
    p.term[0].isInput = p.term[1].isInput = 1;
    p.term[2].isOutput = 1;
  } else {
    GateSetTerminals(p);
  }
  return i;
}

int Bench::Arithmetic(int type) {
  const int i = Add(type);
  Part& p = (*this)[i];
  p.terminalCount = 3;
  p.term[0].isInput = p.term[1].isInput = 1;
  p.term[2].isOutput = 1;
  return i;
}

// Returns the array's id as a double, or 0.0 if ArrayNew fails. For example, {1.0, 2.0} gives a
// one-dimensional array with sizes {2}.
double MakeArray(const std::vector<double>& cells) {
  const int32_t sizes[1] = {static_cast<int32_t>(cells.size())};
  const int t = ArrayNew(1, 1, sizes, "D");
  if (t < 0) return 0.0;
  for (size_t e = 0; e < cells.size(); ++e) ArraySetValue(t, static_cast<int>(e), 0, cells[e]);
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

double MakeArray2(int rows, int cols, double fill) {
  const int32_t sizes[2] = {rows, cols};
  const int t = ArrayNew(1, 2, sizes, "D");
  if (t < 0) return 0.0;
  // Fills rows x cols cells in flat order; for example, 2 x 3 fills elements 0 to 5.
  for (int e = 0; e < rows * cols; ++e) ArraySetValue(t, e, 0, fill);
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

std::vector<double> Cells(double id) {
  std::vector<double> out;
  const int t = ArrayIndexOf(id);
  // An unknown id yields an empty vector.
  if (t < 0) return out;
  for (int e = 0; e < ArrayElementCountAt(t); ++e) out.push_back(ArrayGetValue(t, e, 0));
  return out;
}

}  // namespace vxtest
