// Array Analog Spline: the point of a smooth curve through an array's
// points at the position on its input (or one per position of an array).
#include <cstdio>
#include <iterator>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/spline_path.h"
#include "core/propagate.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/spline_common.h"

namespace {

// The title is picked by choice, the mode. kParams defaults it to 2, the third entry.
constexpr const char* kTitles[] = {"Array Analog Spline (open)", "Array Analog Spline (closed)",
                                   "Array Analog Spline (auto)"};
// Pin 0 on the left is the position input and pin 1 at the bottom is the array input. Pins 2 to 5
// on the right are the four outputs that the propagate step fills, and the last of them is
// labelled "Max. Input".
constexpr ModulePin kPins[] = {
    {-95, 0, true, PinLook::Oval},
    {0, 40, true, PinLook::Terminal},
    {95, -24, false, PinLook::Oval},
    {95, -8, false, PinLook::Oval},
    {95, 8, false, PinLook::Oval},
    {95, 24, false, PinLook::Oval, "Max. Input", LabelAt::BodyRight, 3},
};
// The first text shows the mode title from choice. The second shows the tracking name from
// choice2, taken from kSplineTrackings[1], which has 2 entries.
constexpr ModuleText kTexts[] = {{-77, -32, TextAlign::Left, nullptr, {ModuleField::Choice}, kTitles, 3},
                                 {-77, 21, TextAlign::Left, nullptr, {ModuleField::Choice2}, kSplineTrackings[1], 2}};
// The defaults are mode 2, tracking 0 and tolerance 1.0.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_DOSPLINE_MODE", 2},
                                   {{ModuleField::Choice2}, "ARRAY_DOSPLINE_TRACKING", 0},
                                   {{ModuleField::Setting}, "ARRAY_DOSPLINE_TOLERANCE", 1.0, true}};

// The coordinates' labels and the position input's (dimension 0's label).
void DrawLabels(WINDOW win, const Part& p, int x, int y) {
  // The labels come from whatever the array pin holds. When that is not an array, only
  // SplineDrawLabels runs.
  const double array = p.term[1].value;
  SplineDrawLabels(win, p, array, 2);
  if (!IsArray(array)) return;
  char label[64] = {};
  // If the array gives no label for axis 3, or an empty one, the position input is labelled
  // "index".
  if (!ArrayGetAxisLabel(array, 3, label, sizeof label) || !label[0]) std::snprintf(label, sizeof label, "index");
  ModuleDrawText(win, x - 87, y + 5, TextAlign::Left, label);
}

constexpr ModuleRow kRow = SplineRow({
    .type = ARRAYDOSPLINE_TYPE,
    .name = "Array Analog Spline",
    .pins = kPins,
    .pinCount = 6,
    .body = {-50, -90, 35, 90},
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fillPin = 2,
    .params = kParams,
    .dialog = {.resource = kAnalogSplineDialog},
    .drawExtra = DrawLabels,
});

}  // namespace

VX_MODULE_SLOTS(ArrayAnalogSpline, kRow)

void ArrayAnalogSplinePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // All four outputs start as NOVALUE, so a missing array leaves every output without a value.
  double out[4] = {NOVALUE, NOVALUE, NOVALUE, NOVALUE};
  if (GetInputValue(parts, i, 1)) {
    // When the position pin has no value, 0.0 is written into it, so the spline is read at
    // position 0.
    if (!GetInputValue(parts, i, 0)) p.term[0].value = 0.0;
    ArrayAnalogSplineOp(parts, i, p.term[1].value, p.term[0].value, p.choice, p.choice2, p.setting, out);
  }
  // out[0..3] go to pins 2 to 5 in order, including the NOVALUE defaults.
  for (int k = 0; k < 4; ++k) p.term[2 + k].value = out[k];
  // The part reports on the strength of whether any output pin changed.
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
