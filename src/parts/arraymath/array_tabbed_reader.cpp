// Array Tabbed Reader: on a rising Read File Now, a delimited text file of
// the start-up folder read into an array, one parameter per column or one
// parameter in two dimensions.
#include <cstdio>
#include <cstdlib>

#include "arrays/arraylist.h"
#include "arrays/delimited_reader.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/logic/part_common.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8277, "Array Tabbed Reader", Text(20, "Mode:"), ListButton(21).W(200), Text(30, "Type:"),
               ListButton(31).W(160), Text(40, "Skip Header Lines:"), Edit(41).W(80), Text(50, "File Name:"),
               Edit(51).W(260), Button(52, "...").SameRow(), GroupBegin(60, "Delimiters:"), Check(61, "Tab"),
               Check(62, "Comma"), Check(63, "Other:"), Edit(64).W(40).SameRow(), GroupEnd(),
               Text(70, FILE_READ_NOTE), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Pins 0 and 1 are the two inputs; pin 2, on top, is the array output.
constexpr ModulePin kPins[] = {{-70, -8, true, PinLook::Oval, "Read File Now", LabelAt::RightOfPin},
                               {-70, 8, true, PinLook::Oval, "File Name", LabelAt::RightOfPin},
                               {0, -45, false, PinLook::Terminal}};
constexpr ModuleText kTexts[] = {{-55, -24, TextAlign::Left, "Array Tabbed Reader"}};
constexpr const char* kModes[] = {"Columns are Parameters", "Two Dimensional Data"};
// Fills a static array with the long name of each array type for the Type list; kTypes points to
// it.
const char* const* TypeNames() {
  static const char* names[ARRAY_TYPE_COUNT];
  for (int k = 0; k < ARRAY_TYPE_COUNT; ++k) names[k] = ArrayTypeTable[k].longName;
  return names;
}
const char* const* const kTypes = TypeNames();

// In order, the parameters are the mode, the type, the header lines to skip, the Tab and Comma
// boxes (both on by default) and the other delimiter. The other delimiter is kept as a character
// code, 0 while its box is off, and is read as w.v[5].
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0},      {{ModuleField::Choice2}, nullptr, 0},
                                   {{ModuleField::Setting}, nullptr, 0},     {{ModuleField::Shorts, 0}, nullptr, 1},
                                   {{ModuleField::Shorts, 1}, nullptr, 1},   {{ModuleField::Shorts, 9}, nullptr, 0}};
const ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kModes, 2},
                                   {ModuleCtl::List, 31, 1, kTypes, ARRAY_TYPE_COUNT},
                                   {ModuleCtl::EditInt, 41, 2},
                                   {ModuleCtl::EditText, 51, 1},
                                   {ModuleCtl::PickFile, 52, 1, nullptr, 0, nullptr, 51},
                                   {ModuleCtl::Check, 61, 3},
                                   {ModuleCtl::Check, 62, 4},
                                   {ModuleCtl::Check, 63, 5}};

// The other delimiter: the check box keeps the character while it is off;
// field 64 shows it while it is on. One dialog is open at a time.
char g_other = '?';

void Refresh(WINDOW dlg, const ModuleWorking& w, int id) {
  WINDOW field = xvt_win_get_ctl(dlg, 64);
  const bool on = w.v[5] != 0.0;
  char text[2] = {};
  if (id == 0) g_other = on ? static_cast<char>(w.v[5]) : '?';
  if (id == 64 || (id == 63 && !on)) {
    char buf[16] = {};
    xvt_vobj_get_title(field, buf, sizeof buf);
    g_other = buf[0] ? buf[0] : '?';
  }
  if (id == 0 || id == 63) {
    text[0] = on ? g_other : '\0';
    xvt_vobj_set_title(field, text);
  }
  if (id == 0)
    if (WINDOW name = xvt_win_get_ctl(dlg, 51)) xvt_ctl_set_text_sel(name, 0, 32767);
}

// The number of header lines is cut to a whole number, and the other delimiter is stored as the
// character code of g_other, or 0 when its box is off.
void Fix(ModuleWorking& w) {
  w.v[2] = static_cast<int>(w.v[2]);
  w.v[5] = w.v[5] != 0.0 ? static_cast<unsigned char>(g_other) : 0;
}

// Shows the part's text2 under the body, starting from "file".
void DrawFile(WINDOW win, const Part& p, int x, int y) { DrawTextCut(win, x - 45, y + 35, p.text2, 111); }

const ModuleRow kRow{
    .type = ARRAYTABBEDREADER_TYPE, .name = "Array Tabbed Reader", .pins = kPins, .pinCount = 3,
    .inputCount = 2, .body = {-40, -65, 40, 65}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11,
    .marginRight = 1, .texts = kTexts, .textCount = 1, .fill = FillFrom::ArraySlot0, .params = kParams,
    .paramCount = 6,
    .dialog = {.resource = 8277, .ok = 12, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 8,
               .deleteAlways = true, .writeSettings = false, .erase = false, .fix = Fix, .refresh = Refresh},
    .drawExtra = DrawFile, .text2 = "file",
};

}  // namespace

VX_MODULE_SLOTS(ArrayTabbedReader, kRow)

void ArrayTabbedReaderPropagate(WINDOW win, Part* parts, int count, int i) {
  // Reading and the output are handled by the shared file-read step, which is given this part's
  // reader op and the labels "Value" and "Offset".
  ArrayFileReadPropagate(win, parts, count, i, ArrayTabbedReaderOp, "Value", "Offset");
}
