// File Get Position, File Set Position and File Skip: the byte position of
// the stream behind a handle, read, set, or moved past a count, a byte or a
// text.
#include <cmath>
#include <cstring>
#include <string>

#include "arrays/arraylist.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_handles.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(8777, "File Get Position", DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(8762, "File Set Position", DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(4762, "File Skip", Text(20, "Mode:"), ListButton(21).W(160), DefButton(12, "OK"),
               Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// Indexed by p.choice, which Skip takes as its mode number 0, 1 or 2.
constexpr const char* kSkipModes[] = {"Skip Bytes", "Skip Until Byte", "Skip Until String"};
// Shown beside pin 1 through kSkipTexts, by the same choice index.
constexpr const char* kSkipLabels[] = {"Count", "Byte", "String"};

constexpr ModulePin kGetPins[] = {
    {-65, 0, true, PinLook::Oval, "Now", LabelAt::RightOfPin},
    {0, 40, true, PinLook::Oval},
    {65, -16, false, PinLook::Oval, "Position", LabelAt::LeftOfPin, 6},
    {65, 0, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 16, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kGetTexts[] = {{-45, -50 + 16, TextAlign::Left, "File Get Position"}};
constexpr ModulePin kSetPins[] = {
    {-65, -8, true, PinLook::Oval, "Now", LabelAt::RightOfPin},
    {-65, 8, true, PinLook::Oval, "Position", LabelAt::RightOfPin},
    {0, 30, true, PinLook::Oval},
    {65, -8, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 8, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
constexpr ModuleText kSetTexts[] = {{-35, -40 + 16, TextAlign::Left, "File Set Position"}};
// File Skip labels pin 1 by its mode.
constexpr ModulePin kSkipPins[] = {
    {-65, -8, true, PinLook::Oval, "Now", LabelAt::RightOfPin},
    {-65, 8, true, PinLook::Oval},
    {0, 30, true, PinLook::Oval},
    {65, -8, false, PinLook::Oval, "Done", LabelAt::LeftOfPin, 6},
    {65, 8, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6},
};
// The second text has no fixed string and takes its label from kSkipLabels by the part's choice.
constexpr ModuleText kSkipTexts[] = {
    {-35, -40 + 16, TextAlign::Left, "File Skip"},
    {-65 + 5 + 4, 8 + 5, TextAlign::Left, nullptr, {ModuleField::Choice}, kSkipLabels, 3}};
constexpr ModuleParam kSkipParams[] = {{{ModuleField::Choice}, nullptr, 0}};
constexpr ModuleControl kSkipControls[] = {{ModuleCtl::List, 21, 0, kSkipModes, 3}};

// The three position parts share these button ids; only File Skip adds a control.
constexpr ModuleDialogRow kPlainDialog(int resource) {
  return {.resource = resource, .ok = 12, .cancel = 13, .del = 14, .deleteAlways = true,
          .writeSettings = false, .erase = false};
}

const ModuleRow kGetRow{
    .type = FILEGETPOSITION_TYPE, .name = "File Get Position", .pins = kGetPins, .pinCount = 5,
    .inputCount = 1, .body = {-50, -60, 35, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11,
    .marginRight = 11, .texts = kGetTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 2,
    .dialog = kPlainDialog(8777),
};
const ModuleRow kSetRow{
    .type = FILESETPOSITION_TYPE, .name = "File Set Position", .pins = kSetPins, .pinCount = 5,
    .inputCount = 2, .body = {-40, -60, 25, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11,
    .marginRight = 11, .texts = kSetTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 2,
    .dialog = kPlainDialog(8762),
};
// Starts from the plain row and adds the mode list, so the list's id 21 matches the 4762 dialog.
ModuleDialogRow SkipDialog() {
  ModuleDialogRow d = kPlainDialog(4762);
  d.controls = kSkipControls;
  d.controlCount = 1;
  return d;
}
const ModuleRow kSkipRow{
    .type = FILESKIP_TYPE, .name = "File Skip", .pins = kSkipPins, .pinCount = 5, .inputCount = 2,
    .body = {-40, -60, 25, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 11,
    .texts = kSkipTexts, .textCount = 2, .fill = FillFrom::ValueOfPin, .fillPin = 2, .params = kSkipParams,
    .paramCount = 1, .dialog = SkipDialog(),
};

// ftello gives a 64-bit offset, so positions past 2 GB come out whole as doubles.
bool GetPosition(FILE* f, double* position) {
  if (!f) return false;
  const off_t at = ftello(f);
  if (at < 0) {
    *position = 0.0;
    return false;
  }
  *position = static_cast<double>(at);
  return true;
}

bool SetPosition(FILE* f, double position) {
  // NaN and positions beyond 2^63 are refused.
  if (!f || !(std::fabs(position) < 9.2e18)) return false;
  // The limit 9.2e18 is just under 2^63, so this cast cannot overflow. Fractions truncate toward
  // zero: 10.7 seeks to 10, and -0.5 becomes 0 and seeks to the start.
  const auto at = static_cast<int64_t>(position);
  // Whole negative positions such as -1.0 are refused here.
  if (at < 0) return false;
  // The seek is from the start of the file, so Position is absolute and not relative.
  return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0;
}

bool Skip(FILE* f, int mode, double value) {
  if (!f) return false;
  switch (mode) {
    case 0: {
      if (!(value >= 1.0)) return true;  // 0, negative and NaN read nothing
      // A count of 3.9 reads three bytes.
      const double n = std::floor(value);
      for (double k = 0; k < n; k += 1.0)
        if (std::fgetc(f) == EOF) return false;
      return true;
    }
    case 1: {
      // A value outside 0..255 becomes -2, which fgetc never returns, so the stream is read to its
      // end and false comes back. A value of 65.7 truncates to 65.
      const int b = value >= 0.0 && value < 256.0 ? static_cast<int>(value) : -2;
      for (int c; (c = std::fgetc(f)) != EOF;)
        if (c == b) return true;
      return false;
    }
    case 2: {
      int t = -1;
      // Value must name a text array; a plain number fails without reading anything.
      if (!ArrayFind(value, &t) || ArrayElementCountAt(t) < 1 || !ArrayIsTextParameter(t, 0)) return false;
      const char* cell = ArrayTextCell(t, 0, 0);
      std::string pattern(cell, strnlen(cell, static_cast<size_t>(ArrayElementSize(t, 0))));
      // The pattern is capped at 2047 characters, which bounds the window below.
      if (pattern.size() > 2047) pattern.resize(2047);
      const size_t n = pattern.size();
      // The window holds the last n bytes read. For pattern "ab" over "xab", it holds "x", then
      // "xa", then "ab", and that matches.
      std::string window;
      for (int c; (c = std::fgetc(f)) != EOF;) {
        // With an empty pattern, the stream is read to its end and false comes back.
        if (n == 0) continue;
        window.push_back(static_cast<char>(c));
        if (window.size() > n) window.erase(0, 1);
        if (window.size() == n && window == pattern) return true;
      }
      return false;
    }
    // An unknown mode reads nothing and reports success.
    default: return true;
  }
}

// Only Get Position has a result pin, pin 2, which shows 0.0 after a failure.
const FileOpSpec kGetSpec{.handlePin = 1, .done = 3, .error = 4, .result = 2, .failResult = 0.0,
                          .run = [](Part*, int, FILE* f, double* out) { return GetPosition(f, out); }};
const FileOpSpec kSetSpec{.handlePin = 2, .done = 3, .error = 4,
                          .run = [](Part* parts, int i, FILE* f, double*) {
                            // Pin 1 has already been refreshed by FileOpReadInputs, so an undriven
                            // Position seeks to 0.
                            return SetPosition(f, parts[i].term[1].value);
                          }};
const FileOpSpec kSkipSpec{.handlePin = 2, .done = 3, .error = 4,
                           .run = [](Part* parts, int i, FILE* f, double*) {
                             // The mode is the dialog's list choice, and pin 1 is the count, byte
                             // or text array for that mode.
                             return Skip(f, parts[i].choice, parts[i].term[1].value);
                           }};

}  // namespace

VX_MODULE_SLOTS(FileGetPosition, kGetRow)
VX_MODULE_SLOTS(FileSetPosition, kSetRow)
VX_MODULE_SLOTS(FileSkip, kSkipRow)

void FileGetPositionPropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kGetSpec);
}
void FileSetPositionPropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kSetSpec);
}
void FileSkipPropagate(WINDOW win, Part* parts, int count, int i) {
  FileOpPropagate(win, parts, count, i, kSkipSpec);
}
