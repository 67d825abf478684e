// The example car circuits the program ships: a digital car that follows a
// road and stops at red, an analog car that follows a road by its Road
// reading, a signal light that cycles, and a scene of both cars on winding
// roads with those lights. WritesTheExamples builds them with the program's
// own writer; scripts/make_car_examples runs it with VX_CAR_EXAMPLES_OUT set
// to put them into data/Circuits, and each shipped file must equal what it
// writes. The shipped files are then loaded and driven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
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
constexpr double kLightPeriod = 20.0;  // seconds: half red, half green
constexpr int kRedLamp = 0x01FF0000;

// Two parallel winding roads in the first view of a window, the digital
// car's on top; each car starts at its road's west end facing along it and
// meets its light while the light is red for the first time.
struct SceneRoad {
  std::vector<std::pair<int, int>> points;
  size_t light;  // the point the light stands on
  int carX, carY;
  int LightX() const { return points[light].first; }
  int LightY() const { return points[light].second; }
};
constexpr double kSceneHeading = kPi / 2 - 0.24;
const SceneRoad kRoads[2] = {
    {{{60, 150}, {220, 110}, {380, 150}, {540, 190}, {700, 150},
      {860, 110}, {1020, 150}, {1180, 190}, {1340, 150}, {1500, 110}},
     3, 100, 140},
    {{{60, 330}, {220, 290}, {380, 330}, {540, 370}, {700, 330},
      {860, 290}, {1020, 330}, {1180, 370}, {1340, 330}, {1500, 290}},
     2, 100, 320},
};
// The scene's row of a part: 0 the upper road, 1 the lower.
int SceneRow(const Part& p) { return p.y[0] > (kRoads[0].points[0].second + kRoads[1].points[0].second) / 2; }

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
  // The scene's roads, each with its light and its car: the digital car on
  // the upper road, the analog car on the lower one. shortRoads ends each
  // road two points past its light.
  struct Scene {
    int roads[2], cars[2];
  };
  Scene PlaceScene(bool shortRoads) {
    Scene s{};
    for (int k = 0; k < 2; ++k) {
      std::vector<std::pair<int, int>> points = kRoads[k].points;
      if (shortRoads) points.resize(kRoads[k].light + 2);
      s.roads[k] = Road(points, 40.0);
      EXPECT_GE(PlaceIcon(SignalLightIconFamily(), 0, kRoads[k].LightX(), kRoads[k].LightY()), 0);
    }
    const int types[2] = {SIM_DIGITAL_CAR_ICON, SIM_ANALOG_CAR_ICON};
    for (int k = 0; k < 2; ++k) s.cars[k] = PlaceCar(types[k], 0, kRoads[k].carX, kRoads[k].carY, kSceneHeading);
    return s;
  }
  void WriteScene(const std::string& name) {
    FreeAll();
    const Scene s = PlaceScene(false);
    for (int car : s.cars) ASSERT_GE(car, 0);
    ws.openWorkspaceOption = 1;
    ws.canvasWidth = 1800;  // the cars stop at the canvas edges
    ws.canvasHeight = 700;
    // Steps of 50 ms in real time: the cars brake and steer as in the
    // checks below whatever the machine's speed.
    ws.timeStep = 50;
    ws.timerPeriod = 50;
    ws.ticksPerTimerEvent = 1;
    Run();
    SaveAs(name);
    FreeAll();
  }
  // Both cars are back from the light when it stands red and wait there.
  void ExpectWaitingAtTheLights(const Scene& s) {
    for (int k = 0; k < 2; ++k) {
      const Part& c = P(s.cars[k]);
      const double d = std::hypot(c.x[0] - kRoads[k].LightX(), c.y[0] - kRoads[k].LightY());
      EXPECT_GT(d, 30.0) << k;
      EXPECT_LT(d, 120.0) << k;
      EXPECT_LT(c.x[0], kRoads[k].LightX()) << k;
      EXPECT_LT(std::fabs(c.state[CAR_SPEED]), 1.0) << k;
    }
  }
  // The shipped circuits copied into the test's Circuits folder.
  void CopyShipped(std::initializer_list<const char*> names) {
    const fs::path shipped = vxtest::SourceDir() / "data" / "Circuits";
    const fs::path circuits = fs::path(CircuitPath("x")).parent_path();
    for (const char* name : names)
      fs::copy_file(shipped / name, circuits.empty() ? fs::path(name) : circuits / name);
  }
};

// Builds the examples; each shipped file must be what this writes.
TEST_F(CarSceneTest, WritesTheExamples) {
  WriteDigitalFollower(kDigital);
  WriteAnalogFollower(kAnalog);
  WriteCyclingLight(kLight);
  WriteScene(kScene);
  const fs::path shipped = vxtest::SourceDir() / "data" / "Circuits";
  if (const char* out = std::getenv("VX_CAR_EXAMPLES_OUT"))
    for (const char* name : {kDigital, kAnalog, kLight, kScene})
      fs::copy_file(CircuitPath(name), fs::path(out) / name, fs::copy_options::overwrite_existing);
  for (const char* name : {kDigital, kAnalog, kLight, kScene})
    EXPECT_EQ(folder_.ReadFile(CircuitPath(name)), folder_.ReadFile((shipped / name).string()))
        << name << ": data/Circuits is out of date, run scripts/make_car_examples";
  FindIcons(DigitalCarIconFamily());
  FindIcons(AnalogCarIconFamily());
  EXPECT_EQ(IconListEntry(DigitalCarIconFamily(), 0), "0) Digital Car Follows Road");
  EXPECT_EQ(IconListEntry(AnalogCarIconFamily(), 0), "0) Analog Car Follows Road");
  FindIcons(SignalLightIconFamily());
  EXPECT_EQ(IconListEntry(SignalLightIconFamily(), 0), "Signal Light Cycles");
}

// The shipped cars on the scene's roads, each ending past a light that is
// always red: they keep to their roads and wait before the lights.
TEST_F(CarSceneTest, ShippedCarsDriveAlongTheirRoadsAndStopAtRed) {
  CopyShipped({kDigital, kAnalog});
  WriteHeld(SIM_TRAFFIC_TEMPLATE, "red.cct", {{0, 5.0}, {2, 5.0}, {4, 5.0}, {6, 5.0}});
  const Scene s = PlaceScene(true);
  for (int car : s.cars) ASSERT_GE(car, 0);
  EXPECT_STREQ(P(s.cars[0]).name, kDigital);
  EXPECT_STREQ(P(s.cars[1]).name, kAnalog);
  int offRoad = 0;
  for (int tick = 0; tick < 2400; ++tick) {
    Tick(0.05);
    for (int k = 0; k < 2; ++k)
      offRoad += !RoadContainsPoint(ws.parts, s.roads[k], PNT{P(s.cars[k]).y[0], P(s.cars[k]).x[0]});
  }
  EXPECT_EQ(offRoad, 0);
  ExpectWaitingAtTheLights(s);
}

// The shipped scene, opened as a user opens it: both cars keep to their
// roads, wait at their light while it is red and drive on past it at green.
TEST_F(CarSceneTest, ShippedSceneDrivesBothCarsAndStopsThemAtRed) {
  CopyShipped({kDigital, kAnalog, kLight, kScene});
  ASSERT_TRUE(OpenCircuitFile(CircuitPath(kScene).c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 1,
                              nullptr, 0, 0));
  Run();
  int cars[2] = {-1, -1}, lights[2] = {-1, -1}, roads[2] = {-1, -1};
  for (int i = 0; i < count(); ++i) {
    const int row = SceneRow(P(i));
    if (P(i).type == SIM_DIGITAL_CAR_ICON || P(i).type == SIM_ANALOG_CAR_ICON) cars[row] = i;
    if (P(i).type == SIM_TRAFFIC_ICON) lights[row] = i;
    if (P(i).type == SIM_ROAD) roads[row] = i;
  }
  for (int k = 0; k < 2; ++k) {
    ASSERT_GE(cars[k], 0);
    ASSERT_GE(lights[k], 0);
    ASSERT_GE(roads[k], 0);
    ASSERT_NE(P(cars[k]).interior, nullptr) << k;
    ASSERT_NE(P(lights[k]).interior, nullptr) << k;
    EXPECT_EQ(P(cars[k]).x[0], kRoads[k].carX) << k;
    EXPECT_EQ(P(cars[k]).y[0], kRoads[k].carY) << k;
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
      const double d = std::hypot(c.x[0] - kRoads[k].LightX(), c.y[0] - kRoads[k].LightY());
      if (red && c.x[0] < kRoads[k].LightX() && d > 30.0 && d < 120.0 && std::fabs(c.state[CAR_SPEED]) < 1.0)
        waitedAtRed[k] = true;
      if (waitedAtRed[k] && !red && c.x[0] > kRoads[k].LightX() + 150) passedAtGreen[k] = true;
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
