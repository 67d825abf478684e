// What the two spline modules share: the closing and tracking names, the
// dialog's controls and its tolerance field, and the labels of the outputs.
#pragma once

#include "parts/arraymath/module_frame.h"

extern const char* const kSplineModes[3];
extern const char* const kSplineTrackings[2];
// Mode list 41 (parameter 0), tolerance field 51 (parameter 2), tracking
// list 61 (parameter 1).
extern const ModuleControl kSplineControls[3];
inline constexpr int kSplineTolerance = 51;

// The tolerance field: empty and disabled for an open curve, else "%g".
void SplineRefresh(WINDOW dlg, const ModuleWorking& w, int id);

// The coordinate outputs' labels, right-aligned inside the body's right
// edge on their pins' bottom edges: the array's parameter labels, while
// `array` is an array.
void SplineDrawLabels(WINDOW win, const Part& p, double array, int firstCoordinatePin);
