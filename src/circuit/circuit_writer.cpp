/*
 * Turns a workspace into one circuit document. WriteCircuitFile opens a temporary file through
 * SafeSave, and WriteDocument fills it with the declaration, a header comment, the workspace
 * settings and the lesson user. Each part follows, preceded by the lesson steps that belong before
 * it, and a last call writes the remaining steps. The header comment ends in eight zero digits;
 * after the file is closed, PatchCircuitCrc reads it back and overwrites those digits with the CRC
 * of the body, and only then is the save committed. Each section writer returns a byte total, but
 * WriteDocument passes a null buffer and ignores those totals.
 */
#include "circuit/circuit_writer.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "circuit/circuit_fields.h"
#include "circuit/circuit_hooks.h"
#include "circuit/circuit_records.h"
#include "circuit/xml.h"
#include "core/part.h"
#include "core/workspace.h"
#include "support/crc32.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "toolkit/xvt.h"

namespace {

// Collapses any non-zero bit field to 1, so boolean elements are always written as 0 or 1 whatever
// bit pattern is stored.
int16_t Flag(uint16_t v) { return v ? 1 : 0; }

// Reads each row's value from record as a double through FieldGet, then converts it back according
// to the row's form, passing the row's default along. For example, an Int row holding 3.0 is
// written as the integer 3. Ignored rows produce nothing.
int32_t WriteFieldRows(FILE* f, char* buf, int32_t size, int32_t depth, const FieldRow* rows,
                       int count, const void* record) {
  int32_t total = 0;
  for (int i = 0; i < count; ++i) {
    const FieldRow& row = rows[i];
    double v = FieldGet(row, record);
    switch (row.form) {
      case FieldForm::Int:
      case FieldForm::Long:
        total += XmlWriteInt(f, buf, size, depth, row.name, static_cast<int32_t>(v),
                             static_cast<int32_t>(row.defaultValue));
        break;
      case FieldForm::Bool:
        total += XmlWriteBool(f, buf, size, depth, row.name, v != 0.0 ? 1 : 0,
                              row.defaultValue != 0.0 ? 1 : 0);
        break;
      case FieldForm::Double:
      case FieldForm::Float:
        total += XmlWriteDouble(f, buf, size, depth, row.name, v, row.defaultValue);
        break;
      case FieldForm::Ignored:
        break;
    }
  }
  return total;
}

int32_t WriteEscapedText(FILE* f, char* buf, int32_t size, int32_t depth, const char* name,
                         const char* text) {
  // Sized so that a text of up to 512 characters still fits when every character becomes a
  // five-byte entity; longer input is cut by EscapeXmlText.
  char escaped[ESCAPED_TEXT_SIZE];
  EscapeXmlText(text, escaped, ESCAPED_TEXT_SIZE);
  return XmlWriteText(f, buf, size, depth, name, escaped);
}

// Index of the last entry that is not 0, -1 for a list of zeros.
template <typename T>
int LastNonZero(const T* values, int count) {
  for (int i = count - 1; i >= 0; --i)
    if (!(values[i] == 0)) return i;
  return -1;
}

// A settings block kept from the file as it was read, with its line end and
// the empty line after it.
int32_t WriteKeptBlock(FILE* f, char* buf, int32_t size, const char* block, size_t blockSize) {
  // Nothing is written for an empty block or for one with no NUL inside its array, so XmlEmit is
  // never handed an unterminated block.
  if (!block[0] || !std::memchr(block, '\0', blockSize)) return 0;
  int32_t total = XmlEmit(f, buf, size, block);
  total += XmlWriteBlankLine(f, buf, size);
  total += XmlWriteBlankLine(f, buf, size);
  return total;
}

// Keeps stored counts inside the fixed arrays; for example, a pointCount of -2 gives 0, and one
// above MAX_POINTS gives MAX_POINTS.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void EscapeXmlText(const char* text, char* out, int32_t size) {
  // With no room at all, not even the NUL is written, and out is left as it was.
  if (size <= 0) return;
  int32_t n = 0;
  for (const char* p = text; *p; ++p) {
    const char* entity = nullptr;
    if (*p == '&') entity = "&amp;";
    else if (*p == '<') entity = "&lt;";
    else if (*p == '>') entity = "&gt;";
    int32_t length = entity ? static_cast<int32_t>(std::strlen(entity)) : 1;
    // A piece that would leave no room for the NUL ends the copy, so an entity is never split.
    // Example: size 6 and "a&b" gives "a", because 1 + 5 exceeds the 5 usable bytes.
    if (n + length > size - 1) break;
    if (entity) std::memcpy(out + n, entity, static_cast<size_t>(length));
    else out[n] = *p;
    n += length;
  }
  out[n] = '\0';
}

// Writes the frame block, the optional 2D view, the 3D view and the configure groups, each
// followed by a blank line. The return value is the sum of all byte counts.
int32_t WriteWorkspaceSettingsXml(FILE* f, char* buf, int32_t size, Workspace* ws) {
  int32_t total = 0;
  total += XmlWriteOpenTag(f, buf, size, 0, "frame");
  total += WriteFieldRows(f, buf, size, 1, kFrameFields, kFrameFieldCount, ws);
  // The latest version found among the workspace's parts is stored in the frame block, with -1 as
  // its default.
  total += XmlWriteInt(f, buf, size, 1, "latestPartVersion", MaxPartVersion(ws->parts, ws->partCount),
                       -1);
  total += XmlWriteCloseTag(f, buf, size, 0, "frame");
  total += XmlWriteBlankLine(f, buf, size);

  if (ws->open2DViewOption) {
    View2DSettings views{};
    if (CircuitHooksGet().view2DSettingsForSave) CircuitHooksGet().view2DSettingsForSave(ws, &views);
    // An all-zero rectangle, which is also the result when no hook is installed, means there is no
    // live 2D view. In that case the block kept from the loaded file is written back instead.
    if (views.width != 0 || views.height != 0 || views.top != 0 || views.left != 0) {
      total += XmlWriteOpenTag(f, buf, size, 0, "view");
      total += WriteFieldRows(f, buf, size, 1, kViewFields, kViewFieldCount, &views);
      total += XmlWriteCloseTag(f, buf, size, 0, "view");
      total += XmlWriteBlankLine(f, buf, size);
    } else {
      total += WriteKeptBlock(f, buf, size, ws->viewBlock, sizeof ws->viewBlock);
    }
  }

  const View3DState& view3D = View3DStateGet();
  // A closed 3D view still writes the block kept from the loaded file, so saving while the view is
  // closed keeps the settings the file was read with.
  if (view3D.open) {
    total += XmlWriteOpenTag(f, buf, size, 0, "view3D");
    total += WriteFieldRows(f, buf, size, 1, kView3DFields, kView3DFieldCount, &view3D);
    total += XmlWriteCloseTag(f, buf, size, 0, "view3D");
    total += XmlWriteBlankLine(f, buf, size);
  } else {
    total += WriteKeptBlock(f, buf, size, ws->view3DBlock, sizeof ws->view3DBlock);
  }

  // Both the count and the array must be present. Each name and label is copied locally and
  // terminated at its last byte before escaping, so an unterminated fixed field is cut rather than
  // read past.
  if (ws->configGroupCount > 0 && ws->configGroups) {
    total += XmlWriteOpenTag(f, buf, size, 0, "configure");
    for (int32_t g = 0; g < ws->configGroupCount; ++g) {
      const ConfigGroup& group = ws->configGroups[g];
      total += XmlWriteOpenTag(f, buf, size, 1, "group");
      char name[sizeof group.name];
      std::memcpy(name, group.name, sizeof name);
      name[sizeof name - 1] = '\0';
      total += WriteEscapedText(f, buf, size, 2, "name", name);
      for (int32_t i = 0; i < group.itemCount && group.items; ++i) {
        const ConfigItem& item = group.items[i];
        char top[sizeof item.topLabel];
        char bottom[sizeof item.bottomLabel];
        std::memcpy(top, item.topLabel, sizeof top);
        std::memcpy(bottom, item.bottomLabel, sizeof bottom);
        top[sizeof top - 1] = '\0';
        bottom[sizeof bottom - 1] = '\0';
        total += XmlWriteOpenTag(f, buf, size, 2, "item");
        total += XmlWriteInt(f, buf, size, 3, "type", item.type, 0);
        total += WriteEscapedText(f, buf, size, 3, "topLabel", top);
        total += WriteEscapedText(f, buf, size, 3, "bottomLabel", bottom);
        total += XmlWriteDouble(f, buf, size, 3, "setting", item.setting, 0.0);
        total += XmlWriteCloseTag(f, buf, size, 2, "item");
      }
      total += XmlWriteCloseTag(f, buf, size, 1, "group");
    }
    total += XmlWriteCloseTag(f, buf, size, 0, "configure");
    total += XmlWriteBlankLine(f, buf, size);
  }
  return total;
}

int32_t WriteLessonUserXml(FILE* f, char* buf, int32_t size, Workspace* ws) {
  // Nothing is written unless the workspace holds lesson steps and a non-empty user name.
  if (ws->lesson.stepCount <= 0 || ws->lesson.userName[0] == '\0') return 0;
  char text[sizeof ws->lesson.userName];
  int32_t total = 0;
  std::memcpy(text, ws->lesson.userName, sizeof text);
  text[sizeof text - 1] = '\0';
  total += WriteEscapedText(f, buf, size, 0, "userName", text);
  std::memcpy(text, ws->lesson.password, sizeof text);
  text[sizeof text - 1] = '\0';
  total += WriteEscapedText(f, buf, size, 0, "password", text);
  total += XmlWriteBlankLine(f, buf, size);
  return total;
}

int32_t WriteLessonStepsXml(Workspace* ws, FILE* f, int32_t partIndex, int32_t* nextStep) {
  const int32_t steps = ws->lesson.steps ? ws->lesson.stepCount : 0;
  if (steps <= 0) return 0;
  int32_t n = *nextStep;
  while (n < steps && !(n >= 1 && partIndex < ws->lesson.steps[n - 1].partMark)) ++n;
  int32_t total = 0;
  for (int32_t k = *nextStep; k < n; ++k) {
    const LessonStep& step = ws->lesson.steps[k];
    char action[24];
    // 'N' gives None, 'R' gives Required, and any other action gives Optional. A non-zero command
    // is appended after '#', so 'R' with command 12 gives "Required#12".
    const char* word = step.action == 'N' ? "None" : (step.action == 'R' ? "Required" : "Optional");
    if (step.command != 0) std::snprintf(action, sizeof action, "%s#%d", word, step.command);
    else std::snprintf(action, sizeof action, "%s", word);
    char instruction[sizeof step.instruction];
    std::memcpy(instruction, step.instruction, sizeof instruction);
    instruction[sizeof instruction - 1] = '\0';
    // The lesson steps are written only to the file, never to a buffer.
    total += WriteEscapedText(f, nullptr, 0, 0, "action", action);
    total += WriteEscapedText(f, nullptr, 0, 0, "instruction", instruction);
    total += XmlWriteBlankLine(f, nullptr, 0);
  }
  // nextStep only moves forward, so repeated calls with a rising partIndex write each step exactly
  // once.
  if (n > *nextStep) *nextStep = n;
  return total;
}

// Writes parts[index] as one part element. A type with no symbol only posts a notice, and the part
// is still written with an empty type.
int32_t WritePartXml(FILE* f, char* buf, int32_t size, Part* parts, int32_t index) {
  Part& p = parts[index];
  const char* symbol = PartTypeSymbol(p.type);
  if (!symbol[0]) xvt_dm_post_note("Part %d was empty, type was %d", index, p.type);
  int32_t total = 0;
  total += XmlWriteOpenTag(f, buf, size, 0, "part");
  total += WriteEscapedText(f, buf, size, 1, "type", symbol);
  // The record's texts may lack their NUL after a bitwise copy gone wrong;
  // never read past them.
  char text[PART_TEXT_SIZE];
  std::memcpy(text, p.name, sizeof text);
  text[sizeof text - 1] = '\0';
  total += WriteEscapedText(f, buf, size, 1, "comment", text);
  std::memcpy(text, p.text2, sizeof text);
  text[sizeof text - 1] = '\0';
  total += WriteEscapedText(f, buf, size, 1, "comment2", text);
  total += XmlWriteInt(f, buf, size, 1, "direction", p.direction, 0);
  // The counts are clamped before indexing, so a corrupt count can never read beyond x, y or term.
  const int32_t points = Clamp(p.pointCount, 0, MAX_POINTS);
  for (int32_t i = 0; i < points; ++i)
    total += XmlWritePoint(f, buf, size, 1, "point", "x", p.x[i], "y", p.y[i]);
  total += XmlWriteDouble(f, buf, size, 1, "setting", p.setting, 0.0);
  total += XmlWriteDouble(f, buf, size, 1, "setting2", p.setting2, 0.0);
  total += XmlWriteDouble(f, buf, size, 1, "multiplier", p.multiplier, 0.0);
  total += XmlWriteInt(f, buf, size, 1, "choice", p.choice, 0);
  total += XmlWriteInt(f, buf, size, 1, "choice2", p.choice2, 0);
  total += XmlWriteBool(f, buf, size, 1, "invertOutput", Flag(p.invertOutput), 0);
  total += XmlWriteBool(f, buf, size, 1, "stabilizer", Flag(p.stabilizer), 0);
  total += XmlWriteInt(f, buf, size, 1, "version", static_cast<int32_t>(p.version), 0);

  // Every entry up to the last non-zero one is written, whatever its value,
  // so that the entries after it keep their places.
  const int lastDouble = LastNonZero(p.doubles, 16);
  // Example: doubles 1, 0, 3 followed by zeros give lastDouble 2, so three entries are written (1,
  // 0 and 3). An array of all zeros writes none.
  for (int i = 0; i <= lastDouble; ++i)
    total += XmlWriteDoubleAlways(f, buf, size, 1, "doubles", p.doubles[i]);
  const int lastShort = LastNonZero(p.shorts, 16);
  for (int i = 0; i <= lastShort; ++i)
    total += XmlWriteIntAlways(f, buf, size, 1, "shorts", p.shorts[i]);

  const int32_t terminals = Clamp(p.terminalCount, 0, MAX_TERMINALS);
  for (int32_t t = 0; t < terminals; ++t) {
    total += XmlWriteOpenTag(f, buf, size, 1, "terminal");
    total += XmlWriteBool(f, buf, size, 2, "isInput", Flag(p.term[t].isInput), 0);
    total += XmlWriteBool(f, buf, size, 2, "isOutput", Flag(p.term[t].isOutput), 0);
    total += XmlWriteBool(f, buf, size, 2, "driven", Flag(p.term[t].driven), 0);
    // -1 is the default for driverPart and driverPin, which the writer receives as the value
    // meaning no driving part.
    total += XmlWriteInt(f, buf, size, 2, "driverPart", p.term[t].driverPart, -1);
    total += XmlWriteInt(f, buf, size, 2, "driverPin", p.term[t].driverPin, -1);
    total += XmlWriteCloseTag(f, buf, size, 1, "terminal");
  }

  const int lastColor = LastNonZero(p.colors, 32);
  for (int i = 0; i <= lastColor; ++i)
    total += XmlWriteIntAlways(f, buf, size, 1, "color", p.colors[i]);

  total += XmlWriteCloseTag(f, buf, size, 0, "part");
  total += XmlWriteBlankLine(f, buf, size);
  return total;
}

// Locates the digits by scanning: the file must start with '<', then comes the next '<', then the
// first '.' followed by '1' and a space. The digits start right after those characters, as in the
// header "Circuit 2.1 00000000".
bool PatchCircuitCrc(const char* path) {
  FILE* f = std::fopen(path, "rb+");
  if (!f) return false;
  bool ok = false;
  long digitsAt = -1;
  int c = getc_unlocked(f);
  if (c == '<') {
    do c = getc_unlocked(f);
    while (c != EOF && c != '<');
    if (c == '<') {
      do c = getc_unlocked(f);
      while (c != EOF && c != '.');
      if (c == '.' && getc_unlocked(f) == '1' && getc_unlocked(f) == ' ') digitsAt = std::ftell(f);
    }
  }
  if (digitsAt >= 0) {
    // The body is everything after the next '<'. CR and LF bytes are skipped, so the line-end
    // style never changes the CRC.
    do c = getc_unlocked(f);
    while (c != EOF && c != '<');
    if (c == '<') {
      // Uses a table-driven CRC-32 update over the shared Crc32Table, starting from 0, with no
      // final inversion.
      uint32_t crc = 0;
      unsigned char chunk[65536];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
          const unsigned char b = chunk[i];
          if (b != '\r' && b != '\n') crc = (crc >> 8) ^ Crc32Table[(crc ^ b) & 0xFFu];
        }
      }
      // The fseek that moves from reading to writing on the "rb+" stream is required before the
      // fwrite. The eight upper-case hex digits overwrite the zeros in place, so the file length
      // stays the same.
      if (!std::ferror(f) && std::fseek(f, digitsAt, SEEK_SET) == 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08X", crc);
        ok = std::fwrite(digits, 1, 8, f) == 8;
      }
    }
  }
  // A failed close also fails the patch, since buffered data may not have reached the file.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

void CircuitBaseName(const char* fileName, char* out, int32_t size) {
  if (size <= 0) return;
  // A null name gives "Untitled" and an empty name gives "untitled". The cut happens at the last
  // '.', so "amp.v2.cct" becomes "amp.v2".
  const char* source = fileName ? (fileName[0] ? fileName : "untitled") : "Untitled";
  std::snprintf(out, static_cast<size_t>(size), "%s", source);
  if (char* dot = std::strrchr(out, '.')) *dot = '\0';
}

namespace {

bool WriteDocument(FILE* f, Workspace* ws) {
  XmlWriteDeclaration(f, nullptr, 0);
  // The eight zeros in this header are overwritten with the body CRC by PatchCircuitCrc once the
  // file is closed.
  XmlWriteComment(f, nullptr, 0, "Circuit 2.1 00000000");
  XmlWriteBlankLine(f, nullptr, 0);
  XmlWriteOpenTag(f, nullptr, 0, 0, "workspace");
  XmlWriteBlankLine(f, nullptr, 0);
  WriteWorkspaceSettingsXml(f, nullptr, 0, ws);
  WriteLessonUserXml(f, nullptr, 0, ws);
  int32_t nextStep = 0;
  const int32_t count = ws->parts ? ws->partCount : 0;
  for (int32_t i = 0; i < count; ++i) {
    // The lesson steps due before part i are interleaved ahead of it.
    WriteLessonStepsXml(ws, f, i, &nextStep);
    WritePartXml(f, nullptr, 0, ws->parts, i);
  }
  // Calling with partIndex equal to count writes every step not yet written, including those
  // marked past the last part.
  WriteLessonStepsXml(ws, f, count, &nextStep);
  XmlWriteCloseTag(f, nullptr, 0, 0, "workspace");
  // The byte totals are ignored; only the stream's error state decides success.
  return std::ferror(f) == 0;
}

}  // namespace

bool WriteCircuitFile(const char* path, Workspace* ws) {
  SafeSave save;
  if (!SafeSaveBegin(&save, path)) return false;
  // The 64 KB buffer must be installed before the first write. Making it thread_local keeps saves
  // on different threads from sharing it.
  static thread_local char streamBuffer[1 << 16];
  setvbuf(save.file, streamBuffer, _IOFBF, sizeof streamBuffer);
  if (!WriteDocument(save.file, ws)) save.failed = true;
  // The CRC covers the whole text, so it is patched into the closed file.
  if (!SafeSaveClose(&save) || !PatchCircuitCrc(save.temp.c_str())) save.failed = true;
  return SafeSaveCommit(&save);
}
