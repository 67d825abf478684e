// File Read Many, File Write Many, File Read String and File Write String:
// raw cells of arrays and texts in several layouts, through a handle.
#include "arrays/arraylist.h"
#include "numeric/binary_file_ops.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "toolkit/xvt_res.h"

// File Read Many's only setting is the type list, which writes choice through kReadManyControls.
XVT_RES_WINDOW(8967, "File Read Many", Text(20, "Type:"), ListButton(21).W(140), DefButton(12, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));
// File Write Many has no settings, only OK, Cancel and Delete.
XVT_RES_WINDOW(8727, "File Write Many", DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(8927, "File Read String", Text(30, "Read:"), ListButton(31).W(180), Text(40, "Order:"),
               ListButton(41).W(180), Text(50, "Size:"), ListButton(51).W(180), Text(60, "Type:"),
               ListButton(61).W(180), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(8427, "File Write String", Text(30, "Trim:"), ListButton(31).W(180), Text(40, "Order:"),
               ListButton(41).W(180), Text(50, "Size:"), ListButton(51).W(180), DefButton(12, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// The fourteen element types in list order. The stored choice is the list index, so 0 is Double
// and 6 to 13 are the texts from 16 to 2048 characters.
constexpr const char* kTypeLong[] = {"Double", "Single", "Long Integer", "Short Integer", "Character",
                                     "Unsigned Char.", "Text 16", "Text 32", "Text 64", "Text 128",
                                     "Text 256", "Text 512", "Text 1024", "Text 2048"};
// Shorter names for the same fourteen types, in the same order. File Read Many's body draws the
// one matching choice.
constexpr const char* kTypeShort[] = {"Double", "Single", "Long", "Short", "Char.", "U Char.", "Tx 16",
                                      "Tx 32", "Tx 64", "Tx 128", "Tx 256", "Tx 512", "Tx 1K", "Tx 2K"};
// The text sizes alone. File Read String stores their index plus 6, so they line up with entries 6
// to 13 of kTypeLong.
constexpr const char* kTextTypes[] = {"Text 16", "Text 32", "Text 64", "Text 128",
                                      "Text 256", "Text 512", "Text 1024", "Text 2048"};
// The sizing list for File Write String, stored in choice.
constexpr const char* kWriteSizing[] = {"Trim To Fit", "Trim To Even Byte", "Same As Array"};
// The sizing list for File Read String, also stored in choice.
constexpr const char* kReadSizing[] = {"Just Enough", "To Even Byte", "Same As Array"};
// The per-character byte width and order, stored in choice2 by both string parts.
constexpr const char* kWidths[] = {"One Byte Per Char", "Two Bytes (PC)", "Two Bytes (MAC)"};
// The length codings, stored in shorts[0]. Entries 6 and 7 are the ones whose pin 2 is labelled
// Terminator.
constexpr const char* kWriteCodings[] = {"No String Size Written", "Leading Byte", "Leading Short (PC)",
                                         "Leading Short (MAC)", "Trailing Zero Byte", "Trailing Zero Short",
                                         "Trailing Byte Input", "Trailing Short Input"};
constexpr const char* kReadCodings[] = {"No String Size", "Leading Byte", "Leading Short (PC)",
                                        "Leading Short (MAC)", "Trailing Zero Byte", "Trailing Zero Short",
                                        "Trailing Byte Input", "Trailing Short Input"};
// The Terminator pin's label by the length coding.
constexpr const char* kTerminatorLabels[] = {"n/a", "n/a", "n/a", "n/a", "n/a", "n/a", "Terminator", "Terminator"};

// Builds the dialog row shared by the four parts: buttons 12, 13 and 14 are OK, Cancel and Delete,
// with deleteAlways set.
constexpr ModuleDialogRow kDialog(int resource, const ModuleControl* controls, int n) {
  return {.resource = resource, .ok = 12, .cancel = 13, .del = 14, .controls = controls, .controlCount = n,
          .deleteAlways = true, .writeSettings = false, .erase = false};
}

// File Read Many.
constexpr ModulePin kReadManyPins[] = {
    {-65, -8, true, PinLook::Oval, "Read Now", LabelAt::RightOfPin},
    {-65, 8, true, PinLook::Oval, "Range", LabelAt::RightOfPin},
    {0, 45, true, PinLook::Oval},
    {65, -16, false, PinLook::Oval, "Value", LabelAt::LeftOfPin, 6},
    {65, 0, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 16, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
// The second text draws kTypeShort[choice] at the bottom of the body, so the chosen type shows on
// the part.
constexpr ModuleText kReadManyTexts[] = {
    {-40, -40 + 16, TextAlign::Left, "File Read Many"},
    {-40, 30, TextAlign::Left, nullptr, {ModuleField::Choice}, kTypeShort, 14}};
constexpr ModuleParam kChoice[] = {{{ModuleField::Choice}, nullptr, 0}};
constexpr ModuleControl kReadManyControls[] = {{ModuleCtl::List, 21, 0, kTypeLong, 14}};
// There are six pins, and the first three are inputs: the trigger, Range (the count, which NoCount
// requires to be at least 1) and the handle terminal. The part shows its Value output, pin 3.
const ModuleRow kReadManyRow{
    .type = FILEREADMANY_TYPE, .name = "File Read Many", .pins = kReadManyPins, .pinCount = 6,
    .inputCount = 2, .body = {-40, -60, 40, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11,
    .marginRight = 11, .texts = kReadManyTexts, .textCount = 2, .fill = FillFrom::ValueOfPin, .fillPin = 3,
    .params = kChoice, .paramCount = 1, .dialog = kDialog(8967, kReadManyControls, 1),
};

// File Write Many.
constexpr ModulePin kWriteManyPins[] = {
    {-65, -8, true, PinLook::Oval, "Write Now", LabelAt::RightOfPin},
    {-65, 8, true, PinLook::Oval, "Array", LabelAt::RightOfPin},
    {0, 30, true, PinLook::Oval},
    {65, -8, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 8, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kWriteManyTexts[] = {{-40, -40 + 16, TextAlign::Left, "File Write Many"}};
// The three inputs are the trigger, Array and the handle terminal. The body shows the handle pin's
// value.
const ModuleRow kWriteManyRow{
    .type = FILEWRITEMANY_TYPE, .name = "File Write Many", .pins = kWriteManyPins, .pinCount = 5,
    .inputCount = 2, .body = {-40, -60, 25, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11,
    .marginRight = 11, .texts = kWriteManyTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 2,
    .dialog = kDialog(8727, nullptr, 0),
};

// The text parts label pin 2 by the length coding (shorts[0]).
constexpr ModuleText TerminatorLabel() {
  // Drawn left of pin 2 from kTerminatorLabels[shorts[0]]. It reads "Terminator" for codings 6 and
  // 7 and "n/a" for the other six.
  return {-56, 16 + 5, TextAlign::Left, nullptr, {ModuleField::Shorts, 0}, kTerminatorLabels, 8};
}

// File Read String.
constexpr ModulePin kReadStringPins[] = {
    {-65, -16, true, PinLook::Oval, "Read ASAP", LabelAt::RightOfPin},
    {-65, 0, true, PinLook::Oval, "Range", LabelAt::RightOfPin},
    {-65, 16, true, PinLook::Oval},
    {0, 40, true, PinLook::Oval},
    {65, -16, false, PinLook::Oval, "Value", LabelAt::LeftOfPin, 6},
    {65, 0, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 16, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kReadStringTexts[] = {{-40, -50 + 16, TextAlign::Left, "File Read String"},
                                           TerminatorLabel()};
// shorts[1] holds the text type as a kTypeLong index, 6 (Text 16) by default. Its list writes the
// index plus 6, so Text 64 (index 2) is stored as 8, which is kTypeLong[8].
constexpr ModuleParam kReadStringParams[] = {{{ModuleField::Choice}, nullptr, 0},
                                             {{ModuleField::Choice2}, nullptr, 0},
                                             {{ModuleField::Shorts, 0}, nullptr, 0},
                                             {{ModuleField::Shorts, 1}, nullptr, 6}};
constexpr ModuleControl kReadStringControls[] = {{ModuleCtl::List, 31, 0, kReadSizing, 3},
                                                 {ModuleCtl::List, 41, 1, kWidths, 3},
                                                 {ModuleCtl::List, 51, 2, kReadCodings, 8},
                                                 {ModuleCtl::List, 61, 3, kTextTypes, 8, nullptr, 6}};
// Pins 0 to 2 are the trigger, Range and terminator inputs, and pin 3 is the handle. Value, Done
// and Error are outputs 4 to 6, and the body shows Value.
const ModuleRow kReadStringRow{
    .type = FILEREADSTRING_TYPE, .name = "File Read String", .pins = kReadStringPins, .pinCount = 7,
    .inputCount = 3, .body = {-50, -60, 35, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11,
    .marginRight = 11, .texts = kReadStringTexts, .textCount = 2, .fill = FillFrom::ValueOfPin, .fillPin = 4,
    .params = kReadStringParams, .paramCount = 4, .dialog = kDialog(8927, kReadStringControls, 4),
};

// File Write String.
constexpr ModulePin kWriteStringPins[] = {
    {-65, -16, true, PinLook::Oval, "Write ASAP", LabelAt::RightOfPin},
    {-65, 0, true, PinLook::Oval, "Array", LabelAt::RightOfPin},
    {-65, 16, true, PinLook::Oval},
    {0, 40, true, PinLook::Oval},
    {65, -8, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 8, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kWriteStringTexts[] = {{-40, -50 + 16, TextAlign::Left, "File Write String"},
                                            TerminatorLabel()};
// Only sizing, width and coding are kept. Unlike the reader, there is no text-type parameter in
// shorts[1].
constexpr ModuleParam kWriteStringParams[] = {{{ModuleField::Choice}, nullptr, 0},
                                              {{ModuleField::Choice2}, nullptr, 0},
                                              {{ModuleField::Shorts, 0}, nullptr, 0}};
constexpr ModuleControl kWriteStringControls[] = {{ModuleCtl::List, 31, 0, kWriteSizing, 3},
                                                  {ModuleCtl::List, 41, 1, kWidths, 3},
                                                  {ModuleCtl::List, 51, 2, kWriteCodings, 8}};
// Pins 0 to 2 are the trigger, Array and terminator, and pin 3 is the handle. Pins 4 and 5 are
// Done and Error, and the body shows pin 4.
const ModuleRow kWriteStringRow{
    .type = FILEWRITESTRING_TYPE, .name = "File Write String", .pins = kWriteStringPins, .pinCount = 6,
    .inputCount = 3, .body = {-50, -60, 35, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11,
    .marginRight = 11, .texts = kWriteStringTexts, .textCount = 2, .fill = FillFrom::ValueOfPin, .fillPin = 4,
    .params = kWriteStringParams, .paramCount = 3, .dialog = kDialog(8427, kWriteStringControls, 3),
};

// A read is refused unless Range is at least 1. Because the comparison is negated, 0.5, 0,
// negatives and NaN are all refused.
bool NoCount(const Part& p) { return !(p.term[1].value >= 1.0); }
// A write is refused unless pin 1 holds an array.
bool NoArray(const Part& p) { return !IsArray(p.term[1].value); }

// Maps Read Many's pins for FileOpPropagate: the handle is pin 2, Done 4, Error 5 and Value 3, and
// FILE_READ_FAILED is the Value on failure. The array read into slot 0 becomes the result.
const FileOpSpec kReadManySpec{
    .handlePin = 2, .done = 4, .error = 5, .result = 3, .failResult = FILE_READ_FAILED, .refuse = NoCount,
    .run = [](Part* parts, int i, FILE* f, double* out) {
      if (!FileReadManyOp(parts, i, f, parts[i].term[1].value, parts[i].choice)) return false;
      *out = parts[i].arraySlots[0];
      return true;
    }};
// Writes the array on pin 1 to the handle's stream. There is no result pin, so out is unused.
const FileOpSpec kWriteManySpec{
    .handlePin = 2, .done = 3, .error = 4, .refuse = NoArray,
    .run = [](Part* parts, int i, FILE* f, double*) { return FileWriteManyOp(f, parts[i].term[1].value); }};
// Works like Read Many, but the handle is on pin 3 and pin 2 is the terminator pin.
// FileReadStringOp gets the Range and terminator values plus all four settings.
const FileOpSpec kReadStringSpec{
    .handlePin = 3, .done = 5, .error = 6, .result = 4, .failResult = FILE_READ_FAILED, .latch = true,
    .terminatorPin = 2, .refuse = NoCount,
    .run = [](Part* parts, int i, FILE* f, double* out) {
      const Part& p = parts[i];
      if (!FileReadStringOp(parts, i, f, p.term[1].value, p.term[2].value, p.choice, p.choice2, p.shorts[0], p.shorts[1]))
        return false;
      *out = parts[i].arraySlots[0];
      return true;
    }};
// Writes pin 1's array with pin 2's terminator, using the sizing, width and coding settings. Only
// Done and Error report the outcome.
const FileOpSpec kWriteStringSpec{
    .handlePin = 3, .done = 4, .error = 5, .latch = true, .terminatorPin = 2, .refuse = NoArray,
    .run = [](Part* parts, int i, FILE* f, double*) {
      const Part& p = parts[i];
      return FileWriteStringOp(f, p.term[1].value, p.term[2].value, p.choice, p.choice2, p.shorts[0]);
    }};

}  // namespace

VX_MODULE_SLOTS(FileReadMany, kReadManyRow)
VX_MODULE_SLOTS(FileWriteMany, kWriteManyRow)
VX_MODULE_SLOTS(FileReadString, kReadStringRow)
VX_MODULE_SLOTS(FileWriteString, kWriteStringRow)

void FileReadManyPropagate(WINDOW win, Part* parts, int count, int i) {
  // All four parts share FileOpPropagate, and only the spec differs.
  FileOpPropagate(win, parts, count, i, kReadManySpec);
}
void FileWriteManyPropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kWriteManySpec);
}
void FileReadStringPropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kReadStringSpec);
}
void FileWriteStringPropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kWriteStringSpec);
}
