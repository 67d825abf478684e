/*
 * Checks the straight-line fits and their numeric helpers. The fit with y errors, and the one
 * without, are tested against numpy's polyfit and scipy's incomplete gamma. The incomplete gamma
 * and log gamma are tested against scipy. Brent's minimiser, minimum bracketing and the Brent root
 * finder are tested on simple functions. The fit with unit errors in both coordinates is tested
 * against scipy.odr. Arrays are passed 1-based, with a leading zero at index 0.
 */
#include "numeric/line_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/part.h"
#include "numeric/numeric_storage.h"
#include "oracle.h"

namespace {

using vxtest::PyList;
using vxtest::PythonNumbers;

// Holds the fit outputs in the order LineFit takes them: intercept, slope, their sigmas,
// chi-square and q.
struct Fit {
  double a, b, sigA, sigB, chi2, q;
};

// 1-based copy.
std::vector<double> OneBased(const std::vector<double>& v) {
  // The leading zero puts element i of v at r[i+1], matching the 1-based indexing of the fitting
  // routines.
  std::vector<double> r(1, 0.0);
  r.insert(r.end(), v.begin(), v.end());
  return r;
}

TEST(LineFitTest, ExactLineWithoutErrors) {
  const std::vector<double> x = OneBased({0, 1, 2}), y = OneBased({1, 3, 5});
  Fit f{};
  // A null sigma with flag 0 gives an unweighted fit. The points (0,1), (1,3) and (2,5) lie
  // exactly on y = 1 + 2x, so chi2 is 0 and q is 1.
  ASSERT_TRUE(LineFit(x.data(), y.data(), 3, nullptr, 0, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
  EXPECT_NEAR(1.0, f.a, 1e-15);
  EXPECT_NEAR(2.0, f.b, 1e-15);
  EXPECT_NEAR(0.0, f.chi2, 1e-28);
  EXPECT_EQ(1.0, f.q);
  EXPECT_NEAR(0.0, f.sigA, 1e-14);
  EXPECT_NEAR(0.0, f.sigB, 1e-14);
  // Two points leave no scatter to estimate: the sigmas are no value.
  ASSERT_TRUE(LineFit(x.data(), y.data(), 2, nullptr, 0, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
  EXPECT_EQ(NOVALUE, f.sigA);
  EXPECT_EQ(NOVALUE, f.sigB);
  // With errors, two points give q = 0.
  const std::vector<double> sig = OneBased({1, 1, 1});
  ASSERT_TRUE(LineFit(x.data(), y.data(), 2, sig.data(), 1, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
  // Two points leave n - 2 = 0 degrees of freedom, and the expected q is 0.
  EXPECT_EQ(0.0, f.q);
  ASSERT_TRUE(LineFit(x.data(), y.data(), 3, sig.data(), 1, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
  // Three exact points give chi2 0, and GammaQ(0.5, 0) is 1, which is also the first gamma case
  // below.
  EXPECT_NEAR(1.0, f.q, 1e-12);
  const std::vector<double> same = OneBased({2, 2, 2});
  // When all x are equal the slope is undefined, and the fit must be refused.
  EXPECT_FALSE(LineFit(same.data(), y.data(), 3, nullptr, 0, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
}

// numpy.polyfit with weights 1/sigma gives the line and its covariance;
// scipy's gammaincc the goodness of fit. A few hundred points need the
// incomplete gamma's iteration limit to grow with its argument.
TEST(LineFitTest, WeightedAndUnweightedFitsMatchNumpy) {
  for (int n : {5, 40, 600}) {
    std::mt19937 gen(static_cast<unsigned>(n));
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x, y, s;
    for (int i = 0; i < n; ++i) {
      // The sigmas cycle through 0.5, 0.75, 1.0 and 1.25 as i % 4 goes from 0 to 3.
      const double sig = 0.5 + (i % 4) * 0.25;
      x.push_back(0.1 * i - 1.0);
      y.push_back(2.5 - 1.5 * x.back() + sig * noise(gen));
      s.push_back(sig);
    }
    // polyfit returns the slope first, so p[1] and p[0] are printed as intercept and slope.
    // cov='unscaled' gives the weighted sigmas from the errors alone. cov=True scales by the
    // residuals. That makes 6 weighted values and 5 unweighted ones, 11 in all.
    const std::vector<double> want = PythonNumbers(
        "from scipy import special\n"
        "x = np.array(" + PyList(x) + "); y = np.array(" + PyList(y) + "); s = np.array(" + PyList(s) + ")\n"
        "p, c = np.polyfit(x, y, 1, w=1/s, cov='unscaled')\n"
        "chi2 = np.sum(((y - np.polyval(p, x)) / s) ** 2)\n"
        "print(p[1], p[0], np.sqrt(c[1,1]), np.sqrt(c[0,0]), chi2, special.gammaincc(0.5*(len(x)-2), 0.5*chi2))\n"
        "p, c = np.polyfit(x, y, 1, cov=True)\n"
        "print(p[1], p[0], np.sqrt(c[1,1]), np.sqrt(c[0,0]), np.sum((y - np.polyval(p, x)) ** 2))");
    ASSERT_EQ(11u, want.size());
    const std::vector<double> x1 = OneBased(x), y1 = OneBased(y), s1 = OneBased(s);
    Fit f{};
    ASSERT_TRUE(LineFit(x1.data(), y1.data(), n, s1.data(), 1, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q)) << n;
    const double got[6] = {f.a, f.b, f.sigA, f.sigB, f.chi2, f.q};
    // The tolerance is relative for large values and absolute near zero, through the 1 + |want|
    // factor.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(want[k], got[k], 1e-6 * (1 + std::fabs(want[k]))) << n << " " << k;
    ASSERT_TRUE(LineFit(x1.data(), y1.data(), n, nullptr, 0, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
    const double got2[5] = {f.a, f.b, f.sigA, f.sigB, f.chi2};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(want[6 + k], got2[k], 1e-9 * (1 + std::fabs(want[6 + k]))) << n << " " << k;
  }
}

TEST(GammaTest, IncompleteGammaAndLogGammaMatchScipy) {
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 0.0}, {1.0, 1.0}, {1.0, 5.0}, {2.5, 0.3}, {3.0, 7.0},
      {50.0, 45.0}, {299.0, 280.0}, {299.0, 300.0}, {299.0, 330.0}, {5000.0, 5050.0}, {20000.0, 19900.0}};
  std::string as, xs;
  for (const auto& [a, x] : cases) {
    as += std::to_string(a) + ",";
    xs += std::to_string(x) + ",";
  }
  const std::vector<double> want = PythonNumbers(
      "from scipy import special\na = np.array([" + as + "]); x = np.array([" + xs + "])\n"
      "print(*special.gammaincc(a, x), *special.gammaln(a))");
  ASSERT_EQ(2 * cases.size(), want.size());
  // Clearing the error flag first means the check after the loop shows that none of these calls
  // raised an error.
  NrClearError();
  for (size_t k = 0; k < cases.size(); ++k) {
    bool ok = false;
    EXPECT_NEAR(want[k], GammaQ(cases[k].first, cases[k].second, &ok), 1e-5) << cases[k].first;
    EXPECT_TRUE(ok);
    EXPECT_NEAR(want[cases.size() + k], LogGamma(cases[k].first), 1e-9 * (1 + std::fabs(want[cases.size() + k])));
  }
  EXPECT_FALSE(NrErrorPending());
  // A negative a or x gives 0.
  EXPECT_EQ(0.0, GammaQ(-1.0, 1.0));
  EXPECT_EQ(0.0, GammaQ(1.0, -1.0));
  // lnΓ(1/2) = ½ ln π.
  EXPECT_NEAR(0.5 * std::log(M_PI), LogGamma(0.5), 1e-10);
}

double Parabola(double x, void*) { return (x - 2.0) * (x - 2.0); }
double Shifted(double x, void*) { return x - 1.0; }

TEST(MinimiserTest, BrentAndZbrent) {
  double xmin = 0, fmin = 1;
  // Parabola gives 4, 1 and 9 at 0, 1 and 5, so the middle point is lowest and the triple brackets
  // the minimum at 2.
  ASSERT_TRUE(brent(0.0, 1.0, 5.0, Parabola, nullptr, 1e-6, &xmin, &fmin));
  EXPECT_NEAR(2.0, xmin, 1e-5);
  EXPECT_NEAR(0.0, fmin, 1e-9);
  double ax = 10, bx = 11, cx = 0, fa, fb, fc;
  // Both start points lie right of the minimum. The bracket must end up around 2, with the middle
  // value below both ends.
  BracketMinimum(&ax, &bx, &cx, &fa, &fb, &fc, Parabola, nullptr);
  EXPECT_LT(fb, fa);
  EXPECT_LT(fb, fc);
  EXPECT_LT(std::min(ax, cx), 2.0);
  EXPECT_GT(std::max(ax, cx), 2.0);
  double root = -1;
  // x - 1 changes sign on [0, 3], so the root 1 is bracketed.
  ASSERT_TRUE(zbrent(Shifted, nullptr, 0.0, 3.0, 1e-8, &root));
  EXPECT_NEAR(1.0, root, 1e-8);
  ASSERT_TRUE(zbrent(Shifted, nullptr, 2.0, 3.0, 1e-8, &root));
  EXPECT_EQ(0.0, root);  // not bracketed
}

// With unit errors in both coordinates the line is the orthogonal-distance
// fit, which scipy.odr computes (to the minimiser's tolerance on the angle).
TEST(LineFitTest, BothErrorsMatchesOrthogonalRegression) {
  std::vector<double> x, y;
  for (int i = 0; i < 8; ++i) {
    x.push_back(i);
    y.push_back(2.0 * i + 1.0);
  }
  Fit f{};
  std::vector<double> x1 = OneBased(x), y1 = OneBased(y);
  ASSERT_TRUE(LineFitBothErrors(x1.data(), y1.data(), 8, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
  EXPECT_NEAR(1.0, f.a, 1e-3);
  EXPECT_NEAR(2.0, f.b, 1e-3);
  EXPECT_NEAR(0.0, f.chi2, 1e-6);
  x = {0.1, 1.3, 1.9, 3.2, 4.1, 4.8, 6.2, 7.1};
  y = {1.4, 2.2, 4.1, 4.2, 6.5, 6.3, 8.2, 9.6};
  // ODR's unilinear model has beta = [slope, intercept], so beta[1] and beta[0] are printed to
  // line up with a and b.
  const std::vector<double> want = PythonNumbers(
      "from scipy import odr\nx = np.array(" + PyList(x) + "); y = np.array(" + PyList(y) + ")\n"
      "out = odr.ODR(odr.RealData(x, y, sx=np.ones(len(x)), sy=np.ones(len(x))), odr.unilinear,"
      " beta0=[1.0, 0.0]).run()\n"
      "print(out.beta[1], out.beta[0])");
  ASSERT_EQ(2u, want.size());
  x1 = OneBased(x);
  y1 = OneBased(y);
  ASSERT_TRUE(LineFitBothErrors(x1.data(), y1.data(), 8, &f.a, &f.b, &f.sigA, &f.sigB, &f.chi2, &f.q));
  EXPECT_NEAR(want[0], f.a, 5e-3);
  EXPECT_NEAR(want[1], f.b, 2e-3);
  // Only the range of sigB is checked here; no reference value is compared.
  EXPECT_GT(f.sigB, 0.0);
  EXPECT_LT(f.sigB, 1.0);
}

}  // namespace
