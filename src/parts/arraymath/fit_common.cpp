/*
 * Holds the degree list shown by the fitting dialogs, and the OK clamps that each fitting part
 * applies to its first working value, w.v[0].
 */
#include "parts/arraymath/fit_common.h"

const char* const kFitDegrees[30] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                     "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"};

namespace {
// The lower bound is tested first, so when lo exceeds hi the value ends at hi.
void Clamp(ModuleWorking& w, double lo, double hi) {
  if (w.v[0] < lo) w.v[0] = lo;
  if (w.v[0] > hi) w.v[0] = hi;
}
}  // namespace

void FitClampDegree15(ModuleWorking& w) { Clamp(w, 1, 15); }
void FitClampDegree30(ModuleWorking& w) { Clamp(w, 1, 30); }
void FitClampType(ModuleWorking& w) {
  if (w.v[0] < 0) w.v[0] = 0;
}
