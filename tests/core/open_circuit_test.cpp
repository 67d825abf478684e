#include "core/open_circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_window_fixture.h"
#include "circuit/circuit_commands.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
#include "core/workspace_window.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "parts/control/switch_part.h"
#include "parts/control/timer_part.h"
#include "parts/logic/signal_parts.h"
#include "parts/display/display_parts.h"
#include "parts/logic/arithmetic.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

constexpr int kArrayJoiner = 162;

std::vector<int>& JoinerCounts() {
  static std::vector<int> counts;
  return counts;
}
bool RecordJoinerCount(WINDOW, int, int n) {
  JoinerCounts().push_back(n);
  return true;
}

class OpenCircuitTest : public AppWindowTest {
 protected:
  // A two-part circuit file in the start-up folder, written from a scratch
  // workspace; returns its path.
  std::string WriteFixture(const char* name, bool runProgram = false) {
    Place(ADDER_TYPE, 100, 100);
    Place(ADDER_TYPE, 300, 100);
    ws->runProgramOption = runProgram ? 1 : 0;
    const std::string path = (folder_.path() / name).string();
    EXPECT_TRUE(WriteCircuitFile(path.c_str(), ws));
    SetPartsCapacity(&ws->parts, &ws->capacity, 0);
    ws->partCount = 0;
    ws->runProgramOption = 0;
    NotePartLinksChanged();
    return path;
  }
  std::string Title(WINDOW w) {
    char buf[256] = "";
    xvt_vobj_get_title(w, buf, sizeof buf);
    return buf;
  }
};

TEST_F(OpenCircuitTest, EmptyWindowTakesTheCircuit) {
  const std::string path = WriteFixture("pair.cct");
  xvt_test_push_file_answer(FL_OK, path);
  xvt_test_send_command(win, 111);
  ASSERT_EQ(WindowListCount(), 1);
  EXPECT_EQ(ws->partCount, 2);
  EXPECT_EQ(ws->parts[1].x[0], 300);
  EXPECT_EQ(Title(win), "pair");
  EXPECT_EQ(ws->modified, 0);
  EXPECT_EQ(ws->followedPart, -1);
  EXPECT_EQ(ws->running, 0);
}

TEST_F(OpenCircuitTest, WindowWithPartsOpensASecondWindow) {
  const std::string path = WriteFixture("pair.cct");
  Place(ADDER_TYPE, 50, 50);
  xvt_test_push_file_answer(FL_OK, path);
  xvt_test_send_command(win, 111);
  ASSERT_EQ(WindowListCount(), 2);
  EXPECT_EQ(ws->partCount, 1);
  for (WINDOW w : WindowListSnapshot()) {
    if (w == win) continue;
    EXPECT_EQ(WorkspaceOfWindow(w)->partCount, 2);
    EXPECT_EQ(Title(w), "pair");
  }
}

// The window the user asks for from the File menu comes up in front: the
// menu that closes gives its window the focus back only when nothing opened.
TEST_F(OpenCircuitTest, FileNewAndOpenComeUpInFrontOfTheWindowWhoseMenuClosed) {
  const std::string path = WriteFixture("pair.cct");
  Place(ADDER_TYPE, 50, 50);
  struct Case {
    const char* name;
    int32_t command;
    bool answered;  // File > Open: the file picker's answer
    bool opens;
  } cases[] = {
      {"File > New", 110, false, true},
      {"File > Open of a second circuit", 111, true, true},
      {"File > Open cancelled", 111, false, false},
  };
  for (const Case& c : cases) {
    const std::vector<WINDOW> before = WindowListSnapshot();
    if (c.command == 111) xvt_test_push_file_answer(c.answered ? FL_OK : FL_CANCEL, c.answered ? path : std::string());
    ASSERT_TRUE(xvt_test_choose_menu(win, c.command)) << c.name;
    xvt_app_process_pending_events();
    WINDOW opened = NULL_WIN;
    for (WINDOW w : WindowListSnapshot())
      if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
    EXPECT_EQ(opened != NULL_WIN, c.opens) << c.name;
    EXPECT_EQ(xvt_test_front_window(), c.opens ? opened : win) << c.name;
  }
}

TEST_F(OpenCircuitTest, CancelAndBadFileLeaveTheEmptyWindow) {
  xvt_test_push_file_answer(FL_CANCEL);
  xvt_test_send_command(win, 111);
  EXPECT_EQ(ws->partCount, 0);
  EXPECT_EQ(WindowListCount(), 1);
  folder_.WriteFile("broken.cct", "not a circuit");
  xvt_test_push_file_answer(FL_OK, (folder_.path() / "broken.cct").string());
  xvt_test_send_command(win, 111);
  EXPECT_EQ(ws->partCount, 0);
  EXPECT_EQ(Title(win), "Untitled 0");
}

TEST_F(OpenCircuitTest, RunProgramOptionStartsTheClock) {
  const std::string path = WriteFixture("runs.cct", true);
  xvt_test_push_file_answer(FL_OK, path);
  xvt_test_send_command(win, 111);
  EXPECT_EQ(ws->partCount, 2);
  EXPECT_EQ(ws->running, 1);
  EXPECT_TRUE(xvt_menu_is_item_checked(win, 346));
  DoCommand(win, CMD_STOP, 0);
}

// The writer leaves Magnetic and Neat Wires out when they are off. Opened
// into a window whose own are on, a current one or a new one, the circuit
// keeps them off and saves back the same bytes; a merge leaves what the
// file leaves out as the window has it.
TEST_F(OpenCircuitTest, FlagsTheFileLeavesOutAreOffWhenOpened) {
  ASSERT_EQ(ws->magnetics, 1);
  ASSERT_EQ(ws->neatWires, 1);
  // Saved as the program saves: after the rebuild that every edit makes.
  Place(ADDER_TYPE, 100, 100);
  Place(ADDER_TYPE, 300, 100);
  RebuildCircuit(win);
  ws->magnetics = ws->neatWires = 0;
  const std::string path = (folder_.path() / "plain.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), ws));
  SetPartsCapacity(&ws->parts, &ws->capacity, 0);
  ws->partCount = 0;
  NotePartLinksChanged();
  ws->magnetics = ws->neatWires = 1;
  const std::string written = folder_.ReadFile("plain.cct");
  ASSERT_EQ(written.find("<magnetic>"), std::string::npos);
  ASSERT_EQ(written.find("<neatWires>"), std::string::npos);

  for (bool newWindow : {false, true}) {
    SCOPED_TRACE(newWindow ? "into a new window" : "into the empty window");
    if (newWindow) Place(ADDER_TYPE, 50, 50);
    const auto before = WindowListSnapshot();
    xvt_test_push_file_answer(FL_OK, path);
    xvt_test_send_command(win, 111);
    WINDOW opened = win;
    for (WINDOW w : WindowListSnapshot())
      if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
    ASSERT_TRUE(!newWindow || opened != win);
    const Workspace* o = WorkspaceOfWindow(opened);
    ASSERT_EQ(o->partCount, 2);
    EXPECT_EQ(o->magnetics, 0);
    EXPECT_EQ(o->neatWires, 0);
    EXPECT_FALSE(xvt_menu_is_item_checked(opened, 330));
    EXPECT_FALSE(xvt_menu_is_item_checked(opened, 331));
    const std::string again = (folder_.path() / "again.cct").string();
    ASSERT_TRUE(WriteCircuitFile(again.c_str(), WorkspaceOfWindow(opened)));
    EXPECT_EQ(folder_.ReadFile("again.cct"), written);
  }

  // Merged, the parts come and the window's flags stay on.
  Workspace* target = WorkspaceOfWindow(win);
  target->magnetics = target->neatWires = 1;
  std::filesystem::create_directories(FolderPath(FOLDER_CIRCUITS));
  std::filesystem::copy_file(path, FolderPath(FOLDER_CIRCUITS) / "plain.cct",
                             std::filesystem::copy_options::overwrite_existing);
  MergeCircuitFile(win, "plain.cct");
  EndBuildAnimation(win);
  DoCommand(win, CMD_STOP, 0);
  EXPECT_EQ(target->partCount, 2);
  EXPECT_EQ(target->magnetics, 1);
  EXPECT_EQ(target->neatWires, 1);
}

TEST_F(OpenCircuitTest, DigitKeysSetPinCountsOfSelectedParts) {
  SetPinCountSetter(kArrayJoiner, RecordJoinerCount);
  const int led = Place(LED_TYPE, 100, 100);
  const int joiner = AddRecord(kArrayJoiner, 300, 100);
  const int meter = Place(READOUT_TYPE, 100, 300);
  const int sw = Place(SWITCH_TYPE, 400, 300);
  P(led).selected = P(joiner).selected = 1;

  // "1": the LED keeps one input, the joiner takes 2 to 9 only.
  xvt_test_send_char(win, '1');
  EXPECT_EQ(P(led).terminalCount, 1);
  EXPECT_TRUE(JoinerCounts().empty());
  xvt_test_send_char(win, '4');
  EXPECT_EQ(P(led).terminalCount, 4);
  EXPECT_EQ(JoinerCounts(), (std::vector<int>{4}));
  EXPECT_EQ(ws->modified, 1);

  // "0": the meter shows 17 digits and new meters will too; the LED stays.
  P(led).selected = P(joiner).selected = 0;
  P(meter).selected = 1;
  EXPECT_TRUE(DigitKeySetPinCounts(win, '0'));
  EXPECT_EQ(P(meter).choice, 17);
  EXPECT_EQ(SettingsGetInt("METER_DISPLAY", 0), 17);
  EXPECT_EQ(P(led).terminalCount, 4);
  EXPECT_EQ(P(sw).terminalCount, 1);

  // Nothing selected: nothing changes and nothing is rebuilt.
  P(meter).selected = 0;
  ws->modified = 0;
  ws->rebuildPending = 0;
  EXPECT_FALSE(DigitKeySetPinCounts(win, '3'));
  EXPECT_EQ(ws->modified, 0);
  EXPECT_EQ(ws->rebuildPending, 0);
  // Other keys are no digits.
  P(sw).selected = 1;
  EXPECT_FALSE(DigitKeySetPinCounts(win, 'a'));
  EXPECT_TRUE(DigitKeySetPinCounts(win, '3'));
  EXPECT_EQ(P(sw).terminalCount, 3);
}

// A digit that gives every selected part the count it already has changes
// nothing: the running circuit keeps its time, a Timer its count and a
// Switch its toggles, and the workspace stays unmodified.
TEST_F(OpenCircuitTest, DigitKeyThatChangesNothingKeepsTheRunningCircuit) {
  for (const char* key : {"LED_INPUTS", "LED_OUTPUTS", "METER_DISPLAY", "ANALOGLATCH_OUTPUTS", "ARRAYCOMPRESS_INPUTS"})
    SettingsSetInt(key, 2);
  const int timer = Place(TIMER_TYPE, 100, 400);
  const int led = Place(LED_TYPE, 100, 100);
  const int sw = Place(SWITCH_TYPE, 400, 300);
  const int meter = Place(READOUT_TYPE, 100, 300);
  const int latch = Place(ANALOGLATCH_TYPE, 300, 400);
  const int compress = Place(ARRAYCOMPRESS_TYPE, 500, 100);
  RebuildCircuit(win);
  DoCommand(win, CMD_RUN, 0);
  const std::vector<int> all = {timer, led, sw, meter, latch, compress};
  for (const std::vector<int>& selected :
       std::vector<std::vector<int>>{{led}, {sw}, {meter}, {latch}, {compress}, all}) {
    for (int i = 0; i < ws->partCount; ++i) P(i).selected = 0;
    for (int i : selected) P(i).selected = 1;
    P(sw).shorts[0] = 1;
    P(timer).state[0] = 3.25;
    ws->simTime = 7.5;
    ws->modified = 0;
    xvt_test_send_char(win, '2');
    const int first = selected.front();
    EXPECT_EQ(ws->simTime, 7.5) << first;
    EXPECT_EQ(P(timer).state[0], 3.25) << first;
    EXPECT_EQ(P(sw).shorts[0], 1) << first;
    EXPECT_EQ(ws->modified, 0) << first;
  }
  EXPECT_EQ(P(led).terminalCount, 2);
  EXPECT_EQ(P(meter).choice, 2);
  EXPECT_EQ(AnalogLatchPairs(P(latch)), 2);
  EXPECT_EQ(P(compress).inputCount, 2);
  // A digit that changes a part still rebuilds: the time starts again.
  EXPECT_TRUE(DigitKeySetPinCounts(win, '3'));
  EXPECT_EQ(ws->simTime, 0.0);
  EXPECT_EQ(ws->modified, 1);
  EXPECT_EQ(P(sw).terminalCount, 3);
}

}  // namespace
