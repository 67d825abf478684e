// The Integrator Settings dialog: it shows the part's stabilizer; OK and
// Enter store the flag and the INTEGRATOR_STABILIZER setting; Cancel, Escape
// and the close box change neither; Delete removes the part (also from a
// real workspace window, wires and all) without touching the setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_window_fixture.h"
#include "core/part_dialog.h"
#include "parts/logic/integrator.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

constexpr int kResource = 483, kOk = 1, kCancel = 2, kDelete = 3, kStabilizer = 4;
constexpr const char* kKey = "INTEGRATOR_STABILIZER";

// Pairs a label for SCOPED_TRACE with a function that appends the closing step to a script, so one
// loop body can check each way of leaving the dialog.
struct Ending {
  const char* how;
  void (*end)(XvtDlgScript&);
};

class IntegratorDialogTest : public PartsTest {
 protected:
  // Queues the script for the Integrator dialog's resource, runs the dialog, then expects the
  // queue to be empty, so a script the dialog never consumed fails the test. It returns the
  // dialog's result: 1 for OK, Enter and Delete in these tests, 0 otherwise.
  int Run(int part, XvtDlgScript script) {
    xvt_test_script_dialog(kResource, std::move(script));
    const int result = IntegratorDialog(win, part);
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    return result;
  }
  const XvtDlgSnapshot& Last() { return xvt_test_dialogs().back(); }
  // Searches the whole settings file for the key name, so a line with any value counts as written.
  bool KeyWritten() { return folder_.ReadFile("userset.dat").find(kKey) != std::string::npos; }
};

TEST_F(IntegratorDialogTest, OpensWithThePartsStabilizer) {
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    const int in = Place(INTEGRATOR_TYPE, 250, 150);
    // The flag is set on the part directly before the dialog opens, so the check box must show the
    // part's value rather than a stored setting.
    P(in).stabilizer = static_cast<uint16_t>(on);
    Run(in, XvtDlgScript().Press(kCancel));
    const XvtDlgSnapshot& d = Last();
    EXPECT_EQ(d.title, "Integrator Settings");
    ASSERT_NE(d.Find(kStabilizer), nullptr);
    EXPECT_EQ(d.Find(kStabilizer)->checked, on == 1);
    for (int id : {kOk, kCancel, kDelete}) {
      ASSERT_NE(d.Find(id), nullptr) << id;
      EXPECT_TRUE(d.Find(id)->enabled) << id;
    }
  }
}

TEST_F(IntegratorDialogTest, OkAndEnterStoreTheFlagAndTheSetting) {
  const std::vector<Ending> cases = {{"OK button", [](XvtDlgScript& s) { s.Press(kOk); }},
                                     {"Enter", [](XvtDlgScript& s) { s.Key(K_ENTER); }}};
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.how);
    const int in = Place(INTEGRATOR_TYPE, 250, 150);
    // Two clicks toggle back and forth; the third leaves it on.
    XvtDlgScript on = XvtDlgScript().Press(kStabilizer).Press(kStabilizer).Press(kStabilizer);
    c.end(on);
    EXPECT_EQ(Run(in, on), 1);
    EXPECT_TRUE(Last().Find(kStabilizer)->checked);
    EXPECT_EQ(P(in).stabilizer, 1);
    // SettingsGetInt returns -1 when the key is absent, so 1 here shows the setting itself was
    // stored, not only the part's flag.
    EXPECT_EQ(SettingsGetInt(kKey, -1), 1);
    EXPECT_NE(folder_.ReadFile("userset.dat").find("INTEGRATOR_STABILIZER = 1"), std::string::npos);

    XvtDlgScript off = XvtDlgScript().Check(kStabilizer, false);
    c.end(off);
    EXPECT_EQ(Run(in, off), 1);
    EXPECT_EQ(P(in).stabilizer, 0);
    EXPECT_NE(folder_.ReadFile("userset.dat").find("INTEGRATOR_STABILIZER = 0"), std::string::npos);
    // The next Integrator starts without it.
    EXPECT_EQ(P(Place(INTEGRATOR_TYPE, 400, 150)).stabilizer, 0);
  }
}

TEST_F(IntegratorDialogTest, CancelEscapeAndCloseChangeNothing) {
  // The last case appends nothing, so the script runs out with the dialog still open. The dialog
  // must still return 0 and store nothing.
  const std::vector<Ending> cases = {{"Cancel button", [](XvtDlgScript& s) { s.Press(kCancel); }},
                                     {"Escape", [](XvtDlgScript& s) { s.Key(K_ESC); }},
                                     {"close box", [](XvtDlgScript& s) { s.Close(); }},
                                     {"no answer", [](XvtDlgScript&) {}}};
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.how);
    const int in = Place(INTEGRATOR_TYPE, 250, 150);
    XvtDlgScript script = XvtDlgScript().Check(kStabilizer, true);
    c.end(script);
    EXPECT_EQ(Run(in, script), 0);
    EXPECT_EQ(P(in).stabilizer, 0);
    EXPECT_EQ(SettingsGetInt(kKey, -1), -1);
    EXPECT_FALSE(KeyWritten());
    // A new part still starts without the stabilizer, so leaving the dialog this way did not
    // change the default for later parts.
    EXPECT_EQ(P(Place(INTEGRATOR_TYPE, 400, 150)).stabilizer, 0);
  }
}

TEST_F(IntegratorDialogTest, DeleteRemovesThePartAndKeepsTheSetting) {
  const int first = Place(INTEGRATOR_TYPE, 250, 150);
  const int second = Place(INTEGRATOR_TYPE, 250, 350);
  P(second).stabilizer = 1;
  const int before = count();
  // A toggled check box is not stored by Delete.
  EXPECT_EQ(Run(first, XvtDlgScript().Check(kStabilizer, true).Press(kDelete)), 1);
  // Parts after the deleted one shift down an index. first now names the part placed at y 350, and
  // its stabilizer of 1 is kept.
  ASSERT_EQ(count(), before - 1);
  EXPECT_EQ(P(first).type, INTEGRATOR_TYPE);
  EXPECT_EQ(P(first).y[0], 350);
  EXPECT_EQ(P(first).stabilizer, 1);
  EXPECT_FALSE(KeyWritten());
}

// From the workspace window, as a double click opens it.
class IntegratorDialogInWindow : public AppWindowTest {};

TEST_F(IntegratorDialogInWindow, DeleteThroughThePartDialogLeavesTheRestRunning) {
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  const int other = Place(INTEGRATOR_TYPE, 250, 350);
  ASSERT_GE(in, 0);
  ASSERT_GE(other, 0);
  const int before = ws->partCount;
  xvt_test_script_dialog(kResource, XvtDlgScript().Press(kDelete));
  // OpenPartDialog reaches the Integrator dialog from the part's index. Delete makes it return
  // nonzero, and the part count drops by one.
  EXPECT_NE(OpenPartDialog(win, in), 0);
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
  ASSERT_EQ(ws->partCount, before - 1);
  EXPECT_EQ(P(in).type, INTEGRATOR_TYPE);
  // As in the direct test, in now names the remaining part placed at y 350.
  EXPECT_EQ(P(in).y[0], 350);
  // Cancel from the window keeps the remaining part.
  xvt_test_script_dialog(kResource, XvtDlgScript().Key(K_ESC));
  EXPECT_EQ(OpenPartDialog(win, in), 0);
  EXPECT_EQ(ws->partCount, before - 1);
}

}  // namespace
