/*
 * Draws a seven-segment digit font from fixed polygon tables. Each shape is a closed run of (x, y)
 * unit points in a 12 by 20 cell, and each digit's lit segments come from a bitmask per digit.
 * SevenSegmentPlace scales and offsets a shape into window points. The draw functions pick the
 * shapes and hand each one to xvt_dwin_draw_polygon.
 */
#include "support/seven_segment.h"

#include "toolkit/xvt.h"

namespace {
// Each table holds x, y pairs, and the last pair repeats the first so that the outline closes.
constexpr int16_t kTop[] = {0, 0, 12, 0, 10, 2, 2, 2, 0, 0};
constexpr int16_t kUpperLeft[] = {0, 0, 2, 2, 2, 9, 0, 10, 0, 0};
constexpr int16_t kUpperRight[] = {10, 2, 12, 0, 12, 10, 10, 9, 10, 2};
constexpr int16_t kMiddle[] = {0, 10, 2, 9, 10, 9, 12, 10, 10, 11, 2, 11, 0, 10};
constexpr int16_t kLowerLeft[] = {0, 10, 2, 11, 2, 18, 0, 20, 0, 10};
constexpr int16_t kLowerRight[] = {10, 11, 12, 10, 12, 20, 10, 18, 10, 11};
constexpr int16_t kBottom[] = {0, 20, 2, 18, 10, 18, 12, 20, 0, 20};
constexpr int16_t kPoint[] = {16, 20, 16, 18, 18, 18, 18, 20, 16, 20};
constexpr int16_t kMinus[] = {2, 11, 2, 9, 12, 9, 12, 11, 2, 11};
constexpr int16_t kBar[] = {6, 16, 6, 4, 8, 4, 8, 16, 6, 16};

// The index here is the segment number that SevenSegmentLit tests. The middle segment is the only
// seven-point shape.
constexpr SegmentShape kSegments[7] = {{5, kTop},       {5, kUpperLeft},  {5, kUpperRight},
                                       {7, kMiddle},    {5, kLowerLeft},  {5, kLowerRight},
                                       {5, kBottom}};

// Bit s set when segment s is lit.
constexpr uint8_t kDigitSegments[11] = {
    0b1110111,  // 0
    0b0100100,  // 1
    0b1011101,  // 2
    0b1101101,  // 3
    0b0101110,  // 4
    0b1101011,  // 5
    0b1111011,  // 6
    0b0100101,  // 7
    0b1111111,  // 8
    0b1101111,  // 9
    0b0001000,  // minus
};
}  // namespace

SegmentShape SevenSegmentShape(int segment) {
  // A segment outside 0..6 gives an empty shape (count 0, no points), so placing or drawing it
  // touches nothing.
  if (segment < 0 || segment > 6) return {0, nullptr};
  return kSegments[segment];
}
SegmentShape SevenSegmentPointShape() { return {5, kPoint}; }
SegmentShape SevenSegmentMinusShape() { return {5, kMinus}; }
SegmentShape SevenSegmentBarShape() { return {5, kBar}; }

bool SevenSegmentLit(int digit, int segment) {
  // Digit 10 is the minus sign. For example, SevenSegmentLit(10, 3) shifts the minus mask right by
  // 3 and reads 1, so only the middle segment is lit.
  if (digit < 0 || digit > 10 || segment < 0 || segment > 6) return false;
  return (kDigitSegments[digit] >> segment) & 1u;
}

void SevenSegmentPlace(SegmentShape shape, int x, int y, int scale, PNT* out) {
  for (int i = 0; i < shape.count; ++i) {
    // Window point = origin + unit * scale. For example, the top segment's point (12, 0) at scale
    // 2 and origin (100, 50) lands at (124, 50).
    out[i].h = x + shape.xy[2 * i] * scale;
    out[i].v = y + shape.xy[2 * i + 1] * scale;
  }
}

namespace {
void DrawShape(WINDOW win, SegmentShape shape, int x, int y, int scale) {
  // Seven points are enough for the largest shape, the middle segment, so every table fits.
  PNT pts[7];
  SevenSegmentPlace(shape, x, y, scale, pts);
  xvt_dwin_draw_polygon(win, pts, shape.count);
}
}  // namespace

void DrawSevenSegmentDigit(WINDOW win, int x, int y, int scale, int digit) {
  // Anything beyond 0..10 draws nothing, rather than indexing past the digit table.
  if (digit < 0 || digit > SEVEN_SEGMENT_MINUS) return;
  for (int s = 0; s < 7; ++s)
    if (SevenSegmentLit(digit, s)) DrawShape(win, SevenSegmentShape(s), x, y, scale);
}

void DrawSevenSegmentPoint(WINDOW win, int x, int y, int scale) {
  DrawShape(win, SevenSegmentPointShape(), x, y, scale);
}

void DrawSevenSegmentSign(WINDOW win, int x, int y, int scale, int sign) {
  // A sign of 0 draws nothing and a negative sign draws only the minus. A positive sign adds the
  // vertical bar across the minus, which makes a plus.
  if (sign == 0) return;
  DrawShape(win, SevenSegmentMinusShape(), x, y, scale);
  if (sign > 0) DrawShape(win, SevenSegmentBarShape(), x, y, scale);
}

void DrawSegmentMarks(WINDOW win, int x, int y, int scale) {
  // The minus is drawn 5 window units above the bar, and that shift is not scaled.
  DrawShape(win, SevenSegmentMinusShape(), x, y - 5, scale);
  DrawShape(win, SevenSegmentBarShape(), x, y, scale);
}
