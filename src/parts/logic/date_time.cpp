// Date Time: a source whose output is a field of the computer's local clock,
// a Julian date, or the workspace's simulated time; it publishes only when
// the reading changes.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "astro/astro_time.h"
#include "core/family_hooks.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "core/workspace_describe.h"
#include "parts/display/display_common.h"
#include "parts/logic/date_parts.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

// The ids are not in table order because id 16 follows id 10. From row 11 on, the row index and
// the id differ: for example, DateTimeModeIndex(11) is 12.
const DateTimeMode DateTimeModeTable[DATE_TIME_MODE_COUNT] = {
    {0, "Year", "Year"},
    {1, "Month", "Mon."},
    {2, "Day of Month", "Day"},
    {3, "Day of Week", "Wday"},
    {4, "Hour", "Hour"},
    {5, "Minute", "Min."},
    {6, "Second", "Sec."},
    {7, "Real Hours", "RHrs."},
    {8, "Real Minutes", "RMin."},
    {9, "Real Seconds", "RSec."},
    {10, "Date Time Group", "DTG."},
    {16, "Date Time Group2", "DTG2"},
    {11, "Julian Date", "JD"},
    {12, "Julian Date & Time", "JDT"},
    {13, "Workspace Hours", "WHour."},
    {14, "Workspace Minutes", "WMin."},
    {15, "Workspace Seconds", "WSec."},
};

namespace {

constexpr int kOk = PART_DIALOG_OK, kCancel = PART_DIALOG_CANCEL, kDelete = PART_DIALOG_DELETE;
constexpr int kSelectLabel = 4, kSelect = 5;
constexpr int kDialogId = 3463;

// Delete starts hidden. ListChoiceEvent receives whether the part already exists, together with
// the Delete id.
XVT_RES_WINDOW(kDialogId, "Date Time Settings", Text(kSelectLabel, "Select:"), ListButton(kSelect).W(160),
               DefButton(kOk, "OK"), Button(kCancel, "Cancel"), Button(kDelete, "Delete").Hidden());

// The row of the last OK or menu choice; new parts take its mode.
int g_lastRow = 0;

// The body is 60 by 30. The bounds extend to x+41 on the right only, to cover the output terminal
// at x+30 to x+40.
void SetRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  p.bodyRect = RCT{y - 15, x - 30, y + 15, x + 30};
  p.boundsRect = RCT{y - 16, x - 31, y + 16, x + 41};
}

// row is an index into DateTimeModeTable, not a mode id. existing is false when the dialog is
// creating a new part (i = -1).
struct DialogInfo {
  int row;
  bool existing;
  int result;
};

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<DialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  // Button events are handled first, and the list is not looked at for them.
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  const char* names[DATE_TIME_MODE_COUNT];
  for (int k = 0; k < DATE_TIME_MODE_COUNT; ++k) names[k] = DateTimeModeTable[k].longName;
  display::ListChoiceEvent(dlg, ev, kSelect, names, DATE_TIME_MODE_COUNT, &d->row, d->existing, kDelete);
  return 0;
}

// A new part goes through the dialog first, and it is appended only if the user presses OK.
void CreateSlot(WINDOW win, int) { DateTimeDialog(win, -1); }
// The workspace and the time step are ignored; each tick simply reads the clock again.
void TickSlot(WINDOW win, Workspace*, Part* parts, int, int i, double) { DateTimeTick(win, parts, i); }

}  // namespace

// An unknown id maps to row 0, which is Year.
int DateTimeModeIndex(int id) {
  for (int k = 0; k < DATE_TIME_MODE_COUNT; ++k)
    if (DateTimeModeTable[k].id == id) return k;
  return 0;
}

const char* DateTimeModeName(int id) {
  for (const DateTimeMode& m : DateTimeModeTable)
    if (m.id == id) return m.longName;
  return nullptr;  // callers show the type's name instead
}

int DateTimeLastRow() { return g_lastRow; }

// The struct tm fields are converted to calendar values: tm_year 100 becomes 2000, and tm_mon 0
// becomes month 1.
double DateTimeModeValue(int id, const struct tm& t, double simulatedSeconds) {
  const double year = t.tm_year + 1900, month = t.tm_mon + 1, day = t.tm_mday, hour = t.tm_hour,
               minute = t.tm_min, second = t.tm_sec;
  switch (id) {
    case 0: return year;
    case 1: return month;
    case 2: return day;
    case 3: return t.tm_wday;
    case 4: return hour;
    case 5: return minute;
    case 6: return second;
    // For example, 13:30:36 gives 13 + 0.5 + 0.01 = 13.51 hours.
    case 7: return hour + minute / 60.0 + second / 3600.0;
    case 8: return hour * 60.0 + minute + second / 60.0;
    case 9: return hour * 3600.0 + minute * 60.0 + second;
    // The time of day is packed into the fraction as .HHMMSS. For example, month 12, day 31, year
    // 1999 at 23:59:30 gives 12311999.23593. Mode 16 gives 19991231.23593.
    case 10: return month * 1000000.0 + day * 10000.0 + year + hour / 100.0 + minute / 10000.0 + second / 1000000.0;
    case 16: return year * 10000.0 + month * 100.0 + day + hour / 100.0 + minute / 10000.0 + second / 1000000.0;
    case 11: return JulianDayFromDate(CalendarDate{t.tm_year + 1900, t.tm_mon + 1, static_cast<double>(t.tm_mday)});
    case 12:
      return JulianDayFromDateTime(CalendarDateTime{t.tm_year + 1900, t.tm_mon + 1, static_cast<double>(t.tm_mday),
                                                    t.tm_hour, t.tm_min, static_cast<double>(t.tm_sec)});
    // Simulated time is in seconds, so 7200 gives 2 hours or 120 minutes.
    case 13: return simulatedSeconds / 3600.0;
    case 14: return simulatedSeconds / 60.0;
    case 15: return simulatedSeconds;
    default: return 0.0;
  }
}

// The clock is read on every call. The result goes only into held[0], and DateTimeTickPropagate
// publishes it. With no window the simulated time counts as 0.
void DateTimeTick(WINDOW win, Part* parts, int i) {
  Part& p = parts[i];
  const Workspace* ws = win ? PartWorkspaceOf(win) : nullptr;
  const std::time_t now = std::time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  p.held[0] = DateTimeModeValue(p.choice, t, ws ? ws->simTime : 0.0);
}

void DateTimeTickPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // An unchanged reading of a part that already has a value stops here, without a redraw or any
  // propagation.
  if (p.hasValue && p.held[0] == p.term[0].value) return;
  const bool had = p.hasValue != 0;
  const double old = p.term[0].value;
  p.term[0].value = p.held[0];
  p.hasValue = 1;
  // The part is redrawn only for its first value or when the new value maps to a different colour.
  // Dependents are updated on every change either way.
  if (win && !(had && !ColorsDiffer(old, p.term[0].value))) PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

// After a reset, each Date Time part reads the clock and publishes at once, instead of waiting for
// the next tick.
void DateTimeResetAll(WINDOW win, Part* parts, int count) {
  for (int i = 0; i < count; ++i) {
    if (parts[i].type != DATE_TIME_TYPE) continue;
    DateTimeTick(win, parts, i);
    DateTimeTickPropagate(win, parts, count, i);
  }
}

void DateTimeAddPart(WINDOW win, const char* name) {
  const int n = PartAppend(win, DATE_TIME_TYPE, name);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.version = 1;
  p.terminalCount = 1;
  p.term[0].isOutput = 1;
  // g_lastRow is a row index, so it is turned into the mode id stored in choice.
  p.choice = DateTimeModeTable[g_lastRow].id;
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void DateTimeAddWithMode(WINDOW win, int row) {
  // A row outside the table falls back to row 0.
  g_lastRow = row >= 0 && row < DATE_TIME_MODE_COUNT ? row : 0;
  DateTimeAddPart(win, "Date Time ");
}

int DateTimeDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  // A new part starts from the last chosen row. An existing part starts from the row of its own
  // mode.
  DialogInfo d{p ? DateTimeModeIndex(p->choice) : g_lastRow, p != nullptr, kCancel};
  PartRunDialog(kDialogId, DialogHandler, &d);
  if (d.result == kCancel) return 0;
  // Delete on a part that does not exist yet deletes nothing, but it still reports 1.
  if (d.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // OK updates the remembered row for both new and existing parts, so the next new part takes this
  // mode.
  g_lastRow = d.row;
  if (!p) {
    DateTimeAddPart(win, "Date Time ");
    return 1;
  }
  PartErase(win, i);
  p->choice = DateTimeModeTable[d.row].id;
  PartRedraw(win, i);
  return 1;
}

void DateTimeLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  if (Part* p = PartAt(win, i, &x, &y)) p->pinRect[0] = RCT{y - 5, x + 30, y + 5, x + 40};
}

void DateTimeDraw(WINDOW win, int i, const RCT* clip) {
  Workspace* ws = PartWorkspaceOf(win);
  Part* p = PartOfWindow(win, i);
  if (!ws || !p) return;
  SetRects(win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  COLOR fill = UnusedPartColor;
  // The body shows the output's colour only while the output is connected. A short circuit
  // overrides that colour.
  if (IsOutputConnected(ws->parts, i, ws->partCount)) fill = p->shorted ? ShortCircuitColor : ValueToColor(p->term[0].value);
  PartSetTools(win, PartPenWidth(*p), fill);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 15, 15);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  display::DrawCentredText(win, x, y + 5, DateTimeModeTable[DateTimeModeIndex(p->choice)].shortName);
  DateTimeLayout(win, i);
  PartDrawTerminals(win, *p, 1, PartPenWidth(*p));
  PartRestoreTools(win);
}

void DateTimeOutline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  SetRects(win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 15, 15);
  DateTimeLayout(win, i);
  PartOutlineTerminals(win, *p, 1);
}

int DateTimeHitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(win, *p);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

void RegisterDateParts() {
  // Builds a logic class with its palette button and first command. Each Create lambda adapts a
  // one-argument create function to the (window, int) slot.
  auto row = [](PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline,
                PartCreateFn create, PartHitTestFn hit, PartPropagateFn propagate, uint32_t button,
                uint32_t command) {
    PartClass c = LogicRow(draw, layout, dialog, outline, create, hit, propagate);
    c.button = button;
    c.commands[0] = command;
    return c;
  };
  // These are static so the class records stay alive after registration holds pointers to them.
  static const PartClass compress =
      row(CompressDateDraw, CompressDateLayout, CompressDateDialog, CompressDateOutline,
          [](WINDOW win, int) { CompressDateCreate(win); }, CompressDateHitTest, CompressDatePropagate, 569, 4543);
  static const PartClass expand =
      row(ExpandDateDraw, ExpandDateLayout, ExpandDateDialog, ExpandDateOutline,
          [](WINDOW win, int) { ExpandDateCreate(win); }, ExpandDateHitTest, ExpandDatePropagate, 568, 4544);
  static const PartClass toText =
      row(DateToTextDraw, DateToTextLayout, DateToTextDialog, DateToTextOutline,
          [](WINDOW win, int) { DateToTextCreate(win); }, DateToTextHitTest, DateToTextPropagate, 791, 4542);
  // Date Time uses the same function for Propagate and TickPropagate, adds Tick, and is marked as
  // a time-driven source.
  static const PartClass dateTime = [&] {
    PartClass c = row(DateTimeDraw, DateTimeLayout, DateTimeDialog, DateTimeOutline, CreateSlot, DateTimeHitTest,
                      DateTimeTickPropagate, 493, 0);
    c.Tick = TickSlot;
    c.TickPropagate = DateTimeTickPropagate;
    c.Source = 1;
    c.TimeDriven = 1;
    c.sourceEval = SourceEval::TickThenTickPropagate;
    c.tickPropagateEval = TickPropagateEval::TickPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{DATECOMPRESS_TYPE, &compress},
                                         {DATEEXPAND_TYPE, &expand},
                                         {DATETOTEXT_TYPE, &toText},
                                         {DATE_TIME_TYPE, &dateTime}};
  RegisterPartFamily(rows);
  // The reset hook and the dialog and describe services let other code reach Date Time without
  // including this file.
  RegisterPartHook(PartHook::DateTimeResetAll, DATE_TIME_TYPE, DateTimeResetAll);
  PartDialogServicesGet().DateTimeAddWithMode = DateTimeAddWithMode;
  PartDialogServicesGet().DateTimeModeIndex = DateTimeModeIndex;
  DescribeHooksGet().dateTimeModeName = DateTimeModeName;
}
