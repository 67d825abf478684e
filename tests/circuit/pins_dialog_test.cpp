// The IC Input and Output Terminal dialogs on a real workspace window: what
// they show when they open, what OK (button or Enter) stores, that Cancel,
// Escape and the close box keep the part as it was, and that Delete removes
// the part.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "circuit/pins.h"
#include "core/app_window_fixture.h"
#include "core/part_dialog.h"
#include "toolkit/dlg_test.h"

namespace {

constexpr int kName = 5, kTestValue = 7, kOk = 1, kCancel = 2, kDelete = 3;

// How a dialog run ends, appended to the steps before it.
struct Ending {
  const char* how;
  void (*end)(XvtDlgScript&);
};

class PinDialog : public vxtest::AppWindowTest {
 protected:
  // Runs the part's dialog (as a double click would) with the script.
  int RunDialog(int part, int resource, XvtDlgScript script) {
    xvt_test_script_dialog(resource, std::move(script));
    const int result = OpenPartDialog(win, part);
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    return result;
  }
  const XvtDlgSnapshot& Last() { return xvt_test_dialogs().back(); }
};

TEST_F(PinDialog, InputOpensWithNameAndTestValue) {
  const int in = Place(IC_INPUT_TYPE, 100, 100);
  ASSERT_GE(in, 0);
  P(in).held[0] = 2.5;
  RunDialog(in, IC_INPUT_RESOURCE, XvtDlgScript().Press(kCancel));
  const XvtDlgSnapshot& d = Last();
  EXPECT_EQ(d.rid, IC_INPUT_RESOURCE);
  EXPECT_EQ(d.title, "IC Input Terminal Settings");
  ASSERT_NE(d.Find(kName), nullptr);
  ASSERT_NE(d.Find(kTestValue), nullptr);
  EXPECT_EQ(d.Find(kName)->text, "1");
  EXPECT_EQ(d.Find(kTestValue)->text, "2.500");
  for (int id : {kOk, kCancel, kDelete}) {
    ASSERT_NE(d.Find(id), nullptr) << id;
    EXPECT_TRUE(d.Find(id)->enabled) << id;
  }
}

TEST_F(PinDialog, InputOkStoresNameAndTestValue) {
  const std::vector<Ending> cases = {{"OK button", [](XvtDlgScript& s) { s.Press(kOk); }},
                                     {"Enter", [](XvtDlgScript& s) { s.Key(K_ENTER); }}};
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.how);
    const int in = Place(IC_INPUT_TYPE, 100, 100);
    XvtDlgScript script = XvtDlgScript().Text(kName, "clock").Text(kTestValue, "-3.25");
    c.end(script);
    EXPECT_NE(RunDialog(in, IC_INPUT_RESOURCE, script), 0);
    EXPECT_EQ(Last().refused_steps, 0);
    EXPECT_FALSE(Last().auto_closed);
    EXPECT_STREQ(P(in).name, "clock");
    EXPECT_EQ(P(in).held[0], -3.25);
    EXPECT_EQ(P(in).type, IC_INPUT_TYPE);
  }
}

TEST_F(PinDialog, CancelEscapeAndCloseKeepThePart) {
  const std::vector<Ending> cases = {{"Cancel button", [](XvtDlgScript& s) { s.Press(kCancel); }},
                                     {"Escape", [](XvtDlgScript& s) { s.Key(K_ESC); }},
                                     {"close box", [](XvtDlgScript& s) { s.Close(); }},
                                     {"no answer", [](XvtDlgScript&) {}}};
  for (int type : {IC_INPUT_TYPE, IC_OUTPUT_TYPE}) {
    for (const Ending& c : cases) {
      SCOPED_TRACE(std::string(c.how) + (type == IC_INPUT_TYPE ? " input" : " output"));
      const int p = Place(type, 100, 100);
      std::snprintf(P(p).name, sizeof P(p).name, "%s", "keep");
      P(p).held[0] = 7.0;
      const int before = ws->partCount;
      XvtDlgScript script = XvtDlgScript().Text(kName, "changed");
      if (type == IC_INPUT_TYPE) script.Text(kTestValue, "99");
      c.end(script);
      EXPECT_EQ(RunDialog(p, type == IC_INPUT_TYPE ? IC_INPUT_RESOURCE : IC_OUTPUT_RESOURCE, script), 0);
      EXPECT_EQ(ws->partCount, before);
      EXPECT_STREQ(P(p).name, "keep");
      EXPECT_EQ(P(p).held[0], 7.0);
    }
  }
}

TEST_F(PinDialog, DeleteRemovesThePart) {
  for (int type : {IC_INPUT_TYPE, IC_OUTPUT_TYPE}) {
    SCOPED_TRACE(type);
    const int first = Place(type, 100, 100);
    const int second = Place(type, 100, 200);
    std::snprintf(P(second).name, sizeof P(second).name, "%s", "stays");
    const int before = ws->partCount;
    EXPECT_NE(RunDialog(first, type == IC_INPUT_TYPE ? IC_INPUT_RESOURCE : IC_OUTPUT_RESOURCE,
                        XvtDlgScript().Text(kName, "gone").Press(kDelete)),
              0);
    ASSERT_EQ(ws->partCount, before - 1);
    // The later part moved down into the deleted one's place.
    EXPECT_STREQ(P(first).name, "stays");
    EXPECT_EQ(P(first).y[0], 200);
  }
}

TEST_F(PinDialog, OutputHasOnlyANameAndStoresIt) {
  const int out = Place(IC_OUTPUT_TYPE, 300, 100);
  ASSERT_GE(out, 0);
  EXPECT_NE(RunDialog(out, IC_OUTPUT_RESOURCE,
                      XvtDlgScript().Key(K_TAB).Text(kName, "sum").Key(K_ENTER)),
            0);
  const XvtDlgSnapshot& d = Last();
  EXPECT_EQ(d.title, "IC Output Terminal Settings");
  EXPECT_EQ(d.Find(kTestValue), nullptr);
  EXPECT_EQ(d.refused_steps, 0);
  EXPECT_STREQ(P(out).name, "sum");
  EXPECT_EQ(P(out).type, IC_OUTPUT_TYPE);
}

TEST_F(PinDialog, NamesAreCutToNineCharacters) {
  const int in = Place(IC_INPUT_TYPE, 100, 100);
  // Typed in the dialog.
  RunDialog(in, IC_INPUT_RESOURCE, XvtDlgScript().Text(kName, "abcdefghijklmno").Press(kOk));
  EXPECT_STREQ(P(in).name, "abcdefghi");
  // A longer name read from an older file is shown cut, and kept cut on OK.
  std::snprintf(P(in).name, sizeof P(in).name, "%s", "0123456789AB");
  RunDialog(in, IC_INPUT_RESOURCE, XvtDlgScript().Press(kOk));
  EXPECT_EQ(Last().Find(kName)->text, "012345678");
  EXPECT_STREQ(P(in).name, "012345678");
}

TEST_F(PinDialog, TestValueIsNotReadByTheCircuit) {
  const int in = Place(IC_INPUT_TYPE, 100, 100);
  RunDialog(in, IC_INPUT_RESOURCE, XvtDlgScript().Text(kTestValue, "4.75").Press(kOk));
  EXPECT_EQ(P(in).held[0], 4.75);
  // The rebuild after the dialog reports the Input part's value, still 0.
  EXPECT_EQ(P(in).term[0].value, 0.0);
  // The number is read the same on every desktop.
  RunDialog(in, IC_INPUT_RESOURCE, XvtDlgScript().Press(kOk));
  EXPECT_EQ(Last().Find(kTestValue)->text, "4.750");
}

}  // namespace
