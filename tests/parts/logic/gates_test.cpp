/*
 * Tests the AND, OR and Exclusive OR gates at three levels. Single gates are evaluated on a bench
 * of hand-linked sources, gates are reset under their start modes, and placed gates are driven
 * through dialogs, menu hooks, the status line and a clocked circuit. In the cases shown, inputs
 * above 2.0 are high, the outputs are 5.0 and 0.0, and a missing or valueless input makes the
 * output NOVALUE. Dialog and menu choices are written to the settings, and later placed gates read
 * them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/propagate.h"
#include "core/workspace_menus.h"
#include "parts/control/constant.h"
#include "parts/control/switch_part.h"
#include "parts/logic/gate_shared.h"
#include "parts/logic/logic_gates.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Gates : public PartsTest {
 protected:
  // Evaluates one gate of the bench on the given input values.
  double Eval(int type, bool invert, std::vector<double> in) {
    Bench b;
    const int gate = b.Gate(type, static_cast<int>(in.size()), invert);
    for (size_t k = 0; k < in.size(); ++k) b.Link(gate, static_cast<int>(k), b.Source(in[k]));
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    const int out = type == XORGATE_TYPE ? 2 : static_cast<int>(in.size());
    hasValue_ = b[gate].hasValue;
    return b[gate].term[out].value;
  }
  bool hasValue_ = false;
};

struct GateCase {
  int type;
  bool invert;
  std::vector<double> in;
  double out;
};

TEST_F(Gates, ScalarLevels) {
  const GateCase cases[] = {
      {ANDGATE_TYPE, false, {5.0, 5.0}, 5.0},
      {ANDGATE_TYPE, false, {5.0, 2.0}, 0.0},        // exactly 2.0 is low
      {ANDGATE_TYPE, false, {2.0001, 3.0}, 5.0},
      {ANDGATE_TYPE, false, {kNaN, 5.0}, 0.0},       // NaN is low
      {ANDGATE_TYPE, true, {5.0, 5.0}, 0.0},         // NAND
      {ANDGATE_TYPE, true, {5.0, 5.0, 5.0}, 0.0},    // 3-input NAND
      {ANDGATE_TYPE, true, {5.0, 0.0, 5.0}, 5.0},
      {ANDGATE_TYPE, false, {5.0, 5.0, 5.0}, 5.0},
      {ANDGATE_TYPE, false, {5.0, 5.0, 2.0}, 0.0},
      {ORGATE_TYPE, false, {0.0, 2.0}, 0.0},
      {ORGATE_TYPE, false, {0.0, 2.5}, 5.0},
      {ORGATE_TYPE, false, {kNaN, kNaN}, 0.0},
      {ORGATE_TYPE, true, {0.0, 0.0}, 5.0},          // NOR
      {ORGATE_TYPE, false, {0.0, 0.0, 9.0}, 5.0},
      {ORGATE_TYPE, true, {0.0, 0.0, 9.0}, 0.0},
      {XORGATE_TYPE, false, {5.0, 0.0}, 5.0},
      {XORGATE_TYPE, false, {5.0, 5.0}, 0.0},
      {XORGATE_TYPE, false, {2.0, 0.0}, 0.0},
      {XORGATE_TYPE, false, {kNaN, 3.0}, 5.0},
      // Input counts other than 2 and 3 (only a file can hold them) give
      // false, true when inverted.
      {ANDGATE_TYPE, false, {5.0, 5.0, 5.0, 5.0}, 0.0},
      {ANDGATE_TYPE, true, {5.0, 5.0, 5.0, 5.0}, 5.0},
      {ORGATE_TYPE, false, {5.0}, 0.0},
      {ORGATE_TYPE, true, {5.0}, 5.0},
  };
  // The trace names the type, the inversion and the first input, which is enough to find the
  // failing row.
  for (const GateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " invert " << c.invert << " in0 " << c.in[0]);
    EXPECT_EQ(Eval(c.type, c.invert, c.in), c.out);
    EXPECT_TRUE(hasValue_);
  }
}

TEST_F(Gates, MissingInputGivesNoValue) {
  // Both kinds of missing input give NOVALUE: a driver that holds no value, and a pin that is not
  // driven at all. The first also clears hasValue.
  for (int type : {ANDGATE_TYPE, ORGATE_TYPE, XORGATE_TYPE}) {
    Bench b;
    const int gate = b.Gate(type, 2, false);
    b.Link(gate, 0, b.Source(5.0));
    b.Link(gate, 1, b.Source(NOVALUE));  // a driver that holds no value
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    EXPECT_EQ(b[gate].term[2].value, NOVALUE);
    EXPECT_FALSE(b[gate].hasValue);
    b[gate].term[1].driven = 0;  // not connected at all
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    EXPECT_EQ(b[gate].term[2].value, NOVALUE);
  }
}

TEST_F(Gates, ArraysElementByElement) {
  // A scalar is applied to every cell and a NOVALUE cell stays NOVALUE. For example, AND with 5.0
  // turns {0, 5, 2.0, 3} into {0, 5, 0, 5}, since exactly 2.0 is low.
  const double a = MakeArray({0.0, 5.0, 2.0, 3.0, NOVALUE});
  {
    Bench b;
    const int gate = b.Gate(ANDGATE_TYPE, 2, false);
    b.Link(gate, 0, b.Source(a));
    b.Link(gate, 1, b.Source(5.0));
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    EXPECT_EQ(Cells(b[gate].term[2].value), (std::vector<double>{0.0, 5.0, 0.0, 5.0, NOVALUE}));
    // The output value is the id of the array held in the gate's slot 0.
    EXPECT_EQ(b[gate].term[2].value, b[gate].arraySlots[0]);
  }
  {
    Bench b;  // 3-input NAND with one array
    const int gate = b.Gate(ANDGATE_TYPE, 3, true);
    b.Link(gate, 0, b.Source(5.0));
    b.Link(gate, 1, b.Source(a));
    b.Link(gate, 2, b.Source(5.0));
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    // The NAND inverts cell by cell: a high cell gives 0.0, a low one 5.0, and NOVALUE stays
    // NOVALUE.
    EXPECT_EQ(Cells(b[gate].term[3].value), (std::vector<double>{5.0, 0.0, 5.0, 0.0, NOVALUE}));
  }
  {
    Bench b;  // arrays of different shapes
    const int gate = b.Gate(ORGATE_TYPE, 2, false);
    b.Link(gate, 0, b.Source(a));
    b.Link(gate, 1, b.Source(MakeArray2(2, 3, 5.0)));
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    // Arrays whose shapes differ cannot be paired cell by cell, so the gate puts out NOVALUE.
    EXPECT_EQ(b[gate].term[2].value, NOVALUE);
  }
  {
    Bench b;  // Exclusive OR of two arrays
    const int gate = b.Gate(XORGATE_TYPE, 2, false);
    b.Link(gate, 0, b.Source(MakeArray({5.0, 5.0, 0.0, 2.0})));
    b.Link(gate, 1, b.Source(MakeArray({5.0, 0.0, 3.0, 0.0})));
    PropagatePart(NULL_WIN, b.data(), b.count(), gate);
    // Cell by cell: 5 and 5 give 0, 5 and 0 give 5, 0 and 3 give 5, and 2.0 against 0 gives 0,
    // since both count as low.
    EXPECT_EQ(Cells(b[gate].term[2].value), (std::vector<double>{0.0, 5.0, 5.0, 0.0}));
  }
}

// touched says whether the reset gave the gate a value. High and low starts put out their level,
// inverted for a NAND, even when the drivers hold no value. A gate with an unconnected input is
// left alone. The normal mode evaluates only when the drivers have values.
TEST_F(Gates, StartModesAtReset) {
  struct Case {
    int start;
    bool invert;
    bool connected;
    bool driversHaveValues;
    bool touched;
    double out;
  };
  const Case cases[] = {
      {GATE_START_HIGH, true, true, false, true, 0.0},  // a NAND that starts high puts out 0
      {GATE_START_HIGH, false, true, false, true, 5.0},
      {GATE_START_LOW, true, true, false, true, 5.0},
      {GATE_START_LOW, false, true, true, true, 0.0},
      {GATE_START_HIGH, false, false, true, false, 0.0},  // unconnected: left alone
      {GATE_START_NORMAL, false, true, false, false, 0.0},  // drivers without values
      {GATE_START_NORMAL, false, true, true, true, 5.0},
  };
  for (const Case& c : cases) {
    Bench b;
    const int gate = b.Gate(ANDGATE_TYPE, 2, c.invert);
    b[gate].choice = c.start;
    const int s0 = b.Source(c.driversHaveValues ? 5.0 : NOVALUE);
    const int s1 = b.Source(c.driversHaveValues ? 5.0 : NOVALUE);
    b.Link(gate, 0, s0);
    if (c.connected) b.Link(gate, 1, s1);
    // The reset runs over every part of the bench, so each case builds a fresh one.
    AndGateResetAll(NULL_WIN, b.data(), b.count());
    EXPECT_EQ(b[gate].hasValue != 0, c.touched) << c.start << " " << c.invert;
    if (c.touched) {
      EXPECT_EQ(b[gate].term[2].value, c.out);
    }
  }
}

TEST_F(Gates, DialogThreeInputsIsStoredAsDefault) {
  const int g = Place(ANDGATE_TYPE, 200, 200);
  ASSERT_GE(g, 0);
  EXPECT_EQ(P(g).inputCount, 2);
  // The two ticked boxes end as three inputs and a high start. The output then moves from pin 2 to
  // pin 3.
  xvt_test_script_dialog(423, XvtDlgScript().Check(9, true).Check(6, true).Press(1));
  EXPECT_EQ(AndGateDialog(win, g), 1);
  EXPECT_EQ(P(g).inputCount, 3);
  EXPECT_EQ(P(g).terminalCount, 4);
  EXPECT_EQ(P(g).choice, GATE_START_HIGH);
  EXPECT_TRUE(P(g).term[3].isOutput);
  EXPECT_FALSE(P(g).term[2].isOutput);
  // The three-input rows.
  EXPECT_EQ(P(g).pinRect[0].top, 200 - 21);
  EXPECT_EQ(P(g).pinRect[2].top, 200 + 11);
  EXPECT_EQ(P(g).pinRect[3].left, 200 + 17);
  // The count is written to userset.dat, and that is why the next AND gate placed starts with
  // three inputs.
  EXPECT_NE(folder_.ReadFile("userset.dat").find("ANDGATE_INPUTS = 3"), std::string::npos);
  const int next = Place(ANDGATE_TYPE, 300, 200);
  EXPECT_EQ(P(next).inputCount, 3);
}

TEST_F(Gates, DialogCancelAndDelete) {
  const int g = Place(ORGATE_TYPE, 200, 200);
  // Key 27 is Escape: the dialog returns 0 and the ticked inversion is dropped. Keys 9 and 13 are
  // Tab and Enter.
  xvt_test_script_dialog(5225, XvtDlgScript().Check(4, true).Key(27));
  EXPECT_EQ(OrGateDialog(win, g), 0);
  EXPECT_EQ(P(g).invertOutput, 0);
  xvt_test_script_dialog(5225, XvtDlgScript().Key(9).Key(13));  // Tab toggles the inversion
  EXPECT_EQ(OrGateDialog(win, g), 1);
  EXPECT_EQ(P(g).invertOutput, 1);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(4)->checked);
  EXPECT_EQ(SettingsGetInt("ORGATE_INVERT_OUTPUT", 0), 1);

  const int x = Place(XORGATE_TYPE, 300, 200);
  // For the Exclusive OR, button 1 returns 0 and keeps the part, while button 2 returns 1 and
  // deletes it, leaving one part.
  xvt_test_script_dialog(5543, XvtDlgScript().Press(1));
  EXPECT_EQ(ExclusiveOrGateDialog(win, x), 0);
  EXPECT_EQ(count(), 2);
  xvt_test_script_dialog(5543, XvtDlgScript().Press(2));
  EXPECT_EQ(ExclusiveOrGateDialog(win, x), 1);
  EXPECT_EQ(count(), 1);
}

TEST_F(Gates, RememberedVariantMakesTheNextGate) {
  AndGateRememberDefaults(2, 1);  // menu item "2-input NAND"
  EXPECT_EQ(SettingsGetInt("ANDGATE_INPUTS", 0), 2);
  EXPECT_EQ(SettingsGetInt("ANDGATE_INVERT_OUTPUT", 0), 1);
  const int g = Place(ANDGATE_TYPE, 100, 100);
  EXPECT_EQ(P(g).invertOutput, 1);
  EXPECT_EQ(P(g).inputCount, 2);
  EXPECT_EQ(ButtonToType(ANDGATE_BUTTON), ANDGATE_TYPE);
  EXPECT_EQ(ButtonToType(XORGATE_BUTTON), XORGATE_TYPE);
  int variant = -1;
  EXPECT_EQ(CommandToType(517, &variant), XORGATE_TYPE);
}

TEST_F(Gates, StatusLine) {
  const int g = Place(ANDGATE_TYPE, 100, 100);
  char text[562];
  // The word after the value follows the level: 5.0 reads TRUE, exactly 2.0 UNKNOWN and 0.0 FALSE.
  // The value is printed with one decimal.
  for (auto [v, expected] : {std::pair{5.0, "0) AND Gate output = 5.0 (TRUE)"},
                             std::pair{2.0, "0) AND Gate output = 2.0 (UNKNOWN)"},
                             std::pair{0.0, "0) AND Gate output = 0.0 (FALSE)"}}) {
    P(g).term[2].value = v;
    GateDescribe(win, g, 0, PNT{}, text, sizeof text);
    EXPECT_STREQ(text, expected);
  }
}

// Switch -> AND Gate <- Constant 5, run by the clock.
TEST_F(Gates, RunningCircuit) {
  const int sw = Place(SWITCH_TYPE, 100, 100);
  const int k = Place(CONSTANT_TYPE, 100, 200);
  P(k).choice = 0;  // no dial
  P(k).setting = 5.0;
  ConstantLayout(win, k);
  const int g = Place(ANDGATE_TYPE, 250, 150);
  // Both NOR inputs carry the AND output, so the NOR always shows its inverse: 5.0 while the AND
  // is low and 0.0 once it is high.
  const int inv = Place(ORGATE_TYPE, 350, 150);  // a NOR fed twice by the gate
  P(inv).invertOutput = 1;
  Wire(sw, 0, g, 0);
  Wire(k, 0, g, 1);
  Wire(g, 2, inv, 0);
  Wire(g, 2, inv, 1);
  Run();
  // The switch starts off, so right after Run the AND is low and the NOR high.
  EXPECT_EQ(Out(g, 2), 0.0);
  EXPECT_EQ(Out(inv, 2), 5.0);
  Tick(0.1, 3);
  EXPECT_EQ(Out(g, 2), 0.0);
  SwitchMouse(win, sw, PNT{100, 105});  // the knob pushed right: on
  EXPECT_EQ(P(sw).shorts[0], 1);
  EXPECT_EQ(Out(g, 2), 5.0);
  EXPECT_EQ(Out(inv, 2), 0.0);
  Tick(0.1, 5);
  EXPECT_EQ(Out(g, 2), 5.0);
  // The setting changes without ConstantPropagate, so only the next tick carries the new value to
  // the gate.
  P(k).setting = 1.0;
  Tick(0.1);  // the constant is a source: re-evaluated after the tick
  EXPECT_EQ(Out(g, 2), 0.0);
  EXPECT_EQ(Out(inv, 2), 5.0);
}

}  // namespace

namespace {

// The menu items that name a variant store it through the family's hook,
// then press the tool.
TEST_F(Gates, MenuVariantHooksAreFilled) {
  // The menu reaches each family's defaults through these function pointers.
  // OrGateRememberDefaults(3, 1) stores three inputs and an inverted output, and the next OR gate
  // placed picks both up.
  const PartMenuHooks& hooks = PartMenuHooksGet();
  ASSERT_NE(hooks.AndGateRememberDefaults, nullptr);
  ASSERT_NE(hooks.OrGateRememberDefaults, nullptr);
  ASSERT_NE(hooks.SwitchSetDefault, nullptr);
  hooks.OrGateRememberDefaults(3, 1);
  const int g = Place(ORGATE_TYPE, 100, 100);
  EXPECT_EQ(P(g).inputCount, 3);
  EXPECT_EQ(P(g).invertOutput, 1);
}

}  // namespace
