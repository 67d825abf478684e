/*
 * Tests for the commands that reorder, distribute, align, nudge and renumber selected parts, run
 * on a TestWindow that adopts a built Circuit. Build places one counter per entry 100 apart along
 * a row and records each one's starting index in its setting field. Order then reads those
 * settings back by current index, so each expected vector is the permutation a command made.
 * Geometry checks read point 0 directly, with body rectangles set by hand before each command.
 */
#include "core/arrange.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/parts_array.h"
#include "core/undo.h"
#include "engine_fixture.h"

using namespace vxtest;

namespace {

class Arrange : public ::testing::Test {
 protected:
  // The part classes and the test types are set up before each test, ahead of any Build that
  // places counters.
  void SetUp() override {
    InitPartClasses();
    RegisterTestTypes();
  }
  // Parts of kCounter type told apart by their setting; selected as given.
  void Build(const std::vector<bool>& selected) {
    Circuit c;
    for (size_t k = 0; k < selected.size(); ++k) {
      const int i = c.Counter(100 * static_cast<int>(k), 50);
      // The setting carries the starting index, so a part can still be recognised after a command
      // moves it to another slot.
      c[i].setting = static_cast<double>(k);
      c[i].selected = selected[k];
    }
    w.Adopt(c);
  }
  // Each entry is the starting index of the part now at that position; for example {2, 0, 1} means
  // the part that began third is now first.
  std::vector<int> Order() {
    std::vector<int> out;
    for (int i = 0; i < w.ws.partCount; ++i) out.push_back(static_cast<int>(w.ws.parts[i].setting));
    return out;
  }
  TestWindow w;
};

TEST_F(Arrange, OrderCommands) {
  struct Case {
    int command;
    std::vector<bool> selected;
    std::vector<int> order;
  };
  // Worked case: with {0, 1, 0, 1, 0}, Pull to Front moves only part 1 to the last index, giving
  // {0, 2, 3, 4, 1}. With {1, 0, 1, 0}, Push Backward leaves part 0 where it is and swaps part 2
  // with part 1, giving {0, 2, 1, 3}.
  const Case cases[] = {
      {CMD_PULL_TO_FRONT, {0, 1, 0, 1, 0}, {0, 2, 3, 4, 1}},  // only the lower-indexed one
      {CMD_PUSH_TO_BACK, {0, 0, 1, 1, 0}, {2, 0, 1, 3, 4}},
      {CMD_PULL_FORWARD, {1, 1, 0, 0}, {2, 0, 1, 3}},
      {CMD_PULL_FORWARD, {1, 0, 1, 1}, {1, 0, 2, 3}},         // the last ones stay
      {CMD_PUSH_BACKWARD, {0, 0, 1, 1}, {0, 2, 3, 1}},
      {CMD_PUSH_BACKWARD, {1, 0, 1, 0}, {0, 2, 1, 3}},        // the first one stays
      {CMD_PULL_TO_FRONT, {0, 0, 0}, {0, 1, 2}},              // nothing selected
  };
  for (const Case& c : cases) {
    Build(c.selected);
    ArrangeParts(w.win, c.command);
    EXPECT_EQ(Order(), c.order) << c.command;
  }
}

// Sorted by x the parts sit at 0, 10 and 100, so the two outer ones stay and the middle one (index
// 2) moves to 50.
TEST_F(Arrange, DistributeSpacesThreeOrMorePartsEvenly) {
  Build({1, 1, 1});
  w.ws.parts[0].x[0] = 0;
  w.ws.parts[1].x[0] = 100;
  w.ws.parts[2].x[0] = 10;
  DistributeParts(w.win, CMD_DISTRIBUTE_HORIZONTALLY);
  EXPECT_EQ(w.ws.parts[0].x[0], 0);
  EXPECT_EQ(w.ws.parts[2].x[0], 50);
  EXPECT_EQ(w.ws.parts[1].x[0], 100);

  Build({1, 1});
  w.ws.parts[0].y[0] = 0;
  w.ws.parts[1].y[0] = 99;
  DistributeParts(w.win, CMD_DISTRIBUTE_VERTICALLY);
  EXPECT_EQ(w.ws.parts[1].y[0], 99);  // two parts: nothing
}

// The row holds 101 selected counters at x = 3k, one more than a hundred.
TEST_F(Arrange, DistributeRefusesMoreThanAHundredParts) {
  Circuit c;
  for (int k = 0; k < 101; ++k) c[c.Counter(k * 3, 0)].selected = 1;
  w.Adopt(c);
  DistributeParts(w.win, CMD_DISTRIBUTE_HORIZONTALLY);
  EXPECT_EQ(w.ws.parts[100].x[0], 300);
  EXPECT_EQ(w.ws.parts[1].x[0], 3);
}

// In every case each selected body's edge lands on the mean of the two edges, and point 0 sits at
// the body's centre. For Align Tops the tops 10 and 50 average 30, so part 0, with a half height
// of 10, ends at 40. Part 2 is not selected and stays at x = 200.
TEST_F(Arrange, AlignSidesOfTheBodies) {
  struct Case {
    int command;
    int expect0, expect1;  // point 0 coordinate after
    bool vertical;
  };
  // Bodies: part 0 rows 10..30 cols 0..40, part 1 rows 50..90 cols 100..120.
  const Case cases[] = {
      {CMD_ALIGN_TOPS, 30 + 10, 30 + 20, true},
      {CMD_ALIGN_BOTTOMS, 60 - 10, 60 - 20, true},
      {CMD_ALIGN_LEFTS, 50 + 20, 50 + 10, false},
      {CMD_ALIGN_RIGHTS, 80 - 20, 80 - 10, false},
  };
  for (const Case& c : cases) {
    Build({1, 1, 0});
    w.ws.parts[0].bodyRect = RCT{10, 0, 30, 40};
    w.ws.parts[1].bodyRect = RCT{50, 100, 90, 120};
    w.ws.parts[2].bodyRect = RCT{500, 500, 600, 600};
    AlignParts(w.win, c.command);
    if (c.vertical) {
      EXPECT_EQ(w.ws.parts[0].y[0], c.expect0) << c.command;
      EXPECT_EQ(w.ws.parts[1].y[0], c.expect1) << c.command;
    } else {
      EXPECT_EQ(w.ws.parts[0].x[0], c.expect0) << c.command;
      EXPECT_EQ(w.ws.parts[1].x[0], c.expect1) << c.command;
    }
    EXPECT_EQ(w.ws.parts[2].x[0], 200);
  }
}

// Wires are not counted, so the lone counter keeps y = 77. In the second half the tops 10 and 30
// average 20, and part 0's half height of 10 puts its point at window y 30, which is canvas y 1030
// after the scroll of 1000.
TEST_F(Arrange, AligningOnePartWithWiresDoesNothingAndScrollingIsAllowedFor) {
  Circuit c;
  c[c.Counter(0, 77)].selected = 1;
  c[c.Wire(0, 0, 10, 10)].selected = 1;
  w.Adopt(c);
  w.ws.parts[0].bodyRect = RCT{10, 0, 30, 40};
  w.ws.parts[1].bodyRect = RCT{100, 0, 200, 40};
  AlignParts(w.win, CMD_ALIGN_TOPS);
  EXPECT_EQ(w.ws.parts[0].y[0], 77);

  Build({1, 1});
  w.ws.vScroll = 1000;  // bodies in window coordinates, points in canvas ones
  w.ws.parts[0].bodyRect = RCT{10, 0, 30, 40};
  w.ws.parts[1].bodyRect = RCT{30, 0, 50, 40};
  AlignParts(w.win, CMD_ALIGN_TOPS);
  EXPECT_EQ(w.ws.parts[0].y[0], 1000 + 20 + 10);
}

TEST_F(Arrange, NudgeMovesTheSelectionAndStickyWireEndsButNotWhileRunning) {
  Circuit c;
  const int g = c.Gate(100, 100);        // output at (120, 100)
  const int wire = c.Wire(120, 100, 200, 100);
  c[g].selected = 1;
  w.Adopt(c);
  w.ws.stickyWires = 1;
  // Key 303 moves the selection one unit right, and with sticky wires the wire end on the gate's
  // output follows it from 120 to 121.
  EXPECT_TRUE(NudgeKey(w.win, 303));     // right
  EXPECT_EQ(w.ws.parts[g].x[0], 101);
  EXPECT_EQ(w.ws.parts[wire].x[0], 121);  // the end on the gate's terminal follows
  EXPECT_EQ(w.ws.parts[wire].x[1], 200);
  EXPECT_EQ(w.ws.modified, 1);
  EXPECT_EQ(w.ws.rebuildPending, 0);      // links wait for the next rebuild
  w.ws.stickyWires = 0;
  // With sticky wires off, the gate moves up to 99 while the wire end stays at 100.
  NudgeKey(w.win, 301);  // up
  EXPECT_EQ(w.ws.parts[g].y[0], 99);
  EXPECT_EQ(w.ws.parts[wire].y[0], 100);
  // While the circuit runs, a nudge leaves the part where it is; key 305 is not a nudge key, so
  // NudgeKey returns false.
  w.ws.running = 1;
  NudgeKey(w.win, 302);
  EXPECT_EQ(w.ws.parts[g].y[0], 99);
  EXPECT_FALSE(NudgeKey(w.win, 305));
}

// Five presses of key 304 move the part left by 1 each, from 0 to -5, yet they leave a single undo
// entry, and one undo brings x back to 0.
TEST_F(Arrange, ARunOfNudgesIsOneUndoStep) {
  Build({1, 0});
  for (int k = 0; k < 5; ++k) NudgeKey(w.win, 304);
  EXPECT_EQ(w.ws.parts[0].x[0], -5);
  EXPECT_EQ(w.ws.undoCount, 1);
  ASSERT_TRUE(UndoEdit(w.win));
  EXPECT_EQ(w.ws.parts[0].x[0], 0);
}

TEST_F(Arrange, RenumberSwapsTheFirstSelectedPartWithTheIndex) {
  Build({0, 0, 1, 1});
  // The first selected part, which began at index 2, swaps places with index 0. Index 9 is past
  // the last of the four parts, so the second call leaves the order as it is.
  RenumberPart(w.win, 0);
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0, 3}));
  RenumberPart(w.win, 9);
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0, 3}));
}

}  // namespace
