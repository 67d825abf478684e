// Message table files (".msg") of the Analog Message Display and their
// process-wide cache. A file is outside input: counts and line lengths are
// checked before anything is used, and a damaged file is refused whole.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "circuit/folders.h"
#include "parts/display/message_parts.h"
#include "support/confined_files.h"
#include "support/name_prompt.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "support/text_utils.h"
#include "toolkit/xvt.h"

namespace {

// A header line longer than 98 characters refuses the whole file, while a text line longer than
// kTextLineMax is only left out of its row.
constexpr size_t kHeaderMax = 98;    // characters of a header line
constexpr size_t kTextLineMax = 98;  // characters of a text line
// A comment line longer than this ends the comment: it and every line after it are dropped.
constexpr size_t kCommentLineMax = 510;
// The byte cap, 1 MiB, handed to ConfinedReadAll for a table file.
constexpr uintmax_t kFileMax = 1 << 20;

// Shared by every function below. built says the folders have been listed. entries holds that
// listing: folder 0's names sorted, then folder 1's. lastName holds the settings dialog's
// remembered choice.
struct Cache {
  bool built = false;
  std::vector<MessageTableEntry> entries;
  std::string lastName;
};

// A function-local static, made on the first call and kept for the life of the process;
// MessageTableForget empties it rather than freeing it.
Cache& TheCache() {
  static Cache c;
  return c;
}

// Stores the reason only when the caller asked for one and returns false, so callers can return
// its result directly.
bool Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Lines end at LF, CR LF or a lone CR; what follows the last line end is a
// line too when it is not empty.
std::vector<std::string> SplitLines(const std::string& text) {
  // Example: "3\r\n1 2\n" gives "3" and "1 2", with no empty line after the last end, while
  // "a\r\rb" gives "a", "" and "b" because each lone CR ends a line.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\n' && text[k] != '\r') continue;
    lines.push_back(text.substr(start, k - start));
    // A CR directly followed by LF is one line end, not two.
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    start = k + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Sets *out only when SetTablesDirectory accepts folder which; callers stop at the first folder
// that fails, so folder 1 is never tried when folder 0 fails.
bool TablesFolder(int which, std::filesystem::path* out) {
  DIRECTORY dir{};
  if (!SetTablesDirectory(which, &dir)) return false;
  *out = FolderPath(FOLDER_TABLES, which);
  return true;
}

// A usable name is a single leaf: non-null, non-empty, kept inside the folder by
// NameStaysInFolder, and holding neither kind of slash.
bool UsableName(const char* name) {
  return name && *name && NameStaysInFolder(name) && !std::strchr(name, '/') && !std::strchr(name, '\\');
}

// The name comes from a part's record: it is read beneath the folder and
// never through a link planted there.
bool ReadFileBytes(const std::filesystem::path& folder, const std::string& name, std::string* bytes) {
  // Fails when the name cannot be made relative to the folder or the file cannot be read within
  // kFileMax bytes; *bytes is then left untouched.
  std::string rel;
  std::vector<uint8_t> data;
  if (!ConfinedRelativeName(folder.string(), name, &rel) ||
      !ConfinedReadAll(folder.string(), rel, &data, static_cast<size_t>(kFileMax)))
    return false;
  bytes->assign(data.begin(), data.end());
  return true;
}

// "%-30.16g" with its padding removed.
std::string Number(double v) {
  char buf[64];
  // Up to 16 significant digits, left aligned in 30 columns; once the trailing blanks are cut, 0.5
  // becomes "0.5" and 1e20 becomes "1e+20".
  std::snprintf(buf, sizeof buf, "%-30.16g", v);
  std::string s(buf);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A whole decimal number with leading blanks and a sign; false when the text
// does not start with one.
bool LeadingInteger(const std::string& s, long* out) {
  // Only blanks and tabs may precede the sign, and a digit must follow it directly: "  12 rows"
  // gives 12 and "-3" gives -3, while "+ 3" and "x" are refused. errno catches a value too large
  // for long; the 0..50 check is the caller's.
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = p + ((*p == '-' || *p == '+') ? 1 : 0);
  if (*digits < '0' || *digits > '9') return false;
  errno = 0;
  *out = std::strtol(p, nullptr, 10);
  return errno == 0;
}

}  // namespace

// All 50 rows are reset, not just the first count, so no text of an earlier, longer table stays
// behind in rows beyond count.
void MessageTableClear(MessageTable* t) {
  t->count = 0;
  for (int r = 0; r < MESSAGE_ROWS; ++r) {
    t->low[r] = 0.0;
    t->high[r] = 0.0;
    t->textColor[r] = static_cast<int32_t>(COLOR_BLACK);
    t->backColor[r] = static_cast<int32_t>(COLOR_WHITE);
    t->text[r][0] = '\0';
  }
  t->comment[0] = '\0';
  t->name[0] = '\0';
}

std::string MessageTableFormat(MessageTable* t) {
  // The count is clamped to 0..50 so a damaged count cannot run past the arrays. The file holds
  // the count line, then per row a header "low high textColor backColor k" and k text lines, then
  // the comment.
  const int n = std::clamp(t->count, 0, MESSAGE_ROWS);
  std::string out = std::to_string(n) + "\n";
  for (int r = 0; r < n; ++r) {
    char* text = t->text[r];
    text[MESSAGE_TEXT - 1] = '\0';
    // The table is changed in place: the end byte is forced, and an empty text is replaced by one
    // blank in the row itself.
    if (!*text) std::snprintf(text, MESSAGE_TEXT, " ");
    std::vector<std::string> lines;
    // The text splits at each LF: "Hot\nOn" gives the header ending in 2 and the lines "Hot" and
    // "On", which MessageTableParse joins again with LF.
    for (const char* s = text;;) {
      const char* e = std::strchr(s, '\n');
      lines.emplace_back(s, e ? static_cast<size_t>(e - s) : std::strlen(s));
      if (!e) break;
      s = e + 1;
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, " %ld %ld %d", static_cast<long>(t->textColor[r]),
                  static_cast<long>(t->backColor[r]), static_cast<int>(lines.size()));
    out += Number(t->low[r]) + " " + Number(t->high[r]) + tail + "\n";
    for (const std::string& l : lines) out += l + "\n";
  }
  std::string comment(t->comment, strnlen(t->comment, sizeof t->comment));
  while (!comment.empty() && (comment.back() == '\n' || comment.back() == '\r')) comment.pop_back();
  out += comment + "\n";
  return out;
}

bool MessageTableParse(const std::string& bytes, MessageTable* t, std::string* why) {
  char name[MESSAGE_NAME];
  // The name comes from the caller, not from the file, so it is kept across the clear and restored
  // both into t and into the finished table.
  std::memcpy(name, t->name, sizeof name);
  MessageTableClear(t);
  std::memcpy(t->name, name, sizeof name);
  const std::vector<std::string> lines = SplitLines(bytes);
  long n = 0;
  if (lines.empty()) return Refuse(why, "the file is empty");
  if (!LeadingInteger(lines[0], &n)) return Refuse(why, "the first line does not hold the row count");
  if (n < 0 || n > MESSAGE_ROWS) return Refuse(why, "the row count is not between 0 and 50");
  // Rows are built in a separate table and copied into t only at the end. A refusal part-way
  // therefore leaves t cleared, with its name, instead of half filled.
  auto table = std::make_unique<MessageTable>();
  MessageTableClear(table.get());
  size_t next = 1;
  for (int r = 0; r < n; ++r) {
    const std::string row = std::to_string(r + 1);
    if (next >= lines.size()) return Refuse(why, "the file ends before row " + row);
    const std::string& header = lines[next++];
    if (header.size() > kHeaderMax) return Refuse(why, "the header of row " + row + " is too long");
    double low = 0, high = 0;
    long fore = 0, back = 0;
    int k = 0;
    // Anything after the fifth number is ignored; fewer numbers refuse the file.
    if (std::sscanf(header.c_str(), "%lf %lf %ld %ld %d", &low, &high, &fore, &back, &k) != 5)
      return Refuse(why, "the header of row " + row + " does not hold five numbers");
    // A huge line count needs no limit of its own: it runs out of lines and is refused as a file
    // that ends inside the text.
    if (k < 0) return Refuse(why, "row " + row + " has a negative line count");
    table->low[r] = low;
    table->high[r] = high;
    // Passing through uint32_t keeps only the low 32 bits of the colour; 4294967295 is stored with
    // all 32 bits set.
    table->textColor[r] = static_cast<int32_t>(static_cast<uint32_t>(fore));
    table->backColor[r] = static_cast<int32_t>(static_cast<uint32_t>(back));
    std::string text;
    bool any = false;
    for (int j = 0; j < k; ++j) {
      if (next >= lines.size()) return Refuse(why, "the file ends inside the text of row " + row);
      const std::string& line = lines[next++];
      // Over-long lines, and lines that would make the text too long, are
      // left out as the table has no room for them.
      if (line.size() > kTextLineMax) continue;
      // Example: with lines of 60 and 50 characters, the second would make 60 + 1 + 50 = 111, over
      // the 99 allowed, so the row keeps only the first. Skipped lines are still consumed, so the
      // next header is found.
      const size_t added = line.size() + (any ? 1 : 0);
      if (text.size() + added > MESSAGE_TEXT - 1) continue;
      if (any) text += '\n';
      text += line;
      any = true;
    }
    std::memcpy(table->text[r], text.data(), text.size());
    table->text[r][text.size()] = '\0';
  }
  table->count = static_cast<int>(n);
  std::string comment;
  bool first = true;
  for (size_t k = next; k < lines.size(); ++k) {
    // Every line left after the last row belongs to the comment. A line over 510 characters ends
    // it, whereas a line that would only overflow the 511-character room is skipped, and later
    // shorter lines may still join.
    if (lines[k].size() > kCommentLineMax) break;
    const size_t added = lines[k].size() + (first ? 0 : 1);
    if (comment.size() + added > MESSAGE_COMMENT - 1) continue;
    if (!first) comment += '\n';
    comment += lines[k];
    first = false;
  }
  std::memcpy(table->comment, comment.data(), comment.size());
  table->comment[comment.size()] = '\0';
  // table was cleared with an empty name, so the kept name is put back before the copy into t.
  std::memcpy(table->name, name, sizeof name);
  *t = *table;
  return true;
}

bool MessageTableRead(const char* name, MessageTable* t, std::string* why) {
  if (!name || !*name) return Refuse(why, "the table has no name");
  // The name is stored in t before it is checked, so even a refused name is recorded; a name
  // refusal leaves the rest of t as it was, not cleared.
  std::snprintf(t->name, sizeof t->name, "%s", name);
  if (!UsableName(name)) return Refuse(why, "the name is not a file of the Tables folder");
  // The first folder whose file can be read decides: if that file is damaged, the refusal stands
  // and the other folder is not tried.
  for (int which = 0; which < 2; ++which) {
    std::filesystem::path folder;
    if (!TablesFolder(which, &folder)) break;
    std::string bytes;
    if (!ReadFileBytes(folder, name, &bytes)) continue;
    return MessageTableParse(bytes, t, why);
  }
  return Refuse(why, "the file cannot be opened");
}

bool MessageTableWrite(MessageTable* t, bool ask) {
  char name[PART_TEXT_SIZE];
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(strnlen(t->name, sizeof t->name)), t->name);
  std::filesystem::path folder;
  TablesFolder(0, &folder);
  // Only the name from the prompt's answer is used; the file always goes into folder 0.
  if (ask) {
    FILE_SPEC spec{};
    std::snprintf(spec.dir.path, sizeof spec.dir.path, "%s", folder.string().c_str());
    std::snprintf(spec.type, sizeof spec.type, "msg");
    std::snprintf(spec.name, sizeof spec.name, "%.*s", static_cast<int>(sizeof spec.name - 1), name[0] ? name : "message");
    const int answer = PromptForName(&spec, "Save Analog Message Table.");
    // An answer of 0 is reported as an error, 2 goes on to save, and any other answer returns
    // false without a message.
    if (answer == 0) {
      xvt_dm_post_error("Error, file not saved.");
      return false;
    }
    if (answer != 2) return false;
    std::snprintf(name, sizeof name, "%s", spec.name);
    EnsureExtension(name, sizeof name, "msg");
  }
  if (!UsableName(name)) {
    xvt_dm_post_error("Error, file not saved: the table has no usable file name.");
    return false;
  }
  // The name must fit t->name with its end, which keeps the copy into t->name after the save in
  // bounds.
  if (std::strlen(name) >= sizeof t->name) {
    xvt_dm_post_error("Error, file not saved: the name is too long.");
    return false;
  }
  const std::string bytes = MessageTableFormat(t);
  const std::string target = (folder / name).string();
  if (!SafeSaveBytes(target.c_str(), bytes.data(), bytes.size())) {
    xvt_dm_post_error("Error, file not saved: %s cannot be written.", name);
    return false;
  }
  // t->name changes only after a successful write, so a failed save keeps the table's earlier
  // name.
  std::memcpy(t->name, name, std::strlen(name) + 1);
  return true;
}

// The folders are listed once, until a rescan. A name found in both folders is listed twice, and
// MessageTableIndex then finds the folder-0 entry.
void MessageTableScan(bool rescan) {
  Cache& c = TheCache();
  if (rescan) {
    c.entries.clear();
    c.built = false;
  }
  if (c.built) return;
  for (int which = 0; which < 2; ++which) {
    std::filesystem::path folder;
    if (!TablesFolder(which, &folder)) break;
    std::vector<std::string> names;
    std::error_code ec;
    // An empty folder path lists the current directory; an error ends that folder's listing
    // without a message and keeps what was found.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string leaf = it->path().filename().string();
      // Keeps names longer than ".msg" alone and under 512 characters, ending in ".msg" in any
      // case, that are not temporary files of the save routine: "Levels.MSG" is listed, ".msg" is
      // not.
      if (leaf.size() > 4 && leaf.size() < 512 && CompareNoCase(leaf.c_str() + leaf.size() - 4, ".msg") == 0 &&
          !SafeSaveIsTempName(leaf))
        names.push_back(leaf);
    }
    std::sort(names.begin(), names.end());
    for (std::string& n : names) c.entries.push_back(MessageTableEntry{std::move(n), which, nullptr});
  }
  c.built = true;
}

// The table is loaded on first use and then cached. A read failure returns null and leaves the
// entry unloaded, so the next call tries again. The pointer stays valid until a rescan or
// MessageTableForget clears the entries.
MessageTable* MessageTableFind(const char* name) {
  MessageTableScan(false);
  const int k = MessageTableIndex(name);
  if (k < 0) return nullptr;
  MessageTableEntry& e = TheCache().entries[static_cast<size_t>(k)];
  if (!e.table) {
    auto table = std::make_unique<MessageTable>();
    MessageTableClear(table.get());
    if (!MessageTableRead(e.name.c_str(), table.get())) return nullptr;
    e.table = std::move(table);
  }
  return e.table.get();
}

// An exact, case-sensitive match. It does not scan, so before the first scan, or for a null name,
// it gives -1.
int MessageTableIndex(const char* name) {
  const Cache& c = TheCache();
  for (size_t k = 0; name && k < c.entries.size(); ++k)
    if (c.entries[k].name == name) return static_cast<int>(k);
  return -1;
}

// Does not scan either; an index out of range gives null.
MessageTableEntry* MessageTableEntryAt(int index) {
  Cache& c = TheCache();
  return index >= 0 && index < static_cast<int>(c.entries.size()) ? &c.entries[static_cast<size_t>(index)] : nullptr;
}

int MessageTableCount() {
  MessageTableScan(false);
  return static_cast<int>(TheCache().entries.size());
}

// Deletes the file from the folder the entry was listed in, but the entry itself stays in the
// cache. Returns false when the index, name or folder is unusable, or when remove fails or finds
// nothing.
bool MessageTableRemoveFile(int index) {
  const MessageTableEntry* e = MessageTableEntryAt(index);
  std::filesystem::path folder;
  if (!e || !UsableName(e->name.c_str()) || !TablesFolder(e->folder, &folder)) return false;
  std::error_code ec;
  return std::filesystem::remove(folder / e->name, ec);
}

// Drops every loaded table and the last name; the next scan lists the folders again.
void MessageTableForget() {
  Cache& c = TheCache();
  c.entries.clear();
  c.built = false;
  c.lastName.clear();
}

const char* MessageTableLastName() { return TheCache().lastName.c_str(); }

// A null name stores an empty one.
void MessageTableSetLastName(const char* name) { TheCache().lastName = name ? name : ""; }
