// Display parts: the Digital Meter (a value in seven-segment digits or in
// exponent form), the LED (a column of lamps showing logic levels), the
// Strip chart Recorder (pen traces on paper that scrolls with simulated
// time, kept in a pixmap that can be saved as a JPEG picture), the Analog
// Meter (needles over a dial), the Segment Display (a bar of cells), the
// Status (the workspace's run state as a logic output), the Display (a
// character screen fed one code at a time), the Stepper Motor, the Note and
// the Information button. The family registers its rows and its hooks with
// RegisterDisplayParts.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;
struct PartClass;

inline constexpr int READOUT_TYPE = 24;
inline constexpr int STRIPCHART_TYPE = 31;
inline constexpr int LED_TYPE = 37;
inline constexpr int STATUS_TYPE = 9;
inline constexpr int NOTE_TYPE = 50;
inline constexpr int SEGMENTDISPLAY_TYPE = 76;
inline constexpr int INFORMATION_TYPE = 79;
inline constexpr int STEPPERMOTOR_TYPE = 81;
inline constexpr int DISPLAY_TYPE = 96;
inline constexpr int ANALOGMETER_TYPE = 138;

inline constexpr int METER_SETTINGS_RESOURCE = 8101;
inline constexpr int LED_SETTINGS_RESOURCE = 8102;
inline constexpr int STRIPCHART_SETTINGS_RESOURCE = 8110;
inline constexpr int ANALOGMETER_SETTINGS_RESOURCE = 8103;
inline constexpr int SEGMENTDISPLAY_SETTINGS_RESOURCE = 8104;
inline constexpr int STATUS_SETTINGS_RESOURCE = 8105;
inline constexpr int DISPLAY_DIALOG_RESOURCE = 8106;
inline constexpr int STEPPERMOTOR_DIALOG_RESOURCE = 8107;
inline constexpr int NOTE_SETTINGS_RESOURCE = 8108;
inline constexpr int INFORMATION_SETTINGS_RESOURCE = 8109;
inline constexpr int INFORMATION_TEXT_RESOURCE = 8190;

void RegisterDisplayParts();

// ---- Digital Meter ---------------------------------------------------------
void DigitalMeterCreate(WINDOW win, int variant);
void DigitalMeterLayout(WINDOW win, int i);
void DigitalMeterDraw(WINDOW win, int i, const RCT* clip);
void DigitalMeterOutline(WINDOW win, int i);
int DigitalMeterHitTest(WINDOW win, int i, PNT p);
void DigitalMeterPropagate(WINDOW win, Part* parts, int count, int i);
void DigitalMeterDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int DigitalMeterDialog(WINDOW win, int i);
int DigitalMeterSetDigits(WINDOW win, int i, int digit);
const PartClass* DigitalMeterClassInit();

// Body width of a meter of `choice` (1..16 digits, 17 scientific).
int DigitalMeterWidth(int choice);

// What the digit cells show for a value in n digits: the sign cell (-1, 0,
// +1), then n digit codes (10 = dash) with a point after some of them.
struct DigitalMeterCells {
  int sign = 0;
  int digits[16] = {};
  bool point[16] = {};
  bool overflow = false;
};
void DigitalMeterFormat(double value, int n, DigitalMeterCells* out);
// The exponent text of the scientific size: the most decimals (8 down to
// 0) whose text is narrower than 120 pixels by the measure.
using MeterTextWidthFn = int (*)(void* ctx, const char* text);
void DigitalMeterScientificText(double value, char out[24], MeterTextWidthFn width, void* ctx);

// ---- LED -------------------------------------------------------------------
void LedCreate(WINDOW win, int variant);
void LedLayout(WINDOW win, int i);
void LedDraw(WINDOW win, int i, const RCT* clip);
void LedOutline(WINDOW win, int i);
int LedHitTest(WINDOW win, int i, PNT p);
void LedPropagate(WINDOW win, Part* parts, int count, int i);
int LedDialog(WINDOW win, int i);
bool LedSetInputCount(WINDOW win, int i, int digit);
// The lamp count of a part, limited to 1..32.
int LedLampCount(const Part& p);

// ---- Strip chart Recorder ----------------------------------------------------
void StripChartRecorderCreate(WINDOW win, int pens);
void StripChartRecorderCreateNamed(WINDOW win, const char* name, int pens);
void StripChartRecorderLayout(WINDOW win, int i);
void StripChartRecorderDraw(WINDOW win, int i, const RCT* clip);
void StripChartRecorderOutline(WINDOW win, int i);
int StripChartRecorderHitTest(WINDOW win, int i, PNT p);
void StripChartRecorderPropagate(WINDOW win, Part* parts, int count, int i);
void StripChartRecorderTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void StripChartRecorderDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int StripChartRecorderDialog(WINDOW win, int i);
void StripChartRecorderResetAll(WINDOW win);
void StripChartRecorderRebuildPixmap(WINDOW win, int i);
void StripChartRecorderClear(WINDOW win, int i);
int StripChartRecorderValueToRow(const Part* parts, int i, double value);
const PartClass* StripChartRecorderClassInit();

// Steps of the drawing and the tick; each works on part p of win's
// workspace (the pixmap steps do nothing without a pixmap).
void StripChartRecorderDrawBody(WINDOW win, const Part& p);
void StripChartRecorderDrawMarkers(WINDOW win, Part* parts, int i);
void StripChartRecorderDrawValueLabels(Part& p);
void StripChartRecorderNewColumn(Part& p);
int StripChartRecorderGrid(Part& p, double t);
void StripChartRecorderScroll(Part& p);
// The chart's paper as the window shows it, in a new pixmap the caller
// destroys.
PIXMAP StripChartRecorderPicture(WINDOW win, const Part& p);

// Current row of pen k (kept in the part's per-type bytes).
int StripChartPenRow(const Part& p, int k);
// The label of pen k: "V%d", or the pen's run of the second text.
void StripChartPenLabel(const Part& p, int k, char out[32]);
// Size of the paper pixmap of a part: (2X + 1 + R) x (2Y + 1 + G).
void StripChartPixmapSize(const Part& p, int* width, int* height);

// ---- Analog Meter ------------------------------------------------------------
void AnalogMeterCreate(WINDOW win, int variant);
void AnalogMeterLayout(WINDOW win, int i);
void AnalogMeterDraw(WINDOW win, int i, const RCT* clip);
void AnalogMeterDrawDial(WINDOW win, int i);
void AnalogMeterOutline(WINDOW win, int i);
int AnalogMeterHitTest(WINDOW win, int i, PNT p);
void AnalogMeterPropagate(WINDOW win, Part* parts, int count, int i);
int AnalogMeterDialog(WINDOW win, int i);
// The needle count (1..16), the needle shape (0..5), the range (a usable
// full-scale value) and the half size of a part, whatever its record holds.
int AnalogMeterNeedles(const Part& p);
int AnalogMeterShape(const Part& p);
double AnalogMeterRange(const Part& p);
int AnalogMeterSize(const Part& p);
// The needle angle of a value (radians clockwise from straight up), the
// value clamped to the scale first.
double AnalogMeterAngle(const Part& p, double v);
// The dial: centre, radius and the label distance.
struct AnalogMeterDial {
  int cx, cy, r;
  double label;
};
AnalogMeterDial AnalogMeterDialOf(WINDOW win, const Part& p);
// The points of needle shape s at angle a and length factor m on a dial;
// returns the point count (at most 20).
int AnalogMeterNeedlePoints(int shape, double a, double m, const AnalogMeterDial& d, PNT out[20]);

// ---- Segment Display ---------------------------------------------------------
void SegmentDisplayCreate(WINDOW win, int variant);
void SegmentDisplayLayout(WINDOW win, int i);
void SegmentDisplayDraw(WINDOW win, int i, const RCT* clip);
void SegmentDisplayDrawBar(WINDOW win, int i);
void SegmentDisplayOutline(WINDOW win, int i);
int SegmentDisplayHitTest(WINDOW win, int i, PNT p);
void SegmentDisplayPropagate(WINDOW win, Part* parts, int count, int i);
int SegmentDisplayDialog(WINDOW win, int i);
// Cells of the bar and how many of them a value lights (0..cells).
int SegmentDisplayCells(const Part& p);
int SegmentDisplayLit(const Part& p, double v);

// ---- Status --------------------------------------------------------------------
void StatusCreateNamed(WINDOW win, const char* name);
void StatusLayout(WINDOW win, int i);
void StatusDraw(WINDOW win, int i, const RCT* clip);
void StatusOutline(WINDOW win, int i);
int StatusHitTest(WINDOW win, int i, PNT p);
int StatusDialog(WINDOW win, int i);
void StatusTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void StatusTickPropagate(WINDOW win, Part* parts, int count, int i);
void StatusResetAll(WINDOW win, Part* parts, int count);
int StatusCodeIndex(int code);
// The row of the last OK of the dialog (process-wide), and its reset for
// tests.
int StatusRememberedRow();
void StatusForgetRow();

// ---- Display -------------------------------------------------------------------
void DisplayCreate(WINDOW win, int variant);
void DisplayLayout(WINDOW win, int i);
void DisplayDraw(WINDOW win, int i, const RCT* clip);
void DisplayOutline(WINDOW win, int i);
int DisplayHitTest(WINDOW win, int i, PNT p);
void DisplayPropagate(WINDOW win, Part* parts, int count, int i);
void DisplayResetAll(WINDOW win, Part* parts, int count);
int DisplayDialog(WINDOW win, int i);
inline constexpr int DISPLAY_TEXT_LIMIT = 511;

// ---- Stepper Motor -------------------------------------------------------------
void StepperMotorCreate(WINDOW win, int variant);
void StepperMotorLayout(WINDOW win, int i);
void StepperMotorDraw(WINDOW win, int i, const RCT* clip);
void StepperMotorOutline(WINDOW win, int i);
int StepperMotorHitTest(WINDOW win, int i, PNT p);
void StepperMotorPropagate(WINDOW win, Part* parts, int count, int i);
int StepperMotorDialog(WINDOW win, int i);
// The shaft after the coils (on/off) energise: the step rule on a position
// in turns. first: the part had no value yet. Returns the new position.
double StepperMotorStep(double shaft, const bool coils[4], bool first);

// ---- Note ------------------------------------------------------------------------
void NoteCreateNamed(WINDOW win, const char* text);
void NoteDraw(WINDOW win, int i, const RCT* clip);
void NoteDrawHandles(WINDOW win, Part* parts, int i, Workspace* ws);
void NoteOutline(WINDOW win, int i);
int NoteHitTest(WINDOW win, int i, PNT p);
void NoteMouse(WINDOW win, int i, PNT p);
int NoteDialog(WINDOW win, int i);
inline constexpr int NOTE_TYPE_COUNT = 7;

// ---- Information -----------------------------------------------------------------
void InformationCreateNamed(WINDOW win, const char* title, const char* text);
void InformationDraw(WINDOW win, int i, const RCT* clip);
void InformationOutline(WINDOW win, int i);
int InformationHitTest(WINDOW win, int i, PNT p);
void InformationShowText(WINDOW win, int i);
int InformationDialog(WINDOW win, int i);
