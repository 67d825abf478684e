// The Function part: catalog entries that place one function, one- and
// two-input evaluation with angle modes, NOVALUE and arrays, the edge-drawn
// Coin and Die, the Random Number's tick, the dialog (names, pins, angle
// list, Tab) and a saved circuit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/workspace_commands.h"
#include "parts/control/constant.h"
#include "parts/logic/function_part.h"
#include "parts/logic/function_table.h"
#include "parts_fixture.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class FunctionPart : public PartsTest {
 protected:
  void Set(int k, double v) { SetConstant(k, v); }
  // A part of function id placed at (x, y).
  int FunctionAt(int id, int x, int y) {
    FunctionCreate(win, id);
    const int f = count() - 1;
    P(f).x[0] = x;
    P(f).y[0] = y;
    FunctionLayout(win, f);
    ws.mouseMode = MOUSE_IDLE;
    return f;
  }
  // A part of function id over hand-linked inputs (NOVALUE: a driver
  // without a value); its output.
  static double Eval(int id, int mode, std::vector<double> inputs) {
    Bench b;
    const int f = b.Add(FUNCTION_TYPE);
    const int n = static_cast<int>(inputs.size());
    FunctionSetPins(b.data(), f, n);
    b[f].choice = id;
    b[f].choice2 = mode;
    for (int k = 0; k < n; ++k) b.Link(f, k, b.Source(inputs[static_cast<size_t>(k)]));
    PropagatePart(NULL_WIN, b.data(), b.count(), f);
    return b[f].term[n].value;
  }
};

TEST_F(FunctionPart, CatalogEntriesPlaceTheirFunction) {
  FunctionCreate(win, 48);  // Average: two inputs
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(P(0).type, FUNCTION_TYPE);
  EXPECT_EQ(P(0).choice, 48);
  EXPECT_STREQ(P(0).name, "Average");
  EXPECT_EQ(P(0).terminalCount, 3);
  EXPECT_TRUE(P(0).term[1].isInput);
  EXPECT_TRUE(P(0).term[2].isOutput);
  EXPECT_EQ(FunctionLastRow(), FunctionTableRow(48));
  SettingsSetInt("FUNCTION_ANGLE_MODE", 1);
  ws.mouseMode = MOUSE_IDLE;
  FunctionCreate(win, 5);  // Cosine takes an angle
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(P(1).terminalCount, 2);
  EXPECT_EQ(P(1).choice2, 1);
}

TEST_F(FunctionPart, EvaluatesWithAnglesNoValuesAndArrays) {
  struct Case {
    int id, mode;
    std::vector<double> in;
    double out;
  };
  const Case cases[] = {
      {0, 0, {-3.0}, 3.0},         {5, 1, {60.0}, 0.5},          {5, 0, {0.0}, 1.0},
      {48, 0, {2.0, 4.0}, 3.0},    {0, 0, {NOVALUE}, NOVALUE},  {48, 0, {2.0, NOVALUE}, NOVALUE},
      {21, 0, {2.0, 2.0}, 5.0},    {18, 0, {4.0}, -4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " mode " << c.mode);
    EXPECT_NEAR(Eval(c.id, c.mode, c.in), c.out, 1e-12);
  }
  EXPECT_EQ(Cells(Eval(0, 0, {MakeArray({-1.0, 2.0, -3.5})})), (std::vector<double>{1.0, 2.0, 3.5}));
  EXPECT_EQ(Cells(Eval(48, 0, {MakeArray({2.0, 4.0}), 6.0})), (std::vector<double>{4.0, 5.0}));
  EXPECT_EQ(Eval(48, 0, {MakeArray({2.0, 4.0}), MakeArray({1.0, 2.0, 3.0})}), NOVALUE);  // shapes differ
}

TEST_F(FunctionPart, DieDrawsOnlyAtRisingEdges) {
  const int k = ConstantAt(0.0, 60, 200);
  const int d = FunctionAt(40, 200, 200);
  Wire(k, 0, d, 0);
  Rebuild();
  for (int round = 0; round < 20; ++round) {
    Set(k, 5.0);
    const double draw = Out(d, 1);
    EXPECT_GE(draw, 1.0);
    EXPECT_LE(draw, 6.0);
    EXPECT_EQ(draw, std::trunc(draw));
    Set(k, 7.0);  // still high: no edge
    EXPECT_EQ(Out(d, 1), draw);
    Set(k, 2.0);  // falling to exactly 2.0 keeps the draw
    EXPECT_EQ(Out(d, 1), draw);
    Set(k, 0.0);
  }
}

TEST_F(FunctionPart, RandomNumberDrawsAtEveryTick) {
  const int k = ConstantAt(10.0, 60, 200);
  const int r = FunctionAt(11, 200, 200);
  Wire(k, 0, r, 0);
  Run();
  std::vector<double> draws;
  for (int t = 0; t < 20; ++t) {
    Tick(0.1);
    draws.push_back(Out(r, 1));
    EXPECT_GE(draws.back(), 0.0);
    EXPECT_LT(draws.back(), 10.0);
  }
  std::sort(draws.begin(), draws.end());
  EXPECT_GT(std::unique(draws.begin(), draws.end()) - draws.begin(), 10);
}

TEST_F(FunctionPart, DialogChangesFunctionNamePinsAndAngle) {
  // A new part: Tab steps from the proposed row to the next one.
  const int start = FunctionLastRow();
  xvt_test_script_dialog(343, XvtDlgScript().Key(K_TAB).Press(1));
  EXPECT_EQ(FunctionDialog(win, -1), 1);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(P(0).choice, FunctionTable[(start + 1) % FUNCTION_TABLE_ROWS].id);
  ws.mouseMode = MOUSE_IDLE;
  const XvtDlgSnapshot& first = xvt_test_dialogs().back();
  EXPECT_EQ(first.title, "Advanced Function Settings");
  ASSERT_NE(first.Find(11), nullptr);
  EXPECT_EQ(first.Find(11)->items.size(), 51u);

  // Still named after its function: the name follows; a two-input choice
  // moves the output to pin 2.
  const int avg = FunctionTableRow(48);
  xvt_test_script_dialog(343, XvtDlgScript().Choose(11, avg).Press(1));
  EXPECT_EQ(FunctionDialog(win, 0), 1);
  EXPECT_EQ(P(0).choice, 48);
  EXPECT_STREQ(P(0).name, "Average");
  EXPECT_EQ(P(0).terminalCount, 3);
  EXPECT_TRUE(P(0).term[2].isOutput);
  EXPECT_FALSE(xvt_test_dialogs().back().Find(21)->enabled);  // Average takes no angle

  // A name the user gave stays; an angle function takes the chosen mode.
  std::snprintf(P(0).name, sizeof P(0).name, "%s", "my sine");
  xvt_test_script_dialog(343, XvtDlgScript().Choose(11, FunctionTableRow(13)).Choose(21, 2).Press(1));
  EXPECT_EQ(FunctionDialog(win, 0), 1);
  EXPECT_STREQ(P(0).name, "my sine");
  EXPECT_EQ(P(0).choice, 13);
  EXPECT_EQ(P(0).choice2, 2);
  EXPECT_EQ(P(0).terminalCount, 2);
  EXPECT_EQ(SettingsGetInt("FUNCTION_ANGLE_MODE", 0), 2);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(21)->enabled);
  EXPECT_EQ(xvt_test_dialogs().back().Find(21)->items.size(), 3u);

  xvt_test_script_dialog(343, XvtDlgScript().Choose(11, 0).Key(K_ESC));
  EXPECT_EQ(FunctionDialog(win, 0), 0);
  EXPECT_EQ(P(0).choice, 13);
  xvt_test_script_dialog(343, XvtDlgScript().Press(3));
  EXPECT_EQ(FunctionDialog(win, 0), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(FunctionPart, SavedCircuitKeepsTheFunction) {
  FunctionCreate(win, 20);  // Arc Tangent 2
  ws.mouseMode = MOUSE_IDLE;
  P(0).choice2 = 1;
  FunctionCreate(win, 0);
  ws.mouseMode = MOUSE_IDLE;
  std::snprintf(P(1).name, sizeof P(1).name, "%s", "size");
  const std::string path = (folder_.path() / "functions.cct").string();
  ASSERT_TRUE(WriteCircuitFile(path.c_str(), &ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(path.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, 2);
  EXPECT_EQ(back.parts[0].choice, 20);
  EXPECT_EQ(back.parts[0].choice2, 1);
  EXPECT_EQ(back.parts[0].terminalCount, 3);
  EXPECT_STREQ(back.parts[1].name, "size");
  EXPECT_EQ(back.parts[1].terminalCount, 2);
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
