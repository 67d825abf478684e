/*
 * Tests the stepper motor part, whose four coil inputs turn a shaft whose position in turns is
 * kept on output 4. Motor wires four sources to inputs 0–3. Energise sets each source to 5 or 0
 * from a bit mask, propagates the motor and returns the shaft. The cases cover full and half step
 * sequences, drivers without values, the shaft wrapping near ±1000 turns, layout, drawing of the
 * rotor, the dialog and a golden image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/dispatch.h"
#include "parts/display/display_fixture.h"
#include "parts/display/display_parts.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::DisplayDesk;
using vxtest::Rgb;

namespace {

struct Motor {
  DisplayDesk d;
  int part = -1;
  // Part indices of the coil sources; coils[k] drives input k.
  int coils[4] = {};
  Motor() {
    for (int k = 0; k < 4; ++k) coils[k] = d.AddSource(0.0);
    StepperMotorCreate(d.win(), 0);
    part = d.ws.partCount - 1;
    d.Drop(part, 300, 250);
    for (int k = 0; k < 4; ++k) d.Wire(part, k, coils[k]);
  }
  // Energises the coils named by the bits (bit 0 = coil 1) and propagates.
  double Energise(int bits) {
    for (int k = 0; k < 4; ++k) d[coils[k]].term[0].value = (bits >> k) & 1 ? 5.0 : 0.0;
    StepperMotorPropagate(nullptr, d.ws.parts, d.ws.partCount, part);
    return d[part].term[4].value;
  }
};

}  // namespace

TEST(StepperMotor, StepSequences) {
  // Moving to a neighbouring coil turns the shaft 1/16 toward it. Passing through two coils at
  // once moves 1/32, and skipping one coil moves 1/8. Coils 1 and 3 together cancel and hold the
  // rotor.
  struct Case {
    const char* what;
    std::vector<int> coils;  // bits, coil 1 = 1
    std::vector<double> shaft;
  } cases[] = {
      {"full steps forward", {1, 2, 4, 8, 1}, {0, 1 / 16.0, 1 / 8.0, 3 / 16.0, 1 / 4.0}},
      {"full steps back", {1, 8, 4, 2, 1}, {0, -1 / 16.0, -1 / 8.0, -3 / 16.0, -1 / 4.0}},
      {"half steps", {1, 3, 2, 6, 4}, {0, 1 / 32.0, 2 / 32.0, 3 / 32.0, 4 / 32.0}},
      {"1 then 3, then back", {1, 4, 1}, {0, 1 / 8.0, 0}},
      {"1 and 3 cancel", {1, 5, 7}, {0, 0, 1 / 16.0}},
      {"no coil keeps the rotor", {2, 0, 0}, {1 / 16.0, 1 / 16.0, 1 / 16.0}},
  };
  for (const Case& c : cases) {
    // A fresh Motor for each case, so every sequence starts from shaft 0.
    Motor m;
    for (size_t k = 0; k < c.coils.size(); ++k)
      EXPECT_NEAR(m.Energise(c.coils[k]), c.shaft[k], 1e-12) << c.what << " step " << k;
  }
}

TEST(StepperMotor, FirstEvaluationAndDriversWithoutValues) {
  Motor m;
  // A coil whose driver has no value is off and reads 0.
  m.d[m.coils[1]].hasValue = 0;
  m.d[m.coils[1]].term[0].value = 5.0;
  StepperMotorPropagate(nullptr, m.d.ws.parts, m.d.ws.partCount, m.part);
  // The first evaluation gives the part a value even with no coil on, and input 1 reads 0 rather
  // than the driver's 5.
  EXPECT_EQ(m.d[m.part].hasValue, 1);
  EXPECT_EQ(m.d[m.part].term[1].value, 0.0);
  EXPECT_EQ(m.d[m.part].term[4].value, 0.0);
  EXPECT_EQ(m.d[m.part].state[0], 0.0);
}

TEST(StepperMotor, ShaftWrapsAtAThousandTurns) {
  const bool coil[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double shaft = 0.0;
  // 16000 full steps of 1/16 turn come to 1000 turns; each step energises the next coil in order.
  for (int k = 0; k < 16000; ++k) shaft = StepperMotorStep(shaft, coil[(k + 1) % 4], false);
  EXPECT_NEAR(shaft, 1000.0, 1e-6);
  // Landing on 1000 does not wrap, but one more step does: 1000 + 1/16 - 2000 ≈ -999.94. Stepping
  // back from -1000 likewise adds 2000.
  shaft = StepperMotorStep(shaft, coil[1], false);
  EXPECT_NEAR(shaft, 1000.0 + 1 / 16.0 - 2000.0, 1e-6);
  EXPECT_NEAR(StepperMotorStep(-1000.0, coil[3], false), -1000.0 - 1 / 16.0 + 2000.0, 1e-9);
}

TEST(StepperMotor, GeometryAndDrawing) {
  Motor m;
  m.d.Render(m.part);
  EXPECT_EQ(m.d[m.part].bodyRect.left, 220);
  EXPECT_EQ(m.d[m.part].bodyRect.bottom, 300);
  EXPECT_EQ(m.d[m.part].pinRect[3].top, 250 + 11);
  EXPECT_EQ(m.d[m.part].pinRect[4].left, 360);
  EXPECT_EQ(StepperMotorHitTest(m.d.win(), m.part, PNT{250, 300}), 2);
  EXPECT_EQ(StepperMotorHitTest(m.d.win(), m.part, PNT{250, 200}), 0);
  XVT_IMAGE img = m.d.Render(m.part);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 300 + 40, 250 + 30)), Rgb(UnusedPartColor));
  xvt_image_destroy(img);
  for (int coil : {2, 4, 8, 1}) m.Energise(coil);  // a quarter turn: the rotor line points right
  img = m.d.Render(m.part);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 300 + 40, 250 + 30)), 0x00FFFFu);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 300 + 20, 250)), 0x000000u);
  EXPECT_EQ(Rgb(xvt_image_get_pixel(img, 300, 250 - 20)), 0xFFFFFFu);
  xvt_image_destroy(img);
}

TEST(StepperMotor, DialogDeletesOrCancels) {
  Motor m;
  xvt_test_script_dialog(STEPPERMOTOR_DIALOG_RESOURCE, XvtDlgScript().Key(K_ESC));
  // Esc leaves the part in place. Button 3 deletes it and returns 1, leaving only the four
  // sources.
  EXPECT_EQ(StepperMotorDialog(m.d.win(), m.part), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Stepper Motor");
  xvt_test_script_dialog(STEPPERMOTOR_DIALOG_RESOURCE, XvtDlgScript().Press(3));
  EXPECT_EQ(StepperMotorDialog(m.d.win(), m.part), 1);
  EXPECT_EQ(m.d.ws.partCount, 4);
}

TEST(StepperMotor, Golden) {
  Motor m;
  // Coil 1 and then coils 1 and 2 leave the rotor a half step, 1/32 turn, on for the golden image.
  m.Energise(1);
  m.Energise(3);
  std::string why;
  EXPECT_TRUE(m.d.MatchesGolden(m.part, "stepper_motor", &why)) << why;
}
