// The seven-segment digit font of the display, meter and timer parts: a cell
// 12 units wide and 20 high, every shape a closed polygon in units that the
// caller scales and places.
#pragma once

#include <cstdint>

#include "toolkit/xvt_types.h"

inline constexpr int SEVEN_SEGMENT_MINUS = 10;

struct SegmentShape {
  int count;             // points, the first repeated at the end
  const int16_t* xy;     // count pairs (x, y) in units
};

// Segment s (0 top .. 6 bottom) and the extra shapes of the cell.
SegmentShape SevenSegmentShape(int segment);
SegmentShape SevenSegmentPointShape();
SegmentShape SevenSegmentMinusShape();
SegmentShape SevenSegmentBarShape();

// True when segment s is lit for digit d (0..9, 10 minus); false otherwise.
bool SevenSegmentLit(int digit, int segment);

// The window points of a shape scaled by scale and offset by (x, y); out
// holds at least shape.count points.
void SevenSegmentPlace(SegmentShape shape, int x, int y, int scale, PNT* out);

void DrawSevenSegmentDigit(WINDOW win, int x, int y, int scale, int digit);
void DrawSevenSegmentPoint(WINDOW win, int x, int y, int scale);
void DrawSevenSegmentSign(WINDOW win, int x, int y, int scale, int sign);
void DrawSegmentMarks(WINDOW win, int x, int y, int scale);
