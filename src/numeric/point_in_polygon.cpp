/*
 * Tests points against a polygon, given as a vertex list, by counting the edges that cross to
 * their right, and maps that test over two arrays of x and y coordinates. PointInPolygon checks
 * only edges between consecutive listed vertices, so the polygon closes only if the last vertex
 * repeats the first. The array operation reads every pair before preparing a result shaped and
 * typed like the x array.
 */
#include "numeric/point_in_polygon.h"

#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"

int PointInPolygonEdgeTest(double x, double y, const double xy[][2], int i) {
  const double ax = xy[i - 1][0], ay = xy[i - 1][1], bx = xy[i][0], by = xy[i][1];
  // Only an edge with its ends on opposite sides of the line counts, so by - ay is never zero
  // below and horizontal edges drop out.
  if ((ay > y) == (by > y)) return 0;  // also every NaN
  // For the edge (0, 0) to (0, 2) and the point (-1, 1) the crossing is at x = 0, right of -1, so
  // the edge counts.
  const double cross = ax + (y - ay) * (bx - ax) / (by - ay);
  return x < cross ? 1 : 0;
}

bool PointInPolygon(double x, double y, const double xy[][2], int n) {
  int count = 0;
  for (int i = 1; i < n; ++i) count += PointInPolygonEdgeTest(x, y, xy, i);
  return (count & 1) != 0;
}

bool PointInPolyArrayOp(Part* parts, int partIndex, int xPin, int yPin, const double xy[][2], int n) {
  int tx = -1, ty = -1;
  const double xId = parts[partIndex].term[xPin].value, yId = parts[partIndex].term[yPin].value;
  if (!ArrayFind(xId, &tx) || !ArrayFind(yId, &ty)) return false;
  const int params = ArrayParameterCountAt(tx), elements = ArrayElementCountAt(tx);
  // The y array must match only in parameter and element counts; its dimensions may differ.
  if (params != ArrayParameterCountAt(ty) || elements != ArrayElementCountAt(ty)) return false;
  std::vector<int32_t> sizes;
  for (int d = 0; d < ArrayDimensionCountAt(tx); ++d) sizes.push_back(ArrayDimensionSizeAt(tx, d));
  std::vector<char> codes;
  for (int p = 0; p < params; ++p) codes.push_back(ArrayTypeCodeAt(tx, p));
  std::vector<double> inside(static_cast<size_t>(params) * static_cast<size_t>(elements));
  for (int p = 0; p < params; ++p)
    for (int e = 0; e < elements; ++e)
      inside[static_cast<size_t>(p) * elements + e] =
          PointInPolygon(ArrayGetValue(tx, e, p), ArrayGetValue(ty, e, p), xy, n) ? 5.0 : 0.0;
  const int t = ArrayPrepareResult(parts, partIndex, params, static_cast<int>(sizes.size()), sizes.data(),
                                   codes.data(), true, nullptr);
  if (t < 0) return false;
  for (int p = 0; p < params; ++p)
    for (int e = 0; e < elements; ++e) ArraySetValue(t, e, p, inside[static_cast<size_t>(p) * elements + e]);
  ArrayChanged(t);
  return true;
}
