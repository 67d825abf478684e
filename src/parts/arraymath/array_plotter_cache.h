// What an Array Plotter draw derives from an array, kept by the array's id,
// change counter, checksum and size: redrawing an unchanged array reads no
// cell. Ranges are exact; strokes are the reduced curve segments of one
// parameter at one scale, relative to the plot's centre.
#pragma once

#include <cstdint>
#include <vector>

struct PlotArrayKey {
  double id = 0.0;
  uint16_t changeCount = 0;
  uint32_t checksum = 0;
  int32_t elementCount = 0;
  int32_t parameters = 0;
  bool operator==(const PlotArrayKey&) const = default;
};

// The key of table t of the array store.
PlotArrayKey PlotArrayKeyOf(int table);

// Minimum and maximum of parameters [first, last), or false when not kept.
bool PlotCachedRange(const PlotArrayKey& key, int first, int last, double* lo, double* hi);
void PlotKeepRange(const PlotArrayKey& key, int first, int last, double lo, double hi);

// A segment from (x0, y0) to (x1, y1).
struct PlotSegment {
  int32_t x0, y0, x1, y1;
};

// What places a stroke: the parameter, its scale and the plot's half sizes.
struct PlotStrokeKey {
  PlotArrayKey array;
  int32_t parameter = 0;
  double sx = 0, sy = 0, ymin = 0;
  int32_t W = 0, H = 0;
  bool operator==(const PlotStrokeKey&) const = default;
};

// The kept segments of the stroke, or null.
const std::vector<PlotSegment>* PlotCachedStroke(const PlotStrokeKey& key);
void PlotKeepStroke(const PlotStrokeKey& key, std::vector<PlotSegment> segments);
