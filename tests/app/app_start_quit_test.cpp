/*
 * Tests start-up and quit of the application in the toolkit's test mode. Each AppStart fixture
 * makes a fresh folder with the given settings, then starts the task window, whose start-up chain
 * opens one untitled window. The tests cover window numbering, removal of the last window, the
 * quit questions about running and unsaved workspaces, and the settings written on quit. Answers
 * to questions are queued with xvt_test_push_ask_button before the call that asks them. FirstRun
 * starts with SUPPRESS_DEMO at 0 to check that only the first window gets the demo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/app.h"
#include "core/workspace_window.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

namespace {

// Starts the program as the toolkit would: the task window's create event
// runs the start-up chain.
class AppStart : public ::testing::Test {
 protected:
  // The folder is made before the start, as a member initialised before the body, so its settings
  // are in place for SettingsLoad.
  explicit AppStart(std::vector<std::pair<std::string, std::string>> settings = {})
      : folder_(std::move(settings)) {
    xvt_test_start(TaskEventHandler);
  }
  ~AppStart() override { xvt_test_clear_messages(); }

  // Reads at most 255 characters of the window title.
  std::string Title(WINDOW w) {
    char buf[256] = "";
    xvt_vobj_get_title(w, buf, sizeof buf);
    return buf;
  }
  // The workspace is the window's data pointer.
  Workspace* Ws(WINDOW w) { return static_cast<Workspace*>(xvt_vobj_get_data(w)); }

  vxtest::FreshFolder folder_;
};

TEST_F(AppStart, ChainRunsInOrderAndOpensOneUntitledWindow) {
  std::vector<std::string> names;
  for (const StartupStep& s : StartupChain()) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"HintsCreate", "InitPartClasses", "ArrayListInit",
                                             "SettingsLoad", "InitDirectories",
                                             "ResetTransmitterChannels", "EnterTideDataFolder",
                                             "NewWorkspaceWindow"}));
  ASSERT_EQ(WindowListCount(), 1);
  WINDOW w = WindowListSnapshot()[0];
  EXPECT_EQ(Title(w), "Untitled 0");
  // Opening Untitled 0 has moved the counter on to the next number.
  EXPECT_EQ(UntitledCounter(), 1);
  // The settings were loaded before the window took its defaults.
  EXPECT_EQ(SettingsGetInt("SUPPRESS_DEMO", 0), 1);
  EXPECT_FALSE(DemoPending());
  Workspace* ws = Ws(w);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->canvasWidth, 10000);
  EXPECT_EQ(ws->heldPart, -1);
  EXPECT_EQ(ws->clockUnits, 1);
}

TEST_F(AppStart, SecondWindowAndEmptiedWorkspaceTakeTheNextNumbers) {
  NewWorkspaceWindow(0, 0);
  ASSERT_EQ(WindowListCount(), 2);
  std::vector<std::string> titles;
  for (WINDOW w : WindowListSnapshot()) titles.push_back(Title(w));
  EXPECT_EQ(titles, (std::vector<std::string>{"Untitled 0", "Untitled 1"}));
  WINDOW first = WindowListSnapshot()[0];
  // The cleared workspace takes the next untitled number, 2, after the two already used.
  EXPECT_TRUE(ClearWorkspace(first, 0, 1, 0));
  EXPECT_EQ(Title(first), "Untitled 2");
}

TEST_F(AppStart, RemovingTheLastWindowNeedsAllowLast) {
  WINDOW w = WindowListSnapshot()[0];
  // With 0 as the second argument the only window stays listed; 1 allows removing it, and removing
  // the same window again fails.
  EXPECT_FALSE(RemoveWindowFromList(w, 0));
  EXPECT_EQ(WindowListCount(), 1);
  EXPECT_TRUE(RemoveWindowFromList(w, 1));
  EXPECT_EQ(WindowListCount(), 0);
  EXPECT_FALSE(RemoveWindowFromList(w, 1));
}

TEST_F(AppStart, RunningQuestionWordingAndAnswers) {
  NewWorkspaceWindow(0, 0);
  NewWorkspaceWindow(0, 0);
  std::vector<WINDOW> w = WindowListSnapshot();
  ASSERT_EQ(w.size(), 3u);

  EXPECT_FALSE(AskStopRunning());  // nothing runs: no question
  EXPECT_TRUE(xvt_test_messages().empty());

  Ws(w[1])->running = 1;
  // Cancel: AskStopRunning returns true and the workspace is left running.
  xvt_test_push_ask_button("Cancel");
  EXPECT_TRUE(AskStopRunning());
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK), "One program is running. Stop it before quitting?");
  EXPECT_EQ(Ws(w[1])->running, 1);

  Ws(w[2])->running = 1;
  Ws(w[2])->paused = 1;  // paused counts as running
  // Quit stops every running workspace and returns false; the question's wording counts both
  // programs.
  xvt_test_push_ask_button("Quit");
  EXPECT_FALSE(AskStopRunning());
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK), "2 programs are running. Stop them before quitting?");
  EXPECT_EQ(Ws(w[1])->running, 0);
  EXPECT_EQ(Ws(w[2])->running, 0);
}

TEST_F(AppStart, SingleRunningWindowIsAskedAboutThisProgram) {
  Ws(WindowListSnapshot()[0])->running = 1;
  xvt_test_push_ask_button("Cancel");
  EXPECT_TRUE(AskStopRunning());
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK), "This program is running. Stop it before quitting?");
}

TEST_F(AppStart, SaveQuestionsGoInTitleOrderAndStopAtCancel) {
  NewWorkspaceWindow(0, 0);
  NewWorkspaceWindow(0, 0);
  std::vector<WINDOW> w = WindowListSnapshot();
  for (WINDOW x : w) Ws(x)->modified = 1;
  // Answers are used in push order: Discard for Untitled 0, then Cancel for Untitled 1, after
  // which the third window is never asked.
  xvt_test_push_ask_button("Discard");
  xvt_test_push_ask_button("Cancel");
  EXPECT_FALSE(SaveAllWorkspaces());
  std::vector<std::string> asked;
  for (const XvtTestMessage& m : xvt_test_messages())
    if (m.kind == XVT_MSG_ASK) asked.push_back(m.text);
  EXPECT_EQ(asked, (std::vector<std::string>{"Window Untitled 0 has not been saved.",
                                             "Window Untitled 1 has not been saved."}));
}

TEST_F(AppStart, QuitWritesChangedSettingsAndClosesEveryWindow) {
  NewWorkspaceWindow(0, 0);
  SettingsSetInt("CANVAS_WIDTH", 20000);
  AppQuit();
  EXPECT_EQ(WindowListCount(), 0);
  // The changed canvas width reaches userset.dat in the fresh folder, written as key = value.
  EXPECT_NE(folder_.ReadFile("userset.dat").find("CANVAS_WIDTH = 20000"), std::string::npos);
}

class FirstRun : public AppStart {
 protected:
  // Replaces the fixture's settings so that the demo is pending at start.
  FirstRun() : AppStart({{"SUPPRESS_DEMO", "0"}}) {}
};

TEST_F(FirstRun, OnlyTheFirstWindowOfTheFirstRunGetsTheDemo) {
  EXPECT_TRUE(DemoPending());
  NewWorkspaceWindow(0, 0);
  // The second window does not get the demo, and the setting now reads 1.
  EXPECT_FALSE(DemoPending());
  EXPECT_EQ(SettingsGetInt("SUPPRESS_DEMO", 0), 1);
}

}  // namespace

namespace {

TEST_F(AppStart, NamedOpenWithoutAFolderLooksInTheCircuitsFolder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder_.path() / "Circuits");
  fs::copy_file(vxtest::SourceDir() / "data" / "Circuits" / "Analog Demo.cct",
                folder_.path() / "Circuits" / "Analog Demo.cct");
  // A name with no folder: the file is found under Circuits in the fresh folder, and the window's
  // title drops the extension.
  OpenCircuitInNewWindow(nullptr, "Analog Demo.cct", 1);
  ASSERT_EQ(WindowListCount(), 2);
  WINDOW opened = nullptr;
  for (WINDOW w : WindowListSnapshot())
    if (Title(w) == "Analog Demo") opened = w;
  ASSERT_NE(opened, nullptr);
  EXPECT_GT(Ws(opened)->partCount, 0);
  EXPECT_TRUE(xvt_test_messages().empty());
}

}  // namespace
