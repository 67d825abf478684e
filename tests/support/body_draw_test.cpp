/*
 * Checks the integer geometry of the body drawing helpers against hand-worked numbers. It covers
 * rectangle inflation and the small button, point tests against a circle and a triangle, side
 * triangles, segment bar cells and which of them light, slider knob placement and pointer mapping,
 * polygon rotation and arrow heads. Each case fixes a rectangle or some points and compares the
 * coordinates that come back, so any change in rounding or truncation fails here.
 */
#include "support/body_draw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
TEST(BodyRects, InflateSmallButton) {
  RCT a{5, 10, 25, 20};
  // Growing by 3 takes top from 5 to 2 and right from 20 to 23, so the braces give top, left,
  // bottom, right.
  InflateRect(&a, 3);
  EXPECT_EQ(a.top, 2);
  EXPECT_EQ(a.right, 23);
  // The button comes out as a 12 by 12 square whose left is the first argument and whose bottom is
  // the second.
  SmallButtonRect(40, 50, &a);
  EXPECT_EQ(a.top, 38);
  EXPECT_EQ(a.left, 40);
  EXPECT_EQ(a.bottom, 50);
  EXPECT_EQ(a.right, 52);
}

TEST(BodyHitTests, TriangleAndRadius) {
  // (4, 3) lies exactly 5 away and still counts as inside; (4, 4), about 5.66 away, is outside.
  EXPECT_FALSE(OutsideRadius(0, 0, 5, PNT{4, 3}));
  EXPECT_TRUE(OutsideRadius(0, 0, 5, PNT{4, 4}));
  // Apex at (130, 100): near the apex the body is thin, at the base it is wide.
  EXPECT_TRUE(OutsideTriangle(100, 100, PNT{95, 125}));
  EXPECT_FALSE(OutsideTriangle(100, 100, PNT{105, 72}));
  EXPECT_FALSE(OutsideTriangle(100, 100, PNT{100, 128}));
}

TEST(SideTriangle, TipAndBaseOnEachSide) {
  const RCT r{0, 0, 40, 60};
  PNT p[4];
  SideTrianglePoints(&r, 0, p);
  EXPECT_EQ(p[0].h, 30);
  EXPECT_EQ(p[0].v, 43);
  EXPECT_EQ(p[1].v, 31);
  EXPECT_EQ(p[1].h, 20);
  EXPECT_EQ(p[2].h, 40);
  SideTrianglePoints(&r, 3, p);
  EXPECT_EQ(p[0].h, -3);
  EXPECT_EQ(p[0].v, 20);
  EXPECT_EQ(p[1].h, 9);
}

TEST(SegmentBar, CellsAndLitCells) {
  const RCT r{0, 0, 20, 100};
  const int starts[4] = {3, 26, 49, 72};
  for (int k = 0; k < 4; ++k) {
    RCT c;
    ASSERT_TRUE(SegmentBarCellRect(&r, 4, k, &c));
    EXPECT_EQ(c.left, starts[k]);
    // Cells start 23 apart yet are 24 wide, so neighbours share one column.
    EXPECT_EQ(c.right - c.left, 24);
  }
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(SegmentBarCellLit(7, 4, 0, k));
    EXPECT_FALSE(SegmentBarCellLit(-2, 4, 0, k));
    // With a third argument of 1, only cell 1 lights for the value 2, and no cell lights for 0.
    EXPECT_EQ(SegmentBarCellLit(2, 4, 1, k), k == 1);
    EXPECT_FALSE(SegmentBarCellLit(0, 4, 1, k));
  }
  // In a bar taller than it is wide, the cells run along v instead of h.
  const RCT tall{0, 0, 100, 20};
  RCT c;
  ASSERT_TRUE(SegmentBarCellRect(&tall, 4, 1, &c));
  EXPECT_EQ(c.bottom, 73);  // trunc(97 - 23.25)
  EXPECT_EQ(c.bottom - c.top, 24);
}

TEST(SliderGeometry, ClampKnobAndPointer) {
  Slider s{0.0, 5.0, 9.0, RCT{0, 0, 20, 108}};
  RCT knob;
  SliderKnobRect(&s, &knob);
  // The knob call clamps the value to 5.0, the top of the range, and puts the 8-wide knob at the
  // far end.
  EXPECT_EQ(s.value, 5.0);
  EXPECT_EQ(knob.left, 101);  // 1 + (108 - 8)
  EXPECT_EQ(knob.right - knob.left, 8);
  EXPECT_EQ(knob.top, 6);
  SliderSetFromPoint(&s, PNT{10, 55});
  // {10, 55} lands halfway along the track, giving 2.5; {10, -50} lies before its start and clamps
  // to 0.0.
  EXPECT_DOUBLE_EQ(s.value, 2.5);
  SliderSetFromPoint(&s, PNT{10, -50});
  EXPECT_EQ(s.value, 0.0);
  Slider v{0.0, 1.0, 0.0, RCT{0, 0, 50, 10}};
  SliderKnobRect(&v, &knob);
  EXPECT_EQ(knob.top, 1);
  EXPECT_EQ(knob.left, 1);
}

TEST(Rotation, QuarterTurnAndIdentity) {
  const PNT src[1] = {PNT{50, 60}};
  PNT dst[1];
  TransformPolygon(src, dst, 1, 50, 50, 0.0, 1.0, 1.0);
  EXPECT_EQ(dst[0].h, 50);
  EXPECT_EQ(dst[0].v, 60);
  TransformPolygon(src, dst, 1, 50, 50, 3.0, 4.0, 0.0);
  EXPECT_EQ(dst[0].h, 60);
  const RCT r{0, 0, 20, 40};
  PNT oct[9];
  RotatedRoundRectPoints(&r, M_PI, 4, 3, oct);
  // (4, 20) about (20, 10) turns half round to (36, 0); +0.5, then truncation
  // toward zero, moves the negative offset one nearer.
  EXPECT_EQ(oct[0].h, 36);
  EXPECT_EQ(oct[0].v, 1);
  // The ninth point repeats the first, which closes the outline.
  EXPECT_EQ(oct[8].h, oct[0].h);
}

TEST(ArrowHead, FivePixelsLongAndAThirdWide) {
  PNT p[4];
  ArrowHeadPoints(0, 0, PNT{0, 0}, PNT{0, 30}, p);
  EXPECT_EQ(p[0].h, 30);
  EXPECT_EQ(p[1].h, 25);
  EXPECT_EQ(p[1].v, -1);  // trunc(-5 / 3)
  EXPECT_EQ(p[2].v, 1);
  // With both ends equal, the head collapses: the tip and the side point both sit at h = 10.
  ArrowHeadPoints(10, 10, PNT{0, 0}, PNT{0, 0}, p);
  EXPECT_EQ(p[0].h, 10);
  EXPECT_EQ(p[1].h, 10);
}
}  // namespace
