// Array Histogram: counts of the data per interval, the intervals given by
// a width or by an array of limits.
#include "arrays/segment_histogram.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2654, "Array Histogram", DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr ModulePin kPins[] = {{0, -30, false},
                               {-45, 0, true, PinLook::Oval, "range(s)", LabelAt::RightOfPin, 4},
                               {0, 30, true}};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Histogram"}};
// The data first: the ranges are read only when there are data.
constexpr int kInputs[] = {2, 1};

const ModuleRow kRow{
    .type = ARRAYHISTOGRAM_TYPE,
    .name = "Array Histogram",
    .pins = kPins,
    .pinCount = 3,
    .inputCount = 1,
    .layoutWritesTerminalCount = true,
    .body = {-25, -40, 25, 40},
    .marginLeft = 11,
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::ArraySlot0,
    // OK only draws the part again.
    .dialog = {.resource = 2654, .ok = 11, .cancel = 13, .del = 14, .writeSettings = false, .erase = false,
               .store = false},
    .op = {.inputs = kInputs,
           .inputCount = 2,
           .output = 0,
           .stopAtMissing = true,
           .run = [](Part* parts, int i, const double* in) { return ArrayHistogramOp(parts, i, in[0], in[1]); }},
};

}  // namespace

VX_MODULE_SLOTS(ArrayHistogram, kRow)
VX_MODULE_OP_PROPAGATE(ArrayHistogram, kRow)
