/*
 * Tests the Constant Factor part (ATTENUATOR_TYPE), which multiplies or divides the value on input
 * 0 by its setting and puts the result on terminal 1. In choice, the value 1 shows the dial and
 * the value 4 selects division. Factor wires a Constant holding v to a new part, sets the factor
 * and choice, and rebuilds. The tests cover no-value inputs, arrays, the palette and menu
 * commands, value text, the dialog with the keys it writes, the dial and the drawn picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/dispatch.h"
#include "parts/control/constant.h"
#include "parts/control/constant_factor.h"
#include "parts/control/control_golden.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class ConstantFactor : public PartsTest {
 protected:
  // A Constant holding v wired to a new Constant Factor's input.
  int Factor(double v, double factor, bool divide) {
    src = Place(CONSTANT_TYPE, 100, 200);
    P(src).setting = v;
    const int k = Place(ATTENUATOR_TYPE, 300, 200);
    P(k).setting = factor;
    // Bit 1 keeps the dial; bit 4 turns multiplying into dividing, so 5 is a dial that divides.
    P(k).choice = 1 | (divide ? 4 : 0);
    Wire(src, 0, k, 0);
    Rebuild();
    return k;
  }
  int src = -1;
};

TEST_F(ConstantFactor, MultipliesOrDivides) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in, factor;
    bool divide;
    double out;
  } cases[] = {{2.5, 4.0, false, 10.0}, {2.5, 4.0, true, 0.625}, {-3.0, 0.5, false, -1.5},
               {1.0, 0.0, true, inf},   {-1.0, 0.0, true, -inf}};
  for (const Case& c : cases) {
    const int k = Factor(c.in, c.factor, c.divide);
    EXPECT_EQ(Out(k, 1), c.out) << c.in << (c.divide ? " / " : " * ") << c.factor;
    // Each case starts from an empty workspace so part indexes stay the same.
    Clear();
  }
  const int k = Factor(0.0, 0.0, true);
  // 0/0 gives NaN, which equals nothing and so is checked with isnan instead of a table row.
  EXPECT_TRUE(std::isnan(Out(k, 1)));
}

// An input driven without a value gives no value, whatever the factor.
TEST_F(ConstantFactor, NoValueInStaysNoValue) {
  for (const bool divide : {false, true}) {
    // The Constant itself carries NOVALUE, so the part is driven but gets no value.
    const int k = Factor(NOVALUE, 2.0, divide);
    EXPECT_EQ(Out(k, 1), NOVALUE) << (divide ? "divide" : "multiply");
    Clear();
  }
}

TEST_F(ConstantFactor, UnconnectedInputGivesNoValue) {
  const int k = Place(ATTENUATOR_TYPE, 300, 200);
  Rebuild();
  // With nothing wired the output is NOVALUE and the part has no value.
  EXPECT_EQ(Out(k, 1), NOVALUE);
  EXPECT_FALSE(P(k).hasValue);
}

TEST_F(ConstantFactor, ArraysElementByElement) {
  const int k = Factor(MakeArray({1.0, 2.0, 3.0}), 2.0, false);
  EXPECT_EQ(Cells(Out(k, 1)), (std::vector<double>{2.0, 4.0, 6.0}));
  // 5 is 1|4, so the same factor 2 now divides: 1, 2, 3 become 0.5, 1, 1.5.
  P(k).choice = 5;
  Rebuild();
  EXPECT_EQ(Cells(Out(k, 1)), (std::vector<double>{0.5, 1.0, 1.5}));
}

TEST_F(ConstantFactor, PaletteAndMenuIdentity) {
  const int k = Place(ATTENUATOR_TYPE, 300, 200);
  EXPECT_STREQ(P(k).name, "Cons.");
  EXPECT_EQ(P(k).choice, 1);   // the dial
  EXPECT_EQ(P(k).direction, 1);  // input on the left
  EXPECT_EQ(P(k).setting, 1.0);
  // Dial on: the input's near edge 49 px left of the centre, the output 46 px right.
  EXPECT_EQ(P(k).pinRect[0].right, 300 - 49);
  EXPECT_EQ(P(k).pinRect[1].left, 300 + 46);
  EXPECT_EQ(ButtonToType(ATTENUATOR_BUTTON), ATTENUATOR_TYPE);
  // Menu commands 402, 424 and 425 all make this part, as variants 0, 1 and 2.
  for (auto [command, variant] : {std::pair{402, 0}, std::pair{424, 1}, std::pair{425, 2}}) {
    int v = -1;
    EXPECT_EQ(CommandToType(command, &v), ATTENUATOR_TYPE) << command;
    EXPECT_EQ(v, variant);
  }
}

TEST_F(ConstantFactor, ValueTextShowsTheOperator) {
  char text[20];
  ConstantFactorValueText(NULL_WIN, 4.0, false, text, sizeof text);
  EXPECT_STREQ(text, "*4.000000");
  ConstantFactorValueText(NULL_WIN, 4.0, true, text, sizeof text);
  EXPECT_STREQ(text, "/4.000000");
  // 1e9 no longer fits the fixed form and switches to exponent form.
  ConstantFactorValueText(NULL_WIN, 1e9, false, text, sizeof text);
  EXPECT_STREQ(text, "*1.00e+09");
}

TEST_F(ConstantFactor, DialogWritesEveryKey) {
  const int k = Place(ATTENUATOR_TYPE, 300, 200);
  xvt_test_script_dialog(ATTENUATOR_DIALOG, XvtDlgScript()
                                                .Text(11, "Gain is high")
                                                .Press(72)
                                                .Text(20, "4")
                                                .Text(31, "dB")
                                                .Check(41, false)
                                                .Press(52)
                                                .Press(1));
  // The script leads to: the label cut to nine characters, choice 4 (dial off, dividing),
  // direction 2, and each of these written as a key in userset.dat.
  EXPECT_EQ(ConstantFactorDialog(win, k), 1);
  EXPECT_STREQ(P(k).name, "Gain is h");
  EXPECT_STREQ(P(k).text2, "dB");
  EXPECT_EQ(P(k).setting, 4.0);
  EXPECT_EQ(P(k).choice, 4);
  EXPECT_EQ(P(k).direction, 2);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Constant Factor Settings");
  const std::string file = folder_.ReadFile("userset.dat");
  for (const char* line : {"ATTENUATOR_SETTING = 4", "ATTENUATOR_DIRECTION = 2", "ATTENUATOR_ADJUSTABLE = 0",
                           "ATTENUATOR_DIVIDE = 1", "ATTENUATOR_EACH_TURN = 0"})
    EXPECT_NE(file.find(line), std::string::npos) << line;
  // Cancel changes nothing.
  xvt_test_script_dialog(ATTENUATOR_DIALOG, XvtDlgScript().Text(20, "9").Press(2));
  EXPECT_EQ(ConstantFactorDialog(win, k), 0);
  EXPECT_EQ(P(k).setting, 4.0);
}

TEST_F(ConstantFactor, NoDialItemTakesTheCheckBox) {
  xvt_test_script_dialog(ATTENUATOR_DIALOG, XvtDlgScript().Check(41, true).Press(1));
  const int k = Place(ATTENUATOR_TYPE, 300, 200, 2);
  ASSERT_GE(k, 0);
  // Check box 41 is ticked, so the dial bit is set even though the part was made from the no-dial
  // item, variant 2.
  EXPECT_EQ(P(k).choice & 1, 1);
  // Control 3 is hidden in the dialog for this item.
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);
}

TEST_F(ConstantFactor, SideChangeKeepsThePoint) {
  const int k = Factor(1.0, 2.0, false);
  // Control 51 moves the input to another side; the centre stays at 300,200, and the input now
  // sits above it.
  xvt_test_script_dialog(ATTENUATOR_DIALOG, XvtDlgScript().Press(51).Press(1));
  EXPECT_EQ(ConstantFactorDialog(win, k), 1);
  EXPECT_EQ(P(k).x[0], 300);
  EXPECT_EQ(P(k).y[0], 200);
  EXPECT_LT(P(k).pinRect[0].bottom, 200);
}

TEST_F(ConstantFactor, DialTurnsAndStatusLine) {
  const int k = Factor(2.0, 1.0, false);
  // Dial turn exponent 0: a quarter turn clockwise adds 0.25.
  ConstantFactorMouse(win, k, PNT{200, 360});
  // Starting from setting 1, the quarter turn gives 1.25, and the input 2.0 then gives 2.5.
  EXPECT_NEAR(P(k).setting, 1.25, 1e-12);
  EXPECT_NEAR(Out(k, 1), 2.5, 1e-12);
  char text[562];
  ConstantFactorDescribe(win, k, 0, PNT{}, text, sizeof text);
  // rfind at position 0 checks that the status text begins with this line.
  EXPECT_EQ(std::string(text).rfind("1) Constant Factor setting = 1.25, output = 2.5", 0), 0u) << text;
}

TEST(ConstantFactorPicture, Golden) {
  DisplayDesk d;
  const int s = d.AddSource(2.5);
  ConstantFactorAddPart(d.win(), "Gain", "dB", 1);
  const int k = d.ws.partCount - 1;
  d.Drop(k, 300, 200);
  d.Wire(k, 0, s);
  ConstantFactorPropagate(nullptr, d.ws.parts, d.ws.partCount, k);
  std::string why;
  // The part is built from a 2.5 source and compared with the stored picture.
  EXPECT_TRUE(ControlMatchesGolden(d, k, "constant_factor", &why)) << why;
}

}  // namespace
