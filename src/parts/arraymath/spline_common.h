// What the two spline modules share: the closing and tracking names, the
// dialog with its tolerance field, the fields of their rows, and the labels
// of the outputs.
#pragma once

#include "parts/arraymath/module_frame.h"

extern const char* const kSplineModes[3];
// The trackings' names: [0] in the dialog's list, [1] in the body's title.
extern const char* const kSplineTrackings[2][2];
// Mode list 41 (parameter 0), tolerance field 51 (parameter 2), tracking
// list 61 (parameter 1).
extern const ModuleControl kSplineControls[3];
inline constexpr int kSplineTolerance = 51;
// The dialogs: the same controls under each type's resource and title.
inline constexpr int32_t kAnalogSplineDialog = 5657, kDigitalSplineDialog = 5857;

// The tolerance field: empty and disabled for an open curve, else "%g".
void SplineRefresh(WINDOW dlg, const ModuleWorking& w, int id);

// A spline module's row: the type's own fields (type, name, pins, body,
// texts, fill pin, parameters, dialog resource, extra drawing) with the
// ones both share filled in.
constexpr ModuleRow SplineRow(ModuleRow row) {
  row.marginTop = 1;
  row.marginLeft = 11;
  row.marginRight = 11;
  row.fill = FillFrom::ValueOfPin;
  row.paramCount = 3;
  row.dialog = {.resource = row.dialog.resource, .controls = kSplineControls, .controlCount = 3,
                .deleteAlways = true, .erase = false, .redraw = false, .refresh = SplineRefresh};
  row.alwaysPlace = true;
  return row;
}

// The coordinate outputs' labels, right-aligned inside the body's right
// edge on their pins' bottom edges: the array's parameter labels, while
// `array` is an array.
void SplineDrawLabels(WINDOW win, const Part& p, double array, int firstCoordinatePin);
