// What the chart parts share (Strip chart Recorder, X Y Plotter, Scatter
// Chart, Pie Chart, Logic Analyzer, Sonograph Recorder): the starting pen
// colours, thin pens and lines on a pixmap or window, the number fields and
// count lists of their settings dialogs, the pen labels and printing a
// chart's picture.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt.h"

namespace chart {

inline constexpr int kMaxPens = 16;

// The sixteen pen colours every chart type starts its own table with.
inline constexpr int32_t kStartColors[kMaxPens] = {
    0x07000000, 0x00DB0000, 0x00DB6E37, 0x00B7B700, 0x0000B300, 0x004040FF, 0x00BA00D2, 0x00C08420,
    0x00FF6666, 0x00FFB28C, 0x06FFFF00, 0x0033D933, 0x008C8CFF, 0x00E766F9, 0x00D5AD5C, 0x00CCCCCC};

// The default tools with a one-pixel pen, brush and text in colour c.
void PenTools(WINDOW w, COLOR c);
// A line from (h0, v0) to (h1, v1).
void Line(WINDOW w, int h0, int v0, int h1, int v1);

// A number shown in a dialog field in the given printf format.
void SetFieldNumber(WINDOW dlg, int id, const char* format, double v);
// Fills a drop-down list with the numbers first .. last and selects sel.
void FillCountList(WINDOW dlg, int id, int first, int last, int sel);
// Swatch windows on the group boxes firstId .. firstId + count - 1.
void MakeSwatches(WINDOW dlg, int firstId, COLOR* colors, int count);

// Half sizes of the plotting charts (X Y Plotter, Scatter Chart): 0 stands
// for 61; others beyond the size list come only from damaged files.
inline int PlotHalf(int v) { return v == 0 ? 61 : v < 1 ? 1 : v > 4000 ? 4000 : v; }
// Point k's row and column offsets from a plotting chart's centre, kept in
// typeArea.
void SetOffsets(Part& p, int k, int row, int column);
void Offsets(const Part& p, int k, int* row, int* column);

// The range fields ("%g") and size combos of a plotting chart's dialog, and
// their values: ranges in setting and setting2, half sizes in choice and
// choice2, remembered under prefix + "_X_SCALE", "_Y_SCALE", "_X_SIZE" and
// "_Y_SIZE".
struct AxisFields {
  int xRange, xSize, yRange, ySize;
};
struct Axes {
  double rx, ry;
  int halfW, halfH;
};
Axes PartAxes(const Part& p);
inline bool AxesValid(const Axes& a) { return a.rx > 0 && a.ry > 0; }
// Fills the fields; the focus goes to the vertical range.
void ShowAxes(WINDOW dlg, const AxisFields& f, const Axes& a);
void ReadAxes(WINDOW dlg, const AxisFields& f, Axes* a);
void RememberAxes(const char* prefix, const Axes& a);

// Pen k's label: "V%d", or the run k of a tab-separated second text (at
// most 29 characters; an empty run keeps "V%d").
void PenLabel(const Part& p, int k, char out[32]);
// A name cut from its end until it is at most width pixels wide in win's
// font.
void FitTitle(WINDOW win, const char* name, int width, char* out, int size);

// The time grid of the recorders (Strip chart Recorder, Logic Analyzer),
// kept in shorts 0 (lines per major line), 1 (lines to the next major one),
// 3 (units), 4 (columns since the last label), 5 (the last label) and
// doubles 0 (speed the step was chosen for), 1 (step), 2 (next line time).
// Returns 0 when no line is due at time t, 1 for a minor line, 2 for a
// major one; the next line's time moves on by the step.
int NextTimeGridLine(Part& p, double t);
// The label text of a major line at time t when a label is due there (its
// whole seconds differ from the last label's); false when none is.
bool TimeGridLabel(Part& p, double t, char text[32]);

// Draws the time grid line due at time t (NextTimeGridLine) into the
// recorder's pixmap at column, rows 1 .. 2Y, in minor or major; a major
// line with time labels on (bit value 2 of shorts 2) gets its label below
// when there is room since the last one, in the line's colour or, with
// defaultText, the default text colour. Returns 1 when a line was drawn.
struct Ring;
struct TimeGridStyle {
  int column;
  int Y;
  bool reversed;  // the label hangs to the left of the line
  COLOR minor, major;
  bool defaultText;
  const Ring* ring;  // the paper the line goes on (null: the plain pixmap)
};
int DrawTimeGrid(Part& p, double t, const TimeGridStyle& style);

// A recorder's paper: columns left .. left + width - 1 of its pixmap, all
// rows, kept as a ring so that moving the paper by a column costs one
// column, not the whole picture. Drawing goes to logical columns (where the
// picture shows them); the ring's origin (state 3) maps them to physical
// ones. The paper moves right, or left when reversed, and the column that
// scrolls in keeps what the edge column held, as a moved picture would.
struct Ring {
  int left;
  int width;
  int height;
  bool reversed;
};
int RingOrigin(const Part& p);
// Calls draw(shift) once for each placement of a drawing that covers the
// logical columns x0 .. x1: with a physical column = logical + shift. A
// drawing split by the ring's seam is drawn twice, clipped to the paper.
template <class F>
void RingDraw(Part& p, const Ring& r, int x0, int x1, F&& draw) {
  const int origin = RingOrigin(p), end = r.left + r.width;
  if (x0 + origin >= end) {
    draw(origin - r.width);
  } else if (x1 + origin < end) {
    draw(origin);
  } else {
    const RCT paper{0, r.left, r.height, end};
    xvt_dwin_set_clip(p.pixmap, &paper);
    draw(origin);
    draw(origin - r.width);
    xvt_dwin_set_clip(p.pixmap, nullptr);
  }
}
// Calls draw(shift) clipped to the physical column of the logical column x:
// for a mark that reaches into the paper from a strip beside it.
template <class F>
void RingColumn(Part& p, const Ring& r, int x, F&& draw) {
  const int phys = r.left + (x - r.left + RingOrigin(p)) % r.width;
  const RCT column{0, phys, r.height, phys + 1};
  xvt_dwin_set_clip(p.pixmap, &column);
  draw(phys - x);
  xvt_dwin_set_clip(p.pixmap, nullptr);
}
// A line in logical columns.
void RingLine(Part& p, const Ring& r, int h0, int v0, int h1, int v1);
// Moves the paper one column.
void RingScroll(Part& p, const Ring& r);
// Shows the paper on win with its logical column left at h, row 0 at v: at
// most two blits.
void RingBlit(WINDOW win, const Part& p, const Ring& r, int h, int v);
// The recorder's picture as the window shows it, w x h, in a new pixmap the
// caller destroys.
PIXMAP RingPicture(WINDOW win, const Part& p, const Ring& r, int w, int h);

// Simulated seconds per column of a recorder.
double ColumnSeconds(const Part& p);

// A recorder back at its start: the picture (when there is one) cleared to
// paper, the scroll clock, grid step and label state reset.
void ClearRecorder(Part& p, COLOR paper);

// The recorders' clock: adds dt to the elapsed time (state 1) and returns
// the number of columns due, at most cap (the ones past it are skipped:
// they would scroll out of the picture anyway), moving the last scroll time
// (state 0) and the count of columns since a label (shorts 4).
int AdvanceRecorderClock(Part& p, double dt, int cap);

// Prints a chart's picture on one page, scaled to fit; false when the
// printer failed.
bool PrintPicture(WINDOW pmap);

// The pixmap of part i saved as a JPEG file the user names, or printed, as
// the chart dialogs' "Save Image..." and "Print Image" ask; a recorder's
// ring is shown unrolled.
void SaveOrPrintPicture(WINDOW win, int i, bool print, const Ring* ring = nullptr);

}  // namespace chart
