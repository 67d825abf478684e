// Array Format: a number, or every cell of an array, printed with a field
// width and a number of decimals into text cells.
#include <cstdio>

#include "arrays/arraylist.h"
#include "arrays/format_text.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, -33), ShellCorner(-45, -6)};

void Texts(WINDOW win, Part*, int, const ShellGeometry& g, int x, int) {
  ShellTextCentred(win, x, g.body.top + 16, "Format");
}

constexpr int kDecimalsControl = 3, kZeroFillId = 30;

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 15, .text = "Field Width:"},
    {.kind = ShellCtlKind::Edit, .id = 16, .field = ShellField::Choice, .key = "ARRAYFORMAT_WIDTH", .defaultValue = 8},
    {.kind = ShellCtlKind::Text, .id = 22, .text = "Decimal Places:"},
    {.kind = ShellCtlKind::Edit, .id = 23, .field = ShellField::Choice2, .key = "ARRAYFORMAT_DECIMALS",
     .defaultValue = 2},
    {.kind = ShellCtlKind::Check, .id = kZeroFillId, .text = "Fill with zeros", .field = ShellField::Stabilizer,
     .key = "ARRAYFORMAT_ZEROFILL"},
};

// Zero fill counts only for whole numbers: with decimals the box is shut
// (the flag itself is kept).
void Refresh(WINDOW dlg, const int32_t values[]) {
  WINDOW box = xvt_win_get_ctl(dlg, kZeroFillId);
  if (!box) return;
  const bool whole = values[kDecimalsControl] < 1;
  xvt_ctl_set_checked(box, whole && values[kDecimalsControl + 1] != 0);
  xvt_vobj_set_enabled(box, whole);
}

const ArrayShellRow kRow = {
    .type = ARRAYFORMAT_TYPE,
    .name = "Array Format",
    .fixedPins = 2,
    .fixedInputs = 0b10,
    .body = ShellRect(-35, -23, 35, 18),
    .pinCorners = kPins,
    .arrayPins = 0b01,
    .fill = ShellFill::PinValue,
    .fillPin = 0,
    .texts = Texts,
    .resource = 2924,
    .title = "Array Format",
    .okId = 12,
    .cancelId = 13,
    .deleteId = 14,
    .controls = kControls,
    .controlCount = 5,
    .dialogRefresh = Refresh,
};

}  // namespace

void ArrayFormatPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const int width = p.choice, decimals = p.choice2;
  // A width or decimals no format takes: the output stays as it was.
  if (width > 100 || decimals >= width) return;
  bool ok = GetInputValue(parts, i, 1) != 0;
  if (ok) {
    char format[32];
    ArrayFormatPattern(width, decimals, p.stabilizer != 0, format, sizeof format);
    const double in = p.term[1].value;
    if (IsArray(in)) {
      ok = ArrayFormatOp(parts, i, format, in, decimals);
    } else {
      // Room for every width up to 100 and every double in full (a Text 512
      // cell holds 511 characters).
      char text[512];
      ArrayFormatNumber(format, in, decimals, text, sizeof text);
      ok = ArrayFromFormatText(parts, i, text);
    }
  }
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayFormat, kRow)
