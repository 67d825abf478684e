// Data to Array: a text file of numbers in columns read into one array on a
// rising Read input.
#include "arrays/arraylist.h"
#include "core/propagate.h"
#include "numeric/data_to_array.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8304, "Data to Array Settings", Text(9, "File:"), Edit(10).W(260), Button(20, "...").SameRow(),
               Text(30, FILE_READ_NOTE), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

// Pin 0 is the Read input and pin 1 the output that carries the read value.
constexpr ModulePin kPins[] = {{-55, 0, true, PinLook::Oval, "Read", LabelAt::BodyLeft, 2},
                               {0, -35, false, PinLook::Terminal}};
constexpr ModuleText kTexts[] = {{-33, -13, TextAlign::Left, "Data to Array"}};
constexpr ModuleControl kControls[] = {{ModuleCtl::EditText, 10, 0},
                                       {ModuleCtl::PickFile, 20, 0, nullptr, 0, nullptr, 10}};

void DrawName(WINDOW win, const Part& p, int x, int y) { DrawTextCut(win, x - 43, y + 25, p.name, 86); }

// The body is filled from pin 1's value.
const ModuleRow kRow{
    .type = DATA2ARRAY_TYPE,
    .name = "Data2Array.txt",
    .pins = kPins,
    .pinCount = 2,
    .body = {-30, -50, 30, 50},
    .marginTop = 11,
    .marginBottom = 1,
    .marginLeft = 11,
    .marginRight = 1,
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 1,
    .dialog = {.resource = 8304, .controls = kControls, .controlCount = 2, .writeSettings = false},
    .drawExtra = DrawName,
    .nameLabel = false,
    .dialogCreates = true,
};

}  // namespace

VX_MODULE_SLOTS(DataToArray, kRow)

void DataToArrayPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // When Read is unconnected or its driver has no value, the output becomes NOVALUE and any array
  // in slot 0 is emptied, so no stale data remains.
  if (!p.term[0].driven || !parts[p.term[0].driverPart].hasValue) {
    p.term[1].value = NOVALUE;
    if (IsArray(p.arraySlots[0])) ArrayClear(p.arraySlots[0]);
    return;
  }
  const double now = parts[p.term[0].driverPart].term[p.term[0].driverPin].value;
  // The old level is taken before it is overwritten, and above 2.0 counts as high.
  const bool wasHigh = p.term[0].value > 2.0;
  p.term[0].value = now;
  // Only a rising Read with a file name reads, so a step from 0 to 5 reads once and holding 5
  // reads nothing more.
  if (!(now > 2.0) || wasHigh || !p.name[0]) return;
  // A failed read leaves the part unsettled and its value flag unchanged.
  if (!DataToArrayReadOp(parts, i, 0, 1)) return;
  parts[i].hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}
