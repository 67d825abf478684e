// File Array Reader and File Array Writer (a whole file into an array and an
// array into a file), Directory Array (a folder's names as a text array)
// and Make Directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/file_array_ops.h"
#include "arrays/file_info_ops.h"
#include "core/propagate.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "parts/logic/part_common.h"
#include "support/confined_files.h"
#include "support/part_files.h"
#include "toolkit/xvt_res.h"

// File Array Reader's dialog. kReaderControls and ReaderRefresh use its control numbers, and
// buttons 12, 13 and 14 are the OK, Cancel and Delete buttons that kReaderRow names.
XVT_RES_WINDOW(8877, "File Array Reader", Text(20, "Mode:"), ListButton(21).W(160), Text(30, "Size:"),
               ListButton(31).W(120), Text(40, "File Name:"), Edit(41).W(260), Button(42, "...").SameRow(),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(3951, "File Array Writer Settings", Text(60, "File Name:"), Edit(61).W(260),
               Button(62, "...").SameRow(), Check(90, "With Header"), Text(70, FILE_WRITE_NOTE),
               DefButton(10, "OK"), Button(11, "Cancel"), Button(12, "Delete"));
// Directory Array's dialog. Controls 51 and 61 each edit one half of the part's name text, split
// at the colon. Control 21 edits the folder, which is held in the second text.
XVT_RES_WINDOW(8977, "Directory Array", Text(20, "Directory Path:"), Edit(21).W(260),
               Button(40, "...").SameRow(), Text(50, "File Type:"), Edit(51).W(120), Text(60, "Name Pattern:"),
               Edit(61).W(120), Check(71, "Include Directories in List"), Check(81, "Deep Recursive Search"),
               Check(91, "Return Full Path With File Name"), DefButton(12, "OK"), Button(13, "Cancel"),
               Button(14, "Delete"));
XVT_RES_WINDOW(7767, "Make Directory", Text(20, "Path:"), Edit(21).W(260), Text(30, "Name:"), Edit(31).W(260),
               Text(40, FILE_WRITE_NOTE), DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

// File Array Reader.
constexpr const char* kSizes[] = {"Text 16",  "Text 32",  "Text 64",   "Text 128",
                                  "Text 256", "Text 512", "Text 1024", "Text 2048"};
// Pins 0 and 1 are inputs: the trigger and the file name. Pin 2 is the output terminal at the top,
// and it carries the array read from the file.
constexpr ModulePin kReaderPins[] = {{-65, -8, true, PinLook::Oval, "Read File Now", LabelAt::RightOfPin},
                                     {-65, 8, true, PinLook::Oval, "File Name", LabelAt::RightOfPin},
                                     {0, -45, false, PinLook::Terminal}};
constexpr ModuleText kReaderTexts[] = {{-55, -24, TextAlign::Left, "File Array Reader"}};
// Working values: the mode and the size list's index (type code - 's').
constexpr ModuleParam kReaderParams[] = {{{ModuleField::Choice}, nullptr, 0},
                                         {{ModuleField::Choice2}, nullptr, 'C'}};
// Each row ties a dialog control to a working value or text. The mode list writes value 0. The
// size list writes value 1, offset by 's'. The edit box writes text 1, the file name that
// DrawText2 shows. The "..." button fills edit box 41 with the picked file.
constexpr ModuleControl kReaderControls[] = {{ModuleCtl::List, 21, 0, FileArrayReaderModeNames, FILE_ARRAY_MODES},
                                             {ModuleCtl::List, 31, 1, kSizes, 8, nullptr, 's'},
                                             {ModuleCtl::EditText, 41, 1},
                                             {ModuleCtl::PickFile, 42, 1, nullptr, 0, nullptr, 41}};

// The size list shows for the line modes only.
void ReaderRefresh(WINDOW dlg, const ModuleWorking& w, int) {
  const int mode = static_cast<int>(w.v[0]);
  // Modes 1 to 3 are the line modes. For mode 0 or any higher mode, both the Size label (30) and
  // its list (31) are hidden.
  const bool lines = mode >= 1 && mode <= 3;
  xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 30), lines);
  xvt_vobj_set_visible(xvt_win_get_ctl(dlg, 31), lines);
}

// Mode 0 reads characters; the line modes a text size; the raw modes keep
// the code as it is.
void ReaderFix(ModuleWorking& w) {
  const int mode = static_cast<int>(w.v[0]);
  // Example: switching from mode 0 to mode 2 leaves v[1] at 'C', which is outside 's'..'z', so it
  // is reset to 's' (Text 16). A valid 'u' (Text 64) is kept as it is.
  if (mode == 0) w.v[1] = 'C';
  if (mode >= 1 && mode <= 3 && !(w.v[1] >= 's' && w.v[1] <= 'z')) w.v[1] = 's';
}

// Both draw a text 45 left of and 35 below the part's centre, clipped by DrawTextCut. The reader
// and Directory Array show text2, while the writer shows its name text, where its file name lives.
void DrawText2(WINDOW win, const Part& p, int x, int y) { DrawTextCut(win, x - 45, y + 35, p.text2, 101); }
void DrawName(WINDOW win, const Part& p, int x, int y) { DrawTextCut(win, x - 45, y + 35, p.name, 101); }

// The output is filled from array slot 0 and the file name lives in text2 (default "file"). The
// dialog runs ReaderFix and ReaderRefresh on its working values.
const ModuleRow kReaderRow{
    .type = FILEARRAYREADER_TYPE, .name = "File Array Reader", .pins = kReaderPins, .pinCount = 3,
    .inputCount = 2, .body = {-40, -60, 40, 60}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11,
    .marginRight = 1, .texts = kReaderTexts, .textCount = 1, .fill = FillFrom::ArraySlot0,
    .params = kReaderParams, .paramCount = 2,
    .dialog = {.resource = 8877, .ok = 12, .cancel = 13, .del = 14, .controls = kReaderControls,
               .controlCount = 4, .deleteAlways = true, .writeSettings = false, .erase = false,
               .fix = ReaderFix, .refresh = ReaderRefresh},
    .drawExtra = DrawText2, .text2 = "file",
};

// File Array Writer.
constexpr ModulePin kWriterPins[] = {{-65, -8, true, PinLook::Oval, "Write File Now", LabelAt::RightOfPin},
                                     {-65, 8, true, PinLook::Oval, "File Name", LabelAt::RightOfPin},
                                     {0, 45, true, PinLook::Terminal}};
constexpr ModuleText kWriterTexts[] = {{-50, -24, TextAlign::Left, "File Array Writer"}};
constexpr ModuleParam kWriterParams[] = {{{ModuleField::Choice}, nullptr, 0}};
// The file name is edited into the name text (index 0), which DrawName draws. The With Header box
// sets choice, the writer's only parameter.
constexpr ModuleControl kWriterControls[] = {{ModuleCtl::EditText, 61, 0},
                                             {ModuleCtl::PickFile, 62, 0, nullptr, 1, nullptr, 61},
                                             {ModuleCtl::Check, 90, 0}};
// All three pins are inputs (inputCount 3). The third is the array to write, at the bottom, and
// the part shows that pin's value.
const ModuleRow kWriterRow{
    .type = FILEARRAYWRITER_TYPE, .name = "File", .pins = kWriterPins, .pinCount = 3, .inputCount = 3,
    .body = {-40, -60, 40, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
    .texts = kWriterTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 2, .params = kWriterParams,
    .paramCount = 1,
    .dialog = {.resource = 3951, .ok = 10, .cancel = 11, .del = 12, .controls = kWriterControls,
               .controlCount = 3, .writeSettings = false, .erase = false, .redraw = false},
    .alwaysPlace = true, .drawExtra = DrawName, .nameLabel = false,
};

// Directory Array: the name text is "type:pattern", the second text the
// folder; the dialog edits the two halves of the name text apart.
constexpr ModulePin kDirPins[] = {{-65, -3, true, PinLook::Oval, "Read Directory", LabelAt::RightOfPin},
                                  {-65, 13, true, PinLook::Oval, "Directory Path", LabelAt::RightOfPin},
                                  {0, -45, false, PinLook::Terminal}};
constexpr ModuleText kDirTexts[] = {{0, -24, TextAlign::Centre, "Directory Array"}};
// The three check boxes write, in order, choice, choice2 and shorts[0]. DirectoryArrayPropagate
// passes these on as the include-directories, deep-search and full-path flags.
constexpr ModuleParam kDirParams[] = {{{ModuleField::Choice}, nullptr, 0},
                                      {{ModuleField::Choice2}, nullptr, 0},
                                      {{ModuleField::Shorts, 0}, nullptr, 0}};
constexpr ModuleControl kDirControls[] = {{ModuleCtl::EditText, 21, 1},
                                          {ModuleCtl::EditText, 51, 0, nullptr, 0, ":", 0},
                                          {ModuleCtl::EditText, 61, 0, nullptr, 0, ":", 1},
                                          {ModuleCtl::PickFile, 40, 1, nullptr, 2, nullptr, 21},
                                          {ModuleCtl::Check, 71, 0},
                                          {ModuleCtl::Check, 81, 1},
                                          {ModuleCtl::Check, 91, 2}};

// By the type:pattern rule, the default name ":*.*" means an empty type and the pattern "*.*". The
// folder is text2 (default "file").
const ModuleRow kDirRow{
    .type = DIRECTORYARRAY_TYPE, .name = ":*.*", .pins = kDirPins, .pinCount = 3, .inputCount = 2,
    .body = {-40, -60, 40, 60}, .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .texts = kDirTexts, .textCount = 1, .fill = FillFrom::ArraySlot0, .params = kDirParams, .paramCount = 3,
    .dialog = {.resource = 8977, .ok = 12, .cancel = 13, .del = 14, .controls = kDirControls, .controlCount = 7,
               .deleteAlways = true, .writeSettings = false, .erase = false},
    .drawExtra = DrawText2, .nameLabel = false, .text2 = "file",
};

// Make Directory.
constexpr ModulePin kMakePins[] = {{-65, -16, true, PinLook::Oval, "Now", LabelAt::RightOfPin},
                                   {-65, 0, true, PinLook::Oval, "Path", LabelAt::RightOfPin},
                                   {-65, 16, true, PinLook::Oval, "Name", LabelAt::RightOfPin},
                                   {65, 0, false, PinLook::Oval, "Error", LabelAt::LeftOfPin, 6}};
constexpr ModuleText kMakeTexts[] = {{-35, -24, TextAlign::Left, "Make Directory"}};
constexpr ModuleControl kMakeControls[] = {{ModuleCtl::EditText, 21, 0}, {ModuleCtl::EditText, 31, 1}};
// Path is edited into the name text (default "thepath") and Name into text2 (default "thename").
// Pin 3 is the Error output and the value the part shows.
const ModuleRow kMakeRow{
    .type = MAKEDIRECTORY_TYPE, .name = "thepath", .pins = kMakePins, .pinCount = 4, .inputCount = 3,
    .body = {-40, -60, 40, 60}, .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 11,
    .texts = kMakeTexts, .textCount = 1, .fill = FillFrom::ValueOfPin, .fillPin = 3,
    .dialog = {.resource = 7767, .ok = 12, .cancel = 13, .del = 14, .controls = kMakeControls, .controlCount = 2,
               .deleteAlways = true, .writeSettings = false, .erase = false},
    .nameLabel = false, .text2 = "thename",
};

// Reads inputs 0..n-1 (0.0 when not driven by a part with a value); the old
// value of pin 0.
double ReadInputs(Part* parts, int i) { return FileOpReadInputs(parts, i); }

}  // namespace

VX_MODULE_SLOTS(FileArrayReader, kReaderRow)
VX_MODULE_SLOTS(FileArrayWriter, kWriterRow)
VX_MODULE_SLOTS(DirectoryArray, kDirRow)
VX_MODULE_SLOTS(MakeDirectory, kMakeRow)

void FileArrayReaderPropagate(WINDOW win, Part* parts, int count, int i) {
  // ReadInputs refreshes the pins and returns pin 0's value from before the refresh, so the rise
  // test compares the old and new trigger values.
  const double before = ReadInputs(parts, i);
  Part& p = parts[i];
  // The file is read only when FileOpRose sees the trigger rise. Every other call falls through to
  // the slot 0 check below.
  if (FileOpRose(before, p.term[0].value)) {
    // The op gets the trigger and file-name values. On success, the array it leaves in slot 0 goes
    // out on pin 2, with its parameter labelled Value and its dimension Offset.
    double in[2] = {p.term[0].value, p.term[1].value};
    if (FileArrayReaderOp(parts, i, in)) {
      Part& q = parts[i];
      q.term[2].value = q.arraySlots[0];
      ArraySetParameterLabels(q.term[2].value, "Value");
      ArraySetDimensionLabels(q.term[2].value, "Offset");
      q.hasValue = 1;
    } else {
      // On failure the output becomes NOVALUE, the part's arrays are freed and the part reports no
      // value. Settling still runs, so downstream parts see the change.
      parts[i].term[2].value = NOVALUE;
      ArrayFreePartArrays(parts, i);
      parts[i].hasValue = 0;
    }
    SettleAfterChange(win, parts, count, i);
    return;
  }
  // Without a rise, an array still held in slot 0 is reported as a value again and settled, and
  // the file is not reread. When slot 0 is 0.0, nothing happens.
  if (p.arraySlots[0] != 0.0) {
    p.hasValue = 1;
    SettleAfterChange(win, parts, count, i);
  }
}

void FileArrayWriterPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  // Nothing is done without a window, or while pin 2 has no driver with a value. All pins are
  // inputs, so the writer only redraws and never settles.
  if (!win || !p.term[2].driven || !parts[p.term[2].driverPart].hasValue) return;
  // The trigger's old value is kept before FileOpReadInputs updates the pins, for the rise test
  // below.
  const double before = p.term[0].value;
  FileOpReadInputs(parts, i);
  // Pin 2 takes the array straight from the driver's pin, found through driverPart and driverPin.
  // This copy happens on every call, even without a rise.
  p.term[2].value = parts[p.term[2].driverPart].term[p.term[2].driverPin].value;
  if (FileOpRose(before, p.term[0].value)) FileArrayWriterOp(parts, i, 1);
  // The first call that reaches this point marks the part as having a value and invalidates it so
  // it redraws. Later calls skip the redraw.
  if (!p.hasValue) {
    p.hasValue = 1;
    PartInvalidate(win, p);
  }
}

void DirectoryArrayPropagate(WINDOW win, Part* parts, int count, int i) {
  const double before = ReadInputs(parts, i);
  Part& p = parts[i];
  // The folder is read only on a rise of the trigger. The failure and no-rise paths match File
  // Array Reader's.
  if (FileOpRose(before, p.term[0].value)) {
    std::string type, pattern;
    // The name is split at the colon into type and pattern, and each is cut to at most 39
    // characters. For example, ":*.*" gives an empty type and "*.*".
    DirectoryArraySplitName(p.name, &type, &pattern);
    if (type.size() > 39) type.resize(39);
    if (pattern.size() > 39) pattern.resize(39);
    double in[2] = {p.term[0].value, p.term[1].value};
    // choice, choice2 and shorts[0] carry the dialog's three check boxes, in that order.
    if (DirectoryArrayOp(parts, i, in, type.c_str(), pattern.c_str(), static_cast<short>(p.choice),
                         static_cast<short>(p.choice2), p.shorts[0])) {
      Part& q = parts[i];
      q.term[2].value = q.arraySlots[0];
      ArraySetParameterLabels(q.term[2].value, "Value");
      ArraySetDimensionLabels(q.term[2].value, "Offset");
      q.hasValue = 1;
    } else {
      parts[i].term[2].value = NOVALUE;
      ArrayFreePartArrays(parts, i);
      parts[i].hasValue = 0;
    }
    SettleAfterChange(win, parts, count, i);
    return;
  }
  // Without a rise, an array already in slot 0 is reported again without rereading the folder.
  if (p.arraySlots[0] != 0.0) {
    p.hasValue = 1;
    SettleAfterChange(win, parts, count, i);
  }
}

// The folder is made inside the start-up folder; the current folder is
// never changed.
void MakeDirectoryPropagate(WINDOW win, Part* parts, int count, int i) {
  const double before = ReadInputs(parts, i);
  Part& p = parts[i];
  // Nothing happens unless the Now pin rises. The Error output then keeps its last value.
  if (!FileOpRose(before, p.term[0].value)) return;
  // The dialog texts are the defaults. A Path or Name pin that yields a file name through
  // FileNameFromInput replaces the matching text.
  std::string path = p.name, name = p.text2;
  std::string fromWire;
  if (FileNameFromInput(p.term[1].value, &fromWire)) path = fromWire;
  if (FileNameFromInput(p.term[2].value, &fromWire)) name = fromWire;
  // An empty path gives just the name. For example, path "data" and name "out" give "data/out".
  const std::string full = path.empty() ? name : path + "/" + name;
  std::string rel, leaf;
  // An empty name fails at once, with no refusal notice. Otherwise PartFileRelative must accept
  // the joined path and give its relative form; if it does not, the path goes to PartFileRefused.
  bool ok = !name.empty() && PartFileRelative(full.c_str(), &rel);
  if (ok) {
    // Made in its folder as reached without following links.
    const int dir = ConfinedOpenParent("", rel, &leaf);
    // ConfinedOpenParent gives a descriptor for the parent folder and puts the last component in
    // leaf. mkdirat makes leaf there with mode 0777, reduced by the process umask. The descriptor
    // is closed whether or not mkdirat succeeded.
    ok = dir >= 0 && mkdirat(dir, leaf.c_str(), 0777) == 0;
    if (dir >= 0) close(dir);
  } else if (!name.empty()) {
    PartFileRefused(full.c_str());
  }
  // Error is 0.0 when the folder was made and 5.0 for any failure, including an existing folder,
  // an empty name or a refused path.
  p.term[3].value = ok ? 0.0 : 5.0;
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}
