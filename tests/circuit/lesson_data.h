// The lessons shipped in data/Lessons, laid out from the real parts (each
// made by its type's Create slot and Layout, wires from terminal centre to
// terminal centre, the circuit rebuilt so that the file carries its links)
// and written through the circuit writer. scripts/make_lessons runs the
// generating test with VX_LESSONS_OUT set to write them into the repository.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/integrated_circuit.h"
#include "circuit_fixture.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/part.h"
#include "core/workspace.h"
#include "parts/files/files_parts.h"
#include "toolkit/xvt.h"

namespace lesson_data {

inline constexpr int kWire = 29;

// What a step's text names besides the parts it asks for: at that step each
// must be there and answer, as the shipped-lesson test checks.
enum class Use {
  Page,         // a palette page (id: its number) chosen in the page list, which shows the step's parts
  Menu,         // a menu item (id: its command): enabled, and it opens what it opens
  Tool,         // a palette tool (id: its command): shown and answering
  DoubleClick,  // the part of type id: its dialog opens; press: a button pressed in it
};
struct Named {
  Use use;
  int id;
  bool afterClose = false;  // the text says to press Close first
  int press = 0;
};

struct StepSpec {
  const char* instruction;
  int parts;      // parts this step asks for (appended in order)
  char action;    // 'O', 'N' or 'R'
  int command;    // run when the learner arrives at this step
  std::vector<Named> names = {};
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
  // An Array Constant's text, a Data Logger's file, an Integrated Circuit's
  // circuit file.
  const char* text = nullptr;
  void (*setup)(Part&) = nullptr;  // settings the part's dialog would make
  // A wire's corners, from its driver's end, given the terminal centres of
  // its two ends: a wire that runs around the parts between them.
  std::vector<std::pair<int, int>> (*route)(PNT from, PNT to) = nullptr;
};

inline PartSpec At(int type, int x, int y, double setting = 0.0) { return {type, x, y, -1, 0, -1, 0, setting}; }
inline PartSpec WithText(int type, int x, int y, const char* text) { return {type, x, y, -1, 0, -1, 0, 0.0, text}; }
inline PartSpec Setup(PartSpec p, void (*setup)(Part&)) {
  p.setup = setup;
  return p;
}
inline PartSpec WireOf(int from, int fromPin, int to, int toPin) { return {kWire, 0, 0, from, fromPin, to, toPin, 0.0}; }
inline PartSpec Routed(PartSpec wire, std::vector<std::pair<int, int>> (*route)(PNT from, PNT to)) {
  wire.route = route;
  return wire;
}
// Up from an array's terminal on its top, across, and into a reader's
// terminal at its bottom from below.
inline std::vector<std::pair<int, int>> OverAndUnder(PNT from, PNT to) {
  return {{from.h, from.v - 40}, {(from.h + to.h) / 2 + 10, from.v - 40}, {(from.h + to.h) / 2 + 10, to.v + 15},
          {to.h, to.v + 15}};
}

struct LessonSpec {
  const char* file;
  std::vector<PartSpec> parts;
  std::vector<StepSpec> steps;
};

inline constexpr int kConstant = 22;
inline constexpr int kDigitalMeter = 24;
inline constexpr int kIcInput = 45;
inline constexpr int kIcOutput = 46;
inline constexpr int kIntegratedCircuit = 47;
inline constexpr int kMultiplier = 26;
inline constexpr int kIntegrator = 27;
inline constexpr int kStripChart = 31;
inline constexpr int kLed = 37;
inline constexpr int kAndGate = 38;
inline constexpr int kSwitch = 49;
inline constexpr int kDataLogger = 69;
inline constexpr int kTwoDOval = 86;
inline constexpr int kTwoDReference = 94;
inline constexpr int kArrayPlotter = 152;
inline constexpr int kArrayStatistics = 151;
inline constexpr int kArrayConstant = 188;

// Palette pages a step can turn to when the learner arrives at it.
inline constexpr int kRun = 932;
inline constexpr int kStop = 965;
inline constexpr int kOpen2DView = 3000;  // Graphics > Open a 2D View...
inline constexpr int kSaveAs = 114;       // File > Save As...
inline constexpr int kInternalView = 7;   // the Integrated Circuit dialog's button
// Palette pages by their place in the page list.
inline constexpr int kAnalog = 0, kDigitalLogic = 1, kCommunication = 4, kTwoDTools = 9, kTwoDShapes = 10,
                     kArrayCreation = 13, kArrayInfo = 14, kSpecial2 = 20;
inline Named PageNamed(int page) { return {Use::Page, page}; }
inline Named AfterClose(Use use, int id, int press = 0) { return {use, id, true, press}; }
inline constexpr int kAnalogPage = 916;
inline constexpr int kDigitalPage = 915;

// The integrated circuit the lessons use, written into the Circuits folder
// before them: its input squared on its output.
inline constexpr char kSquareIc[] = "Square.cct";
inline LessonSpec SquareCircuit() {
  return {kSquareIc,
          {At(kIcInput, 120, 150), At(kMultiplier, 280, 150), At(kIcOutput, 440, 150), WireOf(0, 0, 1, 0),
           WireOf(0, 0, 1, 1), WireOf(1, 2, 2, 0)},
          {}};
}

inline std::vector<LessonSpec> Lessons() {
  return {
      {"First Circuit.cct",
       {At(kConstant, 150, 150, 5.0), At(kDigitalMeter, 380, 150), WireOf(0, 0, 1, 0)},
       {{"Welcome. This lesson builds a circuit that shows a number. Choose Analog in the palette's page "
         "list, place a Constant from that page in the workspace, then press Next.",
         1, 'R', 0, {PageNamed(kAnalog)}},
        {"Now place a Digital Meter to the right of the Constant.", 1, 'O', 0},
        {"Draw a wire: click the output of the Constant (the dot on its right), then the input of the "
         "Digital Meter (the dot on its left). Press Next and the circuit starts running.",
         1, 'O', 0},
        {"The circuit runs: the Digital Meter shows the value of the Constant, 5.", 0, 'N', 932},
        {"Well done. The circuit stops while a step is shown, and the lesson's parts stay locked until it "
         "ends. Press Close, then double-click the Constant to change its value, press Run and watch the "
         "Digital Meter follow.",
         0, 'N', 0, {AfterClose(Use::DoubleClick, kConstant), AfterClose(Use::Tool, kRun)}}}},
      {"Integrated Circuit Pins.cct",
       {At(kIcInput, 150, 150), At(kIcOutput, 380, 150), WireOf(0, 0, 1, 0)},
       {{"A circuit becomes an integrated circuit when it has pins. Choose Special 2 in the palette's page "
         "list and place an IC Input Terminal.",
         1, 'O', 0, {PageNamed(kSpecial2)}},
        {"Place an IC Output Terminal to the right of it.", 1, 'O', 0},
        {"Connect the input pin to the output pin with a wire: click the dot of the IC Input Terminal, "
         "then the dot of the IC Output Terminal.",
         1, 'O', 0},
        {"Press Close, then save this circuit in the Circuits folder with Save As... in the File menu. It "
         "then appears in the Integrated Circuit dialog, with one input and one output pin.",
         0, 'N', 0, {AfterClose(Use::Menu, kSaveAs)}}}},
      {"Logic Gates.cct",
       {At(kSwitch, 120, 120), At(kSwitch, 120, 240), At(kAndGate, 300, 180), At(kLed, 460, 180),
        WireOf(0, 0, 2, 0), WireOf(1, 0, 2, 1), WireOf(2, 2, 3, 0)},
       {{"Logic parts pass on true and false. A Switch gives true when it is on. Choose Digital Logic in the "
         "palette's page list and place two Switches, one above the other.",
         2, 'R', 0, {PageNamed(kDigitalLogic)}},
        {"The palette shows the Digital Logic parts. Place an AND Gate to the right of the Switches, "
         "between them.",
         1, 'O', kDigitalPage},
        {"Place an LED to the right of the AND Gate.", 1, 'O', 0},
        {"Wire the upper Switch to the upper input of the AND Gate, and the lower Switch to its lower input.",
         2, 'O', 0},
        {"Wire the output of the AND Gate to the LED.", 1, 'O', 0},
        {"The circuit runs. Drag the knob of each Switch to the right to turn it on, and back to the left to "
         "turn it off: the LED lights only while both are on, which is what AND means. To try an OR Gate in "
         "place of the AND Gate, press Close and Stop first: then the parts are yours to change.",
         0, 'N', kRun, {AfterClose(Use::Tool, kStop), AfterClose(Use::DoubleClick, kAndGate)}}}},
      {"Integrator And Chart.cct",
       {At(kConstant, 120, 150, 1.0), At(kIntegrator, 280, 150), At(kStripChart, 480, 120),
        At(kDigitalMeter, 480, 330), WireOf(0, 0, 1, 0), WireOf(1, 4, 2, 0), WireOf(1, 4, 3, 0)},
       {{"An Integrator adds up its input over time. Choose Analog in the palette's page list and place a "
         "Constant: its value, 1, is what the Integrator adds each second.",
         1, 'R', 0, {PageNamed(kAnalog)}},
        {"Place an Integrator to the right of the Constant.", 1, 'O', kAnalogPage},
        {"Place a Strip chart Recorder to the right of the Integrator and a Digital Meter below the chart.", 2,
         'O', 0},
        {"Wire the Constant to the upper input of the Integrator, the input it integrates.", 1, 'O', 0},
        {"Wire the output of the Integrator to the Strip chart Recorder and to the Digital Meter.", 2, 'O', 0},
        {"The circuit runs: the meter counts the seconds and the chart draws a rising line. Press Close, "
         "then Stop, double-click the Constant, set it to -1 and press Run to see the line fall.",
         0, 'N', kRun,
         {AfterClose(Use::Tool, kStop), AfterClose(Use::DoubleClick, kConstant), AfterClose(Use::Tool, kRun)}}}},
      {"Arrays.cct",
       {WithText(kArrayConstant, 140, 150, "[3,1,4,1,5,9,2,6]"),
        Setup(At(kArrayStatistics, 360, 150),
              [](Part& p) {
                p.choice = 0;   // Sum
                p.choice2 = 0;  // of the first parameter
              }),
        At(kDigitalMeter, 560, 150),
        // Connected Dots: eight lone dots on the grid look like an empty plot.
        Setup(At(kArrayPlotter, 360, 330), [](Part& p) { p.shorts[0] = 2; }),
        Routed(WireOf(0, 0, 1, 0), OverAndUnder), WireOf(1, 1, 2, 0), Routed(WireOf(0, 0, 3, 0), OverAndUnder)},
       {{"An array holds many values on one wire. Choose Array Creation in the palette's page list and place "
         "an Array Constant: it holds the eight numbers 3, 1, 4, 1, 5, 9, 2 and 6.",
         1, 'R', 0, {PageNamed(kArrayCreation)}},
        {"Choose Array Info in the page list and place an Array Statistics to the right of the Array Constant, "
         "then choose Analog and place a Digital Meter to its right. Array Statistics gives the Sum of the "
         "values until you choose another statistic in its settings.",
         2, 'O', 0, {PageNamed(kArrayInfo), PageNamed(kAnalog)}},
        {"Choose Array Creation again and place an Array Plotter below the Array Statistics.", 1, 'O', 0,
         {PageNamed(kArrayCreation)}},
        {"Wire the Array Constant to the input of the Array Statistics, its upper output to the Digital Meter, "
         "and the Array Constant to the Array Plotter.",
         3, 'O', 0},
        {"The circuit runs: the meter shows 31, the sum of the eight values, and the plotter draws them. "
         "Press Close, then Stop, and double-click the Array Constant to change the numbers.",
         0, 'N', kRun, {AfterClose(Use::Tool, kStop), AfterClose(Use::DoubleClick, kArrayConstant)}}}},
      {"Logging To A File.cct",
       {At(kConstant, 120, 120, 21.5), At(kSwitch, 120, 240),
        Setup(WithText(kDataLogger, 360, 170, "Lesson Log.txt"), [](Part& p) { p.multiplier = 2.0; }),  // 1 place
        WireOf(0, 0, 2, 0), WireOf(1, 0, 2, 2)},
       {{"A Data Logger writes values into a text file. Choose Analog in the palette's page list and place a "
         "Constant: the value to record.",
         1, 'R', 0, {PageNamed(kAnalog)}},
        {"Choose Digital Logic and place a Switch below the Constant. Each time the logger's Write Data input "
         "rises, as when the Switch is turned on, the logger writes one line.",
         1, 'O', 0, {PageNamed(kDigitalLogic)}},
        {"Choose Communication and place a Data Logger to the right of the Constant and the Switch, and press "
         "OK in its settings.",
         1, 'O', 0, {PageNamed(kCommunication)}},
        {"Wire the Constant to the logger's first input, the data, and the Switch to its Write Data input, the "
         "third from the top.",
         2, 'O', 0},
        {"The circuit runs. Drag the Switch's knob to the right to turn it on: the logger writes the line 21.5 "
         "into the file Lesson Log.txt in your Vorlanix folder. Turn the Switch off and on again for another "
         "line. Open the file with a text editor to see them.",
         0, 'N', kRun}}},
      {"Moving A Shape In 2D View.cct",
       {At(kTwoDOval, 460, 160), At(kTwoDReference, 460, 330), WireOf(1, 0, 0, 8), At(kConstant, 120, 160, 25.0),
        At(kIntegrator, 280, 160), WireOf(3, 0, 4, 0), WireOf(4, 4, 0, 3)},
       {{"2D parts draw in a 2D View window. Choose 2D Shapes in the palette's page list and place a 2D Oval.",
         1, 'R', 0, {PageNamed(kTwoDShapes)}},
        {"Choose 2D Tools and place a 2D Reference below the 2D Oval. A shape is drawn only when a coordinate "
         "system arrives on the input at its bottom, and the 2D Reference gives the view's own.",
         1, 'O', 0, {PageNamed(kTwoDTools)}},
        {"Wire the output of the 2D Reference, the dot on its top, to the input at the bottom of the 2D Oval.",
         1, 'O', 0},
        {"The palette shows the Analog parts. Place a Constant and an Integrator to the left of the 2D Oval: "
         "they make a position that grows by 25 each second.",
         2, 'O', kAnalogPage},
        {"Wire the Constant to the upper input of the Integrator, and the Integrator's output to the X input "
         "of the 2D Oval.",
         2, 'O', 0},
        // The view opens only while the circuit is stopped: the learner
        // opens it first and then runs.
        {"Choose Open a 2D View... in the Graphics menu and open view 0, then press Run: the oval moves to "
         "the right.",
         0, 'N', 0, {{Use::Menu, kOpen2DView}, {Use::Tool, kRun}}}}},
      {"Using An Integrated Circuit.cct",
       {At(kConstant, 120, 150, 3.0), WithText(kIntegratedCircuit, 300, 150, kSquareIc),
        At(kDigitalMeter, 480, 150), WireOf(0, 0, 1, 0), WireOf(1, 1, 2, 0)},
       {{"An integrated circuit is a saved circuit used as one part. Choose Analog in the palette's page list "
         "and place a Constant.",
         1, 'R', 0, {PageNamed(kAnalog)}},
        {"Choose Special 2 and place an Integrated Circuit to the right of the Constant: choose Square in its "
         "dialog. Square multiplies its input by itself.",
         1, 'O', 0, {PageNamed(kSpecial2)}},
        {"Choose Analog again and place a Digital Meter to the right of the Integrated Circuit.", 1, 'O', 0,
         {PageNamed(kAnalog)}},
        {"Wire the Constant to the input pin of the Integrated Circuit, and its output pin to the Digital "
         "Meter.",
         2, 'O', 0},
        {"The circuit runs: the meter shows 9, the square of 3. Press Close, then Stop, double-click the "
         "Integrated Circuit and press Internal View... in its settings to see its own circuit.",
         0, 'N', kRun,
         {AfterClose(Use::Tool, kStop), AfterClose(Use::DoubleClick, kIntegratedCircuit, kInternalView)}}}},
  };
}

namespace detail {
inline int32_t NoHandler(WINDOW, EVENT*) { return 0; }

// Makes a part by its type's Create slot on win and drops it where it is;
// the types whose Create asks in a dialog are made as their dialogs would.
inline int CreatePart(WINDOW win, Workspace& ws, int type, const char* text) {
  const int before = ws.partCount;
  if (type == kIntegratedCircuit) {
    if (!text || !CreateIntegratedCircuitPart(win, text, false, IC_NORMAL)) return -1;
  } else if (type == kDataLogger) {
    if (!text || DataLoggerCreateNamed(win, text, "", 0) < 0) return -1;
  } else {
    if (!PartClassOf(type).Create) return -1;
    PartClassOf(type).Create(win, 0);
  }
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
    const int i = detail::CreatePart(win, ws, p.type, p.text);
    if (i < 0) {
      ok = false;
      break;
    }
    Part& part = ws.parts[i];
    if (p.type == kWire) {
      const PNT a = TerminalCentre(ws.parts[p.from], p.fromPin);
      const PNT b = TerminalCentre(ws.parts[p.to], p.toPin);
      std::vector<std::pair<int, int>> points{{b.h, b.v}};
      if (p.route) {
        const std::vector<std::pair<int, int>> corners = p.route(a, b);
        points.insert(points.end(), corners.rbegin(), corners.rend());
      }
      points.emplace_back(a.h, a.v);
      part.pointCount = static_cast<int32_t>(points.size());
      for (size_t k = 0; k < points.size(); ++k) {
        part.x[k] = points[k].first + ws.hScroll;
        part.y[k] = points[k].second + ws.vScroll;
      }
    } else {
      part.x[0] = p.x;
      part.y[0] = p.y;
      if (p.type == kConstant) part.setting = p.setting;
      if (p.type == kArrayConstant && p.text) std::snprintf(part.text2, sizeof part.text2, "%s", p.text);
      if (p.setup) p.setup(part);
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

// The integrated circuits the lessons use, into folder.
inline bool WriteLessonCircuits(const std::filesystem::path& folder) {
  circuit_test::TestWorkspace t;
  if (!BuildLesson(SquareCircuit(), t)) return false;
  return WriteCircuitFile((folder / kSquareIc).string().c_str(), &t.ws);
}

// Writes the lessons into folder; their integrated circuits must be in the
// Circuits folder already.
inline bool WriteLessons(const std::filesystem::path& folder) {
  for (const LessonSpec& spec : Lessons()) {
    circuit_test::TestWorkspace t;
    if (!BuildLesson(spec, t)) return false;
    if (!WriteCircuitFile((folder / spec.file).string().c_str(), &t.ws)) return false;
  }
  return true;
}

}  // namespace lesson_data
