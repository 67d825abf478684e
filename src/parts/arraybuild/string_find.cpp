// String Find: where (or whether) one find text occurs in every text of a
// text array, or the indexes of the texts holding it.
#include <cstdio>

#include "arrays/string_ops.h"
#include "core/propagate.h"
#include "parts/arraybuild/string_parts.h"

namespace {

constexpr PNT kPins[] = {ShellCorner(-5, -46), ShellCorner(-5, 26), ShellCorner(-50, -5)};

void Texts(WINDOW win, Part*, int, const ShellGeometry&, int x, int y) {
  ShellText(win, x - 35, y + 5, "String");
  ShellText(win, x - 33, y - 21, "String Find");
}

const char* const kSearch[] = {"Substring From Beginning", "Substring From End", "Starts With", "Ends With",
                               "Full Match"};
const char* const kOutput[] = {"Start Position", "End Position", "True/False", "Index in Array"};

// Indexes into kControls of the search list and the skip field.
constexpr int kSearchControl = 1, kSkipControl = 3;
constexpr int kSkipId = 31;

const ShellControl kControls[] = {
    {.kind = ShellCtlKind::Text, .id = 10, .text = "Search:"},
    {.kind = ShellCtlKind::List, .id = 11, .field = ShellField::Choice, .items = kSearch, .count = 5, .width = 200},
    {.kind = ShellCtlKind::Text, .id = 30, .text = "Skip First:"},
    {.kind = ShellCtlKind::Edit, .id = kSkipId, .field = ShellField::Short0},
    {.kind = ShellCtlKind::Text, .id = 20, .text = "Output:"},
    {.kind = ShellCtlKind::List, .id = 21, .field = ShellField::Choice2, .items = kOutput, .count = 4, .width = 200},
};

// The skip count counts only for the two substring searches.
void Refresh(WINDOW dlg, const int32_t values[]) {
  WINDOW skip = xvt_win_get_ctl(dlg, kSkipId);
  if (!skip) return;
  const bool substring = values[kSearchControl] == STRING_FIND_FROM_BEGINNING ||
                         values[kSearchControl] == STRING_FIND_FROM_END;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", substring ? static_cast<int>(values[kSkipControl]) : 0);
  xvt_vobj_set_title(skip, buf);
  xvt_vobj_set_enabled(skip, substring);
}

const ArrayShellRow kRow = {
    .type = STRINGFIND_TYPE,
    .name = "String Find",
    .fixedPins = 3,
    .fixedInputs = 0b110,
    .body = ShellRect(-40, -36, 40, 26),
    .pinCorners = kPins,
    .arrayPins = 0b11,
    .texts = Texts,
    .title = "String Find",
    .controls = kControls,
    .controlCount = 6,
    .dialogRefresh = Refresh,
};

}  // namespace

void StringFindPropagate(WINDOW win, Part* parts, int count, int i) {
  bool ok = GetInputValue(parts, i, 1) != 0;
  if (ok) {
    // Without a value the find pin holds NOVALUE, which the search refuses.
    GetInputValue(parts, i, 2);
    ok = StringFindOp(parts, i, 1, 2);
  }
  ArrayShellFinish(win, parts, count, i, 0, ok);
}

VX_ARRAY_SHELL_SLOTS(StringFind, kRow)
