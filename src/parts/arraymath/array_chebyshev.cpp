// Array Chebyshev: a Chebyshev series, its derivative or its integral
// evaluated at X (a number or an array of positions).
#include "numeric/fit_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/series_common.h"
#include "toolkit/xvt_res.h"

// The Mode list is control 20, which kControls fills. OK, Cancel and Delete are buttons 1, 2 and
// 3.
XVT_RES_WINDOW(5607, "Array Chebyshev Settings", Text(10, "Mode:"), ListButton(20).W(120), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr const char* kModes[] = {"Normal", "Derivative", "Integral"};
constexpr ModuleText kTexts[] = {{-47, -22, TextAlign::Left, "Array Chebyshev"},
                                 {-22, -5, TextAlign::Left, nullptr, {ModuleField::Choice}, kModes, 3},
                                 {0, 20, TextAlign::Centre, "Coef In"}};
// The mode lives in choice, defaults to 0 ("Normal") and has no settings key.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0}};
// List control 20 shows the three kModes names, so its selection index is the stored mode.
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 20, 0, kModes, 3}};

// SeriesRow supplies the layout shared with the other series parts. Only the texts, the parameter
// and the dialog are given here.
const ModuleRow kRow = SeriesRow(ARRAYCHEBYSHEV_TYPE, "Array Chebyshev", kTexts, 3, kParams, 1,
                                 {.resource = 5607, .controls = kControls, .controlCount = 1});

}  // namespace

VX_MODULE_SLOTS(ArrayChebyshev, kRow)

void ArrayChebyshevPropagate(WINDOW win, Part* parts, int count, int i) {
  // SeriesPropagate hands over the coefficient array and the position X. The lambda adds the mode
  // from choice (0 normal, 1 derivative, 2 integral, in the kModes order) before ArrayChebyshevOp
  // writes the result through y.
  SeriesPropagate(win, parts, count, i, [](Part* parts, int i, double coef, double x, double* y) {
    return ArrayChebyshevOp(parts, i, coef, x, parts[i].choice, y);
  });
}
