/*
 * Reads and writes the array text format. Numbers are formatted as shortest round-trip text and
 * parsed leniently. ArrayTextLinesInit sets up a 64 KiB buffered line reader, and a cursor walks
 * its lines as tab-ended tokens. The writer gathers tokens in out.pending and emits lines kept
 * below kLineRoom, so ArrayTextFlush must come last. ArrayFileSaver (Open, writes, Commit) and
 * ArrayOpenForReading reach files beneath an array folder through that folder, and Resolve maps
 * circuit file names onto paths first.
 */
#include "arrays/array_file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "arrays/array_folders.h"
#include "arrays/arraylist.h"
#include "core/part.h"
#include "support/confined_files.h"

namespace fs = std::filesystem;

// ---- Number text ---------------------------------------------------------------

int ArrayFormatDouble(char* out, double v) {
  // With no precision given, to_chars writes the shortest text that parses back to the same value.
  // One byte is held back for the terminator, and the return is the length without it.
  auto r = std::to_chars(out, out + ARRAY_NUMBER_TEXT - 1, v);
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - out);
}

int ArrayFormatSingle(char* out, float v) {
  auto r = std::to_chars(out, out + ARRAY_NUMBER_TEXT - 1, v);
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - out);
}

int ArrayFormatInteger(char* out, int64_t v) {
  auto r = std::to_chars(out, out + ARRAY_NUMBER_TEXT - 1, v);
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - out);
}

namespace {

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the exponent's sign says the value would land when from_chars
// reports it out of range: an infinity or zero, as strtod gives.
double OutOfRange(const char* p, const char* end, bool negative) {
  bool tiny = false;
  for (const char* q = p; q < end; ++q) {
    if (*q == 'e' || *q == 'E') {
      tiny = (q + 1 < end && q[1] == '-');
      break;
    }
    if (!IsDigit(*q) && *q != '.') break;
  }
  double r = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  return negative ? -r : r;
}

}  // namespace

double ArrayParseDouble(const char* p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  // The sign is taken here because from_chars rejects a leading '+'. "-2.5" is parsed as 2.5 and
  // then negated.
  if (p < end && (*p == '+' || *p == '-')) {
    negative = (*p == '-');
    ++p;
    if (p < end && (*p == '+' || *p == '-')) return 0.0;  // "+-1" is no number
  }
  double v = 0.0;
  auto r = std::from_chars(p, end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return OutOfRange(p, end, negative);
  // Any other unparsable text reads as 0.
  if (r.ec != std::errc()) return 0.0;
  return negative ? -v : v;
}

int32_t ArrayParseLong(const char* p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = (*p == '-');
    ++p;
  }
  int64_t v = 0;
  // Digits stop at the first non-digit, so "12abc" gives 12 and empty text gives 0.
  for (; p < end && IsDigit(*p); ++p) {
    v = v * 10 + (*p - '0');
    // Stopping here keeps the int64 from overflowing; the clamp below gives the same result
    // anyway, so "-3000000000" yields INT32_MIN.
    if (v > int64_t{1} << 32) break;  // already beyond the range either way
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// ---- Reading lines ---------------------------------------------------------------

void ArrayTextLinesInit(ArrayTextLines& in, FILE* file) {
  in.file = file;
  in.buffer.resize(1 << 16);
  in.pos = 0;
  in.len = 0;
  in.atEnd = false;
  in.line.clear();
}

namespace {

// Makes at least one unread byte available; false at the end of the file.
bool Fill(ArrayTextLines& in) {
  if (in.pos < in.len) return true;
  // atEnd is sticky, so after fread once returns 0 the file is not read again.
  if (in.atEnd || !in.file) return false;
  in.len = std::fread(in.buffer.data(), 1, in.buffer.size(), in.file);
  in.pos = 0;
  if (in.len == 0) {
    in.atEnd = true;
    return false;
  }
  return true;
}

}  // namespace

// Accepts "\n", "\r" and "\r\n" endings. *line views in.line and is only valid until the next
// call. It returns false both at end of file and for a line longer than ARRAY_TEXT_LINE_MAX.
bool ArrayTextReadLine(ArrayTextLines& in, std::string_view* line) {
  in.line.clear();
  bool any = false;
  while (Fill(in)) {
    any = true;
    const char* start = in.buffer.data() + in.pos;
    size_t avail = in.len - in.pos;
    size_t k = 0;
    while (k < avail && start[k] != '\n' && start[k] != '\r') ++k;
    if (in.line.size() + k > ARRAY_TEXT_LINE_MAX) return false;
    in.line.append(start, k);
    in.pos += k;
    if (k < avail) {
      char end = start[k];
      ++in.pos;
      // A "\r" that ends the buffer may be followed by "\n" in the next chunk; Fill refills first
      // so that pair counts as one line end.
      if (end == '\r' && Fill(in) && in.buffer[in.pos] == '\n') ++in.pos;
      *line = in.line;
      return true;
    }
  }
  // Only an empty remainder means end of file; a final line without a terminator is still
  // returned.
  if (!any) return false;
  *line = in.line;  // an unterminated last line
  return true;
}

// ---- Token reading ---------------------------------------------------------------

namespace {

bool NextLine(ArrayTextCursor& c) {
  if (!c.in || !ArrayTextReadLine(*c.in, &c.line)) return false;
  c.pos = 0;
  c.active = true;
  return true;
}

// Moves past the next tab of the line; the cursor goes inactive when no tab
// follows or nothing follows it.
void PastTab(ArrayTextCursor& c) {
  size_t tab = c.line.find('\t', c.pos);
  // A tab that ends the line leaves nothing to read, so "1\t2\t" goes inactive after 2 and the
  // next read fetches a new line.
  if (tab == std::string_view::npos || tab + 1 >= c.line.size()) {
    c.active = false;
    return;
  }
  c.pos = tab + 1;
}

std::string_view TokenText(const ArrayTextCursor& c) {
  size_t tab = c.line.find('\t', c.pos);
  size_t end = tab == std::string_view::npos ? c.line.size() : tab;
  return c.line.substr(c.pos, end - c.pos);
}

}  // namespace

// A token that starts at a tab is empty and reads as NOVALUE, matching the empty token the writer
// emits for NOVALUE.
bool ArrayFileReadDoubleToken(ArrayTextCursor& c, double* out) {
  if (!c.active && !NextLine(c)) return false;
  if (c.pos < c.line.size() && c.line[c.pos] == '\t') {
    *out = NOVALUE;
  } else {
    std::string_view t = TokenText(c);
    *out = ArrayParseDouble(t.data(), t.data() + t.size());
  }
  PastTab(c);
  return true;
}

bool ArrayFileReadLongToken(ArrayTextCursor& c, int32_t* out) {
  if (!c.active && !NextLine(c)) return false;
  // An empty integer token reads as -6.
  if (c.pos < c.line.size() && c.line[c.pos] == '\t') {
    *out = -6;
  } else {
    std::string_view t = TokenText(c);
    *out = ArrayParseLong(t.data(), t.data() + t.size());
  }
  PastTab(c);
  return true;
}

// Copies up to width-1 characters. When the line runs out before a tab it continues on the next
// line, which rejoins a long text the writer split across lines. Returns false when the file ends
// first, with the partial text terminated.
bool ArrayFileReadTextToken(ArrayTextCursor& c, char* out, int width) {
  int taken = 0;
  bool tabMet = false;
  while (taken < width - 1) {
    while (!c.active || c.pos >= c.line.size()) {
      if (!NextLine(c)) {
        out[taken] = '\0';
        return false;
      }
    }
    char ch = c.line[c.pos++];
    if (ch == '\t') {
      tabMet = true;
      break;
    }
    out[taken++] = ch;
  }
  out[std::max(taken, 0)] = '\0';
  // Once the width is reached, the rest of the token up to and past its tab is skipped.
  if (!tabMet && c.active) {
    size_t tab = c.line.find('\t', c.pos);
    c.pos = tab == std::string_view::npos ? c.line.size() : tab + 1;
  }
  if (c.active && c.pos >= c.line.size()) c.active = false;
  return true;
}

// ---- Token writing ---------------------------------------------------------------

namespace {

constexpr size_t kLineRoom = 100;

void Emit(ArrayTextOut& out, std::string_view text) {
  if (!out.file || out.failed) return;
  if (std::fwrite(text.data(), 1, text.size(), out.file) != text.size() ||
      std::fputc('\n', out.file) == EOF) {
    out.failed = true;
  }
}

// Flushes first when the token would not fit: pending 90 plus a 4-character token gives 90+4+1+5 =
// 100 >= kLineRoom, so it starts a new line.
void AppendNumberToken(ArrayTextOut& out, const char* text, size_t n) {
  // The token is the text and its tab.
  if (out.pending.size() + n + 1 + 5 >= kLineRoom) {
    Emit(out, out.pending);
    out.pending.clear();
  }
  out.pending.append(text, n);
  out.pending.push_back('\t');
}

}  // namespace

void ArrayTextWriteLine(ArrayTextOut& out, std::string_view text) { Emit(out, text); }

void ArrayFileWriteDoubleToken(ArrayTextOut& out, char code, double v) {
  char buf[ARRAY_NUMBER_TEXT];
  int n = 0;
  // Code 'F' is written as a single, so its shortest text round-trips through
  // ArrayFileReadSingleToken. Any other NOVALUE becomes an empty token.
  if (code == 'F') {
    n = ArrayFormatSingle(buf, static_cast<float>(v));
  } else if (v != NOVALUE) {
    n = ArrayFormatDouble(buf, v);
  }
  AppendNumberToken(out, buf, static_cast<size_t>(n));
}

void ArrayFileWriteIntegerToken(ArrayTextOut& out, char /*code*/, int32_t v) {
  char buf[ARRAY_NUMBER_TEXT];
  int n = ArrayFormatInteger(buf, v);
  AppendNumberToken(out, buf, static_cast<size_t>(n));
}

void ArrayFileWriteTextToken(ArrayTextOut& out, char /*code*/, const char* text) {
  // Tabs and line breaks become spaces so they cannot end a token or a line early.
  std::string clean(text ? text : "");
  for (char& ch : clean) {
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  }
  size_t m = out.pending.size();
  int64_t n = static_cast<int64_t>(clean.size());
  if (static_cast<int64_t>(m) + n + 5 < static_cast<int64_t>(kLineRoom)) {
    out.pending += clean;
    out.pending.push_back('\t');
    return;
  }
  // Splits a long text by filling each line to 98 characters with no tab; only the final piece
  // carries the tab. For m=0 and a 250-character text, two 98-character lines are emitted and 54
  // characters plus a tab stay pending.
  size_t at = 0;
  while (static_cast<int64_t>(m) + n + 5 >= static_cast<int64_t>(kLineRoom)) {
    int64_t room = 98 - static_cast<int64_t>(m);
    if (room < 0) room = 0;
    size_t take = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(clean.size() - at)));
    out.pending.append(clean, at, take);
    at += take;
    n -= room;
    // When the text ends on this line, its tab is added before the line is emitted. For m=96 and a
    // 1-character text, n becomes -1, the line ends "x\t", and nothing remains pending.
    if (n <= 0) out.pending.push_back('\t');
    Emit(out, out.pending);
    out.pending.clear();
    m = 0;
  }
  if (n > 0) {
    out.pending.assign(clean, at, std::string::npos);
    out.pending.push_back('\t');
  }
}

// Without this call the last partial line in pending is never written.
void ArrayTextFlush(ArrayTextOut& out) {
  if (!out.pending.empty()) Emit(out, out.pending);
  out.pending.clear();
}

// ---- Saving ------------------------------------------------------------------------

namespace {

// The array folder that path lies in and the path within it: such a file is
// named by circuit data and reached beneath its folder without following a
// link planted there.
bool BeneathArrayFolder(const fs::path& path, std::string* root, std::string* rel) {
  std::error_code ec;
  // The test is lexical on absolute, normalized paths. It returns the folder and the generic
  // relative path so confined opens can work within that folder.
  const fs::path p = fs::absolute(path, ec).lexically_normal();
  if (ec) return false;
  for (const fs::path& folder : {ArrayFuncgenFolder(), ArrayStartupFolder()}) {
    fs::path base = fs::absolute(folder, ec).lexically_normal();
    if (ec) continue;
    if (base.has_parent_path() && base.filename().empty()) base = base.parent_path();  // "a/b/" as "a/b"
    const fs::path r = p.lexically_relative(base);
    // The folder itself, or any path leading out of it, does not count as beneath it.
    if (r.empty() || r == "." || *r.begin() == "..") continue;
    *root = folder.string();
    *rel = r.generic_string();
    return true;
  }
  return false;
}

}  // namespace

ArrayFileSaver::~ArrayFileSaver() { SafeSaveAbandon(&save_); }

bool ArrayFileSaver::Open(const fs::path& target, bool append) {
  std::string root, rel;
  // The save is begun within the array folder when the target lies beneath one, and on the plain
  // path otherwise.
  const bool begun = BeneathArrayFolder(target, &root, &rel) ? SafeSaveBeginIn(&save_, root, rel)
                                                              : SafeSaveBegin(&save_, target.c_str());
  if (!begun) return false;
  // Append copies the existing file into the new one first, so even an append replaces the file as
  // a whole. A missing old file starts the new one empty.
  if (append) {
    ArrayFilePtr old = ArrayOpenForReading(target);
    if (old) {
      char buf[1 << 16];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, old.get())) > 0) {
        if (std::fwrite(buf, 1, n, save_.file) != n) {
          SafeSaveAbandon(&save_);
          return false;
        }
      }
    }
  }
  return true;
}

bool ArrayFileSaver::Commit() {
  // False when Open never began a save.
  if (!save_.file) return false;
  return SafeSaveCommit(&save_);
}

// ---- Reading whole files -----------------------------------------------------------

ArrayFilePtr ArrayOpenForReading(const fs::path& path) {
  std::string root, rel;
  ArrayFilePtr f(BeneathArrayFolder(path, &root, &rel) ? ConfinedFopen(root, rel, "rb")
                                                       : OpenRegularPath(path.string(), "rb"));
  struct stat st;
  // An opened directory is rejected after opening, by checking the open handle with fstat.
  if (f && (fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode))) return nullptr;
  return f;
}

int64_t ArrayFileLength(FILE* f) {
  // Measures by seeking to the end, then rewinds, so reading starts at the beginning; -1 on any
  // seek failure.
  if (!f || fseeko(f, 0, SEEK_END) != 0) return -1;
  off_t n = ftello(f);
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return static_cast<int64_t>(n);
}

// ---- Names -------------------------------------------------------------------------

namespace {

// Folds ASCII letters only.
std::string Lower(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

}  // namespace

namespace {

// Whether the folder that holds full lies inside folder once links are
// followed (a linked sub-folder may point anywhere).
bool StaysInside(const fs::path& folder, const fs::path& full) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  // weakly_canonical resolves links in the existing part of both paths. The holder must start with
  // every component of the folder, so a sub-folder linked to /etc fails.
  const fs::path holder = fs::weakly_canonical(full.parent_path().empty() ? fs::path(".") : full.parent_path(), ec);
  if (ec) return false;
  auto b = base.begin();
  auto h = holder.begin();
  for (; b != base.end(); ++b, ++h)
    if (h == holder.end() || *h != *b) return false;
  return true;
}

bool Resolve(const fs::path& folder, const std::string& name, bool confined, bool forWriting,
             fs::path* out, std::string* why) {
  std::string n = name;
  // Backslashes become slashes, so "sub\\a.arr" names the same file as "sub/a.arr".
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.empty()) {
    if (why) *why = "No file name given.";
    return false;
  }
  fs::path p(n);
  // A drive prefix such as "C:" and any ".." component also count as leaving the folder, even
  // where the path is not absolute here.
  bool leaves = p.is_absolute() || (n.size() >= 2 && n[1] == ':');
  for (const fs::path& part : p) {
    if (part == "..") leaves = true;
  }
  fs::path full = p.is_absolute() ? p : folder / p;
  if (confined && (leaves || !StaysInside(folder, full))) {
    if (why) *why = "The file name \"" + name + "\" must name a file inside its folder.";
    return false;
  }
  std::error_code ec;
  // For reading only, a missing name is matched case-insensitively against the directory, taking
  // the first match. An iteration error ends the search and the original path is kept.
  if (!forWriting && !fs::exists(full, ec)) {
    // Names from circuit files may differ in letter case.
    fs::path dir = full.parent_path();
    std::string want = Lower(full.filename().string());
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (Lower(it->path().filename().string()) == want) {
        full = it->path();
        break;
      }
    }
  }
  *out = full;
  return true;
}

}  // namespace

bool ArrayResolveFileName(const fs::path& folder, const std::string& name, bool forWriting,
                          fs::path* out, std::string* why) {
  return Resolve(folder, name, true, forWriting, out, why);
}

// Unconfined, so names may lie anywhere, and it is always resolved for reading.
bool ArrayResolveAnyFileName(const fs::path& folder, const std::string& name, fs::path* out) {
  return Resolve(folder, name, false, false, out, nullptr);
}

// ---- Cells ---------------------------------------------------------------------

void ArrayStoreText(char* cell, int width, const char* text, size_t length) {
  // At most width-1 bytes are copied and the rest of the cell is zeroed, so the text is terminated
  // and no bytes of an older, longer text remain.
  size_t room = width > 0 ? static_cast<size_t>(width - 1) : 0;
  size_t n = std::min(length, room);
  if (n > 0) std::memcpy(cell, text, n);
  std::memset(cell + n, 0, static_cast<size_t>(width) - n);
}

bool ArrayFileReadSingleToken(ArrayTextCursor& c, float* out) {
  if (!c.active && !NextLine(c)) return false;
  if (c.pos < c.line.size() && c.line[c.pos] == '\t') {
    *out = ARRAY_SINGLE_NOVALUE;
  } else {
    std::string_view t = TokenText(c);
    const char* p = t.data();
    const char* end = p + t.size();
    // The double parse is used to detect NOVALUE and to serve as the fallback value.
    double d = ArrayParseDouble(p, end);
    if (d == NOVALUE) {
      *out = ARRAY_SINGLE_NOVALUE;
    } else {
      // Parse as a single directly: a shortest single text then comes back
      // bit for bit, with no double rounding on the way.
      while (p < end && IsBlank(*p)) ++p;
      bool negative = false;
      if (p < end && (*p == '+' || *p == '-')) {
        negative = (*p == '-');
        ++p;
      }
      float f = 0.0f;
      auto r = std::from_chars(p, end, f, std::chars_format::general);
      // Text that from_chars cannot give as a float, such as "1e39" beyond the float range, falls
      // back to rounding the double.
      if (r.ec == std::errc()) {
        *out = negative ? -f : f;
      } else {
        *out = ArrayRoundToSingle(d);
      }
    }
  }
  PastTab(c);
  return true;
}
