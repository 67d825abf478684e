// What Description... and the guide's list of components say about a part
// is a claim about the program: each row quotes a description and shows on
// the part that it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "astro/astro_parts.h"
#include "circuit/folders.h"
#include "core/dispatch.h"
#include "core/part_info.h"
#include "parts/control/function_generator.h"
#include "parts/control/point_table.h"
#include "parts/control/sample_hold.h"
#include "parts/control/state_machine.h"
#include "parts/control/timer_part.h"
#include "parts/logic/function_table.h"
#include "parts/logic/parts_fixture.h"
#include "toolkit/dlg_test.h"

namespace {

// The search is a linear, exact match on the name. An unknown name gives an empty string, in which
// no claim's phrase can be found.
std::string DescriptionOf(const char* component) {
  for (int k = 0; k < PartDescriptionCount(); ++k)
    if (std::strcmp(PartDescriptionAt(k).name, component) == 0) return PartDescriptionAt(k).text;
  return "";
}

class PartDescriptionClaims : public vxtest::PartsTest {
 protected:
  void TearDown() override {
    // The point tables are forgotten before the base class tears down.
    PointTablesForget();
    vxtest::PartsTest::TearDown();
  }
  // The part made last, dropped at (x, y) and laid out.
  int DropLast(int x, int y) {
    const int i = count() - 1;
    P(i).x[0] = x;
    P(i).y[0] = y;
    P(i).selected = 0;
    ws.mouseMode = MOUSE_IDLE;
    PartClassOf(P(i).type).Layout(win, i);
    return i;
  }
};

TEST_F(PartDescriptionClaims, WhatTheDescriptionSaysThePartDoes) {
  // Each row pairs a component, a phrase its description must contain, and a check of that
  // behaviour run on an empty workspace.
  const struct {
    const char* component;
    const char* says;
    std::function<void()> holds;
  } claims[] = {
      {"Random Number", "from 0 up to, but not including, the value on its input",
       [] {
         double top = 0.0;
         for (int draw = 0; draw < 500; ++draw) {
           const double r = EvaluateFunction(11, 10.0, 1.0);
           EXPECT_GE(r, 0.0);
           EXPECT_LT(r, 10.0);
           top = std::max(top, r);
         }
         // With 500 draws below 10, the largest draw exceeding 1.0 shows that the results spread
         // over the range.
         EXPECT_GT(top, 1.0);
       }},
      {"Coin", "true (5) or false (0) at random",
       [] {
         std::set<double> seen;
         for (int toss = 0; toss < 200; ++toss) seen.insert(EvaluateFunction(39, 5.0, 1.0));
         // 200 tosses must produce both 0 and 5 and nothing else.
         EXPECT_EQ(seen, (std::set<double>{0.0, 5.0}));
       }},
      {"Integer", "halves go toward zero (2.5 gives 2, 2.6 gives 3, -2.5 gives -2)",
       [] {
         EXPECT_EQ(EvaluateFunction(37, 2.5, 1.0), 2.0);
         EXPECT_EQ(EvaluateFunction(37, 2.6, 1.0), 3.0);
         EXPECT_EQ(EvaluateFunction(37, -2.5, 1.0), -2.0);
       }},
      {"Bitwise Rotate Right", "it shifts, it does not rotate",
       [] {
         // Shifting -8 right by 1 keeps the sign and gives -4.
         EXPECT_EQ(EvaluateFunction2(36, -8.0, 1.0, 1.0), -4.0);
         EXPECT_EQ(EvaluateFunction2(36, 1.0, 1.0, 1.0), 0.0);  // the bit is gone, not at the top
       }},
      {"Factorial2", "n!/k!", [] { EXPECT_EQ(EvaluateFunction2(50, 5.0, 3.0, 1.0), 20.0); }},
      {"Timer", "Its output turns true when the count reaches the preset time and stays true until the next reset",
       [this] {
         // The preset is 1.0, so two ticks of 0.5 reach it. The output then stays at 5 for four
         // ticks with run off, and only the reset clears it.
         const int run = ConstantAt(5.0, 100, 100), reset = ConstantAt(0.0, 100, 300);
         const int t = Place(TIMER_TYPE, 300, 100);
         Wire(run, 0, t, 0);
         Wire(reset, 0, t, 1);
         P(t).setting = 1.0;
         Run();
         Tick(0.5);
         EXPECT_EQ(Out(t, 2), 0.0);
         Tick(0.5);
         EXPECT_EQ(Out(t, 2), 5.0);
         SetConstant(run, 0.0);
         Tick(0.5, 4);
         EXPECT_EQ(Out(t, 2), 5.0);
         SetConstant(reset, 5.0);
         Tick(0.5);
         EXPECT_EQ(Out(t, 2), 0.0);
       }},
      {"Sample Hold",
       "Passes its input to its output while its control input is false, and holds the last value on its output "
       "while the control is true",
       [this] {
         // The control drives pin 2. While it is 5, the change of the signal to 7 must not reach
         // the output.
         const int signal = ConstantAt(3.0, 100, 100), control = ConstantAt(0.0, 100, 300);
         const int s = Place(SAMPLEHOLD_TYPE, 300, 200);
         Wire(signal, 0, s, 0);
         Wire(control, 0, s, 2);
         Run();
         EXPECT_EQ(Out(s, 1), 3.0);
         SetConstant(control, 5.0);
         SetConstant(signal, 7.0);
         EXPECT_EQ(Out(s, 1), 3.0);
         SetConstant(control, 0.0);
         EXPECT_EQ(Out(s, 1), 7.0);
       }},
      {"Function Generator", "Looks the value on its input up in a function table",
       [this] {
         ASSERT_TRUE(InitDirectories());  // the folder set beneath the test's start-up folder
         // The two points (0, 0) and (10, 100) make an input of 5 give 50 and an input of 2 give
         // 20.
         std::ofstream(FolderPath(FOLDER_FUNCGEN) / "ramp.fun") << "2\n0 0\n10 100\nA ramp\n";
         xvt_test_script_dialog(FUNCGEN_DIALOG, XvtDlgScript().Press(10));
         ASSERT_EQ(FunctionGeneratorDialog(win, -1), 1);
         const int g = DropLast(400, 200);
         const int k = ConstantAt(5.0, 100, 200 + 61 + 16);
         Wire(k, 0, g, 0);
         Run();
         EXPECT_DOUBLE_EQ(Out(g, 1), 50.0);
         Tick(1.0, 5);  // time passes: the output stays where the input is
         EXPECT_DOUBLE_EQ(Out(g, 1), 50.0);
         SetConstant(k, 2.0);
         EXPECT_DOUBLE_EQ(Out(g, 1), 20.0);
       }},
      {"Any State", "It has no input and does not change the states",
       [this] {
         AnyStateAdd(win, "Door");
         const Part& a = P(DropLast(400, 200));
         ASSERT_EQ(a.terminalCount, 1);
         EXPECT_TRUE(a.term[0].isOutput);
         EXPECT_FALSE(a.term[0].isInput);
       }},
      {"Tide Height", "for the year, month and day on its inputs (2001 to 2030)",
       [this] {
         const int tide = Place(TIDEHEIGHT_TYPE, 300, 200);
         ASSERT_EQ(P(tide).terminalCount, 7);
         // Of the 7 terminals, only the first three are inputs.
         for (int pin = 0; pin < 7; ++pin) EXPECT_EQ(P(tide).term[pin].isInput != 0, pin < 3) << pin;
       }},
  };
  // Clear after each row keeps the parts of one claim out of the next.
  for (const auto& c : claims) {
    SCOPED_TRACE(c.component);
    const std::string description = DescriptionOf(c.component);
    EXPECT_NE(description.find(c.says), std::string::npos) << description;
    c.holds();
    Clear();
  }
}

}  // namespace
