// The Simplex Solver and the Nonlinear Solver: the edge protocol, restarts,
// the dialog, and minima found through the circuit against scipy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/propagate.h"
#include "numeric/simplex.h"
#include "parts/logic/arithmetic.h"
#include "parts/logic/parts_fixture.h"
#include "parts/logic/solver_parts.h"
#include "support/settings.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

class SolverParts : public PartsTest {};

// A solver of n parameters whose every input is driven by a source.
struct SolverRig {
  // The bench owns the solver and its source parts; part is the solver's index in it, and n is the
  // parameter count, which is also stored in choice2.
  Bench b;
  int part;
  int n;
  std::vector<int> src;  // source of input k
  SolverRig(int type, int params) : n(params) {
    part = b.Add(type);
    Part& p = b[part];
    p.choice2 = n;
    const bool simplex = type == SIMPLEXSOLVER_TYPE;
    // These counts are the same ones a solver of n parameters gets. For n = 2 a Simplex Solver has
    // 8 inputs and 12 terminals, and a Nonlinear Solver has 7 inputs and 11 terminals.
    p.inputCount = simplex ? 2 * n + 4 : n + 5;
    p.terminalCount = simplex ? 3 * n + 6 : 2 * n + 7;
    // Inputs come first and every later terminal is an output, so output j sits at terminal
    // inputCount + j.
    for (int t = 0; t < p.terminalCount; ++t) {
      p.term[t].isInput = t < p.inputCount;
      p.term[t].isOutput = t >= p.inputCount;
    }
    // Each input gets its own source at 0.0. This makes src[k] the driver of pin k, which lets Set
    // and Unlink reach any pin separately.
    for (int k = 0; k < b[part].inputCount; ++k) {
      src.push_back(b.Source(0.0));
      b.Link(part, k, src.back());
    }
    // The first restart runs while every input still reads 0.0, so a test that sets start values
    // afterwards must restart again.
    Restart();
  }
  // What the engine's reset does.
  void Restart() {
    if (b[part].type == SIMPLEXSOLVER_TYPE)
      SimplexSolverRestart(NULL_WIN, b.data(), part);
    else
      NonlinearSolverRestart(NULL_WIN, b.data(), part);
  }
  Part& P() { return b[part]; }
  // NOVALUE leaves the source without a value, so the solver sees that input as present but empty.
  void Set(int pin, double v) {
    b[src[static_cast<size_t>(pin)]].term[0].value = v;
    b[src[static_cast<size_t>(pin)]].hasValue = v != NOVALUE;
  }
  // Only the solver's driven flag is cleared, which makes the pin count as unconnected while its
  // source stays in the bench.
  void Unlink(int pin) { b[part].term[pin].driven = 0; }
  void Propagate() { PropagatePart(NULL_WIN, b.data(), b.count(), part); }
  // For n = 2 the clock is pin 6 on the Simplex Solver and pin 5 on the Nonlinear Solver, and the
  // reset pin is always the next one.
  int Clock() const { return b.parts[static_cast<size_t>(part)].type == SIMPLEXSOLVER_TYPE ? 2 * n + 2 : n + 3; }
  // Writing 0 and then 5, with a propagation after each, gives one rising edge per call, and each
  // call is one solver step.
  void Edge() {
    Set(Clock(), 0.0);
    Propagate();
    Set(Clock(), 5.0);
    Propagate();
  }
  // Done is the last terminal, and it reads 5.0 once the search has converged.
  double Out(int j) { return b[part].term[b[part].inputCount + j].value; }
  double Done() { return b[part].term[b[part].terminalCount - 1].value; }
};

// Minimum 1.0 at (3, -1): a minimum away from zero lets the relative
// spread fall below the tolerance.
double Bowl(double a, double b) {
  // The cross term 0.5(a-3)(b+1) couples the two parameters. It and both squares vanish at (3,
  // -1), which leaves 1.0 there.
  return 1.0 + (a - 3) * (a - 3) + 2 * (b + 1) * (b + 1) + 0.5 * (a - 3) * (b + 1);
}

TEST_F(SolverParts, SimplexEdgeProtocolRestartAndConvergence) {
  SolverRig r(SIMPLEXSOLVER_TYPE, 2);
  r.Set(2, 0.5);   // start 0
  r.Set(3, 0.25);  // step 0
  r.Set(4, -1.0);  // start 1
  r.Set(5, 2.0);   // step 1
  r.Set(1, 1e-9);
  struct Seen {
    double a, b;
  };
  // The first three edges show the start point (0.5, -1), then the start plus step 0 on a (0.75),
  // then the start plus step 1 on b (-1 + 2 = 1).
  const Seen want[] = {{0.5, -1.0}, {0.75, -1.0}, {0.5, 1.0}};
  for (const Seen& w : want) {
    // The value fed before each edge is computed at the point now on the outputs, as a circuit
    // would compute it.
    r.Set(0, Bowl(r.Out(0), r.Out(1)));
    r.Edge();
    EXPECT_EQ(r.Out(0), w.a);
    EXPECT_EQ(r.Out(1), w.b);
    EXPECT_TRUE(r.P().hasValue);
  }
  // The count starts at 3 for the edges already made. The limit of 2000 ends the loop if Done
  // never reaches 5.
  int edges = 3;
  while (r.Done() != 5.0 && edges < 2000) {
    r.Set(0, Bowl(r.Out(0), r.Out(1)));
    r.Edge();
    ++edges;
  }
  ASSERT_EQ(r.Done(), 5.0);
  EXPECT_NEAR(r.Out(0), 3.0, 1e-3);
  EXPECT_NEAR(r.Out(1), -1.0, 1e-3);
  // Done holds until Reset rises; then the start values return.
  const double a = r.Out(0);
  // An edge after convergence leaves the outputs where they are.
  r.Edge();
  EXPECT_EQ(r.Out(0), a);
  // Clock() + 1 is the reset pin, pin 7 here, and raising it returns the outputs to the start
  // values (0.5, -1).
  r.Set(r.Clock() + 1, 5.0);
  r.Propagate();
  EXPECT_EQ(r.Done(), 0.0);
  EXPECT_EQ(r.Out(0), 0.5);
  EXPECT_EQ(r.Out(1), -1.0);
}

TEST_F(SolverParts, SimplexUnconnectedInputs) {
  SolverRig r(SIMPLEXSOLVER_TYPE, 2);
  // With the clock unconnected, propagating gives the part no value at all.
  r.Unlink(r.Clock());
  r.Propagate();
  EXPECT_FALSE(r.P().hasValue);
  SolverRig d(SIMPLEXSOLVER_TYPE, 2);
  // With the tolerance, starts and steps unconnected, the defaults of start 0 and step 1 apply, so
  // the second edge reaches the first vertex.
  for (int pin : {1, 2, 3, 4, 5}) d.Unlink(pin);
  d.Set(0, 1.0);
  d.Edge();
  d.Edge();
  EXPECT_EQ(d.Out(0), 1.0);  // start 0.0, step 1.0
  EXPECT_EQ(d.Out(1), 0.0);
}

TEST_F(SolverParts, NonlinearWaitsForDataAndFindsTheMinimum) {
  // Neither an unconnected data pin, a plain number nor the array from MakeArray({1,2,3}) lets the
  // solver step, even after two edges.
  for (double data : {NOVALUE, 3.0, MakeArray({1, 2, 3})}) {
    SolverRig r(MARQUARDT_TYPE, 2);
    if (data == NOVALUE) r.Unlink(4); else r.Set(4, data);
    r.Edge();
    r.Edge();
    EXPECT_FALSE(r.P().hasValue) << data;
  }
  SolverRig r(MARQUARDT_TYPE, 2);
  // The tolerance is 1e-10 and the starts are (1, 2). Restart again so the first edge shows 1.0
  // rather than the 0.0 present at construction.
  r.Set(1, 1e-10);
  r.Set(2, 1.0);
  r.Set(3, 2.0);
  r.Restart();
  // Two parameters of data: x and y.
  const double xy = [] {
    // There are three records with two fields each, and record e holds x = e and y = 2e + 1:
    // (0,1), (1,3) and (2,5). The array's id is what travels on pin 4.
    const int32_t sizes[1] = {3};
    const int t = ArrayNew(2, 1, sizes, "DD");
    for (int e = 0; e < 3; ++e) {
      ArraySetValue(t, e, 0, e);
      ArraySetValue(t, e, 1, 2.0 * e + 1.0);
    }
    ArrayChanged(t);
    return ArrayRecordAt(t).id;
  }();
  r.Set(4, xy);
  // Least squares of y = a x + b over the data, computed the way a
  // sub-circuit would compute it.
  auto f = [](double a, double b) {
    double s = 0;
    for (int e = 0; e < 3; ++e) s += (a * e + b - (2.0 * e + 1.0)) * (a * e + b - (2.0 * e + 1.0));
    return 1.0 + s;
  };
  // With no function value present, the part must still take its step.
  r.Set(0, NOVALUE);
  r.Edge();
  EXPECT_TRUE(r.P().hasValue);  // still steps without a function value
  EXPECT_EQ(r.Out(0), 1.0);
  int edges = 0;
  while (r.Done() != 5.0 && edges < 2000) {
    r.Set(0, f(r.Out(0), r.Out(1)));
    r.Edge();
    ++edges;
  }
  // The reference minimum comes from scipy's Nelder-Mead, run on the same function from the same
  // start (1, 2). Only the two printed coordinates are expected back.
  const std::vector<double> want = PythonNumbers(
      "from scipy.optimize import minimize\nimport numpy as np\n"
      "x=np.arange(3.0);y=2*x+1\n"
      "r=minimize(lambda p: 1+np.sum((p[0]*x+p[1]-y)**2),[1.0,2.0],method='Nelder-Mead',"
      "options={'xatol':1e-10,'fatol':1e-14})\nprint(*r.x)");
  ASSERT_EQ(want.size(), 2u);
  ASSERT_EQ(r.Done(), 5.0);
  EXPECT_NEAR(r.Out(0), want[0], 1e-3);
  EXPECT_NEAR(r.Out(1), want[1], 1e-3);
}

TEST_F(SolverParts, SimplexSolverFindsTheMinimumOfARunningCircuit) {
  // The dialog's choice overrides this setting: entry 1 gives 2 parameters, and the setting is
  // stored back as 2.
  SettingsSetInt("SIMPLEXSOLVER_PARAMS", 5);
  // Entry 1 of list 16 is chosen, the names go in field 30, and 12 is OK. The two names are stored
  // separated by a tab.
  xvt_test_script_dialog(SIMPLEXSOLVER_DIALOG, XvtDlgScript().Choose(16, 1).Text(30, "gain\noffset").Press(12));
  const int s = Place(SIMPLEXSOLVER_TYPE, 700, 400);
  ASSERT_GE(s, 0);
  EXPECT_EQ(SettingsGetInt("SIMPLEXSOLVER_PARAMS", 0), 2);
  EXPECT_STREQ(P(s).text2, "gain\toffset");
  // 3 * 2 + 6 = 12 terminals, with 8 inputs. Pins 8 and 9 carry the parameters and pin 11 is Done.
  ASSERT_EQ(P(s).terminalCount, 12);
  // f = 1 + (p0 - 3)^2 + (p1 + 1)^2 from adders and multipliers.
  const int a1 = Place(ADDER_TYPE, 900, 250), m1 = Place(MULTIPLIER_TYPE, 1000, 250);
  const int a2 = Place(ADDER_TYPE, 900, 550), m2 = Place(MULTIPLIER_TYPE, 1000, 550);
  const int sum = Place(ADDER_TYPE, 1100, 400), lift = Place(ADDER_TYPE, 1200, 300);
  const int minus3 = ConstantAt(-3, 780, 150), plus1 = ConstantAt(1, 780, 650);
  Wire(s, 8, a1, 0);
  Wire(minus3, 0, a1, 1);
  Wire(a1, 2, m1, 0);
  Wire(a1, 2, m1, 1);
  Wire(s, 9, a2, 0);
  Wire(plus1, 0, a2, 1);
  Wire(a2, 2, m2, 0);
  Wire(a2, 2, m2, 1);
  Wire(m1, 2, sum, 0);
  Wire(m2, 2, sum, 1);
  Wire(sum, 2, lift, 0);
  Wire(plus1, 0, lift, 1);
  Wire(lift, 2, s, 0);
  // The tolerance goes to pin 1 and the clock to pin 6, which is 2n + 2 for n = 2.
  const int tol = ConstantAt(1e-10, 300, 100), clock = ConstantAt(0, 300, 700);
  Wire(tol, 0, s, 1);
  Wire(clock, 0, s, 6);
  Run();  // stopped, the solver shows its start values
  EXPECT_EQ(Out(s, 8), 0.0);
  int edges = 0;
  while (Out(s, 11) != 5.0 && edges < 500) {
    // Setting 5 and then 0 makes one rising edge per pass, and 500 passes bound the search.
    SetConstant(clock, 5);
    SetConstant(clock, 0);
    ++edges;
  }
  ASSERT_EQ(Out(s, 11), 5.0);
  // The start (0, 0) is used because the start and step pins are left unconnected.
  const std::vector<double> want = PythonNumbers(
      "from scipy.optimize import minimize\n"
      "print(*minimize(lambda p:1+(p[0]-3)**2+(p[1]+1)**2,[0,0],method='Nelder-Mead',"
      "options={'xatol':1e-8,'fatol':1e-14}).x)");
  ASSERT_EQ(want.size(), 2u);
  EXPECT_NEAR(Out(s, 8), want[0], 1e-3);
  EXPECT_NEAR(Out(s, 9), want[1], 1e-3);
  // A rebuild restarts the search from the start values.
  Rebuild();
  EXPECT_EQ(Out(s, 11), 0.0);
  EXPECT_EQ(Out(s, 8), 0.0);
}

TEST_F(SolverParts, DialogCountsAndRefusals) {
  struct Case {
    int type, rid, entry;
    int inputs, terminals;
    const char* names;  // of the lines alpha, empty, beta
  };
  // Entry 8 of the Simplex list gives 9 parameters: 2*9+4 = 22 inputs and 3*9+6 = 33 terminals.
  // Entries 6 and 0 of the Nonlinear list fit 8 and 2 parameters: 8+5 = 13 and 2*8+7 = 23, then
  // 2+5 = 7 and 2*2+7 = 11.
  const Case cases[] = {{SIMPLEXSOLVER_TYPE, SIMPLEXSOLVER_DIALOG, 8, 22, 33, "alpha\tbeta"},
                        {MARQUARDT_TYPE, MARQUARDT_DIALOG, 6, 13, 23, "alpha\tbeta"},
                        {MARQUARDT_TYPE, MARQUARDT_DIALOG, 0, 7, 11, "alpha"}};
  for (const Case& c : cases) {
    xvt_test_script_dialog(c.rid, XvtDlgScript().Choose(16, c.entry).Press(12));
    const int k = Place(c.type, 400, 400);
    ASSERT_GE(k, 0);
    EXPECT_EQ(P(k).inputCount, c.inputs);
    EXPECT_EQ(P(k).terminalCount, c.terminals);
    // Names: an empty line moves the later names up.
    xvt_test_script_dialog(c.rid, XvtDlgScript().Text(30, "alpha\n\nbeta").Press(12));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 1);
    EXPECT_STREQ(P(k).text2, c.names);
    // Button 14 deletes the part, but the dialog still returns 1.
    xvt_test_script_dialog(c.rid, XvtDlgScript().Press(14));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 1);
    EXPECT_EQ(count(), 0);
  }
  xvt_test_clear_messages();
  // Ten parameters would need 3*10+6 = 36 terminals. That request is refused with "Too many
  // terminals" and no part is added, while 17 is refused for its parameter count.
  SettingsSetInt("SIMPLEXSOLVER_PARAMS", 10);
  SimplexSolverAddPart(win, "Simplex Solver ", "");
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Too many terminals");
  SettingsSetInt("SIMPLEXSOLVER_PARAMS", 17);
  SimplexSolverAddPart(win, "Simplex Solver ", "");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Too many parameters");
  // The settings the dialogs changed are put back for the tests that follow.
  SettingsSetInt("SIMPLEXSOLVER_PARAMS", 2);
  SettingsSetInt("MARQUARDT_PARAMS", 2);
}

}  // namespace

#include <fstream>
#include <sstream>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/parts_array.h"
#include "parts/logic/bezier.h"
#include "parts/logic/vector_matrix_parts.h"

namespace {

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the bytes as written, so the two saves can be compared exactly.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(SolverParts, SaveAndReloadByteExact) {
  // Each part is placed 200 px to the right of the one before, because its x grows with the count.
  for (int type : {BEZIER_TYPE, CROSSPRODUCT_TYPE, DOTPRODUCT_TYPE, DETERMINANT_TYPE})
    ASSERT_GE(Place(type, 200 + 200 * count(), 200), 0);
  // The Bezier part gets a choice other than the one it was placed with, so a changed setting has
  // to survive the save.
  P(0).choice = 1;
  // A name containing <, & and > has to come back unchanged.
  xvt_test_script_dialog(SIMPLEXSOLVER_DIALOG, XvtDlgScript().Choose(16, 2).Text(30, "a <&>\nb").Press(12));
  ASSERT_GE(Place(SIMPLEXSOLVER_TYPE, 300, 600), 0);
  xvt_test_script_dialog(MARQUARDT_DIALOG, XvtDlgScript().Choose(16, 1).Text(30, "slope\nicept").Press(12));
  ASSERT_GE(Place(MARQUARDT_TYPE, 700, 600), 0);
  // The sixth part placed, at index 5, is the Nonlinear Solver.
  EXPECT_STREQ(P(5).name, "Nonlinear Solver ");
  Rebuild();
  const std::string first = (folder_.path() / "solvers.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, count());
  for (int i = 0; i < count(); ++i) {
    EXPECT_EQ(back.parts[i].type, P(i).type);
    EXPECT_EQ(back.parts[i].choice, P(i).choice);
    EXPECT_EQ(back.parts[i].choice2, P(i).choice2);
    EXPECT_EQ(back.parts[i].terminalCount, P(i).terminalCount);
    EXPECT_STREQ(back.parts[i].text2, P(i).text2);
  }
  // Saving the reloaded copy and comparing the bytes shows that nothing was lost or reordered in
  // the round trip.
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // The copy's part array is shrunk to capacity 0 before the copy goes out of scope.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
  SettingsSetInt("SIMPLEXSOLVER_PARAMS", 2);
  SettingsSetInt("MARQUARDT_PARAMS", 2);
}

}  // namespace
