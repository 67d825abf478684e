// Align and Distribute move parts off the terminals they touched; the links
// follow at once, as after any other edit.
#include <gtest/gtest.h>

#include "app_window_fixture.h"
#include "core/arrange.h"
#include "core/connectivity.h"

namespace {

class AlignRebuild : public vxtest::AppWindowTest {
 protected:
  AlignRebuild() : AppWindowTest({{"AUTO_CALCULATE", "1"}}) {}
  // A body of w x h centred on point 0 (window = canvas coordinates here).
  int Box(int x, int y, int w, int h) {
    const int i = AddRecord(22, x, y);
    P(i).bodyRect = RCT{y - h / 2, x - w / 2, y + h / 2, x + w / 2};
    return i;
  }
  // A wire whose end 0 takes its value from output 0 of a Constant.
  void WireFromConstant(int* constant, int* wire) {
    *constant = Place(22, 150, 200);
    ASSERT_GE(*constant, 0);
    int out = -1;
    for (int k = 0; k < P(*constant).terminalCount && out < 0; ++k)
      if (P(*constant).term[k].isOutput) out = k;
    ASSERT_GE(out, 0);
    const RCT r = P(*constant).pinRect[out];
    *wire = AddWire((r.left + r.right) / 2, (r.top + r.bottom) / 2, 600, 200);
    P(*constant).bodyRect = RCT{155, 105, 245, 195};
    RebuildCircuit(win);
    ASSERT_TRUE(P(*wire).term[0].driven);
  }
};

TEST_F(AlignRebuild, AligningTopsRelinksAtOnce) {
  int c = -1, w = -1;
  WireFromConstant(&c, &w);
  const int other = Box(400, 500, 90, 90);
  P(c).selected = P(other).selected = 1;
  AlignParts(win, CMD_ALIGN_TOPS);
  ASSERT_NE(P(c).y[0], 200);
  EXPECT_EQ(ws->rebuildPending, 0);
  EXPECT_FALSE(P(w).term[0].driven);
}

TEST_F(AlignRebuild, DistributingRelinksAtOnce) {
  int c = -1, w = -1;
  WireFromConstant(&c, &w);
  const int a = Box(150, 100, 90, 90);
  const int b = Box(150, 500, 90, 90);
  P(c).selected = P(a).selected = P(b).selected = 1;
  P(c).y[0] = 250;  // off its wire, left to Distribute to put back at 300
  DistributeParts(win, CMD_DISTRIBUTE_VERTICALLY);
  ASSERT_EQ(P(c).y[0], 300);
  EXPECT_EQ(ws->rebuildPending, 0);
  EXPECT_FALSE(P(w).term[0].driven);
}

}  // namespace
