/*
 * Defines the series parts' shared pins and propagation: coefficients on pin 1 decide whether eval
 * runs, X comes from pin 0, and Y goes to pin 2.
 */
#include "parts/arraymath/series_common.h"

#include "core/propagate.h"

const ModulePin kSeriesPins[3] = {{-65, 0, true, PinLook::Oval, "X in", LabelAt::BodyLeft, 3},
                                  {0, 30, true},
                                  {65, 0, false, PinLook::Oval, "Y out", LabelAt::BodyRight, 3}};

void SeriesPropagate(WINDOW win, Part* parts, int count, int i,
                     bool (*eval)(Part* parts, int i, double coef, double x, double* y)) {
  Part& p = parts[i];
  if (GetInputValue(parts, i, 1)) {
    // The result is not checked, so eval gets whatever pin 0 then holds.
    GetInputValue(parts, i, 0);
    double y = 0.0;
    if (!eval(parts, i, p.term[1].value, p.term[0].value, &y)) y = 0.0;
    p.term[2].value = y;
  } else {
    p.term[2].value = NOVALUE;
  }
  ModuleReport(win, parts, count, i, OutputChanged(parts, i, 2));
}
