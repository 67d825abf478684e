// File Open: opens its named file as a binary stream on a rising Open Now,
// closes it on a falling one, and puts the stream's handle on its top pin.
#include <cstdio>
#include <string>

#include "core/propagate.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_handles.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8237, "File Open", Text(20, "Mode:"), ListButton(21).W(140), Text(40, "File Name:"),
               Edit(41).W(260), Button(42, "...").SameRow(), Text(50, FILE_READ_NOTE),
               Text(51, FILE_WRITE_NOTE), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Indexed by p.choice, and kStreamModes below must keep the same order.
constexpr const char* kModes[] = {"Read", "Write", "Append", "Read & Write", "Update"};
// These are fopen modes; "w+b" for Update empties an existing file on opening.
constexpr const char* kStreamModes[] = {"rb", "wb", "ab", "r+b", "w+b"};
// Pin indices into kPins, in the same order as its rows.
constexpr int kOpenNow = 0, kName = 1, kHandle = 2, kOpen = 3, kError = 4;

constexpr ModulePin kPins[] = {
    {-65, -8, true, PinLook::Oval, "Open Now", LabelAt::RightOfPin},
    {-65, 8, true, PinLook::Oval, "Name", LabelAt::RightOfPin},
    {0, -45, false, PinLook::Oval},
    {65, -8, false, PinLook::Oval, "Open", LabelAt::LeftOfPin, 6},
    {65, 8, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kTexts[] = {{-25, -40 + 16, TextAlign::Left, "File Open"}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, nullptr, 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::List, 21, 0, kModes, 5},
                                       {ModuleCtl::EditText, 41, 0},
                                       {ModuleCtl::PickFile, 42, 0, nullptr, 0, nullptr, 41}};

// The file name: the text array on Name when there is one, else the name text.
std::string FileNameOf(const Part& p) {
  std::string name;
  // A Name pin that carries a number or 0.0 falls back to the name typed in the dialog.
  if (!FileNameFromInput(p.term[kName].value, &name)) name = p.name;
  return name;
}

void DrawExtra(WINDOW win, const Part& p, int x, int y) {
  const int mode = p.choice;
  // A choice outside 0..4 draws no mode line, and both lines are clipped to 101 pixels.
  if (mode >= 0 && mode < 5) DrawTextCut(win, x - 45, y + 30, kModes[mode], 101);
  DrawTextCut(win, x - 45, y + 45, FileNameOf(p).c_str(), 101);
}

const ModuleRow kRow{
    .type = FILEOPEN_TYPE,
    .name = "aFile",
    .pins = kPins,
    .pinCount = 5,
    .inputCount = 2,
    .body = {-40, -60, 55, 60},
    .marginTop = 11,
    .marginBottom = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = kHandle,
    .params = kParams,
    .paramCount = 1,
    .dialog = {.resource = 8237, .ok = 12, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 3,
               .deleteAlways = true, .writeSettings = false, .erase = false},
    .drawExtra = DrawExtra,
    .nameLabel = false,
};

void CloseStream(Part& p) {
  // Clearing p.file after closing lets the other branches test it for an open stream.
  if (p.file) std::fclose(p.file);
  p.file = nullptr;
}

}  // namespace

VX_MODULE_SLOTS(FileOpen, kRow)

void FileOpenPropagate(WINDOW win, Part* parts, int count, int i) {
  // No terminator pin is passed, so every undriven input reads 0.0.
  const double before = FileOpReadInputs(parts, i);
  Part& p = parts[i];
  const double now = p.term[kOpenNow].value;
  if (FileOpRose(before, now)) {
    // A stream still open is closed first: the part keeps one stream only.
    CloseStream(p);
    double handle = 0.0;
    const int mode = p.choice;
    // With a choice outside 0..4, p.file stays null and the Error pin goes high.
    if (mode >= 0 && mode < 5) p.file = FileHandleOpen(FileNameOf(p).c_str(), kStreamModes[mode], &handle);
    p.term[kOpen].value = p.file ? 5.0 : 0.0;
    p.term[kError].value = p.file ? 0.0 : 5.0;
  } else if (before > 2.0 && now < 2.0) {
    // A falling Open Now closes the stream and clears both status pins.
    CloseStream(p);
    p.term[kOpen].value = 0.0;
    p.term[kError].value = 0.0;
  } else if (!(p.file && !p.hasValue)) {
    // Without an edge, nothing is put out, except when a stream is open on a part that has no
    // value yet; then the handle is put out below.
    return;
  }
  // The handle pin carries the stream's handle number, which File Open's operation parts read from
  // their handle pins.
  p.term[kHandle].value = FileHandleOf(p.file);
  // Settles only when OutputsChanged reports a difference, so a steady level does not pass through
  // the circuit again.
  if (OutputsChanged(parts, i)) SettleAfterChange(win, parts, count, i);
}
