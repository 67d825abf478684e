// Array Polynomial: a power series in X, or a polynomial in the two
// parameters of an X array.
#include <iterator>

#include "numeric/fit_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/series_common.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(5627, "Array Polynomial Settings", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr ModuleText kTexts[] = {{-47, -22, TextAlign::Left, "Array Polynomial"},
                                 {0, 20, TextAlign::Centre, "Poly In"}};

const ModuleRow kRow{
    .type = ARRAYPOLYNOMIAL_TYPE,
    .name = "Array Polynomial",
    .pins = kSeriesPins,
    .pinCount = 3,
    .body = {-40, -60, 25, 60},
    .marginTop = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .dialog = {.resource = 5627, .deleteAlways = true, .writeSettings = false, .erase = false, .store = false,
               .redraw = false},
    .alwaysPlace = true,
};

}  // namespace

VX_MODULE_SLOTS(ArrayPolynomial, kRow)

void ArrayPolynomialPropagate(WINDOW win, Part* parts, int count, int i) {
  SeriesPropagate(win, parts, count, i, ArrayPolynomialOp);
}
