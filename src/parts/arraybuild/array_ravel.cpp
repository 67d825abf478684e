// Array Ravel: an array poured into a new shape, stretched to a new length,
// or cut into runs of valid values.
#include "arrays/shuffle_ravel.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_shell.h"
#include "parts/arraybuild/arraybuild_parts.h"

namespace {

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int x, int) {
  const int mode = parts[i].choice;
  ShellTextCentred(win, x, g.body.top + 16, "Ravel");
  // The label beside pin 1 follows the mode. The two valid-group modes take a group count, and
  // every other mode takes a range or shape.
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom,
            mode == RAVEL_VALID_GROUP ? "group" : mode == RAVEL_VALID_GROUPS ? "groups" : "range(s)");
  // Only modes 0 .. 4 name an entry of RavelModeNames, the same five the dialog list offers. Any
  // other stored mode draws no name.
  if (mode >= 0 && mode < 5) ShellTextCentred(win, x, g.body.bottom - 6, RavelModeNames[mode]);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Mode:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice, .key = "ARRAY_RAVEL_MODE",
     .items = RavelModeNames, .count = 5, .width = 130},
};

// Pins 1 and 2 are inputs. Pin 2 takes the array, pin 1 takes a plain number, and pin 0 is the
// array output.
const ArrayShellRow kRow = {
    .type = ARRAYRAVEL_TYPE,
    .name = "Array Ravel",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -25, 40, 25),
    .pinCorners = kShellOutLeftBelow,
    .arrayPins = 0b101,
    .texts = Texts,
    .title = "Array Ravel",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 2,
};

}  // namespace

void ArrayRavelPropagate(WINDOW win, Part* parts, int count, int i) {
  // The array pin is listed first, then the number pin.
  static const int kIn[] = {2, 1};
  ArrayShellPropagate(win, parts, count, i, kIn, 2, 0, [](Part* ps, int k) {
    const Part& p = ps[k];
    // A mode outside 0 .. 4 fails before the operation is called.
    return p.choice >= 0 && p.choice < 5 && ArrayRavelOp(ps, k, p.term[2].value, p.term[1].value, p.choice);
  });
}

VX_ARRAY_SHELL_SLOTS(ArrayRavel, kRow)
