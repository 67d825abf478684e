// String Builder: texts put together one character at a time from logic
// edges (Load appends, Next moves to the next cell, Clear empties all).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/string_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/string_parts.h"

namespace {

// Pin 0 is the array output above; pins 1 to 4 down the left are Character, Load, Next and Clear,
// in line with the labels Texts draws.
constexpr PNT kPins[] = {ShellCorner(-5, -60), ShellCorner(-60, -29), ShellCorner(-60, -13), ShellCorner(-60, 3),
                         ShellCorner(-60, 19)};

// The cell position is stored in the first bytes of typeArea through memcpy; StringBuilderPosition
// reads it back the same way.
void SetPosition(Part& p, int position) { std::memcpy(p.typeArea, &position, sizeof position); }

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry&, int x, int y) {
  const Part& p = parts[i];
  char next[40];
  // Shows the current cell against the cell count from the Size setting.
  std::snprintf(next, sizeof next, "Next %d/%d", StringBuilderPosition(p), p.choice2);
  ShellText(win, x - 43, y - 34, "String Builder");
  ShellText(win, x - 43, y - 19, "Character");
  ShellText(win, x - 43, y - 3, "Load");
  ShellText(win, x - 43, y + 13, next);
  ShellText(win, x - 43, y + 29, "Clear");
  // The low byte of choice is the type code; its long name is drawn only for a text code.
  const char code = static_cast<char>(p.choice & 0xFF);
  if (ArrayIsTextCode(code)) ShellText(win, x - 43, y + 45, ArrayTypeTable[ArrayTypeIndex(code)].longName);
}

const char* const kTypes[] = {"Text 16", "Text 32", "Text 64", "Text 128", "Text 256", "Text 512", "Text 1024",
                              "Text 2048"};
// Parallel to kTypes; the default 'z' selects the last entry, "Text 2048".
const int kCodes[] = {'s', 't', 'u', 'v', 'w', 'x', 'y', 'z'};

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Create array of type:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .key = "STRINGBUILDER_TYPE",
     .defaultValue = 'z', .items = kTypes, .values = kCodes, .count = 8},
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Create array of size:"},
    {.kind = ShellCtlKind::Edit, .id = 21, .field = ShellField::Choice2, .key = "STRINGBUILDER_SIZE",
     .defaultValue = 100},
};

const ArrayShellRow kRow = {
    .type = STRINGBUILDER_TYPE,
    .name = "String Builder",
    .fixedPins = 5,
    .fixedInputs = 0b11110,
    .body = ShellRect(-50, -50, 50, 50),
    .pinCorners = kPins,
    .arrayPins = 0b1,
    .texts = Texts,
    .title = "String Builder",
    .controls = kControls,
    .controlCount = 4,
    .initFields = [](Part& p) { SetPosition(p, 0); },
};

// Logic-high threshold for the Load, Next and Clear edges.
constexpr double kHigh = 2.0;

// NaN is never below the threshold, so it never starts an edge.
bool Rises(double before, double now) { return before < kHigh && now >= kHigh; }

void Redraw(WINDOW win, const Part& p) {
  // With no window there is nothing to invalidate.
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

}  // namespace

int StringBuilderPosition(const Part& p) {
  int position = 0;
  std::memcpy(&position, p.typeArea, sizeof position);
  return position;
}

void StringBuilderPropagate(WINDOW win, Part* parts, int count, int i) {
  double before[MAX_TERMINALS];
  CopyTerminalValues(parts[i], before);
  // Pin values from before this update, used to detect rising edges on Load, Next and Clear.
  const double load0 = before[2], next0 = before[3], clear0 = before[4];
  double in[4];
  // Pins 1 to 4 are read into in[0..3]; all is false if any of them has no value.
  const bool all = ArrayShellReadPins(parts, i, 1, 4, in);
  Part& p = parts[i];
  // Any missing input clears the output and rewinds to cell 0, but leaves the stored array as it
  // is.
  if (!all) {
    p.term[0].value = NOVALUE;
    SetPosition(p, 0);
    Redraw(win, p);
  } else if (in[3] >= kHigh || std::isnan(in[3])) {
    // While Clear is high, Load and Next are ignored.
    if (!(clear0 >= kHigh || std::isnan(clear0))) {
      ArrayClear(p.arraySlots[0]);
      p.term[0].value = NOVALUE;
      SetPosition(p, 0);
      Redraw(win, p);
    }
  } else {
    const int cells = p.choice2;
    int position = StringBuilderPosition(p);
    // A cell count lowered in the dialog: start again at the first cell.
    if (position >= cells || position < 0) position = 0;
    if (Rises(load0, in[1])) {
      // The character is the truncated value modulo 256: 321.7 gives 65, and -1 gives 255 after
      // masking. Non-finite values give 0.
      const double v = std::trunc(in[0]);
      const char c = static_cast<char>(
          static_cast<unsigned char>(std::isfinite(v) ? static_cast<long long>(std::fmod(v, 256.0)) & 0xFF : 0));
      const char code = static_cast<char>(p.choice & 0xFF);
      // An array of another shape starts again with every cell empty.
      int t = -1;
      // A stored array that is not one parameter by one dimension of exactly the set number of
      // cells and the chosen type is cleared before loading.
      if (ArrayFind(p.arraySlots[0], &t) &&
          (ArrayParameterCountAt(t) != 1 || ArrayDimensionCountAt(t) != 1 || ArrayElementCountAt(t) != cells ||
           ArrayTypeCodeAt(t, 0) != code))
        ArrayClear(p.arraySlots[0]);
      // The output pin takes the array only when the character was stored.
      if (StringBuilderOp(parts, i, code, cells, position, c))
        p.term[0].value = p.arraySlots[0];
    }
    // Load is handled before Next, so rising edges on both write at the old cell and then advance;
    // for example with 3 cells, 2 wraps to 0.
    if (Rises(next0, in[2])) {
      position = position + 1 >= cells ? 0 : position + 1;
      Redraw(win, p);
    }
    // The position is written back every time, so a rewind caused by a lowered cell count is kept.
    SetPosition(p, position);
  }
  // Output pin 0 and the pre-update snapshot go to the shared reporter.
  ArrayShellReport(win, parts, count, i, 0, before);
}

VX_ARRAY_SHELL_SLOTS(StringBuilder, kRow)
