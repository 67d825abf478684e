// Advanced Logic table files and their catalog. A file is outside input:
// every count, name length and reference is checked before it is stored,
// and a file that does not fit is refused whole.
#include "parts/logic/logic_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "circuit/folders.h"
#include "support/confined_files.h"
#include "support/name_prompt.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "support/text_utils.h"
#include "toolkit/xvt.h"

namespace {

// A code is the character's position in its string, so in a row cell the input character 'H' reads
// as input code 2.
constexpr char kInputChars[] = "XLH^v";
constexpr char kOutputChars[] = "XLHQR";

// A catalog entry records which tables folder (0 or 1) the file was found in; the parsed table
// stays null until FindLogicTable first loads it.
struct Entry {
  std::string name;
  int folder = 0;
  std::unique_ptr<LogicTable> table;
};

struct Catalog {
  bool built = false;
  std::vector<Entry> entries;
};

// A single function-local catalog, filled lazily by ScanLogicTables and emptied only by a forced
// scan.
Catalog& TheCatalog() {
  static Catalog c;
  return c;
}

// It always returns false, so a caller can write `return Refuse(why, ...)`; a null why just drops
// the text.
bool Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// The lines are split on \n, \r or \r\n, with \r\n counted as one break. Text after the last break
// goes to tail, so "a\r\nb" gives lines {"a"} and tail "b".
std::vector<std::string> SplitLines(const std::string& text, std::string* tail) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\n' && text[k] != '\r') continue;
    lines.push_back(text.substr(start, k - start));
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    start = k + 1;
  }
  *tail = text.substr(start);
  return lines;
}

int CodeOf(char c, const char* chars) {
  const char* at = std::strchr(chars, c);
  // strchr also matches the string's terminator when c is '\0', so a zero character is ruled out
  // explicitly and gets -1.
  return c && at ? static_cast<int>(at - chars) : -1;
}

// The reverse of the reference reading in ParseLogicTable: 0 to 9 become digits, and 10 upwards
// become ASCII letters, so 10 gives 10 + 55 = 'A'.
char ReferenceChar(int r) { return static_cast<char>(r < 10 ? '0' + r : r + 55); }

bool TablesFolder(int which, std::filesystem::path* out) {
  DIRECTORY dir{};
  if (!SetTablesDirectory(which, &dir)) return false;
  *out = FolderPath(FOLDER_TABLES, which);
  return true;
}

// The name comes from a part's record: it is read beneath the folder and
// never through a link planted there.
bool ReadFileText(const std::filesystem::path& folder, const std::string& name, std::string* text,
                  std::string* why) {
  std::string rel;
  if (!ConfinedRelativeName(folder.string(), name, &rel)) return Refuse(why, "the file cannot be opened");
  std::vector<uint8_t> bytes;
  if (!ConfinedReadAll(folder.string(), rel, &bytes, static_cast<size_t>(LOGIC_TABLE_FILE_MAX))) {
    // errno is read right after the failed read to choose the message. ReadLogicTable looks for
    // the words "too large" in this text, so the two must change together.
    if (errno == EFBIG) return Refuse(why, "the file is too large for a table");
    if (ConfinedRefusedByLink(errno))
      return Refuse(why, "the file is reached through a link, which parts do not follow");
    return Refuse(why, "the file cannot be opened");
  }
  text->assign(bytes.begin(), bytes.end());
  return true;
}

Entry* FindEntry(const char* name) {
  // A null or empty name finds nothing. An exact match wins over a case-insensitive one, and
  // entries from folder 0 come before folder 1, so folder 0 wins a tie.
  if (!name || !*name) return nullptr;
  ScanLogicTables(false);
  for (Entry& e : TheCatalog().entries)
    if (e.name == name) return &e;
  for (Entry& e : TheCatalog().entries)
    if (CompareNoCase(e.name.c_str(), name) == 0) return &e;
  return nullptr;
}

}  // namespace

void ClearLogicTableRecord(LogicTable* t) { std::memset(t, 0, sizeof *t); }

// A column counts as an output if any row within the clamped row count has a non-zero output code
// there; a column outside 0..LOGIC_PINS-1 never does.
bool LogicColumnIsOutput(const LogicTable& t, int column) {
  if (column < 0 || column >= LOGIC_PINS) return false;
  const int rows = std::clamp(t.rowCount, 0, LOGIC_ROWS);
  for (int r = 0; r < rows; ++r)
    if (t.outputCode[r][column] != 0) return true;
  return false;
}

// The table is parsed into a fresh zeroed record and copied over t only at the end, so t is left
// untouched when the file is refused.
bool ParseLogicTable(const std::string& text, LogicTable* t, std::string* why) {
  std::string tail;
  const std::vector<std::string> complete = SplitLines(text, &tail);
  std::vector<std::string> lines = complete;
  if (!tail.empty()) lines.push_back(tail);
  auto table = std::make_unique<LogicTable>();
  ClearLogicTableRecord(table.get());
  // At least three characters are needed for the smallest possible counts line, such as "2\t3".
  if (lines.empty() || lines[0].size() < 3) return Refuse(why, "the first line does not hold the counts");
  int pins = 0, rows = 0;
  if (std::sscanf(lines[0].c_str(), "%d\t%d", &pins, &rows) != 2)
    return Refuse(why, "the first line does not hold the counts");
  if (pins < 0 || pins > LOGIC_PINS) return Refuse(why, "the pin count is not between 0 and 33");
  if (rows < 0 || rows > LOGIC_ROWS) return Refuse(why, "the row count is not between 0 and 50");
  table->pinCount = pins;
  table->rowCount = rows;
  const size_t lastTab = lines[0].rfind('\t');
  if (lastTab != std::string::npos) {
    // The icon label is whatever follows the last tab, cut to LOGIC_LABEL - 1 characters so that
    // the zeroed record keeps a terminator.
    const std::string label = lines[0].substr(lastTab + 1, LOGIC_LABEL - 1);
    std::memcpy(table->iconLabel, label.data(), label.size());
  }
  size_t next = 1;
  if (next < lines.size()) {
    const std::string& names = lines[next++];
    size_t at = 0;
    // The names are tab-separated. When there are fewer names than pins, the rest stay empty; a
    // name needs room for its terminator, so one of LOGIC_PIN_NAME characters is refused.
    for (int p = 0; p < pins && at < names.size(); ++p) {
      size_t end = names.find('\t', at);
      if (end == std::string::npos) end = names.size();
      if (end - at >= LOGIC_PIN_NAME) return Refuse(why, "pin name " + std::to_string(p + 1) + " is too long");
      std::memcpy(table->pinNames[p], names.data() + at, end - at);
      at = end + 1;
    }
  }
  // An optional start-level line, recognised by H or L followed by a tab. Pin p's level is the
  // character at offset 2p, and anything other than 'H' leaves the pin low.
  if (next < lines.size() && lines[next].size() >= 2 && (lines[next][0] == 'H' || lines[next][0] == 'L') &&
      lines[next][1] == '\t') {
    const std::string& levels = lines[next++];
    for (int p = 0; p < pins && 2 * static_cast<size_t>(p) < levels.size(); ++p)
      table->startHigh[p] = levels[2 * static_cast<size_t>(p)] == 'H';
  }
  for (int r = 0; r < rows; ++r) {
    if (next >= lines.size()) return Refuse(why, "the file ends before row " + std::to_string(r + 1));
    const std::string& line = lines[next++];
    // Each pin takes four characters (input, output, reference, tab), and the last tab may be
    // missing. With 2 pins a row needs at least 7 characters, which covers line[6], the last
    // reference read.
    if (line.size() + 1 < 4 * static_cast<size_t>(pins))
      return Refuse(why, "row " + std::to_string(r + 1) + " is too short");
    for (int p = 0; p < pins; ++p) {
      const size_t c = 4 * static_cast<size_t>(p);
      table->inputCode[r][p] = CodeOf(line[c], kInputChars);
      table->outputCode[r][p] = CodeOf(line[c + 1], kOutputChars);
      const char ref = line[c + 2];
      int value = -1;
      if (ref >= '0' && ref <= '9') value = ref - '0';
      if (ref >= 'A' && ref <= 'Z') value = ref - 'A' + 10;
      // References are digits 0 to 9 or capital letters from 10 up. Any other character keeps the
      // zero left by the clearing.
      if (value >= LOGIC_PINS) return Refuse(why, "row " + std::to_string(r + 1) + " refers to a pin beyond 33");
      if (value >= 0) table->reference[r][p] = value;
    }
    const size_t nameAt = 4 * static_cast<size_t>(pins);
    if (line.size() > nameAt) {
      const std::string name = line.substr(nameAt);
      // Whatever follows the pin cells is the row name, including any tabs it holds.
      if (name.size() >= LOGIC_ROW_NAME) return Refuse(why, "the name of row " + std::to_string(r + 1) + " is too long");
      std::memcpy(table->rowNames[r], name.data(), name.size());
    }
  }
  std::string desc;
  auto append = [&desc](const std::string& line) {
    const size_t added = line.size() + (desc.empty() ? 0 : 1);
    if (desc.size() + added >= LOGIC_DESCRIPTION) return;
    if (!desc.empty()) desc += '\n';
    desc += line;
  };
  // The description is built from the terminated lines that follow the rows; a line longer than
  // 510 characters is skipped. Lines are joined with \n and stop being added once
  // LOGIC_DESCRIPTION would be reached.
  for (size_t k = next; k < complete.size(); ++k)
    if (lines[k].size() <= 510) append(lines[k]);
  // What follows the last line end, unless a row took it.
  append(next > complete.size() ? std::string() : tail);
  std::memcpy(table->description, desc.data(), std::min(desc.size(), sizeof table->description - 1));
  // The text does not carry a file name, so the caller's t->fileName is kept, as FindLogicTable
  // relies on.
  std::memcpy(table->fileName, t->fileName, sizeof table->fileName);
  *t = *table;
  return true;
}

std::string FormatLogicTable(const LogicTable& t) {
  // The counts written come from the highest non-zero codes, not from pinCount and rowCount. A
  // single code at row 2, pin 4 gives 5 pins and 3 rows; a table with no codes formats as an empty
  // string.
  int pins = 0, rows = 0;
  for (int r = 0; r < LOGIC_ROWS; ++r)
    for (int p = 0; p < LOGIC_PINS; ++p)
      if (t.inputCode[r][p] != 0 || t.outputCode[r][p] != 0) {
        pins = std::max(pins, p + 1);
        rows = std::max(rows, r + 1);
      }
  if (pins == 0) return {};
  auto bounded = [](const char* s, size_t n) { return std::string(s, strnlen(s, n)); };
  std::string out = std::to_string(pins) + "\t" + std::to_string(rows) + "\t" +
                    bounded(t.iconLabel, sizeof t.iconLabel) + "\n";
  for (int p = 0; p < pins; ++p) out += bounded(t.pinNames[p], LOGIC_PIN_NAME) + "\t";
  out += "\n";
  for (int p = 0; p < pins; ++p) out += t.startHigh[p] ? "H\t" : "L\t";
  out += "\n";
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int p = 0; p < pins; ++p) {
      const int in = t.inputCode[r][p], o = t.outputCode[r][p];
      // Codes outside 0 to 4 are written as '-', which the parser reads back as -1.
      line += in >= 0 && in <= 4 ? kInputChars[in] : '-';
      line += o >= 0 && o <= 4 ? kOutputChars[o] : '-';
      line += ReferenceChar(std::clamp(t.reference[r][p], 0, LOGIC_PINS - 1));
      line += '\t';
    }
    const std::string name = bounded(t.rowNames[r], LOGIC_ROW_NAME);
    // Without a row name the trailing tab is dropped, which the row-length check allows for.
    if (name.empty())
      line.pop_back();
    else
      line += name;
    out += line + "\n";
  }
  std::string desc = bounded(t.description, sizeof t.description);
  while (!desc.empty() && (desc.back() == '\n' || desc.back() == '\r')) desc.pop_back();
  out += desc + "\n";
  return out;
}

bool ReadLogicTable(const char* fileName, LogicTable* t, std::string* why) {
  if (!fileName || !*fileName || !NameStaysInFolder(fileName)) return Refuse(why, "the table has no usable name");
  std::string text, reason;
  // Folder 0 is tried before folder 1. A file that is too large ends the search, and other read
  // failures move on to the next folder. The first file read is parsed, and the parse result is
  // final.
  for (int which = 0; which < 2; ++which) {
    std::filesystem::path folder;
    if (!TablesFolder(which, &folder)) break;
    if (!ReadFileText(folder, fileName, &text, &reason)) {
      if (reason.find("too large") != std::string::npos) break;
      continue;
    }
    return ParseLogicTable(text, t, why);
  }
  return Refuse(why, reason.empty() ? "the file cannot be opened" : reason);
}

bool WriteLogicTableFile(const LogicTable& t, std::string* why) {
  const std::string text = FormatLogicTable(t);
  if (text.empty()) return Refuse(why, "the table is empty");
  const char* name = t.fileName;
  // Separators are refused as well, because the file is written directly into folder 0, never into
  // a subfolder.
  if (!*name || !NameStaysInFolder(name) || std::strchr(name, '/') || std::strchr(name, '\\'))
    return Refuse(why, "the table has no usable file name");
  std::filesystem::path folder;
  TablesFolder(0, &folder);
  const std::string target = (folder / name).string();
  if (!SafeSaveBytes(target.c_str(), text.data(), text.size())) return Refuse(why, "the file cannot be written");
  return true;
}

bool WriteLogicTable(LogicTable* t, bool ask) {
  if (FormatLogicTable(*t).empty()) return false;
  LogicTable out = *t;
  if (ask) {
    FILE_SPEC spec{};
    std::filesystem::path folder;
    TablesFolder(0, &folder);
    std::snprintf(spec.dir.path, sizeof spec.dir.path, "%s", folder.string().c_str());
    std::snprintf(spec.type, sizeof spec.type, "tbl");
    std::snprintf(spec.name, sizeof spec.name, "%s", t->fileName[0] ? t->fileName : "logic");
    const int answer = PromptForName(&spec, "Save Advanced Logic Table.");
    // A prompt answer of 0 is reported as an error, and 2 means go ahead; any other answer returns
    // false without a message.
    if (answer == 0) {
      xvt_dm_post_error("Error, file not saved.");
      return false;
    }
    if (answer != 2) return false;
    // Room for the whole name and its extension: a name the table cannot
    // hold is refused rather than saved under a cut one.
    char name[sizeof spec.name + 8];
    std::snprintf(name, sizeof name, "%s", spec.name);
    EnsureExtension(name, sizeof name, "tbl");
    if (std::strlen(name) >= sizeof out.fileName) {
      xvt_dm_post_error("File name - too long.");
      return false;
    }
    std::memcpy(out.fileName, name, std::strlen(name) + 1);
  }
  std::string why;
  if (!WriteLogicTableFile(out, &why)) {
    xvt_dm_post_error("Error, file not saved: %s.", why.c_str());
    return false;
  }
  // The caller's file name changes only after the write succeeds; the writing itself works on the
  // copy out.
  std::snprintf(t->fileName, sizeof t->fileName, "%s", out.fileName);
  return true;
}

void ScanLogicTables(bool force) {
  Catalog& c = TheCatalog();
  // A forced scan drops every entry, and with them every loaded table, so pointers from
  // FindLogicTable or LogicTableName no longer hold.
  if (force) {
    c.entries.clear();
    c.built = false;
  }
  if (c.built) return;
  for (int which = 0; which < 2; ++which) {
    std::filesystem::path folder;
    // The scan stops at the first folder that cannot be set. Folder 1 entries are appended after
    // folder 0's.
    if (!TablesFolder(which, &folder)) break;
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string leaf = it->path().filename().string();
      // Names are kept if they have a case-insensitive .tbl extension, a length that leaves room
      // for a terminator in LOGIC_FILE_NAME, and are not SafeSave temporary files.
      if (leaf.size() > 4 && leaf.size() < LOGIC_FILE_NAME &&
          CompareNoCase(leaf.c_str() + leaf.size() - 4, ".tbl") == 0 && !SafeSaveIsTempName(leaf))
        names.push_back(leaf);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      const int k = CompareNoCase(a.c_str(), b.c_str());
      // Names are sorted case-insensitively, and an exact comparison breaks ties so that the order
      // does not depend on the listing.
      return k != 0 ? k < 0 : a < b;
    });
    for (std::string& n : names) c.entries.push_back(Entry{std::move(n), which, nullptr});
  }
  c.built = true;
}

LogicTable* FindLogicTable(const char* name) {
  Entry* e = FindEntry(name);
  if (!e) return nullptr;
  if (!e->table) {
    auto table = std::make_unique<LogicTable>();
    ClearLogicTableRecord(table.get());
    // The file name is set before parsing because ParseLogicTable carries t->fileName into the
    // result.
    std::snprintf(table->fileName, sizeof table->fileName, "%s", e->name.c_str());
    std::string text, why;
    std::filesystem::path folder;
    if (!TablesFolder(e->folder, &folder) || !ReadFileText(folder, e->name, &text, &why) ||
        !ParseLogicTable(text, table.get(), &why))
      return nullptr;
    e->table = std::move(table);
  }
  return e->table.get();
}

int LogicTableCount() {
  ScanLogicTables(false);
  return static_cast<int>(TheCatalog().entries.size());
}

const char* LogicTableName(int k) {
  const Catalog& c = TheCatalog();
  // An index out of range gives an empty string. The pointer stays valid only while the catalog is
  // not rebuilt.
  return k >= 0 && k < static_cast<int>(c.entries.size()) ? c.entries[static_cast<size_t>(k)].name.c_str() : "";
}

// Unlike FindEntry, this lookup matches exact names only and does not trigger a scan.
int FindLogicTableIndex(const char* name) {
  const Catalog& c = TheCatalog();
  for (size_t k = 0; k < c.entries.size(); ++k)
    if (name && c.entries[k].name == name) return static_cast<int>(k);
  return -1;
}

bool RemoveLogicTableFile(const char* name) {
  Entry* e = FindEntry(name);
  std::filesystem::path folder;
  if (!e || !TablesFolder(e->folder, &folder)) return false;
  std::error_code ec;
  // Only the file goes. The catalog entry and any loaded table stay until the next forced scan.
  return std::filesystem::remove(folder / e->name, ec);
}
