// Array Integrate and Differentiate against numpy, the set parts against
// Python's lists and sets, the spline parts against scipy's clamped cubic
// spline, and their dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "arrays/array_shape.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

std::string Py(const std::vector<double>& v) {
  std::string s = "[";
  char buf[40];
  for (double d : v) {
    std::snprintf(buf, sizeof buf, "%.17g,", d);
    s += buf;
  }
  return s + "]";
}

void ExpectCells(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << what << " cell " << k;
}

TEST(ArrayCalculusParts, IntegrateAndDifferentiateMatchNumpy) {
  MathDesk d;
  const std::vector<double> x = {0.0, 0.5, 1.5, 1.75, 3.0, 4.5};
  const std::vector<double> y = {2.0, -1.0, 4.0, 0.25, 3.0, 1.0};
  const std::string np = "import numpy as np\nx = np.array(" + Py(x) + ")\ny = np.array(" + Py(y) + ")\n";
  const double data = MathDesk::Make({6}, {x, y});
  const int in = d.Place(ARRAYINTEGRATE_TYPE, {{0, data}});
  struct Case {
    int type;
    const char* numpy;  // the expected first parameter
  };
  const Case cases[] = {
      {0, "np.cumsum(x)"},
      {1, "np.cumsum((np.concatenate(([0.0], x[:-1])) + x) / 2)"},
      {2, "np.cumsum(y * np.diff(np.concatenate(([2 * x[0] - x[1]], x))))"},
  };
  for (const Case& c : cases) {
    d[in].choice = c.type;
    d.Run(in);
    ASSERT_TRUE(IsArray(d[in].term[1].value)) << c.type;
    ExpectCells(MathDesk::Cells(d[in].term[1].value), vxtest::PythonNumbers(np + "print(*" + c.numpy + ")\n"),
                c.numpy);
  }
  // X vs. Y needs two parameters.
  d.Set(in, 0, MathDesk::Make({6}, {y}));
  d.Run(in);
  EXPECT_EQ(d[in].term[1].value, NOVALUE);
  EXPECT_FALSE(d[in].hasValue);

  // First differences along one dimension; over a grid the mixed second
  // difference (a plain one along y in column x = 0, 0 in row y = 0).
  const int df = d.Place(ARRAYDIFFERENT_TYPE, {{0, data}});
  d.Run(df);
  ExpectCells(MathDesk::Cells(d[df].term[1].value, 1), vxtest::PythonNumbers(np + "print(0, *np.diff(y))\n"), "diff");
  const std::vector<double> grid = {1, 4, 9, 2, 7, 3, 5, 5, 0, 8, 6, 1};  // 4 x 3, first dimension fastest
  d.Set(df, 0, MathDesk::Make({4, 3}, {grid}));
  d.Run(df);
  ExpectCells(MathDesk::Cells(d[df].term[1].value),
              vxtest::PythonNumbers("import numpy as np\ng = np.array(" + Py(grid) +
                                    ").reshape(3, 4)\n"
                                    "a = np.zeros_like(g); a[1:, :] = np.diff(g, axis=0)\n"
                                    "r = a.copy(); r[:, 1:] = np.diff(a, axis=1)\n"
                                    "print(*r.ravel())\n"),
              "grid");
}

TEST(ArrayCalculusParts, DialogsWriteTheirSettings) {
  MathDesk d;
  const int in = d.Place(ARRAYINTEGRATE_TYPE);
  xvt_test_script_dialog(8026, XvtDlgScript().Choose(21, 2).Press(1));
  EXPECT_NE(ArrayIntegrateDialog(d.win(), in), 0);
  EXPECT_EQ(d[in].choice, 2);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "ARRAYINTEGRATE_TYPE = 2"));
  EXPECT_EQ(d[d.Place(ARRAYINTEGRATE_TYPE)].choice, 2);  // the new default
  // Cancel keeps the part as it was.
  xvt_test_script_dialog(8026, XvtDlgScript().Choose(21, 0).Press(2));
  EXPECT_EQ(ArrayIntegrateDialog(d.win(), in), 0);
  EXPECT_EQ(d[in].choice, 2);
  // Differentiate: OK changes nothing; Delete removes the part.
  const int df = d.Place(ARRAYDIFFERENT_TYPE);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(8046, XvtDlgScript().Press(1));
  EXPECT_NE(ArrayDifferentiateDialog(d.win(), df), 0);
  xvt_test_script_dialog(8046, XvtDlgScript().Press(3));
  EXPECT_NE(ArrayDifferentiateDialog(d.win(), df), 0);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

TEST(ArraySetParts, MatchPythonListsAndSets) {
  MathDesk d;
  const std::vector<double> a = {3, 1, 4, 1, 5, 9, 2, 6};
  const std::vector<double> b = {2, 7, 1, 8, 2, 8, 9};
  const std::string py = "a = " + Py(a) + "\nb = " + Py(b) +
                         "\ndef minus(x, y):\n"
                         "    left = list(x)\n"
                         "    for v in y:\n"
                         "        if v in left: left.remove(v)\n"
                         "    return left\n";
  const double A = MathDesk::Make({8}, {a}), B = MathDesk::Make({7}, {b});
  struct Case {
    int type, mode;
    const char* python;
  };
  const Case cases[] = {
      {SETUNION_TYPE, 0, "a + [v for v in b if v not in a]"},
      {SETINTERSECTION_TYPE, 0, "[v for v in b if v in set(a)]"},
      {SETDIFFERENCE_TYPE, 0, "minus(a, b) + minus(b, a)"},
      {SETDIFFERENCE_TYPE, 1, "minus(a, b)"},
      {SETDIFFERENCE_TYPE, 2, "minus(b, a)"},
  };
  for (const Case& c : cases) {
    const int i = d.Place(c.type, {{1, A}, {2, B}});
    d[i].choice = c.mode;
    d.Run(i);
    ASSERT_TRUE(IsArray(d[i].term[0].value)) << c.python;
    ExpectCells(MathDesk::Cells(d[i].term[0].value), vxtest::PythonNumbers(py + "print(*(" + c.python + "))\n"),
                c.python);
  }
  // Exchanging the wires exchanges "only in A" and "only in B".
  const int swapped = d.Place(SETDIFFERENCE_TYPE, {{1, B}, {2, A}});
  d[swapped].choice = 1;
  d.Run(swapped);
  ExpectCells(MathDesk::Cells(d[swapped].term[0].value), vxtest::PythonNumbers(py + "print(*minus(b, a))\n"), "swap");
  // A missing operand or differing parameter types give no value.
  const int lone = d.Place(SETUNION_TYPE, {{1, A}});
  d.Run(lone);
  EXPECT_EQ(d[lone].term[0].value, NOVALUE);
  const int mixed = d.Place(SETINTERSECTION_TYPE, {{1, A}, {2, MathDesk::Make({2}, {{1, 2}, {3, 4}})}});
  d.Run(mixed);
  EXPECT_EQ(d[mixed].term[0].value, NOVALUE);
  // The difference's dialog stores the mode (no settings key).
  xvt_test_script_dialog(8072, XvtDlgScript().Choose(20, 2).Press(11));
  EXPECT_NE(ArraySetDifferenceDialog(d.win(), swapped), 0);
  EXPECT_EQ(d[swapped].choice, 2);
  const XvtCtlSnapshot* list = xvt_test_dialogs().back().Find(20);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->items, (std::vector<std::string>{"Symmetric Difference", "Items only in A", "Items only in B"}));
  EXPECT_EQ(d[d.Place(SETDIFFERENCE_TYPE)].choice, 0);
}

// Five points of two coordinates, over which scipy lays the clamped spline.
const std::vector<double> kX = {0, 2, 3, 5, 4};
const std::vector<double> kY = {1, 3, 0, 2, 5};

TEST(ArraySplineParts, AnalogSplineFollowsScipy) {
  MathDesk d;
  const double pts = MathDesk::Make({5}, {kX, kY});
  const int s = d.Place(ARRAYDOSPLINE_TYPE, {{1, pts}, {0, 0.0}});
  EXPECT_EQ(d[s].choice, 2);
  EXPECT_EQ(d[s].setting, 1.0);
  d[s].choice = 0;
  const std::vector<double> want = vxtest::PythonNumbers(
      "import numpy as np\nfrom scipy.interpolate import CubicSpline\nt = np.arange(1, 6)\n"
      "fx = CubicSpline(t, " + Py(kX) + ", bc_type='clamped')\nfy = CubicSpline(t, " + Py(kY) +
      ", bc_type='clamped')\nfor p in (0.5, 1.25, 2.5, 3.9): print(fx(p + 1), fy(p + 1))\n");
  ASSERT_EQ(want.size(), 8u);
  const double positions[] = {0.5, 1.25, 2.5, 3.9};
  for (int k = 0; k < 4; ++k) {
    d.Set(s, 0, positions[k]);
    d.Run(s);
    EXPECT_NEAR(d[s].term[2].value, want[2 * k], 1e-9) << positions[k];
    EXPECT_NEAR(d[s].term[3].value, want[2 * k + 1], 1e-9) << positions[k];
    EXPECT_EQ(d[s].term[4].value, 0.0);  // two coordinates: no third
    EXPECT_EQ(d[s].term[5].value, 4.0);
  }
  // The ends: before the first point and past the last.
  struct End {
    int mode;
    double tolerance, position;
    double x, y, max;
  };
  const End ends[] = {
      {0, 1.0, 0, 0, 1, 4}, {0, 1.0, 4, 4, 5, 4}, {0, 1.0, -1, 0, 1, 4}, {0, 1.0, 9, 4, 5, 4},
      {1, 1.0, 5, 0, 1, 5},  // closed by repeating the first point
  };
  for (const End& e : ends) {
    d[s].choice = e.mode;
    d[s].setting = e.tolerance;
    d.Set(s, 0, e.position);
    d.Run(s);
    EXPECT_EQ(d[s].term[2].value, e.x) << e.mode << " at " << e.position;
    EXPECT_EQ(d[s].term[3].value, e.y) << e.mode << " at " << e.position;
    EXPECT_EQ(d[s].term[5].value, e.max) << e.mode << " at " << e.position;
  }
  // Close If Ends Touch: ends 0.5 apart close under a tolerance of 1.0 only.
  d.Set(s, 1, MathDesk::Make({4}, {{0, 2, 2, 0.5}, {0, 0, 2, 0}}));
  d[s].choice = 2;
  d.Set(s, 0, 0.5);
  d[s].setting = 1.0;
  d.Run(s);
  const double closed[2] = {d[s].term[2].value, d[s].term[3].value};
  d[s].setting = 0.4;
  d.Run(s);
  const double open[2] = {d[s].term[2].value, d[s].term[3].value};
  d[s].choice = 0;
  d.Run(s);
  EXPECT_EQ(d[s].term[2].value, open[0]);
  EXPECT_EQ(d[s].term[3].value, open[1]);
  EXPECT_TRUE(closed[0] != open[0] || closed[1] != open[1]);
  // No array: every output without a value.
  d.Unset(s, 1);
  d.Run(s);
  for (int pin = 2; pin <= 5; ++pin) EXPECT_EQ(d[s].term[pin].value, NOVALUE) << pin;
}

TEST(ArraySplineParts, DigitalSplineStepsAndResets) {
  MathDesk d;
  const double pts = MathDesk::Make({5}, {kX, kY});
  const int s = d.Place(ARRAYDIGITALSPLINE_TYPE, {{0, 0.0}, {1, 0.0}, {2, pts}});
  d[s].choice = 0;
  d.Run(s);
  const double first[2] = {d[s].term[3].value, d[s].term[4].value};
  // Exactly 2.0 is no rising edge; 2.1 after it is.
  d.Set(s, 0, 2.0);
  d.Run(s);
  EXPECT_EQ(d[s].term[3].value, first[0]);
  d.Set(s, 0, 2.1);
  d.Run(s);
  EXPECT_EQ(d[s].term[3].value, 2.0);  // point 1
  EXPECT_EQ(d[s].term[4].value, 3.0);
  EXPECT_EQ(d[s].term[6].value, 4.0);
  d.Set(s, 0, 0.0);
  d.Run(s);
  d.Set(s, 0, 5.0);
  d.Run(s);
  EXPECT_EQ(d[s].term[3].value, 3.0);  // point 2
  // Reset held high: the first point and Done 0, whatever Step does.
  d.Set(s, 1, 5.0);
  for (double step : {0.0, 5.0, 0.0, 5.0}) {
    d.Set(s, 0, step);
    d.Run(s);
    EXPECT_EQ(d[s].term[3].value, 0.0);
    EXPECT_EQ(d[s].term[4].value, 1.0);
    EXPECT_EQ(d[s].term[6].value, 0.0);
    EXPECT_EQ(d[s].setting2, 0.0);
  }
  // Steps walk to the last point and stay there.
  d.Set(s, 1, 0.0);
  for (int k = 0; k < 7; ++k) {
    d.Set(s, 0, 0.0);
    d.Run(s);
    d.Set(s, 0, 5.0);
    d.Run(s);
  }
  EXPECT_EQ(d[s].term[3].value, 4.0);
  EXPECT_EQ(d[s].term[4].value, 5.0);
  EXPECT_EQ(d[s].setting2, 4.0);
}

TEST(ArraySplineParts, DialogsKeepTheToleranceFieldInStep) {
  MathDesk d;
  const int s = d.Place(ARRAYDOSPLINE_TYPE);
  // Never Close Shape empties and disables the tolerance; the others show it.
  xvt_test_script_dialog(5657, XvtDlgScript().Choose(41, 0).Press(1));
  EXPECT_NE(ArrayAnalogSplineDialog(d.win(), s), 0);
  const XvtCtlSnapshot* tol = xvt_test_dialogs().back().Find(51);
  ASSERT_NE(tol, nullptr);
  EXPECT_FALSE(tol->enabled);
  EXPECT_EQ(tol->text, "");
  EXPECT_EQ(d[s].choice, 0);
  EXPECT_EQ(d[s].setting, 1.0);  // emptying the field for the open mode loses nothing
  xvt_test_script_dialog(5657, XvtDlgScript().Choose(41, 1).Text(51, "0.25").Choose(61, 1).Key(K_ENTER));
  EXPECT_NE(ArrayAnalogSplineDialog(d.win(), s), 0);
  EXPECT_EQ(d[s].choice, 1);
  EXPECT_EQ(d[s].choice2, 1);
  EXPECT_EQ(d[s].setting, 0.25);
  const std::string saved = d.SavedSettings();
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAY_DOSPLINE_MODE = 1"));
  EXPECT_TRUE(vxtest::HasLine(saved, "ARRAY_DOSPLINE_TRACKING = 1"));
  // The digital spline's dialog: Delete is always offered.
  const int g = d.Place(ARRAYDIGITALSPLINE_TYPE);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(5857, XvtDlgScript().Text(51, "x").Press(3));
  EXPECT_NE(ArrayDigitalSplineDialog(d.win(), g), 0);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

}  // namespace
