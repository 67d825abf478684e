// The signal and calculus parts: a chain from a sampled signal through the
// FFT, its inverse and the linear filter; convolution, histogram, and the
// linear filter's built-in kernels and change reporting.
#include <gtest/gtest.h>

#include <cmath>

#include "arrays/array_shape.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "support/color_settings.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;

namespace {

TEST(ArraySignalParts, FftThereAndBackThroughACircuit) {
  MathDesk d;
  std::vector<double> wave;
  for (int k = 0; k < 64; ++k) wave.push_back(std::sin(2 * M_PI * 5 * k / 64.0) + 0.5);
  const int src = d.AddSource(MathDesk::Make({64}, {wave, std::vector<double>(64, 0.0)}));  // real, imaginary
  const int fwd = d.Place(ARRAYFFT_TYPE);
  const int back = d.Place(ARRAYFFT_TYPE);
  d[back].choice = 1;
  d.Wire(fwd, 0, src);
  d.Wire(back, 0, fwd, 1);
  d.Run(fwd);
  ASSERT_TRUE(IsArray(d[fwd].term[1].value));
  ASSERT_TRUE(IsArray(d[back].term[1].value));  // settled through the wire
  const std::vector<double> again = MathDesk::Cells(d[back].term[1].value);
  ASSERT_EQ(again.size(), 64u);
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(again[k], wave[k], 1e-5) << k;  // single precision
  // 1000 elements is no power of two.
  d.ws.parts[src].term[0].value = MathDesk::Make({1000}, {std::vector<double>(1000, 1.0)});
  d.Run(fwd);
  EXPECT_EQ(d[fwd].term[1].value, NOVALUE);
  // The dialog's radio buttons and the key.
  xvt_test_script_dialog(8923, XvtDlgScript().Check(11, true).Press(1));
  EXPECT_NE(ArrayFftDialog(d.win(), fwd), 0);
  EXPECT_EQ(d[fwd].choice, 1);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "ARRAYFFT_DIRECTION = 1"));
}

TEST(ArraySignalParts, ConvolutionAndHistogramNeedTheirInputs) {
  MathDesk d;
  const double a = MathDesk::Make({8}, {{0, 0, 0, 1, 0, 0, 0, 0}});
  const int conv = d.Place(ARRAYCONVOLUTION_TYPE, {{1, a}});
  d.Run(conv);
  EXPECT_EQ(d[conv].term[0].value, NOVALUE);  // the second input is not connected
  d.Wire(conv, 2, d.AddSource(MathDesk::Make({8}, {{1, 2, 3, 4, 5, 6, 7, 8}})));
  d.Run(conv);
  EXPECT_TRUE(IsArray(d[conv].term[0].value));
  xvt_test_script_dialog(2077, XvtDlgScript().Check(22, true).Press(11));
  EXPECT_NE(ArrayConvolutionDialog(d.win(), conv), 0);
  EXPECT_EQ(d[conv].choice, 1);
  // Histogram: a number on the ranges input is the interval width.
  const int h = d.Place(ARRAYHISTOGRAM_TYPE, {{2, MathDesk::Make({6}, {{0.5, 1.5, 1.7, 2.2, 2.4, 2.9}})}, {1, 1.0}});
  d.Run(h);
  ASSERT_TRUE(IsArray(d[h].term[0].value));
  const std::vector<double> counts = MathDesk::Cells(d[h].term[0].value);
  double total = 0;
  for (double c : counts) total += c;
  EXPECT_EQ(total, 6);
  // Without data the ranges input is not read.
  d.Unset(h, 2);
  d[h].term[1].value = 123.0;
  d.Run(h);
  EXPECT_EQ(d[h].term[0].value, NOVALUE);
  EXPECT_EQ(d[h].term[1].value, 123.0);
}

TEST(ArraySignalParts, LinearFilterKernelsAndChanges) {
  MathDesk d;
  const int f = d.Place(LINEARFILTERA_TYPE, {{0, MathDesk::Make({5}, {{0, 0, 3, 0, 0}})}});
  const int reader = d.Place(ARRAYFFT_TYPE);
  d.Wire(reader, 0, f, 2);
  struct Case {
    int type, width;
    std::vector<double> kernel;
  };
  const Case cases[] = {
      {0, 4, {0.25, 0.25, 0.25, 0.25}},
      {4, 5, {-1 / 6.0, -1 / 6.0, 0, 1 / 6.0, 1 / 6.0}},
      {4, 4, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    d[f].choice = c.type;
    d[f].choice2 = c.width;
    d.Run(f);
    for (size_t k = 0; k < c.kernel.size(); ++k) EXPECT_NEAR(d[f].doubles[k], c.kernel[k], 1e-15) << c.type;
  }
  d[f].choice = 0;
  d[f].choice2 = 20;
  d.Run(f);
  EXPECT_EQ(d[f].choice2, 16);
  EXPECT_NEAR(d[f].doubles[15], 1 / 16.0, 1e-15);
  // Boxcar of 3: the spike spreads to its neighbours.
  d[f].choice2 = 3;
  d.Run(f);
  EXPECT_EQ(MathDesk::Cells(d[f].term[2].value), (std::vector<double>{0, 1, 1, 1, 0}));
  // Unchanged: not reported again.
  d[reader].term[0].value = 7.0;
  d.Run(f);
  EXPECT_EQ(d[reader].term[0].value, 7.0);
  // A coefficient array on its input: the built-in kernel stays as it is.
  d.Wire(f, 1, d.AddSource(MathDesk::Make({1}, {{2.0}})));
  d[f].choice = 1;
  d.Run(f);
  EXPECT_EQ(MathDesk::Cells(d[f].term[2].value), (std::vector<double>{0, 0, 6, 0, 0}));
  EXPECT_NEAR(d[f].doubles[0], 1 / 3.0, 1e-15);
  // The array input lost: 0.0 shown, no value, the readers told once.
  d.Unset(f, 0);
  d.Run(f);
  EXPECT_EQ(d[f].term[2].value, 0.0);
  EXPECT_FALSE(d[f].hasValue);
  EXPECT_EQ(d[reader].term[0].value, NOVALUE);
  d[reader].term[0].value = 7.0;
  d.Run(f);
  EXPECT_EQ(d[reader].term[0].value, 7.0);
  // The dialog's list and width field.
  xvt_test_script_dialog(5187, XvtDlgScript().Choose(11, 3).Text(21, "7").Key(K_ENTER));
  EXPECT_NE(ArrayLinearFilterDialog(d.win(), f), 0);
  EXPECT_EQ(d[f].choice, 3);
  EXPECT_EQ(d[f].choice2, 7);
  EXPECT_TRUE(vxtest::HasLine(d.SavedSettings(), "ARRAY_LINEARFILTERA_WIDTH = 7"));
}

}  // namespace
