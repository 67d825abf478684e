/*
 * Checks the scalar helpers by direct cases: polynomial evaluation, truncation toward zero,
 * reduction of angles into one turn, sines and cosines of multiple angles, three-point
 * interpolation and its inverse, and conversion between spherical and rectangular coordinates.
 */
#include "numeric/small_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(SmallHelpers, PolynomialsAndIntegerParts) {
  const double c[] = {1.0, 2.0, 3.0};
  // Coefficients run from the constant up to the given degree: 1 + 2*2 + 3*4 = 17; degree 0
  // returns only c[0].
  EXPECT_DOUBLE_EQ(PolyEval(c, 2, 2.0), 17.0);
  EXPECT_DOUBLE_EQ(PolyEval(c, 0, 99.0), 1.0);
  // IntegerPart truncates toward zero, not down.
  EXPECT_EQ(IntegerPart(-2.7), -2.0);
  EXPECT_EQ(IntegerPart(2.7), 2.0);
}

TEST(SmallHelpers, AnglesReduceIntoOneTurn) {
  struct Case { double in, unsignedOut, signedOut; };
  // Unsigned results lie in [0, 2pi). Signed results take pi to -pi, and 3pi/2 to -pi/2.
  const Case cases[] = {
      {-0.5, TWO_PI - 0.5, -0.5},
      {7.0, 7.0 - TWO_PI, 7.0 - TWO_PI},
      {0.0, 0.0, 0.0},
      {kPi, kPi, -kPi},
      {3 * kPi / 2, 3 * kPi / 2, -kPi / 2},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NormalizeAngle(c.in), c.unsignedOut, 1e-15) << c.in;
    EXPECT_NEAR(NormalizeAngleSigned(c.in), c.signedOut, 1e-15) << c.in;
  }
}

TEST(SmallHelpers, MultipleAnglesMatchDirectCalls) {
  double s[6] = {}, c[6] = {};
  MultipleAngleSinCos(0.7, 5, s, c);
  // Each k from 1 to n must match the direct call within 1e-14.
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(s[k], std::sin(k * 0.7), 1e-14);
    EXPECT_NEAR(c[k], std::cos(k * 0.7), 1e-14);
  }
  double s1[3] = {9, 9, 9}, c1[3] = {9, 9, 9};
  MultipleAngleSinCos(0.7, 1, s1, c1);
  EXPECT_EQ(s1[2], 9.0);  // n = 1 fills only index 1
}

TEST(SmallHelpers, ThreePointInterpolationAndItsInverse) {
  for (double n : {-1.0, -0.5, 0.0, 0.3, 1.0}) EXPECT_DOUBLE_EQ(Interpolate3(1, 2, 3, n), 2 + n);
  EXPECT_DOUBLE_EQ(Interpolate3(4, -1, 7, -1), 4);
  EXPECT_DOUBLE_EQ(Interpolate3(4, -1, 7, 1), 7);
  EXPECT_NEAR(Interpolate3Inverse(1, 2, 3, 2.5), 0.5, 1e-12);
  const double n = Interpolate3Inverse(1.0, 1.5, 2.5, Interpolate3(1.0, 1.5, 2.5, 0.4));
  // The inverse refines iteratively, so the round trip is held only to 1e-6.
  EXPECT_NEAR(n, 0.4, 1e-6);  // at most six refinements
}

TEST(SmallHelpers, SphericalAndRectangularRoundTrip) {
  const double r[3] = {0.0, -1.0, 0.0};
  double s[3];
  RectangularToSpherical(r, s);
  // (0, -1, 0) lies at angle 3pi/2 in the plane, with the second angle 0 and radius 1.
  EXPECT_NEAR(s[0], 3 * kPi / 2, 1e-15);
  EXPECT_EQ(s[1], 0.0);
  EXPECT_EQ(s[2], 1.0);
  const double sph[3] = {1.1, -0.4, 2.5};
  double xyz[3], back[3];
  SphericalToRectangular(sph, xyz);
  RectangularToSpherical(xyz, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], sph[i], 1e-14);
}

}  // namespace
