/*
 * Tests the small dialogs through the test toolkit. Each xvt_test_script_dialog call queues
 * control actions for the next dialog of that resource, and the dialog function then plays them.
 * The tests check the returned bool, what is written back, and the last error message. In the
 * value dialog, control 33 is the text field, 30 is OK, 31 is Cancel and 32 is the label.
 */
#include "support/small_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/workspace.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {
TEST(SmallDialogs, EnterDoubleKeepsPositiveValues) {
  xvt_test_start();
  double v = 3.0;
  // By default the value must be above 0, so the accepted "-2" becomes 1.0.
  xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, "-2").Press(30));
  EXPECT_TRUE(EnterDoubleDialog("Scale", "Value:", &v));
  EXPECT_EQ(v, 1.0);
  // Enter acts as OK, and Esc cancels and keeps the value.
  xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, "2.5").Key(K_ENTER));
  EXPECT_TRUE(EnterDoubleDialog("Scale", "Value:", &v));
  EXPECT_EQ(v, 2.5);
  xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, "9").Key(K_ESC));
  EXPECT_FALSE(EnterDoubleDialog("Scale", "Value:", &v));
  EXPECT_EQ(v, 2.5);
}

// Text that is no number, or one too large to hold, is refused with the
// reason and the value kept, whether or not the caller wants it above 0.
TEST(SmallDialogs, EnterDoubleRefusesWhatIsNoFiniteNumber) {
  xvt_test_start();
  const struct {
    const char* typed;
    const char* said;  // empty: taken
    // These are the results expected when the value must be above 0 and when any value is allowed.
    double positive, any;
  } cases[] = {
      {"xyz", "\"xyz\" is not a number.", 0, 0},
      {"4x", "\"4x\" is not a number.", 0, 0},
      {"", "\"\" is not a number.", 0, 0},
      {"nan", "\"nan\" is not a number.", 0, 0},
      {"1e400", "\"1e400\" is out of range.", 0, 0},
      {"-1e400", "\"-1e400\" is out of range.", 0, 0},
      {"inf", "\"inf\" is out of range.", 0, 0},
      {" 2.5 ", "", 2.5, 2.5},
      {"-3", "", 1.0, -3.0},
      {"1e-400", "", 1.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const bool positiveOnly : {true, false}) {
      xvt_test_clear_messages();
      double v = 7.0;
      xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, c.typed).Press(30));
      const bool taken = EnterDoubleDialog("Scale", "Value:", &v, positiveOnly);
      EXPECT_EQ(taken, *c.said == '\0');
      EXPECT_EQ(v, taken ? (positiveOnly ? c.positive : c.any) : 7.0);
      // For a taken value the expected message is empty, meaning no error was shown.
      EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.said);
    }
  }
}

TEST(SmallDialogs, EnterIntAndCancel) {
  xvt_test_start();
  int v = 4;
  xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, "17").Press(30));
  EXPECT_TRUE(EnterIntDialog("Count", "Value:", &v));
  EXPECT_EQ(v, 17);
  xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, "3").Press(31));
  EXPECT_FALSE(EnterIntDialog("Count", "Value:", &v));
  EXPECT_EQ(v, 17);
  // Refused text keeps the value and says why.
  const struct {
    const char* typed;
    const char* said;
  } refusals[] = {
      {"abc", "\"abc\" is not a whole number."},     {"2.5", "\"2.5\" is not a whole number."},
      {"1e400", "\"1e400\" is out of range."},       {"3000000000", "\"3000000000\" is out of range."},
  };
  for (const auto& r : refusals) {
    xvt_test_clear_messages();
    xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Text(33, r.typed).Press(30));
    EXPECT_FALSE(EnterIntDialog("Count", "Value:", &v)) << r.typed;
    EXPECT_EQ(v, 17);
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), r.said);
  }
}

// The label comes from the caller; each one the program passes shows whole.
TEST(SmallDialogs, EnterValueShowsTheCallersLabelWhole) {
  xvt_test_start();
  for (const char* label : {"Number:", "Enter Value:", "Scale:", "Center:"}) {
    SCOPED_TRACE(label);
    double v = 1.0;
    xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Press(30));
    EXPECT_TRUE(EnterDoubleDialog("Title", label, &v));
    const XvtCtlSnapshot* shown = xvt_test_dialogs().back().Find(32);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, label);
    // textFits reports that the label was not cut in its control.
    EXPECT_TRUE(shown->textFits);
  }
}

TEST(SmallDialogs, CommentIsCutToSize) {
  xvt_test_start();
  char text[50] = "old";
  const std::string entry(60, 'x');
  // Control 12 is the text and 10 is OK. The 60 typed characters are cut to 49 to leave room for
  // the terminator in the 50-byte buffer.
  xvt_test_script_dialog(COMMENT_RESOURCE, XvtDlgScript().Text(12, entry).Press(10));
  EXPECT_TRUE(RunCommentDialog("Name this config group", text, sizeof text));
  EXPECT_EQ(std::string(text), std::string(49, 'x'));
  xvt_test_script_dialog(COMMENT_RESOURCE, XvtDlgScript().Text(12, "new").Press(11));
  // Control 11 cancels and leaves the text as it was.
  EXPECT_FALSE(RunCommentDialog("Enter a Comment", text, sizeof text));
  EXPECT_EQ(std::string(text), std::string(49, 'x'));
}

TEST(SmallDialogs, CanvasSizeLimitsEnableOk) {
  xvt_test_start();
  Workspace ws{};
  ws.canvasWidth = 1000;
  ws.canvasHeight = 800;
  xvt_test_script_dialog(CANVAS_SIZE_RESOURCE,
                         XvtDlgScript().Text(4, "199").Press(1).Text(4, "50000").Text(6, "200").Press(1));
  EXPECT_TRUE(CanvasSizeDialogFor(&ws));
  EXPECT_EQ(ws.canvasWidth, 50000);
  EXPECT_EQ(ws.canvasHeight, 200);
  ASSERT_FALSE(xvt_test_dialogs().empty());
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);  // OK was disabled at 199
  // "3000x" was read as 3000: now it is refused, and the size kept.
  xvt_test_script_dialog(CANVAS_SIZE_RESOURCE, XvtDlgScript().Text(4, "3000x").Press(1).Key(K_ENTER));
  EXPECT_FALSE(CanvasSizeDialogFor(&ws));
  EXPECT_EQ(xvt_test_messages().back().text, "\"3000x\" is not a whole number.");
  EXPECT_EQ(ws.canvasWidth, 50000);
}

TEST(SmallDialogs, TextDialogOkAndCancel) {
  xvt_test_start();
  char text[512] = "first";
  // Control 4 holds the text and keeps its line break; 1 is OK and 2 is Cancel.
  xvt_test_script_dialog(DESCRIPTION_RESOURCE, XvtDlgScript().Text(4, "one\ntwo").Press(1));
  EXPECT_TRUE(RunTextDialog(text, sizeof text));
  EXPECT_STREQ(text, "one\ntwo");
  xvt_test_script_dialog(DESCRIPTION_RESOURCE, XvtDlgScript().Text(4, "three").Press(2));
  EXPECT_FALSE(RunTextDialog(text, sizeof text));
  EXPECT_STREQ(text, "one\ntwo");
}

TEST(SmallDialogs, ScrollStepsAndSizes) {
  // Positions are not clamped at 0: a line up from 0 gives -1, and a thumb position of -999 comes
  // back as -300.
  EXPECT_EQ(StepScrollPosition(299, SC_PAGE_DOWN, 0), 300);
  EXPECT_EQ(StepScrollPosition(0, SC_LINE_UP, 0), -1);
  EXPECT_EQ(StepScrollPosition(0, SC_THUMB, -999), -300);
}

TEST(SmallDialogs, PickFileRelativeToStartFolder) {
  vxtest::FreshFolder folder;
  xvt_test_start();
  const std::string inside = (folder.path() / "Sim" / "x.dat").string();
  // The queued answer is returned by the next file dialog.
  xvt_test_push_file_answer(FL_OK, inside);
  char path[256] = "";
  std::filesystem::create_directories(folder.path() / "Sim");
  ASSERT_TRUE(PickFile(false, path, sizeof path, "dat"));
  // A path inside the start folder is given relative to it, and one outside stays absolute.
  EXPECT_STREQ(path, "Sim/x.dat");
  xvt_test_push_file_answer(FL_OK, "/elsewhere/y.dat");
  ASSERT_TRUE(PickFile(false, path, sizeof path, "dat"));
  EXPECT_STREQ(path, "/elsewhere/y.dat");
  // A bad answer makes the pick fail with the error message.
  xvt_test_push_file_answer(FL_BAD);
  EXPECT_FALSE(PickFile(true, path, sizeof path, "dat"));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Bad file name or directory.");
}

TEST(SmallDialogs, PickColorTakesGridColourAndStoresMode) {
  vxtest::FreshFolder folder;
  // The settings are loaded first, so the picker's mode can be stored.
  SettingsLoad();
  xvt_test_start();
  COLOR c = 0x00FFFFFF;
  xvt_test_script_dialog(PICK_COLOR_RESOURCE, XvtDlgScript().Press(1));
  EXPECT_TRUE(PickColorDialog(&c));
  EXPECT_EQ(c, 0x00FFFFFFu);  // only a change in the panel replaces the colour
  xvt_test_script_dialog(PICK_COLOR_RESOURCE, XvtDlgScript().Check(21, true).Press(1));
  EXPECT_TRUE(PickColorDialog(&c));
  // Checking control 21 stores COLOR_LIST_PICKER as 0.
  EXPECT_EQ(SettingsGetInt("COLOR_LIST_PICKER", 1), 0);
  EXPECT_EQ(c, 0x00FFFFFFu);
}
}  // namespace
