// Array Constant: an array typed as text in the dialog ("[1,2,3]" or any
// text), made again whenever the sources are evaluated.
#include <cstring>

#include "arrays/arraylist.h"
#include "arrays/format_text.h"
#include "core/propagate.h"
#include "parts/arraybuild/array_search_parts.h"
#include "support/terminals.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, -35)};

void Texts(WINDOW win, Part* parts, int i, const ShellGeometry& g, int, int) {
  const Part& p = parts[i];
  ShellText(win, g.body.left + 8, g.body.top + 14, "Array Constant");
  const int n = FitTextLength(win, 125, p.text2);
  if (n > 0) xvt_dwin_draw_text(win, g.body.left + 8, g.body.top + 32, p.text2, n);
}

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Text:"},
    {.kind = ShellCtlKind::TextEdit, .id = 21, .field = ShellField::Text2},
};

// A new text: the old array goes at once, the next evaluation makes the new.
void Changed(WINDOW, Part* parts, int i) { ArrayFreePartArrays(parts, i); }

const ArrayShellRow kRow = {
    .type = ARRAYCONSTANT_TYPE,
    .name = "",
    .fixedPins = 1,
    .body = ShellRect(-70, -25, 70, 25),
    .pinCorners = kPins,
    .arrayPins = 0b1,
    .fill = ShellFill::PinArray,
    .fillPin = 0,
    .texts = Texts,
    .resource = 3981,
    .title = "Array Constant Settings",
    .okId = 10,
    .cancelId = 11,
    .deleteId = 12,
    .keys = true,
    .controls = kControls,
    .controlCount = 2,
    .afterOk = Changed,
    .source = true,
};

}  // namespace

void ArrayConstantPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  p.text2[sizeof p.text2 - 1] = '\0';
  const bool ok = ArrayFromFormatText(parts, i, p.text2);
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(ArrayConstant, kRow)
