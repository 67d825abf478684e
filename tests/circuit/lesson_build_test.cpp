// Build A Lesson: steps own contiguous runs of parts, Save is enabled once
// every part is owned by a step before the last one, and the stored password
// value is a number computed from the name and password.
#include "circuit/lesson_build.h"

#include <gtest/gtest.h>

#include "circuit/circuit_records.h"
#include "circuit/folders.h"
#include "circuit/lessons.h"
#include "circuit_fixture.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"

using circuit_test::TestWorkspace;

namespace {

// Tests the lesson builder through a fixture that opens a document window over a test workspace
// holding three constants, whose choice fields tag them 0, 1 and 2 so that any reordering can be
// traced. Step selects parts, types the instruction and presses Next. The tests check each step's
// part mark, the moving of selected parts, when Save is enabled, Previous, the refusal on an empty
// workspace, and the stored password value. Ignore is the window's handler, which handles nothing.
int32_t Ignore(WINDOW, EVENT*) { return 0; }

class LessonBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
    // The window must exist and be stored as ws.window before parts are added or the builder is
    // opened.
    RCT r{40, 40, 340, 440};
    win_ = xvt_win_create(W_DOC, &r, "Demo", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &t_.ws);
    t_.ws.window = win_;
    for (int k = 0; k < 3; ++k) t_.Add("CONSTANT", 100, 100 + 50 * k, "o").choice = k;
  }
  void TearDown() override {
    // The instruction window closes before its parent window is destroyed.
    CloseInstructions(win_);
    xvt_vobj_destroy(win_);
  }
  WINDOW Builder() { return t_.ws.lesson.instructionWindow; }
  void Step(const char* text, std::initializer_list<int> select) {
    // Parts are selected before Next is pressed, so Next assigns them to the step it records.
    for (int i : select) t_.ws.parts[i].selected = 1;
    xvt_tx_set_text(LessonExtrasOf(&t_.ws).text, text);
    LessonBuilderNext(Builder());
  }
  bool SaveEnabled() { return xvt_vobj_is_enabled(xvt_win_get_ctl(Builder(), BUILDER_SAVE)); }

  vxtest::FreshFolder folder_;
  TestWorkspace t_;
  WINDOW win_ = nullptr;
};

TEST_F(LessonBuilder, StepsOwnTheSelectedPartsMovedToTheFront) {
  BuildLesson(win_);
  ASSERT_NE(Builder(), nullptr);
  EXPECT_FALSE(SaveEnabled());
  Step("Place the third constant.", {2});
  ASSERT_EQ(t_.ws.lesson.stepCount, 1);
  EXPECT_EQ(t_.ws.lesson.steps[0].partMark, 1);
  // Selected part 2 is moved into the first unowned slot, 0, so the mark becomes 1 and the
  // original first part ends up at index 2.
  EXPECT_EQ(t_.ws.parts[0].choice, 2);  // swapped with the part that stood first
  EXPECT_EQ(t_.ws.parts[2].choice, 0);
  EXPECT_STREQ(t_.ws.lesson.steps[0].instruction, "Place the third constant.");
  EXPECT_EQ(t_.ws.lesson.firstUnlockedPart, 1);

  Step("Nothing to place here.", {});
  EXPECT_EQ(t_.ws.lesson.steps[1].partMark, 1);
  Step("Place the other two.", {1, 2});
  // Parts 1 and 2 are both still unowned, so the mark rises from 1 to 3, covering all three parts.
  EXPECT_EQ(t_.ws.lesson.steps[2].partMark, 3);
  EXPECT_FALSE(SaveEnabled());
  Step("Run it.", {});
  // Save waits for a step after the one that reached the last part, so it turns on only with this
  // fourth step.
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(t_.ws.lesson.stepCount, 4);

  // Next without any text records nothing.
  xvt_tx_clear(LessonExtrasOf(&t_.ws).text);
  LessonBuilderNext(Builder());
  EXPECT_EQ(t_.ws.lesson.stepCount, 4);
}

TEST_F(LessonBuilder, PreviousReviewsAStepWithItsPartsSelected) {
  BuildLesson(win_);
  Step("One.", {0});
  Step("Two.", {1, 2});
  LessonBuilderPrevious(Builder());
  EXPECT_EQ(t_.ws.lesson.currentStep, 1);
  // Previous selects only the reviewed step's parts, here indexes 1 and 2.
  EXPECT_FALSE(t_.ws.parts[0].selected);
  EXPECT_TRUE(t_.ws.parts[1].selected);
  EXPECT_TRUE(t_.ws.parts[2].selected);
  EXPECT_EQ(xvt_tx_get_text(LessonExtrasOf(&t_.ws).text), "Two.");
}

TEST_F(LessonBuilder, AnEmptyWorkspaceGetsNoBuilder) {
  TestWorkspace empty;
  RCT r{40, 40, 340, 440};
  WINDOW w = xvt_win_create(W_DOC, &r, "E", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &empty.ws);
  xvt_test_clear_messages();
  BuildLesson(w);
  EXPECT_EQ(empty.ws.lesson.instructionWindow, nullptr);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "Build and Test a circuit, then select Build A Lesson to show others how to build it.");
  xvt_vobj_destroy(w);
}

TEST_F(LessonBuilder, PasswordValueIsASignedCrcNumber) {
  const std::string a = LessonPasswordValue("teacher", "secret");
  EXPECT_NE(a, LessonPasswordValue("teacher", "secreT"));
  EXPECT_NE(a, LessonPasswordValue("teacheR", "secret"));
  EXPECT_EQ(a, LessonPasswordValue("teacher", "secret"));
  EXPECT_EQ(a.find("secret"), std::string::npos);
  // Eleven characters is room for any signed 32-bit decimal, such as -2147483648.
  EXPECT_LE(a.size(), 11u);
  EXPECT_EQ(BuilderEntryOfCommand(932), 1);
  EXPECT_EQ(BuilderEntryOfCommand(1080), 14);
  EXPECT_EQ(BuilderEntryOfCommand(4242), -1);
}

}  // namespace
