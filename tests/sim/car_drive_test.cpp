// What the digital and the analog car do alike: each, driven by its
// follower circuit, keeps to a curved road and waits before a red light at
// its end.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/car_fixture.h"
#include "sim/road.h"

namespace {

using cartest::CarTest;

constexpr double kPi = 3.14159265358979;

TEST_F(CarTest, BothCarsFollowACurvedRoadAndStopAtRed) {
  struct Case {
    const char* what;
    int type;
    int ticks;
    double farthest;  // from the light when waiting
    bool standsStill;  // speed exactly 0, else below 1
    int stopPin;       // the template's Stop output
    double stopAbove;
  } cases[] = {
      {"digital", SIM_DIGITAL_CAR_ICON, 1200, 100.0, true, 7, 4.99},
      {"analog", SIM_ANALOG_CAR_ICON, 2400, 120.0, false, 3, 2.0},
  };
  for (const Case& c : cases) {
    FreeAll();
    if (c.type == SIM_DIGITAL_CAR_ICON)
      WriteDigitalFollower("follower.cct");
    else
      WriteAnalogFollower("follower.cct");
    WriteHeld(SIM_TRAFFIC_TEMPLATE, "all red.cct", {{0, 5.0}, {2, 5.0}, {4, 5.0}, {6, 5.0}});
    // An arc from west to south-east, the light at its end.
    const int road = Road({{300, 1000}, {800, 900}, {1300, 1000}, {1600, 1300}, {1900, 1600}}, 40.0);
    ASSERT_GE(PlaceIcon(SignalLightIconFamily(), 0, 1600, 1300), 0) << c.what;
    const int car = PlaceCar(c.type, 0, 320, 1000, kPi / 2 - 0.2);
    ASSERT_GE(car, 0) << c.what;
    Run();
    int offRoad = 0;
    for (int k = 0; k < c.ticks; ++k) {
      Tick(0.05);
      if (!RoadContainsPoint(ws.parts, road, PNT{P(car).y[0], P(car).x[0]})) ++offRoad;
    }
    EXPECT_EQ(offRoad, 0) << c.what;
    const Part& p = P(car);
    const double d = std::hypot(p.x[0] - 1600.0, p.y[0] - 1300.0);
    EXPECT_GT(d, 30.0) << c.what << " at " << p.x[0] << "," << p.y[0];
    EXPECT_LT(d, c.farthest) << c.what << " at " << p.x[0] << "," << p.y[0];
    if (c.standsStill)
      EXPECT_EQ(p.state[CAR_SPEED], 0.0) << c.what;
    else
      EXPECT_LT(std::fabs(p.state[CAR_SPEED]), 1.0) << c.what;
    EXPECT_GT(p.held[c.stopPin], c.stopAbove) << c.what;
  }
}

// A moving car's bounds keep its name label between paints, so that each
// move repaints where the label was and leaves no trail of it.
TEST_F(CarTest, MovingCarKeepsItsLabelInItsBounds) {
  WriteAnalogFollower("follower.cct");
  Road({{100, 400}, {2000, 400}}, 40.0);
  const int car = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 120, 400, kPi / 2);
  ASSERT_GE(car, 0);
  ASSERT_STRNE(P(car).name, "");
  Run();
  for (int k = 0; k < 40; ++k) {
    Tick(0.05);
    const RCT& b = P(car).boundsRect;
    ASSERT_GT(b.bottom, P(car).y[0] + 25 + 16) << "tick " << k;
  }
  EXPECT_GT(P(car).x[0], 130);
}

}  // namespace
