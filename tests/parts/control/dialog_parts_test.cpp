// Dialog Ok, Dialog Value and Dialog Yes/No: firing on a rising Now, the
// message from the settings or a text array, scripted answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/propagate.h"
#include "parts/control/dialog_parts.h"
#include "parts/logic/parts_fixture.h"
#include "support/small_dialogs.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

double TextArray(const char* text) {
  const int32_t sizes[1] = {1};
  const int t = ArrayNew(1, 1, sizes, "x");
  if (t < 0) return 0.0;
  std::snprintf(ArrayTextCell(t, 0, 0), static_cast<size_t>(ArrayTextLength(t, 0)), "%s", text);
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

// A dialog part whose inputs are sources the test sets.
struct Rig {
  Bench b;
  int part = 0;
  int src[5] = {};
  explicit Rig(int type) {
    const int inputs = type == DIALOGOK_TYPE ? 2 : type == DIALOGVALUE_TYPE ? 3 : 5;
    part = b.Add(type);
    b[part].inputCount = inputs;
    b[part].terminalCount = type == DIALOGOK_TYPE ? 3 : type == DIALOGVALUE_TYPE ? 5 : 9;
    std::snprintf(b[part].text2, sizeof b[part].text2, "%s", "100% sure?");
    for (int k = 0; k < b[part].terminalCount; ++k) {
      b[part].term[k].isInput = k < inputs;
      b[part].term[k].isOutput = k >= inputs;
    }
    for (int k = 0; k < inputs; ++k) {
      src[k] = b.Source(0.0);
      b.Link(part, k, src[k]);
    }
  }
  void Set(int pin, double v) { b[src[pin]].term[0].value = v; }
  void Now(double v) {
    Set(0, v);
    PropagatePart(NULL_WIN, b.data(), b.count(), part);
  }
  Part& P() { return b[part]; }
};

class DialogParts : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    xvt_test_clear_messages();
  }
};

TEST_F(DialogParts, OkFiresOnlyOnAClearRise) {
  struct Step {
    double now;
    bool fires;
  };
  const Step steps[] = {{5, true}, {5, false}, {0, false}, {2, false}, {5, false}, {0, false}, {2, false},
                        {0, false}, {NAN, false}, {5, false}, {0, false}, {5, true}};
  Rig r(DIALOGOK_TYPE);
  EXPECT_FALSE(r.P().hasValue);
  size_t shown = 0;
  for (const Step& s : steps) {
    r.Now(s.now);
    if (s.fires) ++shown;
    EXPECT_EQ(xvt_test_messages().size(), shown) << s.now;
  }
  EXPECT_TRUE(r.P().hasValue);
  EXPECT_EQ(r.P().term[2].value, 0.0);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "100% sure?");
}

TEST_F(DialogParts, OkKindsAndMessageSources) {
  struct Case {
    int kind;
    double message;
    XVT_TEST_MSG_KIND shownAs;
    const char* text;
  };
  const Case cases[] = {{0, 0.0, XVT_MSG_MESSAGE, "100% sure?"},
                        {1, 3.0, XVT_MSG_WARNING, "100% sure?"},
                        {2, TextArray("From the wire"), XVT_MSG_ERROR, "From the wire"},
                        {0, MakeArray({1, 2}), XVT_MSG_MESSAGE, "100% sure?"}};
  for (const Case& c : cases) {
    xvt_test_clear_messages();
    Rig r(DIALOGOK_TYPE);
    r.P().choice = c.kind;
    r.Set(1, c.message);
    r.Now(5);
    ASSERT_EQ(xvt_test_messages().size(), 1u);
    EXPECT_EQ(xvt_test_messages()[0].kind, c.shownAs);
    EXPECT_EQ(xvt_test_messages()[0].text, c.text);
  }
  xvt_test_clear_messages();
  EXPECT_EQ(DialogOkPostMessage(7, "nothing"), 1);
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST_F(DialogParts, ValueAnswers) {
  struct Case {
    XvtDlgScript script;
    double value, error;
  };
  const Case cases[] = {{XvtDlgScript().Text(33, "2.5").Press(30), 2.5, 0.0},
                        {XvtDlgScript().Text(33, "0").Press(30), 0.0, 0.0},
                        {XvtDlgScript().Text(33, "-3").Press(30), -3.0, 0.0},
                        {XvtDlgScript().Text(33, "7").Press(31), 0.0, 5.0},
                        // Refused text is no answer, not 0 or infinity.
                        {XvtDlgScript().Text(33, "xyz").Press(30), 0.0, 5.0},
                        {XvtDlgScript().Text(33, "1e400").Press(30), 0.0, 5.0},
                        {XvtDlgScript().Close(), 0.0, 5.0}};
  for (const Case& c : cases) {
    Rig r(DIALOGVALUE_TYPE);
    r.Now(0);  // the first evaluation publishes 0.0
    EXPECT_TRUE(r.P().hasValue);
    EXPECT_EQ(r.P().term[3].value, 0.0);
    r.Set(2, 4.25);
    xvt_test_script_dialog(ENTER_VALUE_RESOURCE, c.script);
    r.Now(5);
    EXPECT_EQ(r.P().term[3].value, c.value);
    EXPECT_EQ(r.P().term[4].value, c.error);
    const XvtDlgSnapshot& shown = xvt_test_dialogs().back();
    EXPECT_EQ(shown.title, "100% sure?");
    EXPECT_EQ(shown.Find(32)->text, "Enter Value:");
  }
  // The Value input is the number offered.
  Rig r(DIALOGVALUE_TYPE);
  r.Set(2, 4.25);
  xvt_test_script_dialog(ENTER_VALUE_RESOURCE, XvtDlgScript().Press(30));
  r.Now(5);
  EXPECT_EQ(r.P().term[3].value, 4.25);
}

TEST_F(DialogParts, YesNoButtonsAndAnswers) {
  struct Case {
    double yes, no, extra;
    int answer;
    std::vector<std::string> buttons;
    double out[3];
  };
  const Case cases[] = {
      {0, 0, 0, 1, {"Yes", "No"}, {0, 5, 0}},
      {0, 0, 0, 0, {"Yes", "No"}, {5, 0, 0}},
      {TextArray("Go"), TextArray("Stay"), TextArray("Later"), 2, {"Go", "Stay", "Later"}, {0, 0, 5}},
      {2.0, 0, 9.0, 0, {"Yes", "No"}, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    xvt_test_clear_messages();
    Rig r(DIALOGYESNO_TYPE);
    r.Set(1, TextArray("Open the gate?"));
    r.Set(2, c.yes);
    r.Set(3, c.no);
    r.Set(4, c.extra);
    xvt_test_push_ask_answer(c.answer);
    r.Now(5);
    ASSERT_EQ(xvt_test_messages().size(), 1u);
    EXPECT_EQ(xvt_test_messages()[0].text, "Open the gate?");
    EXPECT_EQ(xvt_test_messages()[0].buttons, c.buttons);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.P().term[5 + k].value, c.out[k]) << k;
    EXPECT_EQ(r.P().term[8].value, 0.0);
  }
  double y = 1, n = 1, e = 1;
  xvt_test_push_ask_answer(127);
  DialogYesNoAsk("q", "a", "b", nullptr, &y, &n, &e);
  EXPECT_EQ(y + n + e, 0.0);
}

TEST_F(DialogParts, CreateSettingsAndLayout) {
  struct Case {
    int type, rid;
    const char* name;
    int terminals;
    int lastPinCentre;  // below the point
  };
  const Case cases[] = {{DIALOGOK_TYPE, DIALOGOK_DIALOG, "Dialog Ok ", 3, 0},
                        {DIALOGVALUE_TYPE, DIALOGVALUE_DIALOG, "Dialog Value ", 5, 8},
                        {DIALOGYESNO_TYPE, DIALOGYESNO_DIALOG, "Dialog Yes/No ", 9, 24}};
  for (const Case& c : cases) {
    const int k = Place(c.type, 400, 300);
    ASSERT_GE(k, 0);
    EXPECT_STREQ(P(k).name, c.name);
    EXPECT_STREQ(P(k).text2, "message");
    EXPECT_EQ(P(k).terminalCount, c.terminals);
    const RCT& r = P(k).pinRect[c.terminals - 1];
    EXPECT_EQ((r.top + r.bottom) / 2 - (300 - ws.vScroll), c.lastPinCentre);
    EXPECT_EQ(r.left - (400 - ws.hScroll), 60);
    XvtDlgScript script;
    if (c.type == DIALOGOK_TYPE) script.Choose(21, 1);
    xvt_test_script_dialog(c.rid, script.Text(31, "Ready?").Key(K_ENTER));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 1);
    EXPECT_STREQ(P(k).text2, "Ready?");
    if (c.type == DIALOGOK_TYPE) { EXPECT_EQ(P(k).choice, 1); }
    xvt_test_script_dialog(c.rid, XvtDlgScript().Text(31, "Lost").Key(K_ESC));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 0);
    EXPECT_STREQ(P(k).text2, "Ready?");
    xvt_test_script_dialog(c.rid, XvtDlgScript().Press(14));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 1);
    EXPECT_EQ(count(), 0);
  }
}

}  // namespace
