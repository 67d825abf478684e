// Array Simplex: the minimum of a function the circuit computes, searched by
// the downhill simplex method one function value per rising Clock edge.
#include <algorithm>

#include "arrays/arraylist.h"
#include "arrays/reorder_ops.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "numeric/simplex.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pins 0–5 form the left column, 16 px apart from -32 to 48. Pins 6 and 7 sit at the right. With
// fixedInputs 0b00111111, 0–5 are inputs and 6–7 outputs.
constexpr PNT kPins[] = {ShellCorner(-65, -32), ShellCorner(-65, -16), ShellCorner(-65, 0), ShellCorner(-65, 16),
                         ShellCorner(-65, 32),  ShellCorner(-65, 48),  ShellCorner(55, 32), ShellCorner(55, 48)};
// Indexed by pin number: the first six are drawn right of their pin, the last two ending 4 px left
// of theirs.
const char* const kLabels[] = {"Function", "Tolerance", "Parameters", "Deltas", "Clock", "Reset", "Parameters", "Done"};

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Array Simplex");
  for (int k = 0; k < 6; ++k) ShellText(win, g.pin[k].right + 4, g.pin[k].bottom, kLabels[k]);
  for (int k = 6; k < 8; ++k) ShellTextEndingAt(win, g.pin[k].left - 4, g.pin[k].bottom, kLabels[k]);
}

// The starting point shown on the Parameters output.
void ShowStart(Part* parts, int i) {
  Part& p = parts[i];
  // Copies the Parameters input (pin 2) into array slot 1 and shows that slot's id, or 0.0 when
  // the copy fails.
  p.term[6].value = ArrayCopyInputToSlot(parts, i, 2, 1) && IsArray(p.arraySlots[1]) ? p.arraySlots[1] : 0.0;
}

void Restart(Part* parts, int i) {
  // Used as the reset hook and on a rising Reset edge. The start is shown again only if Parameters
  // has a value.
  ArraySimplexReset(&parts[i]);
  if (GetInputValue(parts, i, 2)) ShowStart(parts, i);
}

void Init(Part& p) {
  SimplexState(p) = 0;
  SimplexVertex(p) = -1;
}

// No arrayPins, so every pin is a plain oval. The body always uses fixedColor, and the dialog uses
// resource 8213.
const ArrayShellRow kRow = {
    .type = ARRAYSIMPLEX_TYPE,
    .name = "Array Simplex ",
    .fixedPins = 8,
    .fixedInputs = 0b00111111,
    .body = ShellRect(-55, -63, 55, 73),
    .pinCorners = kPins,
    .fill = ShellFill::Fixed,
    .fixedColor = 0x00DD55FF,
    .texts = Texts,
    .resource = 8213,
    .title = "Array Simplex Solver",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .initFields = Init,
    .resetInit = Restart,
};

}  // namespace

void ArraySimplexPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Previous Clock and Reset levels, taken before the inputs are read again.
  const bool clockWas = p.term[4].value > 2.0, resetWas = p.term[5].value > 2.0;
  bool all = true;
  // &= does not short-circuit, so pins 1–4 are all read even after one without a value.
  for (int pin = 1; pin <= 4; ++pin) all &= GetInputValue(parts, i, pin) != 0;
  if (!GetInputValue(parts, i, 0)) p.term[0].value = NOVALUE;
  if (!GetInputValue(parts, i, 5)) p.term[5].value = NOVALUE;
  // Without Tolerance, Parameters, Deltas and Clock nothing is reported. A missing Function or
  // Reset does not block.
  if (!all) return;
  if (!resetWas && p.term[5].value > 2.0) Restart(parts, i);
  int t = -1;
  // Nothing shown yet (a circuit read from a file): the start first.
  if (!ArrayFind(p.arraySlots[1], &t)) ShowStart(parts, i);
  // If slot 1's array reports more than one parameter count, the part stops here without
  // reporting.
  if (ArrayFind(p.arraySlots[1], &t) && ArrayParameterCountAt(t) > 1) return;
  // Not a rising Clock edge: only a stopped workspace (neither running nor paused) shows the start
  // again. With no window, ws is null and it returns.
  if (!(!clockWas && p.term[4].value > 2.0)) {
    const Workspace* ws = win ? PartWorkspaceOf(win) : nullptr;
    if (!ws || ws->running || ws->paused) return;
    // Stopped: the starting point is offered for evaluation.
    ShowStart(parts, i);
  } else {
    // Pins 2 and 3 (Parameters, Deltas) are passed as pin numbers along with the function value.
    ArraySimplexStep(parts, i, p.term[0].value, 2, 3);
    if (IsArray(p.arraySlots[1])) p.term[6].value = p.arraySlots[1];
  }
  // No before/after comparison here, so every shown start or step is propagated.
  p.hasValue = 1;
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

VX_ARRAY_SHELL_SLOTS(ArraySimplex, kRow)
