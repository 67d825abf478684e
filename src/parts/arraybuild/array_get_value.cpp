// Array Get Value: values read out of an array at positions, clipped,
// rounded, interpolated or probed around an ellipse, and whether one came
// out.
#include <algorithm>
#include <cstdio>

#include "arrays/arraylist.h"
#include "arrays/multi_index.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

// Pin 0 is the position, pin 1 the array, pin 2 the value read and pin 3 Ready.
constexpr PNT kPins[] = {ShellCorner(-100, -10), ShellCorner(-5, 25), ShellCorner(90, -10), ShellCorner(90, 6)};

// kModes (dialog) and kDrawn (on the part) list the same five modes in choice order 0 to 4.
const char* const kModes[] = {"Clip the Input", "Round the Input", "Interpolate", "Probe Rides Above",
                              "Probe Rides Below"};
const char* const kDrawn[] = {"(clip)", "(round)", "(interpolate)", "(probe above)", "(probe below)"};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int y) {
  const Part& p = parts[i];
  ShellText(win, g.body.left + 13, y - 22, "Array Get Value");
  const double array = p.term[1].value;
  if (IsArray(array)) {
    ShellText(win, g.body.left + 3, g.pin[0].bottom, "Position");
    char label[64];
    // A parameter index outside the array's parameter count is shown as "n/a".
    if (p.choice2 < 0 || p.choice2 >= ArrayParameterCount(array)) std::snprintf(label, sizeof label, "n/a");
    else SearchParameterText(array, p.choice2, "Parameter %d", label, sizeof label);
    ShellTextEndingAt(win, g.body.right - 3, g.pin[2].bottom, label);
  }
  ShellTextEndingAt(win, g.body.right - 3, g.pin[3].bottom, "Ready");
  // A choice outside 0..4 draws no mode text.
  if (p.choice >= 0 && p.choice < 5) ShellText(win, g.body.left + 3, g.pin[3].bottom, kDrawn[p.choice]);
}

// These are positions in kControls, and so indices into values[] and reals[], not control ids: 3
// is the mode list, 5 and 7 are the radius edits.
constexpr int kModeControl = 3, kXRadius = 5, kYRadius = 7;

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Parameter:"},
    {.kind = ShellCtlKind::List, .id = 40, .field = ShellField::Choice2, .key = "ARRAY_GETVALUE_PARAMETER", .count = 32},
    {.kind = ShellCtlKind::Text, .id = 50, .text = "Mode:"},
    {.kind = ShellCtlKind::List, .id = 51, .field = ShellField::Choice, .key = "ARRAY_GETVALUE_MODE", .items = kModes,
     .count = 5, .width = 160},
    {.kind = ShellCtlKind::Text, .id = 60, .text = "Probe X Radius:"},
    {.kind = ShellCtlKind::RealEdit, .id = 61, .field = ShellField::Setting, .key = "ARRAY_GETVALUE_X_RADIUS",
     .realDefault = 1.0},
    {.kind = ShellCtlKind::Text, .id = 70, .text = "Probe Y Radius:"},
    {.kind = ShellCtlKind::RealEdit, .id = 71, .field = ShellField::Setting2, .key = "ARRAY_GETVALUE_Y_RADIUS",
     .realDefault = 1.0},
};

// The radii count only for the probes: shown then, emptied and shut else.
void Refresh(WINDOW dlg, const int32_t values[]) {
  const ShellDialogValues* v = ShellDialogOf(dlg);
  // Modes 3 and 4 are the two probe modes.
  const bool probe = values[kModeControl] == 3 || values[kModeControl] == 4;
  const int ids[2] = {61, 71};
  const int controls[2] = {kXRadius, kYRadius};
  for (int k = 0; k < 2; ++k) {
    WINDOW edit = xvt_win_get_ctl(dlg, ids[k]);
    if (!edit) continue;
    // Left empty for the other modes, so the edits are blanked; for probes, "%g" shows a radius of
    // 1.0 as "1".
    char buf[32] = "";
    if (probe && v) std::snprintf(buf, sizeof buf, "%g", v->reals[controls[k]]);
    xvt_vobj_set_title(edit, buf);
    xvt_vobj_set_enabled(edit, probe);
  }
}

const ArrayShellRow kRow = {
    .type = ARRAYGETVALUE_TYPE,
    .name = "Array Get Value",
    .fixedPins = 4,
    .fixedInputs = 0b0011,
    .body = ShellRect(-90, -40, 90, 25),
    .pinCorners = kPins,
    .arrayPins = 0b0010,
    .fill = ShellFill::PinValue,
    .fillPin = 2,
    .texts = Texts,
    .resource = 5227,
    .title = "Array Get Value Settings",
    .keys = true,
    .controls = kControls,
    .controlCount = 8,
    .dialogRefresh = Refresh,
};

}  // namespace

void ArrayGetValuePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Pin values are saved so the report can compare old and new values.
  double before[MAX_TERMINALS];
  CopyTerminalValues(p, before, MAX_TERMINALS);
  double out = NOVALUE;
  const bool ok = GetInputValue(parts, i, 1) && GetInputValue(parts, i, 0) &&
                  ArrayGetValueOp(parts, i, p.term[1].value, p.term[0].value, p.choice, p.choice2, p.setting, p.setting2, &out);
  // Any failure forces NOVALUE, whatever the op left in out.
  if (!ok) out = NOVALUE;
  else if (IsArray(p.term[0].value)) out = p.arraySlots[0];
  p.term[2].value = out;
  // Ready is 5.0 whenever a value came out, otherwise 0.0.
  p.term[3].value = out == NOVALUE ? 0.0 : 5.0;
  ArrayShellReport(win, parts, count, i, -1, before);
}

VX_ARRAY_SHELL_SLOTS(ArrayGetValue, kRow)
