// Array Differentiate: differences between neighbouring cells.
#include "numeric/spline_array_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

// Dialog 8046 has only OK, Cancel and Delete; the row below says it writes no settings and neither
// erases, stores nor redraws.
XVT_RES_WINDOW(8046, "Array Differentiate", DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// Input pin 0 at the bottom, output pin 1 at the top.
constexpr ModulePin kPins[] = {{0, 35, true}, {0, -35, false}};
constexpr ModuleText kTexts[] = {{-52, -15, TextAlign::Left, "Differentiate"}};
constexpr int kInputs[] = {0};

// The op runs ArrayDifferentiateOp on input 0 and puts its result on output pin 1. The part's
// colour comes from the array on pin 1.
const ModuleRow kRow{
    .type = ARRAYDIFFERENT_TYPE,
    .name = "Array Differentiate",
    .pins = kPins,
    .pinCount = 2,
    .inputCount = 1,
    .body = {-30, -60, 30, 60},
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::ArrayOfPin,
    .fillPin = 1,
    .dialog = {.resource = 8046, .writeSettings = false, .erase = false, .store = false, .redraw = false},
    .op = {.inputs = kInputs,
           .inputCount = 1,
           .output = 1,
           .run = [](Part* parts, int i, const double*) { return ArrayDifferentiateOp(parts, i, 0); }},
};

}  // namespace

// The macros generate the part's standard slots and its propagate routine from kRow.
VX_MODULE_SLOTS(ArrayDifferentiate, kRow)
VX_MODULE_OP_PROPAGATE(ArrayDifferentiate, kRow)
