// Function tables and their catalog. Files are outside input: every count
// and length is checked before use, a refused file changes nothing, and a
// save goes through a temporary file renamed over the old one.
#include "parts/control/point_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "circuit/folders.h"
#include "numeric/spline.h"
#include "support/confined_files.h"
#include "support/safe_save.h"
#include "support/text_utils.h"

namespace {

// Lets a unique_ptr own a spline and release it with SplineFree.
struct SplineFreer {
  void operator()(Spline* s) const { SplineFree(s); }
};

// One loaded table with its spline; PointTableSpline builds the spline on first request, and it is
// dropped whenever the table's points change.
struct CatalogEntry {
  std::unique_ptr<PointTable> table;
  std::unique_ptr<Spline, SplineFreer> spline;
};

// The table list shared by the whole program. entries stay sorted by file name ignoring case,
// loaded says the folder has been scanned, and defaultName names the first table that loaded.
struct Catalog {
  bool loaded = false;
  std::vector<CatalogEntry> entries;
  std::string defaultName;
};

// Built on first use and shared by every function below.
Catalog& TheCatalog() {
  static Catalog c;
  return c;
}

// Splits text into lines; LF, CR, CR LF and LF CR each end one line. *tail
// gets what follows the last line end.
std::vector<std::string> SplitLines(const std::string& text, std::string* tail) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(text.substr(start, k - start));
    // A CR LF or LF CR pair ends one line, but two LFs end two lines: for a, CR, LF, b, LF, LF, c
    // the lines are "a", "b" and "", and *tail is "c".
    if (k + 1 < text.size() && (text[k + 1] == '\n' || text[k + 1] == '\r') && text[k + 1] != c) ++k;
    start = k + 1;
  }
  *tail = text.substr(start);
  return lines;
}

// The longest numeric beginning of s, as the C library reads it; 0.0 when
// there is none.
double LeadingNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Takes the first two words, split by spaces after any leading spaces, and ignores the rest. "1 2"
// gives 1 and 2, but "12" fails because no space follows the first word. Tabs do not separate
// words.
bool SplitFields(const std::string& line, std::string* a, std::string* b) {
  size_t p = line.find_first_not_of(' ');
  if (p == std::string::npos) return false;
  size_t e = line.find(' ', p);
  if (e == std::string::npos) return false;
  *a = line.substr(p, e - p);
  p = line.find_first_not_of(' ', e);
  if (p == std::string::npos) return false;
  e = line.find(' ', p);
  *b = line.substr(p, e == std::string::npos ? std::string::npos : e - p);
  return true;
}


std::filesystem::path FuncgenFile(const char* name) { return FolderPath(FOLDER_FUNCGEN) / name; }

// Always returns false, so a caller can give its reason and refuse in one return.
bool SetWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

// Builds the new table apart from *t and copies it over only after every check passes, so a
// refused text leaves *t as it was; the file name is the only thing kept from *t.
bool ParsePointTable(const std::string& text, PointTable* t, std::string* why) {
  std::string tail;
  const std::vector<std::string> lines = SplitLines(text, &tail);
  // A count line longer than 9 characters, or a text with no line end at all, is refused.
  if (lines.empty() || lines[0].size() > 9) return SetWhy(why, "the first line does not hold a point count");
  const std::string& first = lines[0];
  const size_t digit = first.find_first_of("0123456789");
  if (digit == std::string::npos) return SetWhy(why, "the first line does not hold a point count");
  // atoi reads only a leading number, so a first line such as x5 passes the digit check but gives
  // 0 and then fails the count check.
  const int n = std::atoi(first.c_str());
  if (n < 2 || n > POINT_TABLE_MAX) return SetWhy(why, "the point count is not between 2 and 100");
  // lines excludes the tail, so the last point needs its own line end: 2, LF, 0 0, LF, 1 1 with no
  // final LF has only two lines and is refused.
  if (static_cast<int>(lines.size()) < n + 1) return SetWhy(why, "the file ends before its last point");
  auto table = std::make_unique<PointTable>();
  table->count = n;
  for (int k = 0; k < n; ++k) {
    const std::string& line = lines[static_cast<size_t>(k) + 1];
    std::string a, b;
    // A point line must be 3 to 78 characters long. The error names the line by its place in the
    // file counting from 1, which is k + 2.
    if (line.size() < 3 || line.size() > 78 || !SplitFields(line, &a, &b))
      return SetWhy(why, "point line " + std::to_string(k + 2) + " is not two numbers");
    // Each word is read as its longest numeric beginning, so 2.5x gives 2.5 and a word with no
    // number gives 0.0; infinities and NaN are refused next.
    table->input[k] = LeadingNumber(a);
    table->output[k] = LeadingNumber(b);
    if (!std::isfinite(table->input[k]) || !std::isfinite(table->output[k]))
      return SetWhy(why, "point line " + std::to_string(k + 2) + " is not two numbers");
    // The inputs must rise strictly: equal inputs, or a NaN, fail because the comparison is false.
    if (k > 0 && !(table->input[k] > table->input[k - 1]))
      return SetWhy(why, "the inputs do not increase on line " + std::to_string(k + 2));
  }
  std::string desc;
  bool firstLine = true;
  bool stopped = false;
  for (size_t k = static_cast<size_t>(n) + 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    // A line over 510 characters ends the description, and the tail is then left out too.
    if (line.size() > 510) {
      stopped = true;
      break;
    }
    // A line that does not fit is skipped; reading goes on.
    if (desc.size() + line.size() + 1 >= POINT_TABLE_DESCRIPTION) continue;
    if (!firstLine) desc += '\n';
    desc += line;
    firstLine = false;
  }
  // The unterminated rest of the text joins the description after a line break.
  if (!stopped) {
    if (!desc.empty()) desc += '\n';
    desc += tail;
  }
  // Trimmed to leave room for the terminator in description.
  if (desc.size() >= POINT_TABLE_DESCRIPTION) desc.resize(POINT_TABLE_DESCRIPTION - 1);
  std::snprintf(table->description, sizeof table->description, "%s", desc.c_str());
  table->outMin = *std::min_element(table->output, table->output + n);
  table->outMax = *std::max_element(table->output, table->output + n);
  std::memcpy(table->fileName, t->fileName, sizeof table->fileName);
  *t = *table;
  return true;
}

std::string FormatPointValue(double v) {
  char buf[64];
  // to_chars with no format gives the shortest text that reads back to the same double, so 0.1 is
  // written as 0.1.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string FormatPointTable(const PointTable& t) {
  std::string out = std::to_string(t.count) + "\n";
  // The k < POINT_TABLE_MAX bound stops a count above the array size from reading past the arrays.
  for (int k = 0; k < t.count && k < POINT_TABLE_MAX; ++k) {
    out += FormatPointValue(t.input[k]);
    out += ' ';
    out += FormatPointValue(t.output[k]);
    out += '\n';
  }
  // Trailing line ends are trimmed and one LF is added, so saving and loading a table again does
  // not grow its description with blank lines.
  std::string desc(t.description, strnlen(t.description, sizeof t.description));
  while (!desc.empty() && (desc.back() == '\n' || desc.back() == '\r')) desc.pop_back();
  out += desc;
  out += '\n';
  return out;
}

bool ReadPointTable(PointTable* t, std::string* why) {
  // The name must be set and pass NameStaysInFolder before the folder is touched.
  if (!t || !t->fileName[0] || !NameStaysInFolder(t->fileName)) return SetWhy(why, "the table has no usable name");
  // The name comes from the part's record: it is read beneath the folder and
  // never through a link planted there.
  const std::string folder = FolderPath(FOLDER_FUNCGEN).string();
  std::string rel;
  if (!ConfinedRelativeName(folder, t->fileName, &rel)) return SetWhy(why, "the file cannot be opened");
  std::vector<uint8_t> bytes;
  // Reads at most POINT_TABLE_FILE_MAX bytes. On failure, errno picks the reason: EFBIG for a file
  // that is too large, or a link refusal as ConfinedRefusedByLink reports it.
  if (!ConfinedReadAll(folder, rel, &bytes, static_cast<size_t>(POINT_TABLE_FILE_MAX))) {
    if (errno == EFBIG) return SetWhy(why, "the file is too large for a table");
    if (ConfinedRefusedByLink(errno))
      return SetWhy(why, "the file is reached through a link, which parts do not follow");
    return SetWhy(why, "the file cannot be opened");
  }
  const std::string text(bytes.begin(), bytes.end());
  return ParsePointTable(text, t, why);
}

bool WritePointTable(const PointTable& t, std::string* why) {
  // A name with a slash or backslash is refused, so a save lands directly in the folder.
  if (!t.fileName[0] || !NameStaysInFolder(t.fileName) || std::strchr(t.fileName, '/') ||
      std::strchr(t.fileName, '\\'))
    return SetWhy(why, "the table has no usable file name");
  if (t.count < 2 || t.count > POINT_TABLE_MAX) return SetWhy(why, "a table needs 2 to 100 points");
  const std::string text = FormatPointTable(t);
  const std::string target = FuncgenFile(t.fileName).string();
  // Only the point count is checked before writing, not whether the inputs rise.
  if (!SafeSaveBytes(target.c_str(), text.data(), text.size())) return SetWhy(why, "the file cannot be written");
  return true;
}

void LoadPointTables(bool reload) {
  Catalog& c = TheCatalog();
  // Scans only once unless reload is set. Clearing entries destroys every table and spline whose
  // pointer was handed out before.
  if (c.loaded && !reload) return;
  c.entries.clear();
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path folder = FolderPath(FOLDER_FUNCGEN);
  // An empty folder path means the current directory, and any directory error ends the scan with
  // the names found so far.
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Keeps names that end in .fun in any case, are longer than the suffix, fit in fileName, and
    // are not a temporary name left by a save.
    const std::string leaf = it->path().filename().string();
    if (leaf.size() > 4 && leaf.size() < POINT_TABLE_NAME && CompareNoCase(leaf.c_str() + leaf.size() - 4, ".fun") == 0 &&
        !SafeSaveIsTempName(leaf))
      names.push_back(leaf);
  }
  // Names sort ignoring case, with byte order breaking ties, so A.fun comes before a.fun;
  // PointTableRefresh inserts by the same rule.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int k = CompareNoCase(a.c_str(), b.c_str());
    return k != 0 ? k < 0 : a < b;
  });
  for (const std::string& name : names) {
    auto table = std::make_unique<PointTable>();
    std::snprintf(table->fileName, sizeof table->fileName, "%s", name.c_str());
    // A file that fails to read or parse is left out with no message.
    if (!ReadPointTable(table.get())) continue;
    // Set only while empty, so a reload keeps a default chosen earlier.
    if (c.defaultName.empty()) c.defaultName = name;
    c.entries.push_back(CatalogEntry{std::move(table), nullptr});
  }
  c.loaded = true;
}

PointTable* FindPointTable(const char* name) {
  if (!name || !*name) return nullptr;
  LoadPointTables(false);
  Catalog& c = TheCatalog();
  // An exact match wins over one that differs only in case.
  for (CatalogEntry& e : c.entries)
    if (std::strcmp(e.table->fileName, name) == 0) return e.table.get();
  for (CatalogEntry& e : c.entries)
    if (CompareNoCase(e.table->fileName, name) == 0) return e.table.get();
  return nullptr;
}

int PointTableCount() {
  LoadPointTables(false);
  return static_cast<int>(TheCatalog().entries.size());
}

const PointTable* PointTableAt(int k) {
  const Catalog& c = TheCatalog();
  // Does not load the catalog; it answers from whatever is already there, as PointTableListIndex
  // also does.
  if (k < 0 || k >= static_cast<int>(c.entries.size())) return nullptr;
  return c.entries[static_cast<size_t>(k)].table.get();
}

int PointTableListIndex(const char* name) {
  const Catalog& c = TheCatalog();
  // Only an exact match counts here, and a null name gives -1.
  for (size_t k = 0; k < c.entries.size(); ++k)
    if (name && std::strcmp(c.entries[k].table->fileName, name) == 0) return static_cast<int>(k);
  return -1;
}

// Returns the catalog's own string, so a caller may change the default in place.
std::string& PointTableDefaultName() { return TheCatalog().defaultName; }

void PointTablesForget() {
  Catalog& c = TheCatalog();
  // The next FindPointTable or PointTableCount scans the folder again.
  c.entries.clear();
  c.loaded = false;
  c.defaultName.clear();
}

void PointTableChanged(const PointTable* t) {
  // Drops the cached spline, so the next PointTableSpline rebuilds it from the edited points.
  for (CatalogEntry& e : TheCatalog().entries)
    if (e.table.get() == t) e.spline.reset();
}

void PointTableRefresh(const char* name) {
  Catalog& c = TheCatalog();
  // Does nothing before the first scan, because that scan will read the file anyway.
  if (!c.loaded || !name || !*name) return;
  const size_t n = std::strlen(name);
  // Uses the same name rules as the folder scan.
  if (n <= 4 || n >= POINT_TABLE_NAME || CompareNoCase(name + n - 4, ".fun") != 0) return;
  auto table = std::make_unique<PointTable>();
  std::snprintf(table->fileName, sizeof table->fileName, "%s", name);
  // A file that cannot be read or parsed leaves the catalog unchanged.
  if (!ReadPointTable(table.get())) return;
  for (CatalogEntry& e : c.entries)
    if (std::strcmp(e.table->fileName, name) == 0) {
      *e.table = *table;  // parts find it by name; the record stays where it is
      e.spline.reset();
      return;
    }
  // A new name goes in at its sorted place, in the order LoadPointTables uses.
  auto at = std::lower_bound(c.entries.begin(), c.entries.end(), name, [](const CatalogEntry& e, const char* key) {
    const int k = CompareNoCase(e.table->fileName, key);
    return k != 0 ? k < 0 : std::strcmp(e.table->fileName, key) < 0;
  });
  c.entries.insert(at, CatalogEntry{std::move(table), nullptr});
  if (c.defaultName.empty()) c.defaultName = name;
}

Spline* PointTableSpline(const PointTable* t) {
  for (CatalogEntry& e : TheCatalog().entries) {
    if (e.table.get() != t) continue;
    // Spline points are numbered from 1. A failure returns null without caching, so the next call
    // tries again.
    if (!e.spline) {
      std::unique_ptr<Spline, SplineFreer> s(SplineNew());
      if (!s) return nullptr;
      for (int k = 0; k < t->count; ++k)
        if (!SplineSetPoint(s.get(), k + 1, t->input[k], t->output[k])) return nullptr;
      e.spline = std::move(s);
    }
    return e.spline.get();
  }
  // A table that is not in the catalog gets no spline.
  return nullptr;
}

double PointTableInterpolate(const PointTable& t, int shape, double u, Spline* spline) {
  // The count is clamped so the loops stay inside the arrays, and zero points give 0.0.
  const int n = std::clamp(t.count, 0, POINT_TABLE_MAX);
  if (n == 0) return 0.0;
  switch (shape) {
    case POINT_SHAPE_RECTANGLES: {
      double y = t.output[0];
      // Returns the output of the last point whose input is at or below u, or output[0] when u is
      // below the first input: with inputs 0, 1 and 2 and u = 1.5, the result is output[1].
      for (int k = 0; k < n && t.input[k] <= u; ++k) y = t.output[k];
      return y;
    }
    case POINT_SHAPE_LINES:
      // Uses the segment that holds u, measured from its right end: for points (0, 0) and (2, 4)
      // with u = 1, the result is 4 + 4/2 * (1 - 2) = 2. A u outside every segment gives 0.0.
      for (int k = 1; k < n; ++k)
        if (t.input[k - 1] <= u && u <= t.input[k])
          return t.output[k] + (t.output[k] - t.output[k - 1]) / (t.input[k] - t.input[k - 1]) * (u - t.input[k]);
      return 0.0;
    // Needs the spline from PointTableSpline; without it the result is 0.0.
    case POINT_SHAPE_SPLINE: return spline ? SplineEval(spline, u) : 0.0;
    default: return 0.0;
  }
}

double PointTableLookup(const PointTable& t, int shape, int repeat, double x, Spline* spline) {
  const int n = std::clamp(t.count, 0, POINT_TABLE_MAX);
  if (n == 0) return 0.0;
  const double first = t.input[0], last = t.input[n - 1], span = last - first;
  // With no repeat, or when all inputs are equal, x is clamped to the table's ends.
  if (repeat == POINT_REPEAT_NONE || !(span > 0.0)) {
    if (x <= first) return t.output[0];
    if (x >= last) return t.output[n - 1];
    return PointTableInterpolate(t, shape, x, spline);
  }
  // Moves x into one period and counts whole periods in k; a negative offset is first raised by k
  // periods. With inputs 1 to 3 (span 2), x = 4.5 gives tt 1.5 with k 1, and x = -2 gives tt 1
  // after adding k = 2 periods.
  double tt = x - first;
  double k = 0.0;
  if (tt < 0) {
    k = std::trunc(-tt / span) + 1.0;
    tt += k * span;
  } else {
    k = std::trunc(tt / span);
  }
  tt = std::fmod(tt, span);
  // In alternate mode odd periods run backwards: x = 4.5 looks up 1 + 0.5 = 1.5 instead of 1 + 1.5
  // = 2.5.
  if (repeat == POINT_REPEAT_ALTERNATE && std::fmod(k, 2.0) != 0.0) tt = span - tt;
  return PointTableInterpolate(t, shape, first + tt, spline);
}
