// The analog car: steering and the speed model, the template's test bench,
// the sensor values of hand-placed scenes, and icons driving over ticks.
#include <gtest/gtest.h>

#include <cmath>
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

// This is pi to 14 decimals, which the 1e-9 tolerances on headings allow for.
constexpr double kPi = 3.14159265358979;

// A template part is returned by value, so each model test drives its own copy without a
// workspace.
Part Blank() { return BlankTemplate(SIM_ANALOG_CAR_TEMPLATE); }

TEST(AnalogCarModel, SteeringAndSpeedAgainstTheEquations) {
  // 0.5235987755832 is pi/6. A turn of 1.0 gives a quarter of it, and -4.5 is held at -pi/6.
  EXPECT_NEAR(AnalogCarSteering(1.0), 0.5235987755832 / 4, 1e-12);
  EXPECT_NEAR(AnalogCarSteering(-4.5), -0.5235987755832, 1e-12);
  // Full power from rest for 10 s, then brakes 2 for 3 s, then reverse power
  // for 5 s, on a road with limit 30 and off every road.
  for (bool onRoad : {true, false}) {
    Part p = Blank();
    std::string got;
    for (int k = 0; k < 360; ++k) {
      // Power is terminal 2 and brakes terminal 1. There are 360 steps of 0.05 s, and every 20th
      // step is sampled, giving 18 speeds.
      p.term[2].value = k < 200 ? 5.0 : (k < 260 ? 0.0 : -5.0);
      p.term[1].value = k >= 200 && k < 260 ? 2.0 : 0.0;
      AnalogCarMove(p, 0.05, onRoad, 30.0, false, 10000, 10000);
      if (k % 20 == 19) got += std::to_string(p.state[CAR_SPEED]) + " ";
    }
    // Off road, acceleration, deceleration and top speed drop from 0.3, 0.1 and 30 to 0.15, 0.07
    // and 25. The drag kk pulls the speed toward 0 without crossing it: with B = 2 and dt = 0.05
    // it is (9 + 0.5) * 0.05 = 0.475.
    const std::vector<double> want = vxtest::PythonNumbers(std::string(R"(
on = )") + (onRoad ? "True" : "False") + R"(
acc, dec, top = (0.3, 0.1, 30.0) if on else (0.15, 0.07, 25.0)
v, dt, out = 0.0, 0.05, []
for k in range(360):
    P = 5.0 if k < 200 else (0.0 if k < 260 else -5.0)
    B = 2.0 if 200 <= k < 260 else 0.0
    kk = (B * 90.0 * dt + 10.0 * dt) * dt
    if v > 0: v = max(0.0, v - kk)
    elif v < 0: v = min(0.0, v + kk)
    if P > 0:
        t = min(P / 5 * top, top)
        if v < t: v += (t - v) * acc * dt
    if P < 0:
        t = max(P / 5 * 25.0, -25.0)
        if t < v: v -= (v - t) * dec * dt
    if k % 20 == 19: out.append(v)
print(*['%.6f' % x for x in out])
)");
    ASSERT_EQ(want.size(), 18u);
    std::string expected;
    // Both sides go through std::to_string, so the speeds are compared at six decimals.
    for (double v : want) expected += std::to_string(v) + " ";
    EXPECT_EQ(got, expected) << (onRoad ? "on road" : "off road");
  }
  // Below 2 px/s the car does not turn.
  Part p = Blank();
  // The speed of 1.5 is below 2, so the heading held in setting stays 0.
  p.state[CAR_SPEED] = 1.5;
  p.state[CAR_STEER_ANGLE] = 0.5;
  AnalogCarMove(p, 0.1, true, 65.0, false, 10000, 10000);
  EXPECT_EQ(p.setting, 0.0);
}

// Brakes above the power hold a standing car at any time step; brakes below
// it let the power start the car, forward or in reverse.
TEST(AnalogCarModel, BrakesAbovePowerHoldAStandingCar) {
  struct Case { double brakes, power; bool moves; } cases[] = {
      {5.5, 3.0, false}, {3.5, -3.0, false}, {0.5, 0.0, false}, {2.0, 3.0, true}, {1.0, -3.0, true}, {0.0, 5.0, true},
  };
  for (const Case& c : cases)
    for (double dt : {0.01, 0.05, 0.1, 0.5}) {
      Part p = Blank();
      p.term[1].value = c.brakes;
      p.term[2].value = c.power;
      // The car starts at (1000, 1000), far from any edge. After 20 moves both its speed and its
      // position must agree on whether it moved.
      p.state[CAR_X] = p.state[CAR_Y] = 1000.0;
      for (int k = 0; k < 20; ++k) AnalogCarMove(p, dt, true, 55.0, true, 10000, 10000);
      EXPECT_EQ(p.state[CAR_SPEED] != 0.0, c.moves) << c.brakes << " " << c.power << " dt " << dt;
      EXPECT_EQ(p.state[CAR_X] != 1000.0 || p.state[CAR_Y] != 1000.0, c.moves) << c.brakes << " " << c.power << " dt " << dt;
    }
}

TEST_F(CarTest, AnalogTemplateBench) {
  const int t = Place(SIM_ANALOG_CAR_TEMPLATE, 400, 400);
  ASSERT_GE(t, 0);
  Run();
  // With nothing wired, ticking leaves the template without a value.
  Tick(0.1, 3);
  EXPECT_EQ(P(t).hasValue, 0);
  const int turn = ConstantAt(7.0, 40, 40);
  const int power = ConstantAt(5.0, 40, 120);
  Wire(turn, 0, t, 0);
  Wire(power, 0, t, 2);
  Run();
  Tick(0.1, 10);
  // A turn of 7 exceeds the range and is held at pi/6.
  EXPECT_NEAR(P(t).state[CAR_STEER_ANGLE], 0.5235987755832, 1e-12);  // clamped at 5 units
  EXPECT_GT(Out(t, 8), 10.0);
  EXPECT_EQ(Out(t, 8), P(t).state[CAR_SPEED]);
  EXPECT_EQ(P(t).setting, 0.0);
  // Dragging the Road slider to its left end gives -5.
  const RCT road = AnalogCarTemplateSliderRect(400, 400, 0, 0);
  EXPECT_EQ(AnalogCarTemplateHitTest(win, t, PNT{road.top + 5, road.left - 2}), 1);
  AnalogCarTemplateMouse(win, t, PNT{road.top + 5, road.left - 2});
  EXPECT_EQ(P(t).held[7], -5.0);
  EXPECT_EQ(Out(t, 7), -5.0);
  const RCT stop = AnalogCarTemplateSliderRect(400, 400, 1, 0);
  // The bottom of the second slider puts 5 on output 3.
  AnalogCarTemplateMouse(win, t, PNT{stop.bottom - 1, stop.left + 5});
  EXPECT_EQ(Out(t, 3), 5.0);
  EXPECT_EQ(AnalogCarTemplateHitTest(win, t, PNT{400 + 80, 400 - 100}), 2);
}

TEST_F(CarTest, AnalogSensorValues) {
  struct Case {
    const char* what;
    int type;
    int ox, oy;
    double heading, speed;
    int pin;
    double value;
  } cases[] = {
      {"red light 45 px ahead", SIM_TRAFFIC_ICON, 0, -45, 0.0, 0.0, 3, 5.0},
      {"red light 100 px ahead", SIM_TRAFFIC_ICON, 0, -100, 0.0, 0.0, 3, 2.5},
      {"light 50 right and 20 ahead", SIM_TRAFFIC_ICON, 50, -20, 0.0, 0.0, 3, 0.0},
      {"gate down 50 px ahead, car east of it", SIM_GATE_ICON, -50, 0, 3 * kPi / 2, 0.0, 3, (1 - 40.0 / 110) * 5},
      {"gate not up: caution", SIM_GATE_ICON, -50, 0, 3 * kPi / 2, 0.0, 4, (1 - 40.0 / 110) * 5},
      {"barrier ahead", SIM_BARRIER, 0, -80, 0.0, 0.0, 5, (1 - 50.0 / 110) * 5},
      {"barrier beside", SIM_BARRIER, 80, 0, 0.0, 0.0, 5, 0.0},
      {"barrier beside while backing", SIM_BARRIER, 80, 0, 0.0, -3.0, 5, (1 - 50.0 / 110) * 5},
      {"car ahead", SIM_DIGITAL_CAR_ICON, 0, -80, 0.0, 0.0, 6, (1 - 50.0 / 110) * 5},
      {"car behind", SIM_ANALOG_CAR_ICON, 0, 80, 0.0, 0.0, 6, 0.0},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty workspace with one car at (1000, 1000) and the sensed object
    // at the given offset.
    FreeAll();
    const int car = Bare(SIM_ANALOG_CAR_ICON, 1000, 1000);
    P(car).setting = c.heading;
    P(car).state[CAR_SPEED] = c.speed;
    P(car).state[CAR_ROAD_INDEX] = -1.0;
    Sensed(c.type, 1000 + c.ox, 1000 + c.oy);
    Part t = Blank();
    // MarkCarsMoved runs before each AnalogCarSense. The sensed values land in t, and the car's
    // own held values must match them.
    car::MarkCarsMoved(ws.parts);
    AnalogCarSense(ws.parts, count(), car, t, 10000, 10000);
    // For example, a barrier 80 px ahead reads (1 - 50/110) * 5, about 2.73.
    EXPECT_NEAR(t.held[c.pin], c.value, 1e-9) << c.what;
    EXPECT_EQ(P(car).held[c.pin], t.held[c.pin]) << c.what;
  }
  // The canvas edge 90 px above a car heading north.
  FreeAll();
  const int car = Bare(SIM_ANALOG_CAR_ICON, 500, 150);
  Part t = Blank();
  AnalogCarSense(ws.parts, count(), car, t, 10000, 10000);
  // The edge 90 px above the car reads (1 - 90/110) * 5, about 0.91.
  EXPECT_NEAR(t.held[5], (1 - 90.0 / 110) * 5, 1e-9);
  EXPECT_EQ(CanvasEdgeDistance(10000, 10000, 9900, 5000, kPi / 2), 60);  // the right edge, head on
}

TEST_F(CarTest, AnalogRoadValueUsesTheNearestRoadsWidth) {
  // The sensors sit 41 px ahead at x 989 and 1012 (the turn rounds -12 to
  // -11); a narrow road along x = 978 is about 11 px from the left one.
  const int car = Bare(SIM_ANALOG_CAR_ICON, 1000, 1002);
  P(car).state[CAR_ROAD_INDEX] = -1.0;
  const int narrow = Road({{978, 600}, {978, 1000}});
  P(narrow).setting2 = 20;
  const PNT left{961, 989}, right{961, 1012};
  const double e0 = RoadDistance(ws.parts, narrow, left);
  EXPECT_NEAR(e0, 11.0, 0.5);
  EXPECT_GE(RoadDistance(ws.parts, narrow, right), 24.0);
  // With e0 about 11 this is 23 * -5 / 22, about -5.23.
  const double only = (12 + e0) * -5.0 / ((24 + 20) / 2.0);
  Part t = Blank();
  AnalogCarSense(ws.parts, count(), car, t, 10000, 10000);
  EXPECT_NEAR(t.held[7], only, 1e-9);
  // A wide road farther away, later in the array, does not lend its width.
  const int wide = Road({{1100, 600}, {1100, 1000}});
  P(wide).setting2 = 60;
  t = Blank();
  AnalogCarSense(ws.parts, count(), car, t, 10000, 10000);
  EXPECT_NEAR(t.held[7], only, 1e-9);
  // Both sensors near the centre line: the difference over D + W.
  P(narrow).x[0] = P(narrow).x[1] = 1000;
  const double b0 = RoadDistance(ws.parts, narrow, left), b1 = RoadDistance(ws.parts, narrow, right);
  t = Blank();
  AnalogCarSense(ws.parts, count(), car, t, 10000, 10000);
  EXPECT_NEAR(t.held[7], (b0 - b1) * 5.0 / (24 + 20), 1e-9);
  EXPECT_LT(t.held[7], 0.0);  // a little right of the centre line
}

using AnalogDrive = CarTest;

TEST_F(AnalogDrive, StraightRoadPositionsFollowTheEquations) {
  WriteHeld(SIM_ANALOG_CAR_TEMPLATE, "power.cct", {{2, 5.0}});
  // The Python model uses 40 as top speed, matching the 40.0 passed with this road.
  Road({{200, 2000}, {4000, 2000}}, 40.0);
  // A heading of pi/2 drives the car along +x, so only x changes. x is truncated to an int, as in
  // the model.
  const int c = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 300, 2000, kPi / 2);
  ASSERT_GE(c, 0);
  Run();
  std::string got;
  for (int k = 0; k < 100; ++k) {
    Tick(0.1);
    got += std::to_string(P(c).x[0]) + " ";
  }
  const std::vector<double> want = vxtest::PythonNumbers(R"(
import math
x, v, dt, out = 300.0, 0.0, 0.1, []
for k in range(100):
    kk = 10.0 * dt * dt
    if v > 0: v = max(0.0, v - kk)
    if v < 40.0: v += (40.0 - v) * 0.3 * dt
    x += math.sin(1.570796326794895) * dt * v
    out.append(int(x))
print(*out)
)");
  ASSERT_EQ(want.size(), 100u);
  std::string expected;
  for (double v : want) expected += std::to_string(static_cast<int>(v)) + " ";
  EXPECT_EQ(got, expected);
  EXPECT_EQ(P(c).y[0], 2000);
}

TEST_F(AnalogDrive, CrashIntoAnEnforcingBarrierHeadlessAndTheStatusLine) {
  WriteHeld(SIM_ANALOG_CAR_TEMPLATE, "power.cct", {{2, 5.0}});
  // The barrier is 300 px above the car, and choice 1 is what the test expects of a newly placed
  // one.
  const int b = Place(SIM_BARRIER, 2000, 1700);
  ASSERT_GE(b, 0);
  EXPECT_EQ(P(b).choice, 1);
  const int c = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 2000, 2000, 0.0);
  Run();
  bool crashed = false;
  for (int k = 0; k < 400 && !crashed; ++k) {
    // The parts are advanced with no window. The loop stops on the first step where x becomes 0.
    AdvanceParts(nullptr, &ws, ws.parts, ws.partCount, 0.05);
    crashed = P(c).x[0] == 0;
  }
  ASSERT_TRUE(crashed);
  AdvanceParts(nullptr, &ws, ws.parts, ws.partCount, 0.05);
  // The next step puts the car at (30, 50).
  EXPECT_EQ(P(c).x[0], 30);
  EXPECT_EQ(P(c).y[0], 50);
  Part* t = IconTemplate(AnalogCarIconFamily(), P(c));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->term[8].value, P(c).state[CAR_SPEED]);
  char line[400];
  AnalogCarIconDescribe(win, c, line, sizeof line);
  // Only the first 45 characters of the status line are compared.
  EXPECT_EQ(std::string(line).substr(0, 45), "1) power.cct turn: 0.0, brakes: 0.0, drive: 5");
}

TEST_F(AnalogDrive, PickerAndTurningByTheHandle) {
  FindIcons(AnalogCarIconFamily());
  xvt_test_clear_messages();
  // With no icons found, placing a car shows a message and adds nothing.
  EXPECT_EQ(Place(SIM_ANALOG_CAR_ICON, 100, 100), -1);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "First create an analog car icon by saving a circuit that contains an analog car template.");
  WriteHeld(SIM_ANALOG_CAR_TEMPLATE, "power.cct", {{2, 5.0}});
  FindIcons(AnalogCarIconFamily());
  xvt_test_script_dialog(kAnalogPicker, XvtDlgScript().Choose(5, 0).Press(1));
  const int c = Place(SIM_ANALOG_CAR_ICON, 300, 200);
  ASSERT_GE(c, 0);
  // 2.3561944901925 is 3pi/4.
  EXPECT_NEAR(P(c).setting, 2.3561944901925, 1e-12);
  EXPECT_EQ(AnalogCarIconHitTest(win, c, PNT{200 + 7, 300 + 7}), 1);
  // Dragging the handle to this point turns the car to 3pi/2.
  AnalogCarIconMouse(win, c, PNT{200, 100});
  EXPECT_NEAR(P(c).setting, 3 * kPi / 2, 1e-9);
}

}  // namespace
