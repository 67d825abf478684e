// Array File CRC and Array File Info: on a rising Read File(s) Now, the
// CRC-32 or one item of the file status of every file named in the text
// array on File Name(s), as Long cells of the names array's shape.
#include <cstdio>
#include <cstring>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/file_info_ops.h"
#include "core/propagate.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/logic/part_common.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8207, "Array File CRC", Text(20, "Computes the CRC-32 of every file named on File Name(s)."),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
// The list is filled from FileInfoCodeNames, and the selected row becomes the part's choice, which
// picks the status item reported.
XVT_RES_WINDOW(8297, "Array File Info", Text(20, "Info:"), ListButton(21).W(300), DefButton(12, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Pin 0 is the Read edge and pin 1 takes the names array. Pin 2, above the body, is the output
// terminal that carries the result.
constexpr ModulePin kPins[] = {{-70, -8, true, PinLook::Oval, "Read File(s) Now", LabelAt::RightOfPin},
                               {-70, 8, true, PinLook::Oval, "File Name(s)", LabelAt::RightOfPin},
                               {0, -45, false, PinLook::Terminal}};
constexpr ModuleText kCrcTexts[] = {{-55, -24, TextAlign::Left, "Array File CRC"}};

// CRC has no parameters, so its dialog offers only OK, Cancel and Delete.
const ModuleRow kCrcRow{
    .type = ARRAYFILECRC_TYPE, .name = "Array File CRC", .pins = kPins, .pinCount = 3, .inputCount = 2,
    .body = {-40, -65, 25, 65}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .fill = FillFrom::ArraySlot0,
    .dialog = {.resource = 8207, .ok = 12, .cancel = 13, .del = 14, .deleteAlways = true,
               .writeSettings = false, .erase = false},
};

// The title shows the chosen item's text up to its "=".
void DrawInfoTitle(WINDOW win, const Part& p, int x, int y) {
  // A choice outside the table falls back to item 0, so a bad saved value cannot index past
  // FileInfoCodeNames.
  const int item = p.choice >= 0 && p.choice < FILE_INFO_CODES ? p.choice : 0;
  const char* text = FileInfoCodeNames[item];
  const char* eq = std::strchr(text, '=');
  // An entry "A=B" gives the title "Info: A". An entry without "=" is shown whole, and title[]
  // cuts it to 63 characters.
  const std::string head(text, eq ? static_cast<size_t>(eq - text) : std::strlen(text));
  char title[64];
  PartFormat(title, sizeof title, "Info: %s", head.c_str());
  ModuleDrawText(win, x - 55, y - 24, TextAlign::Left, title);
}

constexpr ModuleParam kInfoParams[] = {{{ModuleField::Choice}, nullptr, 0}};
const ModuleControl kInfoControls[] = {{ModuleCtl::List, 21, 0, FileInfoCodeNames, FILE_INFO_CODES}};

const ModuleRow kInfoRow{
    .type = ARRAYFILEINFO_TYPE, .name = "Array File Info", .pins = kPins, .pinCount = 3, .inputCount = 2,
    .body = {-40, -65, 25, 65}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .fill = FillFrom::ArraySlot0, .params = kInfoParams, .paramCount = 1,
    .dialog = {.resource = 8297, .ok = 12, .cancel = 13, .del = 14, .controls = kInfoControls,
               .controlCount = 1, .deleteAlways = true, .writeSettings = false, .erase = false},
    .drawExtra = DrawInfoTitle,
};

}  // namespace

void ArrayFileReadPropagate(WINDOW win, Part* parts, int count, int i, bool (*op)(Part*, int, double*),
                            const char* parameterLabel, const char* dimensionLabel) {
  // FileOpReadInputs returns the Read pin's previous value and stores the new one in term[0], so
  // the pair can be tested for a rise.
  const double before = FileOpReadInputs(parts, i);
  Part& p = parts[i];
  if (FileOpRose(before, p.term[0].value)) {
    double in[2] = {p.term[0].value, p.term[1].value};
    // The op runs only on a rise, and it receives the current Read and names values.
    if (op(parts, i, in)) {
      Part& q = parts[i];
      q.term[2].value = q.arraySlots[0];
      // On success the output is the part's new array, labelled with the given parameter and
      // dimension names.
      ArraySetParameterLabels(q.term[2].value, parameterLabel);
      ArraySetDimensionLabels(q.term[2].value, dimensionLabel);
      q.hasValue = 1;
    } else {
      // On failure the output loses its value and the part's arrays are freed, so readers stop
      // seeing any earlier result.
      parts[i].term[2].value = NOVALUE;
      ArrayFreePartArrays(parts, i);
      parts[i].hasValue = 0;
    }
    SettleAfterChange(win, parts, count, i);
    return;
  }
  // Without a rise, a part that already holds an array sends it again so that its readers stay
  // valued. A part without one does nothing and does not settle.
  if (p.arraySlots[0] != 0.0) {
    p.hasValue = 1;
    p.term[2].value = p.arraySlots[0];
    SettleAfterChange(win, parts, count, i);
  }
}

VX_MODULE_SLOTS(ArrayFileCrc, kCrcRow)
VX_MODULE_SLOTS(ArrayFileInfo, kInfoRow)

void ArrayFileCrcPropagate(WINDOW win, Part* parts, int count, int i) {
  // The CRC and Info parts differ only in the op and in the parameter label put on the result.
  ArrayFileReadPropagate(win, parts, count, i, ArrayFileCrcOp, "CRC", "File");
}

void ArrayFileInfoPropagate(WINDOW win, Part* parts, int count, int i) {
  ArrayFileReadPropagate(win, parts, count, i, ArrayFileInfoOp, "Info", "File");
}
