/*
 * Registers both spline dialogs from one control list, keeps the tolerance field in step with the
 * chosen mode, and draws the coordinate outputs' labels from the input array's axis labels.
 */
#include "parts/arraymath/spline_common.h"

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "parts/logic/part_common.h"
#include "support/dialog_common.h"
#include "toolkit/xvt_res.h"

const char* const kSplineModes[3] = {"Never Close Shape", "Always Close Shape", "Close If Ends Touch"};
const char* const kSplineTrackings[2][2] = {{"Data coordinates", "Percent of curve"}, {"Data coords", "% of curve"}};
const ModuleControl kSplineControls[3] = {
    {ModuleCtl::List, 41, 0, kSplineModes, 3},
    {ModuleCtl::EditFloat, kSplineTolerance, 2, nullptr, 0, "%g"},
    {ModuleCtl::List, 61, 1, kSplineTrackings[0], 2},
};

namespace {

// Runs once at static initialisation; the two resources differ only in id and title.
[[maybe_unused]] const bool kSplineDialogs = [] {
  using namespace xres;
  static const Ctl ctls[] = {Text(40, "Mode:"),      ListButton(41).W(180), Text(50, "Tolerance:"),
                             Edit(51).W(100),        Text(60, "Tracking:"), ListButton(61).W(180),
                             DefButton(1, "OK"),     Button(2, "Cancel"),   Button(3, "Delete")};
  return XvtResAddWindow(kAnalogSplineDialog, "Array Analog Spline Settings", ctls, 0) &&
         XvtResAddWindow(kDigitalSplineDialog, "Array Digital Spline Settings", ctls, 0);
}();

}  // namespace

void SplineRefresh(WINDOW dlg, const ModuleWorking& w, int id) {
  // Reacts only to dialog creation and to the mode list 41.
  if (id != 0 && id != 41) return;
  // Mode 0, "Never Close Shape", empties and disables tolerance; other modes show parameter 2.
  if (static_cast<int>(w.v[0]) == 0) {
    DialogSetText(dlg, kSplineTolerance, "");
    DialogSetEnabled(dlg, kSplineTolerance, false);
    return;
  }
  char text[40];
  PartFormat(text, sizeof text, "%g", w.v[2]);
  DialogSetEnabled(dlg, kSplineTolerance, true);
  DialogSetText(dlg, kSplineTolerance, text);
}

void SplineDrawLabels(WINDOW win, const Part& p, double array, int firstCoordinatePin) {
  if (!IsArray(array)) return;
  const int params = ArrayParameterCount(array);
  for (int c = 0; c < 3; ++c) {
    char label[64] = "n/a";
    // Each of the three pins gets a label: "n/a" past the array's parameter count, else its axis
    // label, or "Parameter c" when that fails or is empty; a 2-parameter array gives "n/a" at c=2.
    if (c < params && (!ArrayGetAxisLabel(array, c, label, sizeof label) || !label[0]))
      PartFormat(label, sizeof label, "Parameter %d", c);
    const RCT& r = p.pinRect[firstCoordinatePin + c];
    ModuleDrawText(win, p.bodyRect.right - 3, r.bottom, TextAlign::Right, label);
  }
}
