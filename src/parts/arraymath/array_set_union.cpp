// Array Set Union: the elements of A, then those of B found nowhere in A.
#include "numeric/set_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/set_pins.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8071, "Set Union", DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Set"}, {0, 5, TextAlign::Centre, "Union"}};

const ModuleRow kRow{
    .type = SETUNION_TYPE,
    .name = "Array Set Union",
    .pins = kSetPins,
    .pinCount = 3,
    .layoutWritesTerminalCount = true,
    .body = {-25, -42, 25, 42},
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ArraySlot0,
    .dialog = {.resource = 8071, .ok = 11, .cancel = 13, .del = 14, .writeSettings = false, .erase = false,
               .store = false, .redraw = false},
    .op = {.inputs = kSetInputs,
           .inputCount = 2,
           .output = 0,
           .run = [](Part* parts, int i, const double* in) { return ArraySetUnionOp(parts, i, in); }},
};

}  // namespace

VX_MODULE_SLOTS(ArraySetUnion, kRow)
VX_MODULE_OP_PROPAGATE(ArraySetUnion, kRow)
