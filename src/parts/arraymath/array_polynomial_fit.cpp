// Array Polynomial Fit: least-squares polynomial coefficients and the
// chi-square of the fit.
#include "core/propagate.h"
#include "numeric/fit_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/fit_common.h"
#include "toolkit/xvt_res.h"

VX_FIT_DIALOG(5217, "Array Polynomial Fit Settings", "Degree:");

namespace {

// Pin 0 is the array input; the three outputs are Coef, ChiSq and Ready.
constexpr ModulePin kPins[] = {{0, 45, true},
                               {55, -16, false, PinLook::Oval, "Coef", LabelAt::BodyRight, 3},
                               {55, 0, false, PinLook::Oval, "ChiSq", LabelAt::BodyRight, 3},
                               {55, 16, false, PinLook::Oval, "Ready", LabelAt::BodyRight, 3}};
constexpr ModuleText kTexts[] = {{-42, -40, TextAlign::Left, "Polynomial Fit"},
                                 {-42, -24, TextAlign::Left, "Degree %d", {ModuleField::Choice}}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_POLYNOMIAL_DEGREE", 2}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 20, 0, kFitDegrees, 15, nullptr, 1}};

const ModuleRow kRow = FitRow(ARRAYPOLYNOMIALFIT_TYPE, "Array Polynomial Fit", kPins, 4, {-55, -50, 40, 50}, kTexts, 3, kParams,
                                 FitDialogRow(5217, kControls, FitClampDegree15));

}  // namespace

VX_MODULE_SLOTS(ArrayPolynomialFit, kRow)

void ArrayPolynomialFitPropagate(WINDOW win, Part* parts, int count, int i) {
  // The outputs are reset on every pass, so a failed fit leaves Coef and ChiSq as NOVALUE and
  // Ready as 0.
  Part& p = parts[i];
  p.term[1].value = NOVALUE;
  p.term[2].value = NOVALUE;
  p.term[3].value = 0.0;
  double chi = 0.0;
  // The degree list is zero-based, so choice + 1 is passed: entry 0 fits degree 1.
  if (GetInputValue(parts, i, 0) && ArrayPolynomialFitOp(parts, i, p.term[0].value, p.choice + 1, &chi)) {
    p.term[1].value = p.arraySlots[0];
    p.term[2].value = chi;
    // On success, Coef takes the array in slot 0, ChiSq the fit's chi-square and Ready 5.
    p.term[3].value = 5.0;
  }
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
