/*
 * Reads the doubles carried by terminals as logic levels and display colours, and builds, splits
 * and shifts packed 0xRRGGBB colours. The logic helpers share the 2.0 threshold. ValueToColor
 * gives each value a fixed colour by folding the bits of the double, then ClampColorBrightness
 * lifts colours that fall inside its ellipsoid out to its surface so they stay visible. Array
 * values take their colour from the core hooks instead of their own bits.
 */
#include "support/value_colors.h"

#include <cmath>
#include <cstring>

#include "support/core_hooks.h"

// NaN is false in both senses; exactly 2.0 is false, or true when inverted.
bool IsLogicTrue(bool inverted, double v) {
  if (std::isnan(v)) return false;
  return inverted ? v <= 2.0 : v > 2.0;
}

double LogicValue(bool inverted, double v) {
  // Exactly 2.0 passes through unchanged; any other value becomes 5.0 for true or 0.0 for false.
  if (v == 2.0) return 2.0;
  return IsLogicTrue(inverted, v) ? 5.0 : 0.0;
}

// Ignores inversion and reads NaN as low, since NaN > 2.0 is false.
bool LogicLevelsDiffer(double a, double b) { return (a > 2.0) != (b > 2.0); }

double XorLogicValue(bool a, bool b) { return a != b ? 5.0 : 0.0; }

// Logical not on the 0.0/5.0 encoding: 0.0 becomes 5.0 and every other value, 5.0 included,
// becomes 0.0.
void ZeroToTrue(double* v) { *v = (*v == 0.0) ? 5.0 : 0.0; }

COLOR LogicColor(bool inverted, double v) {
  if (HookIsArray(v)) return COLOR_GREEN;
  return IsLogicTrue(inverted, v) ? COLOR_RED : LOGIC_FALSE_COLOR;
}

// Equal doubles give equal colours because only their bits decide; 0.0, and -0.0 which compares
// equal to it, is blue and 5.0 is red.
COLOR ValueToColor(double v) {
  if (HookIsArray(v)) return ClampColorBrightness(HookArrayChecksumOf(v));
  if (v == 0.0) return COLOR_BLUE;
  if (v == 5.0) return COLOR_RED;
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const uint32_t folded = static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
  return ClampColorBrightness(folded);
}

uint32_t ClampColorBrightness(uint32_t c) {
  // Zero bytes count as 1 so that black still has a direction to brighten in.
  int b0 = static_cast<int>(c & 0xFFu);
  int b1 = static_cast<int>((c >> 8) & 0xFFu);
  int b2 = static_cast<int>((c >> 16) & 0xFFu);
  if (b0 == 0) b0 = 1;
  if (b1 == 0) b1 = 1;
  if (b2 == 0) b2 = 1;
  // Each byte over its semi-axis; l is the colour's distance from black in the ellipsoid's units,
  // 1 on its surface.
  const double x = b0 / 190.0, y = b1 / 170.0, z = b2 / 200.0;
  const double l = std::sqrt(x * x + y * y + z * z);
  // Colours on or outside the ellipsoid come back unchanged.
  if (l > 1.0) return c;
  // Inside the ellipsoid each byte / l stays within its semi-axis (190, 170, 200).
  const uint32_t n0 = static_cast<uint32_t>(b0 / l);
  const uint32_t n1 = static_cast<uint32_t>(b1 / l);
  const uint32_t n2 = static_cast<uint32_t>(b2 / l);
  // Example: 0x0A0A0A gives l of about 0.0934 and each byte becomes 107 (0x6B); black, read as 1,
  // 1, 1, ends at the same 0x6B6B6B. The top byte is kept.
  return (c & 0xFF000000u) | (n2 << 16) | (n1 << 8) | n0;
}

bool ColorsDiffer(double a, double b) { return ValueToColor(a) != ValueToColor(b); }

namespace {
// Truncates, so 0.5 gives 127; NaN and negatives give 0, values above 1 give 255.
int UnitToByte(double u) {
  if (std::isnan(u) || u < 0.0) u = 0.0;
  if (u > 1.0) u = 1.0;
  const int b = static_cast<int>(u * 255.0);
  return b < 0 ? 0 : (b > 255 ? 255 : b);
}

// A negative or NaN channel keeps the colour's own; other values are truncated and capped at 255.
int ChannelOr(double v, int keep) {
  if (std::isnan(v) || v < 0.0) return keep;
  if (v > 255.0) return 255;
  return static_cast<int>(v);
}
}  // namespace

COLOR RgbToColor(double r, double g, double b) {
  return MakeRgbColor(UnitToByte(r), UnitToByte(g), UnitToByte(b));
}

COLOR ReplaceColorChannels(double r, double g, double b, COLOR c) {
  // All three negative returns c as it is, top byte included; otherwise the result is rebuilt with
  // a zero top byte.
  if (r < 0.0 && g < 0.0 && b < 0.0) return c;
  return MakeRgbColor(ChannelOr(r, XvtColorRed(c)), ChannelOr(g, XvtColorGreen(c)),
                      ChannelOr(b, XvtColorBlue(c)));
}

int ClampColorComponent(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Components are masked, not clamped: 256 becomes 0, so out-of-range values need
// ClampColorComponent first.
COLOR MakeRgbColor(int r, int g, int b) {
  return (static_cast<COLOR>(r & 0xFF) << 16) | (static_cast<COLOR>(g & 0xFF) << 8) |
         static_cast<COLOR>(b & 0xFF);
}

void SplitRgbColor(COLOR c, int* r, int* g, int* b) {
  *r = XvtColorRed(c);
  *g = XvtColorGreen(c);
  *b = XvtColorBlue(c);
}

COLOR LightenColor(COLOR c, int k) {
  int rgb[3];
  SplitRgbColor(c, &rgb[0], &rgb[1], &rgb[2]);
  // Moves each channel k/5 of the way to 255 in integer steps: 100 with k = 2 gives 100 + 155 * 2
  // / 5 = 162; k = 5 gives white.
  for (int& x : rgb) x = ClampColorComponent(x + (255 - x) * k / 5);
  return MakeRgbColor(rgb[0], rgb[1], rgb[2]);
}

COLOR DarkenColor(COLOR c, int k) {
  int rgb[3];
  SplitRgbColor(c, &rgb[0], &rgb[1], &rgb[2]);
  // Takes k/7 of each channel away: 140 with k = 2 gives 140 - 40 = 100; k = 7 gives black.
  for (int& x : rgb) x = ClampColorComponent(x - x * k / 7);
  return MakeRgbColor(rgb[0], rgb[1], rgb[2]);
}

int32_t ColorDistanceSquared(COLOR a, COLOR b) {
  const int dr = XvtColorRed(a) - XvtColorRed(b);
  const int dg = XvtColorGreen(a) - XvtColorGreen(b);
  const int db = XvtColorBlue(a) - XvtColorBlue(b);
  // At most 3 * 255 * 255 = 195075, well within int32_t.
  return dr * dr + dg * dg + db * db;
}
