/*
 * Exercises the memory stack, combination listing and Bezier array operations on the fixture's
 * parts. Results are read back with Cells, Sizes and Codes. Refusals are checked by the return
 * value, by the output slot staying 0, and by the message log of xvt_test.
 */
#include "numeric/stack_combination_ops.h"

#include <string>
#include <vector>

#include "op_fixture.h"
#include "toolkit/xvt_test.h"

namespace {

using StackCombinationTest = ArrayOpTest;

TEST_F(StackCombinationTest, StackPushesAndPopsBothWays) {
  for (int mode : {0, 1}) {
    SetUp();
    parts_[0].choice = mode;
    double popped = 0;
    // Each push goes to the front, so pushing 1, 2, 3 reads {3,2,1}. Mode 0 pops from the front
    // (3) and mode 1 from the back (1).
    for (double v : {1, 2, 3}) ASSERT_TRUE(MemoryStackArrayOp(parts(), 0, true, false, v, &popped));
    EXPECT_EQ((std::vector<double>{3, 2, 1}), Cells(Result()));
    ASSERT_TRUE(MemoryStackArrayOp(parts(), 0, false, true, 0, &popped));
    EXPECT_EQ(mode == 0 ? 3 : 1, popped);
    EXPECT_EQ(mode == 0 ? (std::vector<double>{2, 1}) : (std::vector<double>{3, 2}), Cells(Result()));
    ASSERT_TRUE(MemoryStackArrayOp(parts(), 0, true, true, 9, &popped));  // pop, then push
    EXPECT_EQ(2u, Cells(Result()).size());
    EXPECT_EQ(9, Cells(Result())[0]);
  }
  // Nothing was pushed on part 1, so calling without push or pop fails, and a failed pop writes
  // NOVALUE.
  EXPECT_FALSE(MemoryStackArrayOp(parts(), 1, false, false, 0, nullptr));
  double popped = 0;
  EXPECT_FALSE(MemoryStackArrayOp(parts(), 1, false, true, 0, &popped));
  EXPECT_EQ(NOVALUE, popped);
}

TEST_F(StackCombinationTest, PermuteListsCombinationsAsItertools) {
  for (auto [n, k] : {std::pair{3, 2}, std::pair{6, 3}, std::pair{5, 5}, std::pair{7, 1}}) {
    std::vector<double> pool;
    for (int i = 0; i < n; ++i) pool.push_back(10.0 * (i + 1));
    // The values 10, 20 and so on are listed one combination after another in itertools order, k
    // cells per combination.
    const std::vector<double> want = Numpy("import itertools\nr = [x for c in itertools.combinations(" +
                                           PyList(pool) + ", " + std::to_string(k) + ") for x in c]\n");
    ASSERT_TRUE(ArrayPermuteOp(parts(), 0, Make(1, {n}, "L", pool), k));
    EXPECT_EQ(want, Cells(Result())) << n << " " << k;
    EXPECT_EQ(k, Sizes(Result())[0]);
    EXPECT_EQ("L", Codes(Result()));
  }
  EXPECT_EQ(35, ArrayCombinationCount(7, 3));
  EXPECT_EQ(-1, ArrayCombinationCount(100, 50));  // beyond 32 bits, not a wrapped count
}

TEST_F(StackCombinationTest, PermuteRefusesGroupSizesOutsideThePool) {
  const double pool = Make(1, {3}, "D", {1, 2, 3});
  for (int k : {0, -2, 4}) {
    xvt_test_clear_messages();
    EXPECT_FALSE(ArrayPermuteOp(parts(), 0, pool, k)) << k;
    // Each refusal posts exactly one message.
    EXPECT_EQ(1u, xvt_test_messages().size()) << k;
  }
  // C(100, 50) does not fit, so nothing is written.
  EXPECT_FALSE(ArrayPermuteOp(parts(), 0, Make(1, {100}, "D"), 50));
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
}

TEST_F(StackCombinationTest, BezierOverArraysOfParameterValues) {
  const double mid = Make(1, {1}, "DD", {1, 1});
  // Control points may be numbers or arrays. At t = 0.5 the cubic weights 1/8, 3/8, 3/8, 1/8 give
  // 0 + 3/8 + 3/8 + 1/8 = 0.875 in both parameters.
  const double p[4] = {0, mid, mid, 1};
  ASSERT_TRUE(BezierArrayOp(p, Make(2, {3}, "D", {0, 0.5, 1}), parts(), 0));
  EXPECT_EQ((std::vector<double>{0, 0.875, 1}), Cells(Result(), 0));
  EXPECT_EQ((std::vector<double>{0, 0.875, 1}), Cells(Result(), 1));
  const double q[4] = {0, Make(3, {1}, "D", {2}), 4, NOVALUE};
  // A NOVALUE control point makes every output NOVALUE.
  ASSERT_TRUE(BezierArrayOp(q, Make(2, {2}, "D", {0.25, NOVALUE}), parts(), 0));
  EXPECT_EQ((std::vector<double>{NOVALUE, NOVALUE}), Cells(Result()));
  const double bad[4] = {Make(3, {1}, "D"), Make(4, {1}, "DD"), 0, 0};
  // Control arrays with one parameter and with two parameters cannot be mixed.
  EXPECT_FALSE(BezierArrayOp(bad, 0.5, parts(), 0));
}

}  // namespace
