// The Road (type 63): a wide band along a cubic spline through 2 to 10
// points that cars follow, with a speed limit, an optional Road Closed
// input and an optional Car On Road output. The path is sampled along the
// spline; samples are cached per road geometry and rebuilt only when its
// points change. The car families sense roads through the functions here.
#pragma once

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct RoadSample {
  double x, y;  // canvas pixels
  double t;     // spline parameter, 1 at the first point
};
// The extent of a run of samples: the runs let a point test skip the parts
// of a long road that are far from it.
struct RoadBox {
  double minX, minY, maxX, maxY;
};
inline constexpr int ROAD_CHUNK = 32;  // samples per box
// Window coordinates are 16 bits: a segment longer than the diagonal of
// that plane cannot be shown whole, so the samples of a segment are counted
// over at most that length, and a road saved with points far beyond the
// canvas costs no more samples than one that can be seen.
inline constexpr double ROAD_LONGEST_SHOWN_SEGMENT = 92682.0;
struct RoadSamples {
  const RoadSample* data = nullptr;
  int count = 0;
  const RoadBox* boxes = nullptr;  // one per ROAD_CHUNK samples
  RoadBox extent{};                // of all samples (count > 0)
};

// Settings defaults.
inline constexpr int ROAD_DEFAULT_COLOR = 0x05FF00FF;
inline constexpr int ROAD_DEFAULT_SPEED_LIMIT = 55;
inline constexpr int ROAD_DEFAULT_WIDTH = 34;

// Half the width truncated to a whole number (34 and 35 give 17).
int RoadHalfWidth(const Part& road);
bool RoadShowsInput(const Part& road);
bool RoadShowsOutput(const Part& road);
// The Car On Road pin (1 with the input shown, else 0); -1 when not shown.
int RoadOutputPin(const Part& road);
// Shown and reading above 2.0.
bool RoadIsClosed(const Part& road);
// Samples along the path in canvas pixels: stepLength 10 for drawing and 4
// for the car tests. Valid until the next call.
RoadSamples RoadPathSamples(const Part& road, int stepLength);
// The road's hit rectangle in canvas pixels (the drawn path's extent grown by
// half the width); made from the geometry, so it exists before any draw.
RCT RoadHitRect(const Part& road);

bool RoadContainsPoint(const Part* parts, int road, PNT p);
double RoadDistance(const Part* parts, int road, PNT p);
bool RoadOnPath(const Part* parts, int road, PNT p);
double RoadPathDistance(const Part* parts, int road, PNT p);
// Window coordinates: the segment index of a hit along the path, -1 none.
int RoadPathHit(WINDOW win, int road, PNT p);
bool RoadPointIsStraight(const Part& road, int i);
bool RoadInRect(WINDOW win, int road, const RCT* band);
// Sets the terminal flags and counts for the two shown pins.
void RoadSetTerminals(Part& road, bool showInput, bool showOutput);

void RoadCreate(WINDOW win, int variant);
void RoadLayout(WINDOW win, int i);
void RoadDraw(WINDOW win, int i, const RCT* clip);
void RoadOutline(WINDOW win, int i);
int RoadHitTest(WINDOW win, int i, PNT p);
int RoadDialog(WINDOW win, int i);
void RoadPropagate(WINDOW win, Part* parts, int count, int i);
void RoadTick(WINDOW win, struct Workspace* ws, Part* parts, int count, int i, double dt);
void RoadDescribe(WINDOW win, int i, char* line, int size);
