/*
 * Checks the FFT, convolution and deconvolution array operations against fixed expectations and
 * against reference values computed by numpy scripts. The shared ArrayOpTest fixture puts inputs
 * on a part's pin with SetPin or passes array ids directly, then reads the output from the part's
 * first array slot. Each Numpy call builds a list r that the test compares with the cells, within
 * a tolerance chosen per transform. Shapes that the operations cannot take must make them return
 * false.
 */
#include "numeric/fft_ops.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arrays/common_type.h"
#include "op_fixture.h"

namespace {

using FftOpsTest = ArrayOpTest;

// Checks sizes first so the element loop cannot read past the shorter vector. why labels each
// failure.
void ExpectNear(const std::vector<double>& want, const std::vector<double>& got, double tol,
                const std::string& why) {
  ASSERT_EQ(want.size(), got.size()) << why;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(want[i], got[i], tol) << why << " at " << i;
}

// Builds deterministic test data: a sine plus a cosine of i squared. The squared term keeps the
// spectrum from being a single peak.
std::vector<double> Wave(int n, double a, double b) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(std::sin(a * i) + b * std::cos(0.37 * i * i));
  return v;
}

// The forward transform of eight ones puts 8 in cell 0 and zeros elsewhere, so it does not scale
// by 1/N. Feeding that result into part 2 and running the inverse brings back ones, so the inverse
// divides by N.
TEST_F(FftOpsTest, FftOfOnesAndBack) {
  SetPin(0, Make(1, {8}, "D", std::vector<double>(8, 1.0)));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  EXPECT_EQ((std::vector<double>{8, 0, 0, 0, 0, 0, 0, 0}), Cells(Result()));
  // Part 2's first term takes the id of part 0's result, so the inverse reads the forward output.
  parts_[2].term[0].value = parts_[0].arraySlots[0];
  ASSERT_TRUE(ArrayFftOp(parts(), 2, 0, -1));
  EXPECT_EQ(std::vector<double>(8, 1.0), Cells(Index(parts_[2].arraySlots[0])));
}

TEST_F(FftOpsTest, TransformsMatchNumpy) {
  const int n = 64;
  const std::vector<double> re = Wave(n, 0.3, 0.5), im = Wave(n, 0.11, -0.25);
  std::vector<double> both = re;
  both.insert(both.end(), im.begin(), im.end());
  // The forward transform uses e^(+2 pi i jk / N): numpy's ifft times N.
  const std::vector<double> want = Numpy(
      "x = np.array(" + PyList(re) + ") + 1j * np.array(" + PyList(im) + ")\n"
      "f = np.fft.ifft(x) * " + std::to_string(n) + "\nb = np.fft.fft(x) / " + std::to_string(n) + "\n"
      "r = list(f.real) + list(f.imag) + list(b.real) + list(b.imag) + list(np.fft.ifft(np.array(" + PyList(re) +
      ")).real * " + std::to_string(n) + ")\n");
  // Two parameters are read as real and imaginary parts.
  SetPin(0, Make(1, {n}, "DD", both));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  std::vector<double> got = Cells(Result(), 0), gotIm = Cells(Result(), 1);
  got.insert(got.end(), gotIm.begin(), gotIm.end());
  ExpectNear(std::vector<double>(want.begin(), want.begin() + 2 * n), got, 2e-4, "forward");
  // The inverse is applied to the original input on pin 0, not to the forward result, and compared
  // with numpy's fft(x) / n.
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, -1));
  got = Cells(Result(), 0), gotIm = Cells(Result(), 1);
  got.insert(got.end(), gotIm.begin(), gotIm.end());
  ExpectNear(std::vector<double>(want.begin() + 2 * n, want.begin() + 4 * n), got, 1e-5, "inverse");
  // One parameter: only the real parts are kept.
  SetPin(0, Make(1, {n}, "F", re));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  EXPECT_EQ("F", Codes(Result()));
  ExpectNear(std::vector<double>(want.begin() + 4 * n, want.end()), Cells(Result()), 2e-4, "real");
}

// Every listed shape is refused: lengths 4, 12 and 65536, two dimensions, and three parameters.
// Lengths 8 and 64 are accepted elsewhere in this file.
TEST_F(FftOpsTest, FftRefusesOtherShapes) {
  for (const auto& [sizes, codes] : std::vector<std::pair<std::vector<int32_t>, const char*>>{
           {{4}, "D"}, {{12}, "D"}, {{65536}, "D"}, {{8, 2}, "D"}, {{8}, "DDD"}}) {
    SetPin(0, Make(1, sizes, codes));
    EXPECT_FALSE(ArrayFftOp(parts(), 0, 0, 1)) << codes << sizes[0];
  }
  // A plain number on the pin fails and leaves part 0's slot at 0.
  SetPin(0, 4.0);
  EXPECT_FALSE(ArrayFftOp(parts(), 0, 0, 1));
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
}

// A single NOVALUE anywhere in the input makes every output cell NOVALUE, for 'D' and 'F' input
// alike. An infinite cell gives the same spectrum as a zero there.
TEST_F(FftOpsTest, MissingCellsGiveNoValueAndInfinitiesEnterAsZero) {
  SetPin(0, Make(1, {8}, "D", {1, 2, 3, NOVALUE, 5, 6, 7, 8}));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  EXPECT_EQ(std::vector<double>(8, NOVALUE), Cells(Result()));
  SetPin(0, Make(1, {8}, "F", {1, 2, 3, NOVALUE, 5, 6, 7, 8}));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  EXPECT_EQ(std::vector<double>(8, NOVALUE), Cells(Result()));
  const double inf = std::numeric_limits<double>::infinity();
  SetPin(0, Make(1, {8}, "D", {1, 2, 3, inf, 5, 6, 7, 8}));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  const std::vector<double> withInf = Cells(Result());
  SetPin(0, Make(1, {8}, "D", {1, 2, 3, 0, 5, 6, 7, 8}));
  ASSERT_TRUE(ArrayFftOp(parts(), 0, 0, 1));
  EXPECT_EQ(Cells(Result()), withInf);
}

// Convolution keeps the signal's length, like numpy's 'same' mode, with the kernel's centre at
// index 1 for 3 taps. So {0, 1, 0} returns the signal, {1, 0, 0} shifts it left and {0, 0, 1}
// shifts it right.
TEST_F(FftOpsTest, OneDimensionalConvolutionMatchesNumpySame) {
  struct Case {
    std::vector<double> s, r, want;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {0, 1, 0}, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, {1, 0, 0}, {2, 3, 4, 0}},
      {{1, 2, 3, 4}, {0, 0, 1}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ArrayConvolutionOp(parts(), 0, Make(1, {4}, "D", c.s), Make(2, {3}, "D", c.r)));
    EXPECT_EQ(c.want, Cells(Result()));
  }
  // Kernel lengths include even ones (2, 4, 8), where 'same' mode's choice of centre matters.
  for (int kn : {1, 2, 4, 5, 8}) {
    const std::vector<double> s = Wave(20, 0.4, 1), r = Wave(kn, 1.3, 0.2);
    const std::vector<double> want = Numpy("r = np.convolve(" + PyList(s) + ", " + PyList(r) + ", 'same')\n");
    // The shorter array on the first pin: the longer one is still the signal.
    ASSERT_TRUE(ArrayConvolutionOp(parts(), 0, Make(2, {kn}, "D", r), Make(1, {20}, "D", s)));
    ExpectNear(want, Cells(Result()), 1e-12, "kn " + std::to_string(kn));
  }
}

// For 2-D input the cells inside the kernel's reach are compared with scipy's convolve2d 'same'.
// The rim, where the kernel would reach past the edge, keeps the signal's own values. Both arrays
// are reshaped column-major to match the cell order. For kx = 3, hx = 1, so rows 1 to 3 of the 5
// are computed and rows 0 and 4 are copied.
TEST_F(FftOpsTest, TwoDimensionalConvolutionKeepsTheRimAndOrientsAsOneDimension) {
  for (auto [kx, ky] : {std::pair{3, 3}, std::pair{2, 4}, std::pair{1, 3}}) {
    const std::vector<double> s = Wave(30, 0.7, 1), r = Wave(kx * ky, 0.9, 0.3);
    const std::vector<double> want = Numpy(
        "import scipy.signal\ns = np.reshape(" + PyList(s) + ", (5, 6), order='F')\nk = np.reshape(" + PyList(r) +
        ", (" + std::to_string(kx) + ", " + std::to_string(ky) + "), order='F')\n"
        "r = scipy.signal.convolve2d(s, k, 'same')\nhx, hy = k.shape[0] // 2, k.shape[1] // 2\n"
        "inner = np.zeros(s.shape, bool)\ninner[hx:5 - (k.shape[0] - 1 - hx), hy:6 - (k.shape[1] - 1 - hy)] = True\n"
        "r = np.where(inner, r, s)\n");
    ASSERT_TRUE(ArrayConvolutionOp(parts(), 0, Make(1, {5, 6}, "D", s), Make(2, {kx, ky}, "D", r)));
    ExpectNear(want, Cells(Result()), 1e-12, std::to_string(kx) + "x" + std::to_string(ky));
  }
}

// The result's code is ArrayCommonType of the two input codes. Parameter labels come from the
// signal and dimension labels from the kernel. Two-parameter kernels, kernels with more dimensions
// than the signal, 3-D inputs and plain numbers are refused.
TEST_F(FftOpsTest, ConvolutionTypesLabelsNoValueAndRefusals) {
  const double a = Make(1, {4}, "L", {1, 2, 3, 4});
  ArraySetParameterLabels(a, "volts");
  const double b = Make(2, {3}, "D", {0, 1, NOVALUE});
  ArraySetDimensionLabels(b, "time");
  ASSERT_TRUE(ArrayConvolutionOp(parts(), 0, a, b));
  EXPECT_EQ(std::string(1, ArrayCommonType('L', 'D')), Codes(Result()));
  EXPECT_STREQ("volts", ArrayRecordAt(Result()).parameterLabels[0].text);
  EXPECT_STREQ("time", ArrayRecordAt(Result()).dimensionLabels[0].text);
  // The NOVALUE tap meets every cell but the first (whose partner lies outside).
  EXPECT_EQ((std::vector<double>{1, NOVALUE, NOVALUE, NOVALUE}), Cells(Result()));
  EXPECT_FALSE(ArrayConvolutionOp(parts(), 0, a, Make(3, {3}, "DD")));
  EXPECT_FALSE(ArrayConvolutionOp(parts(), 0, a, Make(3, {3, 1}, "D")));
  EXPECT_FALSE(ArrayConvolutionOp(parts(), 0, Make(3, {2, 2, 2}, "D"), Make(4, {2, 2, 2}, "D")));
  EXPECT_FALSE(ArrayConvolutionOp(parts(), 0, a, 3.0));
}

// ArrayConvolutionOp2 deconvolves a signal blurred by ArrayConvolutionOp with a 9- or 8-tap
// kernel. The 100 input cells come back as 128, and the first 100 must match the original within
// 2e-5.
TEST_F(FftOpsTest, DeconvolutionUndoesTheConvolution) {
  for (int m : {9, 8}) {
    // Rerunning SetUp clears the array list between loop passes so that earlier arrays do not
    // remain.
    SetUp();
    std::vector<double> s(100, 0.0);
    // Zeros at both ends keep the blur's edge cells from losing information that deconvolution
    // could not recover.
    for (int i = 10; i < 90; ++i) s[static_cast<size_t>(i)] = std::sin(0.2 * i) + 0.01 * i;
    std::vector<double> r = {0.05, 0.1, 0.2, 1, 0.3, 0.1, 0.05, 0.02, 0.01};
    r.resize(static_cast<size_t>(m));
    ASSERT_TRUE(ArrayConvolutionOp(parts(), 0, Make(1, {100}, "D", s), Make(2, {m}, "D", r)));
    const std::vector<double> blurred = Cells(Result());
    ASSERT_TRUE(ArrayConvolutionOp2(parts(), 3, Make(1, {100}, "D", blurred), Make(2, {m}, "D", r)));
    const int t = Index(parts_[3].arraySlots[0]);
    EXPECT_EQ((std::vector<int32_t>{128}), Sizes(t));
    std::vector<double> got = Cells(t);
    got.resize(100);
    ExpectNear(s, got, 2e-5, "m " + std::to_string(m));
  }
  // Refused: a 7-tap kernel with 100 cells, 2-D input, and a 40000-cell signal.
  EXPECT_FALSE(ArrayConvolutionOp2(parts(), 0, Make(1, {100}, "D"), Make(2, {7}, "D")));
  EXPECT_FALSE(ArrayConvolutionOp2(parts(), 0, Make(1, {10, 10}, "D"), Make(2, {8, 1}, "D")));
  EXPECT_FALSE(ArrayConvolutionOp2(parts(), 0, Make(1, {40000}, "F"), Make(2, {8}, "D")));
  // A response with a zero in its spectrum: the division is guarded.
  ASSERT_TRUE(ArrayConvolutionOp2(parts(), 0, Make(1, {16}, "D", Wave(16, 0.5, 0)), Make(2, {8}, "D", {1, 1, 1, 1, 1, 1, 1, 1})));
  for (double v : Cells(Result())) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
