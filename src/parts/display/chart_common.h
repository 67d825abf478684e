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

// Number fields of a dialog: read with the C library's conversion, shown in
// the given printf format.
double FieldNumber(WINDOW dlg, int id);
void SetFieldNumber(WINDOW dlg, int id, const char* format, double v);
// Fills a drop-down list with the numbers first .. last and selects sel.
void FillCountList(WINDOW dlg, int id, int first, int last, int sel);
// Swatch windows on the group boxes firstId .. firstId + count - 1.
void MakeSwatches(WINDOW dlg, int firstId, COLOR* colors, int count);

// Pen k's label: "V%d", or the run k of a tab-separated second text (at
// most 29 characters; an empty run keeps "V%d").
void PenLabel(const Part& p, int k, char out[32]);
// A name cut from its end until it is at most width pixels wide in win's
// font.
void FitTitle(WINDOW win, const char* name, int width, char* out, int size);

// Prints a chart's picture on one page, scaled to fit; false when the
// printer failed.
bool PrintPicture(WINDOW pmap);

// The pixmap of part i saved as a JPEG file the user names, or printed, as
// the chart dialogs' "Save Image..." and "Print Image" ask.
void SaveOrPrintPicture(WINDOW win, int i, bool print);

}  // namespace chart
