// The settings dialog the recorders share (Strip chart Recorder, Logic
// Analyzer, Sonograph Recorder): title, limits, sizes, speed, units, label
// check boxes, a count list and colour swatches. Each type gives a table of
// its control ids and the settings and part fields that differ; the events,
// the settings keys and the write-back are written once here.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "parts/display/chart_common.h"
#include "parts/display/display_common.h"
#include "toolkit/xvt.h"

namespace chart {

// Control ids of a recorder's dialog; 0 for a control the type lacks.
struct RecorderControls {
  int ok, cancel, del, saveImage, printImage;
  int title, editLabels;
  int top, bottom, height, valueLabels;
  int speed, units, width, timeLabels, reverse;
  int countList, swatchFirst;
};

struct RecorderType {
  int32_t resource;
  RecorderControls ids;
  const char* prefix;    // settings keys are prefix + "_TOP_LIMIT" and so on
  const char* countKey;  // the count's settings key after the prefix ("PENS")
  int maxCount;          // the count list runs 1 .. maxCount
  bool countIsPens;      // the count is the input count, else the colour count
  int colorCountShort;   // shorts entry of a colour count
  int swatches;          // colours edited (0: none)
  int labelMask;         // the bits of shorts[2] the dialog keeps
  int crowdedCount;      // OK is disabled above this count on a chart under
                         // 70 pixels half height (0: no such rule)
  int32_t* defaultColors;  // the type's table OK replaces (null: none)
  display::PartShapeFn layout, rects;
  void (*rebuild)(WINDOW win, int i);
  Ring (*ring)(const Part& p);
};

// Runs part i's dialog of the given type: nonzero unless it was cancelled or
// ended in "Save Image..." or "Print Image".
int RecorderDialog(WINDOW win, int i, const RecorderType& type);

// The time a recorder's status line reads at column h of the window and its
// unit's name; false left of the paper or before the start.
bool RecorderTime(WINDOW win, const Part& p, int h, double* time, const char** unit);

}  // namespace chart
