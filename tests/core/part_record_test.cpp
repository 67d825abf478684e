/*
 * Checks that TerminalCentre takes the pin rectangle's midpoint by integer division, so 0 and 9
 * give 4, and handles wide coordinates.
 */
#include <gtest/gtest.h>

#include "core/part.h"

TEST(PartRecord, TerminalCentreUsesIntegerDivisionAndWideCoordinates) {
  Part p{};
  p.pinRect[3] = RCT{40000, 50000, 40010, 50010};
  PNT c = TerminalCentre(p, 3);
  EXPECT_EQ(c.v, 40005);
  EXPECT_EQ(c.h, 50005);
  p.pinRect[0] = RCT{0, 0, 9, 9};
  c = TerminalCentre(p, 0);
  EXPECT_EQ(c.v, 4);
  EXPECT_EQ(c.h, 4);
}
