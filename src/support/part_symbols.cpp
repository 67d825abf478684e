/*
 * Maps part type ids to their symbol texts and version numbers from the PartTypeSymbols and
 * PartTypeVersions tables. On load, CheckPartVersions compares each part's stored version with its
 * type's current one and selects the parts that differ. FormatPartVersionWarning turns that report
 * into one of three messages, and WarnPartVersions posts it. The rest are C-string helpers for
 * extensions, blanks and bar-separated fields; they edit in place and, where a size is given, stop
 * at size - 1 characters.
 */
#include "support/part_symbols.h"

#include <cctype>
#include <cstring>
#include <string>

#include "toolkit/xvt.h"

const char* PartTypeSymbol(int type) {
  // Ids outside 0..PART_TYPE_COUNT - 1 get this fixed text instead of indexing the table.
  if (type < 0 || type >= PART_TYPE_COUNT) return "UKNOWN 1";
  return PartTypeSymbols[type];
}

int PartTypeFromSymbol(const char* symbol) {
  // Ids without a type have empty symbols; an empty name is no type.
  if (!symbol || !symbol[0]) return 0;
  // The search starts at 1 so type 0 is never matched, and the first equal symbol wins.
  for (int i = 1; i < PART_TYPE_COUNT; ++i)
    if (std::strcmp(symbol, PartTypeSymbols[i]) == 0) return i;
  return 0;
}

int32_t PartTypeVersion(int type) {
  if (type < 0 || type >= PART_TYPE_COUNT) return 0;
  return PartTypeVersions.v[type];
}

int MaxPartVersion(const Part* parts, int count) {
  int best = 0;
  for (int i = 0; parts && i < count; ++i) {
    // Unknown types count as version 0, so an empty or null list gives 0.
    int v = PartTypeVersion(parts[i].type);
    if (v > best) best = v;
  }
  return best;
}

PartVersionReport CheckPartVersions(Part* parts, int count) {
  PartVersionReport r;
  for (int i = 0; parts && i < count; ++i) {
    Part& p = parts[i];
    int32_t stored = static_cast<int32_t>(p.version);
    int32_t current = PartTypeVersion(p.type);
    // Each mismatched part is selected, and it counts as old or new by comparing the two versions:
    // stored 3 against current 5 counts as old.
    if (stored == current) continue;
    p.selected = 1;
    // Only the last mismatched type is kept, and it is the one symbol the warning names.
    r.lastOddType = p.type;
    if (stored < current)
      r.oldCount++;
    else
      r.newCount++;
  }
  return r;
}

void FormatPartVersionWarning(const char* fileName, const PartVersionReport& r, char* out,
                              int size) {
  if (!out || size < 1) return;
  out[0] = '\0';
  const char* file = fileName ? fileName : "";
  const char* symbol = PartTypeSymbol(r.lastOddType);
  // out stays empty when nothing differs; snprintf cuts the text to size.
  if (r.oldCount > 0 && r.newCount > 0)
    std::snprintf(out, static_cast<size_t>(size),
                  "WARNING: The file you are loading ( %s ) contains %d components that are too "
                  "old and %d components (%s) that are too new.",
                  file, r.oldCount, r.newCount, symbol);
  else if (r.oldCount > 0)
    std::snprintf(out, static_cast<size_t>(size),
                  "WARNING: The file you are loading ( %s ) contains %d old components (%s). You "
                  "may need to replace these components.",
                  file, r.oldCount, symbol);
  else if (r.newCount > 0)
    std::snprintf(out, static_cast<size_t>(size),
                  "WARNING: The file you are loading ( %s ) contains %d components that are newer "
                  "than this program (%s). You may need to update your program.",
                  file, r.newCount, symbol);
}

void WarnPartVersions(const char* fileName, Part* parts, int count) {
  PartVersionReport r = CheckPartVersions(parts, count);
  if (r.oldCount == 0 && r.newCount == 0) return;
  // Sized for the longest file name, so the message is never cut.
  std::string buf(std::strlen(fileName ? fileName : "") + 300, '\0');
  FormatPartVersionWarning(fileName, r, buf.data(), static_cast<int>(buf.size()));
  // The text is passed as an argument to "%s", so a '%' in the file name is not read as a format.
  xvt_dm_post_message("%s", buf.c_str());
}

void WarnNewerComponents(int count, const char* fileName) {
  // A count of zero or below posts nothing.
  if (count <= 0) return;
  xvt_dm_post_message(
      "WARNING: The file you are loading ( %s ) contains components that may not work correctly "
      "with this version of the program. You may need to update your program.",
      fileName ? fileName : "");
}

// ---- Text helpers -------------------------------------------------------------

namespace {

void AppendBounded(char* s, int size, const char* tail) {
  if (!s || size < 1) return;
  size_t len = std::strlen(s);
  size_t room = static_cast<size_t>(size) - 1;
  // Characters that do not fit are dropped without notice.
  for (; *tail && len < room; ++tail) s[len++] = *tail;
  s[len] = '\0';
}

}  // namespace

void EnsureExtension(char* name, int size, const char* ext) {
  if (!name || !ext) return;
  size_t len = std::strlen(name);
  size_t el = std::strlen(ext);
  // The comparison ignores case, so "circ.CIR" with "cir" is left alone while "circ" becomes
  // "circ.cir". Names shorter than four characters always get the extension appended.
  if (len >= 4 && len > el && name[len - el - 1] == '.') {
    bool same = true;
    for (size_t i = 0; i < el; ++i)
      same = same && std::tolower(static_cast<unsigned char>(name[len - el + i])) ==
                         std::tolower(static_cast<unsigned char>(ext[i]));
    if (same) return;
  }
  AppendBounded(name, size, ".");
  AppendBounded(name, size, ext);
}

void AddExtensionIfNone(char* name, int size, const char* ext) {
  if (!name || !ext) return;
  size_t len = std::strlen(name);
  // Any dot fourth from the end counts as an extension: "data.txt" is kept, while "data.js" gets
  // one appended.
  if (len >= 4 && name[len - 4] == '.') return;
  AppendBounded(name, size, ".");
  AppendBounded(name, size, ext);
}

void StripExtension(char* name) {
  if (!name) return;
  // The cut is at the last dot anywhere in the text, so "dir.v/file" becomes "dir".
  char* dot = std::strrchr(name, '.');
  if (dot) *dot = '\0';
}

void ReplaceChar(char* s, char from, char to) {
  if (!s) return;
  for (; *s; ++s)
    if (*s == from) *s = to;
}

void CollapseWhitespace(char* dst, const char* src) {
  if (!dst) return;
  char* out = dst;
  bool pendingBlank = false;
  for (const char* p = src ? src : ""; *p; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      // A blank is only queued after some output, so leading blanks vanish. "  a \t b  " gives "a
      // b ", since a trailing run still leaves one blank; dst needs room for strlen(src) + 1
      // bytes.
      pendingBlank = out != dst;
      continue;
    }
    if (pendingBlank) *out++ = ' ';
    pendingBlank = false;
    *out++ = *p;
  }
  if (pendingBlank) *out++ = ' ';
  *out = '\0';
}

void TrimTrailingSpaces(char* s) {
  if (!s) return;
  size_t n = std::strlen(s);
  while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
}

void PrependChar(char* s, char c, int max) {
  if (!s) return;
  size_t n = std::strlen(s);
  // Nothing is inserted unless the length is below max; the memmove also shifts the terminator.
  if (max < 0 || n >= static_cast<size_t>(max)) return;
  std::memmove(s + 1, s, n + 1);
  s[0] = c;
}

void DropFirstChar(char* s) {
  if (!s || !*s) return;
  // Moving strlen(s) bytes from s + 1 also carries the terminator down.
  std::memmove(s, s + 1, std::strlen(s));
}

// Fields are numbered from 0: "a|b|c" with n 1 gives "b". A missing field leaves out empty, and
// the return is 1 in every case. out must hold the field plus its terminator.
int GetBarField(char* out, int n, const char* s) {
  if (!out) return 1;
  out[0] = '\0';
  if (!s || n < 0) return 1;
  const char* p = s;
  for (int i = 0; i < n; ++i) {
    p = std::strchr(p, '|');
    if (!p) return 1;
    ++p;
  }
  const char* end = std::strchr(p, '|');
  size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
  std::memcpy(out, p, len);
  out[len] = '\0';
  return 1;
}

// The text is rebuilt in a std::string and copied back cut to size - 1. "a|b|c" with n 1 and text
// "X" gives "a|X|c"; "a|b" with n 3 gives "a|b||X" because the missing bars are added.
int SetBarField(const char* text, int n, char* s, int size) {
  if (!s || size < 1 || n < 0) return 1;
  std::string work;
  const char* p = s;
  // The first n fields with their bars; missing bars are supplied.
  for (int i = 0; i < n; ++i) {
    const char* bar = p ? std::strchr(p, '|') : nullptr;
    if (bar) {
      work.append(p, static_cast<size_t>(bar - p) + 1);
      p = bar + 1;
    } else {
      if (p) work.append(p);
      work.push_back('|');
      p = nullptr;
    }
  }
  work.append(text ? text : "");
  // Everything from the bar that ends field n onward is kept; when field n was the last one,
  // nothing follows the new text.
  if (p) {
    const char* bar = std::strchr(p, '|');
    if (bar) work.append(bar);
  }
  size_t len = work.size();
  if (len > static_cast<size_t>(size) - 1) len = static_cast<size_t>(size) - 1;
  std::memcpy(s, work.data(), len);
  s[len] = '\0';
  return 1;
}
