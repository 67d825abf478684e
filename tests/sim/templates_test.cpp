/*
 * Tests the gate, signal light, elevator, water beaker and global position templates. Each test
 * places the part, drives its input pins from constant parts and steps the simulation with Tick.
 * It then checks state slots and output pins after a known number of ticks, which pins step sizes,
 * limits and lamp colours to exact values. The beaker's heat model is checked against the same
 * equations run in Python. ElevatorTest wires five constants to the elevator's five inputs and
 * starts running before each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sim/sim_fixture.h"
#include "sim/sim_parts.h"
#include "testsupport/python_oracle.h"
#include "toolkit/xvt_test.h"

using simtest::SimTest;

namespace {

// ---- Gate Template ----------------------------------------------------------------------

TEST_F(SimTest, GateArmRisesByFixedStepsPerTick) {
  const int g = Place(SIM_GATE_TEMPLATE, 300, 300);
  const int raise = ConstantAt(5.0, 60, 60);
  Wire(raise, 0, g, 0);
  Run();
  Tick(0.5);                  // the step does not depend on dt
  // One tick moves the arm 0.02 whatever dt is, so the 0.5 s tick and the later 0.01 s ticks step
  // alike.
  EXPECT_NEAR(P(g).state[GATE_ARM_ANGLE], 0.02, 1e-12);
  EXPECT_EQ(Out(g, 3), 0.0);
  int upAt = 0;
  // The counter starts at 2 because the first tick already ran; output 2 first reads 5.0 on tick
  // 70, when the arm has risen 70 × 0.02 = 1.4.
  for (int k = 2; k <= 200 && !upAt; ++k) {
    Tick(0.01);
    if (Out(g, 2) == 5.0) upAt = k;
  }
  EXPECT_EQ(upAt, 70);
  // At 0.02 per tick, 270 ticks would give 5.4, so the arm must have stopped at the upper limit
  // 2.4.
  Tick(0.01, 200);
  EXPECT_DOUBLE_EQ(P(g).state[GATE_ARM_ANGLE], 2.4);
}

TEST_F(SimTest, GateRaiseAndLowerTogetherAndTheLowerLimit) {
  const int g = Place(SIM_GATE_TEMPLATE, 300, 300);
  const int raise = ConstantAt(5.0, 60, 60);
  const int lower = ConstantAt(5.0, 60, 140);
  Wire(raise, 0, g, 0);
  Wire(lower, 0, g, 1);
  Run();
  // With raise and lower both high the arm stays at 0; lowering alone for 50 ticks ends at the
  // lower limit -0.6, where output 3 goes high.
  Tick(0.1, 10);
  EXPECT_NEAR(P(g).state[GATE_ARM_ANGLE], 0.0, 1e-12);
  SetConstant(raise, 0.0);
  Tick(0.1, 50);
  EXPECT_DOUBLE_EQ(P(g).state[GATE_ARM_ANGLE], -0.6);
  EXPECT_EQ(Out(g, 3), 5.0);
}

TEST_F(SimTest, GateWithoutInputsNeverMovesAndCreateIsRefusedBesideATemplate) {
  const int g = Place(SIM_GATE_TEMPLATE, 300, 300);
  Run();
  Tick(0.1, 5);
  // With no inputs wired, the arm stays at 0 and the gate never gets a value.
  EXPECT_EQ(P(g).state[GATE_ARM_ANGLE], 0.0);
  EXPECT_EQ(P(g).hasValue, 0);
  xvt_test_clear_messages();
  // A gate template is already in the window, so placing the signal light template returns -1 and
  // shows the message.
  EXPECT_EQ(Place(SIM_TRAFFIC_TEMPLATE, 300, 600), -1);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "You can only have one Template per window.");
  EXPECT_GE(Place(SIM_ELEVATOR, 600, 300), 0);  // stand-alone templates are not counted
}

TEST_F(SimTest, GateLampColours) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double up, down;
    COLOR c;
  } cases[] = {{5, 0, 0x0200FF00}, {0, 5, 0x01FF0000}, {5, 5, 0x0200FF00}, {0, 0, 0x06FFFF00}, {nan, nan, 0x06FFFF00}};
  for (const Case& c : cases) EXPECT_EQ(GateStateColor(c.up, c.down), c.c);
}

// ---- Signal Light Template ----------------------------------------------------------

TEST_F(SimTest, SignalLampsFollowStopAndCaution) {
  const int s = Place(SIM_TRAFFIC_TEMPLATE, 300, 300);
  const int stop = ConstantAt(0.0, 40, 40);
  const int caution = ConstantAt(0.0, 40, 100);
  Wire(stop, 0, s, 0);
  Wire(caution, 0, s, 1);
  Run();
  struct Case {
    double stop, caution;
    COLOR lamp;
  } cases[] = {{0, 0, 0x0200FF00}, {5, 0, 0x01FF0000}, {0, 5, 0x06FFFF00}, {5, 5, 0x01FF0000}};
  for (const Case& c : cases) {
    SetConstant(stop, c.stop);
    SetConstant(caution, c.caution);
    EXPECT_EQ(SignalLampColor(P(s), 0), c.lamp) << c.stop << " " << c.caution;
  }
  SetConstant(stop, 0.0);
  // Going from 0 to 3.0 is taken over by the pin, but 4.0 after 3.0 is not, so term[0] keeps 3.0.
  SetConstant(stop, 3.0);
  SetConstant(stop, 4.0);  // same level: not taken over
  EXPECT_EQ(P(s).term[0].value, 3.0);
}

TEST_F(SimTest, SignalSensorBoxesToggleInRunMode) {
  const int s = Place(SIM_TRAFFIC_TEMPLATE, 300, 300);
  const int stop = ConstantAt(0.0, 40, 40);
  Wire(stop, 0, s, 0);
  Run();
  // Layout runs first so pinRect holds the rectangles the sensor box point is derived from.
  SignalLightTemplateLayout(win, s);
  const RCT& pin = P(s).pinRect[8];
  // The point takes pin 8's bottom minus 6 as x and its left minus 40 as y; there the hit test
  // gives 1, on the body centre 2, and each mouse-down flips output 8 between 5.0 and 0.0.
  const PNT box{pin.bottom - 6, pin.left - 40};
  EXPECT_EQ(SignalLightTemplateHitTest(win, s, box), 1);
  SignalLightTemplateMouseDown(win, s, box);
  EXPECT_EQ(Out(s, 8), 5.0);
  SignalLightTemplateMouseDown(win, s, box);
  EXPECT_EQ(Out(s, 8), 0.0);
  EXPECT_EQ(SignalLightTemplateHitTest(win, s, PNT{300, 300}), 2);
}

// ---- Elevator ---------------------------------------------------------------------------

class ElevatorTest : public SimTest {
 protected:
  // Inputs 0 to 4 are fed by constants 60 pixels apart, all at 0, and Run is called so each test
  // starts in run mode.
  void SetUp() override {
    SimTest::SetUp();
    e = Place(SIM_ELEVATOR, 400, 300);
    for (int k = 0; k < 5; ++k) {
      in[k] = ConstantAt(0.0, 40, 40 + 60 * k);
      Wire(in[k], 0, e, k);
    }
    Run();
  }
  // Returns the lowest of pins 5 to 9 that reads 5.0, or -1 if none does.
  int Position() const {
    for (int k = 5; k <= 9; ++k)
      if (ws.parts[e].term[k].value == 5.0) return k;
    return -1;
  }
  int e = -1;
  int in[5] = {};
};

TEST_F(ElevatorTest, SinksWithoutCommand) {
  // Starting at 0.5 with no command, two 0.25 s ticks take the car from pin 8 to pin 9, and 20
  // further seconds leave it resting at -15.
  P(e).state[ELEVATOR_CAR_POSITION] = 0.5;
  Tick(0.25);
  EXPECT_EQ(Position(), 8);  // at 1st floor
  Tick(0.25);
  EXPECT_EQ(Position(), 9);  // below
  Tick(1.0, 20);
  EXPECT_EQ(P(e).state[ELEVATOR_CAR_POSITION], -15.0);
  // With inputs 3 and 4 both high the car sinks as with no command: from 10.0 one 0.5 s tick gives
  // 9.5, one unit per second.
  SetConstant(in[3], 5.0);
  SetConstant(in[4], 5.0);  // both: like neither
  P(e).state[ELEVATOR_CAR_POSITION] = 10.0;
  Tick(0.5);
  EXPECT_DOUBLE_EQ(P(e).state[ELEVATOR_CAR_POSITION], 9.5);
}

TEST_F(ElevatorTest, BrakesAtTheSecondFloorStopWithinAPixel) {
  // Input 3 drives the car until pin 6 reads high, giving up after 1000 ticks; input 2 then brakes
  // it, and 50 ticks later it rests between 60 and 61.
  SetConstant(in[3], 5.0);
  int ticks = 0;
  while (Position() != 6 && ticks < 1000) {
    Tick(0.01);
    ++ticks;
  }
  ASSERT_EQ(Position(), 6);
  SetConstant(in[2], 5.0);
  Tick(0.01, 50);
  EXPECT_GT(P(e).state[ELEVATOR_CAR_POSITION], 60.0);
  EXPECT_LE(P(e).state[ELEVATOR_CAR_POSITION], 61.0);
}

TEST_F(ElevatorTest, DoorsOpenAndCloseFully) {
  // Output 11 is 0 before any tick and 5.0 after one. With input 1 high, four 1/3 s ticks bring
  // the lower door to 20; after input 1 drops, one second brings it to 10 and another second makes
  // outputs 10 and 11 both read 5.0.
  EXPECT_EQ(Out(e, 11), 0.0);  // no tick yet
  Tick(0.01);
  EXPECT_EQ(Out(e, 11), 5.0);
  SetConstant(in[1], 5.0);
  Tick(1.0 / 3.0, 4);
  EXPECT_DOUBLE_EQ(P(e).state[ELEVATOR_LOWER_DOOR], 20.0);
  EXPECT_EQ(Out(e, 11), 0.0);
  SetConstant(in[1], 0.0);
  Tick(1.0);
  EXPECT_DOUBLE_EQ(P(e).state[ELEVATOR_LOWER_DOOR], 10.0);
  EXPECT_EQ(Out(e, 11), 0.0);
  Tick(1.0);
  EXPECT_EQ(Out(e, 11), 5.0);
  EXPECT_EQ(Out(e, 10), 5.0);
}

// ---- Water Beaker -------------------------------------------------------------------------

TEST_F(SimTest, BeakerHeatModelAgainstTheEquations) {
  const int b = Place(SIM_BEAKER, 400, 300);
  const int ice = ConstantAt(0.0, 40, 40);
  const int heat = ConstantAt(15.0, 40, 300);
  Wire(ice, 0, b, 0);
  Wire(heat, 0, b, 1);
  Run();
  // Before any tick the water output reads the room temperature of 25.
  EXPECT_EQ(Out(b, 2), 25.0);
  const int steps = 300;
  Tick(0.1, steps);
  // Ice input 0 for 300 ticks and then 5 for 300 more; in the Python model a drop above 2 with no
  // ice left sets the ice to 100.
  SetConstant(ice, 5.0);
  Tick(0.1, steps);
  // The script runs the same 600 steps of 0.1 s and prints ice, coil, plate and water, and each of
  // the four must match within 1e-9.
  const std::vector<double> want = vxtest::PythonNumbers(
      "ice,coil,plate,w=0.0,25.0,25.0,25.0\n"
      "def step(drop,h,dt=0.1):\n"
      "  global ice,coil,plate,w\n"
      "  if ice>0:\n"
      "    ice+=5e-05*(0-w)**3*dt\n"
      "    if ice<0: ice=0.0\n"
      "  if drop>2 and ice==0: ice=100.0\n"
      "  coil+=dt*20*h; coil+=1e-06*(25-coil)**3*dt\n"
      "  plate+=(1e-06*(coil-plate)**3+1e-05*(25-plate)**3)*dt\n"
      "  w+=(1e-06*(plate-w)**3+8e-06*(25-w)**3+5e-08*(0-w)**3*ice)*dt\n"
      "for k in range(300): step(0,10)\n"
      "for k in range(300): step(5,10)\n"
      "print(repr(ice),repr(coil),repr(plate),repr(w))\n");
  ASSERT_EQ(want.size(), 4u);
  EXPECT_NEAR(P(b).state[BEAKER_ICE], want[0], 1e-9);
  EXPECT_NEAR(P(b).state[BEAKER_COIL], want[1], 1e-9);
  EXPECT_NEAR(P(b).state[BEAKER_PLATE], want[2], 1e-9);
  EXPECT_NEAR(Out(b, 2), want[3], 1e-9);
  Run();  // the reset brings back room temperature
  EXPECT_EQ(P(b).state[BEAKER_COIL], 25.0);
  EXPECT_EQ(Out(b, 2), 25.0);
}

TEST_F(SimTest, BeakerGaugeAndIceSize) {
  const int b = Place(SIM_BEAKER, 400, 300);
  const int heat = ConstantAt(0.0, 40, 300);
  Wire(heat, 0, b, 1);
  Run();
  struct Case {
    double volts;
    int cells;
  } cases[] = {{-3, 0}, {1.2, 0}, {1.25, 1}, {6.25, 3}, {8.74, 3}, {8.75, 4}, {15, 4}};
  for (const Case& c : cases) {
    SetConstant(heat, c.volts);
    EXPECT_EQ(WaterBeakerHeaterLevel(ws.parts, b), c.cells) << c.volts;
  }
  struct IceCase {
    double ice;
    int half;
  } ices[] = {{100, 30}, {50, 15}, {3.34, 1}, {3.3, 0}, {0, 0}};
  for (const IceCase& c : ices) {
    P(b).state[BEAKER_ICE] = c.ice;
    EXPECT_EQ(WaterBeakerIceSize(P(b)), c.half) << c.ice;
  }
}

// ---- Global Position -------------------------------------------------------------------

TEST_F(SimTest, GlobalPositionReadsTheTemplateRecord) {
  // Without a template the part reports none found; once a gate template records position (5000,
  // 4000) and direction π/2, the outputs read 0, 1000 and -π/2 rather than the stored values.
  const int gps = Place(SIM_GLOBAL_POSITION, 100, 100);
  Run();
  Tick(0.1);
  EXPECT_EQ(P(gps).state[GPS_TEMPLATE_FOUND], 0.0);
  const int g = Place(SIM_GATE_TEMPLATE, 400, 300);
  P(g).state[SIM_ICON_X] = 5000;
  P(g).state[SIM_ICON_Y] = 4000;
  P(g).state[SIM_ICON_DIRECTION] = M_PI / 2;
  Tick(0.1);
  EXPECT_EQ(P(gps).state[GPS_TEMPLATE_FOUND], 1.0);
  EXPECT_EQ(Out(gps, 0), 0.0);
  EXPECT_EQ(Out(gps, 1), 1000.0);
  EXPECT_DOUBLE_EQ(Out(gps, 2), -M_PI / 2);
}

}  // namespace
