// Bezier, Vector Cross Product, Vector Dot Product and Matrix Determinant
// against numpy, through their Propagate on hand-linked inputs.
#include <gtest/gtest.h>

#include "toolkit/xvt_test.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/logic/bezier.h"
#include "parts/logic/parts_fixture.h"
#include "parts/logic/vector_matrix_parts.h"
#include "support/settings.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Formats a vector as a Python list with 17 significant digits, enough for Python to read each
// double back exactly.
std::string List(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  s << "[";
  for (size_t i = 0; i < v.size(); ++i) s << (i ? "," : "") << v[i];
  return s.str() + "]";
}

// A matrix of rows x cols with entry (i, j) = cells[i * cols + j].
double Matrix(int rows, int cols, const std::vector<double>& rowMajor) {
  const double id = MakeArray2(rows, cols, 0.0);
  int t = -1;
  // ArrayFind resolves the id to the index t that ArraySetValue needs.
  EXPECT_TRUE(ArrayFind(id, &t));
  // Entry (i, j) goes to element i + rows × j, so the array holds the matrix column by column. For
  // the 2×2 {1, 2, 3, 4} the elements are 1, 3, 2, 4.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) ArraySetValue(t, i + rows * j, 0, rowMajor[static_cast<size_t>(i * cols + j)]);
  ArrayChanged(t);
  return id;
}

// One part of the type with its inputs driven by the given values.
struct Rig {
  Bench b;
  int part;
  // Inputs fill the pins in order, skipping the output pin. With 6 terminals and output 5 the five
  // inputs go to pins 0–4; with output 0 they go to pins 1 and 2. A NOVALUE input marks its pin as
  // an input but links nothing to it.
  Rig(int type, int terminals, int output, const std::vector<double>& inputs) {
    part = b.Add(type);
    b[part].terminalCount = terminals;
    int pin = 0;
    for (double v : inputs) {
      if (pin == output) ++pin;
      b[part].term[pin].isInput = 1;
      if (v != NOVALUE) b.Link(part, pin, b.Source(v));
      ++pin;
    }
    b[part].term[output].isOutput = 1;
  }
  // Propagates the single part once and reads the given output pin.
  double Run(int output) {
    PropagatePart(NULL_WIN, b.data(), b.count(), part);
    return b[part].term[output].value;
  }
};

double Bezier(const std::vector<double>& in, int order) {
  Rig r(BEZIER_TYPE, 6, 5, in);
  // choice selects the order: 0, 1 and 2 are checked against curves of degree 1, 2 and 3, matching
  // k = order + 1 in the Python script.
  r.b[r.part].choice = order;
  return r.Run(5);
}

class MathParts : public PartsTest {};

TEST_F(MathParts, BezierOfEachOrderMatchesBernstein) {
  struct Case {
    double p0, p1, p2, p3, t;
  };
  const Case cases[] = {{0, 1, 2, 3, 0.5}, {0, 1, 2, 3, 0.0}, {0, 1, 2, 3, 1.0}, {1.5, -4, 7, 2, 0.3},
                        {-2, 8, 0.25, 9, 0.9}, {3, 3, -3, -3, 1.7}};
  // One Python print per case and order. PythonNumbers returns the printed values in the same
  // order, so w walks them in step with the loops.
  std::string script = "import numpy as np\nfrom scipy.special import comb\n";
  for (const Case& c : cases)
    for (int order = 0; order < 3; ++order) {
      std::ostringstream s;
      s.precision(17);
      s << "p=[" << c.p0 << "," << c.p1 << "," << c.p2 << "," << c.p3 << "];t=" << c.t << ";k=" << order + 1
        << "\nprint(sum(comb(k,i)*(1-t)**(k-i)*t**i*p[i] for i in range(k+1)))\n";
      script += s.str();
    }
  const std::vector<double> want = PythonNumbers(script);
  ASSERT_EQ(want.size(), std::size(cases) * 3);
  size_t w = 0;
  for (const Case& c : cases)
    for (int order = 0; order < 3; ++order, ++w)
      EXPECT_NEAR(Bezier({c.p0, c.p1, c.p2, c.p3, c.t}, order), want[w], 1e-12) << c.t << " order " << order;
  // With control points 0, 1, 2, 3 the cubic reduces to 3t, so t = 0.5 gives 1.5. With p2 missing,
  // the cubic that uses it gives NOVALUE.
  EXPECT_DOUBLE_EQ(Bezier({0, 1, 2, 3, 0.5}, 2), 1.5);
  EXPECT_EQ(Bezier({0, 1, NOVALUE, 3, 0.5}, 2), NOVALUE);
}

TEST_F(MathParts, BezierCurveArrays) {
  std::vector<double> ts;
  for (int k = 0; k <= 10; ++k) ts.push_back(k / 10.0);
  for (int order = 0; order < 3; ++order) {
    // The fifth input is an array of 11 values of t from 0 to 1, so the output must be an array of
    // the same length.
    Rig r(BEZIER_TYPE, 6, 5, {0, 4, -2, 6, MakeArray(ts)});
    r.b[r.part].choice = order;
    const double out = r.Run(5);
    ASSERT_TRUE(IsArray(out)) << order;
    const std::vector<double> got = Cells(out);
    ASSERT_EQ(got.size(), ts.size());
    const double ctl[4] = {0, 4, -2, 6};
    for (size_t k = 0; k < ts.size(); ++k) {
      const int used = order + 1;
      double v = 0;
      const double t = ts[k];
      // Binomial coefficients of degree 1, 2 and 3, one row per order; the unused entries are 0.
      const double binom[3][4] = {{1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
      for (int i = 0; i <= used; ++i) v += binom[order][i] * std::pow(1 - t, used - i) * std::pow(t, i) * ctl[i];
      EXPECT_NEAR(got[k], v, 1e-12) << order << " " << t;
    }
  }
}

TEST_F(MathParts, BezierDialogStoresTheOrder) {
  SettingsSetInt("BEZIER_ORDER", 2);
  const int k = Place(BEZIER_TYPE, 300, 300);
  ASSERT_GE(k, 0);
  // Placement reads BEZIER_ORDER as the new part's order.
  EXPECT_EQ(P(k).choice, 2);
  EXPECT_STREQ(P(k).name, "Bezier");
  // Item 21 chooses the order and button 12 accepts it, saving it on the part and in BEZIER_ORDER.
  xvt_test_script_dialog(BEZIER_DIALOG, XvtDlgScript().Choose(21, 0).Press(12));
  EXPECT_EQ(BezierDialog(win, k), 1);
  EXPECT_EQ(P(k).choice, 0);
  EXPECT_EQ(SettingsGetInt("BEZIER_ORDER", 2), 0);
  xvt_test_script_dialog(BEZIER_DIALOG, XvtDlgScript().Choose(21, 1).Press(13));
  // Button 13 returns 0, so the choice of 1 is not kept.
  EXPECT_EQ(BezierDialog(win, k), 0);
  EXPECT_EQ(P(k).choice, 0);
  const int again = Place(BEZIER_TYPE, 600, 300);
  EXPECT_EQ(P(again).choice, 0);
  xvt_test_script_dialog(BEZIER_DIALOG, XvtDlgScript().Press(14));
  EXPECT_EQ(BezierDialog(win, k), 1);
  // Button 14 returns 1 and deletes k, leaving only the second Bezier.
  EXPECT_EQ(count(), 1);
  // BEZIER_ORDER is restored to 2 because placement reads it.
  SettingsSetInt("BEZIER_ORDER", 2);
}

TEST_F(MathParts, VectorsAndDeterminantsAgainstNumpy) {
  const std::vector<double> a{1.5, -2, 3}, b{4, 0.5, -6}, c{1, 2, 3, 4};
  const std::vector<double> m3{2, -1, 0.5, 4, 3, -2, 1, 7, 5};
  const std::vector<double> want = PythonNumbers(
      "import numpy as np\n"
      "print(*np.cross(" + List(a) + "," + List(b) + "))\n"
      "print(np.dot(" + List(a) + "," + List(b) + "))\n"
      "print(np.linalg.det(np.array(" + List(m3) + ").reshape(3,3)))\n");
  // Five numbers: the three components of the cross product, then the dot product and the
  // determinant.
  ASSERT_EQ(want.size(), 5u);
  Rig cross(CROSSPRODUCT_TYPE, 3, 0, {MakeArray(a), MakeArray(b)});
  const double x = cross.Run(0);
  ASSERT_TRUE(IsArray(x));
  const std::vector<double> got = Cells(x);
  ASSERT_EQ(got.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[static_cast<size_t>(k)], want[static_cast<size_t>(k)], 1e-12);
  Rig unit(CROSSPRODUCT_TYPE, 3, 0, {MakeArray({1, 0, 0}), MakeArray({0, 1, 0})});
  // x × y = z, a direct check that does not rely on Python.
  EXPECT_EQ(Cells(unit.Run(0)), (std::vector<double>{0, 0, 1}));
  EXPECT_NEAR(Rig(DOTPRODUCT_TYPE, 3, 2, {MakeArray(a), MakeArray(b)}).Run(2), want[3], 1e-12);
  // 1·4 + 2·5 + 3·6 = 32.
  EXPECT_EQ(Rig(DOTPRODUCT_TYPE, 3, 2, {MakeArray({1, 2, 3}), MakeArray({4, 5, 6})}).Run(2), 32);
  EXPECT_NEAR(Rig(DETERMINANT_TYPE, 2, 1, {Matrix(3, 3, m3)}).Run(1), want[4], 1e-12);
  // 1·4 − 2·3 = −2. Column-by-column storage does not change this, since a transpose has the same
  // determinant.
  EXPECT_NEAR(Rig(DETERMINANT_TYPE, 2, 1, {Matrix(2, 2, {1, 2, 3, 4})}).Run(1), -2, 1e-12);
  // A singular matrix gives no value and says so once, not at every run.
  {
    xvt_test_clear_messages();
    Rig singular(DETERMINANT_TYPE, 2, 1, {Matrix(2, 2, {1, 2, 2, 4})});
    // 1·4 − 2·2 = 0, so the matrix is singular. The count below includes only error messages with
    // this exact text.
    EXPECT_EQ(singular.Run(1), NOVALUE);
    EXPECT_EQ(singular.Run(1), NOVALUE);
    int said = 0;
    for (const XvtTestMessage& m : xvt_test_messages())
      said += m.kind == XVT_MSG_ERROR && m.text == "Matrix Determinant: the matrix is singular.";
    EXPECT_EQ(said, 1);
  }
}

TEST_F(MathParts, WrongShapesGiveNoValue) {
  struct Case {
    int type, terminals, output;
    std::vector<double> inputs;
  };
  // Each case must give no value and a cleared hasValue: dot vectors of lengths 3 and 4, a missing
  // input, plain numbers, 2-element cross vectors, a 3×2 and a 1×1 matrix, a singular 3×3 and a
  // missing matrix.
  const Case cases[] = {
      {DOTPRODUCT_TYPE, 3, 2, {MakeArray({1, 2, 3}), MakeArray({1, 2, 3, 4})}},
      {DOTPRODUCT_TYPE, 3, 2, {MakeArray({1, 2, 3}), NOVALUE}},
      {DOTPRODUCT_TYPE, 3, 2, {3.0, 4.0}},
      {CROSSPRODUCT_TYPE, 3, 0, {MakeArray({1, 2}), MakeArray({1, 2})}},
      {CROSSPRODUCT_TYPE, 3, 0, {MakeArray({1, 2, 3}), NOVALUE}},
      {DETERMINANT_TYPE, 2, 1, {Matrix(3, 2, {1, 2, 3, 4, 5, 6})}},
      {DETERMINANT_TYPE, 2, 1, {Matrix(1, 1, {4})}},
      {DETERMINANT_TYPE, 2, 1, {Matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})}},  // singular
      {DETERMINANT_TYPE, 2, 1, {NOVALUE}},
  };
  for (const Case& c : cases) {
    Rig r(c.type, c.terminals, c.output, c.inputs);
    EXPECT_EQ(r.Run(c.output), NOVALUE) << c.type;
    EXPECT_FALSE(r.b[r.part].hasValue) << c.type;
  }
}

TEST_F(MathParts, CreateLayoutAndDialogs) {
  struct Case {
    int type;
    const char* name;
    int rid, ok;
    PNT pin0;  // centre of terminal 0 from the part's point
  };
  const Case cases[] = {{CROSSPRODUCT_TYPE, "Vector Cross Product", 2072, 11, {-30, 0}},
                        {DOTPRODUCT_TYPE, "Vector Dot Product", 8518, 12, {20, -16}},
                        {DETERMINANT_TYPE, "Matrix Determinant", 8519, 12, {20, 0}}};
  for (const Case& c : cases) {
    const int k = Place(c.type, 400, 300);
    ASSERT_GE(k, 0) << c.name;
    EXPECT_STREQ(P(k).name, c.name);
    const RCT& r = P(k).pinRect[0];
    // Centre of terminal 0 less the part's point adjusted for the scroll, so the expected offsets
    // are relative to the point.
    EXPECT_EQ((r.left + r.right) / 2 - (400 - ws.hScroll), c.pin0.h) << c.name;
    EXPECT_EQ((r.top + r.bottom) / 2 - (300 - ws.vScroll), c.pin0.v) << c.name;
    xvt_test_script_dialog(c.rid, XvtDlgScript().Press(c.ok));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 1);
    // The Vector Dot Product dialog's title is expected to read Matrix Dot Product. The other two
    // titles match the part name.
    EXPECT_EQ(xvt_test_dialogs().back().title, c.name == std::string("Vector Dot Product") ? "Matrix Dot Product"
                                                                                             : c.name);
    xvt_test_script_dialog(c.rid, XvtDlgScript().Close());
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 0);
    // Button 14 deletes in all three dialogs. Each pass places one part and deletes it, so the
    // count is 0 after every pass.
    xvt_test_script_dialog(c.rid, XvtDlgScript().Press(14));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, k), 1);
    EXPECT_EQ(count(), 0);
  }
}

}  // namespace
