// Array Resample: an array sampled on a regular grid (start, count and step
// per dimension, from input pins) with multilinear interpolation.
#include <algorithm>
#include <cstdio>

#include "arrays/arraylist.h"
#include "arrays/subset_resample.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Each dimension uses three pins, so up to 30 counted pins.
constexpr int kMaxDims = 10;

int Dims(const Part& p) { return std::clamp(p.choice, 1, kMaxDims); }

// For example, choice 2 gives 6 counted pins.
int CountedPins(const Part& p) { return 3 * Dims(p); }

void Geometry(const Part& p, ShellGeometry* g) {
  // With choice 2, n is 6 and h is 48. The body spans -68 .. 58, the output pin 0 sits at y -78,
  // the array input pin 1 sits on the bottom at y 58, and the 6 grid pins run in a column from pin
  // 2.
  const int n = 3 * Dims(p), h = 24 * Dims(p);
  g->body = ShellRect(-35, -h - 20, 35, h + 10);
  ShellPin(g, 0, -5, -h - 30);
  ShellPin(g, 1, -5, h + 10);
  ShellColumn(g, 2, n, -45, -5);
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int y) {
  static const char* const kWhat[3] = {"d%d Start", "d%d Count", "d%d Step"};
  char buf[32];
  for (int k = 2; k < g.pins; ++k) {
    // Pin k serves dimension (k - 2) / 3 and field (k - 2) % 3. For example, pin 6 is labelled "d1
    // Count".
    std::snprintf(buf, sizeof buf, kWhat[(k - 2) % 3], (k - 2) / 3);
    ShellText(win, g.pin[k].right + 5, g.pin[k].bottom, buf);
  }
  // The title's height follows the number of dimensions, keeping it at the top of the taller body.
  ShellText(win, x - 28, y - 24 * Dims(parts[i]) - 5, "Resample");
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Dimensions:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .key = "ARRAYRESAMPLE_DIMENSIONS",
     .defaultValue = 1, .count = kMaxDims, .first = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYRESAMPLE_TYPE,
    .name = "Array Resample",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .countFn = CountedPins,
    .geometry = Geometry,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "Array Resample",
    .controls = kControls,
    .controlCount = 2,
};

bool Resample(Part* parts, int i) {
  Part& p = parts[i];
  // A dimension count only a circuit file can hold is refused.
  if (p.choice < 1 || p.choice > kMaxDims) return false;
  double starts[kMaxDims], steps[kMaxDims];
  int counts[kMaxDims];
  for (int j = 0; j < p.choice; ++j) {
    double v[3];
    // A grid pin without an input reads as 0.0, so an unwired count of 0 reaches the operation as
    // 0.
    for (int k = 0; k < 3; ++k) v[k] = ArrayShellInputOr(parts, i, 2 + 3 * j + k, 0.0);
    starts[j] = v[0];
    // Counts are rounded to whole numbers, while starts and steps keep their fractions.
    counts[j] = ShellWhole(v[1]);
    steps[j] = v[2];
    // Grid positions below 0 (a negative step) are refused.
    if (counts[j] >= 1 && starts[j] + (counts[j] - 1) * steps[j] < 0.0) return false;
  }
  // Pin 1 is named as the source array. The per-dimension grid goes over with it.
  return ArrayResampleOp(parts, i, 1, starts, counts, steps);
}

}  // namespace

void ArrayResamplePropagate(WINDOW win, Part* parts, int count, int i) {
  // The input must exist and be an array before any grid pin is read.
  const bool ok = GetInputValue(parts, i, 1) && IsArray(parts[i].term[1].value) && Resample(parts, i);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayResample, kRow)
