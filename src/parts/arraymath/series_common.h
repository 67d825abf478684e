// What the two series evaluation modules share: their terminals, body and
// pin texts, and the propagation around their operation.
#pragma once

#include "parts/arraymath/module_frame.h"

// X in (pin 0, left), the coefficients (pin 1, bottom), Y out (pin 2, right).
extern const ModulePin kSeriesPins[3];

// The coefficient input carries an array of coefficients: eval gives Y for
// it and X in (a failed evaluation gives 0.0); without it Y out has no value.
void SeriesPropagate(WINDOW win, Part* parts, int count, int i,
                     bool (*eval)(Part* parts, int i, double coef, double x, double* y));
