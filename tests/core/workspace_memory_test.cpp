// What a closed workspace owned goes with it: a running circuit saved over its
// file, a new window made, the circuit's window closed and the circuit opened
// again in the new one, round after round, leaves the heap and the tables
// kept for each workspace record as the first rounds left them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "core/app_window_fixture.h"
#include "circuit/circuit_records.h"
#include "circuit/lessons.h"
#include "core/undo.h"
#include "core/workspace_draw.h"
#include "testsupport/live_heap.h"
#include "toolkit/dlg_test.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNew = 110, kOpen = 111, kClose = 112, kSaveAs = 114;

class WorkspaceMemory : public vxtest::AppWindowTest {
 protected:
  // The window of the list that is not w.
  static WINDOW Other(WINDOW w) {
    for (WINDOW o : WindowListSnapshot())
      if (o != w) return o;
    return NULL_WIN;
  }
  // Runs the circuit in w for a few timer events, after an edit and its
  // undo, as a user's session has them.
  static void RunFor(WINDOW w) {
    xvt_test_send_char(w, K_F3);  // it may run as it opens
    for (int command : {220, 214, 201}) xvt_test_send_command(w, command);  // Select All, Delete, Undo
    xvt_test_send_char(w, K_F4);
    xvt_test_fire_window_timers(w, 5);
  }
  // One round as a user makes it: Save As over the same file, File > New,
  // File > Close the running circuit, File > Open it in the new window, F4.
  WINDOW Round(WINDOW w, const fs::path& file) {
    xvt_test_push_file_answer(FL_OK, file.string());
    xvt_test_send_command(w, kSaveAs);
    xvt_test_send_command(w, kNew);
    const WINDOW fresh = Other(w);
    if (!fresh) return NULL_WIN;
    xvt_test_push_ask_button("Close");
    if (WorkspaceOfWindow(w)->modified) xvt_test_push_ask_button("Discard");
    xvt_test_send_command(w, kClose);
    xvt_test_push_file_answer(FL_OK, file.string());
    xvt_test_send_command(fresh, kOpen);
    RunFor(fresh);
    xvt_test_clear_messages();
    xvt_test_run_events(0);  // the toolkit lets go of closed windows from its loop
    return fresh;
  }
};

TEST_F(WorkspaceMemory, ClosingAndReopeningARunningCircuitHoldsNoMore) {
  const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
  fs::create_directories(circuits);
  const fs::path file = circuits / "Signal Light Cycles.cct";
  fs::copy_file(vxtest::SourceDir() / "data" / "Circuits" / "Signal Light Cycles.cct", file);
  xvt_test_push_file_answer(FL_OK, file.string());
  xvt_test_send_command(win, kOpen);
  ASSERT_GT(ws->partCount, 0);
  RunFor(win);

  // The first rounds fill what is made once (fonts, resources, caches).
  constexpr int kWarm = 8, kRounds = 40;
  WINDOW w = win;
  size_t warm = 0;
  int indexes = 0, histories = 0;
  for (int round = 0; round < kRounds; ++round) {
    w = Round(w, file);
    ASSERT_NE(w, NULL_WIN) << "round " << round;
    ASSERT_EQ(WindowListSnapshot().size(), 1u);
    ASSERT_GT(WorkspaceOfWindow(w)->partCount, 0);
    if (round == kWarm) {
      warm = vxtest::LiveHeapBytes();
      indexes = RedrawIndexCount();
      histories = UndoHistoryCount();
    }
  }
  ASSERT_GT(histories, 0);
  EXPECT_EQ(RedrawIndexCount(), indexes);
  EXPECT_EQ(UndoHistoryCount(), histories);
  const double perRound = (double(vxtest::LiveHeapBytes()) - double(warm)) / (kRounds - 1 - kWarm);
  std::printf("live heap per round after round %d: %.0f bytes\n", kWarm, perRound);
  // A closed window's menu alone kept about 100 kB; what the toolkit records
  // of the test's dialogs and what Qt fills as it goes (a few kB) stay well
  // below the bound.
  EXPECT_LT(perRound, 8192.0);
}

// A lesson's window closed with its close box: the lesson's steps and its
// complete parts, kept on the window's record, go with it.
TEST_F(WorkspaceMemory, ClosingALessonWindowFreesTheLesson) {
  const fs::path lessons = FolderPath(FOLDER_LESSONS);
  fs::create_directories(lessons);
  const char* name = "Logic Gates.cct";
  fs::copy_file(vxtest::SourceDir() / "data" / "Lessons" / name, lessons / name);
  const std::string path = (lessons / name).string();
  size_t held = 0;  // what one lesson keeps on its record
  auto round = [&] {
    xvt_test_send_command(win, kNew);
    const WINDOW w = Other(win);
    if (!w || !LoadLessonFile(w, path.c_str())) return false;
    const LessonState& lesson = WorkspaceOfWindow(w)->lesson;
    held = lesson.stepCount * sizeof(LessonStep) + lesson.referenceCount * sizeof(Part);
    if (WorkspaceOfWindow(w)->modified) xvt_test_push_ask_button("Discard");
    xvt_test_close(w);
    xvt_test_run_events(0);
    return WindowListSnapshot().size() == 1;
  };
  constexpr int kWarm = 3, kRounds = 20;
  for (int i = 0; i < kWarm; ++i) ASSERT_TRUE(round());
  ASSERT_GT(held, 0u) << "the lesson has steps";
  const size_t before = vxtest::LiveHeapBytes();
  for (int i = 0; i < kRounds; ++i) ASSERT_TRUE(round());
  const double perRound = (double(vxtest::LiveHeapBytes()) - double(before)) / kRounds;
  std::printf("a lesson keeps %zu bytes; live heap per round: %.0f bytes\n", held, perRound);
  EXPECT_LT(perRound, double(held) / 2);
}

}  // namespace
