// Whether points lie inside a polygon, by the even-odd rule with half-open
// edges: an edge counts when it crosses the horizontal line through the
// point (one end strictly above it, the other not) strictly to the right
// of the point. Points on a bottom or left edge count as inside, on a top
// or right edge as outside, and a ray through a vertex counts it once.
#pragma once

#include "core/part.h"

// 1 when the edge from vertex i - 1 to vertex i counts for (x, y), else 0.
int PointInPolygonEdgeTest(double x, double y, const double xy[][2], int i);
// True when (x, y) lies inside the closed vertex list of n entries.
bool PointInPolygon(double x, double y, const double xy[][2], int n);
// Slot 0 of the part shaped like the array on xPin, holding 5.0 inside and
// 0.0 outside for each pair of cells of the arrays on xPin and yPin (their
// pins' current values); false unless both are arrays of the same
// parameter and element counts.
bool PointInPolyArrayOp(Part* parts, int partIndex, int xPin, int yPin, const double xy[][2], int n);
