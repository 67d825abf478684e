// Array Loess: a straight line fitted to a window of points around a
// position, and its value there.
#include "core/propagate.h"
#include "numeric/regression_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/fit_common.h"
#include "toolkit/xvt_res.h"

VX_FIT_DIALOG(5924, "Array Loess Settings", "Type:");

namespace {

// The index chosen here reaches ArrayLoessOp as p.choice: 0 for the unweighted fit, 1 for the
// weighted one.
constexpr const char* kTypes[] = {"Unweighted", "Weighted"};
// Pins 0 (X) and 1 (Width) on the left and pin 2 at the bottom are the inputs; pins 3 to 5 on the
// right are the outputs Y, Slope and Intercept.
constexpr ModulePin kPins[] = {{-55, -8, true, PinLook::Oval, "X", LabelAt::RightOfPin, 4},
                               {-55, 8, true, PinLook::Oval, "Width", LabelAt::RightOfPin, 4},
                               {0, 40, true},
                               {55, -16, false, PinLook::Oval, "Y", LabelAt::BodyRight, 3},
                               {55, 0, false, PinLook::Oval, "Slope", LabelAt::BodyRight, 3},
                               {55, 16, false, PinLook::Oval, "Intercept", LabelAt::BodyRight, 3}};
constexpr ModuleText kTexts[] = {{-42, -35, TextAlign::Left, "Loess"},
                                 {-42, -19, TextAlign::Left, nullptr, {ModuleField::Choice}, kTypes, 2}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_LOESS_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 20, 0, kTypes, 2}};

// The six pins are passed as one group to FitRow, along with the body rectangle and the Choice
// parameter.
const ModuleRow kRow = FitRow(ARRAYLOESS_TYPE, "Array Loess", kPins, 6, {-50, -50, 35, 50}, kTexts, 3, kParams,
                                 FitDialogRow(5924, kControls, FitClampType));

}  // namespace

VX_MODULE_SLOTS(ArrayLoess, kRow)

// X, Width and the data are read in turn; a missing one keeps the outputs.
void ArrayLoessPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // The inputs are read in order and the && stops at the first one without a value, so later
  // inputs go unread and the outputs keep their last values.
  if (GetInputValue(parts, i, 0) && GetInputValue(parts, i, 1) && GetInputValue(parts, i, 2)) {
    double r[3];
    const bool ok = ArrayLoessOp(parts, i, p.term[0].value, p.term[1].value, p.term[2].value, p.choice, r);
    // r[0] to r[2] go to Y, Slope and Intercept; after a failed fit all three read NOVALUE.
    for (int k = 0; k < 3; ++k) p.term[3 + k].value = ok ? r[k] : NOVALUE;
  }
  // A report is made on every call, even when an input was missing, with the changed flag from
  // OutputsChanged.
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
