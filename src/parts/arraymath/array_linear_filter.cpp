// Array Linear Filter: a moving weighted sum over an array, with the
// kernel on its coefficient input or a built-in kernel of a chosen type and
// width.
#include "core/propagate.h"
#include "numeric/linear_filter.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(5187, "Array Linear Filter Settings", Text(10, "Type:"), ListButton(11).W(120), Text(20, "Width:"),
               Edit(21).W(120), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// The number of the kernel built last (type x 1000 + width), kept in the
// record's run-time state only.
constexpr int kLastBuild = 0;
constexpr int kMaxWidth = 16;

constexpr const char* kTypes[] = {"Boxcar", "Triangle", "Cosine", "Gaussian", "Vaskel"};
constexpr ModulePin kPins[] = {{-55, 0, true, PinLook::Oval, "Array", LabelAt::RightOfPin, 3},
                               {0, 40, true},
                               {55, 0, false, PinLook::Oval}};
constexpr ModuleText kTexts[] = {{-40, -19, TextAlign::Left, "Linear Filter"}, {-22, 31, TextAlign::Left, "Coefs."}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_LINEARFILTERA_TYPE", 0},
                                   {{ModuleField::Choice2}, "ARRAY_LINEARFILTERA_WIDTH", 3}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 11, 0, kTypes, 5}, {ModuleCtl::EditInt, 21, 1}};

const ModuleRow kRow{
    .type = LINEARFILTERA_TYPE,
    .name = "Array Linear Filter",
    .pins = kPins,
    .pinCount = 3,
    .body = {-35, -50, 35, 50},
    .marginTop = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .params = kParams,
    .paramCount = 2,
    .dialog = {.resource = 5187, .controls = kControls, .controlCount = 2, .erase = false, .redraw = false},
    .alwaysPlace = true,
};

// A driven input with a value gives it; any other reads 0.0.
bool ReadOrZero(Part* parts, int i, int pin) {
  double v = 0.0;
  const bool present = ReadInputValue(parts, i, pin, &v);
  parts[i].term[pin].value = present ? v : 0.0;
  return present;
}

}  // namespace

VX_MODULE_SLOTS(ArrayLinearFilter, kRow)

// The output is reported only when it changed; a failed filtering gives no
// value rather than the last array made.
void ArrayLinearFilterPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const bool array = ReadOrZero(parts, i, 0);
  const bool kernel = ReadOrZero(parts, i, 1);
  if (p.choice2 > kMaxWidth) p.choice2 = kMaxWidth;
  const double build = p.choice * 1000.0 + p.choice2;
  if (!kernel && p.state[kLastBuild] != build) {
    LinearFilterKernel(p.choice, p.choice2, p.doubles);
    p.state[kLastBuild] = build;
  }
  double unused = 0.0;
  const bool ok = array && ArrayLinearFilterOp(parts, i, p.term[1].value, p.term[0].value, &unused);
  p.term[2].value = ok ? p.arraySlots[0] : NOVALUE;
  const bool changed = OutputChanged(parts, i, 2);
  if (!array) p.term[2].value = 0.0;  // shown so while the array is missing
  ModuleReport(win, parts, count, i, changed);
}
