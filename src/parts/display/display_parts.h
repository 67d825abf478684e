// Display parts: the Digital Meter (a value in seven-segment digits or in
// exponent form), the LED (a column of lamps showing logic levels) and the
// Strip chart Recorder (pen traces on paper that scrolls with simulated
// time, kept in a pixmap that can be saved as a JPEG picture). The family
// registers its rows and its reset hook with RegisterDisplayParts.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;
struct PartClass;

inline constexpr int READOUT_TYPE = 24;
inline constexpr int STRIPCHART_TYPE = 31;
inline constexpr int LED_TYPE = 37;

inline constexpr int METER_SETTINGS_RESOURCE = 8101;
inline constexpr int LED_SETTINGS_RESOURCE = 8102;
inline constexpr int STRIPCHART_SETTINGS_RESOURCE = 8110;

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

// The process-wide default pen colours (the dialog's OK replaces them).
int32_t* StripChartDefaultColors();
// Current row of pen k (kept in the part's per-type bytes).
int StripChartPenRow(const Part& p, int k);
// The label of pen k: "V%d", or the pen's run of the second text.
void StripChartPenLabel(const Part& p, int k, char out[32]);
// Size of the paper pixmap of a part: (2X + 1 + R) x (2Y + 1 + G).
void StripChartPixmapSize(const Part& p, int* width, int* height);
