// Array Set Difference: the elements found in only one of A (pin 1) and B
// (pin 2): both ways, only in A, or only in B.
#include <iterator>

#include "numeric/set_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/arraymath/set_pins.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8072, "Set Difference", ListButton(20).W(180), DefButton(11, "OK"), Button(13, "Cancel"),
               Button(14, "Delete"));

namespace {

constexpr const char* kModes[] = {"Symmetric Difference", "Items only in A", "Items only in B"};
constexpr const char* kSymmetric[] = {"Symmetric"};
// The signs over the inputs: the kept side "+", the cancelling side "-".
constexpr const char* kPlusA[] = {"", "+"};
constexpr const char* kMinusB[] = {"", "-"};
constexpr const char* kMinusA[] = {"", "", "-"};
constexpr const char* kPlusB[] = {"", "", "+"};
constexpr ModuleFieldRef kMode{ModuleField::Choice};
constexpr ModuleText kTexts[] = {
    {0, -9, TextAlign::Centre, "Set"},           {0, 5, TextAlign::Centre, "Difference"},
    {0, 21, TextAlign::Centre, nullptr, kMode, kSymmetric, 1},
    {-19, 20, TextAlign::Left, nullptr, kMode, kPlusA, 2},  {15, 20, TextAlign::Left, nullptr, kMode, kMinusB, 2},
    {-17, 20, TextAlign::Left, nullptr, kMode, kMinusA, 3}, {13, 20, TextAlign::Left, nullptr, kMode, kPlusB, 3},
};
constexpr ModuleParam kParams[] = {{kMode, nullptr, 0.0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 20, 0, kModes, 3}};

const ModuleRow kRow = SetPartRow({
    .type = SETDIFFERENCE_TYPE,
    .name = "Array Set Difference",
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .params = kParams,
    .paramCount = 1,
    .dialog = {.resource = 8072, .controls = kControls, .controlCount = 1},
    .op = {.run = [](Part* parts, int i, const double* in) {
      return ArraySetDifferenceOp(parts, i, in, parts[i].choice);
    }},
});

}  // namespace

VX_MODULE_SLOTS(ArraySetDifference, kRow)
VX_MODULE_OP_PROPAGATE(ArraySetDifference, kRow)
