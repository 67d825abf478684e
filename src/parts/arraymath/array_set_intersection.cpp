// Array Set Intersection: the elements of B found in A, in B's order.
#include "numeric/set_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/set_pins.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(2013, "Set Intersection", DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Set"}, {0, 5, TextAlign::Centre, "Intersection"}};

// With store set to false, OK leaves the part's settings as they were. Unlike the difference part,
// the op takes no mode: the inputs go straight to ArraySetIntersectionOp.
const ModuleRow kRow = SetPartRow({
    .type = SETINTERSECTION_TYPE,
    .name = "Array Set Intersection",
    .texts = kTexts,
    .textCount = 2,
    .dialog = {.resource = 2013, .store = false},
    .op = {.run = [](Part* parts, int i, const double* in) { return ArraySetIntersectionOp(parts, i, in); }},
});

}  // namespace

VX_MODULE_SLOTS(ArraySetIntersection, kRow)
VX_MODULE_OP_PROPAGATE(ArraySetIntersection, kRow)
