// Array Integrate: running sums of an array (rectangles or trapezoids), or
// the integral of one parameter over the other.
#include <iterator>

#include "numeric/spline_array_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8026, "Array Integrate", Text(20, "Type:"), ListButton(21).W(120), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// The order sets the Choice index (0 Square, 1 Linear, 2 X vs. Y), and the count 3 given in kTexts
// and kControls must match the three entries here.
constexpr const char* kTypes[] = {"Square", "Linear", "X vs. Y"};
constexpr ModulePin kPins[] = {{0, 35, true}, {0, -35, false}};
// The second text has no fixed string; it shows the kTypes entry chosen by the part's Choice
// field, so the body names the current integration type.
constexpr ModuleText kTexts[] = {{-30, -15, TextAlign::Left, "Integrate"},
                                 {-25, 5, TextAlign::Left, nullptr, {ModuleField::Choice}, kTypes, 3}};
// The Choice field is tied to the ARRAYINTEGRATE_TYPE name, and list control 21 below edits that
// same field (parameter index 0).
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAYINTEGRATE_TYPE", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kTypes, 3}};
// Pin 0, at the bottom of the body, is the only input read; the result goes to pin 1 at the top.
constexpr int kInputs[] = {0};

const ModuleRow kRow{
    .type = ARRAYINTEGRATE_TYPE,
    .name = "Array Integrate",
    .pins = kPins,
    .pinCount = 2,
    .inputCount = 1,
    .body = {-30, -40, 30, 40},
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fill = FillFrom::ArraySlot0,
    .params = kParams,
    .paramCount = 1,
    .dialog = {.resource = 8026, .controls = kControls, .controlCount = 1},
    .op = {.inputs = kInputs,
           .inputCount = 1,
           .output = 1,
           .run = [](Part* parts, int i, const double*) { return ArrayIntegrateOp(parts, i, 0); }},
};

}  // namespace

VX_MODULE_SLOTS(ArrayIntegrate, kRow)
VX_MODULE_OP_PROPAGATE(ArrayIntegrate, kRow)
