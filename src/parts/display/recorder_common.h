// What the recorders share (Strip chart Recorder, Logic Analyzer, Sonograph
// Recorder) beyond the paper of chart_common: the settings dialog (title,
// limits, sizes, speed, units, label check boxes, a count list and colour
// swatches: each type gives a table of its control ids and the fields that
// differ), the pixmap's life, the tick that moves the paper, and the pens
// of the two that trace inputs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/part.h"
#include "parts/display/chart_common.h"
#include "parts/display/display_common.h"
#include "toolkit/xvt.h"

namespace chart {

// Control ids of a recorder's dialog; 0 for a control the type lacks.
struct RecorderControls {
  int ok = 0, cancel = 0, del = 0, saveImage = 0, printImage = 0;
  int title = 0, editLabels = 0;
  int top = 0, bottom = 0, height = 0, valueLabels = 0;
  int speed = 0, units = 0, width = 0, timeLabels = 0, reverse = 0;
  int countList = 0, swatchFirst = 0;
};

struct RecorderType {
  int32_t resource = 0;
  RecorderControls ids;
  const char* prefix = nullptr;    // settings keys are prefix + "_TOP_LIMIT" and so on
  const char* countKey = nullptr;  // the count's settings key after the prefix ("PENS")
  int maxCount = 0;                // the count list runs 1 .. maxCount
  bool countIsPens = false;        // the count is the input count, else the colour count
  int colorCountShort = 0;         // shorts entry of a colour count
  int swatches = 0;                // colours edited (0: none)
  int labelMask = 0;               // the bits of shorts[2] the dialog keeps
  int crowdedCount = 0;            // OK is disabled above this count on a chart under
                                   // 70 pixels half height (0: no such rule)
  int32_t* defaultColors = nullptr;  // the type's table OK replaces (null: none)
  display::PartShapeFn layout = nullptr, rects = nullptr;
  void (*rebuild)(WINDOW win, int i) = nullptr;
  Ring (*ring)(const Part& p) = nullptr;
};

// Runs part i's dialog of the given type: nonzero unless it was cancelled or
// ended in "Save Image..." or "Print Image".
int RecorderDialog(WINDOW win, int i, const RecorderType& type);

// The time a recorder's status line reads at column h of the window and its
// unit's name; false left of the paper or before the start.
bool RecorderTime(WINDOW win, const Part& p, int h, double* time, const char** unit);

// The steps of a recorder's paper, each type's own.
struct RecorderSteps {
  int type;
  void (*pixmapSize)(const Part& p, int* width, int* height);
  void (*clear)(WINDOW win, int i);
  void (*newColumn)(Part& p);
  int (*grid)(Part& p, double t);
  void (*scroll)(Part& p);
};

// Pens that trace inputs in rows of the paper (the rows kept in typeArea).
struct PenTrace {
  int maxPens;
  int (*rowOf)(const Part& p, int k, double v);
  // Pen k's trace from oldRow to row at the pen column; true when drawn.
  bool (*segment)(Part& p, int k, int oldRow, int row);
};

// A new pixmap for part i, sized for its (limited) sizes, and cleared.
void RebuildRecorder(WINDOW win, int i, const RecorderSteps& s);
// The reset of every recorder of the type: a pixmap for those read from a
// file, cleared, the first column and grid drawn; with pens, their rows at
// the value 0.
void ResetRecorders(WINDOW win, const RecorderSteps& s, const PenTrace* pens = nullptr);

// The tick of a recorder with a value: the clock moves on, and for each
// column due the grid, a new column, paint(held) and a scroll. A long tick's
// columns before the last are painted with held set. paint returns true when
// the picture changed.
template <class Paint>
void RecorderTick(WINDOW win, Part& p, double dt, const RecorderSteps& s, Paint&& paint) {
  const double last = p.state[0];
  const int columns = AdvanceRecorderClock(p, dt, 2 * std::clamp(p.choice, 61, 4000) + 1);
  const bool scrolls = columns > 0;
  for (int j = 0; j + 1 < columns; ++j) {
    s.grid(p, last + (j + 1) * ColumnSeconds(p));
    s.newColumn(p);
    paint(true);
    s.scroll(p);
  }
  bool changed = s.grid(p, p.state[1]) != 0;
  if (scrolls) s.newColumn(p);
  if (paint(false)) changed = true;
  if (scrolls) s.scroll(p);
  if (win && (scrolls || changed)) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

int PenRow(const Part& p, int k);
void SetPenRow(Part& p, int k, int row);
int PenCount(const Part& p, const PenTrace& t);
// Pen k's input is connected to a part with a value.
bool PenDriven(const Part* parts, int i, int k);
// Propagate and Tick of a recorder with pens.
void PensPropagate(WINDOW win, Part* parts, int i, const PenTrace& t);
void PensTick(WINDOW win, Part* parts, int i, double dt, const RecorderSteps& s, const PenTrace& t);

}  // namespace chart
