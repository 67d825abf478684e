// Array Polynomial: a power series in X, or a polynomial in the two
// parameters of an X array.
#include "numeric/fit_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/series_common.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(5627, "Array Polynomial Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr ModuleText kTexts[] = {{-47, -22, TextAlign::Left, "Array Polynomial"},
                                 {0, 20, TextAlign::Centre, "Poly In"}};

// OK changes nothing.
const ModuleRow kRow = SeriesRow(ARRAYPOLYNOMIAL_TYPE, "Array Polynomial", kTexts, 2, nullptr, 0,
                                 {.resource = 5627, .store = false, .redraw = false});

}  // namespace

VX_MODULE_SLOTS(ArrayPolynomial, kRow)

void ArrayPolynomialPropagate(WINDOW win, Part* parts, int count, int i) {
  SeriesPropagate(win, parts, count, i, ArrayPolynomialOp);
}
