// The example car circuits the program ships: a digital car that follows a
// road and stops at red, an analog car that follows a road by its Road
// reading, a signal light that cycles, and a scene of both cars on winding
// roads with those lights. WritesTheExamples builds them with the program's
// own writer; scripts/make_car_examples runs it with VX_CAR_EXAMPLES_OUT set
// to put them into data/Circuits. The shipped files are then loaded and
// driven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit_reader.h"
#include "parts/control/pulse_generator.h"
#include "sim/car_fixture.h"
#include "sim/road.h"
#include "testsupport/fresh_folder.h"

using cartest::CarTest;

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979;
const char* const kDigital = "Digital Car Follows Road.cct";
const char* const kAnalog = "Analog Car Follows Road.cct";
const char* const kLight = "Signal Light Cycles.cct";
const char* const kScene = "Cars On A Road.cct";
constexpr double kLightPeriod = 30.0;  // seconds: half red, half green
constexpr int kRedLamp = 0x01FF0000;

// Two parallel winding roads, each with a light three quarters along.
struct SceneRoad {
  std::vector<std::pair<int, int>> points;
  int lightX, lightY;
};
const SceneRoad kRoads[2] = {
    {{{300, 1000}, {900, 850}, {1500, 1000}, {2100, 1150}, {2700, 1000}, {3300, 850}, {3900, 1000}, {4500, 850}}, 2100, 1150},
    {{{300, 2000}, {900, 1850}, {1500, 2000}, {2100, 2150}, {2700, 2000}, {3300, 1850}, {3900, 2000}, {4500, 1850}}, 2100, 2150},
};

class CarSceneTest : public CarTest {
 protected:
  // A Signal Light Template whose four Stop inputs follow a square wave:
  // green for the first half period, then red, and so on.
  void WriteCyclingLight(const std::string& name) {
    FreeAll();
    const int t = Place(SIM_TRAFFIC_TEMPLATE, 600, 300);
    const int clock = Place(PULSEGEN_TYPE, 250, 300);
    P(clock).choice = 1;   // square wave
    P(clock).choice2 = 1;  // the input is the period
    const int period = ConstantAt(kLightPeriod, 40, 300);
    Wire(period, 0, clock, 0);
    for (int pin : {0, 2, 4, 6}) Wire(clock, 1, t, pin);
    ws.openWorkspaceOption = 1;
    Run();
    SaveAs(name);
    FreeAll();
  }
  // The digital car on the upper road, the analog car on the lower one.
  void WriteScene(const std::string& name) {
    FreeAll();
    for (const SceneRoad& r : kRoads) {
      Road(r.points, 40.0);
      ASSERT_GE(PlaceIcon(SignalLightIconFamily(), 0, r.lightX, r.lightY), 0);
    }
    ASSERT_GE(PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 320, 995, kPi / 2 - 0.24), 0);
    ASSERT_GE(PlaceCar(SIM_ANALOG_CAR_ICON, 0, 320, 1995, kPi / 2 - 0.24), 0);
    ws.openWorkspaceOption = 1;
    ws.canvasWidth = 4800;  // the cars stop at the canvas edges
    ws.canvasHeight = 2600;
    Run();
    SaveAs(name);
    FreeAll();
  }
};

TEST_F(CarSceneTest, WritesTheExamples) {
  WriteDigitalFollower(kDigital);
  WriteAnalogFollower(kAnalog);
  WriteCyclingLight(kLight);
  WriteScene(kScene);
  if (const char* out = std::getenv("VX_CAR_EXAMPLES_OUT"))
    for (const char* name : {kDigital, kAnalog, kLight, kScene})
      fs::copy_file(CircuitPath(name), fs::path(out) / name, fs::copy_options::overwrite_existing);
  FindIcons(DigitalCarIconFamily());
  FindIcons(AnalogCarIconFamily());
  EXPECT_EQ(IconListEntry(DigitalCarIconFamily(), 0), "0) Digital Car Follows Road");
  EXPECT_EQ(IconListEntry(AnalogCarIconFamily(), 0), "0) Analog Car Follows Road");
  FindIcons(SignalLightIconFamily());
  EXPECT_EQ(IconListEntry(SignalLightIconFamily(), 0), "Signal Light Cycles");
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

// The shipped scene, opened as a user opens it: both cars keep to their
// roads, wait at their light while it is red and drive on past it at green.
TEST_F(CarSceneTest, ShippedSceneDrivesBothCarsAndStopsThemAtRed) {
  const fs::path shipped = vxtest::SourceDir() / "data" / "Circuits";
  const fs::path circuits = fs::path(CircuitPath("x")).parent_path();
  for (const char* name : {kDigital, kAnalog, kLight, kScene})
    fs::copy_file(shipped / name, circuits.empty() ? fs::path(name) : circuits / name);
  ASSERT_TRUE(OpenCircuitFile(CircuitPath(kScene).c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 1,
                              nullptr, 0, 0));
  Run();
  int cars[2] = {-1, -1}, lights[2] = {-1, -1}, roads[2] = {-1, -1};
  for (int i = 0; i < count(); ++i) {
    const int lower = P(i).y[0] > 1500;
    if (P(i).type == SIM_DIGITAL_CAR_ICON || P(i).type == SIM_ANALOG_CAR_ICON) cars[lower] = i;
    if (P(i).type == SIM_TRAFFIC_ICON) lights[lower] = i;
    if (P(i).type == SIM_ROAD) roads[lower] = i;
  }
  for (int k = 0; k < 2; ++k) {
    ASSERT_GE(cars[k], 0);
    ASSERT_GE(lights[k], 0);
    ASSERT_GE(roads[k], 0);
    ASSERT_NE(P(cars[k]).interior, nullptr) << k;
    ASSERT_NE(P(lights[k]).interior, nullptr) << k;
  }
  EXPECT_EQ(P(cars[0]).type, SIM_DIGITAL_CAR_ICON);
  EXPECT_EQ(P(cars[1]).type, SIM_ANALOG_CAR_ICON);
  EXPECT_STREQ(P(lights[0]).name, kLight);
  int offRoad = 0;
  bool waitedAtRed[2] = {false, false}, passedAtGreen[2] = {false, false}, sawGreen = false, sawRed = false;
  for (int tick = 0; tick < 2400 && !(passedAtGreen[0] && passedAtGreen[1]); ++tick) {
    Tick(0.05);
    const bool red = SignalLampColor(P(lights[0]), 0) == static_cast<COLOR>(kRedLamp);
    (red ? sawRed : sawGreen) = true;
    for (int k = 0; k < 2; ++k) {
      const Part& c = P(cars[k]);
      offRoad += !RoadContainsPoint(ws.parts, roads[k], PNT{c.y[0], c.x[0]});
      const double d = std::hypot(c.x[0] - kRoads[k].lightX, c.y[0] - kRoads[k].lightY);
      if (red && c.x[0] < kRoads[k].lightX && d > 30.0 && d < 120.0 && std::fabs(c.state[CAR_SPEED]) < 1.0)
        waitedAtRed[k] = true;
      if (waitedAtRed[k] && !red && c.x[0] > kRoads[k].lightX + 150) passedAtGreen[k] = true;
    }
  }
  EXPECT_TRUE(sawRed && sawGreen);
  EXPECT_EQ(offRoad, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(waitedAtRed[k]) << k;
    EXPECT_TRUE(passedAtGreen[k]) << k;
  }
}

}  // namespace
