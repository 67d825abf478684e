// The fitting and series evaluation parts: their outputs for data against
// numpy, their failures, their dialogs, and a fit feeding an evaluation.
#include <gtest/gtest.h>

#include <cmath>

#include "arrays/array_shape.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/value_colors.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

// Noisy samples of 1 - 2x + 0.5x^2 with a fixed pseudo-random wobble.
std::vector<double> Noisy(const std::vector<double>& x) {
  std::vector<double> y;
  for (size_t k = 0; k < x.size(); ++k)
    y.push_back(1 - 2 * x[k] + 0.5 * x[k] * x[k] + 0.3 * std::sin(12.9898 * static_cast<double>(k) * 78.233));
  return y;
}

std::string PyList(const std::vector<double>& v) {
  std::string s = "[";
  char buf[40];
  for (double d : v) {
    std::snprintf(buf, sizeof buf, "%.17g,", d);
    s += buf;
  }
  return s + "]";
}

TEST(FitParts, PolynomialFitAndRegressionMatchNumpy) {
  MathDesk d;
  std::vector<double> x;
  for (int k = 0; k < 20; ++k) x.push_back(-2 + 0.3 * k);
  const std::vector<double> y = Noisy(x);
  const double data = MathDesk::Make({20}, {x, y});
  const int fit = d.Place(ARRAYPOLYNOMIALFIT_TYPE, {{0, data}});
  const int line = d.Place(ARRAYLINREGR_TYPE, {{0, data}});
  d.Run(fit);
  d.Run(line);
  const std::vector<double> want = vxtest::PythonNumbers(
      "import numpy as np\nx = np.array(" + PyList(x) + ")\ny = np.array(" + PyList(y) + ")\n"
      "c, res, *_ = np.polyfit(x, y, 2, full=True)\nl, lres, *_ = np.polyfit(x, y, 1, full=True)\n"
      "print(*c[::-1], res[0], l[0], l[1], lres[0])\n");
  ASSERT_EQ(want.size(), 7u);
  ASSERT_TRUE(IsArray(d[fit].term[1].value));
  const std::vector<double> c = MathDesk::Cells(d[fit].term[1].value);
  ASSERT_EQ(c.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], want[k], 1e-9) << k;
  EXPECT_NEAR(d[fit].term[2].value, want[3], 1e-9);
  EXPECT_EQ(d[fit].term[3].value, 5.0);
  EXPECT_NEAR(d[line].term[1].value, want[4], 1e-9);
  EXPECT_NEAR(d[line].term[2].value, want[5], 1e-9);
  EXPECT_NEAR(d[line].term[3].value, want[6], 1e-9);
  EXPECT_EQ(d[line].term[6].value, 5.0);
  // Losing the data: the coefficient fit clears, the line keeps its values.
  d.Unset(fit, 0);
  d.Unset(line, 0);
  d.Run(fit);
  d.Run(line);
  EXPECT_EQ(d[fit].term[1].value, NOVALUE);
  EXPECT_EQ(d[fit].term[3].value, 0.0);
  EXPECT_NEAR(d[line].term[1].value, want[4], 1e-9);
}

TEST(FitParts, FailuresGiveNoValueAndReadyZero) {
  MathDesk d;
  struct Case {
    int type;
    double data;
    int coefPin, readyPin;
  };
  const Case cases[] = {
      {ARRAYCHEBYSHEVFIT_TYPE, MathDesk::Make({2}, {{1, 2}}), 1, 2},         // 3 coefficients, 2 samples
      {ARRAYCHEBYSHEVFIT_TYPE, MathDesk::Make({3}, {{1, 2, 3}, {1, 2, 3}}), 1, 2},  // two parameters
      {ARRAYPOLYNOMIALFIT_TYPE, MathDesk::Make({5}, {{1, 2, 3, 4, 5}, {2, 2, 2, 2, 2}}), 1, 3},  // y all equal
      {ARRAYLINREGR_TYPE, MathDesk::Make({3}, {{1, NOVALUE, 3}, {1, 2, NOVALUE}}), 1, 6},  // one usable point
  };
  for (const Case& c : cases) {
    const int i = d.Place(c.type, {{0, c.data}});
    d.Run(i);
    EXPECT_EQ(d[i].term[c.coefPin].value, NOVALUE) << c.type;
    EXPECT_EQ(d[i].term[c.readyPin].value, 0.0) << c.type;
  }
  // Three samples are enough for degree 2.
  const int ok = d.Place(ARRAYCHEBYSHEVFIT_TYPE, {{0, MathDesk::Make({3}, {{1, 2, 3}})}});
  d.Run(ok);
  EXPECT_TRUE(IsArray(d[ok].term[1].value));
  EXPECT_EQ(d[ok].term[2].value, 5.0);
  // Ready colours the body: red at 5.0.
  XVT_IMAGE img = d.Render(ok);
  EXPECT_EQ(vxtest::Rgb(xvt_image_get_pixel(img, 290, 240)), vxtest::Rgb(ValueToColor(5.0)));
  xvt_image_destroy(img);
}

TEST(FitParts, LoessFollowsAStraightLineAndKeepsWithoutInput) {
  MathDesk d;
  const int i = d.Place(ARRAYLOESS_TYPE, {{0, 3.0}, {1, 5.0}, {2, MathDesk::Make({8}, {{1, 3, 5, 7, 9, 11, 13, 15}})}});
  d.Run(i);
  EXPECT_NEAR(d[i].term[3].value, 7.0, 1e-12);
  EXPECT_NEAR(d[i].term[4].value, 2.0, 1e-12);
  d.Unset(i, 1);
  d.Set(i, 0, 5.0);
  d.Run(i);
  EXPECT_NEAR(d[i].term[3].value, 7.0, 1e-12);
}

TEST(FitParts, DialogsClampWriteTheKeyAndCreate) {
  MathDesk d;
  const int i = d.Place(ARRAYPOLYNOMIALFIT_TYPE);
  xvt_test_script_dialog(5217, XvtDlgScript().Choose(20, 4).Press(1));
  EXPECT_NE(ArrayPolynomialFitDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 5);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "ARRAY_POLYNOMIAL_DEGREE = 5"));
  // A degree of 0 from a file: the dialog proposes 1.
  d[i].choice = 0;
  xvt_test_script_dialog(5217, XvtDlgScript().Press(1));
  EXPECT_NE(ArrayPolynomialFitDialog(d.win(), i), 0);
  EXPECT_EQ(d[i].choice, 1);
  // Called for a new part: OK makes one with the chosen type, Delete hidden.
  const int before = d.ws.partCount;
  xvt_test_script_dialog(5927, XvtDlgScript().Choose(20, 1).Key(K_ENTER));
  EXPECT_NE(ArrayLinearRegressionDialog(d.win(), -1), 0);
  ASSERT_EQ(d.ws.partCount, before + 1);
  EXPECT_EQ(d[before].choice, 1);
  EXPECT_STREQ(d[before].name, "Array Linear Regression");
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "ARRAY_LINREGR_TYPE = 1"));
  xvt_test_script_dialog(5924, XvtDlgScript().Choose(20, 1).Key(K_ESC));
  EXPECT_EQ(ArrayLoessDialog(d.win(), -1), 0);
  EXPECT_EQ(d.ws.partCount, before + 1);
}

TEST(SeriesParts, PolynomialAndChebyshevValues) {
  MathDesk d;
  const double coef = MathDesk::Make({3}, {{1, 2, 3}});
  const int poly = d.Place(ARRAYPOLYNOMIAL_TYPE, {{0, 2.0}, {1, coef}});
  const int cheb = d.Place(ARRAYCHEBYSHEV_TYPE, {{0, 1.0}, {1, coef}});
  d.Run(poly);
  d.Run(cheb);
  EXPECT_EQ(d[poly].term[2].value, 17.0);
  EXPECT_DOUBLE_EQ(d[cheb].term[2].value, 0.5 + 2 + 3);  // every T_j(1) is 1; c0 counts half
  d.Set(cheb, 0, 1.5);  // outside -1 .. 1 for a number
  d.Run(cheb);
  EXPECT_EQ(d[cheb].term[2].value, 0.0);
  d[cheb].choice = 2;   // the integral is 0 at the interval's start
  d.Set(cheb, 0, -1.0);
  d.Run(cheb);
  EXPECT_NEAR(d[cheb].term[2].value, 0.0, 1e-15);
  d.Unset(poly, 1);
  d.Run(poly);
  EXPECT_EQ(d[poly].term[2].value, NOVALUE);
  // An array of positions gives an array of their values.
  d.Wire(poly, 1, d.AddSource(coef));
  d.Set(poly, 0, MathDesk::Make({3}, {{0, 1, -1}}));
  d.Run(poly);
  EXPECT_EQ(MathDesk::Cells(d[poly].term[2].value), (std::vector<double>{1, 6, 2}));
  // The Chebyshev dialog stores its mode without touching the defaults.
  xvt_test_script_dialog(5607, XvtDlgScript().Choose(20, 1).Press(1));
  EXPECT_NE(ArrayChebyshevDialog(d.win(), cheb), 0);
  EXPECT_EQ(d[cheb].choice, 1);
  EXPECT_TRUE(xvt_test_dialogs().back().Find(3)->visible);
}

// A running circuit: noisy data changes, the fit follows and the polynomial
// part evaluates it, all through the settle loop.
TEST(SeriesParts, FitFeedsEvaluationInACircuit) {
  MathDesk d;
  const int src = d.AddSource(0.0);
  const int fit = d.Place(ARRAYPOLYNOMIALFIT_TYPE);
  const int poly = d.Place(ARRAYPOLYNOMIAL_TYPE, {{0, 1.0}});
  d.Wire(fit, 0, src);
  d.Wire(poly, 1, fit, 1);
  for (int step = 0; step < 3; ++step) {
    std::vector<double> x, y;
    for (int k = 0; k < 12; ++k) {
      x.push_back(k * 0.5);
      y.push_back((step + 1) * x.back() * x.back() + 1.0);
    }
    d.ws.parts[src].term[0].value = MathDesk::Make({12}, {x, y});
    d.ws.parts[src].hasValue = 1;
    d.Run(fit);
    EXPECT_NEAR(d[poly].term[2].value, step + 2.0, 1e-9) << step;
  }
}

}  // namespace
