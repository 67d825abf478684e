// Expand Date: a Julian day to year, month and day with its fraction.
#include "core/propagate.h"
#include "parts/logic/date_frame.h"
#include "parts/logic/date_parts.h"
#include "parts/logic/part_common.h"
#include "support/numeric_helpers.h"

namespace {

// Pin 0 is the one input, labelled "Julian Day"; pins 1 to 3 are the outputs Year, Month and Day.
const DateFrameRow kRow{DATEEXPAND_TYPE, 1, "DATEEXPAND_MODE", 8574, 4, 1,
                        {0}, {"Julian Day"}, 1,
                        {1, 2, 3}, {"Year", "Month", "Day"}, 3, false};

}  // namespace

void ExpandDateCreate(WINDOW win) { ExpandDateAddPart(win, "Expand Date", true); }
void ExpandDateAddPart(WINDOW win, const char* name, bool place) { DateFrameAddPart(kRow, win, name, place); }
void ExpandDateLayout(WINDOW win, int i) { DateFrameLayout(kRow, win, i); }
void ExpandDateDraw(WINDOW win, int i, const RCT* clip) { DateFrameDraw(kRow, win, i, clip); }
void ExpandDateOutline(WINDOW win, int i) { DateFrameOutline(kRow, win, i); }
int ExpandDateHitTest(WINDOW win, int i, PNT pt) { return DateFrameHitTest(win, i, pt); }
int ExpandDateDialog(WINDOW win, int i) { return DateFrameDialog(kRow, win, i); }

void ExpandDatePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Without an input value, all three outputs become NOVALUE.
  if (!GetInputValue(parts, i, 0)) {
    p.term[1].value = p.term[2].value = p.term[3].value = NOVALUE;
  } else {
    int year = 0, month = 0;
    double day = 0.0;
    // The input goes through DateFrameJulianDay for this part before it is split. The day keeps
    // its fraction, while year and month are whole numbers.
    JulianDayToDate(DateFrameJulianDay(p, p.term[0].value), &year, &month, &day);
    p.term[1].value = year;
    p.term[2].value = month;
    p.term[3].value = day;
  }
  // One report covers all three outputs, sent if any of them changed.
  if (OutputsChanged(parts, i)) PartReportOutput(win, parts, count, i);
}
