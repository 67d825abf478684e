// Array Parameter Joiner: the parameters of 2 to 16 arrays made the
// parameters of one array, element by element ("Use") or over every
// combination of their elements ("Combine").
#include <algorithm>
#include <cstdio>

#include "arrays/parameter_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

// Clamps the stored input count so that 0 becomes 2 and 20 becomes 16. This keeps the pin row
// inside what the 16-slot values buffer in Propagate can read.
int Inputs(const Part& p) { return std::clamp(p.inputCount, 2, 16); }

void Geometry(const Part& p, ShellGeometry* g) {
  const int n = Inputs(p);
  // The body grows 32 units per input. With n = 3 it spans -58 .. 58. Pin 0, the output, sits at y
  // -35 above the body, and the n inputs run in a row along the bottom edge at y 25 from pin 1 on.
  g->body = ShellRect(-16 * n - 10, -25, 16 * n + 10, 25);
  ShellPin(g, 0, -5, -35);
  ShellRow(g, 1, n, 25);
}

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  static const char* const kModes[4] = {"Use First", "Use All", "Combine First", "Combine All"};
  const Part& p = parts[i];
  const int top = g.body.top;
  // The part counts as wide with 3 or more input pins. Narrow parts split the title over two
  // lines, push the mode text down to top + 44, and skip the pin numbers.
  const bool wide = g.pins - 1 >= 3;
  if (wide) {
    ShellTextCentred(win, x, top + 16, "Parameter Joiner");
  } else {
    ShellTextCentred(win, x, top + 16, "Parameter");
    ShellTextCentred(win, x, top + 30, "Joiner");
  }
  // A parameter choice only a circuit file can hold shows no mode.
  if (p.choice == 0 || p.choice == 1)
    ShellTextCentred(win, x, top + (wide ? 30 : 44), kModes[(p.choice2 ? 2 : 0) + p.choice]);
  if (!wide) return;
  char buf[16];
  // Each input pin is labelled with its index counted from 0, so pin 1 shows "0".
  for (int k = 1; k < g.pins; ++k) {
    std::snprintf(buf, sizeof buf, "%d", k - 1);
    ShellTextCentred(win, (g.pin[k].left + g.pin[k].right) / 2, top + 44, buf);
  }
}

// The inputs list has 15 entries starting at 2, which gives 2 .. 16 and matches the clamp in
// Inputs. The two radio buttons write 0 or 1 into choice.
const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 16, .text = "Inputs:"},
    {.kind = ShellCtlKind::List, .id = 17, .field = ShellField::Inputs, .key = "ARRAYJOINER_INPUTS",
     .defaultValue = 2, .count = 15, .first = 2},
    {.kind = ShellCtlKind::Check, .id = 30, .text = "All combinations", .field = ShellField::Choice2,
     .key = "ARRAYJOINER_ALLCOMB"},
    {.kind = ShellCtlKind::Radio, .id = 21, .text = "Use first parameter in each input", .field = ShellField::Choice,
     .key = "ARRAYJOINER_MODE", .radioValue = 0},
    {.kind = ShellCtlKind::Radio, .id = 20, .text = "Use all parameters in each input", .field = ShellField::Choice,
     .key = "ARRAYJOINER_MODE", .radioValue = 1},
};

const ArrayShellRow kRow = {
    .type = ARRAYJOINER_TYPE,
    .name = "Array Parameter Joiner",
    .fixedPins = 1,
    .fixedInputs = 0,
    .countField = ShellField::Inputs,
    .geometry = Geometry,
    .arrayPins = ~uint64_t{0},
    .texts = Texts,
    .title = "Array Joiner",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 5,
    .pinHookMin = 2,
};

}  // namespace

void ArrayParameterJoinerPropagate(WINDOW win, Part* parts, int count, int i) {
  // The count comes from the terminals the part really has, clamped so the loop can never pass
  // values[16].
  const int n = std::clamp(parts[i].terminalCount - 1, 0, 16);
  double values[16];
  // all is true only when ArrayShellReadPins succeeds for pins 1 .. n and there is at least one
  // input.
  const bool all = ArrayShellReadPins(parts, i, 1, n, values) && n > 0;
  const bool every = parts[i].choice == 1;
  // choice2 of 0 selects the element-by-element join. Any other value selects the join over
  // combinations. choice 1 asks both joins to use every parameter.
  const bool ok = all && (parts[i].choice2 == 0 ? ArrayParameterJoinerOp(parts, i, values, n, every)
                                                : ArrayParameterJoinerOp2(parts, i, values, n, every));
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayParameterJoiner, kRow)
VX_ARRAY_SHELL_PIN_HOOK(ArrayParameterJoinerSetPinCount, kRow)
