// The Array Plotter's pieces: the part (array_plotter.cpp), the display
// modes with their scales and grid (array_plotter_modes.cpp), the curve and
// scatter renderers (array_plotter_curves.cpp) and the pictures with their
// own frames: colour patches, score, 3-D box, contours
// (array_plotter_pictures.cpp).
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int PLOT_MODE_COUNT = 19;
inline constexpr int PLOT_MODE_SLOTS = 20;
inline constexpr int PLOT_MAX_PARAMS = 32;
// The scale record in `doubles`: sx, xmin, xmax, sy, ymin, ymax, and the
// value scale, minimum and maximum of three-dimensional arrays.
enum PlotScale { PS_SX, PS_XMIN, PS_XMAX, PS_SY, PS_YMIN, PS_YMAX, PS_VS, PS_VMIN, PS_VMAX, PS_MATCH };

extern const char* const ArrayPlotterModeNames[PLOT_MODE_COUNT];
// The modes offered for P parameters in D dimensions, in list order, ended
// by -1 and padded with 0 (null outside 1..32 and 1..3).
const int32_t* ArrayPlotterAllowedModes(int P, int D);
// The draw-mode word of P parameters (1..32): `shorts` for 1..16, three
// words to an entry of `doubles` 10..15 for 17..32.
int ArrayPlotterModeWord(const Part& p, int P);
void ArrayPlotterSetModeWord(Part& p, int P, int word);
// The display mode for the array's shape (-1: the end marker, nothing).
int ArrayPlotterMode(const Part& p, int P, int D);

// One draw: the part, where it stands and the array it shows.
struct PlotView {
  WINDOW win = NULL_WIN;
  Part* p = nullptr;
  int wx = 0, wy = 0, W = 0, H = 0;
  RCT clip{};  // the plot clip rectangle
  double value = 0.0;
  int table = -1;
  int P = 0, D = 0, N0 = 0, N1 = 0, N2 = 0;
  double& S(int k) const { return p->doubles[k]; }
};

// Truncation toward zero, kept inside the range pixels can take.
int PlotTrunc(double v);
// Cell e (flat, first dimension fastest) of parameter q; NOVALUE for none.
double PlotCell(const PlotView& v, int e, int q);
// Default tools with the part's line width, pen and brush in the colour.
void PlotTools(const PlotView& v, COLOR c);
COLOR PlotSymbolColor(const PlotView& v, int k);
// Minimum and maximum over parameters [first, last); NOVALUE when none.
void PlotRange(const PlotView& v, int first, int last, double* lo, double* hi);
void PlotLine(WINDOW win, int x0, int y0, int x1, int y1);
// "%g" of a grid value ("0.0" within a hundredth of a step of zero).
void PlotLabelText(double v, double step, char* buf, int size);
// The number of large steps between labels so they keep apart.
int PlotLabelEvery(WINDOW win, double last, double start, double xmin, double large, double sx);

double ArrayPlotterObliqueX(double a, double b);
double ArrayPlotterObliqueY(double b, double c);

void ArrayPlotterDrawModes(PlotView& v);
void ArrayPlotterScaleCurves(PlotView& v, int mode);
void ArrayPlotterScaleScatter(PlotView& v, int mode);
void ArrayPlotterDrawGrid(PlotView& v, int D);
void ArrayPlotterDrawCurves(PlotView& v, int mode);
// Off: every segment of a line drawn on its own (the plain drawing the
// reduced polyline must match).
extern bool ArrayPlotterReduceCurves;
void ArrayPlotterDrawSurface(PlotView& v, int mode);
void ArrayPlotterDrawScatter(PlotView& v, int mode);

void ArrayPlotterPatches(PlotView& v);
void ArrayPlotterScore(PlotView& v);
void ArrayPlotterCube(PlotView& v);
void ArrayPlotterDrawContours(PlotView& v);
int ArrayPlotterStaffPosition(int n);
bool ArrayPlotterIsSharp(int n);
