// Array Segmenter: the runs of elements whose parameter meets a condition,
// each on an output of its own, with short gaps bridged and short runs
// dropped on request.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arrays/arraylist.h"
#include "arrays/segment_histogram.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"
#include "support/settings.h"

namespace {

// The hundreds of choice hold the number of output pins. These pins are numbered from 4 upward, so
// 16 outputs use pins 4 to 19.
constexpr int kMaxOutputs = 16;

// choice packs the output count in the hundreds and the condition mode in the rest. For example,
// 305 gives 3 outputs and mode 5. The count is clamped, so 0 becomes 1 and 2000 becomes 16.
int Outputs(const Part& p) { return std::clamp(p.choice / 100, 1, kMaxOutputs); }
int Mode(const Part& p) { return p.choice % 100; }

// Inputs a and b sit on the left, the array below and the Segments count on the right. The outputs
// form a row 16 px apart, centred above the body. With n = 3 their lefts are -21, -5 and 11.
void Geometry(const Part& p, ShellGeometry* g) {
  const int n = Outputs(p);
  g->body = ShellRect(-90, -65, 90, 50);
  ShellPin(g, 0, -100, -13);
  ShellPin(g, 1, -100, 19);
  ShellPin(g, 2, -5, 50);
  ShellPin(g, 3, 90, -5);
  for (int k = 0; k < n; ++k) ShellPin(g, 4 + k, -8 * (n - 1) + 16 * k - 5, -75);
}

// The parameter label and the condition lines need the array on pin 2. Without one, only the title
// is drawn.
void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const Part& p = parts[i];
  ShellText(win, g.body.left + 13, y - 30, "Array Segmenter ");
  const double array = p.term[2].value;
  if (!IsArray(array)) return;
  char label[64];
  // choice2 is the parameter index picked in list 40. The array's own label for that index is
  // shown when it has one.
  SearchParameterText(array, p.choice2, "parameter %d", label, sizeof label);
  ShellText(win, g.body.left + 18, y - 14, label);
  SearchModeLines(win, Mode(p), SEGMENT_CONDITION_COUNT - 1, g.body.left + 3, y - 3, nullptr);
  ShellTextEndingAt(win, g.body.right - 3, g.pin[3].bottom, "Segments");
  // Output k is labelled k-4, 16 px under the pin's bottom edge, which puts the label inside the
  // body.
  for (int k = 4; k < g.pins; ++k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d", k - 4);
    ShellTextCentred(win, (g.pin[k].left + g.pin[k].right) / 2, g.pin[k].bottom + 16, buf);
  }
}

// Indexes of the controls whose values the hooks pack.
constexpr int kOutputs = 3, kMode = 4, kLengthBox = 5, kLength = 6, kGapBox = 7, kGap = 8;

// The position of each entry fixes the index used by the constants above. kOutputs is entry 3
// (list 51), and because its first is 1, index 0 stands for 1 output.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 40, .field = ShellField::Choice2, .key = "ARRAY_SEGMENTER_PARAMETER", .count = 32},
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Outputs:"},
    {.kind = ShellCtlKind::List, .id = 51, .key = "ARRAY_SEGMENTER_OUTPUTS", .count = kMaxOutputs, .first = 1},
    {.kind = ShellCtlKind::List, .id = 60, .key = "ARRAY_SEGMENTER_MODE", .items = SegmentConditionNames,
     .count = SEGMENT_CONDITION_COUNT, .width = 320},
    {.kind = ShellCtlKind::Check, .id = 70, .text = "Ignore segments less than:"},
    {.kind = ShellCtlKind::Edit, .id = 71},
    {.kind = ShellCtlKind::Check, .id = 80, .text = "Ignore gaps less than:"},
    {.kind = ShellCtlKind::Edit, .id = 81},
};

// A box opens checked only when the stored length is above 1. A stored 0 or 1 opens unchecked and
// still shows its number.
void Load(const Part& p, ShellDialogValues& v) {
  v.values[kOutputs] = Outputs(p);
  v.values[kMode] = Mode(p);
  v.values[kLengthBox] = p.setting2 > 1;
  v.values[kLength] = ShellWhole(p.setting2);
  v.values[kGapBox] = p.setting > 1;
  v.values[kGap] = ShellWhole(p.setting);
}

// The output count is clamped again and the mode is packed unchecked. An unchecked box stores 0
// whatever its edit field holds.
void Store(Part& p, const ShellDialogValues& v) {
  p.choice = std::clamp(v.values[kOutputs], 1, kMaxOutputs) * 100 + v.values[kMode];
  p.setting = v.values[kGapBox] ? v.values[kGap] : 0.0;
  p.setting2 = v.values[kLengthBox] ? v.values[kLength] : 0.0;
}

// Runs after the shell has applied the control defaults, so it overrides choice with the saved
// output count and mode and clears both limits.
void Init(Part& p) {
  p.choice = std::clamp(SettingsGetInt("ARRAY_SEGMENTER_OUTPUTS", 1), 1, kMaxOutputs) * 100 +
             SettingsGetInt("ARRAY_SEGMENTER_MODE", 0);
  p.setting = 0.0;
  p.setting2 = 0.0;
}

// Pins 0 to 2 are inputs (bits 0b0111) and pin 3 is an output. The counted pins are outputs
// because countedInputs is false. The body colour comes from pin 2's value.
const ArrayShellRow kRow = {
    .type = ARRAYSEGMENTER_TYPE,
    .name = "Array Segmenter",
    .fixedPins = 4,
    .fixedInputs = 0b0111,
    .countFn = Outputs,
    .countedInputs = false,
    .geometry = Geometry,
    .arrayPins = 0b0100,
    .fill = ShellFill::PinValue,
    .fillPin = 2,
    .texts = Texts,
    .resource = 5337,
    .title = "Array Segmenter Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 9,
    .dialogLoad = Load,
    .dialogStore = Store,
    .initFields = Init,
};

}  // namespace

// The old terminal values are kept so that ArrayShellReport can tell when an output has taken a
// new array.
void ArraySegmenterPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  const bool haveArray = GetInputValue(parts, i, 2) != 0;
  const bool haveA = GetInputValue(parts, i, 0) != 0;
  const bool haveB = GetInputValue(parts, i, 1) != 0;
  // An unconnected bound reads as 0.0.
  const double a = haveA ? p.term[0].value : 0.0, b = haveB ? p.term[1].value : 0.0;
  const int mode = Mode(p), outputs = Outputs(p);
  int found = 0;
  // Modes from 14 up need neither bound. Lower modes need at least one connected bound and always
  // need the array.
  const bool ok = haveArray && (mode >= 14 || haveA || haveB) &&
                  ArraySegmenterOp(parts, i, p.term[2].value, mode, a, b, p.choice2, outputs, ShellWhole(p.setting),
                                   ShellWhole(p.setting2), &found);
  // The Segments pin holds the number of runs found, or 0 when the operation did not run or
  // failed.
  p.term[3].value = ok ? found : 0.0;
  // Output k gets array slot k only if k is below the number found and the slot holds an array.
  // Otherwise it gets NOVALUE. For example, 2 runs on 4 outputs leave outputs 2 and 3 empty.
  for (int k = 0; k < outputs && 4 + k < MAX_TERMINALS; ++k)
    p.term[4 + k].value = ok && k < found && IsArray(p.arraySlots[k]) ? p.arraySlots[k] : NOVALUE;
  // An out of -1 makes the report check every output pin.
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArraySegmenter, kRow)
