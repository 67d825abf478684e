/*
 * Tests for turning numeric values into logic levels and colours. A value counts as high only
 * above 2.0; the inverted form flips that, except that NaN is false both ways, while NOVALUE
 * counts as low. The colour tests fix the colours of 0 and 5, check that ClampColorBrightness
 * lifts dark colours to a floor while leaving bright ones alone, and set CoreHooksGet hooks so
 * that values at or below -999000000 are treated as arrays, coloured green or by a checksum. The
 * hooks are assigned without being restored, so they stay in effect for later tests in the same
 * process.
 */
#include "support/value_colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/part.h"
#include "support/core_hooks.h"

namespace {
// Quiet NaN checks that an undefined value never reads as true.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LogicLevels, ThresholdAndInversion) {
  struct Case {
    double v;
    bool plain;
    bool inverted;
  } cases[] = {{2.0, false, true},  {2.0000001, true, false}, {0.0, false, true},
               {5.0, true, false},  {kNaN, false, false},     {NOVALUE, false, true},
               {-3.0, false, true}, {1e300, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsLogicTrue(false, c.v), c.plain) << c.v;
    EXPECT_EQ(IsLogicTrue(true, c.v), c.inverted) << c.v;
  }
}

TEST(LogicLevels, ValuesAndChanges) {
  // Values at or below 2.0 pass through unchanged either way; higher values become 5, or 0 when
  // inverted, and NaN gives 0.
  EXPECT_EQ(LogicValue(false, 2.0), 2.0);
  EXPECT_EQ(LogicValue(true, 2.0), 2.0);
  EXPECT_EQ(LogicValue(true, 7.0), 0.0);
  EXPECT_EQ(LogicValue(false, 7.0), 5.0);
  EXPECT_EQ(LogicValue(false, kNaN), 0.0);
  EXPECT_EQ(LogicValue(true, kNaN), 0.0);
  // Compares levels, not values: 2.0 and 0.0 are both low, and NaN against 1.0 does not count as a
  // change.
  EXPECT_TRUE(LogicLevelsDiffer(0.0, 5.0));
  EXPECT_FALSE(LogicLevelsDiffer(2.0, 0.0));
  EXPECT_FALSE(LogicLevelsDiffer(kNaN, 1.0));
  EXPECT_EQ(XorLogicValue(true, false), 5.0);
  EXPECT_EQ(XorLogicValue(true, true), 0.0);
  double v = 0.0;
  // Each call toggles between 0 and 5, and NaN becomes 0.
  ZeroToTrue(&v);
  EXPECT_EQ(v, 5.0);
  ZeroToTrue(&v);
  EXPECT_EQ(v, 0.0);
  v = kNaN;
  ZeroToTrue(&v);
  EXPECT_EQ(v, 0.0);
}

TEST(LogicLevels, LogicColorOfArraysAndLevels) {
  EXPECT_EQ(LogicColor(false, 5.0), COLOR_RED);
  EXPECT_EQ(LogicColor(false, 0.0), 222u);
  EXPECT_EQ(LogicColor(true, 0.0), COLOR_RED);
  // With this hook, a value at or below -999000000 counts as an array and is coloured green.
  CoreHooksGet().isArray = [](double v) { return v <= -999000000.0; };
  EXPECT_EQ(LogicColor(false, -999000003.0), COLOR_GREEN);
}

TEST(ValueColors, FixedColoursAndBrightnessFloor) {
  EXPECT_EQ(ValueToColor(0.0), COLOR_BLUE);
  EXPECT_EQ(ValueToColor(5.0), COLOR_RED);
  // The colour for 1.0 is already above the floor, so clamping leaves it as it is.
  EXPECT_EQ(ValueToColor(1.0), ClampColorBrightness(0x3FF00000u));
  EXPECT_EQ(ValueToColor(1.0), 0x3FF00000u);
  EXPECT_EQ(ValueToColor(3.0), 0x40C41818u);
  // Black is lifted to grey 0x6B6B6B, while white passes through with its top byte intact.
  EXPECT_EQ(ClampColorBrightness(0), 0x006B6B6Bu);
  EXPECT_EQ(ClampColorBrightness(0xFFFFFFFFu), 0xFFFFFFFFu);
  // NaN and NOVALUE still map to a colour of their own, never black.
  EXPECT_NE(ValueToColor(kNaN) & 0xFFFFFFu, 0u);
  EXPECT_NE(ValueToColor(NOVALUE) & 0xFFFFFFu, 0u);
  EXPECT_TRUE(ColorsDiffer(0.0, 5.0));
  EXPECT_FALSE(ColorsDiffer(3.0, 3.0));
}

TEST(ValueColors, ArrayColourFollowsChecksum) {
  CoreHooksGet().isArray = [](double v) { return v <= -999000000.0; };
  // With the checksum fixed at 0x10, the array's colour is that checksum after clamping.
  CoreHooksGet().arrayChecksumOf = [](double) { return 0x00000010u; };
  EXPECT_EQ(ValueToColor(-999000002.0), ClampColorBrightness(0x10u));
}

TEST(ValueColors, EveryClampedColourLiesOnOrOutsideTheEllipsoid) {
  // Steps through the 24-bit colour space by 0x010307, roughly 250 samples.
  for (uint32_t c = 0; c < 0x1000000u; c += 0x010307u) {
    const uint32_t r = ClampColorBrightness(c);
    auto byte = [](uint32_t x, int s) {
      const double b = (x >> s) & 0xFF;
      return b == 0 ? 1.0 : b;
    };
    // A zero channel counts as 1, and each channel is scaled by its own divisor before the length
    // is taken.
    const double l = std::hypot(byte(r, 0) / 190, byte(r, 8) / 170, byte(r, 16) / 200);
    EXPECT_GT(l, 0.97) << std::hex << c;
  }
}

TEST(ColorBuilders, RgbAndChannels) {
  // Each channel is scaled by 255, clamped to 0..255 and truncated: 0.5 gives 0x7F. The first
  // argument lands in bits 16 to 23, and NaN gives 0.
  EXPECT_EQ(RgbToColor(1.5, 0.5, -1), 0x00FF7F00u);
  EXPECT_EQ(RgbToColor(kNaN, 1.0, 0.0), 0x0000FF00u);
  // A channel of -1 is kept; replacing any channel clears the top byte, and 300 clamps to 0xFF.
  EXPECT_EQ(ReplaceColorChannels(-1, -1, -1, 0x0A123456u), 0x0A123456u);
  EXPECT_EQ(ReplaceColorChannels(300, -1, -1, 0x0A123456u), 0x00FF3456u);
  // 16.9 truncates to 0x10, and a NaN channel is kept.
  EXPECT_EQ(ReplaceColorChannels(-1, 16.9, kNaN, 0x0A123456u), 0x00121056u);
  // Only the low byte of each component is used, so 0x112 gives 0x12.
  EXPECT_EQ(MakeRgbColor(0x112, 0x34, 0x56), 0x00123456u);
  EXPECT_EQ(ClampColorComponent(-4), 0);
  EXPECT_EQ(ClampColorComponent(300), 255);
  EXPECT_EQ(DarkenColor(0x01FF0000u, 4), MakeRgbColor(255 - 255 * 4 / 7, 0, 0));
  EXPECT_EQ(LightenColor(0x01FF0000u, 4), MakeRgbColor(255, 255 * 4 / 5, 255 * 4 / 5));
  // Channel differences of 10 and 3 give 100 + 9 = 109.
  EXPECT_EQ(ColorDistanceSquared(0x000A0000u, 0x00000003u), 109);
}
}  // namespace
