// Array Find Match: the positions of the cells exactly equal to a number or
// a text, the first or all of them.
#include <cstdio>

#include "core/propagate.h"
#include "numeric/transpose_ops.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pin 0 is the value to match, pin 1 is the searched array, and pin 2 is the result.
constexpr PNT kPins[] = {ShellCorner(-95, -5), ShellCorner(-5, 20), ShellCorner(-5, -30)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const Part& p = parts[i];
  ShellText(win, g.body.left + 10, y - 4, "Array Find Match");
  char buf[64];
  // choice2 0 draws "Report First", 1 draws "Report All", and any other value draws no mode text.
  std::snprintf(buf, sizeof buf, "Param %d, %s", p.choice,
                p.choice2 == 0 ? "Report First" : p.choice2 == 1 ? "Report All" : "");
  ShellText(win, g.body.left + 10, y + 13, buf);
}

// Both radio buttons share one key and write their radioValue (0 or 1) into choice2.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Match Parameter:"},
    {.kind = ShellCtlKind::List, .id = 52, .field = ShellField::Choice, .key = "ARRAY_FINDMATCH_PARAMETER",
     .count = 32},
    {.kind = ShellCtlKind::Text, .id = 70, .text = "Output:"},
    {.kind = ShellCtlKind::Radio, .id = 71, .text = "Report first match", .field = ShellField::Choice2,
     .key = "ARRAY_FINDMATCH_REPORTMODE", .radioValue = 0},
    {.kind = ShellCtlKind::Radio, .id = 72, .text = "Report all matches", .field = ShellField::Choice2,
     .key = "ARRAY_FINDMATCH_REPORTMODE", .radioValue = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYFINDMATCH_TYPE,
    .name = "Array Find Match",
    .fixedPins = 3,
    .fixedInputs = 0b011,
    .body = ShellRect(-85, -20, 85, 20),
    .pinCorners = kPins,
    .arrayPins = 0b110,
    .texts = Texts,
    .resource = 5639,
    .title = "Array Find Match Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 5,
};

}  // namespace

void ArrayFindMatchPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const bool ok = GetInputValue(parts, i, 1) && GetInputValue(parts, i, 0) &&
                  ArrayFindMatchOp(parts, i, p.term[1].value, p.choice, p.choice2 == 1 ? 1 : 0, p.term[0].value);
  // The result goes out on pin 2.
  ArrayShellFinish(win, parts, count, i, 2, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayFindMatch, kRow)
