// The sound parts: Play Sound plays a wave file of the Sounds folder, Array
// Sound plays or writes an array of samples, Sound Reader reads a wave file
// into an array and Audio Capture records one from the sound input.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "circuit/folders.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "core/workspace_draw.h"
#include "media/sound_device.h"
#include "media/wave_file.h"
#include "numeric/device_arrays.h"
#include "parts/comm/comm_common.h"
#include "parts/comm/comm_parts.h"
#include "parts/logic/part_common.h"
#include "support/confined_files.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "support/say_once.h"
#include "support/small_dialogs.h"
#include "toolkit/xvt_res.h"

// Control ids here are what PlaySoundDialogHandler switches on: list 5 picks a sound, 6 rescans
// the folder and 7 plays the selection. Buttons 1, 2 and 3 end the dialog as OK, Cancel and
// Delete.
XVT_RES_WINDOW(9543, "Play Sound Settings", Text(1005, "Sound:"), ListBox(5).Size(220, 160), Button(6, "Refresh List"),
               Button(7, "Play Sound"), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));
XVT_RES_WINDOW(9753, "Array to Sound Settings", Text(1021, "File:"), Edit(21).W(240), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));
// Buttons 12, 13 and 14 match the ok, cancel and del ids given in kReaderRow's dialog. Button 22
// is handled by ReaderButton, which fills edit 21 from a file picker.
XVT_RES_WINDOW(8824, "Sound Reader", Text(1021, "File Name:"), Edit(21).W(260), Button(22, "...").SameRow(),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
// ListButton 21 is filled from kCaptureModes through kCaptureControls. Its index becomes the
// part's choice, which AudioCapturePropagate turns into one or two bytes per sample.
XVT_RES_WINDOW(3736, "Audio Capture", Text(1021, "Capture mode:"), ListButton(21).W(140), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr double kHigh = 5.0;

// ---- Play Sound ---------------------------------------------------------------

struct SoundList {
  std::vector<std::string> files;
  // Index into files of the last sound accepted with OK. PlaySoundDialog resets it to 0 when the
  // list has shrunk below it.
  int remembered = 0;
};
// A function-local static, so the one list is built on first use and lives for the whole run.
SoundList& Sounds() {
  static SoundList s;
  return s;
}

// Shows the sound's name inside the body without its last four characters (the extension). It then
// drops characters from the end until the text fits in 112 pixels, so "bell.wav" is drawn as
// "bell".
void DrawPlayName(WINDOW win, const Part& p, int x, int y) {
  std::string name = p.name;
  // Names of four characters or fewer become empty rather than underflowing the size.
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  while (!name.empty() && xvt_dwin_get_text_width(win, name.c_str(), -1) > 112) name.pop_back();
  ModuleDrawText(win, x, y + 24, TextAlign::Centre, name.c_str());
}

// Pin 0 is the strobe read by PlaySoundPropagate.
constexpr ModulePin kPlayPins[] = {{-65, 0, true, PinLook::Oval, "Play Now", LabelAt::BodyLeft, 2}};
constexpr ModuleText kPlayTexts[] = {{-46, -16, TextAlign::Left, "Play Sound"}};
const ModuleRow kPlayRow{
    .type = PLAYSOUND_TYPE,
    .name = "PlaySound ",
    .pins = kPlayPins,
    .pinCount = 1,
    .body = {-30, -60, 30, 60},
    .marginTop = 1, .marginBottom = 1, .marginLeft = 11, .marginRight = 1,
    .texts = kPlayTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 0,
    .alwaysPlace = true,
    .drawExtra = DrawPlayName,
    .nameLabel = false,  // the sound's name is drawn inside the body
    .corner = 10,
    .fillOf = CommStrobeLogicFill,
};

// State shared between PlaySoundDialog and its handler. name is the chosen file with its
// extension, index is its position in Sounds().files, isNew hides Delete for a part not yet
// placed, and result holds the button that ended the dialog.
struct PlayRecord {
  std::string name;
  int index = 0;
  bool isNew = true;
  // Starts as 2 so a dialog closed with no button reads as Cancel.
  int result = 2;
};

// Relists the sound files without their extensions and selects the entry equal to r.name. When
// there is none, the first entry is selected and r.name and r.index are set to it, so a non-empty
// list always leaves the record naming a listed file.
void FillSoundList(WINDOW dlg, PlayRecord& r) {
  WINDOW list = xvt_win_get_ctl(dlg, 5);
  if (!list) return;
  xvt_list_clear(list);
  const auto& files = Sounds().files;
  int sel = 0;
  for (size_t k = 0; k < files.size(); ++k) {
    // rfind gives npos for a name without a dot, and substr then keeps the whole name.
    const size_t dot = files[k].rfind('.');
    xvt_list_add(list, -1, files[k].substr(0, dot).c_str());
    if (files[k] == r.name && sel == 0) sel = static_cast<int>(k);
  }
  if (!files.empty()) {
    xvt_list_set_sel(list, sel, true);
    r.index = sel;
    r.name = files[static_cast<size_t>(sel)];
  }
}

// The record comes from the data pointer passed to xvt_win_create_res. Any ending event stores its
// code in result and destroys the dialog; PlaySoundDialog reads result as soon as
// xvt_win_create_res returns.
int32_t PlaySoundDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<PlayRecord*>(xvt_vobj_get_data(dlg));
  if (!r) return 0;
  int end = 0;
  switch (ev->type) {
    case E_CREATE:
      if (WINDOW del = xvt_win_get_ctl(dlg, 3)) xvt_vobj_set_visible(del, !r->isNew);
      FillSoundList(dlg, *r);
      break;
    case E_CLOSE: end = 2; break;
    case E_CHAR:
      // Enter counts as OK and Esc as Cancel, matching buttons 1 and 2.
      if (ev->v.chr.ch == K_ENTER) end = 1;
      else if (ev->v.chr.ch == K_ESC) end = 2;
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 1: case 2: case 3: end = ev->v.ctl.id; break;
        case 5: {
          const int sel = xvt_list_get_sel_index(xvt_win_get_ctl(dlg, 5));
          // Only an in-range selection updates the record, so a negative index (no selection)
          // keeps the previous choice.
          if (sel >= 0 && sel < static_cast<int>(Sounds().files.size())) {
            r->index = sel;
            r->name = Sounds().files[static_cast<size_t>(sel)];
          }
          break;
        }
        case 6:
          // Rescanning replaces the shared list. The list box is then rebuilt and keeps r.name
          // selected if that file is still listed.
          PlaySoundScanFiles();
          FillSoundList(dlg, *r);
          break;
        // Plays through PlaySoundFile, so the same Sounds-folder checks apply as when the circuit
        // plays the sound.
        case 7: PlaySoundFile(r->name.c_str()); break;
        default: break;
      }
      break;
    default: break;
  }
  if (end) {
    r->result = end;
    xvt_vobj_destroy(dlg);
  }
  return 0;
}

// ---- Array Sound ----------------------------------------------------------------

void DrawArraySoundFile(WINDOW win, const Part& p, int x, int y) { CommDrawCut(win, x - 40, y + 40, p.text2, 81); }

void FixSoundName(ModuleWorking&) {}

// Indexes 0 to 3 are read by ArraySoundPropagate. Edges on pins 0 and 1 play and write, pin 2
// gives the sample rate, and the terminal at 3 carries the array.
constexpr ModulePin kArrayPins[] = {
    {-55, -16, true, PinLook::Oval, "Play Now", LabelAt::RightOfPin, 2},
    {-55, 0, true, PinLook::Oval, "Write File", LabelAt::RightOfPin, 2},
    {-55, 16, true, PinLook::Oval, "Sample Rate", LabelAt::RightOfPin, 2},
    {0, 50, true, PinLook::Terminal},
};
constexpr ModuleText kArrayTexts[] = {{-40, -30, TextAlign::Left, "Array Sound"}};
constexpr CommTextField kArrayFields[] = {{21, true, -1, 256}};
const ModuleRow kArrayRow{
    .type = ARRAYSOUND_TYPE,
    .name = "Array Sound ",
    .pins = kArrayPins,
    .pinCount = 4,
    .layoutWritesTerminalCount = true,
    .body = {-45, -50, 45, 50},
    .marginTop = 1, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
    .texts = kArrayTexts,
    .textCount = 1,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 2,
    .dialog = {.resource = 9753,
               .deleteAlways = true,
               .writeSettings = false,
               .erase = false,
               .redraw = false,
               .fix = FixSoundName,
               .afterOk = CommAfterOk},
    .alwaysPlace = true,
    .drawExtra = DrawArraySoundFile,
    .fillOf = CommStrobedValueFill,
};

// ---- Sound Reader ----------------------------------------------------------------

void DrawReaderFile(WINDOW win, const Part& p, int x, int y) { CommDrawCut(win, x - 90, y + 33, p.text2, 181); }

// Inputs 0 and 1 are the read strobe and the file name. SoundReaderPropagate sets outputs 2, 3 and
// 4 to the array, the channel count and the sample rate.
constexpr ModulePin kReaderPins[] = {
    {-105, -8, true, PinLook::Oval, "Read File Now", LabelAt::RightOfPin, 4},
    {-105, 8, true, PinLook::Oval, "File Name", LabelAt::RightOfPin, 4},
    {0, -45, false, PinLook::Terminal, "Array", LabelAt::None},
    {105, -8, false, PinLook::Oval, "Channels", LabelAt::LeftOfPin, 4},
    {105, 8, false, PinLook::Oval, "Sample Rate", LabelAt::LeftOfPin, 4},
};
constexpr ModuleText kReaderTexts[] = {{-45, -24, TextAlign::Left, "Sound Reader"}};
constexpr CommTextField kReaderFields[] = {{21, true, -1, 512}};
const ModuleRow kReaderRow{
    .type = SOUNDREADER_TYPE,
    .name = "Sound Reader ",
    .pins = kReaderPins,
    .pinCount = 5,
    .body = {-40, -100, 40, 100},
    .marginTop = 11, .marginBottom = 1, .marginLeft = 11, .marginRight = 11,
    .texts = kReaderTexts,
    .textCount = 1,
    .fill = FillFrom::ArraySlot0,
    .dialog = {.resource = 8824, .ok = 12, .cancel = 13, .del = 14, .deleteAlways = true, .writeSettings = false,
               .afterOk = CommAfterOk},
    .drawExtra = DrawReaderFile,
};

// Only button 22 is handled. It seeds the picker with the current file text, truncated to
// PART_TEXT_SIZE, and after a pick writes the path to both the dialog state and edit 21 so that OK
// saves it.
void ReaderButton(WINDOW dlg, int id) {
  if (id != 22) return;
  char path[PART_TEXT_SIZE];
  std::snprintf(path, sizeof path, "%s", CommDialog().texts[0].c_str());
  if (!PickFile(false, path, sizeof path, nullptr)) return;
  CommDialog().texts[0] = path;
  if (WINDOW edit = xvt_win_get_ctl(dlg, 21)) xvt_vobj_set_title(edit, path);
}

// ---- Audio Capture ----------------------------------------------------------------

constexpr const char* kCaptureModes[] = {"Mono 8-bit", "Mono 16-bit"};
// Terminal 0 outputs the recorded array, pin 1 strobes, and pins 2 and 3 give the sample rate and
// the duration in seconds.
constexpr ModulePin kCapturePins[] = {
    {0, -55, false, PinLook::Terminal},
    {-55, -16, true, PinLook::Oval, "Strobe", LabelAt::RightOfPin, 7},
    {-55, 0, true, PinLook::Oval, "Sample Rate", LabelAt::RightOfPin, 7},
    {-55, 16, true, PinLook::Oval, "Duration", LabelAt::RightOfPin, 7},
};
constexpr ModuleText kCaptureTexts[] = {{-43, -34, TextAlign::Left, "Audio Capture"},
                                        {-38, 42, TextAlign::Left, nullptr, {ModuleField::Choice}, kCaptureModes, 2}};
// The capture mode is kept in the part's choice field under the name AUDIOCAPTURE_MODE.
constexpr ModuleParam kCaptureParams[] = {{{ModuleField::Choice}, "AUDIOCAPTURE_MODE", 1}};
constexpr ModuleControl kCaptureControls[] = {{ModuleCtl::List, 21, 0, kCaptureModes, 2}};
const ModuleRow kCaptureRow{
    .type = AUDIOCAPTURE_TYPE,
    .name = "Audio Capture",
    .pins = kCapturePins,
    .pinCount = 4,
    .body = {-50, -50, 50, 50},
    .marginTop = 11, .marginBottom = 11, .marginLeft = 11, .marginRight = 1,
    .texts = kCaptureTexts,
    .textCount = 2,
    .fill = FillFrom::ArraySlot0,
    .params = kCaptureParams,
    .paramCount = 1,
    .dialog = {.resource = 3736, .controls = kCaptureControls, .controlCount = 1, .deleteAlways = true},
};

}  // namespace

// ---- Play Sound ---------------------------------------------------------------

void PlaySoundFile(const char* fileName) {
  // Nothing plays for a null or empty name or when the Sounds folder is not usable.
  if (!fileName || !*fileName || !Folders().SoundsFolderUsable) return;
  if (!NameStaysInFolder(fileName)) return;
  const std::filesystem::path folder = FolderPath(FOLDER_SOUNDS);
  std::filesystem::path path;
  if (!ResolveNameInFolder(folder, fileName, &path)) return;
  // The name comes from the circuit: it is read beneath the Sounds folder,
  // never through a link planted there.
  std::vector<uint8_t> bytes;
  // The read goes through the folder plus a relative name. With no folder set, the resolved path
  // is passed as it stands.
  const std::string rel = folder.empty() ? path.generic_string() : path.lexically_relative(folder).generic_string();
  if (!ConfinedReadAll(folder.string(), rel, &bytes)) {
    // Other read failures return silently; only a refusal caused by a link is reported, through
    // SayOnce.
    if (ConfinedRefusedByLink(errno)) SayOnce("The sound " + path.string() + " is not played: " + kConfinedLinkReason);
    return;
  }
  // The whole file image is handed to SoundPlayImage.
  SoundPlayImage(bytes.data(), bytes.size(), false);
}

// Rebuilds the list from scratch from the Sounds folder, or from the current directory when no
// folder is set. It keeps regular files whose name is longer than four characters and ends in
// ".wav" in any letter case, sorted by name, which is the order the dialog lists them in.
void PlaySoundScanFiles() {
  auto& files = Sounds().files;
  files.clear();
  std::error_code ec;
  const std::filesystem::path folder = FolderPath(FOLDER_SOUNDS);
  // The error_code overloads keep a missing or unreadable folder from throwing; the loop then
  // finds nothing and the list stays empty.
  for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::string name = e.path().filename().string();
    std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".wav" && e.is_regular_file(ec)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
}

int PlaySoundCreateWith(WINDOW win, const char* fileName) { return ModuleCreateNamed(win, kPlayRow, fileName, 1); }

int PlaySoundDialog(WINDOW win, int i) {
  SoundList& s = Sounds();
  // Scans on first use. A second empty result means no wave files were found, and the user is told
  // which directory to fill.
  if (s.files.empty()) PlaySoundScanFiles();
  if (s.files.empty()) {
    const std::filesystem::path folder = FolderPath(FOLDER_SOUNDS);
    std::string shown = folder.empty() ? std::filesystem::current_path().string() : folder.string();
    // Caps the shown path at 400 characters before it is formatted into the message.
    shown.resize(std::min<size_t>(shown.size(), 400));
    xvt_dm_post_message("First copy some wave files of type wav to the \"%s\" directory.", shown.c_str());
    return 0;
  }
  // A negative i means a new part is being made. An i that names no part ends the call before the
  // dialog opens.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  PlayRecord r;
  r.isNew = p == nullptr;
  // The remembered index may point past a list that shrank on rescanning, so it falls back to the
  // first file.
  if (s.remembered >= static_cast<int>(s.files.size())) s.remembered = 0;
  r.index = s.remembered;
  // An existing part starts from its own file name, and a new one from the last sound chosen.
  r.name = p ? p->name : s.files[static_cast<size_t>(s.remembered)];
  xvt_win_create_res(9543, xvt_app_task_window(), EM_ALL, PlaySoundDialogHandler, &r);
  // Delete removes an existing part. For a new part it just returns 1 and nothing is made.
  if (r.result == 3) {
    if (p) DeletePart(win, i);
    return 1;
  }
  // Cancel or closing returns 0 and leaves both the part and the remembered index unchanged.
  if (r.result != 1) return 0;
  s.remembered = r.index;
  if (!p) {
    PlaySoundCreateWith(win, r.name.c_str());
    return 1;
  }
  // The part is erased before its name changes and drawn again afterwards, so the old name is
  // cleared from the window.
  ErasePart(win, i);
  std::snprintf(p->name, PART_TEXT_SIZE, "%s", r.name.c_str());
  DrawPart(win, i, nullptr);
  return 1;
}

// Plays only on a rising strobe. An unchanged level returns early once the part has a value; a
// first call with no value marks the part valued and plays only if that call itself sees the rise.
void PlaySoundPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  bool wasHigh = false, isHigh = false;
  if (!CommReadEdge(parts, i, 0, &wasHigh, &isHigh)) return;
  if (isHigh == wasHigh && p.hasValue) return;
  p.hasValue = 1;
  if (isHigh && !wasHigh) PlaySoundFile(p.name);
  if (win) PartInvalidate(win, p);
}

// ---- Array Sound ----------------------------------------------------------------

std::vector<uint8_t> ArraySoundBuildWave(int rate, double array) {
  // t becomes the array's table index, and an unknown handle gives an empty image.
  int t = -1;
  if (!ArrayFind(array, &t)) return {};
  // The array's parameter count is taken as its channel count, and only mono and stereo are built.
  const int channels = ArrayParameterCountAt(t);
  if (channels < 1 || channels > 2) return {};
  const char code = ArrayTypeCodeAt(t, 0);
  // Element type code 'C' or 'c' gives 8-bit samples; any other code gives 16-bit.
  const bool eight = code == 'C' || code == 'c';
  const int64_t frames = ArrayElementCountAt(t);
  // Sample bytes are frames times channels times bytes per sample, computed in 64 bits. For
  // example, 1000 stereo 16-bit frames give 1000 × 2 × 2 = 4000 bytes.
  const uint64_t data = static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) * (eight ? 1 : 2);
  std::vector<uint8_t> image = WaveImageNew(channels, static_cast<uint32_t>(rate), eight ? 8 : 16, data);
  // An empty image from WaveImageNew is passed on as the failure result.
  if (image.empty()) return image;
  // Samples start right after the header and are interleaved: every channel of one frame is
  // written before the next frame.
  uint32_t o = WAVE_HEADER_SIZE;
  for (int64_t e = 0; e < frames; ++e) {
    for (int ch = 0; ch < channels; ++ch) {
      const double v = ArrayGetValue(t, static_cast<int>(e), ch);
      if (eight) {
        // NaN, infinities and magnitudes of 9e18 or more become 0 before the integer cast. The
        // cast to uint8_t then keeps the low eight bits.
        const int64_t n = std::isfinite(v) && std::fabs(v) < 9e18 ? static_cast<int64_t>(v) : 0;
        image[o++] = static_cast<uint8_t>(n);
      } else {
        // Clipped, not wrapped: a loud sample past the range stays loud
        // instead of jumping to the other side (heard as a click).
        o = WavePutU16(image.data(), o, SaturatingCast<int16_t>(v));
      }
    }
  }
  return image;
}

// Writes only beneath the Sounds folder. ConfinedRelativeName must first turn the name into a
// relative one there, and SafeSaveBytesIn then does the write; each reported refusal goes through
// SayOnce and returns false.
bool ArraySoundWriteFile(const char* fileName, const void* image, uint32_t size) {
  if (!fileName || !*fileName) return false;
  const std::string folder = FolderPath(FOLDER_SOUNDS).string();
  const std::string refused = std::string("The sound file ") + fileName + " is not written: ";
  std::string rel;
  if (!ConfinedRelativeName(folder, fileName, &rel)) {
    // A leading slash or backslash decides which reason is given; either way nothing is written.
    const bool absolute = fileName[0] == '/' || fileName[0] == '\\';
    SayOnce(refused + (absolute ? "it lies outside the Sounds folder, where Array Sound writes"
                                : "names with \"..\" or a drive are not taken; Array Sound writes only inside "
                                  "the Sounds folder"));
    return false;
  }
  if (SafeSaveBytesIn(folder, rel, image, size)) return true;
  // Only a refusal caused by a link is reported; other write failures just return false.
  if (ConfinedRefusedByLink(errno)) SayOnce(refused + kConfinedLinkReason);
  return false;
}

// Loads the part's file text into the one-field dialog state. After OK, EnsureExtension gives the
// name a "wav" extension. Any result but Cancel, Delete included, returns 1.
int ArraySoundDialog(WINDOW win, int i) {
  CommDialogState& d = CommDialog();
  d = CommDialogState{};
  d.fields = kArrayFields;
  d.count = 1;
  CommLoadTexts(win, i);
  const int end = CommRunDialog(win, kArrayRow, i);
  if (end == COMM_OK)
    if (Part* p = PartOfWindow(win, i)) EnsureExtension(p->text2, PART_TEXT_SIZE, "wav");
  return end != COMM_CANCEL;
}

// Pins 0 to 2 are read as edges and pin 3 as the array handle; have records which inputs could be
// read.
void ArraySoundPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  bool was[3] = {}, is[3] = {}, have[4] = {};
  double array = NOVALUE;
  for (int pin = 0; pin < 4; ++pin) {
    if (pin == 3) {
      have[3] = ReadInputValue(parts, i, 3, &array) != 0;
    } else {
      have[pin] = CommReadEdge(parts, i, pin, &was[pin], &is[pin]);
    }
  }
  const bool play = is[0] && !was[0], write = is[1] && !was[1];
  // With neither a play nor a write edge, a part that already has a value does nothing. A first
  // call still goes on to check its array input.
  if (!play && !write && p.hasValue) return;
  // Without a readable array on pin 3, the part stays without a value and nothing is built.
  if (!have[3] || !IsArray(array)) return;
  p.hasValue = 1;
  // The rate comes from pin 2's stored value and must lie strictly between 100 and 100000. A rate
  // of 44100 plays, while exactly 100 is ignored.
  const double rate = have[2] ? p.term[2].value : 0.0;
  if ((play || write) && rate > 100.0 && rate < 100000.0) {
    // One image serves both play and write when both edges arrive in the same call.
    const std::vector<uint8_t> image = ArraySoundBuildWave(static_cast<int>(rate), array);
    if (!image.empty()) {
      if (play) SoundPlayImage(image.data(), image.size(), true);
      // A file text of four characters or fewer, such as an extension alone, is not written.
      if (write && std::strlen(p.text2) > 4)
        ArraySoundWriteFile(p.text2, image.data(), static_cast<uint32_t>(image.size()));
    }
  }
  if (win) PartInvalidate(win, p);
}

int ArraySoundCreateNamed(WINDOW win, const char* name, short) {
  const int n = ModuleCreateNamed(win, kArrayRow, name, 1);
  // New parts start with the file name "sound.wav".
  if (n >= 0) std::snprintf(PartWorkspaceOf(win)->parts[n].text2, PART_TEXT_SIZE, "sound.wav");
  return n;
}
void ArraySoundCreate(WINDOW win, int) { ArraySoundCreateNamed(win, kArrayRow.name, 1); }

// ---- Sound Reader ----------------------------------------------------------------

int SoundReaderCreateWith(WINDOW win, const char* name, const char* baseName, short place) {
  const int n = ModuleCreateNamed(win, kReaderRow, name, place);
  // baseName becomes the part's file text, truncated by snprintf to PART_TEXT_SIZE.
  if (n >= 0) std::snprintf(PartWorkspaceOf(win)->parts[n].text2, PART_TEXT_SIZE, "%s", baseName);
  return n;
}
void SoundReaderCreate(WINDOW win, int) { SoundReaderCreateWith(win, kReaderRow.name, "sound", 1); }

// Focus goes to edit 21, and ReaderButton handles the "..." picker. Any ending but Cancel returns
// 1.
int SoundReaderDialog(WINDOW win, int i) {
  CommDialogState& d = CommDialog();
  d = CommDialogState{};
  d.fields = kReaderFields;
  d.count = 1;
  d.focus = 21;
  d.button = ReaderButton;
  CommLoadTexts(win, i);
  return CommRunDialog(win, kReaderRow, i) != COMM_CANCEL;
}

void SoundReaderPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // old keeps the pin values from before this call so a strobe edge can be seen; the new values
  // are stored back into the pins at once.
  double old[2] = {};
  double values[5] = {};
  for (int pin = 0; pin < 2; ++pin) {
    double v = 0.0;
    // An unreadable input counts as 0.
    if (!ReadInputValue(parts, i, pin, &v)) v = 0.0;
    old[pin] = p.term[pin].value;
    p.term[pin].value = v;
    values[pin] = v;
  }
  // Reads only on a rise from below 2.0 to above 2.0, so a level of exactly 2.0 on either side
  // does not trigger.
  const bool read = old[0] < 2.0 && p.term[0].value > 2.0;
  if (read) {
    // On success, the array is in slot 0 and values[3] and values[4] are copied to outputs 3 and
    // 4.
    if (SoundReaderWavOp(parts, i, values, 0)) {
      p.term[2].value = p.arraySlots[0];
      p.term[3].value = values[3];
      p.term[4].value = values[4];
      p.hasValue = 1;
    } else {
      // A failed read clears all three outputs and frees the part's arrays, so no earlier array
      // stays on the output.
      p.term[2].value = NOVALUE;
      p.term[3].value = p.term[4].value = 0.0;
      ArrayFreePartArrays(parts, i);
      p.hasValue = 0;
    }
    if (win) PartInvalidate(win, p);
  }
  // A held array keeps the part valued. While the part holds an array, dependents are marked and
  // propagated on every call, not only after a read.
  const bool holds = p.arraySlots[0] != 0.0;
  if (holds) p.hasValue = 1;
  if (read || holds) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

// ---- Audio Capture ----------------------------------------------------------------

int AudioCaptureDialog(WINDOW win, int i) { return ModuleDialog(win, kCaptureRow, i, ModuleDialogHandler); }

// Pins 1 to 3 are refreshed first; old is the strobe value from before that refresh.
void AudioCapturePropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  const double old = p.term[1].value;
  for (int pin = 1; pin <= 3; ++pin) GetInputValue(parts, i, pin);
  // Recording starts on a rise from below 2.0 to 2.0 or more.
  if (old < 2.0 && p.term[1].value >= 2.0) {
    const double rateIn = p.term[2].value, secondsIn = p.term[3].value;
    // The ranges are negated so that a NaN rate or duration also fails. Rates from 10 up to 160000
    // and durations from 1 second up to below 1e6 are accepted.
    if (!(rateIn >= 10.0 && rateIn < 160001.0) || !(secondsIn >= 1.0 && secondsIn < 1e6)) return;
    const int64_t rate = static_cast<int64_t>(rateIn);
    // Fractions are truncated, so 2.9 seconds records 2.
    const int64_t seconds = static_cast<int64_t>(secondsIn);
    if (p.choice != 0 && p.choice != 1) return;
    // Choice 0 gives 1 byte per sample and choice 1 gives 2, in kCaptureModes order.
    const int64_t bytesPerSample = p.choice == 0 ? 1 : 2;
    // For example, 44100 Hz for 10 seconds at 2 bytes gives 882000 bytes. The largest accepted
    // input, about 160000 × 999999 × 2, is near 3.2e11, far inside int64.
    const int64_t bytes = rate * seconds * bytesPerSample;  // 64-bit: never wraps
    bool ok = false;
    // Sizes above INT32_MAX are refused, which leaves ok false and the output at 0.
    if (bytes <= INT32_MAX)
      ok = AudioCaptureArrayOp(parts, i, static_cast<uint32_t>(bytes), static_cast<uint32_t>(rate),
                               static_cast<uint32_t>(bytesPerSample), 1, WaveInRecord);
    // Output 0 carries the recorded array from slot 0, or 0 after a failure.
    p.term[0].value = ok ? p.arraySlots[0] : 0.0;
  }
  // Reports whether output 0 changed. This runs on every call that gets past the checks above,
  // including calls with no strobe edge.
  ModuleReport(win, parts, count, i, OutputChanged(parts, i, 0));
}

VX_COMM_SLOTS(PlaySound, kPlayRow, nullptr)
VX_COMM_SLOTS(AudioCapture, kCaptureRow, nullptr)

// Array Sound and Sound Reader create with their second texts.
void ArraySoundLayout(WINDOW win, int i) { ModuleLayout(win, kArrayRow, i); }
void ArraySoundDraw(WINDOW win, int i, const RCT* clip) { ModuleDraw(win, kArrayRow, i, clip); }
void ArraySoundOutline(WINDOW win, int i) { ModuleOutline(win, kArrayRow, i); }
int ArraySoundHitTest(WINDOW win, int i, PNT pt) { return ModuleHitTest(win, kArrayRow, i, pt); }
// Binds the Array Sound row to its own draw, layout, dialog, outline, create, hit-test and
// propagate functions. The static builds the class once.
const PartClass& ArraySoundClass() {
  static const PartClass c = ModuleClass(kArrayRow, ArraySoundDraw, ArraySoundLayout, ArraySoundDialog,
                                         ArraySoundOutline, ArraySoundCreate, ArraySoundHitTest, ArraySoundPropagate);
  return c;
}
void SoundReaderLayout(WINDOW win, int i) { ModuleLayout(win, kReaderRow, i); }
void SoundReaderDraw(WINDOW win, int i, const RCT* clip) { ModuleDraw(win, kReaderRow, i, clip); }
void SoundReaderOutline(WINDOW win, int i) { ModuleOutline(win, kReaderRow, i); }
int SoundReaderHitTest(WINDOW win, int i, PNT pt) { return ModuleHitTest(win, kReaderRow, i, pt); }
// Gives Sound Reader the same binding to its own row functions.
const PartClass& SoundReaderClass() {
  static const PartClass c = ModuleClass(kReaderRow, SoundReaderDraw, SoundReaderLayout, SoundReaderDialog,
                                         SoundReaderOutline, SoundReaderCreate, SoundReaderHitTest,
                                         SoundReaderPropagate);
  return c;
}
