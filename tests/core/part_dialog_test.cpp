/*
 * Tests OpenPartDialog, the mode-menu lookup and commands, and BusyWait through a test part type
 * whose dialog answers with whatever g_answer holds and records the clock timer it saw. SetUp
 * registers that type as type 70, builds a circuit with a source at index 0 and the dialog part at
 * index 1, and rebuilds it. TearDown restores the dialog services that a test may replace. Each
 * test sets g_answer or the workspace flags, opens the dialog, then checks the modified flag,
 * simTime, the undo history and the clock timer.
 */
#include "core/part_dialog.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/undo.h"
#include "core/window_hooks.h"
#include "engine_fixture.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

constexpr int kDialogType = 70;

// What the test dialog answers, and what it saw of the clock.
int g_answer = 0;
int32_t g_timerSeen = -1;
int g_calls = 0;

// OK writes 42 into the setting so undo can show it return to 0. Delete removes the part from
// inside the dialog. Cancel gives back 0, which the cancel test expects OpenPartDialog to return.
int TestDialog(WINDOW win, int i) {
  ++g_calls;
  Workspace* ws = WorkspaceOfWindow(win);
  // Taken while the dialog is open, so the clock test can show that the timer was 0 at that
  // moment.
  g_timerSeen = ws->clockTimer;
  if (g_answer == PART_DIALOG_OK) ws->parts[i].setting = 42.0;
  if (g_answer == PART_DIALOG_DELETE) DeletePart(win, i);
  return g_answer == PART_DIALOG_CANCEL ? 0 : g_answer;
}

class PartDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    g_answer = 0;
    g_timerSeen = -1;
    g_calls = 0;
    InitPartClasses();
    RegisterTestTypes();
    // Static, so the class and the row that points to it outlive SetUp.
    static const PartClass dialogClass = [] {
      PartClass c;
      c.Dialog = TestDialog;
      return c;
    }();
    static const PartFamilyEntry rows[] = {{kDialogType, &dialogClass}};
    RegisterPartFamily(rows);
    Circuit c;
    c.Source(0, 0, 1.0);
    c.Add(kDialogType);
    w.Adopt(c);
    RebuildCircuit(w.win);
  }
  void TearDown() override { PartDialogServicesGet() = servicesBefore_; }
  TestWindow w;
  // Copied when the fixture is built, before any test swaps in hooks, so TearDown can put the
  // originals back.
  const PartDialogServices servicesBefore_ = PartDialogServicesGet();
};

TEST_F(PartDialog, CancelLeavesTheFlagsAndTheHistoryAlone) {
  g_answer = PART_DIALOG_CANCEL;
  w.ws.simTime = 5.0;  // a rebuild would return it to 0
  EXPECT_EQ(OpenPartDialog(w.win, 1), 0);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(w.ws.modified, 0);
  EXPECT_EQ(w.ws.simTime, 5.0);
  EXPECT_FALSE(CanUndo(w.win));
}

TEST_F(PartDialog, OkRebuildsMarksModifiedAndCanBeUndone) {
  g_answer = PART_DIALOG_OK;
  w.ws.simTime = 5.0;
  EXPECT_EQ(OpenPartDialog(w.win, 1), PART_DIALOG_OK);
  EXPECT_EQ(w.ws.parts[1].setting, 42.0);
  EXPECT_EQ(w.ws.modified, 1);
  EXPECT_EQ(w.ws.simTime, 0.0);
  ASSERT_TRUE(UndoEdit(w.win));
  EXPECT_EQ(w.ws.parts[1].setting, 0.0);
}

TEST_F(PartDialog, TheClockStopsForTheDialogAndStartsAgainAlsoAfterADelete) {
  w.ws.running = 1;
  StartClock(w.win);
  ASSERT_NE(w.ws.clockTimer, 0);
  g_answer = PART_DIALOG_DELETE;
  EXPECT_EQ(OpenPartDialog(w.win, 1), PART_DIALOG_DELETE);
  EXPECT_EQ(g_timerSeen, 0);
  // Deleting part 1 leaves only the source, yet the clock is running again afterwards.
  EXPECT_EQ(w.ws.partCount, 1);
  EXPECT_NE(w.ws.clockTimer, 0);
}

TEST_F(PartDialog, APausedCircuitsClockIsNotTouched) {
  w.ws.running = 1;
  w.ws.paused = 1;
  g_answer = PART_DIALOG_OK;
  OpenPartDialog(w.win, 1);
  // The paused clock was never started, so its timer stays 0 after the dialog.
  EXPECT_EQ(w.ws.clockTimer, 0);
}

TEST_F(PartDialog, APartWithoutADialogSaysSo) {
  xvt_test_clear_messages();
  EXPECT_EQ(OpenPartDialog(w.win, 0), 0);
  EXPECT_FALSE(xvt_test_last_message(XVT_MSG_MESSAGE).empty());
  // Index 7 lies past both parts and also yields 0.
  EXPECT_EQ(OpenPartDialog(w.win, 7), 0);  // no such part
}

TEST_F(PartDialog, ModeMenuTable) {
  struct Case {
    int command, mode, type;
  };
  const Case cases[] = {
      {5214, 0, DATETIME_TYPE},    {5224, 10, DATETIME_TYPE},   {5225, 16, DATETIME_TYPE},
      {5226, 12, DATETIME_TYPE},   {5229, 15, DATETIME_TYPE},   {2521, 0, ARRAYMAXMIN_TYPE},
      {2525, 4, ARRAYMAXMIN_TYPE}, {2526, 0, IMAGEINVERT_TYPE}, {2532, 6, IMAGEINVERT_TYPE},
  };
  for (const Case& c : cases) {
    int mode = -1, type = -1;
    ASSERT_TRUE(ModeMenuLookup(c.command, &mode, &type)) << c.command;
    EXPECT_EQ(mode, c.mode) << c.command;
    EXPECT_EQ(type, c.type) << c.command;
  }
  // Commands just outside each table range, such as 5213 below 5214 and 2533 above 2532, are not
  // found; null out-pointers are passed for these misses.
  for (int command : {5213, 5230, 2520, 2533}) EXPECT_FALSE(ModeMenuLookup(command, nullptr, nullptr));
}

int g_row = -1;
void AddWithRow(WINDOW, int row) { g_row = row; }
// Adding 100 shows the row came through DateTimeModeIndex: command 5225 maps to mode 16 and
// arrives as row 116.
int RowOf(int modeId) { return modeId + 100; }

TEST_F(PartDialog, DateTimeGroup2AddsAPartInMode16) {
  PartDialogServicesGet().DateTimeAddWithMode = AddWithRow;
  PartDialogServicesGet().DateTimeModeIndex = RowOf;
  EXPECT_TRUE(DoModeMenuCommand(w.win, 5225));
  EXPECT_EQ(g_row, 116);
  EXPECT_FALSE(DoModeMenuCommand(w.win, 100));
}

TEST_F(PartDialog, AModeEntryMakesItsPartInThatMode) {
  const int before = w.ws.partCount;
  // 2527 falls inside the IMAGEINVERT range; the part it adds must be Image Auto Levels with
  // choice 1.
  EXPECT_TRUE(DoModeMenuCommand(w.win, 2527));
  ASSERT_EQ(w.ws.partCount, before + 1);
  EXPECT_STREQ(w.ws.parts[before].name, "Image Auto Levels");
  EXPECT_EQ(w.ws.parts[before].choice, 1);
}

TEST_F(PartDialog, BusyWaitHoldsForTheTime) {
  xvt_test_set_clock(0);  // a held process clock does not hold the wait forever
  const auto start = std::chrono::steady_clock::now();
  BusyWait(20);
  const auto waited = std::chrono::steady_clock::now() - start;
  xvt_test_release_clock();
  // steady_clock measures real time, so the held test clock cannot hide a short wait.
  EXPECT_GE(waited, std::chrono::milliseconds(20));
}

}  // namespace
