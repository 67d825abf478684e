/*
 * Gathers points from an array into 1-based lists with a spare entry at index 0, as the line-fit
 * routines take them, and returns the fitted line's numbers. The regression takes each element
 * whose x, y and optional error are all values; the loess takes a window of consecutive elements
 * of a one-parameter array, uses each element's index as its x, and evaluates the line at the
 * given position.
 */
#include "numeric/regression_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arrays/arraylist.h"
#include "core/part.h"
#include "numeric/line_fit.h"
#include "numeric/numeric_storage.h"

bool ArrayLinearRegressionOp(double arrayId, int fitType, double results[5]) {
  ArrayOperationScope cells;
  NrOperationScope numeric;
  uint32_t found = 0;
  if (!ArrayFind(arrayId, &found)) return false;
  const int t = static_cast<int>(found);
  const int np = ArrayParameterCountAt(t);
  if (np != 2 && np != 3) return false;
  const int n = ArrayElementCountAt(t);
  // 1-based lists, one entry per element plus the spare one.
  std::vector<double> x(1), y(1), sig(1);
  x.reserve(static_cast<size_t>(n) + 1);
  y.reserve(static_cast<size_t>(n) + 1);
  sig.reserve(static_cast<size_t>(n) + 1);
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int e = 0; e < n; ++e) {
    const double xv = ArrayGetValue(t, e, 0), yv = ArrayGetValue(t, e, 1);
    const double sv = np == 3 ? ArrayGetValue(t, e, 2) : 1.0;
    // A row with a no-value cell in any used parameter is skipped whole; the first kept row seeds
    // the ranges.
    if (xv == NOVALUE || yv == NOVALUE || sv == NOVALUE) continue;
    if (x.size() == 1) {
      xmin = xmax = xv;
      ymin = ymax = yv;
    }
    xmin = std::min(xmin, xv);
    xmax = std::max(xmax, xv);
    ymin = std::min(ymin, yv);
    ymax = std::max(ymax, yv);
    x.push_back(xv);
    y.push_back(yv);
    // Errors below 1e-6, zero and negative ones included, are raised to 1e-6.
    sig.push_back(sv < 1e-6 ? 1e-6 : sv);
  }
  const int points = static_cast<int>(x.size()) - 1;
  // Data all at one x, or all at one y, gives false before any fit.
  if (points < 2 || xmax == xmin || ymax == ymin) return false;
  double a, b, sigA, sigB, chi2, q;
  bool ok;
  // Type 0 passes a flag that is 1 only when a third parameter supplied the errors; type 1 uses
  // LineFitBothErrors; any other type gives false.
  if (fitType == 0)
    ok = LineFit(x.data(), y.data(), points, sig.data(), np == 3 ? 1 : 0, &a, &b, &sigA, &sigB, &chi2, &q);
  else if (fitType == 1)
    ok = LineFitBothErrors(x.data(), y.data(), points, &a, &b, &sigA, &sigB, &chi2, &q);
  else
    return false;
  if (!ok) return false;
  results[0] = b;
  results[1] = a;
  results[2] = chi2;
  results[3] = sigB;
  results[4] = sigA;
  return true;
}

bool ArrayLoessOp(Part* /*parts*/, int /*partIndex*/, double x, double width, double arrayId,
                  int /*type*/, double results[3]) {
  ArrayOperationScope cells;
  NrOperationScope numeric;
  uint32_t found = 0;
  if (!ArrayFind(arrayId, &found) || x == NOVALUE || width == NOVALUE || !std::isfinite(x) ||
      !std::isfinite(width))
    return false;
  const int t = static_cast<int>(found);
  const int n = ArrayElementCountAt(t);
  if (ArrayParameterCountAt(t) > 3) return false;
  // Window length and half width in whole elements, worked out in doubles
  // so that a huge width or position from a wire converts nothing unsafe.
  const double w = std::trunc(width);
  const double h = std::trunc(w / 2);
  if (h > n) return false;
  if (ArrayParameterCountAt(t) != 1) return false;
  if (w < 2) return false;  // a line needs two points
  // A width beyond the array is cut to the whole array.
  const int64_t len = w < n ? static_cast<int64_t>(w) : n;
  if (len < 2) return false;
  // For width 5, x = 3.7 and 10 elements: w = 5, h = 2, len = 5, s = 1, so elements 1..5 are
  // fitted. At x = 9, s = 7 would run past the end and moves back to 5; at x = -4 it is raised to
  // 0.
  double s = std::floor(x) - h;
  if (s < 0) s = 0;
  if (s + static_cast<double>(len) > n) s = static_cast<double>(n - len);
  const int64_t start = static_cast<int64_t>(s);
  // Each point gets unit error.
  std::vector<double> px(1), py(1), sig(static_cast<size_t>(len) + 1, 1.0);
  for (int64_t k = start; k < start + len; ++k) {
    const double v = ArrayGetValue(t, static_cast<int>(k), 0);
    if (v == NOVALUE) return false;  // no number to fit
    px.push_back(static_cast<double>(k));
    py.push_back(v);
  }
  double a, b, sigA, sigB, chi2, q;
  if (!LineFit(px.data(), py.data(), static_cast<int>(len), sig.data(), 1, &a, &b, &sigA, &sigB,
               &chi2, &q))
    return false;
  // The line is evaluated at x itself, not at its floor.
  results[0] = b * x + a;
  results[1] = b;
  results[2] = a;
  return true;
}
