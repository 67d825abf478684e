/*
 * Tests of the Slider part: how a value snaps to its step and limits, what a new part starts with,
 * knob hit-testing and dragging in edit and run mode, the wide form, and the settings dialog. The
 * dialog tests cover refused limits, Cancel, and the keys written to userset.dat. Most tests build
 * a part through Make, which queues a dialog script before placing it, so the scripted answers
 * decide the new part's settings. A last test draws a named slider at value 7 and compares it with
 * a golden image on a DisplayDesk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/dispatch.h"
#include "core/run_mode.h"
#include "core/workspace_window.h"
#include "parts/control/control_golden.h"
#include "parts/control/slider.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// Fixture adding Make to PartsTest; the script is queued before Place so the Slider dialog that
// placing brings up runs it.
class Slider : public PartsTest {
 protected:
  // A Slider made through its dialog (OK on the defaults) at (300, 200).
  int Make(XvtDlgScript script = XvtDlgScript().Press(1)) {
    xvt_test_script_dialog(SLIDER_DIALOG, script);
    // Tests check the returned index with ASSERT_GE before using it.
    return Place(SLIDER_TYPE, 300, 200);
  }
};

// SliderSnapValue works in place on doubles[0], with setting and setting2 as the limits and
// multiplier as the step; it rounds to the nearest step counted from the low limit and clamps to
// the range.
TEST_F(Slider, SnapsToStepsAndLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Worked rows: 3.7 / 2.5 = 1.48 rounds to one step, 2.5, and 3.75 gives 1.5, which rounds up to
  // 5.0. With low 1 and step 2, the value 4 is 1.5 steps above 1 and snaps to 1 + 2 * 2 = 5. A
  // zero or negative step leaves 3.7 unsnapped, yet a zero step still clamps -4 to 0. Reversed
  // limits 10..0 act like 0..10, and 5..5 pins any value to 5.
  struct Case {
    double low, high, step, value, snapped;
  } cases[] = {
      {0, 10, 2.5, 3.7, 2.5},   {0, 10, 2.5, 3.75, 5.0},  {0, 10, 2.5, 11.0, 10.0}, {0, 10, 0.0, 3.7, 3.7},
      {0, 10, -1.0, 3.7, 3.7},  {10, 0, 2.5, 3.7, 2.5},   {0, 10, 0.0, -4.0, 0.0},  {1, 10, 2.0, 4.0, 5.0},
      {5, 5, 0.0, 7.0, 5.0},    {0, 10, 1.0, 1e300, 10.0}, {0, 10, 1.0, -1e300, 0.0},
  };
  for (const Case& c : cases) {
    // A zero-initialised Part per case, so no field carries over from the case before.
    Part p{};
    p.setting = c.low;
    p.setting2 = c.high;
    p.multiplier = c.step;
    p.doubles[0] = c.value;
    SliderSnapValue(&p);
    EXPECT_EQ(p.doubles[0], c.snapped) << c.low << ".." << c.high << " step " << c.step << " value " << c.value;
  }
  // NaN is neither snapped nor clamped to a limit: it stays NaN.
  Part p{};
  p.setting2 = 10.0;
  p.doubles[0] = nan;
  SliderSnapValue(&p);
  EXPECT_TRUE(std::isnan(p.doubles[0]));
}

TEST_F(Slider, NewSliderSitsInTheMiddle) {
  const int k = Make();
  ASSERT_GE(k, 0);
  // The default range is 0..10, so a new Slider starts at its midpoint.
  EXPECT_EQ(P(k).doubles[0], 5.0);
  EXPECT_EQ(P(k).choice, 61);
  EXPECT_EQ(P(k).direction, 3);
  EXPECT_STREQ(P(k).name, "Slider ");
  // Rebuild runs before Out is read, so the output terminal carries the value.
  Rebuild();
  EXPECT_EQ(Out(k, 0), 5.0);
  // Tall, 30 px wide and 122 long, terminal on the right.
  EXPECT_EQ(P(k).pinRect[0].left, 315);
  // The knob travel starts 16 px inside the top end, at 200 - 61 + 16 = 155, for the high limit;
  // value 5 is half of the 90 px travel, so the centre sits at 155 + 45 = 200.
  EXPECT_EQ(SliderKnobCentre(win, P(k)).v, 200 - 61 + 16 + 45);
  EXPECT_EQ(ButtonToType(SLIDER_BUTTON), SLIDER_TYPE);
  int variant = -1;
  // variant is only an out-parameter here; the test checks just the type.
  EXPECT_EQ(CommandToType(418, &variant), SLIDER_TYPE);
}

TEST_F(Slider, DraggingTheKnobInSteps) {
  // The script turns the step on and enters 2.5 before OK.
  const int k = Make(XvtDlgScript().Press(62).Text(63, "2.5").Press(1));
  ASSERT_GE(k, 0);
  EXPECT_EQ(P(k).multiplier, 2.5);
  Rebuild();
  // Travel 90 px from y = 155 (10) to y = 245 (0).
  const PNT knob = SliderKnobCentre(win, P(k));
  // Codes: 1 on the knob, 2 on the body above it at v = 150, and 0 at h = 320, past the pin's left
  // edge at 315.
  EXPECT_EQ(SliderHitTest(win, k, knob), 1);
  EXPECT_EQ(SliderHitTest(win, k, PNT{150, 300}), 2);
  EXPECT_EQ(SliderHitTest(win, k, PNT{150, 320}), 0);
  // Each drag maps v to 10 * (245 - v) / 90, clamps it, then snaps it to 2.5. So v = 180 gives
  // 7.22 and snaps to 7.5; v = 188 gives 6.33, or 2.53 steps, and also snaps to 7.5; v = 191 gives
  // 6.0, or 2.4 steps, and snaps to 5.0. v = 300 and v = 100 lie outside the travel and clamp to 0
  // and 10.
  struct Drag {
    int y;
    double value;
  } drags[] = {{155, 10.0}, {245, 0.0}, {180, 7.5}, {300, 0.0}, {100, 10.0}, {188, 7.5}, {191, 5.0}};
  for (const Drag& d : drags) {
    SliderMouse(win, k, PNT{static_cast<int16_t>(d.y), 300});
    EXPECT_EQ(Out(k, 0), d.value) << d.y;
  }
  char text[562];
  SliderDescribe(win, k, 0, PNT{}, text, sizeof text);
  // The status text ends with the value the last drag left, 5.
  EXPECT_STREQ(text, "0) Slider  range = 0 to 10, step 2.5, setting = 5");
}

// A mouse-down on the held part's knob returns true and starts the drag; the move drives the same
// slider, and mouse-up leaves controlActive at 0 again.
TEST_F(Slider, RunModeDragThroughTheWorkspace) {
  const int k = Make();
  const int add = Place(ADDER_TYPE, 450, 200);
  Wire(k, 0, add, 0);
  Rebuild();
  ws.heldPart = k;
  ws.controlActive = 0;
  const PNT knob = SliderKnobCentre(win, P(k));
  ASSERT_TRUE(RunModeMouseDown(win, &ws, ws.parts, knob));
  RunModeMouseMove(win, PNT{155, 300});
  EXPECT_EQ(Out(k, 0), 10.0);
  RunModeMouseUp(win);
  EXPECT_EQ(ws.controlActive, 0);
}

TEST_F(Slider, WideSliderEnds) {
  // Press(30) gives the wide form, stored as a negative choice, with limits -1 and 1.
  const int k = Make(XvtDlgScript().Press(30).Text(43, "-1").Text(41, "1").Press(1));
  ASSERT_GE(k, 0);
  EXPECT_LT(P(k).choice, 0);
  // Travel now runs along h, from 300 - 61 + 16 = 255 at the low limit to 300 + 61 - 16 = 345 at
  // the high one.
  SliderMouse(win, k, PNT{200, 300 - 61 + 16});
  EXPECT_EQ(P(k).doubles[0], -1.0);
  SliderMouse(win, k, PNT{200, 300 + 61 - 16});
  EXPECT_EQ(P(k).doubles[0], 1.0);
  EXPECT_EQ(xvt_test_dialogs().back().Find(40)->text, "Right Limit:");
  EXPECT_EQ(xvt_test_dialogs().back().Find(42)->text, "Left Limit:");
}

TEST_F(Slider, DialogRefusesInvalidLimits) {
  // Each case is refused: equal limits, a step of 20 over a range of 10, and a zero step with the
  // step flag on.
  struct Case {
    const char* low;
    const char* high;
    const char* step;  // null: step flag off
  } cases[] = {{"3", "3", nullptr}, {"0", "10", "20"}, {"0", "10", "0"}};
  for (const Case& c : cases) {
    XvtDlgScript s;
    s.Text(43, c.low).Text(41, c.high);
    if (c.step) s.Press(62).Text(63, c.step);
    // Enter comes before OK; with OK disabled, neither adds a part and the dialog returns 0.
    s.Key(K_ENTER).Press(1);
    xvt_test_script_dialog(SLIDER_DIALOG, s);
    EXPECT_EQ(SliderDialog(win, -1), 0) << c.low << " " << c.high;
    EXPECT_FALSE(xvt_test_dialogs().back().Find(1)->enabled);
    EXPECT_EQ(count(), 0);
  }
}

// A click on Cancel closes the dialog at once and leaves everything as it
// was, for a new Slider and for an existing one, with or without edits.
TEST_F(Slider, CancelButtonClosesTheDialog) {
  const int k = Make();
  ASSERT_GE(k, 0);
  // The part and the settings file as they were before any case, compared after each Cancel.
  const Part before = P(k);
  const std::string keys = folder_.ReadFile("userset.dat");
  struct Case {
    int part;  // -1: a new Slider
    bool edit;
  } cases[] = {{-1, false}, {-1, true}, {0, false}, {0, true}};
  for (const Case& c : cases) {
    XvtDlgScript s;
    if (c.edit) s.Text(43, "-7").Press(30);
    // Were Cancel ignored, the OK after it would apply the edits.
    s.Press(2).Press(1);
    xvt_test_script_dialog(SLIDER_DIALOG, s);
    EXPECT_EQ(SliderDialog(win, c.part < 0 ? -1 : k), 0) << c.part << " " << c.edit;
    // auto_closed false shows that the Cancel press ended the dialog, so the OK queued after it
    // never ran.
    EXPECT_FALSE(xvt_test_dialogs().back().auto_closed) << c.part << " " << c.edit;
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(P(k).setting, before.setting);
    EXPECT_EQ(P(k).choice, before.choice);
    EXPECT_EQ(folder_.ReadFile("userset.dat"), keys);
  }
}

TEST_F(Slider, DialogWritesKeysAndKeepsAConnectedTerminal) {
  const int k = Make();
  const int add = Place(ADDER_TYPE, 450, 200);
  Wire(k, 0, add, 0);
  Rebuild();
  const RCT before = P(k).pinRect[0];
  // The script sets size 100, limits -2 and 8, a 0.5 step, and presses Tab before OK.
  xvt_test_script_dialog(SLIDER_DIALOG, XvtDlgScript()
                                            .Text(11, "100")
                                            .Text(43, "-2")
                                            .Text(41, "8")
                                            .Press(62)
                                            .Text(63, "0.5")
                                            .Key(K_TAB)
                                            .Press(1));
  EXPECT_EQ(SliderDialog(win, k), 1);
  EXPECT_EQ(P(k).choice, 100);
  EXPECT_EQ(P(k).direction, 2);  // Tab: right -> bottom
  // With its terminal wired to the adder, the pin keeps its place despite the new size and
  // direction.
  EXPECT_EQ(P(k).pinRect[0].left, before.left);
  EXPECT_EQ(P(k).pinRect[0].top, before.top);
  const std::string file = folder_.ReadFile("userset.dat");
  for (const char* line : {"SLIDER_LOWLIMIT = -2", "SLIDER_HIGHLIMIT = 8", "SLIDER_STEPSIZE = 0.5",
                           "SLIDER_DIRECTION = 2", "SLIDER_ORIENTATION = 0", "SLIDER_SIZE = 100"})
    EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(Slider, DegenerateRecordsDoNotCrash) {
  const int k = Make();
  P(k).choice = 10;  // shorter than the knob
  // Equal limits give a zero span and the short body leaves no travel; mouse, knob and draw must
  // still run through.
  P(k).setting = P(k).setting2 = 3.0;
  SliderMouse(win, k, PNT{200, 300});
  const PNT c = SliderKnobCentre(win, P(k));
  // The knob centre stays on the part's x of 300.
  EXPECT_EQ(c.h, 300);
  PartClassOf(SLIDER_TYPE).Draw(win, k, nullptr);
}

// why receives the reason when the drawing differs from the slider golden image.
TEST(SliderPicture, Golden) {
  DisplayDesk d;
  SliderAddPart(d.win(), "Level");
  const int k = d.ws.partCount - 1;
  d.Drop(k, 300, 200);
  d[k].doubles[0] = 7.0;
  std::string why;
  EXPECT_TRUE(ControlMatchesGolden(d, k, "slider", &why)) << why;
}

}  // namespace
