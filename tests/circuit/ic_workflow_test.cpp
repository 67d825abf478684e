// The Integrated Circuit workflow in the real program with real parts: a
// small circuit of two IC Input Terminals, an Add part and an IC Output
// Terminal is drawn with the mouse and saved into the Circuits folder; a new
// window places it as an Integrated Circuit through its dialog, Constants
// feed it and a Digital Meter reads it; running shows the sum, also after
// the outer circuit is saved and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "circuit/circuit_commands.h"
#include "circuit/inner_window.h"
#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit/pins.h"
#include "core/app_window_fixture.h"
#include "core/part.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "core/workspace_describe.h"
#include "core/workspace_draw.h"
#include "core/workspace_window.h"
#include "toolkit/dlg_test.h"

namespace fs = std::filesystem;

namespace {

constexpr int kConstant = 22;
constexpr int kDigitalMeter = 24;
constexpr int kAdd = 25;
constexpr int kIcInput = 45;
constexpr int kIcOutput = 46;
constexpr int kWire = 29;
constexpr int kSampleHold = 53;
constexpr int kNewCommand = 110;
constexpr int kOpenCommand = 111;
constexpr int kCloseCommand = 112;
constexpr int kSaveAsCommand = 114;

class IcWorkflow : public vxtest::AppWindowTest {
 protected:
  // The window the helpers work on.
  void Use(WINDOW w) {
    cur = w;
    cws = WorkspaceOfWindow(w);
    ASSERT_NE(cws, nullptr);
  }
  void Click(PNT p) {
    xvt_test_send_mouse(cur, E_MOUSE_MOVE, p);
    xvt_test_send_mouse(cur, E_MOUSE_DOWN, p);
    xvt_test_send_mouse(cur, E_MOUSE_UP, p);
  }
  // Drops the part being placed with its point 0 at p; its index.
  int Drop(PNT p) {
    EXPECT_EQ(cws->mouseMode, MOUSE_PLACING);
    Click(PNT{p.v + 1, p.h + 1});
    Click(p);
    EXPECT_EQ(cws->mouseMode, MOUSE_IDLE);
    RedrawWorkspace(cur, true, nullptr);
    return cws->partCount - 1;
  }
  int PlaceByTool(int type, PNT p) {
    DoCommand(cur, static_cast<int>(PartClassOf(type).button), 0);
    return Drop(p);
  }
  PNT Centre(int part, int pin) { return TerminalCentre(cws->parts[part], pin); }
  // A click on a terminal starts a wire, the next click ends it.
  void DrawWire(PNT from, PNT to) {
    Click(from);
    ASSERT_EQ(cws->parts[cws->partCount - 1].type, kWire);
    Click(to);
    ASSERT_EQ(cws->mouseMode, MOUSE_IDLE);
  }
  int FirstOfType(int type) {
    for (int i = 0; i < cws->partCount; ++i)
      if (cws->parts[i].type == type) return i;
    return -1;
  }
  void SaveAs(const fs::path& path) {
    xvt_test_push_file_answer(FL_OK, path.string());
    xvt_test_send_command(cur, kSaveAsCommand);
    ASSERT_TRUE(fs::exists(path));
  }
  // A window that was not there before the command.
  WINDOW NewWindowAfter(int command) {
    const auto before = WindowListSnapshot();
    xvt_test_send_command(cur, command);
    for (WINDOW w : WindowListSnapshot())
      if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return NULL_WIN;
  }
  // Runs the circuit a few ticks; the meter's reading.
  double RunAndRead() {
    DoCommand(cur, CMD_RUN, 0);
    EXPECT_TRUE(cws->running);
    xvt_test_fire_window_timers(cur, 3);
    const int meter = FirstOfType(kDigitalMeter);
    EXPECT_GE(meter, 0);
    const double v = meter >= 0 && cws->parts[meter].hasValue ? cws->parts[meter].term[0].value : NOVALUE;
    DoCommand(cur, CMD_STOP, 0);
    return v;
  }

  // The first input and the output pin of a part.
  void Pins(int part, int* in, int* out) {
    *in = *out = -1;
    for (int t = 0; t < cws->parts[part].terminalCount; ++t) {
      if (cws->parts[part].term[t].isOutput) *out = t;
      else if (*in < 0) *in = t;
    }
  }

  WINDOW cur = NULL_WIN;
  Workspace* cws = nullptr;
};

// A Digital Meter on an Integrated Circuit's output reads the value the
// output holds as soon as the circuit is opened, merged or rebuilt, never
// "not in use", also when that value is 0 (a Constant of 0 inside).
TEST_F(IcWorkflow, AMeterOnAnOutputReadsItAfterOpenMergeAndRebuild) {
  Use(win);
  const int source = PlaceByTool(kConstant, PNT{150, 100});
  cws->parts[source].setting = 0.0;
  const int out = PlaceByTool(kIcOutput, PNT{150, 350});
  int unused = -1, sourceOut = -1;
  Pins(source, &unused, &sourceOut);
  ASSERT_GE(sourceOut, 0);
  DrawWire(Centre(source, sourceOut), Centre(out, 0));
  SaveAs(FolderPath(FOLDER_CIRCUITS) / "zero.cct");

  auto expectReading = [&](const char* when) {
    SCOPED_TRACE(when);
    const int m = FirstOfType(kDigitalMeter);
    const int i = FirstOfType(INTEGCKT_TYPE);
    ASSERT_GE(m, 0);
    ASSERT_GE(i, 0);
    ASSERT_TRUE(cws->parts[i].hasValue);
    EXPECT_TRUE(cws->parts[m].term[0].driven);
    EXPECT_TRUE(cws->parts[m].hasValue);
    EXPECT_EQ(cws->parts[m].term[0].value, 0.0);
    EXPECT_EQ(cws->parts[i].term[0].value, 0.0);
    char line[600] = "";
    ASSERT_TRUE(BuildPartDescription(cur, PNT{}, m, line, sizeof line));
    EXPECT_EQ(std::string(line).find("not in use"), std::string::npos) << line;
  };
  // The meter before or after the circuit in the parts' order; opened into
  // the empty window or into a new one.
  for (bool meterFirst : {false, true}) {
    SCOPED_TRACE(meterFirst ? "meter first" : "meter last");
    const WINDOW outer = NewWindowAfter(kNewCommand);
    ASSERT_NE(outer, NULL_WIN);
    Use(outer);
    const int first = meterFirst ? PlaceByTool(kDigitalMeter, PNT{200, 500}) : -1;
    xvt_test_script_dialog(IC_DIALOG_RESOURCE, XvtDlgScript().Press(1));
    DoCommand(cur, static_cast<int>(PartClassOf(INTEGCKT_TYPE).button), 0);
    const int ic = Drop(PNT{200, 300});
    ASSERT_EQ(cws->parts[ic].type, INTEGCKT_TYPE);
    const int meter = meterFirst ? first : PlaceByTool(kDigitalMeter, PNT{200, 500});
    DrawWire(Centre(ic, 0), Centre(meter, 0));
    const std::string name = meterFirst ? "meter first.cct" : "meter last.cct";
    const fs::path outerFile = FolderPath(FOLDER_CIRCUITS) / name;
    SaveAs(outerFile);
    // Opened into the window, now empty.
    Use(outer);
    for (int k = cws->partCount - 1; k >= 0; --k) cws->parts[k].selected = 1;
    DeleteSelectedParts(cur);
    ASSERT_EQ(cws->partCount, 0);
    xvt_test_push_file_answer(FL_OK, outerFile.string());
    xvt_test_send_command(cur, kOpenCommand);
    expectReading("opened into the empty window");
    // Opened into a new window.
    xvt_test_push_file_answer(FL_OK, outerFile.string());
    const WINDOW opened = NewWindowAfter(kOpenCommand);
    ASSERT_NE(opened, NULL_WIN);
    Use(opened);
    expectReading("opened into a new window");
    RebuildCircuit(cur);
    expectReading("rebuilt");
    MergeCircuitFile(cur, name.c_str());
    EndBuildAnimation(cur);
    DoCommand(cur, CMD_STOP, 0);
    expectReading("merged");
  }
}

// An Integrated Circuit fed from a part that has no value yet: no value
// reaches its interior Output, which the IC's own window shows as not in
// use; the meter on the IC's output reads none too (not the 0 the Output was
// read with), after Open and after Run, until a value arrives.
TEST_F(IcWorkflow, AMeterReadsNoneWhileNoValueReachedTheOutput) {
  Use(win);
  const int in = PlaceByTool(kIcInput, PNT{150, 100});
  const int out = PlaceByTool(kIcOutput, PNT{150, 350});
  DrawWire(Centre(in, 0), Centre(out, 0));
  SaveAs(FolderPath(FOLDER_CIRCUITS) / "pass.cct");

  // Constant 4 -> Sample Hold (its control open: no value) -> IC -> meter.
  const WINDOW outer = NewWindowAfter(kNewCommand);
  ASSERT_NE(outer, NULL_WIN);
  Use(outer);
  const int four = PlaceByTool(kConstant, PNT{100, 100});
  cws->parts[four].setting = 4.0;
  const int hold = PlaceByTool(kSampleHold, PNT{250, 100});
  xvt_test_script_dialog(IC_DIALOG_RESOURCE, XvtDlgScript().Press(1));
  DoCommand(cur, static_cast<int>(PartClassOf(INTEGCKT_TYPE).button), 0);
  const int ic = Drop(PNT{250, 300});
  ASSERT_EQ(cws->parts[ic].type, INTEGCKT_TYPE);
  const int meter = PlaceByTool(kDigitalMeter, PNT{250, 500});
  int unused = -1, fourOut = -1;
  Pins(four, &unused, &fourOut);
  DrawWire(Centre(four, fourOut), Centre(hold, 0));
  DrawWire(Centre(hold, 1), Centre(ic, 0));
  DrawWire(Centre(ic, 1), Centre(meter, 0));
  const fs::path outerFile = FolderPath(FOLDER_CIRCUITS) / "held.cct";
  SaveAs(outerFile);
  for (int k = cws->partCount - 1; k >= 0; --k) cws->parts[k].selected = 1;
  DeleteSelectedParts(cur);
  xvt_test_push_file_answer(FL_OK, outerFile.string());
  xvt_test_send_command(cur, kOpenCommand);
  ASSERT_EQ(FirstOfType(INTEGCKT_TYPE), ic);
  ASSERT_EQ(FirstOfType(kDigitalMeter), meter);
  cws->popupPart = ic;
  OpenInnerCircuitWindow(cur);
  const WINDOW inner = cws->parts[ic].window;
  ASSERT_NE(inner, NULL_WIN);
  const int innerOut = cws->parts[ic].innerPin[1];
  ASSERT_GE(innerOut, 0);

  // The meter and the Output part in the IC's window say the same.
  auto expectReading = [&](const char* when, bool has, double v) {
    SCOPED_TRACE(when);
    const Part& icPart = cws->parts[ic];
    EXPECT_EQ(icPart.term[1].value, has ? v : NOVALUE);
    EXPECT_EQ(bool(cws->parts[meter].hasValue), has);
    EXPECT_EQ(bool(icPart.interior[innerOut].hasValue), has);
    if (has) {
      EXPECT_EQ(cws->parts[meter].term[0].value, v);
    }
    char line[600] = "";
    ASSERT_TRUE(BuildPartDescription(cur, PNT{}, meter, line, sizeof line));
    EXPECT_EQ(std::string(line).find("not in use") == std::string::npos, has) << line;
    ASSERT_TRUE(BuildPartDescription(inner, PNT{}, innerOut, line, sizeof line));
    EXPECT_EQ(std::string(line).find("not in use") == std::string::npos, has) << line;
  };
  expectReading("opened", false, 0);
  EXPECT_EQ(RunAndRead(), NOVALUE);
  expectReading("run", false, 0);
  DoCommand(cur, CMD_RESET, 0);
  expectReading("reset", false, 0);

  // A Constant 0 on the control: the Sample Hold samples, 4 goes through.
  const int zero = PlaceByTool(kConstant, PNT{100, 200});
  cws->parts[zero].setting = 0.0;
  int zeroOut = -1;
  Pins(zero, &unused, &zeroOut);
  DrawWire(Centre(zero, zeroOut), Centre(hold, 2));
  expectReading("control wired", true, 4.0);
  EXPECT_EQ(RunAndRead(), 4.0);
  expectReading("run with a value", true, 4.0);
  xvt_test_close(inner);
}

TEST_F(IcWorkflow, SavedAdderWithPinsAddsAsAnIntegratedCircuit) {
  Use(win);
  // The inner circuit: Inputs a (top) and b into Add, its sum to an Output.
  const int a = PlaceByTool(kIcInput, PNT{100, 150});
  const int b = PlaceByTool(kIcInput, PNT{220, 150});
  const int add = PlaceByTool(kAdd, PNT{160, 320});
  const int out = PlaceByTool(kIcOutput, PNT{160, 480});
  ASSERT_EQ(cws->partCount, 4);
  int sumPin = -1, firstIn = -1, secondIn = -1;
  for (int t = 0; t < cws->parts[add].terminalCount; ++t) {
    if (cws->parts[add].term[t].isOutput) sumPin = t;
    else if (firstIn < 0) firstIn = t;
    else secondIn = t;
  }
  ASSERT_GE(sumPin, 0);
  ASSERT_GE(secondIn, 0);
  DrawWire(Centre(a, 0), Centre(add, firstIn));
  DrawWire(Centre(b, 0), Centre(add, secondIn));
  DrawWire(Centre(add, sumPin), Centre(out, 0));
  ASSERT_EQ(cws->partCount, 7);
  const fs::path inner = FolderPath(FOLDER_CIRCUITS) / "adder.cct";
  SaveAs(inner);

  // A new window: the Integrated Circuit of the saved file, through its dialog.
  const WINDOW outer = NewWindowAfter(kNewCommand);
  ASSERT_NE(outer, NULL_WIN);
  Use(outer);
  xvt_test_script_dialog(IC_DIALOG_RESOURCE, XvtDlgScript().Press(1));
  DoCommand(cur, static_cast<int>(PartClassOf(INTEGCKT_TYPE).button), 0);
  const XvtDlgSnapshot& dialog = xvt_test_dialogs().back();
  ASSERT_EQ(dialog.rid, IC_DIALOG_RESOURCE);
  const XvtCtlSnapshot* names = dialog.Find(5);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->items, std::vector<std::string>{"adder"});
  const int ic = Drop(PNT{200, 300});
  ASSERT_EQ(cws->parts[ic].type, INTEGCKT_TYPE);
  ASSERT_EQ(IntegratedCircuitInputPins(cws->parts[ic]), 2);
  ASSERT_EQ(IntegratedCircuitOutputPins(cws->parts[ic]), 1);

  const int c1 = PlaceByTool(kConstant, PNT{150, 100});
  const int c2 = PlaceByTool(kConstant, PNT{250, 100});
  const int meter = PlaceByTool(kDigitalMeter, PNT{200, 500});
  cws->parts[c1].setting = 2.5;
  cws->parts[c2].setting = 4.0;
  DrawWire(Centre(c1, 0), Centre(ic, 0));
  DrawWire(Centre(c2, 0), Centre(ic, 1));
  DrawWire(Centre(ic, 2), Centre(meter, 0));
  EXPECT_DOUBLE_EQ(RunAndRead(), 6.5);

  // Saved, closed and opened again, the circuit still adds.
  const fs::path outerFile = FolderPath(FOLDER_CIRCUITS) / "outer.cct";
  SaveAs(outerFile);
  xvt_test_send_command(cur, kCloseCommand);
  Use(win);
  xvt_test_push_file_answer(FL_OK, outerFile.string());
  const WINDOW reopened = NewWindowAfter(kOpenCommand);
  ASSERT_NE(reopened, NULL_WIN);
  Use(reopened);
  ASSERT_EQ(cws->partCount, 7);
  const int icAgain = FirstOfType(INTEGCKT_TYPE);
  ASSERT_GE(icAgain, 0);
  EXPECT_STREQ(cws->parts[icAgain].name, "adder.cct");
  EXPECT_NE(cws->parts[icAgain].interior, nullptr);
  EXPECT_DOUBLE_EQ(RunAndRead(), 6.5);

  // Saving the inner circuit again rebuilds the Integrated Circuit made from
  // it in the open window (the new part comes last), and it still adds.
  Use(win);
  xvt_test_send_command(cur, 113);
  Use(reopened);
  ASSERT_EQ(cws->partCount, 7);
  EXPECT_EQ(cws->parts[6].type, INTEGCKT_TYPE);
  EXPECT_DOUBLE_EQ(RunAndRead(), 6.5);
}

}  // namespace
