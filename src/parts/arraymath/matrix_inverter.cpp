// Matrix Inverter: the inverse of a square matrix on its output.
#include <iterator>

#include "numeric/matrix_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

// The dialog row leaves ok, cancel and del at their defaults, so those defaults must match button
// ids 1, 2 and 3 here.
XVT_RES_WINDOW(8225, "Array Inverter", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// Pin 0 is the input and pin 1 the output, as op.inputs {0} and op.output 1 require.
constexpr ModulePin kPins[] = {{0, 30, true}, {0, -30, false}};
constexpr ModuleText kTexts[] = {{-20, -10, TextAlign::Left, "Matrix"}, {-25, 5, TextAlign::Left, "Inverter"}};
constexpr int kInputs[] = {0};

// With settings writing, erase, store and redraw all off, OK changes nothing on the part.
// ModuleOpPropagate reads pin 0 and ignores the in values; when MatrixInverterOp returns true, pin
// 1 takes the array in slot 0, otherwise NOVALUE. ArraySlot0 fill colours the body by that same
// array.
const ModuleRow kRow{
    .type = ARRAYINVERTER_TYPE,
    .name = "Matrix Inverter",
    .pins = kPins,
    .pinCount = 2,
    .inputCount = 1,
    .body = {-25, -30, 25, 30},
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fill = FillFrom::ArraySlot0,
    .dialog = {.resource = 8225, .writeSettings = false, .erase = false, .store = false, .redraw = false},
    .op = {.inputs = kInputs,
           .inputCount = 1,
           .output = 1,
           .run = [](Part* parts, int i, const double*) { return MatrixInverterOp(parts, i, 0); }},
};

}  // namespace

// The propagate slot hands kRow to ModuleOpPropagate.
VX_MODULE_SLOTS(MatrixInverter, kRow)
VX_MODULE_OP_PROPAGATE(MatrixInverter, kRow)
