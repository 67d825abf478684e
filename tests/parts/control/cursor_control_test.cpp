#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/control/control_golden.h"
#include "parts/control/cursor_control.h"
#include "parts/control/synthetic_input.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

using E = SyntheticEvent;

E Move(int x, int y) { return {E::MOVE, x, y, 0}; }
E Down() { return {E::BUTTON_DOWN, 0, 0, 0}; }
E Up() { return {E::BUTTON_UP, 0, 0, 0}; }
E KeyDown(uint32_t k) { return {E::KEY_DOWN, 0, 0, k}; }
E KeyUp(uint32_t k) { return {E::KEY_UP, 0, 0, k}; }

TEST(SyntheticInput, SequencesReleaseEveryKey) {
  const uint32_t shift = SYNTHETIC_KEY_SHIFT, control = SYNTHETIC_KEY_CONTROL;
  EXPECT_EQ(SyntheticInputSequence(10, 20, 2, false, "Hi 5"),
            (std::vector<E>{Move(10, 20), Down(), Up(), Down(), Up(), KeyDown(shift), KeyDown('H'), KeyUp('H'),
                            KeyUp(shift), KeyDown('i'), KeyUp('i'), KeyDown(' '), KeyUp(' '), KeyDown('5'),
                            KeyUp('5')}));
  // The '.' types a full stop (not Delete); Control wraps the text.
  EXPECT_EQ(SyntheticInputSequence(0, 0, 0, true, "a.?"),
            (std::vector<E>{Move(0, 0), KeyDown(control), KeyDown('a'), KeyUp('a'), KeyDown('.'), KeyUp('.'),
                            KeyDown(shift), KeyDown('?'), KeyUp('?'), KeyUp(shift), KeyUp(control)}));
  // No clicks and no text: the move alone; characters without a key are left out.
  EXPECT_EQ(SyntheticInputSequence(5, 6, 0, true, ""), (std::vector<E>{Move(5, 6)}));
  EXPECT_EQ(SyntheticInputSequence(5, 6, 0, false, "\t\xE9"), (std::vector<E>{Move(5, 6)}));
  // Sixty characters type their first fifty; a huge click count is bounded.
  const std::vector<E> long_text = SyntheticInputSequence(0, 0, 0, false, std::string(60, 'x').c_str());
  EXPECT_EQ(long_text.size(), 1u + 2u * SYNTHETIC_TEXT_MAX);
  EXPECT_EQ(SyntheticInputSequence(0, 0, 1000000000, false, "").size(), 1u + 2u * SYNTHETIC_CLICKS_MAX);
}

struct Pointer {
  DisplayDesk d;
  int part = -1, x = -1, y = -1, clock = -1;
  Pointer() {
    SyntheticInputClearRecord();
    CursorControlCreate(d.win(), 0);
    part = d.ws.partCount - 1;
    d.Drop(part, 300, 200);
    x = d.AddSource(120.7);
    y = d.AddSource(45.2);
    clock = d.AddSource(0.0);
    std::snprintf(d[part].text2, sizeof d[part].text2, "ok");
  }
  void WireAll() {
    d.Wire(part, 0, x);
    d.Wire(part, 1, y);
    d.Wire(part, 2, clock);
  }
  size_t Clock(double v) {
    d[clock].term[0].value = v;
    CursorControlPropagate(nullptr, d.ws.parts, d.ws.partCount, part);
    return SyntheticInputRecord().size();
  }
};

TEST(CursorControl, SendsOnEveryRiseOfTheClock) {
  Pointer p;
  p.WireAll();
  EXPECT_EQ(p.Clock(0.0), 0u);
  EXPECT_EQ(p.d[p.part].hasValue, 1);
  EXPECT_EQ(p.Clock(5.0), 1u);
  EXPECT_EQ(p.Clock(4.0), 1u);  // stays high: once
  EXPECT_EQ(p.Clock(0.0), 1u);
  EXPECT_EQ(p.Clock(2.5), 2u);
  const std::vector<E>& sent = SyntheticInputRecord().back();
  EXPECT_EQ(sent.front(), Move(120, 45));
  EXPECT_EQ(sent.size(), 1u + 4u + 4u);  // two clicks, "ok"
  // Told once that nothing really moves here.
  int notes = 0;
  for (const XvtTestMessage& m : xvt_test_messages())
    if (m.text.find("Cursor Control cannot move the pointer") != std::string::npos) ++notes;
  EXPECT_EQ(notes, 1);
}

TEST(CursorControl, FirstEvaluationWithTheClockHighSends) {
  Pointer p;
  p.WireAll();
  p.d[p.y].hasValue = 0;  // a driver without a value reads 0.0
  EXPECT_EQ(p.Clock(5.0), 1u);
  EXPECT_EQ(SyntheticInputRecord().back().front(), Move(120, 0));
}

TEST(CursorControl, UnconnectedInputsStopTheEvaluation) {
  Pointer p;
  p.d.Wire(p.part, 0, p.x);
  p.d.Wire(p.part, 1, p.y);
  EXPECT_EQ(p.Clock(5.0), 0u);  // no Clock: nothing ever sent
  EXPECT_EQ(p.d[p.part].hasValue, 0);
  Pointer q;
  q.d.Wire(q.part, 1, q.y);
  q.d.Wire(q.part, 2, q.clock);
  EXPECT_EQ(q.Clock(5.0), 0u);
  EXPECT_EQ(q.d[q.part].term[1].value, 0.0);  // X missing: Y is not even read
}

TEST(CursorControl, DialogSetsClicksAndText) {
  Pointer p;
  xvt_test_script_dialog(CURSORCONTROL_DIALOG, XvtDlgScript().Text(5, "3").Text(11, "Hello.").Press(1));
  EXPECT_EQ(CursorControlDialog(p.d.win(), p.part), 1);
  EXPECT_EQ(p.d[p.part].choice, 3);
  EXPECT_STREQ(p.d[p.part].text2, "Hello.");
  EXPECT_EQ(xvt_test_dialogs().back().title, "Cursor Control Settings");
  // A stored text of 50 characters or more opens as an empty field.
  std::snprintf(p.d[p.part].text2, sizeof p.d[p.part].text2, "%s", std::string(55, 'z').c_str());
  xvt_test_script_dialog(CURSORCONTROL_DIALOG, XvtDlgScript().Press(2));
  EXPECT_EQ(CursorControlDialog(p.d.win(), p.part), 0);
  EXPECT_EQ(xvt_test_dialogs().back().Find(11)->text, "");
  EXPECT_EQ(std::string(p.d[p.part].text2).size(), 55u);
}

TEST(CursorControl, Golden) {
  Pointer p;
  p.WireAll();
  p.d[p.y].term[0].value = 5.0;
  p.Clock(5.0);
  std::string why;
  EXPECT_TRUE(ControlMatchesGolden(p.d, p.part, "cursor_control", &why)) << why;
  const Part& part = p.d[p.part];
  EXPECT_EQ(part.pinRect[0].top, 179);
  EXPECT_EQ(part.pinRect[2].left, 210);
}

}  // namespace
