// The workspace window's menu commands, chosen as the user would.
#include <gtest/gtest.h>

#include <string>

#include "app_window_fixture.h"
#include "core/find_component.h"
#include "core/part_info.h"
#include "core/run_control.h"
#include "core/undo.h"
#include "core/workspace_commands.h"
#include "parts/control/constant.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/logic_gates.h"
#include "support/settings.h"
#include "support/small_dialogs.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class MenuCommands : public AppWindowTest {
 protected:
  // Reads the settings file in the test folder, so a match means the key reached the disk and not
  // just memory.
  bool SettingsFileHas(const std::string& line) {
    return folder_.ReadFile("userset.dat").find(line) != std::string::npos;
  }
  int PartsOfType(int type) {
    int n = 0;
    for (int i = 0; i < ws->partCount; ++i) n += P(i).type == type;
    return n;
  }
};

TEST_F(MenuCommands, CalculateOnceNowRebuildsWithoutTurningAutomaticOn) {
  const int add = Place(ADDER_TYPE, 100, 100);
  const int c = Place(CONSTANT_TYPE, 20, 100, 1);
  P(c).setting = 3.0;
  LeavePlacingMode(win);
  // Command 302 toggles Automatic Calculation; the checks below show it ended up off, with its
  // stored setting at 0.
  xvt_test_send_command(win, 302);  // automatic calculation off
  ASSERT_EQ(ws->autoCalculate, 0);
  EXPECT_FALSE(xvt_menu_is_item_checked(win, 302));
  EXPECT_EQ(SettingsGetInt("AUTO_CALCULATE", 1), 0);
  (void)add;
  // rebuildClock is cleared before command 303, Calculate Once Now, is sent.
  ws->rebuildClock = 0;
  xvt_test_send_command(win, 303);
  EXPECT_EQ(ws->autoCalculate, 0);
  EXPECT_FALSE(xvt_menu_is_item_checked(win, 302));
  EXPECT_EQ(P(c).term[0].value, 3.0);  // the source was evaluated by the one rebuild
}

TEST_F(MenuCommands, OptionTogglesStoreTheirKeysCanvasSizeWritesTheFile) {
  const bool sticky = ws->stickyWires != 0;
  xvt_test_send_command(win, 332);
  EXPECT_EQ(ws->stickyWires != 0, !sticky);
  EXPECT_EQ(xvt_menu_is_item_checked(win, 332), !sticky);
  // The new value is readable at once through the getter, while the file does not have it yet.
  EXPECT_EQ(SettingsGetInt("STICKY_WIRES", -1), sticky ? 0 : 1);
  EXPECT_FALSE(SettingsFileHas("STICKY_WIRES"));  // written at quit

  // The dialog script puts 3000 in field 4 and 2000 in field 6, then confirms with button 1.
  xvt_test_script_dialog(CANVAS_SIZE_RESOURCE, XvtDlgScript().Text(4, "3000").Text(6, "2000").Press(1));
  xvt_test_send_command(win, 340);
  EXPECT_EQ(ws->canvasWidth, 3000);
  EXPECT_EQ(ws->canvasHeight, 2000);
  EXPECT_TRUE(SettingsFileHas("CANVAS_WIDTH = 3000"));
  EXPECT_TRUE(SettingsFileHas("STICKY_WIRES"));  // the save wrote everything
}

TEST_F(MenuCommands, AndGateItemStoresItsDefaultsBeforeCreating) {
  xvt_test_send_command(win, 553);  // "3-input NAND"
  ASSERT_EQ(PartsOfType(ANDGATE_TYPE), 1);
  // The menu item writes both stored defaults to the file, and the palette tool below then reads
  // them.
  EXPECT_TRUE(SettingsFileHas("ANDGATE_INPUTS = 3"));
  EXPECT_TRUE(SettingsFileHas("ANDGATE_INVERT_OUTPUT = 1"));
  Drop();
  DoCommand(win, 420, 0);  // the palette's AND Gate is a 3-input NAND too
  ASSERT_EQ(PartsOfType(ANDGATE_TYPE), 2);
  const Part& gate = P(ws->partCount - 1);
  EXPECT_EQ(gate.inputCount, 3);
  EXPECT_EQ(gate.invertOutput, 1);
}

TEST_F(MenuCommands, FunctionItemsAddAPartWithoutAnUndoStep) {
  const int undoBefore = ws->undoCount;
  xvt_test_send_command(win, 5061);  // "Absolute Value"
  // Both branches pass: if type 33 is not built, a note takes the place of the part.
  if (PartTypeBuilt(33)) {
    ASSERT_EQ(PartsOfType(33), 1);
    EXPECT_EQ(P(ws->partCount - 1).choice, 0);
  } else {
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "Absolute Value is not available yet.");
  }
  // Neither branch records an undo step.
  EXPECT_EQ(ws->undoCount, undoBefore);
  Drop();
  DoCommand(win, 562, 0);  // the palette's tool records a step
  EXPECT_EQ(ws->undoCount, undoBefore + 1);
}

TEST_F(MenuCommands, ClassTypeItemsReachTheirCreateWithTheirPosition) {
  xvt_test_send_command(win, 422);  // Constant, "Dial": variant 1
  ASSERT_EQ(PartsOfType(CONSTANT_TYPE), 1);
  // Bit 0 of choice carries variant 1, the dial.
  EXPECT_TRUE(P(ws->partCount - 1).choice & 1);
  Drop();
  xvt_test_script_next_dialog(XvtDlgScript().Close());  // "No Dial...": its dialog, cancelled
  xvt_test_send_command(win, 423);
  // The cancelled dialog adds no part, so the count stays at the one part from command 422.
  EXPECT_EQ(PartsOfType(CONSTANT_TYPE), 1);
  EXPECT_GE(xvt_test_dialogs().size(), 1u);
}

TEST_F(MenuCommands, HelpAndPopupInformationWindows) {
  xvt_test_script_dialog(FIND_COMPONENT_RESOURCE, XvtDlgScript().Press(10));
  // Command 5336 opens Find a Component, which the queued script closes with button 10.
  xvt_test_send_command(win, 5336);
  ASSERT_FALSE(xvt_test_dialogs().empty());
  EXPECT_EQ(xvt_test_dialogs().back().rid, FIND_COMPONENT_RESOURCE);

  const size_t windows = xvt_test_windows().size();
  xvt_test_script_dialog(ABOUT_RESOURCE, XvtDlgScript().Press(1));
  xvt_test_send_command(win, 5332);
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);  // it opened and took its OK
  // About opens as a dialog, so the number of windows does not change.
  EXPECT_EQ(xvt_test_windows().size(), windows);

  const int add = Place(ADDER_TYPE, 100, 100);
  ws->popupPart = add;
  xvt_test_script_dialog(PART_INFORMATION_RESOURCE, XvtDlgScript().Press(10));
  // Command 6023 acts on popupPart, so the title is the Adder's name, "Add".
  xvt_test_send_command(win, 6023);
  EXPECT_EQ(xvt_test_dialogs().back().rid, PART_INFORMATION_RESOURCE);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Add");
}

TEST_F(MenuCommands, CommentsOfPartsThatKeepDataAreRefused) {
  const int add = Place(ADDER_TYPE, 100, 100);
  const int ic = AddRecord(INTEGCKT_TYPE, 300, 100);
  ws->popupPart = ic;
  // The record from AddRecord is refused with a note before any comment dialog opens.
  xvt_test_send_command(win, 6024);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE),
            "This part uses the comment field and changing it will interfere with its function.");
  ws->popupPart = add;
  xvt_test_script_dialog(COMMENT_RESOURCE, XvtDlgScript().Text(12, "sums the pair").Press(10));
  xvt_test_send_command(win, 6024);
  EXPECT_STREQ(P(add).name, "sums the pair");
  // An accepted comment marks the workspace as changed.
  EXPECT_EQ(ws->modified, 1);
}

TEST_F(MenuCommands, ConfigureConstantsOpensTheGroupsWindow) {
  // Answers the groups window with button 2, so the test only checks that the window opens, by its
  // title.
  xvt_test_script_dialog(1583, XvtDlgScript().Press(2));
  xvt_test_send_command(win, 344);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Configure Constants");
}

TEST_F(MenuCommands, DeleteThenUndoRestoresTheParts) {
  Place(ADDER_TYPE, 100, 100);
  Place(ADDER_TYPE, 300, 100);
  xvt_test_send_command(win, 220);  // Select All
  EXPECT_EQ(P(0).selected + P(1).selected, 2);
  // The Delete key removes every selected part.
  xvt_test_send_char(win, K_DEL);
  EXPECT_EQ(ws->partCount, 0);
  // Command 201 is Undo.
  xvt_test_send_command(win, 201);
  ASSERT_EQ(ws->partCount, 2);
  // Undo puts the parts back at their old indices, so index 1 is still the part at x 300.
  EXPECT_EQ(P(1).x[0], 300);
  xvt_test_send_command(win, 221);  // Unselect All
  EXPECT_EQ(P(0).selected + P(1).selected, 0);
}

// Every command that deletes records an undo step; Undo brings the part
// back as a change that Save, Save As and the exit question know of, and
// Redo deletes it again, still a change.
TEST_F(MenuCommands, EveryDeleteIsUndoneAndLeavesTheWorkspaceChanged) {
  struct Case {
    const char* what;
    int command;
    bool selected;  // the part is selected (else only the popup's part)
    bool wire;
    bool alone;     // the only part of the workspace
  };
  const Case cases[] = {
      {"Edit > Delete", 214, true, false, false},
      {"Edit > Delete of the only part", 214, true, false, true},
      {"the toolkit's Delete", 32030, true, false, false},
      {"popup Delete", 6025, false, false, false},
      {"popup Delete of the only part", 6025, false, false, true},
      {"popup Delete on a selected part", 6025, true, false, false},
      {"popup Delete on a wire", 6036, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Unless the case is alone, a second part is placed first, so the deleted part is not the only
    // one.
    if (!c.alone) Place(ADDER_TYPE, 100, 100);
    const int gone = c.wire ? AddWire(200, 300, 300, 300) : Place(ADDER_TYPE, 300, 100);
    // Marks the workspace as just saved, so any later modified flag can only come from the delete,
    // the undo or the redo.
    SetWorkspaceModified(win, 0, 1);  // as just saved
    P(gone).selected = c.selected;
    ws->popupPart = gone;
    const int before = ws->partCount;
    xvt_test_send_command(win, c.command);
    ASSERT_EQ(ws->partCount, before - 1);

    xvt_test_send_command(win, 201);
    ASSERT_EQ(ws->partCount, before);
    // The restored part is back at the same index: 200 is the wire's first point and 300 is the
    // second Adder.
    EXPECT_EQ(P(gone).x[0], c.wire ? 200 : 300);
    EXPECT_EQ(ws->modified, 1);
    // Save (113) and Save As (114) are enabled because undo leaves the workspace changed.
    EXPECT_TRUE(xvt_menu_is_item_enabled(win, 113));
    EXPECT_TRUE(xvt_menu_is_item_enabled(win, 114));

    xvt_test_send_command(win, 202);
    EXPECT_EQ(ws->partCount, before - 1);
    EXPECT_EQ(ws->modified, c.alone ? 0 : 1);  // an empty workspace has nothing to save

    // The workspace is emptied after each case so the next case starts from index 0.
    ClearWorkspace(win, 0, 0, 0);
  }
}

// Comment, Straighten and Split change parts: each is one undo step, and a
// cancelled or idle one is none.
TEST_F(MenuCommands, PopupEditsOfAPartAreUndoSteps) {
  const int add = Place(ADDER_TYPE, 100, 100);
  ws->popupPart = add;
  xvt_test_script_dialog(COMMENT_RESOURCE, XvtDlgScript().Text(12, "sums").Press(10));
  xvt_test_send_command(win, 6024);
  ASSERT_STREQ(P(add).name, "sums");
  xvt_test_send_command(win, 201);
  // One undo takes the comment back and leaves nothing more to undo.
  EXPECT_STRNE(P(add).name, "sums");
  EXPECT_FALSE(CanUndo(win));

  ClearWorkspace(win, 0, 0, 0);
  const int wire = AddWire(100, 200, 150, 240);
  P(wire).pointCount = 3;  // a corner at (150, 200)
  P(wire).x[2] = 150;
  P(wire).y[2] = 240;
  P(wire).x[1] = 150;
  P(wire).y[1] = 200;
  ws->popupPart = wire;
  xvt_test_send_command(win, 6034);  // Straighten
  ASSERT_EQ(P(wire).pointCount, 2);
  xvt_test_send_command(win, 6034);  // already straight: no step
  // If the second Straighten had recorded a step, this undo would leave two points and CanUndo
  // would still be true.
  xvt_test_send_command(win, 201);
  EXPECT_EQ(P(wire).pointCount, 3);
  EXPECT_EQ(P(wire).y[1], 200);
  EXPECT_FALSE(CanUndo(win));
}

TEST_F(MenuCommands, CloseWhileRunningAsksFirst) {
  Place(ADDER_TYPE, 100, 100);
  LeavePlacingMode(win);
  DoCommand(win, CMD_RUN, 0);
  // Cancel answers the running question, so the workspace keeps running with its part.
  xvt_test_push_ask_button("Cancel");
  xvt_test_send_command(win, 112);
  EXPECT_EQ(ws->running, 1);
  EXPECT_EQ(ws->partCount, 1);
  EXPECT_EQ(xvt_test_messages().back().text, "This program is running. Are you sure you want to close it?");
  xvt_test_push_ask_button("Close");
  xvt_test_push_ask_answer(1);  // the save question: do not save
  xvt_test_send_command(win, 112);
  // The last window is emptied, not closed.
  ASSERT_EQ(WindowListCount(), 1);
  Workspace* now = WorkspaceOfWindow(WindowListSnapshot()[0]);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->partCount, 0);
  EXPECT_EQ(now->running, 0);
}

}  // namespace
