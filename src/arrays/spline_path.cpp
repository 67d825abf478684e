/*
 * Evaluates a parametric cubic spline through a one-dimensional array of 2-D or 3-D points, either
 * at one position or at every position of a position array. OpenPath validates the point array,
 * fills the range end and decides whether the path is closed and whether point 0 is repeated as an
 * extra knot. BuildSet then loads the knots into a SplineSet owned by the Path, which frees it
 * when the Path is destroyed. Positions at or beyond either end are answered with an existing
 * point rather than a spline evaluation. Knots are numbered from 1, so index position p is spline
 * parameter p + 1.
 */
#include "arrays/spline_path.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "numeric/spline.h"

namespace {

// Per-call state for one point array; t is its table index and has to be looked up again after any
// result array is created.
struct Path {
  int t = -1;
  int n = 0;       // points
  // Only the first three parameters are used as coordinates; any further parameter is ignored.
  int curves = 0;  // 2 or 3
  bool appended = false;
  bool closed = false;
  SplineSet* set = nullptr;
  ~Path() {
    if (set) SplineSetFree(set);
  }
  double Coord(int k, int c) const { return ArrayGetValue(t, k, c); }
  void Point(int k, double out[4]) const {
    for (int c = 0; c < curves; ++c) out[c] = Coord(k, c);
  }
};

// Steps 1 and 3: checks the point array and settles the closing.
bool OpenPath(double points, int closing, double tolerance, int positionMode, Path* path, double out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0.0;
  if (!ArrayFind(points, &path->t)) return false;
  path->n = ArrayElementCountAt(path->t);
  // Index mode ends at the last point's index; percent mode ends at 100.
  out[3] = positionMode == 1 ? 100.0 : path->n - 1;
  path->curves = std::min(ArrayParameterCountAt(path->t), 3);
  if (path->curves < 2 || ArrayDimensionCountAt(path->t) != 1 || path->n < 2) return false;
  // Example with tolerance 0.01: if the last point is (1, 2.005) and the first is (1, 2), closing
  // 1 closes without appending and closing 2 closes. If the last point is (1, 3), closing 1
  // appends point 0 and closing 2 leaves the path open.
  if (closing != 0) {
    bool coincide = true;
    for (int c = 0; c < path->curves; ++c)
      coincide = coincide && std::fabs(path->Coord(path->n - 1, c) - path->Coord(0, c)) <= tolerance;
    path->appended = closing == 1 && !coincide;
    path->closed = closing == 1 || coincide;
    // The appended knot adds one more index position, so the range end becomes n.
    if (path->appended && positionMode == 0) out[3] = path->n;
  }
  return true;
}

bool BuildSet(Path* path) {
  // The extra knot repeats point 0, so an appended path ends where it began.
  const int knots = path->n + (path->appended ? 1 : 0);
  path->set = SplineSetNew(knots, path->curves);
  if (!path->set) return false;
  double y[3];
  for (int k = 0; k < knots; ++k) {
    const int from = k < path->n ? k : 0;
    for (int c = 0; c < path->curves; ++c) y[c] = path->Coord(from, c);
    // SplineSet points are numbered from 1.
    SplineSetSetPoint(path->set, k + 1, y);
  }
  if (path->closed) SplineSetClosed(path->set, 1);
  return true;
}

// Index-mode clamps: true (with *point set) when P lies off the path.
bool IndexClamp(const Path& path, double p, int* point) {
  // The test is written so that NaN passes both checks here, which leaves NaN to the spline
  // evaluation.
  if (!(p > 0.0) && !std::isnan(p)) {
    *point = 0;
    return true;
  }
  if (path.appended ? p > path.n : p > path.n - 1) {
    *point = path.appended ? 0 : path.n - 1;
    return true;
  }
  return false;
}

bool Evaluate(Path* path, double t, double out[4]) {
  double v[3] = {0, 0, 0};
  if (!SplineSetEval(path->set, t, v)) return false;
  for (int c = 0; c < path->curves; ++c) out[c] = v[c];
  return true;
}

// Returns false, with the nearest end point in out, for a position at or before 0 or past the end.
// In percent mode the percentage is turned into a spline parameter through cumulative chord
// lengths.
bool NumberPosition(Path* path, double p, int positionMode, double out[4]) {
  if (!(p > 0.0) && !std::isnan(p)) {
    path->Point(0, out);
    return false;
  }
  if (positionMode == 1) {
    if (p > 100) {
      path->Point(path->appended ? 0 : path->n - 1, out);
      return false;
    }
  } else {
    int point = 0;
    if (IndexClamp(*path, p, &point)) {
      path->Point(point, out);
      return false;
    }
  }
  if (!BuildSet(path)) return false;
  double t = p + 1;
  if (positionMode == 1) {
    const int n = path->n;
    std::vector<double> len(static_cast<size_t>(n) + 2, 0.0);
    auto chord = [path](int a, int b) {
      double s = 0;
      for (int c = 0; c < path->curves; ++c) {
        const double d = path->Coord(a, c) - path->Coord(b, c);
        s += d * d;
      }
      return std::sqrt(s);
    };
    // len[k] is the polyline length from point 0 to point k.
    for (int k = 1; k < n; ++k) len[static_cast<size_t>(k)] = len[static_cast<size_t>(k - 1)] + chord(k, k - 1);
    if (path->appended) len[static_cast<size_t>(n)] = len[static_cast<size_t>(n - 1)] + chord(0, n - 1);
    const double total = len[static_cast<size_t>(path->appended ? n : n - 1)];
    // All points coincide, so no percentage can be placed.
    if (total == 0) return false;
    const double f = p / 100;
    bool found = false;
    // Takes the first segment whose end reaches the fraction and interpolates linearly inside it.
    // Example: points (0,0), (3,0), (3,4) give len 0, 3, 7. At 50% the target is 3.5, which falls
    // in segment 2, so t = (3.5 − 3)/4 + 1 = 1.125, then 2.125 after the shift to 1-based knots.
    for (int k = 1; k < n && !found; ++k)
      if (len[static_cast<size_t>(k)] / total >= f) {
        t = (f * total - len[static_cast<size_t>(k - 1)]) / (len[static_cast<size_t>(k)] - len[static_cast<size_t>(k - 1)]) + k - 1;
        found = true;
      }
    // The only stretch left is the closing chord back to point 0.
    if (!found && path->appended)
      t = (f * total - len[static_cast<size_t>(n - 1)]) / (len[static_cast<size_t>(n)] - len[static_cast<size_t>(n - 1)]) + n - 1;
    t += 1;
  }
  return Evaluate(path, t, out);
}

}  // namespace

bool ArrayDigitalSplineOp(double points, double position, int closing, int positionMode, double tolerance,
                          double out[4]) {
  ArrayOperationScope scope;
  Path path;
  if (!out || !OpenPath(points, closing, tolerance, positionMode, &path, out)) return false;
  return NumberPosition(&path, position, positionMode, out);
}

bool ArrayAnalogSplineOp(Part* parts, int partIndex, double points, double position, int closing,
                         int positionMode, double tolerance, double out[4]) {
  ArrayOperationScope scope;
  if (!out) return false;
  int pt = 0;
  // A position that is not an array is handled as a single number, percent mode included.
  if (!ArrayFind(position, &pt)) return ArrayDigitalSplineOp(points, position, closing, positionMode, tolerance, out);
  Path path;
  // Array positions are always point indices, so the range end is set as in index mode.
  if (!parts || !OpenPath(points, closing, tolerance, 0, &path, out)) return false;
  const int m = ArrayElementCountAt(pt);
  const char code = 'D';
  const int32_t size = m;
  // Each coordinate gets its own one-dimensional Double array of m elements, in slots 0 to curves
  // − 1.
  for (int c = 0; c < path.curves; ++c)
    if (ArrayPrepareResultIn(parts, partIndex, c, 1, 1, &size, &code, false, false, nullptr) < 0) return false;
  // Creations may have moved table indices.
  if (!ArrayFind(points, &path.t) || !ArrayFind(position, &pt) || !BuildSet(&path)) return false;
  int slots[3] = {0, 0, 0};
  for (int c = 0; c < path.curves; ++c)
    if (!ArrayFind(parts[partIndex].arraySlots[c], &slots[c])) return false;
  for (int k = 0; k < m; ++k) {
    const double p = ArrayGetValue(pt, k, 0);
    double v[4] = {0, 0, 0, 0};
    int point = 0;
    // A NOVALUE position gives point 0, because point keeps its initial 0. A failed evaluation
    // leaves that element's coordinates at 0.
    if (p == NOVALUE || IndexClamp(path, p, &point))
      path.Point(point, v);
    else
      Evaluate(&path, p + 1, v);
    for (int c = 0; c < path.curves; ++c) ArraySetValue(slots[c], k, 0, v[c]);
  }
  for (int c = 0; c < path.curves; ++c) {
    ArrayChanged(slots[c]);
    out[c] = parts[partIndex].arraySlots[c];
  }
  return true;
}
