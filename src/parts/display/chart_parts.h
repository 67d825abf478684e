// The chart parts beside the Strip chart Recorder: the X Y Plotter (pen
// paths drawn into a pixmap), the Scatter Chart (points, lines or a spline
// drawn afresh), the Pie Chart (positive inputs as slices), and the Logic
// Analyzer (levels in bands of a scrolling paper). RegisterChartParts adds
// their rows, menu hooks and reset hooks.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;
struct PartClass;

inline constexpr int CHART2_TYPE = 28;
inline constexpr int LOGICANALYZER_TYPE = 43;
inline constexpr int SCATTERCHART_TYPE = 70;
inline constexpr int PIECHART_TYPE = 115;
inline constexpr int SONOGRAPH_TYPE = 228;

inline constexpr int CHART2_SETTINGS_RESOURCE = 8111;
inline constexpr int SCATTERCHART_SETTINGS_RESOURCE = 8112;
inline constexpr int PIECHART_SETTINGS_RESOURCE = 8113;
inline constexpr int LOGICANALYZER_SETTINGS_RESOURCE = 8114;
inline constexpr int SONOGRAPH_SETTINGS_RESOURCE = 8115;

void RegisterChartParts();

// ---- Pie Chart -----------------------------------------------------------------
void PieChartCreate(WINDOW win, int variant);
void PieChartCreateNamed(WINDOW win, const char* name);
void PieChartLayout(WINDOW win, int i);
void PieChartDraw(WINDOW win, int i, const RCT* clip);
void PieChartDrawPie(WINDOW win, int i);
void PieChartOutline(WINDOW win, int i);
int PieChartHitTest(WINDOW win, int i, PNT p);
void PieChartPropagate(WINDOW win, Part* parts, int count, int i);
void PieChartDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int PieChartDialog(WINDOW win, int i);
void PieChartRememberSlices(int slices);
const PartClass* PieChartClassInit();
// The slice count of a part, limited to 2..16.
int PieChartSlices(const Part& p);

// ---- Scatter Chart -------------------------------------------------------------
void ScatterChartCreate(WINDOW win, int variant);
void ScatterChartCreateNamed(WINDOW win, const char* name);
void ScatterChartLayout(WINDOW win, int i);
void ScatterChartDraw(WINDOW win, int i, const RCT* clip);
void ScatterChartDrawGrid(WINDOW win, int i, const RCT* paper);
void ScatterChartOutline(WINDOW win, int i);
int ScatterChartHitTest(WINDOW win, int i, PNT p);
void ScatterChartPropagate(WINDOW win, Part* parts, int count, int i);
void ScatterChartDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int ScatterChartDialog(WINDOW win, int i);
void ScatterChartSetSymbols(int symbols);
const PartClass* ScatterChartClassInit();
// The symbol count (1..8) and symbol k's offsets from the centre.
int ScatterChartSymbols(const Part& p);
void ScatterChartOffsets(const Part& p, int k, int* row, int* column);

// ---- X Y Plotter ---------------------------------------------------------------
void XYPlotterCreate(WINDOW win, int variant);
void XYPlotterCreateNamed(WINDOW win, const char* name);
void XYPlotterLayout(WINDOW win, int i);
void XYPlotterDraw(WINDOW win, int i, const RCT* clip);
void XYPlotterOutline(WINDOW win, int i);
int XYPlotterHitTest(WINDOW win, int i, PNT p);
void XYPlotterPropagate(WINDOW win, Part* parts, int count, int i);
void XYPlotterDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int XYPlotterDialog(WINDOW win, int i);
void XYPlotterResetAll(WINDOW win);
void XYPlotterRebuildPixmap(WINDOW win, int i);
void XYPlotterClear(WINDOW win, int i);
const PartClass* XYPlotterClassInit();
int XYPlotterPens(const Part& p);
void XYPlotterOffsets(const Part& p, int k, int* row, int* column);
void XYPlotterPixmapSize(const Part& p, int* width, int* height);

// ---- Logic Analyzer ------------------------------------------------------------
void LogicAnalyzerCreate(WINDOW win, int variant);
void LogicAnalyzerCreateNamed(WINDOW win, const char* name);
void LogicAnalyzerLayout(WINDOW win, int i);
void LogicAnalyzerDraw(WINDOW win, int i, const RCT* clip);
void LogicAnalyzerOutline(WINDOW win, int i);
int LogicAnalyzerHitTest(WINDOW win, int i, PNT p);
void LogicAnalyzerPropagate(WINDOW win, Part* parts, int count, int i);
void LogicAnalyzerTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void LogicAnalyzerResetAll(WINDOW win);
void LogicAnalyzerRebuildPixmap(WINDOW win, int i);
void LogicAnalyzerClear(WINDOW win, int i);
int LogicAnalyzerValueToRow(const Part* parts, int i, int pen, double value);
void LogicAnalyzerDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int LogicAnalyzerDialog(WINDOW win, int i);
void LogicAnalyzerRememberPens(int pens);
const PartClass* LogicAnalyzerClassInit();
// Steps of Draw and the tick (the pixmap steps do nothing without one).
void LogicAnalyzerDrawBody(WINDOW win, const Part& p);
void LogicAnalyzerDrawMarkers(WINDOW win, Part* parts, int i);
void LogicAnalyzerNewColumn(Part& p);
int LogicAnalyzerGrid(Part& p, double t);
void LogicAnalyzerScroll(Part& p);
int LogicAnalyzerPens(const Part& p);
int LogicAnalyzerPenRow(const Part& p, int k);
void LogicAnalyzerPixmapSize(const Part& p, int* width, int* height);
// The screen as the window shows it, in a new pixmap the caller destroys.
PIXMAP LogicAnalyzerPicture(WINDOW win, const Part& p);

// ---- Sonograph Recorder --------------------------------------------------------
void SonographRecorderCreate(WINDOW win, int variant);
void SonographRecorderCreateNamed(WINDOW win, const char* name);
void SonographRecorderLayout(WINDOW win, int i);
void SonographRecorderDraw(WINDOW win, int i, const RCT* clip);
void SonographRecorderOutline(WINDOW win, int i);
int SonographRecorderHitTest(WINDOW win, int i, PNT p);
void SonographRecorderPropagate(WINDOW win, Part* parts, int count, int i);
void SonographRecorderTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void SonographRecorderResetAll(WINDOW win);
void SonographRecorderRebuildPixmap(WINDOW win, int i);
void SonographRecorderClear(WINDOW win, int i);
void SonographRecorderDescribe(WINDOW win, int i, int zero, PNT p, char* buf, int size);
int SonographRecorderDialog(WINDOW win, int i);
const PartClass* SonographRecorderClassInit();
// Steps of Draw and the tick (the pixmap steps do nothing without one).
void SonographRecorderDrawBody(WINDOW win, const Part& p);
// The paper as the window shows it, in a new pixmap the caller destroys.
PIXMAP SonographRecorderPicture(WINDOW win, const Part& p);
void SonographRecorderDrawColorBar(WINDOW win, const Part& p);
void SonographRecorderDrawChannelLabels(Part& p);
void SonographRecorderNewColumn(Part& p);
void SonographRecorderPaintColumn(Part& p);
int SonographRecorderGrid(Part& p, double t);
void SonographRecorderScroll(Part& p);
// The pixmap row of channel e of the present input (0 without an array).
int SonographRecorderChannelToRow(const Part& p, int e);
// The colour count in use (1..8) and the colour index of a value, -1 when
// the value is not painted.
int SonographRecorderColors(const Part& p);
int SonographRecorderColorIndex(const Part& p, double v);
void SonographRecorderPixmapSize(const Part& p, int* width, int* height);
// The process-wide default colours (the dialog's OK replaces them).
int32_t* SonographDefaultColors();
