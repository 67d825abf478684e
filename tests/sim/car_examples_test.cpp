// The example car circuits the program ships: a digital car that follows a
// road and stops at red, and an analog car that follows a road by its Road
// reading. WritesTheExamples builds them with the program's own writer;
// scripts/make_car_examples runs it with VX_CAR_EXAMPLES_OUT set to put them
// into data/Circuits. The shipped files are then loaded and driven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "sim/car_fixture.h"
#include "sim/road.h"
#include "testsupport/fresh_folder.h"

using cartest::CarTest;

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979;
const char* const kDigital = "Digital Car Follows Road.cct";
const char* const kAnalog = "Analog Car Follows Road.cct";

TEST_F(CarTest, WritesTheExamples) {
  WriteDigitalFollower(kDigital);
  WriteAnalogFollower(kAnalog);
  if (const char* out = std::getenv("VX_CAR_EXAMPLES_OUT"))
    for (const char* name : {kDigital, kAnalog})
      fs::copy_file(CircuitPath(name), fs::path(out) / name, fs::copy_options::overwrite_existing);
  FindIcons(DigitalCarIconFamily());
  FindIcons(AnalogCarIconFamily());
  EXPECT_EQ(IconListEntry(DigitalCarIconFamily(), 0), "0) Digital Car Follows Road");
  EXPECT_EQ(IconListEntry(AnalogCarIconFamily(), 0), "0) Analog Car Follows Road");
}

TEST_F(CarTest, ShippedExamplesDriveAlongARoadAndStopAtRed) {
  const fs::path shipped = vxtest::SourceDir() / "data" / "Circuits";
  const fs::path circuits = fs::path(CircuitPath("x")).parent_path();
  for (const char* name : {kDigital, kAnalog})
    fs::copy_file(shipped / name, circuits.empty() ? fs::path(name) : circuits / name);
  WriteHeld(SIM_TRAFFIC_TEMPLATE, "red.cct", {{0, 5.0}, {2, 5.0}, {4, 5.0}, {6, 5.0}});
  // Two parallel winding roads, a red light near the end of each.
  const int upper = Road({{300, 1000}, {900, 850}, {1500, 1000}, {2100, 1150}, {2700, 1000}}, 40.0);
  const int lower = Road({{300, 2000}, {900, 1850}, {1500, 2000}, {2100, 2150}, {2700, 2000}}, 40.0);
  ASSERT_GE(PlaceIcon(SignalLightIconFamily(), 0, 2100, 1150), 0);
  ASSERT_GE(PlaceIcon(SignalLightIconFamily(), 0, 2100, 2150), 0);
  const int digital = PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 320, 995, kPi / 2 - 0.24);
  const int analog = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 320, 1995, kPi / 2 - 0.24);
  ASSERT_GE(digital, 0);
  ASSERT_GE(analog, 0);
  EXPECT_STREQ(P(digital).name, kDigital);
  EXPECT_STREQ(P(analog).name, kAnalog);
  Run();
  int offRoad = 0;
  for (int k = 0; k < 2400; ++k) {
    Tick(0.05);
    offRoad += !RoadContainsPoint(ws.parts, upper, PNT{P(digital).y[0], P(digital).x[0]});
    offRoad += !RoadContainsPoint(ws.parts, lower, PNT{P(analog).y[0], P(analog).x[0]});
  }
  EXPECT_EQ(offRoad, 0);
  for (int c : {digital, analog}) {
    const double d = std::hypot(P(c).x[0] - 2100.0, P(c).y[0] - (c == digital ? 1150.0 : 2150.0));
    EXPECT_GT(d, 30.0) << c;
    EXPECT_LT(d, 120.0) << c;
    EXPECT_LT(std::fabs(P(c).state[CAR_SPEED]), 1.0) << c;
  }
}

}  // namespace
