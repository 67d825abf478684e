// Array Digital Spline: a point of a smooth curve through an array's points,
// one further position at each rising edge of Step; Reset goes back to the
// first point.
#include <iterator>

#include "arrays/array_shape.h"
#include "arrays/multi_index.h"
#include "arrays/spline_path.h"
#include "core/propagate.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/spline_common.h"

namespace {

// Indexed by choice, so the default mode 2 shows the "auto" title.
constexpr const char* kTitles[] = {"Array Digital Spline (open)", "Array Digital Spline (closed)",
                                   "Array Digital Spline (auto)"};
// Pins 0 and 1 are Step and Reset, pin 2 the array terminal, pins 3 to 5 three coordinate outputs
// and pin 6 Done.
constexpr ModulePin kPins[] = {
    {-95, -8, true, PinLook::Oval},
    {-95, 8, true, PinLook::Oval},
    {0, 45, true, PinLook::Terminal},
    {95, -24, false, PinLook::Oval},
    {95, -8, false, PinLook::Oval},
    {95, 8, false, PinLook::Oval},
    {95, 24, false, PinLook::Oval, "Done", LabelAt::BodyRight, 3},
};
constexpr ModuleText kTexts[] = {{-77, -37, TextAlign::Left, nullptr, {ModuleField::Choice}, kTitles, 3},
                                 {-77, 34, TextAlign::Left, nullptr, {ModuleField::Choice2}, kSplineTrackings[1], 2},
                                 {-87, -3, TextAlign::Left, "Step"},
                                 {-87, 13, TextAlign::Left, "Reset"}};
// Settings keys with their defaults: mode 2, tracking 0 and tolerance 1.0.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAY_DIGITALSPLINE_MODE", 2},
                                   {{ModuleField::Choice2}, "ARRAY_DIGITALSPLINE_TRACKING", 0},
                                   {{ModuleField::Setting}, "ARRAY_DIGITALSPLINE_TOLERANCE", 1.0, true}};

constexpr ModuleRow kRow = SplineRow({
    .type = ARRAYDIGITALSPLINE_TYPE,
    .name = "Array Digital Spline",
    .pins = kPins,
    .pinCount = 7,
    .body = {-55, -90, 40, 90},
    .texts = kTexts,
    .textCount = static_cast<int>(std::size(kTexts)),
    .fillPin = 3,
    .params = kParams,
    .dialog = {.resource = kDigitalSplineDialog},
    .drawExtra = [](WINDOW win, const Part& p, int, int) { SplineDrawLabels(win, p, p.term[2].value, 3); },
});

}  // namespace

VX_MODULE_SLOTS_BUTTON(ArrayDigitalSpline, kRow, 783)

// The position (`setting2`) moves on by one unit of the tracking (a point,
// or a percent of the curve) at each step, and stops at the curve's end.
void ArrayDigitalSplinePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Read before GetInputValue refreshes term[0], so a step is a level above 2 now that was not
  // above 2 on the last pass.
  const bool wasHigh = p.term[0].value > 2.0;
  // Without an array on pin 2, all four outputs go to NOVALUE and the position is kept.
  if (!GetInputValue(parts, i, 2)) {
    for (int k = 3; k <= 6; ++k) p.term[k].value = NOVALUE;
  } else {
    bool step = GetInputValue(parts, i, 0) && p.term[0].value > 2.0 && !wasHigh;
    // Reset wins over a step in the same pass. The position returns to 0 and the outputs take the
    // first point's values of up to three parameters. Missing parameters, or a failed
    // interpolation, give 0, and Done goes to 0.
    if (GetInputValue(parts, i, 1) && p.term[1].value > 2.0) {
      p.setting2 = 0.0;
      step = false;
      const int params = ArrayParameterCount(p.term[2].value);
      const double origin[3] = {0.0, 0.0, 0.0};
      for (int c = 0; c < 3; ++c) {
        double v = 0.0;
        if (c < params && !ArrayInterpolate(p.term[2].value, origin, 0, c + 1, &v)) v = 0.0;
        p.term[3 + c].value = v;
      }
      p.term[6].value = 0.0;
    }
    if (step) {
      double out[4];
      const double next = p.setting2 + 1.0;
      ArrayDigitalSplineOp(p.term[2].value, next, p.choice, p.choice2, p.setting, out);
      // out[3] caps the position and also becomes the Done output. For example, with out[3] = 4 a
      // next of 5 leaves setting2 at 4, so later steps stay at the end.
      p.setting2 = next < out[3] ? next : out[3];
      for (int k = 0; k < 4; ++k) p.term[3 + k].value = out[k];
    }
  }
  // Reports, and so settles downstream parts, only when an output value changed.
  ModuleReport(win, parts, count, i, OutputsChanged(parts, i));
}
