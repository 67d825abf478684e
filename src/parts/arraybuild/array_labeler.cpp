// Array Labeler: a copy of the input with parameter and dimension labels
// typed in its dialog or taken from two text arrays. The name text holds the
// typed parameter labels and the second text the dimension labels.
#include <cstdio>

#include "core/propagate.h"
#include "numeric/label_ops.h"
#include "parts/arraybuild/array_search_parts.h"
#include "support/array_label_edit.h"

namespace {

// Pin 0 is the labelled copy, pins 1 and 2 are the optional parameter and dimension label arrays,
// and pin 3 is the source array.
constexpr PNT kPins[] = {ShellCorner(-5, -45), ShellCorner(-70, -13), ShellCorner(-70, 3), ShellCorner(-5, 25)};

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Labeler");
  ShellText(win, g.pin[1].right + 4, g.pin[1].bottom, "Parameter Label(s)");
  ShellText(win, g.pin[2].right + 4, g.pin[2].bottom, "Dimension Label(s)");
}

constexpr int kLabelsId = 20;

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Button, .id = kLabelsId, .text = "Labels..."},
};

// The Labels button edits copies of the dialog's two texts; the results are written back into v
// only when EditArrayLabelsDialog2 reports success, so a cancelled edit changes nothing.
void Press(WINDOW, int id, ShellDialogValues& v) {
  if (id != kLabelsId) return;
  char params[PART_TEXT_SIZE], dims[PART_TEXT_SIZE];
  std::snprintf(params, sizeof params, "%s", v.name);
  std::snprintf(dims, sizeof dims, "%s", v.text);
  if (!EditArrayLabelsDialog2(16, 16, params, dims, PART_TEXT_SIZE)) return;
  std::snprintf(v.name, sizeof v.name, "%s", params);
  std::snprintf(v.text, sizeof v.text, "%s", dims);
}

// The parameter labels go to p.name and the dimension labels to p.text2; snprintf cuts each one to
// the size of its field.
void Store(Part& p, const ShellDialogValues& v) {
  std::snprintf(p.name, sizeof p.name, "%s", v.name);
  std::snprintf(p.text2, sizeof p.text2, "%s", v.text);
}

const ArrayShellRow kRow = {
    .type = ARRAYLABELER_TYPE,
    .name = "Label",
    .fixedPins = 4,
    .fixedInputs = 0b1110,
    .body = ShellRect(-60, -35, 60, 25),
    .pinCorners = kPins,
    .arrayPins = 0b1001,
    .texts = Texts,
    .resource = 2694,
    .title = "Array Labeler",
    .okId = 11,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 1,
    .dialogStore = Store,
    .press = Press,
    .initFields = [](Part& p) { std::snprintf(p.text2, sizeof p.text2, "Label"); },
    .nameLabel = false,
};

}  // namespace

void ArrayLabelerPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Only the source array on pin 3 is required; the label arrays on pins 1 and 2 may be missing.
  bool ok = GetInputValue(parts, i, 3) != 0;
  if (ok) {
    // A label pin without a value is set to NOVALUE before the op reads it.
    for (int pin = 1; pin <= 2; ++pin)
      if (!GetInputValue(parts, i, pin)) p.term[pin].value = NOVALUE;
    // Both the label arrays and the typed labels (p.name, p.text2) reach the op.
    ok = ArrayLabelerOp(parts, i, p.term[3].value, p.term[1].value, p.term[2].value, p.name, p.text2);
  }
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayLabeler, kRow)
