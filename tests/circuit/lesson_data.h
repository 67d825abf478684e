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

// What the learner does, in the order the step's text asks for it; `says`
// are the words of the text that ask (found in the text in this order).
enum class Act {
  Page,         // choose palette page id in the page list
  Place,        // the button of lesson part id, then a click where it goes
  Press,        // the button of lesson part id, whose settings open at once
  Drop,         // the click that places lesson part id (after Press)
  Wire,         // lesson wire id: a click on its output end, then on its input end
  Tool,         // palette tool id
  Menu,         // menu item id: it opens what it opens
  DoubleClick,  // the part of type id: its settings open
  Answer,       // the settings the action before opened (see Answer)
  Close,        // the last step's Close
  SwitchOn,     // the knob of the Switch that is lesson part id dragged to the right
  SwitchOff,    // ... and to the left
};
// How settings are answered: Enter (as OK), text typed into control id and
// Enter, the integrated circuit of that name chosen in list control id and
// Enter, or button id pressed.
enum class How { Ok, Type, ChooseCircuit, Press };
struct Do {
  Act act;
  int id;
  const char* says;
  How how = How::Ok;
  const char* text = nullptr;
};
inline Do Answer(const char* says, How how = How::Ok, int id = 0, const char* text = nullptr) {
  return {Act::Answer, id, says, how, text};
}

struct StepSpec {
  const char* instruction;
  int parts;      // parts this step asks for (appended in order)
  char action;    // 'O', 'N' or 'R'
  int command;    // run when the learner arrives at this step
  std::vector<Do> does = {};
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

// Tools and menu items a step's text names.
inline constexpr int kWireTool = 401;
inline constexpr int kRun = 932;
inline constexpr int kStop = 965;
inline constexpr int kOpen2DView = 3000;  // Graphics > Open a 2D View...
inline constexpr int kSaveAs = 114;       // File > Save As...
// Controls of settings a step's text names.
inline constexpr int kConstantValue = 21;       // the Constant's "Value:"
inline constexpr int kArrayConstantText = 21;   // the Array Constant's "Text:"
inline constexpr int kCircuitList = 5;          // the Integrated Circuit dialog's list of circuits
inline constexpr int kInternalView = 7;         // the Integrated Circuit dialog's button
// Palette pages by their place in the page list.
inline constexpr int kAnalog = 0, kDigitalLogic = 1, kCommunication = 4, kTwoDTools = 9, kTwoDShapes = 10,
                     kArrayCreation = 13, kArrayInfo = 14, kSpecial2 = 20;
// Palette pages a step can turn to when the learner arrives at it.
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
         1, 'R', 0, {{Act::Page, kAnalog, "Choose Analog"}, {Act::Place, 0, "place a Constant"}}},
        {"Now place a Digital Meter to the right of the Constant.", 1, 'O', 0,
         {{Act::Place, 1, "place a Digital Meter"}}},
        {"Draw a wire: click the output of the Constant (the dot on its right), then the input of the "
         "Digital Meter (the dot on its left). Press Next and the circuit starts running.",
         1, 'O', 0, {{Act::Wire, 2, "click the output of the Constant"}}},
        {"The circuit runs: the Digital Meter shows the value of the Constant, 5.", 0, 'N', 932},
        {"Well done. The circuit stops while a step is shown, and the lesson's parts stay locked until it "
         "ends. Press Close, then double-click the Constant, type another value and press OK. Press Run and "
         "watch the Digital Meter follow.",
         0, 'N', 0,
         {{Act::Close, 0, "Press Close"},
          {Act::DoubleClick, kConstant, "double-click the Constant"},
          Answer("type another value", How::Type, kConstantValue, "7"),
          {Act::Tool, kRun, "Press Run"}}}}},
      {"Integrated Circuit Pins.cct",
       {At(kIcInput, 150, 150), At(kIcOutput, 380, 150), WireOf(0, 0, 1, 0)},
       {{"A circuit becomes an integrated circuit when it has pins. Choose Special 2 in the palette's page "
         "list and place an IC Input Terminal.",
         1, 'O', 0, {{Act::Page, kSpecial2, "Choose Special 2"}, {Act::Place, 0, "place an IC Input Terminal"}}},
        {"Place an IC Output Terminal to the right of it.", 1, 'O', 0,
         {{Act::Place, 1, "Place an IC Output Terminal"}}},
        {"Connect the input pin to the output pin with a wire: click the dot of the IC Input Terminal, "
         "then the dot of the IC Output Terminal.",
         1, 'O', 0, {{Act::Wire, 2, "click the dot of the IC Input Terminal"}}},
        {"Press Close, then save this circuit in the Circuits folder with Save As... in the File menu. It "
         "then appears in the Integrated Circuit dialog, with one input and one output pin.",
         0, 'N', 0, {{Act::Close, 0, "Press Close"}, {Act::Menu, kSaveAs, "Save As..."}}}}},
      {"Logic Gates.cct",
       {At(kSwitch, 120, 120), At(kSwitch, 120, 240), At(kAndGate, 300, 180), At(kLed, 460, 180),
        WireOf(0, 0, 2, 0), WireOf(1, 0, 2, 1), WireOf(2, 2, 3, 0)},
       {{"Logic parts pass on true and false. A Switch gives true when it is on. Choose Digital Logic in the "
         "palette's page list and place two Switches, one above the other.",
         2, 'R', 0,
         {{Act::Page, kDigitalLogic, "Choose Digital Logic"},
          {Act::Place, 0, "place two Switches"},
          {Act::Place, 1, "one above the other"}}},
        {"The palette shows the Digital Logic parts. Place an AND Gate to the right of the Switches, "
         "between them.",
         1, 'O', kDigitalPage, {{Act::Place, 2, "Place an AND Gate"}}},
        {"Place an LED to the right of the AND Gate.", 1, 'O', 0, {{Act::Place, 3, "Place an LED"}}},
        {"Wire the upper Switch to the upper input of the AND Gate, and the lower Switch to its lower input.",
         2, 'O', 0, {{Act::Wire, 4, "Wire the upper Switch"}, {Act::Wire, 5, "the lower Switch"}}},
        {"Wire the output of the AND Gate to the LED.", 1, 'O', 0, {{Act::Wire, 6, "Wire the output"}}},
        {"The circuit runs. Drag the knob of each Switch to the right to turn it on, and back to the left to "
         "turn it off: the LED lights only while both are on, which is what AND means. To try an OR Gate in "
         "place of the AND Gate, press Close and Stop first: then the parts are yours to change, and a "
         "double-click on the AND Gate opens its settings.",
         0, 'N', kRun,
         {{Act::SwitchOn, 0, "Drag the knob of each Switch to the right"},
          {Act::SwitchOn, 1, "Drag the knob of each Switch to the right"},
          {Act::SwitchOff, 0, "back to the left to turn it off"},
          {Act::Close, 0, "press Close"},
          {Act::Tool, kStop, "Stop first"},
          {Act::DoubleClick, kAndGate, "a double-click on the AND Gate"}}}}},
      {"Integrator And Chart.cct",
       {At(kConstant, 120, 150, 1.0), At(kIntegrator, 280, 150), At(kStripChart, 480, 120),
        At(kDigitalMeter, 480, 330), WireOf(0, 0, 1, 0), WireOf(1, 4, 2, 0), WireOf(1, 4, 3, 0)},
       {{"An Integrator adds up its input over time. Choose Analog in the palette's page list and place a "
         "Constant: its value, 1, is what the Integrator adds each second.",
         1, 'R', 0, {{Act::Page, kAnalog, "Choose Analog"}, {Act::Place, 0, "place a Constant"}}},
        {"Place an Integrator to the right of the Constant.", 1, 'O', kAnalogPage,
         {{Act::Place, 1, "Place an Integrator"}}},
        {"Place a Strip chart Recorder to the right of the Integrator and a Digital Meter below the chart.", 2,
         'O', 0, {{Act::Place, 2, "Place a Strip chart Recorder"}, {Act::Place, 3, "a Digital Meter"}}},
        {"Wire the Constant to the upper input of the Integrator, the input it integrates.", 1, 'O', 0,
         {{Act::Wire, 4, "Wire the Constant"}}},
        // A click on a terminal that has a wire end takes that end.
        {"Wire the output of the Integrator to the Strip chart Recorder. For the second wire from that "
         "output, to the Digital Meter, click the Wire button on the palette first, then the Integrator's "
         "output and the meter's input: a click on a terminal that already has a wire takes that wire's end.",
         2, 'O', 0,
         {{Act::Wire, 5, "Wire the output of the Integrator"},
          {Act::Tool, kWireTool, "click the Wire button"},
          {Act::Wire, 6, "then the Integrator's output"}}},
        {"The circuit runs: the meter counts the seconds and the chart draws a rising line. Press Close, "
         "then Stop, double-click the Constant, set its value to -1 and press OK. Press Run to see the line "
         "fall.",
         0, 'N', kRun,
         {{Act::Close, 0, "Press Close"},
          {Act::Tool, kStop, "then Stop"},
          {Act::DoubleClick, kConstant, "double-click the Constant"},
          Answer("set its value to -1", How::Type, kConstantValue, "-1"),
          {Act::Tool, kRun, "Press Run"}}}}},
      {"Arrays.cct",
       // All of it shows in a new window.
       {WithText(kArrayConstant, 140, 100, "[3,1,4,1,5,9,2,6]"),
        Setup(At(kArrayStatistics, 360, 100),
              [](Part& p) {
                p.choice = 0;   // Sum
                p.choice2 = 0;  // of the first parameter
              }),
        At(kDigitalMeter, 560, 100),
        // Connected Dots: eight lone dots on the grid look like an empty plot.
        Setup(At(kArrayPlotter, 360, 280), [](Part& p) { p.shorts[0] = 2; }),
        Routed(WireOf(0, 0, 1, 0), OverAndUnder), WireOf(1, 1, 2, 0), Routed(WireOf(0, 0, 3, 0), OverAndUnder)},
       {{"An array holds many values on one wire. Choose Array Creation in the palette's page list and press "
         "the Array Constant button: its settings open at once. Type [3,1,4,1,5,9,2,6] into Text: and press "
         "OK, then click in the workspace to place it. It holds the eight numbers 3, 1, 4, 1, 5, 9, 2 and 6.",
         1, 'R', 0,
         {{Act::Page, kArrayCreation, "Choose Array Creation"},
          {Act::Press, 0, "press the Array Constant button"},
          Answer("Type [3,1,4,1,5,9,2,6] into Text:", How::Type, kArrayConstantText, "[3,1,4,1,5,9,2,6]"),
          {Act::Drop, 0, "click in the workspace"}}},
        {"Choose Array Info in the page list and press the Array Statistics button: its settings open at once "
         "and show Sum, the statistic it gives. Press OK, then click to the right of the Array Constant to "
         "place it. Then choose Analog and place a Digital Meter to its right.",
         2, 'O', 0,
         {{Act::Page, kArrayInfo, "Choose Array Info"},
          {Act::Press, 1, "press the Array Statistics button"},
          Answer("Press OK"),
          {Act::Drop, 1, "click to the right of the Array Constant"},
          {Act::Page, kAnalog, "choose Analog"},
          {Act::Place, 2, "place a Digital Meter"}}},
        {"Choose Array Creation again and place an Array Plotter below the Array Statistics.", 1, 'O', 0,
         {{Act::Page, kArrayCreation, "Choose Array Creation"}, {Act::Place, 3, "place an Array Plotter"}}},
        {"Wire the Array Constant to the input of the Array Statistics, and the upper output of the Array "
         "Statistics to the Digital Meter. For the third wire, click the Wire button on the palette first, "
         "then the Array Constant's output and the Array Plotter's input: a click on a terminal that already "
         "has a wire takes that wire's end.",
         3, 'O', 0,
         {{Act::Wire, 4, "Wire the Array Constant"},
          {Act::Wire, 5, "the upper output"},
          {Act::Tool, kWireTool, "click the Wire button"},
          {Act::Wire, 6, "then the Array Constant's output"}}},
        {"The circuit runs: the meter shows 31, the sum of the eight values, and the plotter draws them. "
         "Press Close, then Stop, double-click the Array Constant, type other numbers into Text: and press "
         "OK.",
         0, 'N', kRun,
         {{Act::Close, 0, "Press Close"},
          {Act::Tool, kStop, "then Stop"},
          {Act::DoubleClick, kArrayConstant, "double-click the Array Constant"},
          Answer("type other numbers", How::Type, kArrayConstantText, "[2,7,1,8]")}}}},
      {"Logging To A File.cct",
       {At(kConstant, 120, 120, 21.5), At(kSwitch, 120, 240),
        Setup(WithText(kDataLogger, 360, 170, "Lesson Log.txt"), [](Part& p) { p.multiplier = 2.0; }),  // 1 place
        WireOf(0, 0, 2, 0), WireOf(1, 0, 2, 2)},
       {{"A Data Logger writes values into a text file. Choose Analog in the palette's page list and place a "
         "Constant: the value to record.",
         1, 'R', 0, {{Act::Page, kAnalog, "Choose Analog"}, {Act::Place, 0, "place a Constant"}}},
        {"Choose Digital Logic and place a Switch below the Constant. Each time the logger's Write Data input "
         "rises, as when the Switch is turned on, the logger writes one line.",
         1, 'O', 0, {{Act::Page, kDigitalLogic, "Choose Digital Logic"}, {Act::Place, 1, "place a Switch"}}},
        {"Choose Communication and press the Data Logger button: its settings open at once. Press OK, then "
         "click to the right of the Constant and the Switch to place the logger.",
         1, 'O', 0,
         {{Act::Page, kCommunication, "Choose Communication"},
          {Act::Press, 2, "press the Data Logger button"},
          Answer("Press OK"),
          {Act::Drop, 2, "click to the right"}}},
        {"Wire the Constant to the logger's first input, the data, and the Switch to its Write Data input, the "
         "third from the top.",
         2, 'O', 0, {{Act::Wire, 3, "Wire the Constant"}, {Act::Wire, 4, "the Switch"}}},
        {"The circuit runs. Drag the Switch's knob to the right to turn it on: the logger writes the line 21.5 "
         "into the file Lesson Log.txt in your Vorlanix folder. Turn the Switch off and on again for another "
         "line. Open the file with a text editor to see them.",
         0, 'N', kRun,
         {{Act::SwitchOn, 1, "Drag the Switch's knob to the right"},
          {Act::SwitchOff, 1, "Turn the Switch off"},
          {Act::SwitchOn, 1, "and on again"}}}}},
      {"Moving A Shape In 2D View.cct",
       {At(kTwoDOval, 460, 160), At(kTwoDReference, 460, 330), WireOf(1, 0, 0, 8), At(kConstant, 120, 160, 25.0),
        At(kIntegrator, 280, 160), WireOf(3, 0, 4, 0), WireOf(4, 4, 0, 3)},
       {{"2D parts draw in a 2D View window. Choose 2D Shapes in the palette's page list and place a 2D Oval.",
         1, 'R', 0, {{Act::Page, kTwoDShapes, "Choose 2D Shapes"}, {Act::Place, 0, "place a 2D Oval"}}},
        {"Choose 2D Tools and place a 2D Reference below the 2D Oval. A shape is drawn only when a coordinate "
         "system arrives on the input at its bottom, and the 2D Reference gives the view's own.",
         1, 'O', 0, {{Act::Page, kTwoDTools, "Choose 2D Tools"}, {Act::Place, 1, "place a 2D Reference"}}},
        {"Wire the output of the 2D Reference, the dot on its top, to the input at the bottom of the 2D Oval.",
         1, 'O', 0, {{Act::Wire, 2, "Wire the output of the 2D Reference"}}},
        {"The palette shows the Analog parts. Place a Constant and an Integrator to the left of the 2D Oval: "
         "they make a position that grows by 25 each second.",
         2, 'O', kAnalogPage, {{Act::Place, 3, "Place a Constant"}, {Act::Place, 4, "an Integrator"}}},
        {"Wire the Constant to the upper input of the Integrator, and the Integrator's output to the X input "
         "of the 2D Oval.",
         2, 'O', 0, {{Act::Wire, 5, "Wire the Constant"}, {Act::Wire, 6, "the Integrator's output"}}},
        // The view opens only while the circuit is stopped: the learner
        // opens it first and then runs.
        {"Choose Open a 2D View... in the Graphics menu and open view 0, then press Run: the oval moves to "
         "the right.",
         0, 'N', 0,
         {{Act::Menu, kOpen2DView, "Choose Open a 2D View..."},
          Answer("open view 0"),
          {Act::Tool, kRun, "press Run"}}}}},
      {"Using An Integrated Circuit.cct",
       {At(kConstant, 120, 150, 3.0), WithText(kIntegratedCircuit, 300, 150, kSquareIc),
        At(kDigitalMeter, 480, 150), WireOf(0, 0, 1, 0), WireOf(1, 1, 2, 0)},
       {{"An integrated circuit is a saved circuit used as one part. Choose Analog in the palette's page list "
         "and place a Constant.",
         1, 'R', 0, {{Act::Page, kAnalog, "Choose Analog"}, {Act::Place, 0, "place a Constant"}}},
        {"Choose Special 2 and press the Integrated Circuit button: its dialog opens at once. Choose Square in "
         "it and press OK, then click to the right of the Constant to place it. Square multiplies its input by "
         "itself.",
         1, 'O', 0,
         {{Act::Page, kSpecial2, "Choose Special 2"},
          {Act::Press, 1, "press the Integrated Circuit button"},
          Answer("Choose Square", How::ChooseCircuit, kCircuitList, "Square"),
          {Act::Drop, 1, "click to the right of the Constant"}}},
        {"Choose Analog again and place a Digital Meter to the right of the Integrated Circuit.", 1, 'O', 0,
         {{Act::Page, kAnalog, "Choose Analog"}, {Act::Place, 2, "place a Digital Meter"}}},
        {"Wire the Constant to the input pin of the Integrated Circuit, and its output pin to the Digital "
         "Meter.",
         2, 'O', 0, {{Act::Wire, 3, "Wire the Constant"}, {Act::Wire, 4, "its output pin"}}},
        {"The circuit runs: the meter shows 9, the square of 3. Press Close, then Stop, double-click the "
         "Integrated Circuit and press Internal View... in its settings to see its own circuit.",
         0, 'N', kRun,
         {{Act::Close, 0, "Press Close"},
          {Act::Tool, kStop, "then Stop"},
          {Act::DoubleClick, kIntegratedCircuit, "double-click the Integrated Circuit"},
          Answer("press Internal View...", How::Press, kInternalView)}}}},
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
