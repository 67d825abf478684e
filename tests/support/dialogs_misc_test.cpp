/*
 * Exercises small dialogs and drawing helpers through the scripted toolkit harness: name checks
 * and the name prompt, the delayed progress window, new file name entry, tab-separated label
 * strings and their editor, colour grid moves, and an output terminal rendered into a pixmap.
 * Dialog tests call xvt_test_start and queue a script of typed text, presses and keys for one
 * resource. They then check what the dialog returned and what it left in the caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/color_panels.h"
#include "support/file_entry.h"
#include "support/label_edit.h"
#include "support/name_prompt.h"
#include "support/progress.h"
#include "support/terminals.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {
TEST(NamePrompt, RefusedCharactersAndRemoval) {
  EXPECT_FALSE(NameAcceptable("a:b", 20));
  EXPECT_TRUE(NameAcceptable("", 20));
  // A limit of 6 refuses a 7-character name, while the empty name passes.
  EXPECT_FALSE(NameAcceptable("abcdefg", 6));
  char name[32] = "a:b*c?d";
  RemoveBadCharacters(name, 20);
  EXPECT_STREQ(name, "abcd");
  char longName[32] = "abcdefgh";
  // Size 6 leaves room for five characters plus the terminator.
  RemoveBadCharacters(longName, 6);
  EXPECT_STREQ(longName, "abcde");
}

TEST(NamePrompt, ColonDisablesOkUntilRemoved) {
  xvt_test_start();
  FILE_SPEC spec{};
  std::strcpy(spec.name, "old");
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE,
                         XvtDlgScript().Text(32, "a:b").Press(1).Press(3).Press(1));
  // The first press of 1 is refused while the colon is in the text, and refused_steps counts it;
  // after 3 is pressed, the second press of 1 is taken, giving result 2 and the name ab.
  EXPECT_EQ(PromptForName(&spec, "Name it"), 2);
  EXPECT_STREQ(spec.name, "ab");
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  xvt_test_script_dialog(NAME_PROMPT_RESOURCE, XvtDlgScript().Press(2));
  // Pressing 2 gives result 1 and leaves the name as it was.
  EXPECT_EQ(PromptForName(&spec, "Name it"), 1);
  EXPECT_STREQ(spec.name, "ab");
}

TEST(Progress, NoWindowWithinTwoSecondsAndNoDivisionByZero) {
  xvt_test_start();
  xvt_test_set_clock(1000);
  Progress* p = ProgressOpen(std::string(100, 't').c_str(), 50);
  // The 100-character title is cut to 80.
  EXPECT_EQ(std::strlen(p->title), 80u);
  EXPECT_EQ(p->step, 0);
  ProgressStep(p, 10);
  EXPECT_EQ(p->window, nullptr);
  xvt_test_set_clock(3500);
  ProgressStep(p, 20);
  // The window appears only at 3500, 2500 after opening at 1000; the earlier step made none.
  EXPECT_NE(p->window, nullptr);
  EXPECT_EQ(p->current, 20);
  ProgressClose(p);
  EXPECT_EQ(ProgressPercent(5, 0), 0);
  // A zero total gives 0 percent; 40 percent of 312 is 124.8, truncated to 124.
  EXPECT_EQ(ProgressFilledWidth(40, 312), 124);
}

TEST(FileEntry, OkAndCancel) {
  xvt_test_start();
  char name[64] = "first";
  xvt_test_script_dialog(FILE_ENTRY_RESOURCE, XvtDlgScript().Text(9, "second").Key(K_ENTER));
  EXPECT_TRUE(EnterNewFileNameDialog(name, sizeof name));
  EXPECT_STREQ(name, "second");
  xvt_test_script_dialog(FILE_ENTRY_RESOURCE, XvtDlgScript().Text(9, "third").Key(K_ESC));
  // Escape returns false and leaves the buffer holding the previous name.
  EXPECT_FALSE(EnterNewFileNameDialog(name, sizeof name));
  EXPECT_STREQ(name, "second");
}

TEST(LabelEditor, RoundTripAndCut) {
  char labels[MAX_LABELS][LABEL_SIZE];
  EXPECT_EQ(LabelStringSplit("\tA\tB", true, labels, 3), 2);
  EXPECT_STREQ(labels[0], "A");
  EXPECT_EQ(LabelStringSplit("\tABCDEFGHIJKLMNOPQRSTUVWXY\tZ", true, labels, 2), 2);
  // Labels are cut to 19 characters, and a limit of 2 stops the split after Z.
  EXPECT_STREQ(labels[0], "ABCDEFGHIJKLMNOPQRS");
  EXPECT_STREQ(labels[1], "Z");
  char out[64];
  std::strcpy(labels[0], "A");
  std::strcpy(labels[1], "B");
  labels[2][0] = '\0';
  // The empty third label adds nothing, so the string ends after B.
  LabelStringBuild(labels, 3, out, sizeof out);
  EXPECT_STREQ(out, "\tA\tB");
  LabelStringBuild(labels, 3, out, 4);  // "\tA" fits, "\tB" would reach the size
  EXPECT_STREQ(out, "\tA");
}

TEST(LabelEditor, DialogOkKeepsStringCancelLeavesIt) {
  xvt_test_start();
  char text[128] = "\tA\tB";
  xvt_test_script_dialog(LABEL_EDITOR_RESOURCE, XvtDlgScript().Press(1));
  EXPECT_TRUE(EditLabelsDialog(3, text, sizeof text));
  EXPECT_STREQ(text, "\tA\tB");
  xvt_test_script_dialog(LABEL_EDITOR_RESOURCE, XvtDlgScript().Text(22, "C").Press(1));
  EXPECT_TRUE(EditLabelsDialog(3, text, sizeof text));
  // Text typed into control 22 becomes the third label.
  EXPECT_STREQ(text, "\tA\tB\tC");
  xvt_test_script_dialog(LABEL_EDITOR_RESOURCE, XvtDlgScript().Text(20, "Z").Press(2));
  // Button 2 returns false and keeps the earlier string.
  EXPECT_FALSE(EditLabelsDialog(3, text, sizeof text));
  EXPECT_STREQ(text, "\tA\tB\tC");
}

TEST(ColorGrid, NearestTabAndLadders) {
  int c = -1, r = -1;
  ColorGridNearest(0x00FFFFFF, &c, &r);
  // White is nearest the patch at column 8, row 6; Tab from there wraps to 0, 0, and Up at row 0
  // stays put.
  EXPECT_EQ(c, 8);
  EXPECT_EQ(r, 6);
  EXPECT_EQ(ColorGridPatchColor(8, 6), COLOR_WHITE);
  ColorGridMove(K_TAB, &c, &r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
  ColorGridMove(K_UP, &c, &r);
  EXPECT_EQ(r, 0);
  // Ladder 0 at step 1 changes only the lowest byte, turning 0x10 into 0xF0.
  EXPECT_EQ(RgbLadderColor(0x00102030, 0, 1), 0x00F02030u);  // 255 - 255 / 16
}

TEST(TerminalDrawing, LitOutputTerminalIsGreen) {
  xvt_test_start();
  PIXMAP pm = xvt_pmap_create(nullptr, XVT_PIXMAP_DEFAULT, 60, 40, nullptr);
  ASSERT_NE(pm, nullptr);
  const RCT pin{10, 20, 20, 30};
  DrawOutputTerminal(pm, &pin, true);
  XVT_IMAGE img = xvt_test_render_pixmap(pm);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(xvt_image_get_pixel(img, 17, 15) & 0xFFFFFF, 0x00FF00u);  // round rect, beside the oval
  // A pixel far from the pin stays white.
  EXPECT_EQ(xvt_image_get_pixel(img, 50, 35) & 0xFFFFFF, 0xFFFFFFu);
  xvt_image_destroy(img);
  xvt_pmap_destroy(pm);
}
}  // namespace
