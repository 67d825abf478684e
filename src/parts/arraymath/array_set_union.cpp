// Array Set Union: the elements of A, then those of B found nowhere in A.
#include "numeric/set_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/set_pins.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8071, "Set Union", DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Set"}, {0, 5, TextAlign::Centre, "Union"}};

const ModuleRow kRow = SetPartRow({
    .type = SETUNION_TYPE,
    .name = "Array Set Union",
    .texts = kTexts,
    .textCount = 2,
    .dialog = {.resource = 8071, .store = false},
    .op = {.run = [](Part* parts, int i, const double* in) { return ArraySetUnionOp(parts, i, in); }},
});

}  // namespace

VX_MODULE_SLOTS(ArraySetUnion, kRow)
VX_MODULE_OP_PROPAGATE(ArraySetUnion, kRow)
