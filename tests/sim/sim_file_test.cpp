// Simulation parts in circuit files: saved, read back and saved again to the
// same bytes; icons read their inner circuits again from their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "circuit/circuit_reader.h"
#include "sim/icon_shell.h"
#include "sim/road.h"
#include "sim/sim_fixture.h"
#include "sim/sim_parts.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"

using simtest::SimTest;

namespace {

namespace fs = std::filesystem;

// The gate template is saved first as raise.cct and the workspace emptied, before a second
// workspace holding every simulation type is built and saved.
TEST_F(SimTest, EveryTypeSurvivesSaveAndReloadByteForByte) {
  const int g = Place(SIM_GATE_TEMPLATE, 400, 300);
  const int raise = ConstantAt(5.0, 60, 60);
  Wire(raise, 0, g, 0);
  Run();
  SaveAs("raise.cct");
  FreeAll();

  // Both road display settings are set before the road is placed; after the reload the road is
  // expected to report output pin 1 and to show its input.
  SettingsSetInt("ROAD_SHOW_INPUT", 1);
  SettingsSetInt("ROAD_SHOW_OUTPUT", 1);
  const int road = Place(SIM_ROAD, 100, 600);
  // The road gets the three points (100,600), (300,650) and (500,600) and setting 40, so a
  // multi-point road goes through the file.
  P(road).x[1] = 300;
  P(road).y[1] = 650;
  P(road).x[2] = 500;
  P(road).y[2] = 600;
  P(road).pointCount = 3;
  P(road).setting = 40;
  Place(SIM_BARRIER, 700, 200);
  Place(SIM_GLOBAL_POSITION, 900, 200);
  Place(SIM_ELEVATOR, 300, 300);
  Place(SIM_BEAKER, 800, 500);
  Place(SIM_TRAFFIC_TEMPLATE, 1200, 300);
  // The dialog script is queued before the gate icon is placed, so it is waiting when a dialog
  // 7773 is shown.
  xvt_test_script_dialog(7773, XvtDlgScript().Choose(5, 0).Press(1));
  const int icon = Place(SIM_GATE_ICON, 1200, 700);
  ASSERT_GE(icon, 0);
  P(icon).setting = 1.25;
  const int closed = ConstantAt(0.0, 40, 40);
  Wire(closed, 0, road, 0);
  Run();
  Tick(0.1, 3);
  SaveAs("all.cct");
  // The part count is taken before FreeAll so the reloaded file can be checked to hold the same
  // number of parts.
  const int before = count();
  FreeAll();

  // The file is read back into the same workspace arrays; the old indexes icon and road are used
  // afterwards, so reading must keep the saved order.
  ASSERT_TRUE(OpenCircuitFile(CircuitPath("all.cct").c_str(), &ws.parts, &ws.partCount, &ws.capacity, &ws, 0, 1,
                              nullptr, 0, 0));
  ASSERT_EQ(count(), before);
  ASSERT_NE(P(icon).interior, nullptr);
  EXPECT_EQ(RoadOutputPin(P(road)), 1);
  EXPECT_TRUE(RoadShowsInput(P(road)));
  // Writing the reloaded workspace again and comparing its bytes with all.cct exposes any field
  // that reading drops or changes; the 1000-byte floor rules out two trivially equal files.
  ASSERT_TRUE(WriteCircuitFile(CircuitPath("again.cct").c_str(), &ws));
  const std::string saved = folder_.ReadFile(CircuitPath("all.cct"));
  EXPECT_GT(saved.size(), 1000u);
  EXPECT_EQ(folder_.ReadFile(CircuitPath("again.cct")), saved);
  // The reloaded icon runs its circuit.
  Run();
  // Five ticks move the arm 5 × 0.02 = 0.1, the same fixed step the gate template takes, so the
  // reloaded inner circuit is driving the icon.
  Tick(0.05, 5);
  EXPECT_NEAR(P(icon).state[GATE_ARM_ANGLE], 0.1, 1e-9);
}

// Three shipped examples are copied into the Circuits folder; each picker family must list exactly
// one entry, named without the .cct extension.
TEST_F(SimTest, ShippedExamplesAreOfferedByThePickers) {
  const fs::path shipped = vxtest::SourceDir() / "data" / "Circuits";
  const fs::path circuits = fs::path(CircuitPath("x")).parent_path();
  for (const char* name : {"Gate Opens For Cars.cct", "Signal Gives Way.cct", "Analog Demo.cct"})
    fs::copy_file(shipped / name, circuits.empty() ? fs::path(name) : circuits / name);
  FindIcons(GateIconFamily());
  FindIcons(SignalLightIconFamily());
  ASSERT_EQ(IconListOf(GateIconFamily()).names.size(), 1u);
  EXPECT_EQ(IconListEntry(GateIconFamily(), 0), "Gate Opens For Cars");
  ASSERT_EQ(IconListOf(SignalLightIconFamily()).names.size(), 1u);
  EXPECT_EQ(IconListEntry(SignalLightIconFamily(), 0), "Signal Gives Way");
}

TEST_F(SimTest, BarrierHitsInsideItsCircleAndClampsItsRadius) {
  const int b = Place(SIM_BARRIER, 300, 300);
  EXPECT_EQ(P(b).setting, 30.0);
  EXPECT_EQ(P(b).choice, 1);
  // With the default radius 30, a point 29 left of the centre is inside, while (272, 272) lies
  // sqrt(28² + 28²) ≈ 39.6 away and misses.
  EXPECT_EQ(BarrierHitTest(win, b, PNT{300, 300}), 2);
  EXPECT_EQ(BarrierHitTest(win, b, PNT{300 - 29, 300}), 2);
  EXPECT_EQ(BarrierHitTest(win, b, PNT{300 - 28, 300 - 28}), 0);  // in the square, outside the circle
  struct Case {
    const char* typed;
    double radius;
  } cases[] = {{"150", 100}, {"5", 20}, {"45", 45}, {"0", 20}};
  for (const Case& c : cases) {
    xvt_test_script_dialog(7614, XvtDlgScript().Text(6, c.typed).Check(4, false).Press(1));
    EXPECT_EQ(BarrierDialog(win, b), 1);
    EXPECT_EQ(P(b).setting, c.radius) << c.typed;
    EXPECT_EQ(P(b).choice, 0);
    EXPECT_EQ(SettingsGetInt("BARRIER_RADIUS", 0), static_cast<int>(c.radius));
  }
  // Pressing button 3 also returns 1 but removes the barrier, leaving the workspace empty.
  xvt_test_script_dialog(7614, XvtDlgScript().Press(3));
  EXPECT_EQ(BarrierDialog(win, b), 1);
  EXPECT_EQ(count(), 0);
}

}  // namespace
