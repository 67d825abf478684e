/*
 * Exercises the shuffle and ravel array operations on part 0 of the ArrayOpTest fixture. Inputs
 * are built with Make, the operation writes its result array into parts_[0].arraySlots[0], and
 * Cells, Texts and Sizes read it back. Fixed shuffle orders are compared with literal outputs, and
 * random orders with a reset VxRand stream. Ravel modes are checked for reshaping, resampling and
 * grouping by NOVALUE. Loops that reuse the fixture call SetUp again, so each case starts fresh.
 */
#include "arrays/shuffle_ravel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "op_fixture.h"
#include "support/numeric_helpers.h"

namespace {

class ShuffleRavelTest : public ArrayOpTest {
 protected:
  // Puts the order into part 0's choice and shuffles a one-dimensional Double array of in's
  // length. EXPECT_TRUE, not ASSERT, lets a failed run still return whatever cells Result holds.
  std::vector<double> Shuffled(int order, const std::vector<double>& in) {
    parts_[0].choice = order;
    const double id = Make(1, {static_cast<int32_t>(in.size())}, "D", in);
    EXPECT_TRUE(ArrayShuffleOp(parts(), 0, id));
    return Cells(Result());
  }
};

TEST_F(ShuffleRavelTest, FixedOrders) {
  struct Case {
    int order;
    std::vector<double> in, want;
  };
  // Perfect Interleave alternates the first ceil(n/2) elements, {1,2,3}, with the rest, {4,5}.
  // Undo reads even positions, then odd ones. Perfect Cut moves the last floor(n/2) elements,
  // {4,5}, to the front. For n = 4 both interleave directions give {1,3,2,4}.
  const Case cases[] = {
      {SHUFFLE_NO_CHANGE, {1, 2, 3}, {1, 2, 3}},
      {SHUFFLE_PERFECT_INTERLEAVE, {1, 2, 3, 4, 5}, {1, 4, 2, 5, 3}},
      {SHUFFLE_PERFECT_INTERLEAVE, {1, 2, 3, 4}, {1, 3, 2, 4}},
      {SHUFFLE_UNDO_INTERLEAVE, {1, 4, 2, 5, 3}, {1, 2, 3, 4, 5}},
      {SHUFFLE_UNDO_INTERLEAVE, {1, 2, 3, 4}, {1, 3, 2, 4}},
      {SHUFFLE_PERFECT_CUT, {1, 2, 3, 4, 5}, {4, 5, 1, 2, 3}},
      {SHUFFLE_REVERSE, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
      {SHUFFLE_REVERSE, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, Shuffled(c.order, c.in)) << c.order;
  // Undo Interleave inverts Perfect Interleave for every length.
  for (int n = 0; n < 12; ++n) {
    std::vector<int> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    // Composing the two lists as a[b[i]] must give the identity for every length from 0 to 11,
    // which covers odd, even and empty lists.
    ShuffleSourceList(SHUFFLE_PERFECT_INTERLEAVE, n, a.data());
    ShuffleSourceList(SHUFFLE_UNDO_INTERLEAVE, n, b.data());
    for (int i = 0; i < n; ++i) EXPECT_EQ(i, a[static_cast<size_t>(b[static_cast<size_t>(i)])]) << n;
  }
}

TEST_F(ShuffleRavelTest, RandomOrdersRepeatFromTheSameStreamAndKeepEveryElement) {
  std::vector<double> in(50);
  for (int i = 0; i < 50; ++i) in[static_cast<size_t>(i)] = i;
  for (int order : {SHUFFLE_SLOPPY_INTERLEAVE, SHUFFLE_RANDOM, SHUFFLE_RANDOM_CUT}) {
    // Two runs in a row must differ, because the stream advances between them. Resetting again
    // must reproduce the first run, and sorting it must give back 0..49, so each element appears
    // exactly once.
    VxRandResetForTests();
    const std::vector<double> first = Shuffled(order, in);
    const std::vector<double> second = Shuffled(order, in);
    EXPECT_NE(first, second) << order;
    VxRandResetForTests();
    EXPECT_EQ(first, Shuffled(order, in)) << order;
    std::vector<double> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(in, sorted) << order;
  }
  // The random order: stable by draw, as exchanging neighbours gives.
  VxRandResetForTests();
  std::vector<int> keys(50), want(50);
  // One draw per element, in index order. The bubble sort below swaps only on a strictly greater
  // key, so equal draws keep their input order.
  for (int i = 0; i < 50; ++i) keys[static_cast<size_t>(i)] = VxRand(), want[static_cast<size_t>(i)] = i;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < 50; ++i)
      if (keys[static_cast<size_t>(want[i])] > keys[static_cast<size_t>(want[i + 1])]) {
        std::swap(want[i], want[i + 1]);
        swapped = true;
      }
  }
  // Resetting makes the operation consume the same 50 draws. Because in[i] equals i, each result
  // cell is the index of its source element and compares directly with want.
  VxRandResetForTests();
  const std::vector<double> got = Shuffled(SHUFFLE_RANDOM, in);
  for (size_t i = 0; i < 50; ++i) EXPECT_EQ(want[i], got[i]);
}

TEST_F(ShuffleRavelTest, TwoDimensionsAndEveryParameterMoveTogether) {
  parts_[0].choice = SHUFFLE_REVERSE;
  const double id = Make(1, {2, 2}, "Ds", {1, 2, 3, 4});
  const int t = Index(id);
  const char* names[4] = {"a", "b", "c", "d"};
  for (int e = 0; e < 4; ++e) std::snprintf(ArrayTextCell(t, e, 1), 16, "%s", names[e]);
  ASSERT_TRUE(ArrayShuffleOp(parts(), 0, id));
  EXPECT_EQ((std::vector<double>{4, 3, 2, 1}), Cells(Result()));
  EXPECT_EQ((std::vector<std::string>{"d", "c", "b", "a"}), Texts(Result(), 1));
  // Its own output wired back is shuffled from a copy.
  ASSERT_TRUE(ArrayShuffleOp(parts(), 0, parts_[0].arraySlots[0]));
  // Reversing {4,3,2,1} gives {1,2,3,4} only if the input is read in full before the result
  // replaces it.
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4}), Cells(Result()));
  EXPECT_FALSE(ArrayShuffleOp(parts(), 0, 3.0));
}

TEST_F(ShuffleRavelTest, RavelModes) {
  const double nv = NOVALUE;
  struct Case {
    int mode;
    std::vector<double> in;
    std::vector<double> shape;  // one entry: a number, more: a shape array
    bool shapeArray;
    std::vector<int32_t> sizes;
    std::vector<std::vector<double>> want;  // per parameter
  };
  // Three runs split by NOVALUE, {1,2}, {3,4,5} and {6}, which the cases below number 0, 1 and 2.
  const std::vector<double> grouped = {1, 2, nv, 3, 4, 5, nv, 6};
  // Rewrap pads with NOVALUE or truncates. Interpolate spreads 3 inputs over 5 outputs at
  // positions 0, 0.5, 1, 1.5 and 2, giving {1,1.5,2,2.5,3}; positions 0.5 to 1.5 all touch the
  // NOVALUE cell. Valid Groups puts each group in its own parameter, padded with NOVALUE to the
  // longest group, and returns no more groups than asked.
  const Case cases[] = {
      {RAVEL_REWRAP, {1, 2, 3, 4, 5, 6}, {2, 3}, true, {2, 3}, {{1, 2, 3, 4, 5, 6}}},
      {RAVEL_REWRAP, {1, 2, 3, 4, 5, 6}, {8}, false, {8}, {{1, 2, 3, 4, 5, 6, nv, nv}}},
      {RAVEL_REWRAP, {1, 2, 3, 4, 5, 6}, {4}, false, {4}, {{1, 2, 3, 4}}},
      {RAVEL_NEAREST, {1, 2, 3}, {5}, false, {5}, {{1, 1, 2, 2, 3}}},
      {RAVEL_NEAREST, {1, 2, 3}, {5}, true, {5}, {{1, 1, 2, 2, 3}}},
      {RAVEL_NEAREST, {7}, {3}, false, {3}, {{7, 7, 7}}},
      {RAVEL_INTERPOLATE, {1, 2, 3}, {5}, false, {5}, {{1, 1.5, 2, 2.5, 3}}},
      {RAVEL_INTERPOLATE, {1, nv, 3}, {5}, false, {5}, {{1, nv, nv, nv, 3}}},
      {RAVEL_INTERPOLATE, {0, 10}, {1}, false, {1}, {{0}}},
      {RAVEL_VALID_GROUP, grouped, {1}, false, {3}, {{3, 4, 5}}},
      {RAVEL_VALID_GROUP, grouped, {0}, false, {2}, {{1, 2}}},
      {RAVEL_VALID_GROUPS, grouped, {5}, false, {3}, {{1, 2, nv}, {3, 4, 5}, {6, nv, nv}}},
      {RAVEL_VALID_GROUPS, grouped, {2}, false, {3}, {{1, 2, nv}, {3, 4, 5}}},
  };
  for (const Case& c : cases) {
    SetUp();
    const double in = Make(1, {static_cast<int32_t>(c.in.size())}, "D", c.in);
    const double shape = c.shapeArray ? Make(2, {static_cast<int32_t>(c.shape.size())}, "L", c.shape) : c.shape[0];
    ASSERT_TRUE(ArrayRavelOp(parts(), 0, in, shape, c.mode)) << c.mode;
    EXPECT_EQ(c.sizes, Sizes(Result())) << c.mode;
    for (size_t p = 0; p < c.want.size(); ++p) EXPECT_EQ(c.want[p], Cells(Result(), static_cast<int>(p))) << c.mode;
    EXPECT_EQ(c.want.size(), static_cast<size_t>(ArrayParameterCountAt(Result())));
  }
}

TEST_F(ShuffleRavelTest, RavelRefusals) {
  const double grouped = Make(1, {8}, "D", {1, 2, NOVALUE, 3, 4, 5, NOVALUE, 6});
  const double flat2d = Make(2, {2, 3}, "D");
  const double shape = Make(3, {1}, "L", {4});
  const double wide = Make(4, {33}, "L");
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, grouped, 3, RAVEL_VALID_GROUP));  // no group 3
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, Make(5, {2}, "D", {NOVALUE, NOVALUE}), 1, RAVEL_VALID_GROUPS));
  // Nearest refuses a two-dimensional input. Valid Group refuses a shape array. Rewrap refuses a
  // size of 0, a 33-entry shape array and a plain number given as input.
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, flat2d, 5, RAVEL_NEAREST));
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, grouped, shape, RAVEL_VALID_GROUP));
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, grouped, 0, RAVEL_REWRAP));
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, grouped, wide, RAVEL_REWRAP));
  EXPECT_FALSE(ArrayRavelOp(parts(), 0, 5.0, 3, RAVEL_REWRAP));
  // None of the refused calls may leave a result in the output slot.
  EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
  // Text cells past the input's end get the digit 0 the store writes for 0.
  const double texts = MakeTexts(6, {1}, 's', {"x"});
  ASSERT_TRUE(ArrayRavelOp(parts(), 0, texts, 2, RAVEL_REWRAP));
  EXPECT_EQ("x", Texts(Result())[0]);
  EXPECT_EQ('0', Texts(Result())[1].back());
}

}  // namespace
