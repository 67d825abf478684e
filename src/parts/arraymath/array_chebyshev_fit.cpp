// Array Chebyshev Fit: the Chebyshev coefficients of a sampled curve.
#include "core/propagate.h"
#include "numeric/fit_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/fit_common.h"
#include "toolkit/xvt_res.h"

// Dialog 5267 gets the shared fit layout with a "Degree:" label.
VX_FIT_DIALOG(5267, "Array Chebyshev Fit Settings", "Degree:");

namespace {

// Pin 0 at the bottom is the sampled-curve input. Pins 1 ("Coef") and 2 ("Ready") on the right are
// outputs.
constexpr ModulePin kPins[] = {{0, 35, true},
                               {55, -8, false, PinLook::Oval, "Coef", LabelAt::BodyRight, 3},
                               {55, 8, false, PinLook::Oval, "Ready", LabelAt::BodyRight, 3}};
constexpr ModuleText kTexts[] = {{-42, -30, TextAlign::Left, "Chebyshev Fit"},
                                 {-42, -14, TextAlign::Left, "Degree %d", {ModuleField::Choice}}};
// The degree's list index is kept in choice and defaults to 2.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_CHEBYSHEV_DEGREE", 2}};
// The list offers the kFitDegrees entries (30 of them). FitClampDegree30 is the clamp that the
// dialog row is given.
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 20, 0, kFitDegrees, 30, nullptr, 1}};

const ModuleRow kRow = FitRow(ARRAYCHEBYSHEVFIT_TYPE, "Array Chebyshev Fit", kPins, 3, {-45, -50, 30, 50}, kTexts, 2, kParams,
                                 FitDialogRow(5267, kControls, FitClampDegree30));

}  // namespace

VX_MODULE_SLOTS(ArrayChebyshevFit, kRow)

void ArrayChebyshevFitPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Both outputs are cleared before each attempt, so a failed fit leaves Coef at NOVALUE and Ready
  // at 0.0.
  p.term[1].value = NOVALUE;
  p.term[2].value = 0.0;
  // The op gets choice + 1 as its degree, so choice 2 asks for degree 3. It only runs when pin 0
  // has a value.
  if (GetInputValue(parts, i, 0) && ArrayChebyshevFitOp(parts, i, p.term[0].value, p.choice + 1)) {
    p.term[1].value = p.arraySlots[0];
    // On success Coef carries the part's own array from slot 0 and Ready goes to 5.0.
    p.term[2].value = 5.0;
  }
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
