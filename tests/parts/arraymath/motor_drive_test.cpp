// The Array Motor Drive: edges, ticks along a line and along a path, coil
// phases, ramps, pause, and its dialog.
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

// Input pin numbers of the motor drive, in pin order 0 to 11; the fixture wires pins 0 to 10 to
// sources, and the path array pin kArray is wired only by the tests that walk a path.
enum { kSetX, kSetY, kSetNow, kGoX, kGoY, kGoNow, kSpeed, kPause, kRestart, kLegIn, kSetLegNow, kArray };
// Output pin numbers: each axis has position, speed and a first coil pin, with the X coils on pins
// 14 to 17; kLeg is 24 and kDone is 25.
enum { kXPos = 12, kXSpeed, kXCoil, kYPos = 18, kYSpeed, kYCoil, kLeg = 24, kDone };

// A desk holding one motor drive with every input but the path array driven by a zero source, so
// any input can be set through In and the part runs without a path.
struct MotorDesk : MathDesk {
  int m = -1;
  MotorDesk() {
    m = Place(ARRAYMOTORDRIVE_TYPE);
    for (int pin = 0; pin < 11; ++pin) Wire(m, pin, AddSource(0.0));
    ws.parts[m].shorts[3] = ws.parts[m].shorts[4] = 1;  // one step per unit
  }
  Part& motor() { return ws.parts[m]; }
  void In(int pin, double v) { Set(m, pin, v); }
  // High then low with a Run after each, so every call gives one rising edge and leaves the pin
  // low for the next; 5.0 is used because a level of exactly 2.0 counts as low in these tests.
  void Pulse(int pin) {
    In(pin, 5.0);
    Run(m);
    In(pin, 0.0);
    Run(m);
  }
  // Each call advances every part of the workspace by dt, so a count of n is n separate time
  // steps, not one step of n times dt.
  void Tick(double dt, int n = 1) {
    for (int k = 0; k < n; ++k) AdvanceParts(win(), &ws, ws.parts, ws.partCount, dt);
  }
  std::vector<double> XCoils() { return {motor().term[14].value, motor().term[15].value, motor().term[16].value, motor().term[17].value}; }
};

// Going from (0, 0) to (400, 100) takes 400 ticks: X, the longer axis, steps 1 per tick and Y
// moves 100 / 400 = 0.25 per tick, so both arrive on the same tick.
TEST(ArrayMotorDrive, MovesInAStraightLineOneStepPerTickAtMost) {
  MotorDesk d;
  d.In(kGoX, 400);
  d.In(kGoY, 100);
  d.In(kSpeed, 100);
  d.Pulse(kGoNow);
  EXPECT_EQ(d.motor().term[kDone].value, 5.0 * 0);  // not there yet
  d.Tick(0.05);
  EXPECT_DOUBLE_EQ(d.motor().term[kXPos].value, 1.0);
  EXPECT_DOUBLE_EQ(d.motor().term[kYPos].value, 0.25);
  EXPECT_DOUBLE_EQ(d.motor().term[kXSpeed].value, 1.0);
  EXPECT_DOUBLE_EQ(d.motor().term[kYSpeed].value, 0.25);
  d.Tick(0.05, 399);
  EXPECT_DOUBLE_EQ(d.motor().term[kXPos].value, 400.0);
  EXPECT_DOUBLE_EQ(d.motor().term[kYPos].value, 100.0);
  // Done is checked only after the part has been run again.
  d.Run(d.m);
  EXPECT_EQ(d.motor().term[kDone].value, 5.0);
  // Pause at 5.0 holds; at exactly 2.0 it does not.
  d.In(kGoX, 390);
  d.Pulse(kGoNow);
  d.In(kPause, 5.0);
  d.Tick(0.05);
  EXPECT_DOUBLE_EQ(d.motor().term[kXPos].value, 400.0);
  d.In(kPause, 2.0);
  d.Tick(0.05);
  EXPECT_DOUBLE_EQ(d.motor().term[kXPos].value, 399.0);
}

TEST(ArrayMotorDrive, CoilsRunThroughThePhases) {
  MotorDesk d;
  d.In(kGoX, 4);
  d.In(kSpeed, 100);
  d.Pulse(kGoNow);
  // Each step moves the pair of energised coils over by one, so the fifth entry, at position 4,
  // repeats the first.
  const std::vector<std::vector<double>> forward = {{5, 5, 0, 0}, {0, 5, 5, 0}, {0, 0, 5, 5}, {5, 0, 0, 5}, {5, 5, 0, 0}};
  EXPECT_EQ(d.XCoils(), forward[0]);
  for (int k = 1; k <= 4; ++k) {
    d.Tick(0.05);
    EXPECT_EQ(d.XCoils(), forward[k]) << k;
  }
  // A position of -0.5 is phase 3.
  d.In(kSetX, -0.5);
  d.Pulse(kSetNow);
  EXPECT_EQ(d.XCoils(), forward[3]);
  // Field 81 of the dialog sets this same short, saved under the SEQUENCE key.
  d.motor().shorts[2] = 1;  // Dual Reverse
  d.Run(d.m);
  EXPECT_EQ(d.XCoils(), (std::vector<double>{0, 5, 5, 0}));
}

TEST(ArrayMotorDrive, WalksThePathLegsAndEndsWithDone) {
  MotorDesk d;
  // A path of three points, (2, 0), (2, 3), (0, 3); the loop records each new leg number and stops
  // once Done is 5.0.
  d.Wire(d.m, kArray, d.AddSource(MathDesk::Make({3}, {{2, 2, 0}, {0, 3, 3}})));
  d.In(kSpeed, 100);
  d.Pulse(kRestart);
  EXPECT_EQ(d.motor().term[kLeg].value, 0.0);
  std::vector<double> legs;
  for (int t = 0; t < 40 && d.motor().term[kDone].value != 5.0; ++t) {
    d.Tick(0.05);
    if (legs.empty() || legs.back() != d.motor().term[kLeg].value) legs.push_back(d.motor().term[kLeg].value);
  }
  EXPECT_EQ(legs, (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(d.motor().term[kDone].value, 5.0);
  EXPECT_DOUBLE_EQ(d.motor().term[kXPos].value, 0.0);
  EXPECT_DOUBLE_EQ(d.motor().term[kYPos].value, 3.0);
  // A Go To Now edge ends the path: after arrival no further leg.
  d.Pulse(kRestart);
  d.In(kGoX, 1);
  d.In(kGoY, 1);
  d.Pulse(kGoNow);
  d.Tick(0.05, 10);
  EXPECT_EQ(d.motor().term[kDone].value, 5.0);
  EXPECT_DOUBLE_EQ(d.motor().term[kXPos].value, 1.0);
}

TEST(ArrayMotorDrive, RampsStartSlowAndLinearRampingNeverStalls) {
  MotorDesk d;
  std::vector<double> far(1, 100.0), zero(1, 0.0);
  d.Wire(d.m, kArray, d.AddSource(MathDesk::Make({1}, {far, zero})));
  // With a distant single point the first tick runs at the ramp minimum, 0.1 of the speed of 100
  // steps per second times 0.05 s.
  d.motor().choice2 = 1;  // Ramp Each Leg, size 10, minimum 0.1
  d.In(kSpeed, 100);
  d.Pulse(kRestart);
  d.Tick(0.05);
  EXPECT_NEAR(d.motor().term[kXSpeed].value, 0.1, 1e-12);
  // Linear Ramping down a leg: the factor never drops below 0.01, so the
  // axis keeps moving towards its target and arrives.
  d.motor().choice2 = 2;
  d.motor().shorts[1] = 3;
  d.Pulse(kRestart);
  double last = d.motor().term[kXPos].value;
  for (int t = 0; t < 3000 && d.motor().term[kDone].value != 5.0; ++t) {
    d.Tick(0.05);
    EXPECT_GE(d.motor().term[kXPos].value, last);
    EXPECT_GE(d.motor().term[kXSpeed].value, 0.0);
    last = d.motor().term[kXPos].value;
  }
  EXPECT_EQ(d.motor().term[kDone].value, 5.0);
}

TEST(ArrayMotorDrive, DialogClampsAndWritesItsKeys) {
  MotorDesk d;
  xvt_test_script_dialog(5057, XvtDlgScript()
                                   .Choose(51, 2)
                                   .Text(61, "-4")
                                   .Text(71, "1.5")
                                   .Choose(81, 1)
                                   .Text(91, "200")
                                   .Text(101, "70000")
                                   .Key(K_ENTER));
  EXPECT_NE(ArrayMotorDriveDialog(d.win(), d.m), 0);
  EXPECT_EQ(d.motor().choice2, 2);
  // Out-of-range entries are clamped: -4 becomes 0, 1.5 becomes 1.0, and 70000 becomes 32767, the
  // largest short.
  EXPECT_EQ(d.motor().shorts[1], 0);
  EXPECT_EQ(d.motor().doubles[4], 1.0);
  EXPECT_EQ(d.motor().shorts[2], 1);
  EXPECT_EQ(d.motor().shorts[3], 200);
  EXPECT_EQ(d.motor().shorts[4], 32767);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAY_MOTORDRIVE_RAMPMODE = 2"));
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAY_MOTORDRIVE_RAMPSIZE = 0"));
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAY_MOTORDRIVE_SEQUENCE = 1"));
  // The two per-unit step counts (fields 91 and 101) are stored in the part but written to no
  // settings key.
  EXPECT_EQ(saved.find("SCALE"), std::string::npos);
}

}  // namespace
