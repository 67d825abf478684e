// Array Subset: a block cut out of an array (a start and a size or end per
// dimension), or the union of several ranges of a list.
#include <algorithm>
#include <cstdio>

#include "arrays/arraylist.h"
#include "arrays/subset_resample.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Upper bound for both the dimension count and the range count; it sizes the per-pair arrays in
// Subset.
constexpr int kMaxPairs = 15;

// Clamps the Dimensions choice to 1..15, so a stored 0 still gives one pair.
int Dims(const Part& p) { return std::clamp(p.choice, 1, kMaxPairs); }
int Ranges(const Part& p) { return std::clamp<int>(p.shorts[0], 1, kMaxPairs); }
// Range mode is on only when more than one range is set; with one range the dimension count
// decides the pairs.
bool RangeMode(const Part& p) { return Ranges(p) > 1; }
int Pairs(const Part& p) { return RangeMode(p) ? Ranges(p) : Dims(p); }
// Two pins per pair, a start and a size or end. For example shorts[0] = 3 gives 3 pairs and 6
// counted pins, whatever the dimension choice.
int CountedPins(const Part& p) { return 2 * Pairs(p); }

void Geometry(const Part& p, ShellGeometry* g) {
  const int m = 2 * Pairs(p);
  // The body grows 16 units per counted pin; with m = 6 it spans -68 to 58.
  g->body = ShellRect(-35, -8 * m - 20, 35, 8 * m + 10);
  ShellPin(g, 0, -5, -8 * m - 30);
  ShellPin(g, 1, -5, 8 * m + 10);
  // The counted pins form one column from pin 2 onwards, so pin 2 + 2k is the start of pair k and
  // pin 3 + 2k its size or end.
  ShellColumn(g, 2, m, -45, -5);
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int y) {
  const Part& p = parts[i];
  // Labels get an "r" prefix in range mode, "d" when there is more than one dimension, and none
  // for a single dimension.
  const char* prefix = RangeMode(p) ? "r" : Dims(p) > 1 ? "d" : "";
  char buf[32];
  for (int k = 2; k < g.pins; ++k) {
    const int pair = (k - 2) / 2;
    // Even offsets from pin 2 are starts and odd offsets are sizes or ends; for k = 5, (5 - 2) / 2
    // gives pair 1 and the odd remainder picks the second label.
    if ((k - 2) % 2 == 0) std::snprintf(buf, sizeof buf, p.choice2 == 1 ? "%s%d Start (F)" : "%s%d Start (I)", prefix, pair);
    else std::snprintf(buf, sizeof buf, p.direction == 1 ? "%s%d End" : "%s%d Size", prefix, pair);
    ShellText(win, g.pin[k].right + 5, g.pin[k].bottom, buf);
  }
  ShellText(win, x - 28, y - 16 * Pairs(p) - 5, "SubSet");
}

const char* const kStartModes[] = {"Integer", "Float"};
const char* const kEndModes[] = {"Size", "End"};
const char* const kOutputs[] = {"Include each range"};

// Control positions of the Dimensions and Ranges lists in the table below.
constexpr int kDimsControl = 1, kRangesControl = 3;

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Dimensions:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .key = "ARRAYSUBSET_DIMENSIONS",
     .defaultValue = 1, .count = kMaxPairs, .first = 1},
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Ranges:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Short0, .key = "ARRAYSUBSET_RANGES",
     .defaultValue = 1, .count = kMaxPairs, .first = 1},
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Start Mode:"},
    {.kind = ShellCtlKind::List, .id = 31, .field = ShellField::Choice2, .key = "ARRAYSUBSET_STARTMODE",
     .items = kStartModes, .count = 2},
    {.kind = ShellCtlKind::Text, .id = 40, .text = "End Mode:"},
    {.kind = ShellCtlKind::List, .id = 41, .field = ShellField::Direction, .key = "ARRAYSUBSET_ENDMODE",
     .items = kEndModes, .count = 2},
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Output:"},
    {.kind = ShellCtlKind::List, .id = 51, .field = ShellField::Short1, .key = "ARRAYSUBSET_OUTPUT",
     .items = kOutputs, .count = 1, .width = 150},
};

// Dimensions and ranges exclude each other: each list is open only while
// the other is 1.
void Refresh(WINDOW dlg, const int32_t values[]) {
  // values is indexed by control position, so these checks read the Ranges and Dimensions lists; a
  // list stays enabled only while the other one is at 1.
  if (WINDOW w = xvt_win_get_ctl(dlg, 11)) xvt_vobj_set_enabled(w, values[kRangesControl] == 1);
  if (WINDOW w = xvt_win_get_ctl(dlg, 21)) xvt_vobj_set_enabled(w, values[kDimsControl] == 1);
}

const ArrayShellRow kRow = {
    .type = ARRAYSUBSET_TYPE,
    .name = "Array Subset",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .countFn = CountedPins,
    .geometry = Geometry,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Array SubSet",
    .controls = kControls,
    .controlCount = 10,
    .dialogRefresh = Refresh,
};

bool Subset(Part* parts, int i) {
  Part& p = parts[i];
  const int c = Pairs(p);
  double starts[kMaxPairs];
  int sizes[kMaxPairs];
  for (int k = 0; k < c; ++k) {
    // An unconnected start or size reads as 0.0.
    const double start = ArrayShellInputOr(parts, i, 2 + 2 * k, 0.0);
    const double second = ArrayShellInputOr(parts, i, 3 + 2 * k, 0.0);
    starts[k] = start;
    // The end is inclusive.
    sizes[k] = p.direction == 1 ? ShellWhole(second) + 1 - std::max(ShellWhole(start), 0) : ShellWhole(second);
  }
  // Range mode passes every pair to the union operation; otherwise each pair is one dimension of
  // the block.
  return RangeMode(p) ? ArraySubsetOp2(parts, i, 1, starts, sizes) : ArraySubsetOp(parts, i, 1, starts, sizes);
}

}  // namespace

void ArraySubsetPropagate(WINDOW win, Part* parts, int count, int i) {
  // Short-circuiting keeps Subset from running unless pin 1 has a value and that value is an
  // array.
  const bool ok = GetInputValue(parts, i, 1) && IsArray(parts[i].term[1].value) && Subset(parts, i);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArraySubset, kRow)
