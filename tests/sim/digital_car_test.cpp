// The digital car: its speed and steering law, the template's test bench,
// the sensing of hand-placed scenes, and icons driving over ticks (roads,
// a red light, a closed gate, a crash, headless).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/dispatch.h"
#include "core/parts_array.h"
#include "sim/car.h"
#include "sim/car_fixture.h"
#include "sim/road.h"
#include "sim/sim_parts.h"
#include "testsupport/python_oracle.h"
#include "toolkit/xvt_test.h"

using cartest::CarTest;
using namespace cartest;

namespace {

constexpr double kPi = 3.14159265358979;

Part Blank() { return BlankTemplate(SIM_DIGITAL_CAR_TEMPLATE); }

// Speeds after one move from a start speed with the given commands.
TEST(DigitalCarModel, SpeedLaw) {
  struct Case {
    double start;
    bool forward, back, brakes, onRoad;
    double dt, limit, speed;
  } cases[] = {
      {0.0, true, false, false, true, 0.1, 55.0, 0.9},           // accelerates by 9 per second
      {54.9, true, false, false, true, 0.1, 55.0, 54.8},         // just above the limit: coasting
      {60.0, true, false, false, true, 0.1, 55.0, 60.0 + 0.9 - 1.0},   // pulled back by coasting
      {80.0, true, false, false, true, 0.1, 55.0, 80.0 + 0.9 - 4.0},   // more than 20 above: braking
      {10.0, true, false, true, true, 0.1, 55.0, 10.0 + 0.9 - 4.0},    // forward and brakes together
      {3.0, false, false, false, true, 0.5, 55.0, 0.0},          // coasting stops at 0
      {-3.0, false, false, false, true, 0.1, 55.0, -2.0},
      {0.0, false, true, false, true, 0.1, 55.0, -0.5},          // backward 5 per second
      {-50.0, false, true, false, true, 0.1, 55.0, -50.0 - 0.5 + 4.0},
      {0.0, true, false, false, false, 0.1, 55.0, 0.8},          // off road: 8 per second
      {30.0, true, false, false, false, 0.1, 55.0, 30.0 + 0.8 - 1.5},  // off-road limit 25, coasting 15
      {50.0, false, false, true, false, 0.1, 55.0, 50.0 - 3.5 - 3.5},  // off-road braking 35, twice
  };
  for (const Case& c : cases) {
    Part p = Blank();
    p.state[CAR_SPEED] = c.start;
    p.term[3].value = c.forward ? 5.0 : 0.0;
    p.term[4].value = c.back ? 5.0 : 0.0;
    p.term[2].value = c.brakes ? 5.0 : 0.0;
    DigitalCarMove(p, c.dt, c.onRoad, c.limit, false, 10000, 10000);
    EXPECT_NEAR(p.state[CAR_SPEED], c.speed, 1e-9) << c.start << " " << c.forward << c.back << c.brakes;
  }
}

TEST(DigitalCarModel, SteeringStepsAndTurning) {
  const double step = 0.1308996938958, back = 0.2617993877916, limit = 0.5235987755832;
  struct Case {
    double start;
    bool left, right;
    double end;
  } cases[] = {{0.0, true, false, -step},     {0.0, false, true, step},      {0.5, false, true, limit},
               {-0.5, true, false, -limit},   {0.4, false, false, 0.4 - back}, {0.2, true, true, 0.0},
               {-0.2, false, false, 0.0},     {0.0, false, false, 0.0}};
  for (const Case& c : cases) {
    double a = c.start;
    DigitalCarSteer(c.left, c.right, &a);
    EXPECT_NEAR(a, c.end, 1e-12) << c.start << c.left << c.right;
  }
  // Speed 1.5 does not turn; speed 20 turns by v / 25 x angle x dt and wraps.
  Part p = Blank();
  p.state[CAR_STEER_ANGLE] = -0.5;
  p.state[CAR_SPEED] = 1.5;
  p.term[3].value = 5.0;
  DigitalCarMove(p, 0.01, true, 55.0, false, 10000, 10000);
  EXPECT_EQ(p.setting, 0.0);
  p.state[CAR_SPEED] = 20.0;
  DigitalCarMove(p, 0.1, true, 55.0, false, 10000, 10000);
  EXPECT_NEAR(p.setting, 6.28318530718 - (20.0 + 0.9) / 25.0 * 0.5 * 0.1, 1e-9);
}

TEST(DigitalCarModel, MoveClampsToTheCanvasAndReportsPixels) {
  Part p = Blank();
  p.state[CAR_X] = p.state[CAR_LAST_PIXEL_X] = 40.0;
  p.state[CAR_Y] = p.state[CAR_LAST_PIXEL_Y] = 500.0;
  p.setting = 3 * kPi / 2;  // west
  p.state[CAR_SPEED] = 20.0;
  p.term[3].value = 5.0;
  car::Move m = DigitalCarMove(p, 1.0, true, 55.0, true, 10000, 10000);
  EXPECT_EQ(p.state[CAR_X], 30.0);
  EXPECT_EQ(p.state[CAR_SPEED], 0.0);
  EXPECT_EQ(m.dx, -10);
  EXPECT_EQ(p.x[0], 30);
  // No pixel move but new commands: reported as a move of one to the right.
  p.term[3].value = 0.0;
  m = DigitalCarMove(p, 0.01, true, 55.0, true, 10000, 10000);
  EXPECT_EQ(m.dx, 1);
  EXPECT_EQ(m.dy, 0);
}

// ---- Template test bench ---------------------------------------------------------------

TEST_F(CarTest, TemplateBenchRunsTheModelAndTheCheckBoxes) {
  const int t = Place(SIM_DIGITAL_CAR_TEMPLATE, 400, 300);
  ASSERT_GE(t, 0);
  Run();
  Tick(0.1, 3);
  EXPECT_EQ(P(t).hasValue, 0);  // nothing wired: neither ticks nor propagates
  const int f = ConstantAt(5.0, 40, 40);
  Wire(f, 0, t, 3);
  Run();
  Tick(0.1, 10);
  EXPECT_NEAR(P(t).state[CAR_SPEED], 9.0, 1e-9);
  EXPECT_EQ(P(t).setting, 0.0);
  EXPECT_EQ(Out(t, 11), 5.0);
  EXPECT_EQ(Out(t, 9), 0.0);
  // The Barrier box sits 70 px left of its pin; a second click clears it.
  const RCT& pin = P(t).pinRect[9];
  const PNT box{pin.bottom - 4, pin.left - 60};
  EXPECT_EQ(DigitalCarTemplateHitTest(win, t, box), 1);
  DigitalCarTemplateMouseDown(win, t, box);
  Tick(0.1);
  EXPECT_EQ(Out(t, 9), 5.0);
  DigitalCarTemplateMouseDown(win, t, box);
  Tick(0.1);
  EXPECT_EQ(Out(t, 9), 0.0);
  const RCT& last = P(t).pinRect[11];
  EXPECT_EQ(DigitalCarTemplateHitTest(win, t, PNT{last.bottom - 4, last.left - 60}), 2);
  // A second template is refused.
  xvt_test_clear_messages();
  EXPECT_EQ(Place(SIM_ANALOG_CAR_TEMPLATE, 900, 300), -1);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "You can only have one Template per window.");
}

// ---- Sensing of hand-placed scenes -----------------------------------------------------

TEST_F(CarTest, SensorGeometry) {
  const int c = Car(1000, 1000);
  DigitalSensorGeometry g;
  DigitalCarSense(ws.parts, count(), c, nullptr, &g, 10000, 10000);
  EXPECT_EQ(g.f, 10);
  EXPECT_EQ(g.fy, 980);  // front distance 20
  EXPECT_EQ(g.ry, 1025);
  EXPECT_EQ(g.scan.right - g.scan.left, 2 * 135);
  // The turn rounds half up toward zero: -12 becomes -11.
  EXPECT_EQ(g.sensors[0].h, 989);
  EXPECT_EQ(g.sensors[0].v, 981);
  EXPECT_EQ(g.sensors[1].h, 1012);
  P(c).state[CAR_SPEED] = 40.0;
  DigitalCarSense(ws.parts, count(), c, nullptr, &g, 10000, 10000);
  EXPECT_EQ(g.front.right - g.front.left, 80);
  EXPECT_EQ(g.fy, 950);
  EXPECT_EQ(g.scan.right - g.scan.left, 2 * 190);
  // Backing: the sensors look behind.
  P(c).state[CAR_SPEED] = -5.0;
  P(c).setting = kPi / 2;
  DigitalCarSense(ws.parts, count(), c, nullptr, &g, 10000, 10000);
  EXPECT_EQ(g.sensors[0].h, 1000 - 19);
}

TEST_F(CarTest, SensesRoadsLightsGatesBarriersEdgesAndCars) {
  struct Case {
    const char* what;
    int type;          // the other part (0: none)
    int ox, oy;        // its place relative to the car
    double speed;
    int pins;          // bit k: template pin k fires
  } cases[] = {
      {"road under the left sensor", SIM_ROAD, -20, -20, 0.0, 1 << 5},
      {"light ahead, south lamp red", SIM_TRAFFIC_ICON, 0, -55, 0.0, 1 << 7},
      {"light behind", SIM_TRAFFIC_ICON, 0, 55, 0.0, 0},
      {"gate ahead and down, car east of it", SIM_GATE_ICON, -50, 0, 0.0, 1 << 7 | 1 << 8},
      {"barrier ahead", SIM_BARRIER, 0, -45, 0.0, 1 << 9},
      {"barrier beside", SIM_BARRIER, 45, 0, 0.0, 0},
      {"barrier behind while backing", SIM_BARRIER, 0, 45, -5.0, 1 << 9},
      {"car ahead", SIM_DIGITAL_CAR_ICON, 0, -40, 0.0, 1 << 10},
      {"car behind", SIM_DIGITAL_CAR_ICON, 0, 40, 0.0, 0},
      {"car behind while backing", SIM_ANALOG_CAR_ICON, 0, 45, -5.0, 1 << 10},
  };
  for (const Case& c : cases) {
    FreeAll();
    const int car = Car(1000, 1000);
    P(car).setting = 0.0;
    if (c.type == SIM_GATE_ICON) P(car).setting = 3 * kPi / 2;  // heading west to the gate
    P(car).state[CAR_SPEED] = c.speed;
    P(car).state[CAR_ROAD_INDEX] = -1.0;
    const int o = Sensed(c.type, 1000 + c.ox, 1000 + c.oy);
    if (c.type == SIM_ROAD) {
      // A vertical road 34 px wide along x = 980: under the left sensor only.
      P(o).pointCount = 2;
      P(o).x[1] = 980;
      P(o).y[1] = 700;
      P(o).setting = 55;
      P(o).setting2 = 34;
    }
    Part t = Blank();
    car::MarkCarsMoved(ws.parts);
    DigitalCarSense(ws.parts, count(), car, &t, nullptr, 10000, 10000);
    for (int k = 5; k <= 10; ++k) {
      EXPECT_EQ(t.held[k], (c.pins >> k & 1) ? 5.0 : 0.0) << c.what << " pin " << k;
      EXPECT_EQ(P(car).held[k], t.held[k]) << c.what;
    }
  }
}

TEST_F(CarTest, CanvasEdgeAndTheCrashes) {
  // Near the top edge, heading up.
  int c = Car(500, 70);
  Part t = Blank();
  DigitalCarSense(ws.parts, count(), c, &t, nullptr, 10000, 10000);
  EXPECT_EQ(t.held[9], 5.0);
  // An enforcing barrier in reach sends the car to the corner.
  FreeAll();
  c = Car(1000, 1000);
  const int b = Bare(SIM_BARRIER, 1030, 1000);
  P(b).setting = 25;
  P(b).choice = 1;
  t = Blank();
  DigitalCarSense(ws.parts, count(), c, &t, nullptr, 10000, 10000);
  EXPECT_EQ(P(c).x[0], 0);
  EXPECT_NEAR(P(c).setting, 5.4977871437825, 1e-12);
  // A car entering a light it was not cleared for crashes; a cleared one passes.
  FreeAll();
  c = Car(1000, 1000);
  const int l = Bare(SIM_TRAFFIC_ICON, 1000, 980);
  t = Blank();
  t.state[CAR_SIGNAL_INDEX] = -1.0;
  DigitalCarSense(ws.parts, count(), c, &t, nullptr, 10000, 10000);
  EXPECT_EQ(P(c).x[0], 0);
  P(c).x[0] = P(c).state[CAR_X] = 1000;
  P(c).y[0] = P(c).state[CAR_Y] = 1000;
  t.state[CAR_SIGNAL_INDEX] = l;
  DigitalCarSense(ws.parts, count(), c, &t, nullptr, 10000, 10000);
  EXPECT_EQ(P(c).x[0], 1000);
}

// ---- Icons driving ----------------------------------------------------------------------

using DigitalDrive = CarTest;

TEST_F(DigitalDrive, FollowsAStraightRoadByTheMotionLaw) {
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "forward.cct", {{3, 5.0}});
  Road({{200, 1000}, {3000, 1000}}, 30.0);
  const int c = PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 300, 1000, kPi / 2);
  ASSERT_GE(c, 0);
  EXPECT_STREQ(P(c).name, "forward.cct");
  Run();
  std::string xs;
  for (int k = 0; k < 80; ++k) {
    Tick(0.1);
    xs += std::to_string(P(c).x[0]) + " ";
  }
  // The same law, written out in Python.
  const std::vector<double> want = vxtest::PythonNumbers(R"(
import math
x, v, out = 300.0, 0.0, []
for k in range(80):
    fwd = True
    if fwd: v += 9.0 * 0.1
    if not fwd and v > 0: v = max(0.0, v - 10.0 * 0.1)
    if v > 30.0: v -= (40.0 if v - 30.0 > 20.0 else 10.0) * 0.1
    x += math.sin(1.570796326794895) * 0.1 * v
    out.append(int(x))
print(*out)
)");
  ASSERT_EQ(want.size(), 80u);
  std::string ws_;
  for (double v : want) ws_ += std::to_string(static_cast<int>(v)) + " ";
  EXPECT_EQ(xs, ws_);
  EXPECT_EQ(P(c).y[0], 1000);
  EXPECT_EQ(P(c).state[CAR_ROAD_INDEX], 0.0);
  EXPECT_NEAR(P(c).state[CAR_SPEED], 30.0, 1.0);
}

TEST_F(DigitalDrive, StopsAtAClosedGateAndCrashesIntoAStandingCar) {
  WriteDigitalFollower("follower.cct");
  WriteHeld(SIM_GATE_TEMPLATE, "shut.cct", {{1, 5.0}});
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "parked.cct", {{2, 5.0}});
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "forward.cct", {{3, 5.0}});
  const int gate = PlaceIcon(GateIconFamily(), 0, 1000, 1000);
  ASSERT_GE(gate, 0);
  // From the east, driving west on a road through the gate.
  Road({{1500, 1000}, {500, 1000}});
  const int c = PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 1400, 1000, 3 * kPi / 2);
  Run();
  Tick(0.05, 400);
  EXPECT_GT(P(c).x[0], 1000 + 20);
  EXPECT_LT(P(c).x[0], 1000 + 90);
  EXPECT_EQ(P(c).state[CAR_SPEED], 0.0);
  // Elsewhere a car held at full throttle runs into a parked one: a
  // standing car's share is 0, so the moving car is sent to the corner.
  const int parked = PlaceCar(SIM_DIGITAL_CAR_ICON, 2, 3000, 3000, 0.0);
  const int driver = PlaceCar(SIM_DIGITAL_CAR_ICON, 1, 2800, 3005, kPi / 2);
  ASSERT_GE(parked, 0);
  ASSERT_GE(driver, 0);
  EXPECT_STREQ(P(parked).name, "parked.cct");
  Run();
  bool crashed = false;
  for (int k = 0; k < 600 && !crashed; ++k) {
    Tick(0.05);
    crashed = P(driver).x[0] < 100;
  }
  ASSERT_TRUE(crashed);
  Tick(0.05);
  EXPECT_EQ(P(driver).x[0], 30);
  EXPECT_EQ(P(driver).y[0], 50);
  EXPECT_NEAR(P(driver).setting, 5.4977871437825, 1e-12);
  EXPECT_EQ(P(parked).x[0], 3000);
}

TEST_F(DigitalDrive, RunsWithoutAWindowAndResetsItsSpeed) {
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "forward.cct", {{3, 5.0}});
  const int c = PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 2000, 2000, 0.0);
  Run();
  for (int k = 0; k < 20; ++k) AdvanceParts(nullptr, &ws, ws.parts, ws.partCount, 0.1);
  EXPECT_LT(P(c).y[0], 2000);
  EXPECT_GT(P(c).state[CAR_SPEED], 10.0);
  Part* t = IconTemplate(DigitalCarIconFamily(), P(c));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->state[SIM_ICON_X], P(c).x[0]);
  EXPECT_NEAR(t->state[SIM_ICON_DIRECTION], kPi / 2, 1e-9);
  const int y = P(c).y[0];
  Run();  // a reset stops the car where it stands
  EXPECT_EQ(P(c).state[CAR_SPEED], 0.0);
  EXPECT_EQ(P(c).y[0], y);
}

TEST_F(DigitalDrive, PickerTurningAndStatusLine) {
  FindIcons(DigitalCarIconFamily());
  xvt_test_clear_messages();
  EXPECT_EQ(Place(SIM_DIGITAL_CAR_ICON, 100, 100), -1);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "First create a digital car icon by saving a circuit that contains a digital car template.");
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "b.cct", {{3, 5.0}});
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "a.cct", {{3, 5.0}});
  FindIcons(DigitalCarIconFamily());
  EXPECT_EQ(IconListEntry(DigitalCarIconFamily(), 1), "1) b");
  xvt_test_script_dialog(kDigitalPicker, XvtDlgScript().Choose(5, 1).Press(1));
  const int c = Place(SIM_DIGITAL_CAR_ICON, 300, 200);
  P(c).state[CAR_X] = 300;
  P(c).state[CAR_Y] = 200;
  ASSERT_GE(c, 0);
  EXPECT_EQ(P(c).choice, 1);
  EXPECT_NEAR(P(c).setting, 2.3561944901925, 1e-12);
  EXPECT_EQ(P(c).terminalCount, 0);
  // The headlight is the handle; pressing west of the car turns it west.
  EXPECT_EQ(DigitalCarIconHitTest(win, c, PNT{200 + 7, 300 + 7}), 1);
  EXPECT_EQ(DigitalCarIconHitTest(win, c, PNT{200 - 10, 300 - 10}), 2);
  EXPECT_EQ(DigitalCarIconHitTest(win, c, PNT{200, 300 + 20}), 0);
  DigitalCarIconMouse(win, c, PNT{200, 100});
  EXPECT_NEAR(P(c).setting, 3 * kPi / 2, 1e-9);
  P(c).term[0].value = 5.0;
  P(c).term[2].value = 5.0;
  P(c).setting = 1.0;
  char line[400];
  DigitalCarIconDescribe(win, c, line, sizeof line);
  EXPECT_STREQ(line, "0) b.cct x: 300, y: 200, inputs: ( turn left apply brakes,), outputs: (), speed 0.0, turn 0, "
                     "direction 57");
}

}  // namespace
