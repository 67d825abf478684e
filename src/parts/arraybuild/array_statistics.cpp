// Array Statistics: one statistic of one parameter over all elements, and
// whether it has a value.
#include <algorithm>
#include <cstdio>

#include "arrays/array_shape.h"
#include "arrays/array_stats.h"
#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, 25), ShellCorner(70, -13), ShellCorner(70, 3)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const Part& p = parts[i];
  // The statistic name is drawn only when choice indexes one of the STAT_CODE_COUNT names.
  if (p.choice >= 0 && p.choice < STAT_CODE_COUNT) ShellText(win, g.body.left + 8, y - 22, ArrayStatisticNames[p.choice]);
  const double array = p.term[0].value;
  if (IsArray(array)) {
    char label[64];
    // A parameter index outside the input array's parameter count shows "n/a" instead of asking
    // for a parameter the array lacks.
    if (p.choice2 < 0 || p.choice2 >= ArrayParameterCount(array)) std::snprintf(label, sizeof label, "n/a");
    else SearchParameterText(array, p.choice2, "parameter %d", label, sizeof label);
    ShellTextEndingAt(win, g.body.right - 3, g.pin[1].bottom, label);
  }
  ShellTextEndingAt(win, g.body.right - 3, g.pin[2].bottom, "Ready");
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Statistic:"},
    {.kind = ShellCtlKind::List, .id = 20, .field = ShellField::Choice, .key = "ARRAY_STATISTICS_TYPE",
     .items = ArrayStatisticNames, .count = STAT_CODE_COUNT, .width = 160},
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 40, .field = ShellField::Choice2, .key = "ARRAY_STATISTICS_DATA_SET",
     .defaultValue = 1, .count = 32},
};

const ArrayShellRow kRow = {
    .type = ARRAYSTATISTICS_TYPE,
    .name = "Array Statistics",
    .fixedPins = 3,
    .fixedInputs = 0b001,
    .body = ShellRect(-70, -40, 70, 25),
    .pinCorners = kPins,
    .arrayPins = 0b001,
    .fill = ShellFill::PinValue,
    .fillPin = 1,
    .texts = Texts,
    .resource = 5207,
    .title = "Array Statistics Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 4,
};

}  // namespace

void ArrayStatisticsPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  double before[MAX_TERMINALS];
  // The snapshot of every terminal lets ArrayShellReport compare old and new values after the
  // outputs are rewritten.
  CopyTerminalValues(p, before, MAX_TERMINALS);
  double result = NOVALUE;
  // An unconnected input and a failed statistic both end as NOVALUE; ArrayStatistic is called only
  // when pin 0 has a value.
  if (!GetInputValue(parts, i, 0) || !ArrayStatistic(p.term[0].value, p.choice, p.choice2, &result)) result = NOVALUE;
  p.term[1].value = result;
  // Pin 2 reads 5.0 when a statistic was found and 0.0 when the result is NOVALUE.
  p.term[2].value = result == NOVALUE ? 0.0 : 5.0;
  // The -1 and the snapshot go to the shared reporter, which works from the saved values.
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayStatistics, kRow)
