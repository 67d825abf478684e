// Array Find Index: the positions of every element of one parameter that
// passes a comparison with one or two inputs. Also the texts the search
// parts share (parameter label, comparison rows).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/find_ops.h"
#include "arrays/segment_histogram.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

// Dialog items for the comparison list, in FindModes order; the 14 entries are written out by
// hand, so they must follow FIND_MODE_COUNT.
const char* const SearchModeTexts[FIND_MODE_COUNT] = {
    FindModes[0].text,  FindModes[1].text,  FindModes[2].text,  FindModes[3].text, FindModes[4].text,
    FindModes[5].text,  FindModes[6].text,  FindModes[7].text,  FindModes[8].text, FindModes[9].text,
    FindModes[10].text, FindModes[11].text, FindModes[12].text, FindModes[13].text};

// Uses the array's own label for the parameter when there is one and it is not empty; otherwise
// fallback is formatted with the index, so "Parameter %d" with param 2 gives "Parameter 2".
void SearchParameterText(double array, int param, const char* fallback, char* buf, int size) {
  if (!ArrayGetParameterLabel(array, param, buf, size) || !buf[0]) std::snprintf(buf, size, fallback, param);
}

// Draws three rows 16 units apart: the first symbol, the connector and the second symbol. mode is
// first clamped to 0..last. Modes at FIND_MODE_COUNT or above draw "n/a" rows around "Empty" (mode
// 14) or "Not empty".
void SearchModeLines(WINDOW win, int mode, int last, int x, int y, const char* label) {
  mode = std::clamp(mode, 0, last);
  const char* line[3];
  if (mode < FIND_MODE_COUNT) {
    line[0] = FindModes[mode].symbol;
    line[1] = FindModes[mode].connector;
    line[2] = FindModes[mode].secondSymbol;
  } else {
    line[0] = "n/a";
    line[1] = mode == 14 ? "Empty" : "Not empty";
    line[2] = "n/a";
  }
  for (int k = 0; k < 3; ++k) {
    char buf[64];
    // The label goes only after the symbol rows (0 and 2), and never after a row starting with
    // 'n', which covers the "n/a" rows.
    if (label && (k == 0 || k == 2) && line[k][0] != 'n') std::snprintf(buf, sizeof buf, "%s %s", line[k], label);
    else std::snprintf(buf, sizeof buf, "%s", line[k]);
    ShellText(win, x, y + 16 * k, buf);
  }
}

namespace {

// Pins 0 and 1 are the comparison inputs A and B, pin 2 is the searched array, and pin 3 is the
// result; pins 2 and 3 are array pins.
constexpr PNT kPins[] = {ShellCorner(-100, -21), ShellCorner(-100, 11), ShellCorner(-5, 30), ShellCorner(-5, -55)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const Part& p = parts[i];
  ShellText(win, g.body.left + 13, y - 27, "Array Find Index");
  const double array = p.term[2].value;
  uint16_t params = 0, dims = 0;
  uint32_t s0 = 0, s1 = 0, s2 = 0;
  // Without a readable shape, only the title is drawn.
  if (!ArrayGetShape3(array, &params, &dims, &s0, &s1, &s2)) return;
  char label[64];
  SearchParameterText(array, p.choice, "Parameter %d", label, sizeof label);
  const int x = g.body.left + 3, base = g.pin[0].bottom;
  // choice is the parameter index; an index outside the array's parameter count draws two "n/a"
  // rows instead of the comparison.
  if (p.choice >= 0 && p.choice < params) {
    SearchModeLines(win, p.choice2, FIND_MODE_COUNT - 1, x, base, label);
  } else {
    ShellText(win, x, base, "n/a");
    ShellText(win, x, base + 32, "n/a");
  }
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 40, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 41, .field = ShellField::Choice, .key = "ARRAY_FINDINDEX_PARAM", .count = 32},
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Comparison Mode:"},
    {.kind = ShellCtlKind::List, .id = 51, .field = ShellField::Choice2, .key = "ARRAY_FINDINDEX_MODE",
     .items = SearchModeTexts, .count = FIND_MODE_COUNT, .width = 320},
};

const ArrayShellRow kRow = {
    .type = ARRAYFINDINDEX_TYPE,
    .name = "Array Find Index",
    .fixedPins = 4,
    .fixedInputs = 0b0111,
    .body = ShellRect(-90, -45, 90, 30),
    .pinCorners = kPins,
    .arrayPins = 0b1100,
    .texts = Texts,
    .resource = 5637,
    .title = "Array Find Index Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 4,
};

}  // namespace

void ArrayFindIndexPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  bool ok = GetInputValue(parts, i, 2) && GetInputValue(parts, i, 0);
  if (ok) {
    // Input B is optional here; the next lines decide whether its absence is allowed.
    const bool haveB = GetInputValue(parts, i, 1) != 0;
    // A mode whose second symbol is "n/a" compares with one operand only, so it does not need B.
    const bool single = p.choice2 >= 0 && p.choice2 < FIND_MODE_COUNT &&
                        std::strcmp(FindModes[p.choice2].secondSymbol, "n/a") == 0;
    // B is required only when the mode is in range and takes two operands; out-of-range modes go
    // on to the op without B.
    ok = (haveB || single || p.choice2 < 0 || p.choice2 >= FIND_MODE_COUNT) &&
         ArrayFindIndexOp(parts, i, p.term[2].value, p.choice, p.choice2, p.term[0].value, p.term[1].value);
  }
  // The result is reported on pin 3.
  ArrayShellFinish(win, parts, count, i, 3, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayFindIndex, kRow)
