// Matrix Multiply: the matrix product of A (pin 1) and B (pin 2).
#include <iterator>

#include "arrays/matrix_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

// Unlike the inverter's resource, this one uses button ids 11, 13 and 14. The row sets ok, cancel
// and del to these ids, because ModuleDialogHandler compares control ids against them.
XVT_RES_WINDOW(2074, "Matrix Multiply", DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Pin 0 is the output, and pins 1 and 2 sit 16 either side of centre as inputs A and B. Because
// kInputs is {1, 2}, in[0] is A and in[1] is B.
constexpr ModulePin kPins[] = {{0, -30, false}, {-16, 30, true}, {16, 30, true}};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Matrix"}, {0, 5, TextAlign::Centre, "Multiply"}};
constexpr int kInputs[] = {1, 2};

// layoutWritesTerminalCount resets terminalCount to 3 at every layout. Pin 0 receives slot 0's
// array only when both inputs have values and MatrixMultiplyOp returns true; otherwise it receives
// NOVALUE.
const ModuleRow kRow{
    .type = MATRIXMULTIPLY_TYPE,
    .name = "Matrix Multiply",
    .pins = kPins,
    .pinCount = 3,
    .layoutWritesTerminalCount = true,
    .body = {-25, -40, 25, 40},
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fill = FillFrom::ArraySlot0,
    .dialog = {.resource = 2074, .ok = 11, .cancel = 13, .del = 14, .writeSettings = false, .erase = false,
               .store = false, .redraw = false},
    .op = {.inputs = kInputs,
           .inputCount = 2,
           .output = 0,
           .run = [](Part* parts, int i, const double* in) { return MatrixMultiplyOp(parts, i, in); }},
};

}  // namespace

VX_MODULE_SLOTS(MatrixMultiply, kRow)
VX_MODULE_OP_PROPAGATE(MatrixMultiply, kRow)
