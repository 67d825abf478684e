// File Reader and File Writer: a file moved byte by byte through eight
// logic levels, opened on a rising Open input and kept open between
// evaluations.
#include <cstdio>

#include "core/propagate.h"
#include "parts/arraymath/module_frame.h"
#include "parts/files/file_op_frame.h"
#include "parts/files/files_parts.h"
#include "parts/logic/part_common.h"
#include "support/part_files.h"
#include "support/value_colors.h"
#include "toolkit/xvt_res.h"

XVT_RES_WINDOW(1753, "Reader Settings", Text(10, "Name:"), Edit(11).W(260), Button(12, "...").SameRow(),
               Radio(21, "Binary").NewGroup(), Radio(22, "ASCII"), Text(40, FILE_READ_NOTE), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));
XVT_RES_WINDOW(2753, "Writer Settings", Text(10, "Name:"), Edit(11).W(260), Button(12, "...").SameRow(),
               Radio(21, "Binary").NewGroup(), Radio(22, "ASCII"), Text(30, "Each time the file is opened:"),
               Radio(31, "Rewrite from the beginning").NewGroup(), Radio(32, "Append to the end"),
               Text(40, FILE_WRITE_NOTE), DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr const char* kModes[] = {"Binary", "ASCII"};
constexpr const char* kOpenModes[] = {"Rewrite", "Append"};

// Pins 0 and 1 are the Get and Open inputs, pins 2..9 carry D7..D0, pin 10 is Valid and pin 11 is
// Open.
constexpr ModulePin kReaderPins[] = {
    {-50, 56, true, PinLook::Oval, "Get", LabelAt::BodyLeft, 2},
    {-50, 72, true, PinLook::Oval, "Open", LabelAt::BodyLeft, 2},
    {60, -72, false, PinLook::Oval, "D7", LabelAt::BodyRight, 2},
    {60, -56, false, PinLook::Oval, "D6", LabelAt::BodyRight, 2},
    {60, -40, false, PinLook::Oval, "D5", LabelAt::BodyRight, 2},
    {60, -24, false, PinLook::Oval, "D4", LabelAt::BodyRight, 2},
    {60, -8, false, PinLook::Oval, "D3", LabelAt::BodyRight, 2},
    {60, 8, false, PinLook::Oval, "D2", LabelAt::BodyRight, 2},
    {60, 24, false, PinLook::Oval, "D1", LabelAt::BodyRight, 2},
    {60, 40, false, PinLook::Oval, "D0", LabelAt::BodyRight, 2},
    {60, 56, false, PinLook::Oval, "Valid", LabelAt::BodyRight, 2},
    {60, 72, false, PinLook::Oval, "Open", LabelAt::BodyRight, 2},
};
constexpr ModuleText kReaderTexts[] = {
    {-40, -75, TextAlign::Left, "Reader"},
    {-40, -50, TextAlign::Left, nullptr, {ModuleField::Choice}, kModes, 2}};
constexpr ModuleParam kReaderParams[] = {{{ModuleField::Choice}, "READER_MODE", 0}};
constexpr ModuleControl kReaderControls[] = {{ModuleCtl::EditText, 11, 0},
                                             {ModuleCtl::PickFile, 12, 0, nullptr, 0, nullptr, 11},
                                             {ModuleCtl::Radio, 21, 0, kModes, 2}};

// Pins 0..7 carry D7..D0, pin 8 is Write and pin 9 is Open; pin 10 is the only output.
constexpr ModulePin kWriterPins[] = {
    {-50, -72, true, PinLook::Oval, "D7", LabelAt::BodyLeft, 2},
    {-50, -56, true, PinLook::Oval, "D6", LabelAt::BodyLeft, 2},
    {-50, -40, true, PinLook::Oval, "D5", LabelAt::BodyLeft, 2},
    {-50, -24, true, PinLook::Oval, "D4", LabelAt::BodyLeft, 2},
    {-50, -8, true, PinLook::Oval, "D3", LabelAt::BodyLeft, 2},
    {-50, 8, true, PinLook::Oval, "D2", LabelAt::BodyLeft, 2},
    {-50, 24, true, PinLook::Oval, "D1", LabelAt::BodyLeft, 2},
    {-50, 40, true, PinLook::Oval, "D0", LabelAt::BodyLeft, 2},
    {-50, 56, true, PinLook::Oval, "Write", LabelAt::BodyLeft, 2},
    {-50, 72, true, PinLook::Oval, "Open", LabelAt::BodyLeft, 2},
    {60, 72, false, PinLook::Oval, "Open", LabelAt::BodyRight, 2},
};
constexpr ModuleText kWriterTexts[] = {
    {-10, -75, TextAlign::Left, "Writer"},
    {-10, -50, TextAlign::Left, nullptr, {ModuleField::Choice}, kModes, 2},
    {-10, -35, TextAlign::Left, nullptr, {ModuleField::Choice2}, kOpenModes, 2}};
constexpr ModuleParam kWriterParams[] = {{{ModuleField::Choice}, "WRITER_MODE", 0},
                                         {{ModuleField::Choice2}, "WRITER_OPEN_MODE", 0}};
constexpr ModuleControl kWriterControls[] = {{ModuleCtl::EditText, 11, 0},
                                             {ModuleCtl::PickFile, 12, 0, nullptr, 1, nullptr, 11},
                                             {ModuleCtl::Radio, 21, 0, kModes, 2},
                                             {ModuleCtl::Radio, 31, 1, kOpenModes, 2}};

// The last byte as a character and as a number, and the file name.
template <int dx>
void DrawByte(WINDOW win, const Part& p, int x, int y) {
  // doubles[0] keeps the last byte read or written. Masking keeps the text to at most three
  // digits.
  const int byte = static_cast<int>(p.doubles[0]) & 0xFF;
  char text[16];
  // Byte 0 has no character shown, only "(0)".
  if (byte) {
    text[0] = static_cast<char>(byte);
    text[1] = 0;
    xvt_dwin_draw_text(win, x - 17 + dx, y - 15, text, -1);
  }
  PartFormat(text, sizeof text, "(%d)", byte);
  xvt_dwin_draw_text(win, x - 27 + dx, y + 5, text, -1);
  // The file name is clipped to 71 pixels to fit the body.
  DrawTextCut(win, x - 42 + dx, y + 30, p.name, 71);
}

// An existing part's stream ends when its settings change.
void CloseFile(WINDOW win, int i) {
  // Called after OK, so the next rising Open opens the file under the new name and modes; before
  // that, no byte moves.
  if (Part* p = PartOfWindow(win, i)) {
    if (p->file) std::fclose(p->file);
    p->file = nullptr;
  }
}

const ModuleRow kReaderRow{
    .type = READER_TYPE,
    .name = "reader.txt",
    .pins = kReaderPins,
    .pinCount = 12,
    .body = {-90, -45, 90, 55},
    .marginTop = 1,
    .marginBottom = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kReaderTexts,
    .textCount = 2,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 10,
    .params = kReaderParams,
    .paramCount = 1,
    .dialog = {.resource = 1753, .controls = kReaderControls, .controlCount = 3, .afterOk = CloseFile},
    .drawExtra = DrawByte<0>,
    .nameLabel = false,
    .corner = 10,
    .dialogCreates = true,
};

const ModuleRow kWriterRow{
    .type = WRITER_TYPE,
    .name = "writer.txt",
    .pins = kWriterPins,
    .pinCount = 11,
    .body = {-90, -45, 90, 55},
    .marginTop = 1,
    .marginBottom = 1,
    .marginLeft = 11,
    .marginRight = 11,
    .texts = kWriterTexts,
    .textCount = 3,
    .fill = FillFrom::ValueOfPin,
    .fillPin = 8,
    .params = kWriterParams,
    .paramCount = 2,
    .dialog = {.resource = 2753, .controls = kWriterControls, .controlCount = 4, .afterOk = CloseFile},
    .drawExtra = DrawByte<20>,
    .nameLabel = false,
    .corner = 10,
    .dialogCreates = true,
};

// Reads pin k into its current value when driven by a part with a value;
// false otherwise. *was: whether it was high before.
bool ReadLevel(Part* parts, int i, int k, bool* was) {
  Part& p = parts[i];
  // An undriven pin, or one whose driver has no value, is left as it was and *was is untouched.
  if (!p.term[k].driven || !parts[p.term[k].driverPart].hasValue) return false;
  *was = p.term[k].value > 2.0;
  p.term[k].value = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
  return true;
}

void Close(Part& p) {
  if (p.file) std::fclose(p.file);
  p.file = nullptr;
}

}  // namespace

VX_MODULE_SLOTS(FileReader, kReaderRow)
VX_MODULE_SLOTS(FileWriter, kWriterRow)

void FileReaderPropagate(WINDOW win, Part* parts, int count, int i) {
  // Snapshot of outputs 2..11, so the part settles only when one of them crosses the 2.0 level.
  bool levels[MAX_TERMINALS] = {};
  for (int k = 2; k < 12; ++k) levels[k] = parts[i].term[k].value > 2.0;
  bool getWas = false, openWas = false;
  // Both Get and Open must be driven by parts with values, otherwise nothing is evaluated. If pin
  // 0 fails, pin 1 is not read.
  if (!ReadLevel(parts, i, 0, &getWas) || !ReadLevel(parts, i, 1, &openWas)) return;
  Part& p = parts[i];
  const bool getNow = p.term[0].value > 2.0, openNow = p.term[1].value > 2.0;
  // A rising Open with a nonempty name reopens the file from its start, closing any stream already
  // open.
  if (!openWas && openNow && p.name[0]) {
    Close(p);
    p.term[10].value = p.term[11].value = 0.0;
    p.file = OpenPartFile(p.name, "rb");
    if (p.file) p.term[11].value = 5.0;
  } else if (openWas && !openNow && p.file) {
    Close(p);
    p.term[10].value = p.term[11].value = 0.0;
  }
  // Only a rising Get reads a byte, so a held level reads once.
  if (p.file && !getWas && getNow) {
    int byte = std::fgetc(p.file);
    // Bytes 0D 0A give one 0A. For 0D 41, 0D is delivered and 41 is pushed back for the next Get.
    if (byte == '\r' && p.choice == 1) {  // ASCII: CR LF reads as one line feed
      const int next = std::fgetc(p.file);
      if (next == '\n') byte = next;
      else if (next != EOF) std::ungetc(next, p.file);
    }
    // At the end, the stream closes and Valid and Open drop. Byte 0 puts every data pin low, so a
    // new rising Open is needed to read again.
    if (byte == EOF) {
      Close(p);
      p.term[10].value = p.term[11].value = 0.0;
      byte = 0;
    } else {
      p.term[10].value = 5.0;
    }
    p.doubles[0] = byte;
    // The most significant bit goes to D7 on pin 2. For example, 0x41 = 65 puts D6 (pin 3) and D0
    // (pin 9) high.
    for (int k = 0; k < 8; ++k) p.term[2 + k].value = (byte >> (7 - k)) & 1 ? 5.0 : 0.0;
  } else {
    // Valid is a pulse: any evaluation without a read drops it.
    p.term[10].value = 0.0;
  }
  bool changed = !p.hasValue;
  // The part also settles the first time it gets a value, even when no level moved.
  for (int k = 2; k < 12; ++k) changed = changed || levels[k] != (p.term[k].value > 2.0);
  if (!changed) return;
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

void FileWriterPropagate(WINDOW win, Part* parts, int count, int i) {
  // The Open output before this evaluation, compared at the end to decide whether to settle.
  const bool openLevel = parts[i].term[10].value > 2.0;
  {
    const Part& p = parts[i];
    // Only Write and Open must be driven; the data pins are read on the write edge and count as
    // low when undriven.
    for (int k : {8, 9})
      if (!p.term[k].driven || !parts[p.term[k].driverPart].hasValue) return;
  }
  // The body shows the Write level and the last byte; the Open output, the
  // only thing reported onwards, carries neither, so they repaint on their own.
  const COLOR fillWas = ValueToColor(parts[i].term[8].value);
  const double byteWas = parts[i].doubles[0];
  bool writeWas = false, openWas = false;
  // Both return values can be ignored, because the check above already proved both pins driven.
  ReadLevel(parts, i, 8, &writeWas);
  ReadLevel(parts, i, 9, &openWas);
  Part& p = parts[i];
  const bool writeNow = p.term[8].value > 2.0, openNow = p.term[9].value > 2.0;
  if (!openWas && openNow && p.name[0]) {
    Close(p);
    p.term[10].value = 0.0;
    // choice2 1 appends; any other value rewrites the file from its beginning.
    p.file = OpenPartFile(p.name, p.choice2 == 1 ? "ab" : "wb");
    if (p.file) p.term[10].value = 5.0;
  } else if (openWas && !openNow && p.file) {
    Close(p);
    p.term[10].value = 0.0;
  }
  // A rising Write writes one byte; a held level does not repeat it.
  if (p.file && !writeWas && writeNow) {
    int byte = 0;
    for (int k = 0; k < 8; ++k) {
      double v = 0.0;
      if (p.term[k].driven && parts[p.term[k].driverPart].hasValue) v = parts[p.term[k].driverPart].term[p.term[k].driverPin].value;
      p.term[k].value = v;
      // Pin 0 (D7) sets bit 7 and pin 7 (D0) sets bit 0, so D7 and D0 high give 129.
      if (v > 2.0) byte |= 1 << (7 - k);
    }
    p.doubles[0] = byte;
    // The byte goes through the stdio buffer, so it may reach the file only when the stream is
    // flushed or closed.
    std::fputc(byte, p.file);
  }
  if (win && (ValueToColor(p.term[8].value) != fillWas || p.doubles[0] != byteWas))
    xvt_dwin_invalidate_rect(win, &p.boundsRect);
  // Settles only on the first value or when the Open output crosses the 2.0 level.
  if (p.hasValue && openLevel == (p.term[10].value > 2.0)) return;
  p.hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}
