// Ravel, Shuffle and Repeat driven through the shell.
#include <gtest/gtest.h>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "parts/arraybuild/arraybuild_parts.h"

using namespace vxtest;

namespace {

class MoreParts : public ArrayShellTest {};

// Each cell holds its element index and the parameter is ignored, so a 2 x 3 array reads 0, 1, 2,
// 3, 4, 5 in element order.
double Flat(int e, int) { return e; }

TEST_F(MoreParts, RavelModes) {
  const double six = NewArray({2, 3}, "D", Flat);
  // A length of 6 matches the six cells, so Ravel returns them in element order; 4 keeps only the
  // first four, and 8 pads the last two with NOVALUE.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYRAVEL_TYPE, {{2, six}, {1, 6}}), 0)), (std::vector<double>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYRAVEL_TYPE, {{2, six}, {1, 4}}), 0)), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYRAVEL_TYPE, {{2, six}, {1, 8}}), 0)),
            (std::vector<double>{0, 1, 2, 3, 4, 5, NOVALUE, NOVALUE}));
  // A list given as the length sets the output shape, here 3 x 2 from the same six cells.
  EXPECT_EQ(Shape(Out(RunWith(ARRAYRAVEL_TYPE, {{2, six}, {1, List({3, 2})}}), 0)), (std::vector<int>{3, 2}));
  const double three = List({0, 10, 20});
  // Stretching the three values to 5 cells: mode 1 repeats them (0, 0, 10, 10, 20), while mode 2
  // interpolates in steps of (20 - 0) / (5 - 1) = 5.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYRAVEL_TYPE, {{2, three}, {1, 5}}, 1), 0)), (std::vector<double>{0, 0, 10, 10, 20}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYRAVEL_TYPE, {{2, three}, {1, 5}}, 2), 0)), (std::vector<double>{0, 5, 10, 15, 20}));
  // The two NOVALUE cells split the list into the runs {1, 2} and {5, 6, 7}.
  const double runs = List({1, 2, NOVALUE, NOVALUE, 5, 6, 7});
  // Mode 3 with index 1 returns the second run, counting from 0; index 2 names no run, so the
  // output is NOVALUE.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYRAVEL_TYPE, {{2, runs}, {1, 1}}, 3), 0)), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(Out(RunWith(ARRAYRAVEL_TYPE, {{2, runs}, {1, 2}}, 3), 0), NOVALUE);
  // Mode 4 puts each run in its own parameter, padded to the longest run of three, so {1, 2} gains
  // a trailing NOVALUE.
  const double groups = Out(RunWith(ARRAYRAVEL_TYPE, {{2, runs}, {1, 2}}, 4), 0);
  EXPECT_EQ(ArrayParameterCount(groups), 2);
  EXPECT_EQ(Cells(groups, 0), (std::vector<double>{1, 2, NOVALUE}));
  // In mode 1 the two-dimensional six-cell input gives NOVALUE, and so does a NOVALUE length in
  // the default mode.
  EXPECT_EQ(Out(RunWith(ARRAYRAVEL_TYPE, {{2, six}, {1, 5}}, 1), 0), NOVALUE);
  EXPECT_EQ(Out(RunWith(ARRAYRAVEL_TYPE, {{2, six}, {1, NOVALUE}}), 0), NOVALUE);
}

TEST_F(MoreParts, ShuffleFiresOnItsTrigger) {
  struct Case {
    int mode, n;
    std::vector<double> want;
  };
  // Each case feeds the cells 0 to n-1, so the output shows where each position went. For example,
  // mode 1 with n = 5 interleaves 0, 1, 2 with 3, 4, and mode 7 puts the even positions before the
  // odd ones.
  const Case cases[] = {{1, 6, {0, 3, 1, 4, 2, 5}}, {5, 6, {3, 4, 5, 0, 1, 2}}, {4, 6, {5, 4, 3, 2, 1, 0}},
                        {1, 5, {0, 3, 1, 4, 2}},    {5, 5, {3, 4, 0, 1, 2}},    {7, 5, {0, 2, 4, 1, 3}},
                        {0, 3, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<double> cells(static_cast<size_t>(c.n));
    for (int k = 0; k < c.n; ++k) cells[static_cast<size_t>(k)] = k;
    // The list goes to pin 2 and the trigger value 5 to pin 1.
    EXPECT_EQ(Cells(Out(RunWith(ARRAYSHUFFLE_TYPE, {{2, List(cells)}, {1, 5}}, c.mode), 0)), c.want);
  }
  // Edge only: a trigger held high does not shuffle again.
  const int s = Make(ARRAYSHUFFLE_TYPE);
  // Choice 4 reverses the cells, as the table above shows.
  P(s).choice = 4;
  // Both inputs are feeder parts, so SetFeed can change their values later without relinking.
  const int arr = Feed(List({1, 2, 3})), trig = Feed(5);
  Link(s, 2, arr);
  Link(s, 1, trig);
  Propagate(s);
  const std::vector<double> first = Cells(Out(s, 0));
  EXPECT_EQ(first, (std::vector<double>{3, 2, 1}));
  // The array changes while the trigger stays at 5, so there is no new edge and the output keeps
  // its first reversal.
  SetFeed(arr, List({7, 8, 9}));
  Propagate(s);
  EXPECT_EQ(Cells(Out(s, 0)), first);
  // Dropping the trigger to 0 and raising it again makes a fresh edge, so the new cells 7, 8, 9
  // are reversed.
  SetFeed(trig, 0);
  Propagate(s);
  SetFeed(trig, 5);
  Propagate(s);
  EXPECT_EQ(Cells(Out(s, 0)), (std::vector<double>{9, 8, 7}));
  // Input enabled: every propagation while high.
  P(s).choice2 = 1;
  // With choice2 set, the trigger is still 5 and {4, 5} is reversed without a new edge.
  SetFeed(arr, List({4, 5}));
  Propagate(s);
  EXPECT_EQ(Cells(Out(s, 0)), (std::vector<double>{5, 4}));
  // A NOVALUE trigger clears the output to NOVALUE.
  SetFeed(trig, NOVALUE);
  Propagate(s);
  EXPECT_EQ(Out(s, 0), NOVALUE);
}

TEST_F(MoreParts, RepeatWholeOrByElement) {
  const double a = List({1, 2, 3});
  // Mode 0 repeats the whole list and mode 1 repeats each element in place. A count of 0 returns
  // the list once, and a scalar 7 repeated 3 times becomes a three-cell list.
  EXPECT_EQ(Cells(Out(RunWith(ARRAYREPEAT_TYPE, {{2, a}, {1, 2}}, 0), 0)), (std::vector<double>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYREPEAT_TYPE, {{2, a}, {1, 2}}, 1), 0)), (std::vector<double>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYREPEAT_TYPE, {{2, a}, {1, 0}}, 0), 0)), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Cells(Out(RunWith(ARRAYREPEAT_TYPE, {{2, 7.0}, {1, 3}}, 0), 0)), (std::vector<double>{7, 7, 7}));
  EXPECT_EQ(Out(RunWith(ARRAYREPEAT_TYPE, {{2, a}, {1, NOVALUE}}, 0), 0), NOVALUE);
}

}  // namespace
