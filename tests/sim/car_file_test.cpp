// The car types in circuit files and on the palette: saved, read back and
// saved again to the same bytes; icons read their circuits again and take
// their position from the saved point; the tools and menu items make them.
#include <gtest/gtest.h>

#include <string>

#include "circuit/circuit_reader.h"
#include "core/dispatch.h"
#include "sim/car.h"
#include "sim/car_fixture.h"
#include "sim/sim_parts.h"
#include "toolkit/xvt_test.h"

using cartest::CarTest;
using namespace cartest;

namespace {

TEST_F(CarTest, CarsSurviveSaveAndReloadByteForByte) {
  WriteHeld(SIM_DIGITAL_CAR_TEMPLATE, "digital.cct", {{3, 5.0}, {0, 5.0}});
  WriteHeld(SIM_ANALOG_CAR_TEMPLATE, "analog.cct", {{2, 4.0}, {0, -2.0}});
  for (int type : {SIM_DIGITAL_CAR_TEMPLATE, SIM_ANALOG_CAR_TEMPLATE}) {
    FreeAll();
    const int t = Place(type, 400, 400);
    const int c = ConstantAt(5.0, 40, 40);
    Wire(c, 0, t, 2);
    Road({{100, 900}, {600, 950}, {900, 900}}, 35.0);
    const int d = PlaceCar(SIM_DIGITAL_CAR_ICON, 0, 300, 900, 1.25);
    const int a = PlaceCar(SIM_ANALOG_CAR_ICON, 0, 700, 920, 4.5);
    ASSERT_GE(d, 0);
    ASSERT_GE(a, 0);
    Run();
    Tick(0.1, 20);
    SaveAs("cars.cct");
    const int before = count();
    const int dx = P(d).x[0], ax = P(a).x[0];
    FreeAll();
    ASSERT_TRUE(OpenCircuitFile(CircuitPath("cars.cct").c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 1,
                                nullptr, 0, 0));
    ASSERT_EQ(count(), before);
    ASSERT_NE(P(d).interior, nullptr);
    ASSERT_NE(P(a).interior, nullptr);
    EXPECT_EQ(P(d).x[0], dx);
    EXPECT_EQ(P(d).state[CAR_X], dx);  // the position doubles come from the point
    EXPECT_EQ(P(a).state[CAR_X], ax);
    ASSERT_TRUE(WriteCircuitFile(CircuitPath("again.cct").c_str(), &ws));
    const std::string saved = folder_.ReadFile(CircuitPath("cars.cct"));
    EXPECT_EQ(folder_.ReadFile(CircuitPath("again.cct")), saved) << type;
    // The reloaded cars drive on.
    Run();
    Tick(0.1, 20);
    EXPECT_NE(P(d).x[0], dx);
    EXPECT_NE(P(a).x[0], ax);
  }
}

TEST_F(CarTest, PaletteButtonsAndMenuCommandsReachTheCarTypes) {
  struct Case {
    int button, command, type;
  } cases[] = {{444, 610, 59}, {445, 611, 60}, {451, 614, 65}, {452, 615, 66}};
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonToType(c.button), c.type) << c.button;
    int variant = -1;
    EXPECT_EQ(CommandToType(c.command, &variant), c.type) << c.command;
    EXPECT_TRUE(PartTypeBuilt(c.type));
  }
  // The template dialogs offer Delete.
  const int t = Place(SIM_DIGITAL_CAR_TEMPLATE, 400, 400);
  xvt_test_script_dialog(1743, XvtDlgScript().Press(2));
  EXPECT_EQ(DigitalCarTemplateDialog(win, t), 0);
  EXPECT_EQ(count(), 1);
  xvt_test_script_dialog(1743, XvtDlgScript().Press(3));
  EXPECT_EQ(DigitalCarTemplateDialog(win, t), 1);
  EXPECT_EQ(count(), 0);
  const int a = Place(SIM_ANALOG_CAR_TEMPLATE, 400, 400);
  xvt_test_script_dialog(1744, XvtDlgScript().Press(3));
  EXPECT_EQ(AnalogCarTemplateDialog(win, a), 1);
  EXPECT_EQ(count(), 0);
}

}  // namespace
