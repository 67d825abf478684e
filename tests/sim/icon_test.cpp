// Icons made from template circuits: written by the test into the Circuits
// folder, found by the pickers, placed, run over ticks and reset. The two
// example circuits the program ships are built here as well;
// scripts/make_sim_examples runs SimExamples with VX_SIM_EXAMPLES_OUT set to
// write them into data/Circuits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "circuit/circuit_scan.h"
#include "core/dispatch.h"
#include "sim/icon_shell.h"
#include "sim/sim_fixture.h"
#include "sim/sim_parts.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using simtest::SimTest;

namespace {

namespace fs = std::filesystem;

using simtest::kAnd, simtest::kInverter, simtest::kOr;

class IconTest : public SimTest {
 protected:
  // A gate that lifts for a waiting car and lowers when none waits:
  // Raise = (Left or Right) and not Up; Lower = not (Left or Right) and not Down.
  void BuildGateExample() {
    // The logic stands right of the template; the Raise and Lower commands
    // go back around the template, over and under it.
    const int g = Place(SIM_GATE_TEMPLATE, 520, 300);
    const int notUp = Place(kInverter, 760, 265);
    const int notDown = Place(kInverter, 760, 320);
    const int waiting = Place(kOr, 760, 420);
    const int none = Place(kInverter, 880, 400);
    const int raise = Place(kAnd, 960, 170);
    const int lower = Place(kAnd, 960, 330);
    JoinPin(g, 4, waiting, 0);
    JoinPin(g, 5, waiting, 1);
    Join(waiting, none, 0);
    JoinPin(g, 2, notUp, 0);
    JoinPin(g, 3, notDown, 0);
    Join(waiting, raise, 0);
    Join(notUp, raise, 1);
    Join(none, lower, 0);
    Join(notDown, lower, 1);
    const int beyond = Body(raise).right + ws.hScroll;
    Round(raise, OutPin(raise), g, 0, 0, false, beyond);
    Round(lower, OutPin(lower), g, 1, 0, true, beyond);
  }

  // A signal that turns red for North and South while a car waits East or
  // West, and red for East and West otherwise. The logic stands right of the
  // template; its commands go back around it, over and under it.
  void BuildSignalExample() {
    const int s = Place(SIM_TRAFFIC_TEMPLATE, 600, 300);
    const int crossing = Place(kOr, 860, 300);
    const int free = Place(kInverter, 860, 380);
    JoinPin(s, 10, crossing, 0);
    JoinPin(s, 11, crossing, 1);
    const int w = Wire(crossing, OutPin(crossing), free, InPin(free, 0));
    const PNT a = TerminalCentre(P(crossing), OutPin(crossing)), b = TerminalCentre(P(free), InPin(free, 0));
    const int xs[6] = {a.h, a.h + 10, a.h + 10, b.h - 15, b.h - 15, b.h};
    const int ys[6] = {a.v, a.v, (a.v + b.v) / 2, (a.v + b.v) / 2, b.v, b.v};
    for (int k = 0; k < 6; ++k) {
      P(w).x[k] = xs[k];
      P(w).y[k] = ys[k];
    }
    P(w).pointCount = 6;
    PartClassOf(P(w).type).Layout(win, w);
    const int beyond = Body(free).right + ws.hScroll;
    Round(crossing, OutPin(crossing), s, 0, 0, false, beyond);
    Round(crossing, OutPin(crossing), s, 2, 1, false, beyond);
    Round(free, OutPin(free), s, 6, 0, true, beyond);
    Round(free, OutPin(free), s, 4, 1, true, beyond);
  }

  // A circuit of one template whose first input is held by a Constant.
  void WriteHeldTemplate(int type, const std::string& name, double v) {
    FreeAll();
    const int t = Place(type, 400, 300);
    const int c = ConstantAt(v, 60, 60);
    Wire(c, 0, t, 0);
    Run();
    SaveAs(name);
    FreeAll();
  }

  int PlaceIcon(int type, int choice, int x, int y) {
    xvt_test_script_dialog(type == SIM_GATE_ICON ? 7773 : 7613, XvtDlgScript().Choose(5, choice).Press(1));
    const int i = Place(type, x, y);
    return i;
  }
};

TEST_F(IconTest, PickerListsOnlyFilesWithOneTemplate) {
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "b gate.cct", 5.0);
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "A gate.x.cct", 5.0);
  WriteHeldTemplate(SIM_TRAFFIC_TEMPLATE, "light.cct", 5.0);
  // A template beside an icon of its family does not qualify.
  Place(SIM_GATE_TEMPLATE, 400, 300);
  Run();
  SaveAs("one.cct");
  const int icon = PlaceIcon(SIM_GATE_ICON, 0, 100, 100);
  ASSERT_GE(icon, 0);
  SaveAs("with icon.cct");
  FreeAll();
  FindIcons(GateIconFamily());
  const IconPickerList& l = IconListOf(GateIconFamily());
  ASSERT_EQ(l.names.size(), 3u);
  EXPECT_EQ(l.names[0], "A gate.x.cct");
  EXPECT_EQ(IconListEntry(GateIconFamily(), 0), "A gate");
  EXPECT_EQ(l.names[1], "b gate.cct");
  EXPECT_EQ(l.names[2], "one.cct");
  FindIcons(SignalLightIconFamily());
  EXPECT_EQ(IconListOf(SignalLightIconFamily()).names.size(), 1u);
}

TEST_F(IconTest, EmptyPickerSaysHowToMakeAnIcon) {
  xvt_test_clear_messages();
  EXPECT_EQ(Place(SIM_TRAFFIC_ICON, 100, 100), -1);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE),
            "First create a traffic icon by saving a circuit that contains a traffic template.");
}

TEST_F(IconTest, GateIconRunsItsCircuitEveryTick) {
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "raise.cct", 5.0);
  const int icon = PlaceIcon(SIM_GATE_ICON, 0, 300, 300);
  ASSERT_GE(icon, 0);
  EXPECT_STREQ(P(icon).name, "raise.cct");
  EXPECT_EQ(P(icon).terminalCount, 0);
  ASSERT_NE(P(icon).interior, nullptr);
  Run();
  Tick(0.05, 10);
  EXPECT_NEAR(P(icon).state[GATE_ARM_ANGLE], 0.2, 1e-9);
  EXPECT_EQ(P(icon).term[0].value, 5.0);
  Part* t = IconTemplate(GateIconFamily(), P(icon));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->state[SIM_ICON_X], 300.0);
  // A car in the left zone reaches the template's Left output.
  Car(250, 305);
  Tick(0.05);
  EXPECT_EQ(t->held[4], 5.0);
  EXPECT_EQ(t->term[4].value, 5.0);
  EXPECT_EQ(t->held[5], 0.0);
  // The full reset leaves the inner template's arm where it was.
  Run();
  EXPECT_NEAR(P(icon).state[GATE_ARM_ANGLE], 0.22, 1e-9);
}

TEST_F(IconTest, SignalIconTakesItsLampsAndSensesApproaches) {
  WriteHeldTemplate(SIM_TRAFFIC_TEMPLATE, "north red.cct", 5.0);
  const int icon = PlaceIcon(SIM_TRAFFIC_ICON, 0, 500, 500);
  ASSERT_GE(icon, 0);
  Run();
  EXPECT_EQ(P(icon).state[SIGNAL_LAMP_STATE], 0.0);
  Tick(0.1);
  EXPECT_EQ(P(icon).state[SIGNAL_LAMP_STATE + 0], 1.0);
  EXPECT_EQ(P(icon).state[SIGNAL_LAMP_STATE + 1], 3.0);
  EXPECT_EQ(SignalLampColor(P(icon), 0), 0x01FF0000u);
  Part* t = IconTemplate(SignalLightIconFamily(), P(icon));
  ASSERT_NE(t, nullptr);
  struct Case {
    int dx, dy, pin;
  } cases[] = {{0, -50, 8}, {0, 50, 9}, {50, 0, 10}, {-50, 0, 11}, {0, -10, -1}, {0, -95, -1}};
  const int car = Car(0, 0);
  for (const Case& c : cases) {
    P(car).x[0] = 500 + c.dx;
    P(car).y[0] = 500 + c.dy;
    Tick(0.1);
    for (int k = 8; k < 12; ++k) EXPECT_EQ(t->held[k], k == c.pin ? 5.0 : 0.0) << c.dx << "," << c.dy << " pin " << k;
  }
}

TEST_F(IconTest, ChoosingTheSameFileKeepsTheInnerCircuit) {
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "raise.cct", 5.0);
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "still.cct", 0.0);
  const int icon = PlaceIcon(SIM_GATE_ICON, 0, 300, 300);
  Run();
  Tick(0.05, 5);
  const Part* before = P(icon).interior;
  xvt_test_script_dialog(7773, XvtDlgScript().Choose(5, 0).Press(1));
  EXPECT_EQ(GateIconDialog(win, icon), 1);
  EXPECT_EQ(P(icon).interior, before);
  xvt_test_script_dialog(7773, XvtDlgScript().Choose(5, 1).Press(1));
  EXPECT_EQ(GateIconDialog(win, icon), 1);
  EXPECT_STREQ(P(icon).name, "still.cct");
  EXPECT_EQ(P(icon).choice, 1);
  xvt_test_script_dialog(7773, XvtDlgScript().Close());
  EXPECT_EQ(GateIconDialog(win, icon), 0);
  EXPECT_STREQ(P(icon).name, "still.cct");
}

TEST_F(IconTest, IconWithoutItsFileStaysInert) {
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "raise.cct", 5.0);
  const int icon = PlaceIcon(SIM_GATE_ICON, 0, 300, 300);
  std::snprintf(P(icon).name, sizeof P(icon).name, "%s", "gone.cct");
  LoadAndPrimeSubcircuit(ws.parts, icon);
  EXPECT_EQ(P(icon).interior, nullptr);
  Run();
  Tick(0.1, 3);
  EXPECT_EQ(P(icon).state[GATE_ARM_ANGLE], 0.0);
}

// The shipped examples: a gate that opens for waiting cars and a signal that
// gives way to cross traffic.
TEST_F(IconTest, ShippedExamplesRun) {
  const char* out = std::getenv("VX_SIM_EXAMPLES_OUT");
  // Opened by a user, an example shows its workspace like any saved circuit.
  ws.openWorkspaceOption = 1;
  BuildGateExample();
  Run();
  SaveAs("Gate Opens For Cars.cct");
  FreeAll();
  ws.openWorkspaceOption = 1;
  BuildSignalExample();
  Run();
  SaveAs("Signal Gives Way.cct");
  FreeAll();
  if (out) {
    for (const char* name : {"Gate Opens For Cars.cct", "Signal Gives Way.cct"})
      fs::copy_file(CircuitPath(name), fs::path(out) / name, fs::copy_options::overwrite_existing);
  }
  const int gate = PlaceIcon(SIM_GATE_ICON, 0, 300, 300);
  const int light = PlaceIcon(SIM_TRAFFIC_ICON, 1, 700, 700);
  ASSERT_GE(gate, 0);
  ASSERT_GE(light, 0);
  EXPECT_STREQ(P(gate).name, "Gate Opens For Cars.cct");
  EXPECT_STREQ(P(light).name, "Signal Gives Way.cct");
  Run();
  Tick(0.05, 5);
  EXPECT_LE(P(gate).state[GATE_ARM_ANGLE], 0.0);  // nobody waits: stays down
  EXPECT_GE(P(gate).state[GATE_ARM_ANGLE], -0.04);
  EXPECT_EQ(SignalLampColor(P(light), 0), 0x0200FF00u);
  EXPECT_EQ(SignalLampColor(P(light), 2), 0x01FF0000u);
  const int car = Car(350, 300);  // waits right of the gate
  Tick(0.05, 100);
  EXPECT_GE(P(gate).state[GATE_ARM_ANGLE], 1.4);
  EXPECT_LT(P(gate).state[GATE_ARM_ANGLE], 1.5);  // stopped when Up came on
  P(car).x[0] = 760;  // to the light's East approach
  P(car).y[0] = 700;
  Tick(0.05, 100);
  EXPECT_LE(P(gate).state[GATE_ARM_ANGLE], 0.0);
  EXPECT_EQ(SignalLampColor(P(light), 0), 0x01FF0000u);
  EXPECT_EQ(SignalLampColor(P(light), 2), 0x0200FF00u);
}

}  // namespace

namespace {

// Two icon circuits that hold each other: loading one stops at the cycle
// with a message instead of recursing.
TEST_F(IconTest, IconCircuitsHoldingEachOtherAreRefused) {
  WriteHeldTemplate(SIM_TRAFFIC_TEMPLATE, "light.cct", 5.0);
  WriteHeldTemplate(SIM_GATE_TEMPLATE, "gate.cct", 5.0);
  // gate.cct gains a signal icon of light.cct; light.cct a gate icon of gate.cct.
  const int g = Place(SIM_GATE_TEMPLATE, 400, 300);
  ASSERT_GE(g, 0);
  const int light = PlaceIcon(SIM_TRAFFIC_ICON, 0, 900, 300);
  ASSERT_GE(light, 0);
  Run();
  SaveAs("gate.cct");
  FreeAll();
  const int s = Place(SIM_TRAFFIC_TEMPLATE, 400, 300);
  ASSERT_GE(s, 0);
  FindIcons(GateIconFamily());
  const int gate = PlaceIcon(SIM_GATE_ICON, 0, 900, 300);
  ASSERT_GE(gate, 0);
  Run();
  SaveAs("light.cct");
  FreeAll();
  xvt_test_clear_messages();
  FindIcons(GateIconFamily());
  const int outer = PlaceIcon(SIM_GATE_ICON, 0, 300, 300);
  ASSERT_GE(outer, 0);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("holds itself"), std::string::npos)
      << xvt_test_last_message(XVT_MSG_ERROR);
  Run();
  Tick(0.05, 3);  // whatever was loaded runs without end
}

TEST_F(IconTest, PaletteButtonsAndMenuCommandsReachTheTypes) {
  struct Case {
    int button, command, type;
  } cases[] = {{446, 612, 61}, {447, 613, 62}, {448, 616, 63}, {449, 617, 64}, {455, 618, 68},
               {461, 619, 73},  {467, 620, 77}, {468, 621, 78}, {475, 913, 85}};
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonToType(c.button), c.type) << c.button;
    int variant = -1;
    EXPECT_EQ(CommandToType(c.command, &variant), c.type) << c.command;
    EXPECT_TRUE(PartTypeBuilt(c.type));
  }
}

}  // namespace
