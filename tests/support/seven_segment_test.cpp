/*
 * Checks, against a table of '1' and '0' strings, which of the seven segments each value 0 to 10
 * lights. It also checks that each segment outline is closed and fits a 12 by 20 cell, and that
 * placing a shape multiplies each point by a scale and then adds an offset.
 */
#include "support/seven_segment.h"

#include <gtest/gtest.h>

namespace {
TEST(SevenSegment, LitSegmentsPerDigit) {
  const char* table[11] = {"1110111", "0010010", "1011101", "1011011", "0111010", "1101011",
                           "1101111", "1010010", "1111111", "1111011", "0001000"};
  for (int d = 0; d <= 10; ++d)
    for (int s = 0; s < 7; ++s)
      EXPECT_EQ(SevenSegmentLit(d, s), table[d][s] == '1') << "digit " << d << " seg " << s;
  // Values outside 0 to 10 light no segment.
  EXPECT_FALSE(SevenSegmentLit(11, 3));
  EXPECT_FALSE(SevenSegmentLit(-1, 3));
}

TEST(SevenSegment, ShapesAreClosedAndFitTheCell) {
  for (int s = 0; s < 7; ++s) {
    const SegmentShape shape = SevenSegmentShape(s);
    // Segment 3 has a 7-point outline and the others have 5. The last point repeats the first,
    // which closes the outline.
    ASSERT_EQ(shape.count, s == 3 ? 7 : 5);
    EXPECT_EQ(shape.xy[0], shape.xy[2 * shape.count - 2]);
    EXPECT_EQ(shape.xy[1], shape.xy[2 * shape.count - 1]);
    for (int i = 0; i < shape.count; ++i) {
      EXPECT_LE(shape.xy[2 * i], 12);
      EXPECT_LE(shape.xy[2 * i + 1], 20);
    }
  }
}

TEST(SevenSegment, PlacementScalesThenOffsets) {
  PNT pts[7];
  SevenSegmentPlace(SevenSegmentShape(6), 100, 50, 2, pts);
  EXPECT_EQ(pts[0].h, 100);
  EXPECT_EQ(pts[0].v, 90);  // (0,20) * 2 + (100,50)
  // 124 = 12 * 2 + 100, so the shape's fourth point has x = 12.
  EXPECT_EQ(pts[3].h, 124);
  SevenSegmentPlace(SevenSegmentPointShape(), 0, 0, 3, pts);
  // Scaled by 3 with no offset, the point shape's third point lands at (54, 54), so it sits at
  // (18, 18) in the cell.
  EXPECT_EQ(pts[2].h, 54);
  EXPECT_EQ(pts[2].v, 54);
}
}  // namespace
