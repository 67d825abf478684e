// Array Outer Product: every cell of A combined with every cell of B by
// product, sum, difference or quotient.
#include <iterator>

#include "arrays/synthesizer.h"
#include "core/propagate.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/logic/part_common.h"
#include "toolkit/xvt_res.h"

// OK, Cancel and Delete use ids 12, 13 and 14, as kRow.dialog names them. List 21 is the operation
// choice.
XVT_RES_WINDOW(8873, "Array Outer Product", Text(20, "Mode:"), ListButton(21).W(120), DefButton(12, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Both tables are indexed by the Choice parameter and keep the same order. kSigns is drawn in the
// body, and kModes fills the dialog list.
constexpr const char* kSigns[] = {"A*B", "A+B", "A-B", "A/B"};
constexpr const char* kModes[] = {"Product", "Sum", "Difference", "Quotient"};
// Pins 0 and 1 are inputs A and B. Pin 2 is the output above the body.
constexpr ModulePin kPins[] = {{-40, -3, true, PinLook::Terminal, "A", LabelAt::RightOfPin},
                               {-40, 13, true, PinLook::Terminal, "B", LabelAt::RightOfPin},
                               {0, -36, false}};
constexpr ModuleText kTexts[] = {{0, -15, TextAlign::Centre, nullptr, {ModuleField::Choice}, kSigns, 4},
                                 {-6, 8, TextAlign::Left, "Outer"}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0.0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kModes, 4}};

// A changed operation shows at once.
void PropagateNow(WINDOW win, int i) {
  // Propagating after OK applies a changed operation without waiting for an input to change.
  // Without a workspace, nothing happens.
  if (Workspace* ws = PartWorkspaceOf(win)) ArrayOuterProductPropagate(win, ws->parts, ws->partCount, i);
}

const ModuleRow kRow{
    .type = OUTERPRODUCT_TYPE,
    .name = "Array Outer Product",
    .pins = kPins,
    .pinCount = 3,
    .inputCount = 2,
    .body = {-31, -35, 26, 35},
    .marginTop = 11,
    .marginBottom = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fill = FillFrom::ArraySlot0,
    .params = kParams,
    .paramCount = 1,
    .dialog = {.resource = 8873, .ok = 12, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 1,
               .deleteAlways = true, .writeSettings = false, .erase = false, .redraw = false,
               .afterOk = PropagateNow},
};

}  // namespace

VX_MODULE_SLOTS(ArrayOuterProduct, kRow)

// An operand without a value keeps its pin's last reading. The output is
// reported only when the result changed.
void ArrayOuterProductPropagate(WINDOW win, Part* parts, int count, int i) {
  double ab[2] = {NOVALUE, NOVALUE};
  bool both = true;
  for (int pin = 0; pin < 2; ++pin) {
    if (ReadInputValue(parts, i, pin, &ab[pin])) parts[i].term[pin].value = ab[pin];
    else both = false;
  }
  // The operation runs only when both inputs have values. Otherwise the output is NOVALUE and
  // arraySlots[0] is not read.
  const bool ok = both && ArrayOuterProductOp(parts, i, ab);
  parts[i].term[2].value = ok ? parts[i].arraySlots[0] : NOVALUE;
  ModuleReport(win, parts, count, i, OutputChanged(parts, i, 2));
}
