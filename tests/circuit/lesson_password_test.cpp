// The lesson's user name and password dialog: OK (button or Enter) gives the
// name and the stored value, never the password itself; Cancel, Escape and
// the close box change nothing; "Don't Password Protect" empties both and is
// offered only when saving. Then the whole way: a lesson built, saved with a
// password and opened again with Edit Lesson, with a wrong and a right one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "circuit/lesson_build.h"
#include "circuit/lessons.h"
#include "circuit_fixture.h"
#include "core/app_window_fixture.h"
#include "core/workspace_window.h"
#include "toolkit/xvt_res.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

constexpr int kName = 11, kPassword = 13, kOk = 1, kCancel = 2, kUnprotected = 20;
constexpr int kConstant = 22;
constexpr int kBuildLesson = 5337, kEditLesson = 5338;

struct Ending {
  const char* how;
  void (*end)(XvtDlgScript&);
};

class PasswordDialog : public ::testing::Test {
 protected:
  void SetUp() override { xvt_test_start(); }
  // Runs the dialog with the script; outputs start as "old name" and "old value".
  bool Ask(XvtDlgScript script, bool allowUnprotected) {
    std::snprintf(name, sizeof name, "%s", "old name");
    std::snprintf(value, sizeof value, "%s", "old value");
    xvt_test_script_dialog(PASSWORD_RESOURCE, std::move(script));
    const bool ok = AskUserNameAndPassword(name, value, allowUnprotected);
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    return ok;
  }
  const XvtDlgSnapshot& Last() { return xvt_test_dialogs().back(); }

  vxtest::FreshFolder folder_;
  char name[512] = "";
  char value[512] = "";
};

TEST_F(PasswordDialog, OkGivesTheNameAndTheStoredValue) {
  const std::vector<Ending> cases = {{"OK button", [](XvtDlgScript& s) { s.Press(kOk); }},
                                     {"Enter", [](XvtDlgScript& s) { s.Key(K_ENTER); }}};
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.how);
    XvtDlgScript script = XvtDlgScript().Text(kName, "teacher").Key(K_TAB).Text(kPassword, "secret");
    c.end(script);
    EXPECT_TRUE(Ask(script, true));
    EXPECT_EQ(Last().title, "User Name and Password Settings");
    EXPECT_EQ(Last().refused_steps, 0);
    EXPECT_STREQ(name, "teacher");
    EXPECT_EQ(std::string(value), LessonPasswordValue("teacher", "secret"));
    EXPECT_EQ(std::string(value).find("secret"), std::string::npos);
  }
}

TEST_F(PasswordDialog, CancelEscapeAndCloseChangeNothing) {
  const std::vector<Ending> cases = {{"Cancel button", [](XvtDlgScript& s) { s.Press(kCancel); }},
                                     {"Escape", [](XvtDlgScript& s) { s.Key(K_ESC); }},
                                     {"close box", [](XvtDlgScript& s) { s.Close(); }},
                                     {"no answer", [](XvtDlgScript&) {}}};
  for (bool allowUnprotected : {true, false}) {
    for (const Ending& c : cases) {
      SCOPED_TRACE(std::string(c.how) + (allowUnprotected ? " saving" : " editing"));
      XvtDlgScript script = XvtDlgScript().Text(kName, "teacher").Text(kPassword, "secret");
      c.end(script);
      EXPECT_FALSE(Ask(script, allowUnprotected));
      EXPECT_STREQ(name, "old name");
      EXPECT_STREQ(value, "old value");
    }
  }
}

TEST_F(PasswordDialog, UnprotectedIsOfferedOnlyWhenAllowed) {
  // Saving: the button empties both outputs, whatever was typed.
  EXPECT_TRUE(Ask(XvtDlgScript().Text(kName, "teacher").Text(kPassword, "secret").Press(kUnprotected), true));
  ASSERT_NE(Last().Find(kUnprotected), nullptr);
  EXPECT_TRUE(Last().Find(kUnprotected)->visible);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(value, "");

  // Editing: the button is hidden, a press does not reach it.
  EXPECT_FALSE(Ask(XvtDlgScript().Press(kUnprotected), false));
  EXPECT_FALSE(Last().Find(kUnprotected)->visible);
  EXPECT_EQ(Last().refused_steps, 1);
  EXPECT_TRUE(Last().auto_closed);
  EXPECT_STREQ(name, "old name");
  EXPECT_STREQ(value, "old value");
}

TEST_F(PasswordDialog, LongNamesAreCutTo511Characters) {
  const std::string longName(700, 'n');
  const std::string longPassword(700, 'p');
  EXPECT_TRUE(Ask(XvtDlgScript().Text(kName, longName).Text(kPassword, longPassword).Press(kOk), true));
  EXPECT_EQ(std::string(name), longName.substr(0, 511));
  EXPECT_EQ(std::string(value), LessonPasswordValue(longName.substr(0, 511).c_str(),
                                                     longPassword.substr(0, 511).c_str()));
}

// A lesson built on a real window and saved into the Lessons folder.
class ProtectedLesson : public vxtest::AppWindowTest {
 protected:
  WINDOW Builder() { return ws->lesson.instructionWindow; }
  bool Press(WINDOW w, int id) { return xvt_test_dialog_step(w, XvtDlgAction{XvtDlgAction::PRESS, id, 0, 0, {}}); }
  void Step(const char* text, std::initializer_list<int> select) {
    for (int i : select) P(i).selected = 1;
    xvt_tx_set_text(LessonExtrasOf(ws).text, text);
    ASSERT_TRUE(Press(Builder(), LESSON_NEXT));
  }
  // Builds a two-step lesson of two constants and saves it with the script.
  void BuildAndSave(const fs::path& file, XvtDlgScript password) {
    Place(kConstant, 100, 100);
    Place(kConstant, 100, 200);
    SetWorkspaceModified(win, 1, 0);  // as placing them from the palette leaves it
    xvt_test_send_command(win, kBuildLesson);
    ASSERT_NE(Builder(), nullptr);
    Step("Place two constants.", {0, 1});
    Step("Run the circuit.", {});
    xvt_test_script_dialog(PASSWORD_RESOURCE, std::move(password));
    xvt_test_push_file_answer(FL_OK, file.string());
    ASSERT_TRUE(Press(Builder(), BUILDER_SAVE));
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
  }
  // Edit Lesson on the saved file with the script for the password dialog.
  void Edit(const fs::path& file, XvtDlgScript password) {
    xvt_test_script_dialog(PASSWORD_RESOURCE, std::move(password));
    xvt_test_push_file_answer(FL_OK, file.string());
    xvt_test_clear_messages();
    xvt_test_send_command(win, kEditLesson);
  }
  fs::path LessonFile() { return FolderPath(FOLDER_LESSONS) / "two.cct"; }
};

TEST_F(ProtectedLesson, SavedWithAPasswordOpensOnlyWithIt) {
  const fs::path file = LessonFile();
  BuildAndSave(file, XvtDlgScript().Text(kName, "teacher").Text(kPassword, "secret").Press(kOk));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Lesson saved successfully.");
  EXPECT_EQ(Builder(), nullptr);
  const std::string text = circuit_test::ReadAll(file);
  EXPECT_NE(text.find("teacher"), std::string::npos);
  EXPECT_NE(text.find(LessonPasswordValue("teacher", "secret")), std::string::npos);
  EXPECT_EQ(text.find("secret"), std::string::npos);

  // A wrong password: the message, the workspace emptied, no builder.
  const int dialogsBefore = static_cast<int>(xvt_test_dialogs().size());
  Edit(file, XvtDlgScript().Text(kName, "teacher").Text(kPassword, "Secret").Press(kOk));
  ASSERT_EQ(static_cast<int>(xvt_test_dialogs().size()), dialogsBefore + 1);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(kUnprotected)->visible);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "User name or password mismatch.");
  EXPECT_EQ(ws->partCount, 0);
  EXPECT_EQ(Builder(), nullptr);

  // Cancel: emptied too, and no message.
  Edit(file, XvtDlgScript().Press(kCancel));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "");
  EXPECT_EQ(ws->partCount, 0);
  EXPECT_EQ(Builder(), nullptr);

  // The right name and password (Enter): the builder opens on the lesson.
  Edit(file, XvtDlgScript().Text(kName, "teacher").Text(kPassword, "secret").Key(K_ENTER));
  EXPECT_EQ(ws->partCount, 2);
  ASSERT_NE(Builder(), nullptr);
  EXPECT_EQ(ws->lesson.stepCount, 2);
  EXPECT_STREQ(ws->lesson.userName, "teacher");
}

TEST_F(ProtectedLesson, UnprotectedLessonStoresNoNameAndOpensWithoutAsking) {
  const fs::path file = LessonFile();
  BuildAndSave(file, XvtDlgScript().Text(kName, "teacher").Press(kUnprotected));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Lesson saved successfully.");
  const std::string text = circuit_test::ReadAll(file);
  EXPECT_EQ(text.find("userName"), std::string::npos);
  EXPECT_EQ(text.find("teacher"), std::string::npos);

  const int dialogsBefore = static_cast<int>(xvt_test_dialogs().size());
  Edit(file, XvtDlgScript());
  EXPECT_EQ(static_cast<int>(xvt_test_dialogs().size()), dialogsBefore);
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 1);
  EXPECT_EQ(ws->partCount, 2);
  EXPECT_NE(Builder(), nullptr);
}

// The saved lesson is offered at once by the Lessons menu of every open
// window, and the window that built it holds what was saved: closing it
// asks nothing.
TEST_F(ProtectedLesson, ASavedLessonIsInEveryLessonsMenuAndItsWindowIsSaved) {
  NewWorkspaceWindow(0, 0);
  const std::vector<WINDOW> windows = WindowListSnapshot();
  ASSERT_EQ(windows.size(), 2u);
  auto listed = [](WINDOW w) {
    const MENU_TREE tree = xvt_menu_get_tree(w);
    const MENU_ITEM* menu = XvtMenuFind(tree, LESSONS_MENU_TAG);
    if (!menu) return false;
    for (const MENU_ITEM& item : menu->child)
      if (item.text == "two") return true;
    return false;
  };
  for (WINDOW w : windows) EXPECT_FALSE(listed(w));
  BuildAndSave(LessonFile(), XvtDlgScript().Press(kUnprotected));
  ASSERT_TRUE(fs::exists(LessonFile()));
  for (WINDOW w : windows) EXPECT_TRUE(listed(w)) << (w == win ? "the builder's window" : "the other window");
  EXPECT_EQ(ws->modified, 0);
  const size_t dialogs = xvt_test_dialogs().size();
  xvt_test_clear_messages();
  EXPECT_TRUE(ClearWorkspace(win, 0, 1, 1));
  EXPECT_EQ(xvt_test_dialogs().size(), dialogs);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK), "");
}

TEST_F(ProtectedLesson, CancelledPasswordLeavesTheBuilderOpenAndUnsaved) {
  const fs::path file = LessonFile();
  Place(kConstant, 100, 100);
  xvt_test_send_command(win, kBuildLesson);
  ASSERT_NE(Builder(), nullptr);
  Step("Place a constant.", {0});
  Step("Run the circuit.", {});
  const char before = ws->lesson.steps[1].action;
  xvt_test_script_dialog(PASSWORD_RESOURCE, XvtDlgScript().Text(kName, "teacher").Key(K_ESC));
  ASSERT_TRUE(Press(Builder(), BUILDER_SAVE));
  EXPECT_NE(Builder(), nullptr);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(xvt_test_pickers().empty());
  EXPECT_EQ(ws->lesson.steps[1].action, before);
  EXPECT_STREQ(ws->lesson.userName, "");
}

}  // namespace
