// File Read One and File Write One: one binary value of an element type in
// either byte order, at the stream's position.
#include "numeric/binary_file_ops.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_handles.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8267, "File Read One", Text(20, "Type:"), ListButton(21).W(140), Text(30, "Order:"),
               ListButton(31).W(140), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(8767, "File Write One", Text(20, "Type:"), ListButton(21).W(140), Text(30, "Order:"),
               ListButton(31).W(140), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// The six element types in list order. choice is the index, and kShortNames uses the same order
// for drawing.
constexpr const char* kLongNames[] = {"Double", "Single", "Long Integer", "Short Integer", "Character",
                                      "Unsigned Char."};
constexpr const char* kShortNames[] = {"Double", "Single", "Long", "Short", "Char.", "U Char."};
// Index 0 is little-endian and 1 is big-endian. The parts pass choice2 != 0 on as the big-endian
// flag.
constexpr const char* kOrders[] = {"Little Endian (PC)", "Big Endian (MAC)"};
constexpr const char* kOrderShown[] = {"PC", "Mac"};

// Both parts share these parameters and controls: the type list writes choice and the order list
// writes choice2.
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0}, {{ModuleField::Choice2}, nullptr, 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kLongNames, 6},
                                       {ModuleCtl::List, 31, 1, kOrders, 2}};

void DrawChoices(WINDOW win, const Part& p, int x, int y) {
  // Any nonzero choice2 shows as Mac. The type name is drawn only when choice is 0 to 5.
  ModuleDrawText(win, x - 40, y + 30, TextAlign::Left, kOrderShown[p.choice2 != 0 ? 1 : 0]);
  if (p.choice >= 0 && p.choice < 6) ModuleDrawText(win, x - 10, y + 30, TextAlign::Left, kShortNames[p.choice]);
}

// Pin 0 is the trigger, pin 1 the handle terminal, and pins 2 to 4 are Value, Done and Error.
constexpr ModulePin kReadPins[] = {
    {-65, 0, true, PinLook::Oval, "Read Now", LabelAt::RightOfPin},
    {0, 45, true, PinLook::Oval},
    {65, -16, false, PinLook::Oval, "Value", LabelAt::LeftOfPin, 6},
    {65, 0, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 16, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kReadTexts[] = {{-35, -40 + 16, TextAlign::Left, "File Read One"}};

const ModuleRow kReadRow{
    .type = FILEREADONE_TYPE,
    .name = "File Read One",
    .pins = kReadPins,
    .pinCount = 5,
    .inputCount = 1,
    .body = {-40, -60, 40, 60},
    .marginTop = 1,
    .marginBottom = 11,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kReadTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .params = kParams,
    .paramCount = 2,
    .dialog = {.resource = 8267, .ok = 12, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 2,
               .deleteAlways = true, .writeSettings = false, .erase = false},
    .drawExtra = DrawChoices,
};

// Pin 1 takes the value to write and pin 2 is the handle.
constexpr ModulePin kWritePins[] = {
    {-65, -8, true, PinLook::Oval, "Write Now", LabelAt::RightOfPin},
    {-65, 8, true, PinLook::Oval, "Value", LabelAt::RightOfPin},
    {0, 45, true, PinLook::Oval},
    {65, -8, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 8, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kWriteTexts[] = {{-35, -40 + 16, TextAlign::Left, "File Write One"}};

const ModuleRow kWriteRow{
    .type = FILEWRITEONE_TYPE,
    .name = "File Write One",
    .pins = kWritePins,
    .pinCount = 5,
    .inputCount = 2,
    .body = {-40, -60, 40, 60},
    .marginTop = 1,
    .marginBottom = 11,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kWriteTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .params = kParams,
    .paramCount = 2,
    .dialog = {.resource = 8767, .ok = 12, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 2,
               .deleteAlways = true, .writeSettings = false, .erase = false},
    .drawExtra = DrawChoices,
};

// On failure Value is 0.0. FileReadValue writes the value it reads straight into the result.
const FileOpSpec kReadSpec{
    .handlePin = 1,
    .done = 3,
    .error = 4,
    .result = 2,
    .failResult = 0.0,
    .run = [](Part* parts, int i, FILE* f, double* out) {
      return FileReadValue(f, parts[i].choice, parts[i].choice2 != 0, out);
    },
};

// There is no result pin here, so only Done and Error report the write.
const FileOpSpec kWriteSpec{
    .handlePin = 2,
    .done = 3,
    .error = 4,
    .run = [](Part* parts, int i, FILE* f, double*) {
      return FileWriteValue(f, parts[i].choice, parts[i].choice2 != 0, parts[i].term[1].value);
    },
};

}  // namespace

VX_MODULE_SLOTS(FileReadOne, kReadRow)
VX_MODULE_SLOTS(FileWriteOne, kWriteRow)

void FileReadOnePropagate(WINDOW win, Part* parts, int count, int i) {
  // Both parts run through FileOpPropagate, and only the spec differs.
  FileOpPropagate(win, parts, count, i, kReadSpec);
}
void FileWriteOnePropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kWriteSpec);
}
