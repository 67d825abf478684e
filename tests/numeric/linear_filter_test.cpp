// The linear filters: the built-in kernels, the sample history of the
// stream filter and its kernel checks, and the array filter's edge
// repetition, separable and 2-dimensional kernels (scipy's correlate with
// repeated edges as the oracle), integer truncation between passes,
// refusals and the reshaped result slot.
#include "numeric/linear_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "array_fixture.h"
#include "arrays/element_access.h"
#include "oracle.h"

namespace {

using vxtest::PyList;
using vxtest::PythonNumbers;

class LinearFilterOps : public vxtest::ArrayOpTest {
 protected:
  // A stream filter with the coefficient list of this type and width.
  Part& Stream(int type, int width) {
    Part& p = parts_[0];
    p.setting = width;
    LinearFilterKernel(type, width, p.doubles);
    return p;
  }
  double Take(double kernel, double in, bool expectOk = true) {
    double out = -1.0;
    EXPECT_EQ(LinearFilterArrayOp(parts(), 0, kernel, in, &out), expectOk);
    return out;
  }
  // The array filter with a list kernel.
  void ListKernel(int type, int width) {
    parts_[0].choice2 = width;
    LinearFilterKernel(type, width, parts_[0].doubles);
  }
  bool Filter(double kernel, double in) {
    double out = -1.0;
    const bool ok = ArrayLinearFilterOp(parts(), 0, kernel, in, &out);
    EXPECT_EQ(out, 0.0);
    return ok;
  }
};

TEST_F(LinearFilterOps, BuiltInKernels) {
  struct Case {
    int type, width;
    std::vector<double> k;
  };
  const Case cases[] = {
      {0, 3, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
      {1, 4, {1 / 2.5, 0.75 / 2.5, 0.5 / 2.5, 0.25 / 2.5}},
      {2, 2, {2 / 3.0, 1 / 3.0}},
      {4, 3, {-0.5, 0.0, 0.5}},
      {4, 4, {0.0, 0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.width);
    double k[16];
    ASSERT_EQ(LinearFilterKernel(c.type, c.width, k), c.width);
    for (int j = 0; j < c.width; ++j) EXPECT_NEAR(k[j], c.k[static_cast<size_t>(j)], 1e-15);
  }
  double g[16];
  ASSERT_EQ(LinearFilterKernel(3, 5, g), 5);
  const std::vector<double> want =
      PythonNumbers("w=5\nk=np.exp(-((np.arange(w)-(w-1)/2)**2)/(w/4)**2)\nprint(*(k/k.sum()))");
  ASSERT_EQ(want.size(), 5u);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(g[j], want[static_cast<size_t>(j)], 1e-15);
}

TEST_F(LinearFilterOps, StreamSumsOverTheSamplesTaken) {
  Stream(0, 3);
  EXPECT_NEAR(Take(0.0, 3.0), 1.0, 1e-15);
  EXPECT_NEAR(Take(0.0, 6.0), 3.0, 1e-15);
  EXPECT_NEAR(Take(0.0, 9.0), 6.0, 1e-15);
  EXPECT_NEAR(Take(2.5, 12.0), 9.0, 1e-15);  // a plain number on Coefs. uses the list
  // A kernel array overrides the list; k[0] weighs the newest sample.
  EXPECT_NEAR(Take(List({{1.0, 0.0, 0.0, 0.0, 0.0}}), 20.0), 20.0, 1e-15);
  EXPECT_NEAR(Take(List({{0.0, 1.0}}), 21.0), 20.0, 1e-15);
}

TEST_F(LinearFilterOps, HistoryOf32AndUnusableKernels) {
  Part& p = Stream(0, 3);
  for (int k = 1; k <= 40; ++k) Take(0.0, k);
  EXPECT_EQ(p.words[LINEAR_FILTER_HISTORY_WORD], 32);
  std::vector<double> ones(32, 1.0);
  // 41 and the 31 before it: 10 .. 41.
  EXPECT_EQ(Take(List({ones}), 41.0), (10.0 + 41.0) * 32 / 2);
  const double before[2] = {p.state[0], p.state[31]};
  ones.push_back(1.0);
  const double refused[] = {List({ones}), List({{0.5, 0.5}, {0.5, 0.5}}), Make({2, 2}, "D", {{1, 1, 1, 1}})};
  for (double kernel : refused) EXPECT_EQ(Take(kernel, 99.0, false), 0.0);
  EXPECT_EQ(p.state[0], before[0]);
  EXPECT_EQ(p.state[31], before[1]);
}

TEST_F(LinearFilterOps, ArrayFilterRepeatsTheEdges) {
  ListKernel(0, 3);
  ASSERT_TRUE(Filter(0.0, List({{1, 2, 3, 4, 5}})));
  const std::vector<double> got = Values(Slot0(), 0);
  const std::vector<double> want = {4 / 3.0, 2, 3, 4, 14 / 3.0};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-14) << i;
  // A 4-tap kernel array sits two cells back: k0 in[i-2] + ... + k3 in[i+1].
  ASSERT_TRUE(Filter(List({{1, 10, 100, 1000}}), List({{1, 2, 3, 4, 5}})));
  EXPECT_EQ(Values(Slot0(), 0), (std::vector<double>{1 + 10 + 100 + 2000, 1 + 10 + 200 + 3000,
                                                      1 + 20 + 300 + 4000, 2 + 30 + 400 + 5000,
                                                      3 + 40 + 500 + 5000}));
  ListKernel(0, 0);
  ASSERT_TRUE(Filter(0.0, List({{1, 2, 3}})));
  EXPECT_EQ(Values(Slot0(), 0), (std::vector<double>{0, 0, 0}));
}

TEST_F(LinearFilterOps, TwoDimensionsAgainstScipy) {
  const int nx = 5, ny = 4;
  std::vector<double> cells;
  for (int k = 0; k < nx * ny; ++k) cells.push_back(std::sin(k * 1.7) * 10.0);
  const double in = Make({nx, ny}, "D", {cells});
  // numpy rows are the second dimension: A[y, x] = flat[x + nx y].
  const std::string a = "A=np.array(" + PyList(cells) + ").reshape(4,5)\nfrom scipy import ndimage\n";

  const std::vector<double> k2 = {1, -2, 0.5, 3, 0.25, -1};  // 3 x 2, first dimension fastest
  ASSERT_TRUE(Filter(Make({3, 2}, "D", {k2}), in));
  std::vector<double> want = PythonNumbers(
      a + "K=np.array(" + PyList(k2) + ").reshape(2,3)\nprint(*ndimage.correlate(A,K,mode='nearest').ravel())");
  std::vector<double> got = Values(Slot0(), 0);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;

  const std::vector<double> k1 = {0.2, 0.5, 0.3, -0.1};
  ASSERT_TRUE(Filter(List({k1}), in));
  want = PythonNumbers(a + "k=np.array(" + PyList(k1) +
                       ")\nB=ndimage.correlate1d(A,k,axis=0,mode='nearest')\n"
                       "print(*ndimage.correlate1d(B,k,axis=1,mode='nearest').ravel())");
  got = Values(Slot0(), 0);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

TEST_F(LinearFilterOps, LongArraysAreTruncatedBetweenPasses) {
  ListKernel(0, 2);  // 0.5, 0.5
  // 2 x 2 Long [0 0; 1 3] (rows are the second dimension).
  ASSERT_TRUE(Filter(0.0, Make({2, 2}, "L", {{0, 0, 1, 3}})));
  const int t = ArrayIndexOf(Slot0());
  ASSERT_GE(t, 0);
  EXPECT_EQ(ArrayTypeCodeAt(t, 0), 'L');
  // Second dimension first: row 1 = (row 0 + row 1) / 2 = [0.5, 1.5] -> [0, 1].
  // Then the first: cell (1, 1) = (0 + 1) / 2 -> 0; without the truncation
  // between the passes it would be (0.5 + 1.5) / 2 = 1.
  EXPECT_EQ(Values(Slot0(), 0), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(LinearFilterOps, RefusalsLeaveSlotZeroAndShapesFollowTheInput) {
  ListKernel(0, 3);
  ASSERT_TRUE(Filter(0.0, Make({4, 2}, "D", {{1, 2, 3, 4, 5, 6, 7, 8}})));
  const double slot = Slot0();
  const std::vector<double> kept = Values(slot, 0);
  EXPECT_FALSE(Filter(0.0, Make({2, 2, 2}, "D", {{1, 2, 3, 4, 5, 6, 7, 8}})));     // 3 dimensions
  EXPECT_FALSE(Filter(List({{1, 1, 1, 1, 1}}), List({{1, 2, 3, 4}})));             // longer than the input
  EXPECT_FALSE(Filter(Make({2, 2}, "D", {{1, 1, 1, 1}}), List({{1, 2, 3, 4}})));    // 2-D kernel, 1-D input
  EXPECT_FALSE(Filter(List({{1, 1}, {1, 1}}), List({{1, 2, 3, 4}})));               // 2 parameters
  EXPECT_FALSE(Filter(0.0, List({{1, 2}})));                                        // list wider than input
  EXPECT_FALSE(Filter(0.0, 3.0));
  EXPECT_EQ(Slot0(), slot);
  EXPECT_EQ(Values(slot, 0), kept);
  // The second size changes: the same slot takes the new shape.
  ASSERT_TRUE(Filter(0.0, Make({4, 3}, "D", {std::vector<double>(12, 2.0)})));
  EXPECT_EQ(Slot0(), slot);
  EXPECT_EQ(Values(slot, 0), std::vector<double>(12, 2.0));
}

}  // namespace
