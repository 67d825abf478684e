/*
 * Scans a sampled curve for the first sign change of Y and reports its abscissa, taken from
 * parameter 0 or from the element number. Neighbouring pairs are checked in order, so the earliest
 * crossing wins.
 */
#include "numeric/zero_crossing.h"

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/part.h"

bool ArrayZeroCrossingOp(Part*, int, double input, int mode, double* crossing) {
  int t = -1;
  if (!ArrayFind(input, &t)) return false;
  const int params = ArrayParameterCountAt(t);
  if (!((mode == ZERO_CROSSING_XY && params == 2) || (mode == ZERO_CROSSING_Y_ONLY && params == 1))) return false;
  const int yp = mode == ZERO_CROSSING_XY ? 1 : 0;
  const int n = ArrayElementCountAt(t);
  auto x = [&](int e) { return mode == ZERO_CROSSING_XY ? ArrayGetValue(t, e, 0) : static_cast<double>(e); };
  double prev = n > 0 ? ArrayGetValue(t, 0, yp) : NOVALUE;
  for (int e = 1; e < n; ++e) {
    const double cur = ArrayGetValue(t, e, yp);
    if (prev != NOVALUE) {
      if (prev == 0.0) {
        *crossing = x(e - 1);
        return true;
      }
      if (cur != NOVALUE && ((prev > 0 && cur < 0) || (prev < 0 && cur > 0))) {
        // Interpolates linearly between the two neighbours: prev 2 and cur -1 give f = 2/3, two
        // thirds of the way from x(e-1) to x(e).
        const double f = prev / (prev - cur);
        const double x0 = x(e - 1);
        *crossing = x0 + (x(e) - x0) * f;
        return true;
      }
    }
    prev = cur;
  }
  return false;
}
