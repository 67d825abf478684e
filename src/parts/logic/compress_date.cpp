// Compress Date: year, month and day (its fraction the time of day) to a
// Julian day, Julian calendar before the Gregorian reform of October 1582.
#include <cmath>

#include "core/propagate.h"
#include "parts/logic/date_frame.h"
#include "parts/logic/date_parts.h"
#include "parts/logic/part_common.h"

namespace {

// Row for the shared date frame: three left inputs 0 to 2 labelled Year, Month and Day, and output
// 3 on the right labelled Julian Day with the base year drawn below it. A false last field gives
// the body the fixed date colour rather than an array's colour.
const DateFrameRow kRow{DATECOMPRESS_TYPE, 1, "DATECOMPRESS_MODE", 8472, 4, 3,
                        {0, 1, 2}, {"Year", "Month", "Day"}, 3,
                        {3}, {"Julian Day"}, 1, false};

// Rejects NaN, infinities and anything outside the signed 32-bit range, so the floors and
// truncations below work on whole numbers that fit an int.
bool FitsInt32(double v) { return std::isfinite(v) && v > -2147483648.0 && v < 2147483648.0; }

}  // namespace

double CompressDateValue(double year, double month, double day) {
  // Beyond 32-bit day and year numbers the formula has no meaning.
  if (!FitsInt32(year) || !FitsInt32(month) || !FitsInt32(day)) return NOVALUE;
  // Year and month lose any fraction, but the day keeps its fraction f as the time of day. For
  // example, a day of 1.5 gives d = 1 and f = 0.5, which is noon.
  const double y = std::trunc(year), m = std::trunc(month), d = std::floor(day), f = day - d;
  if (y == 0.0) return NOVALUE;  // there is no year 0
  // The dates 5 to 14 October 1582 do not exist in either calendar, so they give no value.
  if (y == 1582.0 && m == 10.0 && d >= 5.0 && d <= 14.0) return NOVALUE;
  // Negative years move up by one, so that year -1 is followed directly by year 1 and there is no
  // gap for the missing year 0.
  const double yy = y < 0.0 ? y + 1.0 : y;
  // January and February count as months 13 and 14 of the year before. With 2000-01-01 this gives
  // jy = 1999 and jm = 14.
  const double jy = m > 2.0 ? yy : yy - 1.0, jm = m > 2.0 ? m + 1.0 : m + 13.0;
  double j = std::floor(std::floor(365.25 * jy) + std::floor(30.6001 * jm) + d + 1720995.0);
  // The key packs the date as d + 31 * (m + 12 * y). For 15 October 1582 this is 15 + 31 * 18994 =
  // 588829, so any later date takes the Gregorian correction.
  if (d + 31.0 * (m + 12.0 * yy) >= 588829.0) {  // 15 October 1582 or later
    const double a = std::floor(0.01 * jy);
    j += 2.0 - a + std::floor(0.25 * a);
  }
  // The day count so far begins at midnight, while Julian days begin at noon, so half a day is
  // removed. For 2000-01-01 with day 1.5, j = 2451545 and g = 0, giving DATE_J2000. At midnight
  // (day 1.0), g becomes 0.5 and j drops to 2451544, giving 2451544.5.
  double g = f - 0.5;
  if (g < 0.0) {
    g += 1.0;
    j -= 1.0;
  }
  return j + g;
}

void CompressDateCreate(WINDOW win) { CompressDateAddPart(win, "Compress Date", true); }
void CompressDateAddPart(WINDOW win, const char* name, bool place) { DateFrameAddPart(kRow, win, name, place); }
void CompressDateLayout(WINDOW win, int i) { DateFrameLayout(kRow, win, i); }
void CompressDateDraw(WINDOW win, int i, const RCT* clip) { DateFrameDraw(kRow, win, i, clip); }
void CompressDateOutline(WINDOW win, int i) { DateFrameOutline(kRow, win, i); }
int CompressDateHitTest(WINDOW win, int i, PNT pt) { return DateFrameHitTest(win, i, pt); }
int CompressDateDialog(WINDOW win, int i) { return DateFrameDialog(kRow, win, i); }

// Inputs with no connection read as 0, and a value is computed if at least one of the three inputs
// is driven. With base year 2000 AD (choice 1) the result is shifted, so that 2000 January 1 at
// noon comes out as 0.
void CompressDatePropagate(WINDOW win, Part* parts, int count, int i) {
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    if (GetInputValue(parts, i, k))
      any = true;
    else
      parts[i].term[k].value = 0.0;
  }
  double result = any ? CompressDateValue(parts[i].term[0].value, parts[i].term[1].value, parts[i].term[2].value) : NOVALUE;
  if (result != NOVALUE && parts[i].choice == 1) result -= DATE_J2000;
  PartSetOutput(win, parts, count, i, 3, result);
}
