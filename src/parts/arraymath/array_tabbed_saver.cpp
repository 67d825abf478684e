// Array Tabbed Saver: on a rising Write File Now, the array on its Array
// input written as tab- or comma-delimited text in the start-up folder, in
// one of eight layouts, replacing the file or appended to it.
#include <string>

#include "arrays/delimited_export.h"
#include "core/propagate.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/logic/part_common.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(3091, "Array Tabbed Saver Settings", Text(60, "File Name:"), Edit(61).W(260),
               Button(62, "...").SameRow(), Text(70, "Format:"), ListButton(71).W(260),
               Check(80, "Append each write to end of file."), Text(90, FILE_WRITE_NOTE), DefButton(10, "OK"),
               Button(11, "Cancel"), Button(12, "Delete"));

namespace {

// These pins use the same positions and indices as the Array Saver, so ArraySaverStep reads the
// trigger from pin 0 and the array from pin 2.
constexpr ModulePin kPins[] = {{-65, -8, true, PinLook::Oval, "Write File Now", LabelAt::RightOfPin, 5},
                               {-65, 8, true, PinLook::Oval, "File Name", LabelAt::RightOfPin, 5},
                               {0, 45, true, PinLook::Terminal}};
constexpr ModuleText kTexts[] = {{-53, -24, TextAlign::Left, "Array Tabbed Saver"}};
// Entries 0 to 3 are tab-delimited and entries 4 to 7 comma-delimited, each with a header and
// index, a header only, an index only, or data only.
constexpr const char* kLayouts[ARRAY_TABBED_LAYOUTS] = {
    "Tab Delimited With Header and Index",   "Tab Delimited With Header",
    "Tab Delimited With Index",              "Tab Delimited Data only",
    "Comma Delimited With Header and Index", "Comma Delimited With Header",
    "Comma Delimited With Index",            "Comma Delimited Data only"};
// Choice holds the layout index, and Choice2 the append box, control 80.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0}, {{ModuleField::Choice2}, nullptr, 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::EditText, 61, 0},
                                       {ModuleCtl::PickFile, 62, 0, nullptr, 1, nullptr, 61},
                                       {ModuleCtl::List, 71, 0, kLayouts, ARRAY_TABBED_LAYOUTS},
                                       {ModuleCtl::Check, 80, 1}};

// The full name is shown, with no extension stripped, unlike the Array Saver.
void DrawName(WINDOW win, const Part& p, int x, int y) { DrawTextCut(win, x - 45, y + 35, p.name, 101); }

// When the dialog opens (id 0), the whole file name field is selected.
void Refresh(WINDOW dlg, const ModuleWorking&, int id) {
  if (id == 0)
    if (WINDOW edit = xvt_win_get_ctl(dlg, 61)) xvt_ctl_set_text_sel(edit, 0, 32767);
}

const ModuleRow kRow{
    .type = ARRAYTABBEDSAVER_TYPE, .name = "ArrayTabbedSaver", .pins = kPins, .pinCount = 3, .inputCount = 3,
    .body = {-40, -60, 40, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
    .texts = kTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 2, .params = kParams,
    .paramCount = 2,
    .dialog = {.resource = 3091, .ok = 10, .cancel = 11, .del = 12, .controls = kControls, .controlCount = 4,
               .writeSettings = false, .erase = false, .refresh = Refresh},
    .alwaysPlace = true, .drawExtra = DrawName, .nameLabel = false,
};

}  // namespace

VX_MODULE_SLOTS(ArrayTabbedSaver, kRow)

void ArrayTabbedSaverPropagate(WINDOW win, Part* parts, int, int i) {
  if (!win) return;
  // A write counts as a success when ArrayTabbedWrite returns a non-negative value. It is called
  // with the layout in choice and the append setting in choice2.
  ArraySaverStep(win, parts, i, [](Part* ps, int k) {
    return ArrayTabbedWrite(ps, k, 1, ps[k].choice, ps[k].choice2) >= 0;
  });
  // The part is redrawn on every pass, not only when its has-value state changes.
  PartInvalidate(win, parts[i]);
}
