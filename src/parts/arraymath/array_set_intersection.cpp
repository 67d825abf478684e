// Array Set Intersection: the elements of B found in A, in B's order.
#include "numeric/set_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/set_pins.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2013, "Set Intersection", DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Set"}, {0, 5, TextAlign::Centre, "Intersection"}};

const ModuleRow kRow{
    .type = SETINTERSECTION_TYPE,
    .name = "Array Set Intersection",
    .pins = kSetPins,
    .pinCount = 3,
    .layoutWritesTerminalCount = true,
    .body = {-25, -42, 25, 42},
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ArraySlot0,
    .dialog = {.resource = 2013, .ok = 11, .cancel = 13, .del = 14, .writeSettings = false, .erase = false,
               .store = false, .redraw = false},
    .op = {.inputs = kSetInputs,
           .inputCount = 2,
           .output = 0,
           .run = [](Part* parts, int i, const double* in) { return ArraySetIntersectionOp(parts, i, in); }},
};

}  // namespace

VX_MODULE_SLOTS(ArraySetIntersection, kRow)
VX_MODULE_OP_PROPAGATE(ArraySetIntersection, kRow)
