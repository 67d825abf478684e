// Calendar parts: Compress Date (year, month, day -> Julian day), Expand
// Date (Julian day -> year, month, day), Date To Text (Julian day -> "Jan 1,
// 2000" as a one-cell text array) and the Date Time source (a field of the
// computer's clock, a Julian date or the workspace's simulated time).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int DATECOMPRESS_TYPE = 117;
inline constexpr int DATEEXPAND_TYPE = 118;
inline constexpr int DATETOTEXT_TYPE = 310;
inline constexpr int DATE_TIME_TYPE = 34;

void RegisterDateParts();

// Base year 0 ("4712 BC"): plain Julian days; 1 ("2000 AD"): days from
// 2000 January 1, 12:00.
inline constexpr double DATE_J2000 = 2451545.0;

// The Julian day of a calendar date whose day carries the time of day;
// NOVALUE for year 0 and for the days the Gregorian reform dropped.
double CompressDateValue(double year, double month, double day);

void CompressDateCreate(WINDOW win);
void CompressDateAddPart(WINDOW win, const char* name, bool place);
void CompressDateLayout(WINDOW win, int i);
void CompressDateDraw(WINDOW win, int i, const RCT* clip);
void CompressDateOutline(WINDOW win, int i);
int CompressDateHitTest(WINDOW win, int i, PNT pt);
int CompressDateDialog(WINDOW win, int i);
void CompressDatePropagate(WINDOW win, Part* parts, int count, int i);

void ExpandDateCreate(WINDOW win);
void ExpandDateAddPart(WINDOW win, const char* name, bool place);
void ExpandDateLayout(WINDOW win, int i);
void ExpandDateDraw(WINDOW win, int i, const RCT* clip);
void ExpandDateOutline(WINDOW win, int i);
int ExpandDateHitTest(WINDOW win, int i, PNT pt);
int ExpandDateDialog(WINDOW win, int i);
void ExpandDatePropagate(WINDOW win, Part* parts, int count, int i);

void DateToTextCreate(WINDOW win);
void DateToTextAddPart(WINDOW win, const char* name, bool place);
void DateToTextLayout(WINDOW win, int i);
void DateToTextDraw(WINDOW win, int i, const RCT* clip);
void DateToTextOutline(WINDOW win, int i);
int DateToTextHitTest(WINDOW win, int i, PNT pt);
int DateToTextDialog(WINDOW win, int i);
void DateToTextPropagate(WINDOW win, Part* parts, int count, int i);

// Date Time: the 17 modes, in dialog order.
struct DateTimeMode {
  int id;
  const char* longName;
  const char* shortName;
};
inline constexpr int DATE_TIME_MODE_COUNT = 17;
extern const DateTimeMode DateTimeModeTable[DATE_TIME_MODE_COUNT];
int DateTimeModeIndex(int id);
const char* DateTimeModeName(int id);
void DateTimeAddWithMode(WINDOW win, int row);
void DateTimeAddPart(WINDOW win, const char* name);
int DateTimeDialog(WINDOW win, int i);
void DateTimeLayout(WINDOW win, int i);
void DateTimeDraw(WINDOW win, int i, const RCT* clip);
void DateTimeOutline(WINDOW win, int i);
int DateTimeHitTest(WINDOW win, int i, PNT pt);
// The mode's value into the held value of terminal 0; simulated time from
// the window's workspace (0 without one).
void DateTimeTick(WINDOW win, Part* parts, int i);
void DateTimeTickPropagate(WINDOW win, Part* parts, int count, int i);
void DateTimeResetAll(WINDOW win, Part* parts, int count);
// The value of mode id for a broken-down local time (fields as struct tm:
// year since 1900, month 0..11) and a simulated time in seconds.
struct tm;
double DateTimeModeValue(int id, const struct tm& now, double simulatedSeconds);
// The last chosen row, as the dialog and the menu leave it.
int DateTimeLastRow();
