// What the digital and the analog car do alike: each, driven by its
// follower circuit, keeps to a curved road and waits before a red light at
// its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "sim/car_fixture.h"
#include "sim/road.h"
#include "sim/sim_parts.h"
#include "support/terminals.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt.h"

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

// The car is small and its circuit's name long: the label shows the whole
// name, within the bounds, drawn and while driving.
TEST_F(CarTest, AnalogCarLabelShowsTheWholeName) {
  WriteAnalogFollower("Analog Car Follows Road.cct");
  Road({{100, 400}, {2000, 400}}, 40.0);
  const int car = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 120, 400, kPi / 2);
  ASSERT_GE(car, 0);
  const int whole = xvt_dwin_get_text_width(win, P(car).name, -1);
  AnalogCarIconDraw(win, car, nullptr);
  EXPECT_GE(P(car).boundsRect.right - P(car).boundsRect.left, whole);
  Run();
  Tick(0.05);
  EXPECT_EQ(PendingPartNameLabel().count, static_cast<int>(std::strlen(P(car).name)));
  EXPECT_GE(P(car).boundsRect.right - P(car).boundsRect.left, whole);
}

// The shipped analog follower on a hand-placed straight road, meeting a
// light from the west while it is red: its brakes hold it in the light's
// West approach for as long as the light stays red, and it never reaches
// the crossing there (which would crash it to the canvas corner). The
// cycling light turns red at 10 s, as the car is close, and green at 20 s.
TEST_F(CarTest, AnalogCarWaitsInTheWestApproachThroughARedPhase) {
  namespace fs = std::filesystem;
  const fs::path shipped = vxtest::SourceDir() / "data" / "Circuits";
  const fs::path circuits = fs::path(CircuitPath("x")).parent_path();
  for (const char* name : {"Analog Car Follows Road.cct", "Signal Light Cycles.cct"})
    fs::copy_file(shipped / name, circuits / name);
  WriteHeld(SIM_TRAFFIC_TEMPLATE, "all red.cct", {{0, 5.0}, {2, 5.0}, {4, 5.0}, {6, 5.0}});
  struct Case {
    const char* light;
    int lightX;
    double dt, seconds;
    bool turnsGreen;
  } cases[] = {
      {"Signal Light Cycles.cct", 400, 0.1, 28.0, true},
      {"Signal Light Cycles.cct", 450, 0.05, 28.0, true},
      {"all red.cct", 600, 0.1, 60.0, false},
      {"all red.cct", 600, 0.05, 60.0, false},
  };
  constexpr COLOR kRed = 0x01FF0000;
  constexpr int kRoadY = 400;
  for (const Case& c : cases) {
    const std::string what = std::string(c.light) + " dt " + std::to_string(c.dt);
    FreeAll();
    Road({{100, kRoadY}, {2000, kRoadY}}, 55.0);
    FindIcons(SignalLightIconFamily());
    const IconPickerList& lights = IconListOf(SignalLightIconFamily());
    const int entry = static_cast<int>(std::find(lights.names.begin(), lights.names.end(), c.light) - lights.names.begin());
    const int light = PlaceIcon(SignalLightIconFamily(), entry, c.lightX, kRoadY);
    ASSERT_GE(light, 0) << what;
    ASSERT_STREQ(P(light).name, c.light);
    FindIcons(AnalogCarIconFamily());
    const int car = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 150, kRoadY, kPi / 2);
    ASSERT_GE(car, 0) << what;
    ASSERT_STREQ(P(car).name, "Analog Car Follows Road.cct");
    Run();
    int waitedTicks = 0, stoodAt = -1, movedWhileStopped = 0;
    bool crashed = false;
    for (int k = 0; k * c.dt < c.seconds && !crashed; ++k) {
      Tick(c.dt);
      const Part& p = P(car);
      crashed = p.x[0] < 100;
      if (crashed) break;
      const bool red = SignalLampColor(P(light), 3) == kRed;
      if (!red || p.state[CAR_SPEED] != 0.0) continue;
      ++waitedTicks;
      EXPECT_GT(p.x[0], c.lightX - 90) << what;  // inside the West approach
      EXPECT_LT(p.x[0], c.lightX - 22) << what;
      EXPECT_LT(std::abs(p.y[0] - kRoadY), 20) << what;
      if (stoodAt >= 0 && p.x[0] != stoodAt) ++movedWhileStopped;
      stoodAt = p.x[0];
    }
    EXPECT_FALSE(crashed) << what << " at " << P(car).state[CAR_X];
    EXPECT_GT(waitedTicks * c.dt, c.turnsGreen ? 5.0 : 25.0) << what;
    EXPECT_EQ(movedWhileStopped, 0) << what;
    if (c.turnsGreen) EXPECT_GT(P(car).x[0], c.lightX + 40) << what << ": drove on at green";
  }
}

}  // namespace
