/*
 * Tests the Integrator by wiring Constants to its plus (0), minus (1), initial value (2) and reset
 * (3) inputs, then reading output 4 after Run and timed Tick steps. ConstantAt places a Constant
 * with choice 0 and lays it out before it is wired, and the looping tests call Clear between
 * passes. The array-step test calls IntegratorArrayOp2 directly on a Bench. The last tests cover
 * the dialog's stored stabilizer, the class record and the terminal centres.
 */
#include <gtest/gtest.h>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/logic/integrator.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class Integrator : public PartsTest {
 protected:
  // A Constant without a dial whose output sits at the given terminal.
  int ConstantAt(double v, int x, int y) {
    const int k = Place(CONSTANT_TYPE, x, y);
    P(k).choice = 0;
    P(k).setting = v;
    // ConstantLayout is called after choice and value are set, so the layout reflects them before
    // any wire is attached.
    ConstantLayout(win, k);
    return k;
  }
};

TEST_F(Integrator, IntegratesFromTheInitialValue) {
  const int plus = ConstantAt(1.0, 60, 100);
  const int init = ConstantAt(5.0, 60, 300);
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  Wire(plus, 0, in, 0);
  Wire(init, 0, in, 2);
  Run();
  // Before any tick the output equals the initial value on input 2. Each 0.1 step then adds 1.0 ×
  // 0.1, so step t reads 5.0 + 0.1·t.
  EXPECT_EQ(Out(in, 4), 5.0);
  for (int t = 1; t <= 5; ++t) {
    Tick(0.1);
    EXPECT_NEAR(Out(in, 4), 5.0 + 0.1 * t, 1e-12);
  }
  Tick(0.0);  // a zero step changes nothing
  EXPECT_NEAR(Out(in, 4), 5.5, 1e-12);
}

// A rebuild while running (OK in any dialog does one) restarts the
// integral at its initial value, also when the Integrator comes before the
// Constant that gives that value.
TEST_F(Integrator, RebuildWhileRunningRestartsAtTheInitialValueInAnyOrder) {
  for (bool integratorFirst : {true, false}) {
    SCOPED_TRACE(integratorFirst ? "Integrator first" : "Constants first");
    const int first = integratorFirst ? Place(INTEGRATOR_TYPE, 250, 150) : -1;
    const int plus = ConstantAt(1.0, 60, 100);
    const int init = ConstantAt(5.0, 60, 300);
    // With integratorFirst the Integrator is placed before both Constants and so gets the lower
    // index; otherwise it is placed after them.
    const int in = integratorFirst ? first : Place(INTEGRATOR_TYPE, 250, 150);
    Wire(plus, 0, in, 0);
    Wire(init, 0, in, 2);
    Run();
    EXPECT_EQ(Out(in, 4), 5.0);
    Tick(0.1, 3);
    EXPECT_NEAR(Out(in, 4), 5.3, 1e-12);
    Rebuild();
    // Three steps had taken the output to 5.3. After the rebuild it reads 5.0 again, and one more
    // step gives 5.1.
    EXPECT_EQ(Out(in, 4), 5.0);
    Tick(0.1);
    EXPECT_NEAR(Out(in, 4), 5.1, 1e-12);
    Clear();
  }
}

// The output's slope is plus less minus.
TEST_F(Integrator, IntegratesPlusLessMinus) {
  const int plus = ConstantAt(1.0, 60, 100);
  const int minus = ConstantAt(3.0, 60, 200);
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  Wire(plus, 0, in, 0);
  Wire(minus, 0, in, 1);
  Run();
  EXPECT_EQ(Out(in, 4), 0.0);
  Tick(0.1, 5);
  // The slope is 1.0 − 3.0 = −2.0, so five 0.1 steps from an unwired initial value of 0 give −1.0.
  EXPECT_NEAR(Out(in, 4), -1.0, 1e-12);
}

TEST_F(Integrator, StabilizerOnlyWithAWiredInput) {
  for (bool wired : {true, false}) {
    SCOPED_TRACE(wired);
    const int init = ConstantAt(10.0, 60, 300);
    const int in = Place(INTEGRATOR_TYPE, 250, 150);
    P(in).stabilizer = 1;
    Wire(init, 0, in, 2);
    if (wired) Wire(ConstantAt(0.0, 60, 100), 0, in, 0);
    Run();
    EXPECT_EQ(Out(in, 4), 10.0);
    Tick(0.1);
    // With the stabilizer on and a zero wired to input 0, one 0.1 step takes 10.0 to 9.95. With
    // input 0 unwired, the output holds at 10.0.
    EXPECT_NEAR(Out(in, 4), wired ? 9.95 : 10.0, 1e-12);
    Clear();
  }
}

TEST_F(Integrator, ResetLevel) {
  for (double level : {2.0, 2.5}) {
    SCOPED_TRACE(level);
    const int plus = ConstantAt(1.0, 60, 100);
    const int reset = ConstantAt(level, 250, 350);
    const int in = Place(INTEGRATOR_TYPE, 250, 150);
    Wire(plus, 0, in, 0);
    Wire(reset, 0, in, 3);
    Run();
    Tick(0.5, 2);
    // Two 0.5 steps at slope 1 give 1.0 with a reset level of 2.0, but a level of 2.5 keeps the
    // output at 0. Only a level above 2.0 holds the integral.
    EXPECT_EQ(Out(in, 4), level > 2.0 ? 0.0 : 1.0);
    char text[562];
    IntegratorDescribe(win, in, 0, PNT{}, text, sizeof text);
    EXPECT_STREQ(text, level > 2.0 ? "2) Integrator initializing value = 0" : "2) Integrator running value = 1");
    Clear();
  }
}

TEST_F(Integrator, StatusWhenStoppedOrPaused) {
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  Rebuild();
  char text[562];
  IntegratorDescribe(win, in, 0, PNT{}, text, sizeof text);
  EXPECT_STREQ(text, "0) Integrator not running value = 0");
  ws.running = 1;
  ws.paused = 1;
  IntegratorDescribe(win, in, 0, PNT{}, text, sizeof text);
  EXPECT_STREQ(text, "0) Integrator paused value = 0");
}

TEST_F(Integrator, ArraysElementByElement) {
  const int plus = ConstantAt(0.0, 60, 100);
  const int minus = ConstantAt(1.0, 60, 250);
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  Wire(plus, 0, in, 0);
  Wire(minus, 0, in, 1);
  const double a = MakeArray({1.0, 3.0, -1.0});
  P(plus).setting = a;
  Run();
  const double acc = Out(in, 4);
  ASSERT_TRUE(IsArray(acc));
  EXPECT_EQ(Cells(acc), (std::vector<double>{0.0, 0.0, 0.0}));
  Tick(0.5);
  // Per cell the slope is plus less minus, {1, 3, −1} − 1 = {0, 2, −2}, so each 0.5 step adds {0,
  // 1, −1}.
  EXPECT_EQ(Cells(Out(in, 4)), (std::vector<double>{0.0, 1.0, -1.0}));
  Tick(0.5);
  EXPECT_EQ(Cells(Out(in, 4)), (std::vector<double>{0.0, 2.0, -2.0}));
}

TEST_F(Integrator, ArrayStepRefusesMismatchedArrays) {
  Bench b;
  const int in = b.Add(INTEGRATOR_TYPE);
  const double pair[2] = {MakeArray({1.0, 2.0}), MakeArray({1.0, 2.0, 3.0})};
  // Arrays of two and three cells are refused, as are two plain numbers, and these refused calls
  // leave the slot at 0.
  EXPECT_FALSE(IntegratorArrayOp2(b.data(), in, pair, 0.1));
  const double numbers[2] = {1.0, 2.0};
  EXPECT_FALSE(IntegratorArrayOp2(b.data(), in, numbers, 0.1));
  EXPECT_EQ(b[in].arraySlots[0], 0.0);
  const double one[2] = {MakeArray2(2, 2, 4.0), 1.0};
  ASSERT_TRUE(IntegratorArrayOp2(b.data(), in, one, 0.5));
  // A 2×2 array of 4.0 less the number 1.0, over a 0.5 step from 0, gives (4.0 − 1.0) × 0.5 = 1.5
  // in each of the 4 cells.
  EXPECT_EQ(Cells(b[in].arraySlots[0]), (std::vector<double>(4, 1.5)));
}

TEST_F(Integrator, DialogStoresTheStabilizer) {
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  EXPECT_EQ(P(in).stabilizer, 0);
  xvt_test_script_dialog(483, XvtDlgScript().Check(4, true).Press(1));
  EXPECT_EQ(IntegratorDialog(win, in), 1);
  EXPECT_EQ(P(in).stabilizer, 1);
  EXPECT_NE(folder_.ReadFile("userset.dat").find("INTEGRATOR_STABILIZER = 1"), std::string::npos);
  // The OK stored the setting, so a newly placed Integrator starts with the stabilizer on.
  EXPECT_EQ(P(Place(INTEGRATOR_TYPE, 400, 150)).stabilizer, 1);
  xvt_test_script_dialog(483, XvtDlgScript().Check(4, false).Key(27));
  EXPECT_EQ(IntegratorDialog(win, in), 0);
  // The second script ends without OK, so the unchecked box is not stored and the flag stays 1.
  EXPECT_EQ(P(in).stabilizer, 1);
}

TEST_F(Integrator, RecordAndTerminals) {
  const PartClass& c = PartClassOf(INTEGRATOR_TYPE);
  EXPECT_EQ(c.Source, 1);
  EXPECT_EQ(c.Holds, 1);
  EXPECT_EQ(ButtonToType(408), INTEGRATOR_TYPE);
  const int in = Place(INTEGRATOR_TYPE, 250, 150);
  EXPECT_EQ(P(in).version, 1u);
  // The expected name includes a trailing space.
  EXPECT_STREQ(P(in).name, "Integrator ");
  const PNT expected[] = {{130, 200}, {170, 200}, {115, 213}, {170, 250}, {150, 285}};
  for (int pin = 0; pin < 5; ++pin) {
    EXPECT_EQ(TerminalCentre(P(in), pin).v, expected[pin].v) << pin;
    EXPECT_EQ(TerminalCentre(P(in), pin).h, expected[pin].h) << pin;
  }
}

}  // namespace
