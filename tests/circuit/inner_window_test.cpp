// Inner-circuit windows: one window per part, raised when opened again, its
// record showing the part's interior; closing it clears the part's window.
// The instruction window of a lesson starts at its first step.
#include "circuit/inner_window.h"

#include <gtest/gtest.h>

#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit/lessons.h"
#include "circuit_fixture.h"
#include "ic_fixture.h"
#include "lesson_data.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"

using circuit_test::TestWorkspace;

namespace {

int32_t Ignore(WINDOW, EVENT*) { return 0; }

class InnerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
    InitPartClasses();
    RCT r{40, 40, 340, 440};
    win_ = xvt_win_create(W_DOC, &r, "Outer", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &t_.ws);
    t_.ws.window = win_;
  }
  void TearDown() override { xvt_vobj_destroy(win_); }
  vxtest::FreshFolder folder_;
  TestWorkspace t_;
  WINDOW win_ = nullptr;
};

TEST_F(InnerWindow, OpensOnceShowsTheInteriorAndClosesCleanly) {
  ic_test::WriteIdentityCircuit("ident.cct");
  ASSERT_TRUE(CreateIntegratedCircuitPart(win_, "ident.cct", false, IC_NORMAL));
  t_.ws.popupPart = 0;
  OpenInnerCircuitWindow(win_);
  WINDOW inner = t_.ws.parts[0].window;
  ASSERT_NE(inner, nullptr);
  char title[300];
  xvt_vobj_get_title(inner, title, sizeof title);
  EXPECT_STREQ(title, "ident.cct from Outer");
  auto* record = static_cast<Workspace*>(xvt_vobj_get_data(inner));
  EXPECT_EQ(record->parts, t_.ws.parts[0].interior);
  EXPECT_EQ(record->partCount, 2);
  EXPECT_EQ(record->ownerWindow, win_);
  OpenInnerCircuitWindow(win_);
  EXPECT_EQ(t_.ws.parts[0].window, inner);
  InnerWindowAdvance(inner, 0.5, false);
  EXPECT_DOUBLE_EQ(record->simTime, 0.5);
  InnerWindowRestart(inner);
  EXPECT_DOUBLE_EQ(record->simTime, 0.0);
  xvt_test_close(inner);
  EXPECT_EQ(t_.ws.parts[0].window, nullptr);
}

TEST_F(InnerWindow, InstructionWindowStartsAtTheFirstStep) {
  const auto specs = lesson_data::Lessons();
  TestWorkspace lesson;
  lesson_data::BuildLesson(specs[1], lesson);  // four steps
  const std::string path = (FolderPath(FOLDER_LESSONS) / "pins.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &lesson.ws));
  ASSERT_TRUE(LoadLessonFile(win_, path.c_str()));
  ASSERT_EQ(t_.ws.lesson.stepCount, 4);
  ShowInstructions(win_);
  WINDOW w = t_.ws.lesson.instructionWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(LessonStatusText(w), "25% done");
  EXPECT_FALSE(xvt_vobj_is_enabled(xvt_win_get_ctl(w, LESSON_PREVIOUS)));
  EXPECT_EQ(t_.ws.lesson.currentStep, 1);
  EXPECT_EQ(xvt_tx_get_text(LessonExtrasOf(&t_.ws).text), specs[1].steps[0].instruction);
  EXPECT_EQ(SettingsGetInt("INSTRUCTION_WIDTH", 0), 260);
  EXPECT_EQ(SettingsGetInt("INSTRUCTION_HEIGHT", 0), 320);
  CloseInstructions(win_);
  EXPECT_EQ(t_.ws.lesson.instructionWindow, nullptr);
  EXPECT_EQ(t_.ws.lesson.stepCount, 0);
}

}  // namespace
