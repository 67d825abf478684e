// Transpose, Permute and the scalar joiner and splitter driven through the
// shell.
#include <gtest/gtest.h>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/arraybuild/arraybuild_parts.h"

using namespace vxtest;

namespace {

class NumericShells : public ArrayShellTest {};

double Flat(int e, int) { return e; }

TEST_F(NumericShells, TransposeSwapsDimensionsAndTheirLabels) {
  // Parameter 0 (type D) holds 0 to 5 and parameter 1 (type L) holds 10 to 15.
  const double a = NewArray({3, 2}, "DL", [](int e, int p) { return e + 10.0 * p; });
  // Both label strings are tab-separated, one entry per parameter and one per dimension.
  SetLabels(a, "x\ty", "rows\tcols");
  const int t = RunWith(ARRAYTRANSPOSE_TYPE, {{0, a}});
  const double out = Out(t, 1);
  ASSERT_TRUE(IsArray(out));
  EXPECT_EQ(Shape(out), (std::vector<int>{2, 3}));
  // Numpy builds the 3 x 2 input in column-major order, transposes it and flattens it the same
  // way, which gives 0, 3, 1, 4, 2, 5.
  EXPECT_EQ(Cells(out), Numpy("print(*np.arange(6).reshape((3, 2), order='F').T.flatten(order='F'))"));
  // The second parameter keeps its type code and label, while the dimension labels change places
  // with the axes.
  EXPECT_EQ(ArrayTypeCode(out, 1), 'L');
  EXPECT_EQ(ParamLabel(out, 1), "y");
  EXPECT_EQ(DimLabel(out, 0), "cols");
  EXPECT_EQ(DimLabel(out, 1), "rows");
  EXPECT_EQ(Shape(Out(RunWith(ARRAYTRANSPOSE_TYPE, {{0, NewArray({1, 4}, "D", Flat)}}), 1)), (std::vector<int>{4, 1}));
  // A 1-D list, a 3-D array, a scalar and NOVALUE are all refused.
  for (double bad : {List({1, 2}), NewArray({2, 2, 2}, "D", Flat), 4.0, NOVALUE})
    EXPECT_EQ(Out(RunWith(ARRAYTRANSPOSE_TYPE, {{0, bad}}), 1), NOVALUE);
  // Another 2-D shape keeps the id.
  const int f = P(t).term[0].driverPart;
  // The feeder found through term[0] gets a new 4 x 5 input.
  SetFeed(f, NewArray({4, 5}, "D", Flat));
  Propagate(t);
  // The output keeps the same array id, so the saved `out` now has the new shape 5 x 4.
  EXPECT_EQ(Out(t, 1), out);
  EXPECT_EQ(Shape(out), (std::vector<int>{5, 4}));
}

TEST_F(NumericShells, PermuteListsEveryCombination) {
  const double pool = List({1, 2, 3, 4});
  // The pool goes to pin 1 and the combination size to pin 0. Choosing 2 of 4 gives 6
  // combinations, each a column of 2, hence the shape 2 x 6.
  const int p = RunWith(ARRAYPERMUTE_TYPE, {{1, pool}, {0, 2}});
  EXPECT_EQ(Shape(Out(p, 2)), (std::vector<int>{2, 6}));
  EXPECT_EQ(Cells(Out(p, 2)), Numpy("import itertools\nprint(*[x for c in itertools.combinations([1, 2, 3, 4], 2) for x in c])"));
  // Sizes of 0, -1, more than the pool holds, or NOVALUE are refused, and so is a scalar pool.
  for (double k : {0.0, -1.0, 5.0, NOVALUE}) EXPECT_EQ(Out(RunWith(ARRAYPERMUTE_TYPE, {{1, pool}, {0, k}}), 2), NOVALUE);
  EXPECT_EQ(Out(RunWith(ARRAYPERMUTE_TYPE, {{1, 3.0}, {0, 2}}), 2), NOVALUE);
}

TEST_F(NumericShells, ScalarJoinerAndSplitter) {
  // Three scalars on pins 1 to 3 become one element in each of three parameters. With pin 3 left
  // unconnected, the output is NOVALUE.
  const int j = RunWith(ARRAYJOINER2_TYPE, {{1, 1.5}, {2, 2}, {3, 7}});
  const double joined = Out(j, 0);
  ASSERT_TRUE(IsArray(joined));
  EXPECT_EQ(ArrayParameterCount(joined), 3);
  EXPECT_EQ(ArrayElementCount(joined), 1);
  EXPECT_EQ(Cells(joined, 2), (std::vector<double>{7}));
  EXPECT_EQ(Out(RunWith(ARRAYJOINER2_TYPE, {{1, 1.5}, {2, 2}}), 0), NOVALUE);
  // An array id is joined as a number, and an unchanged result wakes no one.
  const double list = List({1});
  // The list's id is stored as a plain number in the single cell.
  const int k = RunWith(ARRAYJOINER2_TYPE, {{1, list}, {2, 2}, {3, 3}});
  EXPECT_EQ(Cells(Out(k, 0), 0), (std::vector<double>{list}));
  // The reader is wired to output 0 of k by setting its terminal fields directly.
  const int reader = Make(ARRAYMIRROR_TYPE);
  P(reader).term[0].driven = 1;
  P(reader).term[0].driverPart = k;
  P(reader).term[0].driverPin = 0;
  // Propagating k again with the same inputs gives the same result, so the call counter does not
  // move.
  const uint64_t calls = PropagateCallCount();
  Propagate(k);
  EXPECT_EQ(PropagateCallCount(), calls);
  // The splitter takes element 0 of each parameter, 0.0 past them.
  const double two = NewArray({3}, "DD", [](int e, int p) { return 10.0 * p + e + 1; });
  // The input has parameter 0 = 1, 2, 3 and parameter 1 = 11, 12, 13. Pins 1 and 2 get the first
  // element of each, and pin 3 gets 0.0 because there is no third parameter.
  const int s = RunWith(ARRAYSPLITTER2_TYPE, {{0, two}});
  EXPECT_EQ(Out(s, 1), 1);
  EXPECT_EQ(Out(s, 2), 11);
  EXPECT_EQ(Out(s, 3), 0.0);
  // A scalar input gives NOVALUE on all three pins.
  const int bad = RunWith(ARRAYSPLITTER2_TYPE, {{0, 4.0}});
  for (int pin = 1; pin <= 3; ++pin) EXPECT_EQ(Out(bad, pin), NOVALUE);
}

}  // namespace
