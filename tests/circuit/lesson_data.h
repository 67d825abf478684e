// The lessons shipped in data/Lessons, built in code and written through the
// circuit writer. scripts/make_lessons runs the generating test with
// VX_LESSONS_OUT set to write them into the repository.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/pins.h"
#include "circuit_fixture.h"
#include "core/part.h"

namespace lesson_data {

struct StepSpec {
  const char* instruction;
  int parts;      // parts this step asks for (appended in order)
  char action;    // 'O', 'N' or 'R'
  int command;    // run when the learner arrives at this step
};

struct PartSpec {
  const char* symbol;
  const char* name;
  int x0, y0, x1, y1;  // a wire uses both points
  const char* pins;
  double setting;
};

struct LessonSpec {
  const char* file;
  std::vector<PartSpec> parts;
  std::vector<StepSpec> steps;
};

inline std::vector<LessonSpec> Lessons() {
  return {
      {"First Circuit.cct",
       {{"CONSTANT", "Constant", 100, 100, 0, 0, "o", 5.0},
        {"READOUT", "Readout", 300, 100, 0, 0, "i", 0},
        {"WIRE2", "Wire", 125, 100, 275, 100, "io", 0}},
       {{"Welcome. This lesson builds a circuit that shows a number. Place a Constant from the palette "
         "on the left of the workspace.",
         1, 'R', 0},
        {"Now place a Readout to the right of the Constant.", 1, 'O', 0},
        {"Draw a wire from the output of the Constant to the input of the Readout.", 1, 'O', 0},
        {"Press Next to run the circuit. The Readout shows the value of the Constant.", 0, 'N', 932},
        {"Well done. Double-click the Constant to change its value and watch the Readout follow.", 0, 'N', 0}}},
      {"Integrated Circuit Pins.cct",
       {{"INPUT", "1", 100, 100, 0, 0, "o", 0},
        {"OUTPUT", "1", 300, 100, 0, 0, "i", 0},
        {"WIRE2", "Wire", 135, 100, 265, 100, "io", 0}},
       {{"A circuit becomes an integrated circuit when it has pins. Place an IC Input Terminal.", 1, 'O', 0},
        {"Place an IC Output Terminal to the right of it.", 1, 'O', 0},
        {"Connect the input pin to the output pin with a wire.", 1, 'O', 0},
        {"Save this circuit in the Circuits folder. It now appears in the Integrated Circuit dialog, "
         "with one input and one output pin.",
         0, 'N', 0}}},
  };
}

// The workspace of a lesson in builder form, prepared for saving: each
// step's action code moved to the step after it, 'O' for the first.
inline void BuildLesson(const LessonSpec& spec, circuit_test::TestWorkspace& t) {
  // Canvas and clock stay as the learner's window has them.
  t.ws.canvasWidth = t.ws.canvasHeight = 0;
  t.ws.timeStep = t.ws.timerPeriod = t.ws.ticksPerTimerEvent = -1;
  for (const PartSpec& p : spec.parts) {
    Part& part = t.Add(p.symbol, p.x0, p.y0, p.pins);
    std::snprintf(part.name, sizeof part.name, "%s", p.name);
    part.setting = p.setting;
    part.version = static_cast<uint32_t>(PartTypeVersion(part.type));
    if (std::strcmp(p.symbol, "WIRE2") == 0) {
      part.pointCount = 2;
      part.x[1] = p.x1;
      part.y[1] = p.y1;
    }
  }
  int mark = 0;
  char previous = 'O';
  for (const StepSpec& s : spec.steps) {
    LessonStep* step = LessonStepAppend(&t.ws);
    std::snprintf(step->instruction, sizeof step->instruction, "%s", s.instruction);
    mark += s.parts;
    step->partMark = mark;
    step->action = previous;
    previous = s.action;
    step->command = s.command;
  }
}

inline bool WriteLessons(const std::filesystem::path& folder) {
  for (const LessonSpec& spec : Lessons()) {
    circuit_test::TestWorkspace t;
    BuildLesson(spec, t);
    if (!WriteCircuitFile((folder / spec.file).string().c_str(), &t.ws)) return false;
  }
  return true;
}

}  // namespace lesson_data
