// The car tests: template circuits written into the Circuits folder, car
// icons placed from them through the pickers, roads laid by their points,
// and bare sensing scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dispatch.h"
#include "sim/car.h"
#include "sim/icon_shell.h"
#include "sim/sim_fixture.h"
#include "sim/sim_parts.h"
#include "toolkit/dlg_test.h"

namespace cartest {

using simtest::kAnd, simtest::kInverter, simtest::kOr;
inline constexpr int kDigitalPicker = 7683, kAnalogPicker = 7663;

// A template record of the type outside any workspace, for the car models.
inline Part BlankTemplate(int type) {
  Part p{};
  InitPart(&p, 0);
  p.type = type;
  return p;
}

class CarTest : public simtest::SimTest {
 protected:
  // A template whose inputs are held by Constants: {pin, value} pairs.
  void WriteHeld(int type, const std::string& name, std::vector<std::pair<int, double>> held) {
    FreeAll();
    const int t = Place(type, 400, 300);
    int y = 40;
    for (auto [pin, v] : held) {
      const int c = ConstantAt(v, 40, y);
      y += 60;
      Wire(c, 0, t, pin);
    }
    Run();
    SaveAs(name);
    FreeAll();
  }

  // A digital car that follows a road and stops for Stop or a Vehicle
  // ahead: Right = not road Left, Left = not road Right, Brakes = Stop or
  // Vehicle, Forward = not Brakes.
  void WriteDigitalFollower(const std::string& name) {
    FreeAll();
    const int t = Place(SIM_DIGITAL_CAR_TEMPLATE, 500, 400);
    const int notLeft = Place(kInverter, 850, 250);
    const int notRight = Place(kInverter, 850, 320);
    const int halt = Place(kOr, 850, 420);
    const int go = Place(kInverter, 950, 500);
    Wire(t, 5, notLeft, InPin(notLeft, 0));
    Wire(t, 6, notRight, InPin(notRight, 0));
    Wire(t, 7, halt, InPin(halt, 0));
    Wire(t, 10, halt, InPin(halt, 1));
    Join(halt, go, 0);
    // The commands go back under the template, each in a lane of its own,
    // so that no wire hides the template's labels: the lowest input's wire
    // runs innermost.
    const int back[4][3] = {{go, 3, 0}, {halt, 2, 1}, {notLeft, 1, 2}, {notRight, 0, 3}};
    const int beyond = Body(go).right + ws.hScroll;  // right of every gate
    for (const auto& [gate, pin, lane] : back) Round(gate, OutPin(gate), t, pin, lane, true, beyond);
    ws.openWorkspaceOption = 1;  // opened by a user, it shows its workspace
    Run();
    SaveAs(name);
    FreeAll();
  }
  // An analog car that steers by its Road reading, brakes by Stop and drives
  // at power 3.
  void WriteAnalogFollower(const std::string& name) {
    FreeAll();
    const int t = Place(SIM_ANALOG_CAR_TEMPLATE, 500, 400);
    const int power = ConstantAt(3.0, 160, 432);
    Round(t, 7, t, 0, 0, false);  // Road -> Turn
    Round(t, 3, t, 1, 1, false);  // Stop -> Brakes
    Wire(power, 0, t, 2);
    ws.openWorkspaceOption = 1;
    Run();
    SaveAs(name);
    FreeAll();
  }
  // A car icon from the picker entry `choice`, standing at (x, y) with the
  // heading.
  int PlaceCar(int type, int choice, int x, int y, double heading) {
    FindIcons(type == SIM_DIGITAL_CAR_ICON ? DigitalCarIconFamily() : AnalogCarIconFamily());
    xvt_test_script_dialog(type == SIM_DIGITAL_CAR_ICON ? kDigitalPicker : kAnalogPicker,
                           XvtDlgScript().Choose(5, choice).Press(1));
    const int i = Place(type, x, y);
    if (i < 0) return i;
    SetCar(i, x, y, heading);
    return i;
  }
  void SetCar(int i, int x, int y, double heading) {
    Part& c = P(i);
    c.x[0] = x;
    c.y[0] = y;
    c.state[CAR_X] = x;
    c.state[CAR_Y] = y;
    c.state[CAR_LAST_PIXEL_X] = x;
    c.state[CAR_LAST_PIXEL_Y] = y;
    c.setting = heading;
  }
  // A signal light or gate icon from the picker entry `choice`.
  int PlaceIcon(const IconFamily& f, int choice, int x, int y) {
    FindIcons(f);
    xvt_test_script_dialog(f.resource, XvtDlgScript().Choose(5, choice).Press(1));
    return Place(f.iconType, x, y);
  }
  // A road through the points.
  int Road(std::vector<std::pair<int, int>> points, double limit = 55.0) {
    const int r = Place(SIM_ROAD, points[0].first, points[0].second);
    for (size_t k = 0; k < points.size(); ++k) {
      P(r).x[k] = points[k].first;
      P(r).y[k] = points[k].second;
    }
    P(r).pointCount = static_cast<int>(points.size());
    P(r).setting = limit;
    return r;
  }
  // A bare part record of the type at (x, y).
  int Bare(int type, int x, int y) {
    const int i = Car(x, y);
    P(i).type = type;
    NotePartLinksChanged();
    return i;
  }
  // A bare part for a car to sense at (x, y): a light shows its South lamp
  // red, a gate stands down, a barrier has radius 20 and crashes nobody.
  int Sensed(int type, int x, int y) {
    const int o = Bare(type, x, y);
    if (type == SIM_TRAFFIC_ICON) P(o).term[2].value = 5.0;
    if (type == SIM_GATE_ICON) P(o).term[3].value = 5.0;
    if (type == SIM_BARRIER) {
      P(o).setting = 20;
      P(o).choice = 0;
    }
    return o;
  }
};

}  // namespace cartest
