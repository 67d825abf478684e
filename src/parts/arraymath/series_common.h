// What the two series evaluation modules share: their terminals, body and
// pin texts, and the propagation around their operation.
#pragma once

#include "parts/arraymath/module_frame.h"

// X in (pin 0, left), the coefficients (pin 1, bottom), Y out (pin 2, right).
extern const ModulePin kSeriesPins[3];

// The row of a series part: its pins and body, the body coloured by Y out,
// placed whatever the creator's flag says; the dialog always offers Delete.
constexpr ModuleRow SeriesRow(int type, const char* name, const ModuleText* texts, int textCount,
                              const ModuleParam* params, int paramCount, ModuleDialogRow dialog) {
  dialog.deleteAlways = true;
  dialog.writeSettings = false;
  dialog.erase = false;
  return ModuleRow{.type = type, .name = name, .pins = kSeriesPins, .pinCount = 3, .body = {-40, -60, 25, 60},
                   .marginTop = 1, .marginLeft = 11, .marginRight = 11, .texts = texts, .textCount = textCount,
                   .fill = FillFrom::ValueOfPin, .fillPin = 2, .params = params, .paramCount = paramCount,
                   .dialog = dialog, .alwaysPlace = true};
}

// The coefficient input carries an array of coefficients: eval gives Y for
// it and X in (a failed evaluation gives 0.0); without it Y out has no value.
void SeriesPropagate(WINDOW win, Part* parts, int count, int i,
                     bool (*eval)(Part* parts, int i, double coef, double x, double* y));
