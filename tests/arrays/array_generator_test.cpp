/*
 * Checks the generator operation that fills a result array with a sampled profile: pulse,
 * triangle, constant, random, Gaussian, Lorentzian, or the shape of an input array. The arguments
 * are the kind, a count (a number or one count per dimension), a step, then amplitude, width,
 * centre and an input array. Expected cells are written out or computed with numpy. They match
 * samples at x = -count*step/2 + i*step. Refused calls must leave the result slot empty.
 */
#include "numeric/array_generator.h"

#include <cmath>
#include <string>
#include <vector>

#include "op_fixture.h"

namespace {

using GeneratorTest = ArrayOpTest;

// Compares with an absolute tolerance of 1e-12; a size mismatch stops the helper before any
// indexing, and why labels each failure.
void ExpectNear(const std::vector<double>& want, const std::vector<double>& got, const char* why) {
  ASSERT_EQ(want.size(), got.size()) << why;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(want[i], got[i], 1e-12) << why << " at " << i;
}

TEST_F(GeneratorTest, OneDimensionalProfiles) {
  // Amplitude 2 and width 1 over x = -2.5..1.5: only x = -0.5 and 0.5 lie within half a width of
  // centre 0, so both edges count as inside.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_PULSE, 5, 1, 2, 1, 0, 0));
  EXPECT_EQ((std::vector<double>{0, 0, 2, 2, 0}), Cells(Result()));
  // Height 1 and width 2 at x = -1.25..0.75 gives 1 - |x| clamped at 0, for example 1 - 0.75 =
  // 0.25.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_TRIANGLE, 5, 0.5, 1, 2, 0, 0));
  ExpectNear({0, 0.25, 0.75, 0.75, 0.25}, Cells(Result()), "triangle");
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_CONSTANT, 3, 0, 7, 0, 0, 0));
  EXPECT_EQ((std::vector<double>{7, 7, 7}), Cells(Result()));
  // Random cells must fall in [0, amplitude).
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_RANDOM, 200, 0, 1, 0, 0, 0));
  for (double v : Cells(Result())) EXPECT_TRUE(v >= 0 && v < 1);
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_PULSE, 4, 0, 1, 2, 0, 0));  // step 0 is 1
  // With step 1, x runs -2..1 and the width-2 pulse covers -1, 0 and 1.
  EXPECT_EQ((std::vector<double>{0, 1, 1, 1}), Cells(Result()));

  // Two Gaussian components and a Lorentzian, against numpy.
  const double amps = Make(1, {2}, "D", {1, 2}), centres = Make(2, {2}, "D", {-1, 1});
  // Amplitude and centre arrays of equal length give one component per entry; in 1-D each is
  // divided by width*sqrt(2*pi).
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_GAUSSIAN, 16, 0.25, amps, 0.5, centres, 0));
  const std::vector<double> gauss = Numpy(
      "x = -2 + 0.25 * np.arange(16)\nr = sum(a / (0.5 * 2.506628274595) * np.exp(-(x - c) ** 2 / (2 * 0.25))"
      " for a, c in [(1, -1), (2, 1)])\n");
  ExpectNear(gauss, Cells(Result()), "gaussian");
  // The reference uses half the width, 0.5, as the Lorentzian half-width.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_LORENTZIAN, 8, 0.5, 3, 1, 0.2, 0));
  ExpectNear(Numpy("x = -2 + 0.5 * np.arange(8)\nr = 3 * 0.5 / (np.pi * ((x - 0.2) ** 2 + 0.25))\n"), Cells(Result()),
             "lorentzian");
  // The shape of another array stretched over the width.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_ARRAY_INPUT, 8, 1, 2, 4, 0, Make(3, {2}, "D", {1, 3})));
  // Input {1, 3} scaled by 2 spans the four cells x = -2..1 as 2, 4, 6, 6; cells outside the width
  // are zero.
  EXPECT_EQ((std::vector<double>{0, 0, 2, 4, 6, 6, 0, 0}), Cells(Result()));
}

TEST_F(GeneratorTest, DimensionsFromCountAndStepArrays) {
  // Each count entry becomes one dimension size.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_PULSE, Make(1, {2}, "L", {3, 4}), 1, 1, 10, 0, 0));
  EXPECT_EQ((std::vector<int32_t>{3, 4}), Sizes(Result()));
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_CONSTANT, Make(1, {3}, "L", {2, 2, 2}),
                               Make(2, {3}, "D", {1, 1, 1}), 5, 0, 0, 0));
  EXPECT_EQ((std::vector<int32_t>{2, 2, 2}), Sizes(Result()));
  EXPECT_FALSE(ArrayGeneratorOp(parts(), 0, GENERATOR_CONSTANT, Make(1, {4}, "L", {2, 2, 2, 2}),
                                Make(2, {4}, "D", {1, 1, 1, 1}), 5, 0, 0, 0));
  // A zero step with a count array is refused, unlike the 1-D case above.
  EXPECT_FALSE(ArrayGeneratorOp(parts(), 0, GENERATOR_PULSE, Make(1, {2}, "L", {3, 4}), 0, 1, 1, 0, 0));
  // A 3-D Gaussian: the third coordinate advances along the innermost dimension.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_GAUSSIAN, Make(1, {3}, "L", {4, 4, 4}),
                               Make(2, {3}, "D", {1, 1, 1}), 2, 1, 0, 0));
  const int r = Result();
  // Sizes 4 with step 1 start each coordinate at -2, so index 2 is the centre; element = i0 +
  // 4*(i1 + 4*i2), and the peak equals the amplitude with no normalising factor.
  EXPECT_DOUBLE_EQ(2, ArrayGetValue(r, 2 + 4 * (2 + 4 * 2), 0));
  // One cell off centre along any axis, with width 1, scales the peak by exp(-1/2).
  EXPECT_DOUBLE_EQ(2 * std::exp(-0.5), ArrayGetValue(r, 2 + 4 * (2 + 4 * 3), 0));
  EXPECT_DOUBLE_EQ(2 * std::exp(-0.5), ArrayGetValue(r, 3 + 4 * (2 + 4 * 2), 0));
  // 2-D Gaussian against numpy.
  ASSERT_TRUE(ArrayGeneratorOp(parts(), 0, GENERATOR_GAUSSIAN, Make(1, {2}, "L", {5, 6}),
                               Make(2, {2}, "D", {0.5, 0.25}), 3, Make(3, {1}, "DD", {1, 0.5}),
                               Make(4, {1}, "DD", {0.2, -0.1}), 0));
  // ij indexing in C order makes the last dimension vary fastest; widths 1, 0.5 and centres 0.2,
  // -0.1 come from one-element arrays with one value per dimension.
  ExpectNear(Numpy("x = -1.25 + 0.5 * np.arange(5)\ny = -0.75 + 0.25 * np.arange(6)\n"
                   "X, Y = np.meshgrid(x, y, indexing='ij')\n"
                   "r = 3 * np.exp(-((X - 0.2) ** 2 / 2 + (Y + 0.1) ** 2 / (2 * 0.25)))\n"),
             Cells(Result()), "gaussian 2-D");
}

TEST_F(GeneratorTest, RefusalsBeforeAllocating) {
  // Two amplitudes against three centres is refused.
  EXPECT_FALSE(ArrayGeneratorOp(parts(), 0, GENERATOR_GAUSSIAN, 5, 1, Make(1, {2}, "D"), 1, Make(2, {3}, "D"), 0));
  EXPECT_FALSE(ArrayGeneratorOp(parts(), 0, GENERATOR_ARRAY_INPUT, 5, 1, 1, 1, 0, 0));
  EXPECT_FALSE(ArrayGeneratorOp(parts(), 0, GENERATOR_CONSTANT, 0, 1, 1, 1, 0, 0));
  // 100000 cubed cells is refused by size.
  EXPECT_FALSE(ArrayGeneratorOp(parts(), 0, GENERATOR_CONSTANT, Make(1, {3}, "L", {100000, 100000, 100000}),
                                Make(2, {3}, "D", {1, 1, 1}), 1, 0, 0, 0));
  // No refused call stored an array in the result slot.
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
}

}  // namespace
