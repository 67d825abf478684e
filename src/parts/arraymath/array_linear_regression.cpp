// Array Linear Regression: a straight line through (x, y) data with the
// uncertainties of its slope and intercept.
#include "core/propagate.h"
#include "numeric/regression_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/fit_common.h"
#include "toolkit/xvt_res.h"

VX_FIT_DIALOG(5927, "Array Linear Regression Settings", "Type:");

namespace {

// The index chosen here reaches ArrayLinearRegressionOp as p.choice: 0 for uncertainties in Y
// only, 1 for uncertainties in both X and Y.
constexpr const char* kTypes[] = {"Uncert. Y", "Uncert. X & Y"};
#define VX_OUT(y, label) {75, y, false, PinLook::Oval, label, LabelAt::BodyRight, 3}
// Pin 0 at the bottom takes the data; pins 1 to 6 are outputs stacked on the right at x 75, 16
// apart from y -40 to y 40.
constexpr ModulePin kPins[] = {{0, 65, true},           VX_OUT(-40, "Slope"),       VX_OUT(-24, "Intercept"),
                               VX_OUT(-8, "Chi^2"),     VX_OUT(8, "Sigma Slope"),   VX_OUT(24, "Sigma Int."),
                               VX_OUT(40, "Ready")};
#undef VX_OUT
constexpr ModuleText kTexts[] = {{-62, -60, TextAlign::Left, "Linear Regression"},
                                 {-62, -44, TextAlign::Left, nullptr, {ModuleField::Choice}, kTypes, 2}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_LINREGR_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 20, 0, kTypes, 2}};

const ModuleRow kRow = FitRow(ARRAYLINREGR_TYPE, "Array Linear Regression", kPins, 7, {-75, -70, 60, 70}, kTexts, 1, kParams,
                                 FitDialogRow(5927, kControls, FitClampType));

}  // namespace

VX_MODULE_SLOTS(ArrayLinearRegression, kRow)

// Without data the outputs keep the last fit.
void ArrayLinearRegressionPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // With no value on the data pin, no output is touched, so the last fit stays on pins 1 to 6.
  if (GetInputValue(parts, i, 0)) {
    double r[5];
    // r receives the five results in the order of pins 1 to 5: slope, intercept, chi^2, sigma
    // slope and sigma intercept.
    const bool ok = ArrayLinearRegressionOp(p.term[0].value, p.choice, r);
    for (int k = 0; k < 5; ++k) p.term[1 + k].value = ok ? r[k] : NOVALUE;
    // Ready reads 5.0 after a successful fit and 0.0 after a failed one, when the five value pins
    // become NOVALUE.
    p.term[6].value = ok ? 5.0 : 0.0;
  }
  // A report is made on every call, even without data, with the changed flag from OutputsChanged.
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
