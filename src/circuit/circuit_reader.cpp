#include "circuit/circuit_reader.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "circuit/circuit_fields.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_scan.h"
#include "circuit/folders.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/parts_memory.h"
#include "core/workspace.h"
#include "support/confined_files.h"
#include "support/crc32.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

namespace {

// The file bytes that one load, inner circuits included, may hold at once.
constexpr int64_t kMaxLoadBytes = int64_t{256} << 20;
// Inner circuits nest; a chain deeper than this is refused.
constexpr int kMaxLoadDepth = 32;
// Values other than texts are short; a longer one is damage.
constexpr int kMaxValueLength = 37;
// The unknown type names one load lists in its message.
constexpr size_t kMaxUnknownTypesNamed = 8;

const char* const kNoMemory = "there is not enough memory to read it";
const char* const kTooLarge = "it is too large to read";
const char* const kTooManyParts = "it holds more parts than one load may build";
const char* const kTooManyInner = "it reads more inner circuits than one load may";
const char* const kInnerTooLarge = "its inner circuits are more bytes than one load may read";
const char* const kTooManyInnerParts = "its inner circuits hold more parts than one load may build";
const char* const kTooManyTerminals = "a part in it has more than 33 terminals";
const char* const kTooManyPoints = "a part in it has more than 10 points";
const char* const kListOverflow = "a part in it holds more list values than a part has room for";
const char* const kOutOfRange = "it holds a number out of range";

CircuitLoadResult g_lastResult = LOAD_OK;
bool g_last3DViewRead = false;
CircuitLoadStats g_lastStats;
int32_t g_loadPartLimit = CIRCUIT_LOAD_PART_LIMIT;
int32_t g_innerCircuitLimit = CIRCUIT_LOAD_INNER_LIMIT;
int64_t g_innerByteLimit = CIRCUIT_LOAD_INNER_BYTES;
int32_t g_innerPartLimit = CIRCUIT_LOAD_INNER_PART_LIMIT;

// One load from the outermost file through all its inner circuits. A file
// that is too big for memory, or parts or inner circuits beyond the limits
// anywhere in it, refuse the whole load; the circuit that was open stays as
// it was. Inner circuits are counted each time they are read, so circuits
// that fan out are bounded however few files they take.
struct LoadSession {
  int64_t parts = 0;              // part records read, inner circuits included
  int64_t bytes = 0;              // file bytes held by the files being read
  int64_t innerCircuits = 0;      // inner circuit files asked for
  int64_t innerBytes = 0;         // bytes of the inner circuit files read
  int64_t innerParts = 0;         // part records read in inner circuits
  const char* refusal = nullptr;  // why the whole load is refused
};
LoadSession* g_session = nullptr;

// Type names of the file being read that no part type has.
std::vector<std::string>* g_unknownTypes = nullptr;

void Refuse(XmlSource* src, const char* reason) {
  if (g_session && !g_session->refusal) g_session->refusal = reason;
  XmlMarkDamaged(src, reason);
}

std::vector<std::string>& LoadStack();

// One more part record read: false (the load refused) past a limit.
bool CountLoadedPart(XmlSource* src, int32_t index) {
  if (g_session && g_session->refusal) {
    XmlMarkDamaged(src, g_session->refusal);
    return false;
  }
  const int64_t parts = g_session ? ++g_session->parts : int64_t{index} + 1;
  if (parts > g_loadPartLimit) {
    Refuse(src, kTooManyParts);
    return false;
  }
  if (g_session && LoadStack().size() > 1 && ++g_session->innerParts > g_innerPartLimit) {
    Refuse(src, kTooManyInnerParts);
    return false;
  }
  return true;
}

void NoteUnknownType(const char* symbol) {
  if (!g_unknownTypes) return;
  std::string name = symbol[0] ? std::string(symbol).substr(0, 40) : "(no type)";
  if (std::find(g_unknownTypes->begin(), g_unknownTypes->end(), name) == g_unknownTypes->end())
    g_unknownTypes->push_back(std::move(name));
}

// Shown once per load, however many inner circuits meet it: a load holds
// its boxes in one burst.
void PostLoadError(const std::string& message) { xvt_dm_post_error("%s", message.c_str()); }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string SizeText(int64_t bytes) {
  if (bytes >= (int64_t{1} << 20) && bytes % (int64_t{1} << 20) == 0)
    return Format("%lld MB", static_cast<long long>(bytes >> 20));
  return Format("%lld bytes", static_cast<long long>(bytes));
}

std::string PartsText(int32_t n) {
  if (n == 0) return "no parts";
  if (n == 1) return "1 part";
  return Format("%d parts", n);
}

// Keeps the bytes of a buffer source from the "<" at start up to the current
// position as a settings block, without CR (the writer writes none); a block
// that does not fit its field is not kept.
void KeepBlock(const XmlSource* src, int32_t start, char* field, size_t size) {
  if (src->file || !src->buffer || start < 0 || start >= src->position) return;
  size_t n = 0;
  for (int32_t i = start; i < src->position; ++i) {
    const char c = src->buffer[i];
    if (c == '\r') continue;
    if (n + 1 >= size) {
      field[0] = '\0';
      return;
    }
    field[n++] = c;
  }
  field[n] = '\0';
}

// Files being read, outermost first: a circuit that holds itself as an inner
// circuit, directly or through others, is refused instead of recursing.
std::vector<std::string>& LoadStack() {
  static std::vector<std::string> stack;
  return stack;
}

// Where the readers put a `view3D` element: the 3D View state, or the scratch
// copy of the load in progress.
View3DState* g_view3DTarget = nullptr;
bool g_view3DRead = false;

View3DState& View3DTarget() { return g_view3DTarget ? *g_view3DTarget : View3DStateGet(); }

// The reader's array whose records from `from` on are still as the kernel
// gave them, all zero, so taking one needs no clearing (a second pass over
// a gigabyte of records for a large circuit).
struct ZeroedRecords {
  const Part* block = nullptr;
  int64_t from = 0;
};
ZeroedRecords g_zeroed;

// Takes record `index` of a reader's array: zero but for its links.
Part& PrepareRecord(Part* parts, int64_t index) {
  Part& p = parts[index];
  if (parts == g_zeroed.block && index >= g_zeroed.from)
    g_zeroed.from = index + 1;
  else
    std::memset(static_cast<void*>(&p), 0, sizeof(Part));
  // Links that the file leaves out are "not linked".
  for (int t = 0; t < MAX_TERMINALS; ++t) {
    p.term[t].driverPart = -1;
    p.term[t].driverPin = -1;
  }
  return p;
}

// Grows a reader's array geometrically; each record is filled by
// PrepareRecord when the reader takes it. Records are taken in order, so the
// memory of the next run of them is populated together when its first one
// is taken (never beyond what the file has asked for so far).
// The end of the run of records last populated: elements the reader drops
// take no record, and must not populate the same run again each time.
struct PopulatedRecords {
  const Part* block = nullptr;
  int64_t end = 0;
};
PopulatedRecords g_populated;

bool GrowParts(Part** parts, int32_t* capacity, int32_t needed) {
  constexpr int64_t kPrefaultRun = 1024;
  bool grown = false;
  if (needed > *capacity || !*parts) {
    int64_t wanted = std::max<int64_t>(needed, std::max<int64_t>(16, int64_t{*capacity} * 2));
    if (wanted > (int64_t{1} << 24)) wanted = needed;
    if (g_zeroed.block == *parts) g_zeroed = {};  // grown memory is not cleared
    void* block = std::realloc(static_cast<void*>(*parts), sizeof(Part) * static_cast<size_t>(wanted));
    if (!block) return false;
    *parts = static_cast<Part*>(block);
    *capacity = static_cast<int32_t>(wanted);
    PreferHugePages(block, sizeof(Part) * static_cast<size_t>(wanted));
    grown = true;
  }
  const int64_t taken = int64_t{needed} - 1;
  const bool populated = !grown && g_populated.block == *parts && taken < g_populated.end;
  if (taken >= 0 && !populated && (grown || taken % kPrefaultRun == 0)) {
    const int64_t end = std::min<int64_t>(*capacity, (taken / kPrefaultRun + 1) * kPrefaultRun);
    PrefaultBlock(*parts, sizeof(Part) * static_cast<size_t>(taken), sizeof(Part) * static_cast<size_t>(end));
    g_populated = {*parts, end};
  }
  return true;
}

// Sizes a reader's empty array for the part elements a file holds (counted
// by their tags, at most the load's limit), so a large file is read into one
// block and never copied as the array grows.
void ReserveParts(const char* data, int64_t size, Part** parts, int32_t* capacity) {
  if (*parts) return;
  int64_t n = 0;
  const char* at = data;
  const char* const end = data + size;
  while (n <= g_loadPartLimit) {
    at = static_cast<const char*>(memmem(at, static_cast<size_t>(end - at), "<part", 5));
    if (!at) break;
    at += 5;
    if (at < end && (*at == '>' || *at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')) ++n;
  }
  n = std::min<int64_t>(n, g_loadPartLimit);
  if (n < 16) return;
  void* block = std::calloc(static_cast<size_t>(n), sizeof(Part));
  if (!block) return;  // grown as it goes instead
  // The array becomes the workspace's: huge pages, populated in runs as the
  // records are taken.
  PreferHugePages(block, sizeof(Part) * static_cast<size_t>(n));
  *parts = static_cast<Part*>(block);
  g_zeroed = {*parts, 0};
  g_populated = {};
  *capacity = static_cast<int32_t>(n);
}

// The text of element name as the writer gave it: every CR dropped (a file
// saved with CR LF line ends), and the line break on either side that a
// long text stands between. A short element's text is taken whole, so a
// note that ends with a line break keeps it.
void DropWrittenLineBreaks(char* text, const char* name) {
  size_t n = 0;
  for (size_t i = 0; text[i]; ++i)
    if (text[i] != '\r') text[n++] = text[i];
  text[n] = '\0';
  // The writer's rule for a text on lines of its own.
  if (n >= 2 && text[0] == '\n' && text[n - 1] == '\n' && (n - 2) + 2 * std::strlen(name) + 8 >= 80) {
    std::memmove(text, text + 1, n - 2);
    text[n - 2] = '\0';
  }
}

// A text as read: the writer's line breaks dropped, entities decoded, then
// cut to its field.
void StoreText(char* field, size_t fieldSize, char* text, const char* name) {
  DropWrittenLineBreaks(text, name);
  UnescapeXmlText(text);
  size_t n = strnlen(text, fieldSize - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

void FinishPart(Part& p, int32_t points, int32_t terminals) {
  p.magic = PART_MAGIC;
  p.pointCount = std::min(points, MAX_POINTS);
  p.terminalCount = std::min(terminals, MAX_TERMINALS);
  int32_t inputs = 0;
  int32_t outputs = 0;
  for (int32_t t = 0; t < p.terminalCount; ++t) {
    if (p.term[t].isInput) ++inputs;
    if (p.term[t].isOutput) ++outputs;
  }
  p.inputCount = inputs;
  p.inputCount2 = outputs;
}

// ------------------------------------------------------ element reader

// Descriptors for the fields of one settings table, stored into typed slots
// and applied to the record afterwards (absent fields stay as they were).
struct FieldSlots {
  int32_t ints[64];
  uint16_t bools[64];
  double doubles[64];
  ElementDescriptor d[64];
  int count = 0;

  ElementDescriptor* Build(const FieldRow* rows, int n) {
    count = n;
    for (int i = 0; i < n; ++i) {
      const FieldRow& row = rows[i];
      ElementDescriptor& e = d[i];
      e = ElementDescriptor{};
      e.name = row.name;
      switch (row.form) {
        case FieldForm::Int:
        case FieldForm::Ignored:
          e.kind = XML_INT;
          ints[i] = static_cast<int32_t>(row.defaultValue);
          e.destination = &ints[i];
          break;
        case FieldForm::Long:
          e.kind = XML_LONG;
          ints[i] = static_cast<int32_t>(row.defaultValue);
          e.destination = &ints[i];
          break;
        case FieldForm::Bool:
          e.kind = XML_BOOL;
          bools[i] = row.defaultValue != 0.0 ? 1 : 0;
          e.destination = &bools[i];
          break;
        case FieldForm::Double:
        case FieldForm::Float:
          e.kind = XML_DOUBLE;
          doubles[i] = row.defaultValue;
          e.destination = &doubles[i];
          break;
      }
      e.next = (i + 1 < n) ? &d[i + 1] : nullptr;
    }
    return n > 0 ? &d[0] : nullptr;
  }

  void Apply(const FieldRow* rows, void* record) const {
    for (int i = 0; i < count; ++i) {
      const FieldRow& row = rows[i];
      if (d[i].count == 0) continue;
      switch (row.form) {
        case FieldForm::Int:
        case FieldForm::Long:
          FieldSet(row, record, ints[i]);
          break;
        case FieldForm::Bool:
          FieldSet(row, record, bools[i]);
          break;
        case FieldForm::Double:
        case FieldForm::Float:
          FieldSet(row, record, doubles[i]);
          break;
        case FieldForm::Ignored:
          break;
      }
    }
  }
};

void ChainDescriptors(std::initializer_list<ElementDescriptor*> list) {
  ElementDescriptor* previous = nullptr;
  for (ElementDescriptor* d : list) {
    if (previous) previous->next = d;
    previous = d;
  }
  if (previous) previous->next = nullptr;
}

ElementDescriptor Describe(const char* name, ElementKind kind, void* destination,
                           int32_t capacity = 0) {
  ElementDescriptor d;
  d.name = name;
  d.kind = kind;
  d.destination = destination;
  d.capacity = capacity;
  return d;
}

// Lesson texts are limited by their fields; a longer one is reported.
bool LessonTextFits(const char* what, int32_t number, int32_t length) {
  if (length <= 511) return true;
  if (std::strcmp(what, "UserName") == 0 || std::strcmp(what, "Password") == 0)
    xvt_dm_post_error("%s is too big, %d chars in instruction, %d chars allowed.", what, length, 512);
  else
    xvt_dm_post_error("%s %d is too big, %d chars in instruction, %d chars allowed.", what, number,
                      length, 512);
  return false;
}

int32_t DecodedLength(char* text) {
  TrimLineBreaks(text);
  UnescapeXmlText(text);
  return static_cast<int32_t>(std::strlen(text));
}

// ------------------------------------------------------- table reader

struct PartCounters {
  int32_t points = 0;
  int32_t doubles = 0;
  int32_t shorts = 0;
  int32_t colors = 0;
  int32_t terminals = 0;
  std::string typeText;  // the type symbol as the file gives it
};

struct TerminalRecord {
  uint16_t isInput;
  uint16_t isOutput;
  uint16_t driven;
  int32_t driverPart;
  int32_t driverPin;
};

// The element reader fills each terminal field as a list; the record keeps
// them terminal by terminal, so they are read into lists and laid in after.
struct TerminalLists {
  uint16_t isInput[MAX_TERMINALS];
  uint16_t isOutput[MAX_TERMINALS];
  uint16_t driven[MAX_TERMINALS];
  int32_t driverPart[MAX_TERMINALS];
  int32_t driverPin[MAX_TERMINALS];

  explicit TerminalLists(const Part& p) {
    for (int k = 0; k < MAX_TERMINALS; ++k) {
      isInput[k] = p.term[k].isInput;
      isOutput[k] = p.term[k].isOutput;
      driven[k] = p.term[k].driven;
      driverPart[k] = p.term[k].driverPart;
      driverPin[k] = p.term[k].driverPin;
    }
  }
  void LayInto(Part& p) const {
    for (int k = 0; k < MAX_TERMINALS; ++k) {
      p.term[k].isInput = isInput[k];
      p.term[k].isOutput = isOutput[k];
      p.term[k].driven = driven[k];
      p.term[k].driverPart = driverPart[k];
      p.term[k].driverPin = driverPin[k];
    }
  }
};

#define PART_FIELD(f) static_cast<uint32_t>(offsetof(Part, f))
#define TERM_FIELD(f) static_cast<uint32_t>(offsetof(TerminalRecord, f))
#define ITEM_FIELD(f) static_cast<uint32_t>(offsetof(ConfigItem, f))

const CircuitTableRow kPartRows[] = {
    {"type", ROW_TYPE_SYMBOL, PART_FIELD(type), 0},
    {"comment", ROW_TEXT, PART_FIELD(name), PART_TEXT_SIZE},
    {"comment2", ROW_TEXT, PART_FIELD(text2), PART_TEXT_SIZE},
    {"direction", ROW_INT, PART_FIELD(direction), 0},
    {"point", ROW_POINT, 0, 0},
    {"setting", ROW_DOUBLE, PART_FIELD(setting), 0},
    {"setting2", ROW_DOUBLE, PART_FIELD(setting2), 0},
    {"multiplier", ROW_DOUBLE, PART_FIELD(multiplier), 0},
    {"choice", ROW_INT, PART_FIELD(choice), 0},
    {"choice2", ROW_INT, PART_FIELD(choice2), 0},
    {"invertOutput", ROW_BOOL, PART_FIELD(invertOutput), 0},
    {"stabilizer", ROW_BOOL, PART_FIELD(stabilizer), 0},
    {"version", ROW_INT, PART_FIELD(version), 0},
    {"doubles", ROW_DOUBLES_LIST, 0, 0},
    {"shorts", ROW_SHORTS_LIST, 0, 0},
    {"terminal", ROW_TERMINAL, 0, 0},
    {"color", ROW_COLOR_LIST, 0, 0},
    {"/part", ROW_END, 0, 0},
};

const CircuitTableRow kTerminalRows[] = {
    {"isInput", ROW_BOOL, TERM_FIELD(isInput), 0},
    {"isOutput", ROW_BOOL, TERM_FIELD(isOutput), 0},
    {"driven", ROW_BOOL, TERM_FIELD(driven), 0},
    {"driverPart", ROW_INT, TERM_FIELD(driverPart), 0},
    {"driverPin", ROW_INT, TERM_FIELD(driverPin), 0},
    {"/terminal", ROW_END, 0, 0},
};

const CircuitTableRow kItemRows[] = {
    {"type", ROW_INT, ITEM_FIELD(type), 0},
    {"topLabel", ROW_TEXT, ITEM_FIELD(topLabel), sizeof(ConfigItem::topLabel)},
    {"bottomLabel", ROW_TEXT, ITEM_FIELD(bottomLabel), sizeof(ConfigItem::bottomLabel)},
    {"setting", ROW_DOUBLE, ITEM_FIELD(setting), 0},
    {"/item", ROW_END, 0, 0},
};

// Row tables of the settings sections, made from the shared field tables.
struct SectionRows {
  CircuitTableRow rows[64];
  int32_t count = 0;
};

SectionRows MakeSectionRows(const FieldRow* fields, int n, const char* endTag) {
  SectionRows s;
  for (int i = 0; i < n; ++i) {
    uint8_t kind = ROW_IGNORED;
    switch (fields[i].form) {
      case FieldForm::Int: kind = ROW_INT; break;
      case FieldForm::Long: kind = ROW_LONG; break;
      case FieldForm::Bool: kind = ROW_BOOL; break;
      case FieldForm::Double: kind = ROW_DOUBLE; break;
      case FieldForm::Float: kind = ROW_FLOAT; break;
      case FieldForm::Ignored: kind = ROW_IGNORED; break;
    }
    s.rows[s.count++] = {fields[i].name, kind, static_cast<uint32_t>(fields[i].offset), 0};
  }
  s.rows[s.count++] = {endTag, ROW_END, 0, 0};
  return s;
}

const SectionRows& FrameRows() {
  static const SectionRows rows = MakeSectionRows(kFrameFields, kFrameFieldCount + 1, "/frame");
  return rows;
}
const SectionRows& ViewRows() {
  static const SectionRows rows = MakeSectionRows(kViewFields, kViewFieldCount, "/view");
  return rows;
}
const SectionRows& View3DRows() {
  static const SectionRows rows = MakeSectionRows(kView3DFields, kView3DFieldCount, "/view3D");
  return rows;
}

// Tag names are short: compared in line, without a call per row.
inline bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// The next tag's name without the byte that ended it; false at the end of
// input or damage.
bool NextTag(XmlSource* src, char* name, char* terminator) {
  static const char kSkip[2] = {' ', ' '};
  int32_t n = XmlReadTagName(kSkip, src, name);
  if (n <= 0) return false;
  *terminator = name[n - 1];
  name[n - 1] = '\0';
  return true;
}

// A value element's text and its end tag; false (damage marked) otherwise.
bool ReadValue(XmlSource* src, const char* name, char terminator, char* text, bool isText) {
  if (terminator != '>') {
    XmlMarkDamaged(src, "its elements are not properly nested");
    return false;
  }
  bool matched = true;
  XmlReadTextContent(src, text, name, nullptr, &matched);
  if (src->damage) return false;
  if (!matched) {
    // This reader stops at an end tag that closes another element.
    XmlMarkDamaged(src, "its elements are not properly nested");
    return false;
  }
  if (!isText && std::strlen(text) > static_cast<size_t>(kMaxValueLength)) {
    XmlMarkDamaged(src, "it holds a value far longer than any real one");
    return false;
  }
  return true;
}

bool StoreNumber(XmlSource* src, uint8_t kind, const char* text, unsigned char* field) {
  bool ok = true;
  switch (kind) {
    case ROW_INT:
    case ROW_LONG: {
      int32_t v = 0;
      ok = kind == ROW_LONG ? XmlTextToLong(text, &v) : XmlTextToInt32(text, &v);
      if (ok && field) std::memcpy(field, &v, sizeof v);
      break;
    }
    case ROW_BOOL: {
      uint16_t v = std::strcmp(text, "true") == 0 ? 1 : 0;
      if (field) std::memcpy(field, &v, sizeof v);
      break;
    }
    case ROW_DOUBLE: {
      double v = 0.0;
      ok = XmlTextToDouble(text, &v);
      if (ok && field) std::memcpy(field, &v, sizeof v);
      break;
    }
    case ROW_FLOAT: {
      double v = 0.0;
      ok = XmlTextToDouble(text, &v);
      float f = static_cast<float>(v);
      if (ok && field) std::memcpy(field, &f, sizeof f);
      break;
    }
    default:
      break;
  }
  // A number that does not fit leaves its field as it was.
  if (!ok) XmlNoteFlaw(src, kOutOfRange);
  return ok;
}

bool ReadSection(XmlSource* src, const CircuitTableRow* rows, int32_t rowCount,
                 uint8_t* destination, PartCounters* counters);

bool ReadRow(XmlSource* src, const CircuitTableRow& row, const char* name, char terminator,
             uint8_t* destination, PartCounters* counters) {
  char text[XML_TEXT_SIZE];
  if (!destination) {
    if (terminator == '>') XmlSkipToCloseTag(src, name);
    else XmlSkipEmptyElement(src);
    return !src->damage;
  }
  Part* part = reinterpret_cast<Part*>(destination);
  switch (row.kind) {
    case ROW_INT:
    case ROW_LONG:
    case ROW_BOOL:
    case ROW_DOUBLE:
    case ROW_FLOAT:
      if (!ReadValue(src, name, terminator, text, false)) return false;
      StoreNumber(src, row.kind, text, destination + row.offset);
      return true;
    case ROW_IGNORED:
      return ReadValue(src, name, terminator, text, false);
    case ROW_TEXT:
      if (!ReadValue(src, name, terminator, text, true)) return false;
      StoreText(reinterpret_cast<char*>(destination + row.offset), row.size, text, row.name);
      return true;
    case ROW_TYPE_SYMBOL: {
      if (!ReadValue(src, name, terminator, text, true)) return false;
      TrimLineBreaks(text);
      UnescapeXmlText(text);
      int32_t type = PartTypeFromSymbol(text);
      std::memcpy(destination + row.offset, &type, sizeof type);
      if (counters && type == 0) counters->typeText = text;
      return true;
    }
    case ROW_POINT: {
      if (terminator != ' ' || !counters) {
        XmlMarkDamaged(src, "its elements are not properly nested");
        return false;
      }
      char attr[XML_NAME_SIZE];
      char value[XML_ATTR_VALUE_SIZE];
      int32_t x = 0;
      int32_t y = 0;
      while (XmlReadAttribute(src, attr, value)) {
        int32_t v = 0;
        if (!XmlTextToInt32(value, &v)) {
          XmlNoteFlaw(src, kOutOfRange);
          continue;
        }
        if (std::strcmp(attr, "x") == 0) x = v;
        else if (std::strcmp(attr, "y") == 0) y = v;
      }
      if (src->damage) return false;
      // Points past the tenth are dropped.
      if (counters->points >= MAX_POINTS) {
        XmlNoteFlaw(src, kTooManyPoints);
        return true;
      }
      part->x[counters->points] = x;
      part->y[counters->points] = y;
      ++counters->points;
      return true;
    }
    case ROW_DOUBLES_LIST: {
      if (!ReadValue(src, name, terminator, text, false)) return false;
      double v = 0.0;
      if (!StoreNumber(src, ROW_DOUBLE, text, reinterpret_cast<unsigned char*>(&v))) return true;
      if (!counters) return true;
      if (counters->doubles < 16) part->doubles[counters->doubles++] = v;
      else XmlNoteFlaw(src, kListOverflow);
      return true;
    }
    case ROW_SHORTS_LIST: {
      if (!ReadValue(src, name, terminator, text, false)) return false;
      int16_t v = 0;
      if (!XmlTextToInt16(text, &v)) {
        XmlNoteFlaw(src, kOutOfRange);
        return true;
      }
      if (!counters) return true;
      if (counters->shorts < 16) part->shorts[counters->shorts++] = v;
      else XmlNoteFlaw(src, kListOverflow);
      return true;
    }
    case ROW_COLOR_LIST: {
      if (!ReadValue(src, name, terminator, text, false)) return false;
      int32_t v = 0;
      if (!StoreNumber(src, ROW_LONG, text, reinterpret_cast<unsigned char*>(&v))) return true;
      if (!counters) return true;
      if (counters->colors < 32) part->colors[counters->colors++] = v;
      else XmlNoteFlaw(src, kListOverflow);
      return true;
    }
    case ROW_TERMINAL: {
      if (terminator != '>' || !counters) {
        XmlMarkDamaged(src, "its elements are not properly nested");
        return false;
      }
      TerminalRecord t{0, 0, 0, -1, -1};
      if (!ReadSection(src, kTerminalRows, static_cast<int32_t>(std::size(kTerminalRows)),
                       reinterpret_cast<uint8_t*>(&t), nullptr))
        return false;
      if (counters->terminals >= MAX_TERMINALS) {
        XmlNoteFlaw(src, kTooManyTerminals);
        return true;
      }
      const int32_t k = counters->terminals++;
      part->term[k].isInput = t.isInput;
      part->term[k].isOutput = t.isOutput;
      part->term[k].driven = t.driven;
      part->term[k].driverPart = t.driverPart;
      part->term[k].driverPin = t.driverPin;
      return true;
    }
    default:
      break;
  }
  XmlMarkDamaged(src, "its elements are not properly nested");
  return false;
}

bool ReadSection(XmlSource* src, const CircuitTableRow* rows, int32_t rowCount,
                 uint8_t* destination, PartCounters* counters) {
  char name[XML_NAME_SIZE];
  char terminator = 0;
  for (;;) {
    if (!NextTag(src, name, &terminator)) {
      XmlMarkDamaged(src, "it ends early");
      return false;
    }
    const CircuitTableRow* row = nullptr;
    for (int32_t i = 0; i < rowCount; ++i) {
      if (SameName(rows[i].name, name)) {
        row = &rows[i];
        break;
      }
    }
    if (!row) {
      XmlMarkDamaged(src, name[0] == '/' ? "its elements are not properly nested"
                                         : "it holds an element this program does not know");
      return false;
    }
    if (row->kind == ROW_END) return true;
    if (!ReadRow(src, *row, name, terminator, destination, counters)) return false;
  }
}

bool SkipSection(XmlSource* src, const char* endTag) {
  char name[XML_NAME_SIZE];
  char terminator = 0;
  for (;;) {
    if (!NextTag(src, name, &terminator)) {
      XmlMarkDamaged(src, "it ends early");
      return false;
    }
    if (std::strcmp(name, endTag) == 0) return true;
  }
}

bool IsLessonElement(const char* name) {
  return std::strcmp(name, "userName") == 0 || std::strcmp(name, "password") == 0 ||
         std::strcmp(name, "action") == 0 || std::strcmp(name, "instruction") == 0;
}

// ------------------------------------------------------- finding files

// A path the user chose.
FILE* OpenFound(const fs::path& path, std::string* found) {
  FILE* f = OpenRegularPath(path.string(), "rb");
  if (f) *found = path.string();
  return f;
}

// A name from circuit data opens beneath its folder without following a
// link planted there.
FILE* OpenInFolder(const fs::path& folder, const char* name, std::string* found) {
  fs::path resolved;
  FILE* f = OpenNameInFolder(folder, name, &resolved);
  if (f) *found = resolved.string();
  return f;
}

// A file the program named itself (a lesson of the menu, a circuit the
// search found, one unpacked from a package) opens beneath the folder its
// caller gives, so that a link planted there is not followed; without a
// folder nothing is opened.
FILE* OpenInOwnFolder(const char* folder, const char* name, std::string* found) {
  if (!folder) return nullptr;
  std::string rel;
  if (!ConfinedRelativeName(folder, name, &rel) || rel.empty()) return nullptr;
  FILE* f = OpenRegularBeneath(folder, rel);
  if (f) *found = (fs::path(folder) / rel).string();
  return f;
}

// The circuit folder search of inner circuits, merges and IC files.
FILE* SearchCircuitFile(const char* name, std::string* found) {
  if (!NameStaysInFolder(name)) return nullptr;
  const fs::path local = FolderPath(FOLDER_CIRCUITS, 0);
  if (FILE* f = OpenInFolder(local, name, found)) return f;
  if (Folders().circuitsRemoteEnabled)
    if (FILE* f = OpenInFolder(FolderPath(FOLDER_CIRCUITS, 1), name, found)) return f;
  const char* last = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') last = p + 1;
  if (!*last) return nullptr;
  if (FILE* f = OpenInFolder(local, last, found)) return f;
  std::error_code ec;
  std::vector<fs::path> folders;
  const fs::path listed = local.empty() ? fs::path(".") : local;
  for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) folders.push_back(it->path().filename());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders)
    if (FILE* f = OpenInFolder(local, (folder / last).string().c_str(), found)) return f;
  return nullptr;
}

struct FreeBlock {
  void operator()(char* p) const { std::free(p); }
};
using FileBytes = std::unique_ptr<char, FreeBlock>;

enum class ReadResult { Ok, Unreadable, TooLarge, InnerTooLarge, NoMemory };

// The whole file in one block; the bytes count against the load's share,
// and those of an inner circuit against what its inner circuits may read.
ReadResult ReadWholeFile(FILE* f, bool inner, FileBytes* data, int64_t* size) {
  if (std::fseek(f, 0, SEEK_END) != 0) return ReadResult::Unreadable;
  const long length = std::ftell(f);
  if (length < 0) return ReadResult::Unreadable;
  const int64_t held = g_session ? g_session->bytes : 0;
  if (length > kMaxLoadBytes - held || length > INT32_MAX - 1) return ReadResult::TooLarge;
  if (inner && g_session && length > g_innerByteLimit - g_session->innerBytes)
    return ReadResult::InnerTooLarge;
  if (std::fseek(f, 0, SEEK_SET) != 0) return ReadResult::Unreadable;
  data->reset(static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1)));
  if (!*data) return ReadResult::NoMemory;
  BackPassingBlock(data->get(), static_cast<size_t>(length));
  if (length > 0 && std::fread(data->get(), 1, static_cast<size_t>(length), f) !=
                        static_cast<size_t>(length))
    return ReadResult::Unreadable;
  *size = length;
  return ReadResult::Ok;
}

CircuitLoadResult Fail(CircuitLoadResult r) {
  g_lastResult = r;
  return r;
}

// The lesson and configuration fields a load may change, kept aside until
// the whole file has read soundly.
struct ScratchWorkspace {
  std::unique_ptr<unsigned char[]> frame;  // the frame fields at their offsets
  Workspace* ws = nullptr;                  // the real workspace
  std::unique_ptr<Workspace> copy;

  explicit ScratchWorkspace(Workspace* real) : ws(real) {
    if (!real) return;
    copy = std::make_unique<Workspace>(*real);
    Workspace& c = *copy;
    c.configGroupCount = 0;
    c.configGroups = nullptr;
    c.lesson.steps = nullptr;
    c.lesson.stepCount = 0;
    c.lesson.referenceParts = nullptr;
    c.lesson.referenceCount = 0;
    // Steps already there stay; new ones follow them.
    for (int32_t i = 0; i < real->lesson.stepCount && real->lesson.steps; ++i) {
      LessonStep* step = LessonStepAppend(&c);
      if (step) *step = real->lesson.steps[i];
    }
  }
  ~ScratchWorkspace() {
    if (copy) {
      ConfigGroupsRelease(copy.get());
      LessonStepsRelease(copy.get());
      LessonReferenceRelease(copy.get());
    }
  }
  Workspace* get() { return copy.get(); }

  // Moves what was read into the real workspace.
  void Commit() {
    if (!copy) return;
    Workspace& c = *copy;
    for (int i = 0; i < kFrameFieldCount; ++i)
      FieldSet(kFrameFields[i], ws, FieldGet(kFrameFields[i], &c));
    for (int32_t g = 0; g < c.configGroupCount; ++g) {
      ConfigGroup* group = ConfigGroupAppend(ws);
      if (!group) {
        std::free(c.configGroups[g].items);
        continue;
      }
      *group = c.configGroups[g];
    }
    std::free(c.configGroups);
    c.configGroups = nullptr;
    c.configGroupCount = 0;
    LessonStepsRelease(ws);
    ws->lesson.steps = c.lesson.steps;
    ws->lesson.stepCount = c.lesson.stepCount;
    c.lesson.steps = nullptr;
    c.lesson.stepCount = 0;
    std::memcpy(ws->viewBlock, c.viewBlock, sizeof ws->viewBlock);
    std::memcpy(ws->view3DBlock, c.view3DBlock, sizeof ws->view3DBlock);
    std::memcpy(ws->lesson.userName, c.lesson.userName, sizeof ws->lesson.userName);
    std::memcpy(ws->lesson.password, c.lesson.password, sizeof ws->lesson.password);
  }
};

}  // namespace

// ----------------------------------------------------------------- public

CircuitLoadResult LastCircuitLoadResult() { return g_lastResult; }
bool LastCircuitLoadRead3DView() { return g_last3DViewRead; }

CircuitLoadStats LastCircuitLoadStats() { return g_lastStats; }

void UnescapeXmlText(char* text) {
  char* out = text;
  for (const char* p = text; *p;) {
    if (*p == '&') {
      if (std::strncmp(p, "&lt;", 4) == 0) {
        *out++ = '<';
        p += 4;
        continue;
      }
      if (std::strncmp(p, "&gt;", 4) == 0) {
        *out++ = '>';
        p += 4;
        continue;
      }
      if (std::strncmp(p, "&amp;", 5) == 0) {
        *out++ = '&';
        p += 5;
        continue;
      }
    }
    *out++ = *p++;
  }
  *out = '\0';
}

void TrimLineBreaks(char* text) {
  auto isBreak = [](char c) { return c == '\t' || c == '\r' || c == '\n'; };
  size_t n = std::strlen(text);
  size_t start = 0;
  while (start < n && isBreak(text[start])) ++start;
  while (n > start && isBreak(text[n - 1])) --n;
  size_t out = 0;
  for (size_t i = start; i < n; ++i)
    if (text[i] != '\r') text[out++] = text[i];
  text[out] = '\0';
}

bool CheckCircuitHeader(XmlSource* src) {
  char comment[30];
  if (XmlReadComment(src, comment, sizeof comment) <= 0) return false;
  if (std::strncmp(comment, "Circuit 2.1", 11) != 0) return false;
  const char* p = comment + 11;
  while (*p == ' ') ++p;
  uint32_t stored = 0;
  int digits = 0;
  for (; *p && digits < 9; ++p, ++digits) {
    int v;
    if (*p >= '0' && *p <= '9') v = *p - '0';
    else if (*p >= 'a' && *p <= 'f') v = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
    else break;
    stored = (stored << 4) | static_cast<uint32_t>(v);
  }
  if (digits == 0 || digits > 8) return false;

  // The body: every byte after the next "<", without CR and LF.
  const int32_t bodyLine = src->position;
  const long fileLine = src->file ? std::ftell(src->file) : 0;
  int32_t c;
  do c = XmlGetChar(src);
  while (c >= 0 && c != '<');
  if (c < 0) return false;
  uint32_t crc = 0;
  if (src->file) {
    while ((c = XmlGetChar(src)) >= 0)
      if (c != '\r' && c != '\n') crc = Crc32Byte(crc, static_cast<char>(c));
    if (crc != stored || fileLine < 0) return false;
    return std::fseek(src->file, fileLine, SEEK_SET) == 0;
  }
  // Runs of the body gathered without line breaks, then summed eight bytes
  // at a time.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src->buffer);
  uint8_t run[4096];
  for (int32_t i = src->position; i < src->length;) {
    const int32_t end = std::min<int32_t>(src->length, i + static_cast<int32_t>(sizeof run));
    size_t n = 0;
    for (; i < end; ++i) {
      const unsigned char b = bytes[i];
      run[n] = b;
      n += b != '\r' && b != '\n';
    }
    crc = Crc32UpdateSize(crc, run, n);
  }
  if (crc != stored) return false;
  src->position = bodyLine;
  return true;
}

void ValidatePartLinks(Part* parts, int32_t count, int32_t first) {
  for (int32_t i = std::max(first, 0); i < count; ++i) {
    Part& p = parts[i];
    const int32_t terminals = std::clamp(p.terminalCount, 0, MAX_TERMINALS);
    for (int32_t t = 0; t < terminals; ++t) {
      if (!p.term[t].driven && p.term[t].driverPart == -1 && p.term[t].driverPin == -1) continue;
      const int32_t dp = p.term[t].driverPart;
      const int32_t pin = p.term[t].driverPin;
      const bool sound = dp >= 0 && dp < count && pin >= 0 && pin < MAX_TERMINALS &&
                         pin < parts[dp].terminalCount && parts[dp].term[pin].isOutput;
      if (!sound) {
        p.term[t].driven = 0;
        p.term[t].driverPart = -1;
        p.term[t].driverPin = -1;
      }
    }
  }
}

void FreeLoadedInteriors(Part* parts, int32_t count) {
  for (int32_t i = 0; i < count; ++i) FreePartResources(parts, i);
}

bool ReadCircuitElements(XmlSource* src, Part** parts, int32_t* count, int32_t* capacity,
                         int32_t* partsRead, Workspace* ws, const int32_t* skipTypes,
                         int32_t skipCount, int32_t* latestPartVersion, View2DSettings* views) {
  if (src->damage) return true;
  if (g_session && g_session->refusal) {
    XmlMarkDamaged(src, g_session->refusal);
    return true;
  }
  const int32_t index = *count + *partsRead;
  if (!GrowParts(parts, capacity, index + 1)) {
    Refuse(src, kNoMemory);
    return true;
  }
  Part& p = PrepareRecord(*parts, index);

  static thread_local char typeText[XML_TEXT_SIZE];
  static thread_local char comment[XML_TEXT_SIZE];
  static thread_local char comment2[XML_TEXT_SIZE];
  static thread_local char instruction[XML_TEXT_SIZE];
  static thread_local char action[XML_TEXT_SIZE];
  static thread_local char userName[XML_TEXT_SIZE];
  static thread_local char password[XML_TEXT_SIZE];
  typeText[0] = comment[0] = comment2[0] = '\0';
  instruction[0] = action[0] = userName[0] = password[0] = '\0';

  // part and its children
  ElementDescriptor dX = Describe("x", XML_INT_AT, p.x, MAX_POINTS);
  ElementDescriptor dY = Describe("y", XML_INT_AT, p.y, MAX_POINTS);
  ChainDescriptors({&dX, &dY});
  TerminalLists terminals(p);
  ElementDescriptor dIsInput = Describe("isInput", XML_BOOL_AT, terminals.isInput, MAX_TERMINALS);
  ElementDescriptor dIsOutput = Describe("isOutput", XML_BOOL_AT, terminals.isOutput, MAX_TERMINALS);
  ElementDescriptor dDriven = Describe("driven", XML_BOOL_AT, terminals.driven, MAX_TERMINALS);
  ElementDescriptor dDriverPart = Describe("driverPart", XML_INT_AT, terminals.driverPart, MAX_TERMINALS);
  ElementDescriptor dDriverPin = Describe("driverPin", XML_INT_AT, terminals.driverPin, MAX_TERMINALS);
  ChainDescriptors({&dIsInput, &dIsOutput, &dDriven, &dDriverPart, &dDriverPin});
  int32_t version = 0;
  ElementDescriptor dType = Describe("type", XML_TEXT, typeText, XML_TEXT_SIZE);
  ElementDescriptor dComment = Describe("comment", XML_TEXT, comment, XML_TEXT_SIZE);
  ElementDescriptor dComment2 = Describe("comment2", XML_TEXT, comment2, XML_TEXT_SIZE);
  ElementDescriptor dDirection = Describe("direction", XML_INT, &p.direction);
  ElementDescriptor dPoint = Describe("point", XML_STRUCT_LIST, &dX, MAX_POINTS);
  ElementDescriptor dSetting = Describe("setting", XML_DOUBLE, &p.setting);
  ElementDescriptor dSetting2 = Describe("setting2", XML_DOUBLE, &p.setting2);
  ElementDescriptor dMultiplier = Describe("multiplier", XML_DOUBLE, &p.multiplier);
  ElementDescriptor dChoice = Describe("choice", XML_INT, &p.choice);
  ElementDescriptor dChoice2 = Describe("choice2", XML_INT, &p.choice2);
  ElementDescriptor dInvert = Describe("invertOutput", XML_BOOL, &p.invertOutput);
  ElementDescriptor dVersion = Describe("version", XML_INT, &version);
  ElementDescriptor dStabilizer = Describe("stabilizer", XML_BOOL, &p.stabilizer);
  ElementDescriptor dDoubles = Describe("doubles", XML_DOUBLE_APPEND, p.doubles, 16);
  ElementDescriptor dShorts = Describe("shorts", XML_SHORT_APPEND, p.shorts, 16);
  ElementDescriptor dTerminal = Describe("terminal", XML_STRUCT_LIST, &dIsInput, MAX_TERMINALS);
  ElementDescriptor dColor = Describe("color", XML_LONG_APPEND, p.colors, 32);
  ChainDescriptors({&dType, &dComment, &dComment2, &dDirection, &dPoint, &dSetting, &dSetting2,
                    &dMultiplier, &dChoice, &dChoice2, &dInvert, &dVersion, &dStabilizer,
                    &dDoubles, &dShorts, &dTerminal, &dColor});

  // settings elements
  FieldSlots frameSlots;
  FieldSlots viewSlots;
  FieldSlots view3DSlots;
  ElementDescriptor* frameChildren = ws ? frameSlots.Build(kFrameFields, kFrameFieldCount + 1)
                                        : frameSlots.Build(kFrameFields + kFrameFieldCount, 1);
  ElementDescriptor* viewChildren =
      (ws && views) ? viewSlots.Build(kViewFields, kViewFieldCount) : nullptr;
  ElementDescriptor* view3DChildren =
      ws ? view3DSlots.Build(kView3DFields, kView3DFieldCount) : nullptr;

  ElementDescriptor dPart = Describe("part", XML_STRUCT, &dType);
  ElementDescriptor dFrame = Describe("frame", XML_STRUCT, frameChildren);
  ElementDescriptor dView = Describe("view", XML_STRUCT, viewChildren);
  ElementDescriptor dView3D = Describe("view3D", XML_STRUCT, view3DChildren);
  ElementDescriptor dInstruction = Describe("instruction", XML_TEXT, instruction, XML_TEXT_SIZE);
  ElementDescriptor dAction = Describe("action", XML_TEXT, action, XML_TEXT_SIZE);
  ElementDescriptor dUser = Describe("userName", XML_TEXT, userName, XML_TEXT_SIZE);
  ElementDescriptor dPassword = Describe("password", XML_TEXT, password, XML_TEXT_SIZE);
  ChainDescriptors({&dPart, &dFrame, &dView, &dView3D, &dInstruction, &dAction, &dUser,
                    &dPassword});

  const char lookahead[2] = {' ', ' '};
  const int32_t before = src->position;
  const int32_t parsed = XmlParseElement(src, &dPart, lookahead);
  terminals.LayInto(p);
  if (parsed == 0) return true;
  // Where the element began, for the blocks kept byte for byte.
  int32_t elementStart = -1;
  if (!src->file && src->buffer)
    for (int32_t i = before; i < src->position; ++i)
      if (src->buffer[i] == '<') {
        elementStart = i;
        break;
      }

  if (dFrame.count) {
    if (ws) frameSlots.Apply(kFrameFields, ws);
    if (latestPartVersion) *latestPartVersion = frameSlots.ints[ws ? kFrameFieldCount : 0];
    return false;
  }
  if (dView.count) {
    if (ws && views) {
      viewSlots.Apply(kViewFields, views);
      KeepBlock(src, elementStart, ws->viewBlock, sizeof ws->viewBlock);
    }
    return false;
  }
  if (dView3D.count) {
    if (ws) {
      view3DSlots.Apply(kView3DFields, &View3DTarget());
      g_view3DRead = true;
      KeepBlock(src, elementStart, ws->view3DBlock, sizeof ws->view3DBlock);
    }
    return false;
  }
  if (dInstruction.count) {
    const int32_t length = DecodedLength(instruction);
    if (length == 0) return false;
    const int32_t number = ws ? ws->lesson.stepCount : 0;
    if (!LessonTextFits("Instruction", number, length) || !ws) return false;
    if (ws->lesson.stepCount == 0) src->pendingAction = 'O';
    LessonStep* step = LessonStepAppend(ws);
    if (!step) {
      XmlMarkDamaged(src, kNoMemory);
      return true;
    }
    CollapseWhitespace(step->instruction, instruction);
    step->partMark = *partsRead;
    step->action = src->pendingAction;
    step->command = 0;
    LessonReferenceRelease(ws);
    return false;
  }
  if (dAction.count) {
    const int32_t length = DecodedLength(action);
    const int32_t number = ws ? ws->lesson.stepCount - 1 : -1;
    if (!LessonTextFits("Action", number, length)) return false;
    if (!ws || ws->lesson.stepCount <= 0 || !ws->lesson.steps || length == 0) return false;
    LessonStep& last = ws->lesson.steps[ws->lesson.stepCount - 1];
    if (action[0] != '#') {
      last.action = action[0];
      src->pendingAction = action[0];
    }
    if (const char* hash = std::strchr(action, '#')) {
      int32_t command = 0;
      if (XmlTextToInt32(hash + 1, &command)) last.command = command;
    }
    return false;
  }
  if (dUser.count || dPassword.count) {
    const bool isUser = dUser.count != 0;
    char* text = isUser ? userName : password;
    const int32_t length = DecodedLength(text);
    if (!LessonTextFits(isUser ? "UserName" : "Password", 0, length)) return false;
    if (ws) {
      char* field = isUser ? ws->lesson.userName : ws->lesson.password;
      const size_t limit = isUser ? 39 : 19;  // what a lesson document holds
      size_t n = std::min(std::strlen(text), limit);
      std::memcpy(field, text, n);
      field[n] = '\0';
    }
    return false;
  }
  if (!dPart.count) return false;  // an element this reader does not know
  if (!CountLoadedPart(src, index)) return true;

  // Entries past the record's room were dropped.
  if (dTerminal.count > MAX_TERMINALS) XmlNoteFlaw(src, kTooManyTerminals);
  if (dPoint.count > MAX_POINTS) XmlNoteFlaw(src, kTooManyPoints);
  TrimLineBreaks(typeText);
  UnescapeXmlText(typeText);
  p.type = PartTypeFromSymbol(typeText);
  if (p.type == 0) {
    // A type this program does not know is left out, and named once.
    NoteUnknownType(typeText);
    return false;
  }
  p.version = static_cast<uint32_t>(version);
  StoreText(p.name, sizeof p.name, comment, "comment");
  StoreText(p.text2, sizeof p.text2, comment2, "comment2");
  FinishPart(p, dPoint.count, dTerminal.count);
  for (int32_t i = 0; i < skipCount && skipTypes; ++i)
    if (skipTypes[i] == p.type) return false;
  if (!LoadPartSubcircuit(*parts, index, 0)) return false;  // run state is still zero
  ++*partsRead;
  return false;
}

bool TableReadConfigure(XmlSource* src, Workspace* ws) {
  char name[XML_NAME_SIZE];
  char terminator = 0;
  char text[XML_TEXT_SIZE];
  for (;;) {
    if (!NextTag(src, name, &terminator)) {
      XmlMarkDamaged(src, "it ends early");
      return false;
    }
    if (std::strcmp(name, "/configure") == 0) return true;
    if (std::strcmp(name, "/group") == 0) continue;
    if (std::strcmp(name, "group") == 0) {
      if (!ConfigGroupAppend(ws)) {
        XmlMarkDamaged(src, kNoMemory);
        return false;
      }
      continue;
    }
    ConfigGroup* group = ws->configGroupCount > 0 ? &ws->configGroups[ws->configGroupCount - 1]
                                                  : nullptr;
    if (std::strcmp(name, "name") == 0 && group) {
      if (!ReadValue(src, name, terminator, text, true)) return false;
      StoreText(group->name, sizeof group->name, text, "name");
      continue;
    }
    if (std::strcmp(name, "item") == 0 && group) {
      ConfigItem* item = ConfigItemAppend(group);
      if (!item) {
        XmlMarkDamaged(src, kNoMemory);
        return false;
      }
      if (!ReadSection(src, kItemRows, static_cast<int32_t>(std::size(kItemRows)),
                       reinterpret_cast<uint8_t*>(item), nullptr))
        return false;
      continue;
    }
    XmlMarkDamaged(src, "its configuration groups are not in order");
    return false;
  }
}

bool ReadCircuitTables(XmlSource* src, Workspace* ws, View2DSettings* views, Part** parts,
                       int32_t* count, int32_t* capacity, int16_t keep3DView) {
  char name[XML_NAME_SIZE];
  char terminator = 0;
  for (;;) {
    if (src->damage) return false;
    if (!NextTag(src, name, &terminator)) {
      XmlMarkDamaged(src, "it ends early");
      return false;
    }
    // Where the tag began, for the blocks kept byte for byte.
    const int32_t tagStart = src->position - static_cast<int32_t>(std::strlen(name)) - 2;
    // Parts first: nearly every tag at this level is one.
    if (SameName(name, "part")) {
      if (!CountLoadedPart(src, *count)) return false;
      if (!GrowParts(parts, capacity, *count + 1)) {
        Refuse(src, kNoMemory);
        return false;
      }
      Part& p = PrepareRecord(*parts, *count);
      PartCounters counters;
      if (!ReadSection(src, kPartRows, static_cast<int32_t>(std::size(kPartRows)),
                       reinterpret_cast<uint8_t*>(&p), &counters))
        return false;
      FinishPart(p, counters.points, counters.terminals);
      if (p.type == 0) {
        // A type this program does not know is left out, and named once.
        NoteUnknownType(counters.typeText.c_str());
        continue;
      }
      if (LoadPartSubcircuit(*parts, *count, 0)) ++*count;  // run state is still zero
      continue;
    }
    if (std::strcmp(name, "/workspace") == 0) {
      src->endOfDocument = true;
      return true;
    }
    if (std::strcmp(name, "frame") == 0) {
      if (!ReadSection(src, FrameRows().rows, FrameRows().count, reinterpret_cast<uint8_t*>(ws),
                       nullptr))
        return false;
      continue;
    }
    if (std::strcmp(name, "view") == 0) {
      View2DSettings scratch{};
      if (views) scratch = *views;
      if (!ReadSection(src, ViewRows().rows, ViewRows().count,
                       views ? reinterpret_cast<uint8_t*>(&scratch) : nullptr, nullptr))
        return false;
      if (views) {
        for (int i = 0; i < kViewFieldCount; ++i)
          FieldSet(kViewFields[i], views, FieldGet(kViewFields[i], &scratch));
        if (ws) KeepBlock(src, tagStart, ws->viewBlock, sizeof ws->viewBlock);
      }
      continue;
    }
    if (std::strcmp(name, "view3D") == 0) {
      View3DState copy = View3DTarget();
      if (!ReadSection(src, View3DRows().rows, View3DRows().count,
                       reinterpret_cast<uint8_t*>(&copy), nullptr))
        return false;
      if (!keep3DView) {
        View3DTarget() = copy;
        g_view3DRead = true;
        if (ws) KeepBlock(src, tagStart, ws->view3DBlock, sizeof ws->view3DBlock);
      }
      continue;
    }
    if (std::strcmp(name, "configure") == 0) {
      if (!(ws ? TableReadConfigure(src, ws) : SkipSection(src, "/configure"))) return false;
      continue;
    }
    if (IsLessonElement(name)) {
      // A lesson's steps are read by the element reader; the parts before
      // them stay.
      return true;
    }
    XmlMarkDamaged(src, name[0] == '/' ? "its elements are not properly nested"
                                       : "it holds an element this program does not know");
    return false;
  }
}

namespace {

bool ReadCircuitFile(const char* name, Part** parts, int32_t* count, int32_t* capacity,
                     Workspace* ws, int16_t search, int16_t noReference, View2DSettings* views,
                     int16_t tableReader, int16_t keep3DView, const char* ownFolder) {
  if (g_session->refusal) {
    Fail(LOAD_REFUSED);
    return false;
  }
  const bool inner = !LoadStack().empty();
  if (inner && ++g_session->innerCircuits > g_innerCircuitLimit) {
    g_session->refusal = kTooManyInner;
    Fail(LOAD_REFUSED);
    return false;
  }
  std::string path;
  FILE* f = nullptr;
  if (search == CIRCUIT_OPEN_SEARCH) f = SearchCircuitFile(name, &path);
  else if (search == CIRCUIT_OPEN_OWN && name[0]) f = OpenInOwnFolder(ownFolder, name, &path);
  else if (name[0]) f = OpenFound(name, &path);
  if (!f) {
    xvt_dm_post_error("Can't open file %s", name);
    Fail(LOAD_CANT_OPEN);
    return false;
  }
  FileBytes data;
  int64_t size = 0;
  const ReadResult read = ReadWholeFile(f, inner, &data, &size);
  std::fclose(f);
  if (read == ReadResult::TooLarge || read == ReadResult::InnerTooLarge ||
      read == ReadResult::NoMemory) {
    g_session->refusal = read == ReadResult::TooLarge        ? kTooLarge
                         : read == ReadResult::InnerTooLarge ? kInnerTooLarge
                                                             : kNoMemory;
    Fail(LOAD_REFUSED);
    return false;
  }
  if (read != ReadResult::Ok) {
    PostLoadError(Format("File '%s' is damaged (%s); nothing was loaded.", name,
                         "it cannot be read whole"));
    Fail(LOAD_DAMAGED);
    return false;
  }
  g_session->bytes += size;
  if (inner) g_session->innerBytes += size;
  struct Held {
    int64_t size;
    ~Held() { g_session->bytes -= size; }
  } held{size};

  std::error_code ec;
  std::string key = fs::weakly_canonical(path, ec).string();
  if (ec) key = path;
  std::vector<std::string>& stack = LoadStack();
  if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
    xvt_dm_post_error("Circuit '%s' holds itself as an inner circuit; it was not loaded.", name);
    Fail(LOAD_RECURSIVE);
    return false;
  }
  if (static_cast<int>(stack.size()) >= kMaxLoadDepth) {
    xvt_dm_post_error("Circuit '%s' nests inner circuits too deeply; it was not loaded.", name);
    Fail(LOAD_RECURSIVE);
    return false;
  }

  XmlSource src = XmlSourceOfBuffer(data.get(), static_cast<int32_t>(size));
  if (!XmlCheckDeclaration(&src)) {
    xvt_dm_post_error("File is not in correct XML format.");
    Fail(LOAD_NOT_XML);
    return false;
  }
  if (!CheckCircuitHeader(&src)) {
    xvt_dm_post_error("File '%s' is corrupted.", name);
    Fail(LOAD_CORRUPTED);
    return false;
  }
  if (!XmlFindElementLine(&src, "workspace")) {
    xvt_dm_post_error("File is unrecognized version.");
    Fail(LOAD_UNRECOGNIZED);
    return false;
  }

  ScratchWorkspace scratchWs(ws);
  View2DSettings scratchViews{};
  if (views) scratchViews = *views;
  View3DState scratch3D = View3DStateGet();
  View3DState* outer3DTarget = g_view3DTarget;
  const bool outer3DRead = g_view3DRead;
  g_view3DTarget = &scratch3D;
  g_view3DRead = false;
  std::vector<std::string> unknownTypes;
  std::vector<std::string>* outerUnknown = g_unknownTypes;
  g_unknownTypes = &unknownTypes;

  Part* scratch = nullptr;
  int32_t scratchCount = 0;
  int32_t scratchCapacity = 0;
  const ZeroedRecords outerZeroed = g_zeroed;
  ReserveParts(data.get(), size, &scratch, &scratchCapacity);
  stack.push_back(key);
  if (!tableReader) {
    if (views) scratchViews.width = scratchViews.height = scratchViews.top = scratchViews.left = 0;
    int32_t partsRead = 0;
    int32_t latest = -1;
    while (!ReadCircuitElements(&src, &scratch, &scratchCount, &scratchCapacity, &partsRead,
                                scratchWs.get(), nullptr, 0, &latest,
                                views ? &scratchViews : nullptr)) {
    }
    if (!src.damage && !src.endOfDocument) XmlMarkDamaged(&src, "it ends early");
    scratchCount = partsRead;
  } else {
    ReadCircuitTables(&src, scratchWs.get(), views ? &scratchViews : nullptr, &scratch,
                      &scratchCount, &scratchCapacity, keep3DView);
  }
  stack.pop_back();
  g_zeroed = outerZeroed;
  const bool view3DRead = g_view3DRead;
  if (!outer3DTarget) g_last3DViewRead = view3DRead;
  g_view3DTarget = outer3DTarget;
  g_view3DRead = outer3DRead;
  g_unknownTypes = outerUnknown;

  // Parts of a lesson wait aside; only those before its first step show.
  int32_t keep = scratchCount;
  Workspace* sw = scratchWs.get();
  if (!g_session->refusal && !tableReader && sw && !noReference && sw->lesson.stepCount > 0) {
    const int64_t all = int64_t{*count} + scratchCount;
    Part* copy = static_cast<Part*>(std::malloc(sizeof(Part) * static_cast<size_t>(all + 1)));
    if (!copy) {
      g_session->refusal = kNoMemory;
    } else {
      if (*count > 0) std::memcpy(static_cast<void*>(copy), *parts, sizeof(Part) * static_cast<size_t>(*count));
      if (scratchCount > 0)
        std::memcpy(static_cast<void*>(copy + *count), scratch,
                    sizeof(Part) * static_cast<size_t>(scratchCount));
      if (LessonReferenceSet(sw, copy, static_cast<int32_t>(all)))
        keep = std::clamp(sw->lesson.steps[0].partMark, 0, scratchCount);
      else
        g_session->refusal = kNoMemory;
      std::free(copy);
    }
  }

  const int32_t first = *count;
  bool adopted = false;
  if (!g_session->refusal && first == 0 && keep > 0) {
    // Into an empty array: the scratch array becomes it, uncopied.
    int scratchCap = scratchCapacity;
    if (TrySetPartsCapacity(&scratch, &scratchCap, keep)) {
      int old = *capacity;
      SetPartsCapacity(parts, &old, 0);
      *parts = scratch;
      scratch = nullptr;
      *capacity = scratchCap;
      *count = keep;
      adopted = true;
    }
  }
  if (!adopted) {
    int cap = *capacity;
    if (!g_session->refusal && !TrySetPartsCapacity(parts, &cap, first + keep))
      g_session->refusal = kNoMemory;
    if (g_session->refusal) {
      // Nothing of a refused load stays; the open circuit is as it was.
      FreeLoadedInteriors(scratch, scratchCount);
      std::free(scratch);
      Fail(LOAD_REFUSED);
      return false;
    }
    *capacity = cap;
    if (keep > 0)
      std::memcpy(static_cast<void*>(*parts + first), scratch, sizeof(Part) * static_cast<size_t>(keep));
    *count = first + keep;
    // The parts of a lesson after its first step live on in the reference copy.
    std::free(scratch);
  }

  if (sw && sw->lesson.referenceParts) {
    // A lesson step reloads the inner circuits of the parts it copies, so
    // the reference keeps none: the parts kept in the workspace own theirs,
    // and those of the parts that only the reference holds are freed here.
    Part* ref = sw->lesson.referenceParts;
    for (int32_t k = 0; k < sw->lesson.referenceCount; ++k) {
      if (!ref[k].interior) continue;
      if (k >= first + keep) {
        Part inner;
        std::memset(static_cast<void*>(&inner), 0, sizeof inner);
        InitPart(&inner, 0);
        inner.type = ref[k].type;
        inner.interior = ref[k].interior;
        inner.interiorCount = ref[k].interiorCount;
        inner.interiorCapacity = ref[k].interiorCapacity;
        FreePartResources(&inner, 0);
      }
      ref[k].interior = nullptr;
      ref[k].interiorCount = 0;
      ref[k].interiorCapacity = 0;
    }
  }
  if (ws) {
    scratchWs.Commit();
    if (sw->lesson.referenceParts) {
      LessonReferenceRelease(ws);
      ws->lesson.referenceParts = sw->lesson.referenceParts;
      ws->lesson.referenceCount = sw->lesson.referenceCount;
      sw->lesson.referenceParts = nullptr;
      sw->lesson.referenceCount = 0;
    }
  }
  if (views) *views = scratchViews;
  if (view3DRead) {
    View3DState& state = View3DTarget();
    const uint16_t open = state.open;
    state = scratch3D;
    state.open = open;
  }
  ValidatePartLinks(*parts, *count, first);
  NotePartLinksChanged();

  // What was read stays; the user hears what was wrong and what was kept.
  if (src.damage) {
    PostLoadError(Format("File '%s' is damaged (%s); only what stood before the damage was "
                         "loaded: %s.",
                         name, src.damage, PartsText(keep).c_str()));
    Fail(LOAD_DAMAGED);
  } else if (src.flaw) {
    PostLoadError(Format("File '%s' is damaged (%s); that was left out and the rest was "
                         "loaded: %s.",
                         name, src.flaw, PartsText(keep).c_str()));
    Fail(LOAD_DAMAGED);
  }
  if (!unknownTypes.empty()) {
    std::string names;
    for (size_t i = 0; i < unknownTypes.size() && i < kMaxUnknownTypesNamed; ++i)
      names += (i ? ", " : "") + unknownTypes[i];
    if (unknownTypes.size() > kMaxUnknownTypesNamed) names += ", ...";
    PostLoadError(Format("File '%s' holds parts of types this program does not know (%s); "
                         "they were left out.",
                         name, names.c_str()));
  }
  WarnPartVersions(name, *parts, *count);
  return true;
}

}  // namespace

bool OpenCircuitFile(const char* name, Part** parts, int32_t* count, int32_t* capacity,
                     Workspace* ws, int16_t search, int16_t noReference, View2DSettings* views,
                     int16_t tableReader, int16_t keep3DView, const char* ownFolder) {
  g_lastResult = LOAD_OK;
  if (!name) name = "";
  if (g_session)
    return ReadCircuitFile(name, parts, count, capacity, ws, search, noReference, views,
                           tableReader, keep3DView, ownFolder);
  LoadSession session;
  g_session = &session;
  g_last3DViewRead = false;
  // The boxes of the whole load, each shown once; a refused load shows
  // only why it was refused.
  xvt_dm_burst_begin();
  const bool ok = ReadCircuitFile(name, parts, count, capacity, ws, search, noReference, views,
                                  tableReader, keep3DView, ownFolder);
  g_session = nullptr;
  g_lastStats = CircuitLoadStats{session.parts, session.innerCircuits, session.innerBytes,
                                 session.innerParts};
  xvt_dm_burst_end(!session.refusal);
  if (session.refusal == kTooManyParts)
    xvt_dm_post_error("Circuit '%s' is too large: with its inner circuits it holds more than %d "
                      "parts. Nothing was loaded.",
                      name, g_loadPartLimit);
  else if (session.refusal == kTooManyInner)
    xvt_dm_post_error("Circuit '%s' is too large: it reads more than %d inner circuits. Nothing "
                      "was loaded.",
                      name, g_innerCircuitLimit);
  else if (session.refusal == kInnerTooLarge)
    xvt_dm_post_error("Circuit '%s' is too large: its inner circuits are more than %s of files. "
                      "Nothing was loaded.",
                      name, SizeText(g_innerByteLimit).c_str());
  else if (session.refusal == kTooManyInnerParts)
    xvt_dm_post_error("Circuit '%s' is too large: its inner circuits hold more than %d parts. "
                      "Nothing was loaded.",
                      name, g_innerPartLimit);
  else if (session.refusal == kTooLarge)
    xvt_dm_post_error("Circuit '%s' is too large: with its inner circuits it is more than %d MB. "
                      "Nothing was loaded.",
                      name, static_cast<int>(kMaxLoadBytes >> 20));
  else if (session.refusal)
    xvt_dm_post_error("There is not enough memory to load '%s'. Nothing was loaded.", name);
  if (session.refusal) g_lastResult = LOAD_REFUSED;
  return ok && !session.refusal;
}

void SetCircuitLoadPartLimit(int32_t limit) {
  g_loadPartLimit = limit > 0 ? limit : CIRCUIT_LOAD_PART_LIMIT;
}

void SetCircuitLoadInnerLimits(int32_t circuits, int64_t bytes, int32_t parts) {
  g_innerCircuitLimit = circuits > 0 ? circuits : CIRCUIT_LOAD_INNER_LIMIT;
  g_innerByteLimit = bytes > 0 ? bytes : CIRCUIT_LOAD_INNER_BYTES;
  g_innerPartLimit = parts > 0 ? parts : CIRCUIT_LOAD_INNER_PART_LIMIT;
}
