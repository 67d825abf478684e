// Date To Text: a Julian day as "Jan 1, 2000" in a one-cell text array.
#include <cmath>
#include <cstdio>

#include "arrays/format_text.h"
#include "core/propagate.h"
#include "parts/logic/date_frame.h"
#include "parts/logic/date_parts.h"
#include "support/numeric_helpers.h"

namespace {

// Input 1 is on the left, labelled Julian Day with the base year below it. Output 0 is on the
// right and has no text. The true last field gives the body the colour of the output array.
const DateFrameRow kRow{DATETOTEXT_TYPE, 0, "DATETOTEXT_MODE", 8074, 2, 1,
                        {1}, {"Julian Day"}, 1,
                        {0}, {nullptr}, 1, true};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void DateToTextCreate(WINDOW win) { DateToTextAddPart(win, "Date To Text", true); }
void DateToTextAddPart(WINDOW win, const char* name, bool place) { DateFrameAddPart(kRow, win, name, place); }
void DateToTextLayout(WINDOW win, int i) { DateFrameLayout(kRow, win, i); }
void DateToTextDraw(WINDOW win, int i, const RCT* clip) { DateFrameDraw(kRow, win, i, clip); }
void DateToTextOutline(WINDOW win, int i) { DateFrameOutline(kRow, win, i); }
int DateToTextHitTest(WINDOW win, int i, PNT pt) { return DateFrameHitTest(win, i, pt); }
int DateToTextDialog(WINDOW win, int i) { return DateFrameDialog(kRow, win, i); }

void DateToTextPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // With no input the part keeps its last text.
  if (!GetInputValue(parts, i, 1)) return;  // the last text stays
  int year = 0, month = 0;
  double day = 0.0;
  JulianDayToDate(DateFrameJulianDay(p, p.term[1].value), &year, &month, &day);
  char text[40];
  // A month outside 1 to 12 is shown as Jan. The day is truncated and limited to the int range, so
  // 1.75 prints as 1.
  std::snprintf(text, sizeof text, "%s %d, %d", kMonths[(month >= 1 && month <= 12 ? month : 1) - 1],
                SaturateToInt32(std::trunc(day)), year);
  // If the text array cannot be built, the output is NOVALUE.
  p.term[0].value = ArrayFromFormatText(parts, i, text) ? p.arraySlots[0] : NOVALUE;
  // The body colour follows at the next redraw.
  if (OutputChanged(parts, i, 0)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}
