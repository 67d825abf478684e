// The lessons shipped in data/Lessons, laid out from the real parts (each
// made by its type's Create slot and Layout, wires from terminal centre to
// terminal centre, the circuit rebuilt so that the file carries its links)
// and written through the circuit writer. scripts/make_lessons runs the
// generating test with VX_LESSONS_OUT set to write them into the repository.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit_fixture.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/part.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

namespace lesson_data {

inline constexpr int kWire = 29;

struct StepSpec {
  const char* instruction;
  int parts;      // parts this step asks for (appended in order)
  char action;    // 'O', 'N' or 'R'
  int command;    // run when the learner arrives at this step
};

// A part of the type with its point 0 at (x, y), or a wire (type kWire) from
// terminal fromPin of part `from` to terminal toPin of part `to` (indexes in
// the lesson's part list). A wire's point 0 lies on the `to` end, as a wire
// drawn with the mouse from an output to an input has it.
struct PartSpec {
  int type;
  int x, y;
  int from = -1, fromPin = 0, to = -1, toPin = 0;
  double setting = 0.0;  // a Constant's value
};

inline PartSpec At(int type, int x, int y, double setting = 0.0) { return {type, x, y, -1, 0, -1, 0, setting}; }
inline PartSpec WireOf(int from, int fromPin, int to, int toPin) { return {kWire, 0, 0, from, fromPin, to, toPin, 0.0}; }

struct LessonSpec {
  const char* file;
  std::vector<PartSpec> parts;
  std::vector<StepSpec> steps;
};

inline constexpr int kConstant = 22;
inline constexpr int kDigitalMeter = 24;
inline constexpr int kIcInput = 45;
inline constexpr int kIcOutput = 46;

inline std::vector<LessonSpec> Lessons() {
  return {
      {"First Circuit.cct",
       {At(kConstant, 150, 150, 5.0), At(kDigitalMeter, 380, 150), WireOf(0, 0, 1, 0)},
       {{"Welcome. This lesson builds a circuit that shows a number. Place a Constant from the palette "
         "in the workspace, then press Next.",
         1, 'R', 0},
        {"Now place a Digital Meter to the right of the Constant.", 1, 'O', 0},
        {"Draw a wire: click the output of the Constant (the dot on its right), then the input of the "
         "Digital Meter (the dot on its left). Press Next and the circuit starts running.",
         1, 'O', 0},
        {"The circuit runs: the Digital Meter shows the value of the Constant, 5.", 0, 'N', 932},
        {"Well done. The circuit stops while a step is shown. Double-click the Constant to change its value, "
         "press Run and watch the Digital Meter follow.",
         0, 'N', 0}}},
      {"Integrated Circuit Pins.cct",
       {At(kIcInput, 150, 150), At(kIcOutput, 380, 150), WireOf(0, 0, 1, 0)},
       {{"A circuit becomes an integrated circuit when it has pins. Place an IC Input Terminal.", 1, 'O', 0},
        {"Place an IC Output Terminal to the right of it.", 1, 'O', 0},
        {"Connect the input pin to the output pin with a wire: click the dot of the IC Input Terminal, "
         "then the dot of the IC Output Terminal.",
         1, 'O', 0},
        {"Press Close, then save this circuit in the Circuits folder. It then appears in the Integrated "
         "Circuit dialog, with one input and one output pin.",
         0, 'N', 0}}},
  };
}

namespace detail {
inline int32_t NoHandler(WINDOW, EVENT*) { return 0; }

// Makes a part by its type's Create slot on win and drops it where it is.
inline int CreatePart(WINDOW win, Workspace& ws, int type) {
  const int before = ws.partCount;
  if (!PartClassOf(type).Create) return -1;
  PartClassOf(type).Create(win, 0);
  ws.mouseMode = MOUSE_IDLE;
  ws.heldPart = -1;
  if (ws.partCount != before + 1) return -1;
  ws.parts[before].selected = 0;
  return before;
}
}  // namespace detail

// The workspace of a lesson in builder form, prepared for saving: each
// step's action code moved to the step after it, 'O' for the first.
// False when a part could not be made.
inline bool BuildLesson(const LessonSpec& spec, circuit_test::TestWorkspace& t) {
  if (!PartClassOf(kConstant).Create) InitPartClasses();
  Workspace& ws = t.ws;
  RCT r{40, 40, 640, 840};
  WINDOW win = xvt_win_create(W_DOC, &r, "Lesson", 0, NULL_WIN, 0x8F, EM_ALL, detail::NoHandler, &ws);
  if (!win) return false;
  ws.window = win;
  ws.heldPart = ws.statusPart = ws.followedPart = -1;
  ws.autoCalculate = 1;  // the rebuild links only while calculating
  bool ok = true;
  for (const PartSpec& p : spec.parts) {
    const int i = detail::CreatePart(win, ws, p.type);
    if (i < 0) {
      ok = false;
      break;
    }
    Part& part = ws.parts[i];
    if (p.type == kWire) {
      const PNT a = TerminalCentre(ws.parts[p.from], p.fromPin);
      const PNT b = TerminalCentre(ws.parts[p.to], p.toPin);
      part.pointCount = 2;
      part.x[0] = b.h + ws.hScroll;
      part.y[0] = b.v + ws.vScroll;
      part.x[1] = a.h + ws.hScroll;
      part.y[1] = a.v + ws.vScroll;
    } else {
      part.x[0] = p.x;
      part.y[0] = p.y;
      if (p.type == kConstant) part.setting = p.setting;
    }
    if (PartClassOf(p.type).Layout) PartClassOf(p.type).Layout(win, i);
  }
  if (ok) RebuildCircuit(win);
  ws.autoCalculate = 0;
  ws.running = 0;
  ws.simTime = 0.0;
  ws.window = nullptr;
  xvt_vobj_destroy(win);
  // Canvas and clock stay as the learner's window has them.
  ws.canvasWidth = ws.canvasHeight = 0;
  ws.timeStep = ws.timerPeriod = ws.ticksPerTimerEvent = -1;
  int mark = 0;
  char previous = 'O';
  for (const StepSpec& s : spec.steps) {
    LessonStep* step = LessonStepAppend(&ws);
    std::snprintf(step->instruction, sizeof step->instruction, "%s", s.instruction);
    mark += s.parts;
    step->partMark = mark;
    step->action = previous;
    previous = s.action;
    step->command = s.command;
  }
  return ok;
}

inline bool WriteLessons(const std::filesystem::path& folder) {
  for (const LessonSpec& spec : Lessons()) {
    circuit_test::TestWorkspace t;
    if (!BuildLesson(spec, t)) return false;
    if (!WriteCircuitFile((folder / spec.file).string().c_str(), &t.ws)) return false;
  }
  return true;
}

}  // namespace lesson_data
