/*
 * Turns a text array of file names into a Long array of per-file facts, and a folder into a text
 * array of its entry names. NamesToLongs is the shared path for the CRC and status operations. It
 * checks the input, shapes slot 0 as Long cells of the input's shape and gathers every name. It
 * then hands the whole list to a callback and writes the results back. Names resolve against the
 * start-up folder, and folder listings are sorted per folder and matched case-insensitively with *
 * and ?.
 */
#include "arrays/file_info_ops.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <system_error>

#include "arrays/array_file.h"
#include "arrays/array_file_text.h"
#include "arrays/array_folders.h"
#include "arrays/arraylist.h"
#include "support/blocking_wait.h"
#include "support/crc32.h"

namespace fs = std::filesystem;

// Labels indexed by info code, matching the cases 0 to 15 of FileInfoValue.
const char* const FileInfoCodeNames[FILE_INFO_CODES] = {
    "DEV = Drive number of disk",
    "INO = Number of the info node",
    "MODE = Bit mask for file-mode",
    "NLINK = Always 1 on non-NTFS",
    "GID = Generic identifier of group",
    "RDEV = Drive number of disk",
    "SIZE = File size in bytes",
    "ATIME_CODE = Accessed Date Code",
    "MTIME_CODE = Modified Date Code",
    "CTIME_CODE = Created Date Code",
    "ATIME_DATE = Accessed Date YYYYMMDD",
    "MTIME_DATE = Modified Date YYYYMMDD",
    "CTIME_DATE = Created Date YYYYMMDD",
    "ATIME_TIME = Accessed Time (HHMMSS) GMT",
    "MTIME_TIME = Modified Time (HHMMSS) GMT",
    "CTIME_TIME = Created Time (HHMMSS) GMT",
};

namespace {

// Keeps the low 32 bits as a signed value: a size of 0x140000000 bytes reads as 0x40000000, that
// is 1073741824.
int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int32_t DateOf(int64_t time) {
  struct tm tm {};
  if (FileInfoGmtime(&tm, &time) != 0) return 0;
  // The UTC date packed as year × 10000 + month × 100 + day. A time that gmtime cannot convert
  // gives 0.
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

int32_t TimeOf(int64_t time) {
  struct tm tm {};
  if (FileInfoGmtime(&tm, &time) != 0) return 0;
  // The UTC time of day packed the same way: 13:05:09 gives 130509.
  return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

fs::path ResolveForReading(const std::string& name) {
  fs::path path;
  // An empty path means the name did not resolve, and callers treat it as unreadable.
  if (!ArrayResolveAnyFileName(ArrayStartupFolder(), name, &path)) return {};
  return path;
}

uint32_t FileCrc(const fs::path& path) {
  ArrayFilePtr f = ArrayOpenForReading(path);
  // A file that cannot be opened has CRC 0, the same value an unresolved name gets.
  if (!f) return 0;
  uint32_t crc = 0;
  // Large reads: a gigabyte file is read at the CRC's speed, not the calls'.
  std::vector<uint8_t> buf(1 << 20);
  size_t n;
  // Reading stops at the first fread that returns no bytes.
  while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0)
    crc = Crc32Update(crc, buf.data(), static_cast<int>(n));
  return crc;
}

// Shared steps: a text array of names in, Long cells of its shape out;
// valuesOf turns all the names (parameter by parameter, element by element)
// into their cells at once.
template <class F>
bool NamesToLongs(Part* parts, int partIndex, double names, F valuesOf) {
  int it = 0;
  if (!ArrayFind(names, &it)) return false;
  const ArrayRecord& in = ArrayRecordAt(it);
  // At most 32 parameters are accepted, and every one must be text; otherwise slot 0 is left
  // untouched.
  if (in.parameters > 32) return false;
  for (int p = 0; p < in.parameters; ++p) {
    if (!ArrayIsTextCode(in.types[p])) return false;
  }
  const int np = in.parameters;
  const int nd = in.dimensions;
  std::vector<int32_t> sizes(in.sizes.begin(), in.sizes.end());
  std::vector<char> codes(static_cast<size_t>(np), 'L');
  int rt = 0;
  Part& part = parts[partIndex];
  // A slot array of the same shape with every parameter already Long is reused; otherwise it is
  // resized or created.
  if (ArrayFind(part.arraySlots[0], &rt)) {
    const ArrayRecord& r = ArrayRecordAt(rt);
    bool same = r.parameters == np && r.dimensions == nd;
    for (int d = 0; same && d < nd; ++d) same = r.sizes[d] == sizes[d];
    for (int p = 0; same && p < np; ++p) same = r.types[p] == 'L';
    if (!same && !ArrayResizePartArray(parts, partIndex, 0, np, nd, sizes.data(), codes.data())) return false;
  } else if (!ArrayNewPartArray(parts, partIndex, 0, np, nd, sizes.data(), codes.data())) {
    return false;
  }
  // Both arrays are looked up again after slot 0 was prepared, and the names are read through this
  // fresh index it.
  if (!ArrayFind(part.arraySlots[0], &rt) || !ArrayFind(names, &it)) return false;
  const int n = ArrayRecordAt(rt).elementCount;
  std::vector<std::string> list;
  list.reserve(static_cast<size_t>(n) * static_cast<size_t>(np));
  // Names are gathered parameter-major, so name k is p × n + e. Each name is the cell text up to
  // its terminator or the full width w.
  for (int p = 0; p < np; ++p) {
    const int w = ArrayTextLength(it, p);
    for (int e = 0; e < n; ++e) {
      const char* cell = ArrayTextCell(it, e, p);
      list.emplace_back(cell, strnlen(cell, static_cast<size_t>(w)));
    }
  }
  // Results start at 0, so a cell the callback does not set keeps 0.
  std::vector<int32_t> values(list.size(), 0);
  valuesOf(list, &values);
  // Slot 0 is found afresh after the callback, which for the CRC may have run while the windows
  // repainted.
  if (!ArrayFind(part.arraySlots[0], &rt)) return false;
  for (int p = 0; p < np; ++p) {
    for (int e = 0; e < n; ++e) ArraySetLong(rt, e, p, values[static_cast<size_t>(p) * n + e]);
  }
  ArrayChanged(rt);
  return true;
}

std::string Lower(std::string s) {
  for (char& ch : s) {
    // Only ASCII letters change; every other byte stays as it is.
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

// Recursive match: '?' takes any one character, every other pattern character must equal the
// name's, and both strings must end together.
bool Glob(const char* n, const char* p) {
  for (; *p; ++p, ++n) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      for (const char* k = n;; ++k) {
        if (Glob(k, p + 1)) return true;
        if (!*k) return false;
      }
    }
    if (!*n || (*p != '?' && *p != *n)) return false;
  }
  return !*n;
}

// Names of one folder in listing order: files, or folders when dirs.
bool ListFolder(const fs::path& folder, const std::string& pattern, bool files, bool dirs,
                std::vector<std::string>* names) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  std::vector<std::string> found;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return false;
    // An entry whose type cannot be read counts as a file.
    const bool isDir = it->is_directory(ec);
    if ((isDir && !dirs) || (!isDir && !files)) continue;
    std::string name = it->path().filename().string();
    if (DirectoryNameMatches(name, pattern)) found.push_back(name);
  }
  // Names are sorted by byte value within this folder only, then appended after whatever the list
  // already holds.
  std::sort(found.begin(), found.end());
  names->insert(names->end(), found.begin(), found.end());
  return true;
}

std::string Prefixed(const fs::path& folder, const std::string& name, short fullPath) {
  if (!fullPath) return name;
  return (folder / name).string();
}

bool ListRecursive(const fs::path& folder, std::vector<std::string>* list, const std::string& pattern,
                   short fullPath, std::set<fs::path>* visited) {
  std::error_code ec;
  // Folders are recognised by canonical path, so a link back to a folder already visited is
  // skipped instead of looping.
  fs::path canonical = fs::canonical(folder, ec);
  if (ec) return false;
  if (!visited->insert(canonical).second) return true;  // a link back into the tree
  std::vector<std::string> files;
  if (!ListFolder(folder, pattern, true, false, &files)) return false;
  for (const std::string& f : files) list->push_back(Prefixed(folder, f, fullPath));
  std::vector<std::string> subfolders;
  // Subfolders are listed with an empty pattern, so each one is descended into whatever the file
  // pattern is. Any failure below aborts the whole listing with false, keeping what was already
  // appended.
  if (!ListFolder(folder, "", false, true, &subfolders)) return false;
  for (const std::string& d : subfolders) {
    if (!ListRecursive(folder / d, list, pattern, fullPath, visited)) return false;
  }
  return true;
}

}  // namespace

int FileInfoStat(const char* name, struct stat* status) {
  // Returns -1 for a null argument or a name that does not resolve; otherwise it returns stat's
  // own result for the resolved path.
  if (!name || !status) return -1;
  fs::path path = ResolveForReading(name);
  if (path.empty()) return -1;
  return ::stat(path.c_str(), status);
}

int FileInfoGmtime(struct tm* out, const int64_t* time) {
  if (!out || !time) return -1;
  time_t t = static_cast<time_t>(*time);
  // gmtime_r fills the caller's struct, and 0 means the conversion succeeded.
  return gmtime_r(&t, out) ? 0 : -1;
}

int32_t FileInfoValue(const struct stat& st, int code) {
  switch (code) {
    case 0: return Low32(static_cast<int64_t>(st.st_dev));
    // Inode and mode are cut to their low 16 bits as unsigned values, 0 to 65535.
    case 1: return static_cast<uint16_t>(st.st_ino);
    case 2: return static_cast<uint16_t>(st.st_mode);
    // Link count and group are cut to signed 16 bits: a group of 40000 reads as -25536.
    case 3: return static_cast<int16_t>(st.st_nlink);
    case 4: return static_cast<int16_t>(st.st_gid);
    // A zero rdev falls back to the device number, the same value code 0 gives.
    case 5: return Low32(static_cast<int64_t>(st.st_rdev ? st.st_rdev : st.st_dev));
    case 6: return Low32(st.st_size);
    // Codes 7 to 9 are the raw times in seconds cut by Low32. ArrayFileInfoOp takes codes 9, 12
    // and 15 from FileInfoCreationTime instead.
    case 7: return Low32(st.st_atime);
    case 8: return Low32(st.st_mtime);
    case 9: return Low32(st.st_ctime);
    case 10: return DateOf(st.st_atime);
    case 11: return DateOf(st.st_mtime);
    case 12: return DateOf(st.st_ctime);
    case 13: return TimeOf(st.st_atime);
    case 14: return TimeOf(st.st_mtime);
    case 15: return TimeOf(st.st_ctime);
    // Any code outside 0 to 15 gives 0.
    default: return 0;
  }
}

// Files this large are read on a worker thread while the windows keep
// repainting, so a big file does not freeze them.
constexpr int64_t kCrcOffThreadBytes = 8 << 20;

bool ArrayFileCrcOp(Part* parts, int partIndex, double inputs[2]) {
  return NamesToLongs(parts, partIndex, inputs[1],
                      [](const std::vector<std::string>& names, std::vector<int32_t>* out) {
                        // Names are resolved and their sizes summed first. A name that does not
                        // resolve, or whose size cannot be read, adds nothing.
                        std::vector<fs::path> paths;
                        int64_t total = 0;
                        for (const std::string& name : names) {
                          paths.push_back(ResolveForReading(name));
                          std::error_code ec;
                          const auto size = paths.back().empty() ? 0 : fs::file_size(paths.back(), ec);
                          if (!ec) total += static_cast<int64_t>(size);
                        }
                        // Writes CRC k into value k, in the list order of NamesToLongs; a CRC
                        // above INT32_MAX becomes a negative Long.
                        auto work = [&paths, out] {
                          for (size_t k = 0; k < paths.size(); ++k)
                            (*out)[k] = paths[k].empty() ? 0 : static_cast<int32_t>(FileCrc(paths[k]));
                        };
                        // Once the summed size reaches 8 MiB the work goes through
                        // RunWhileRepainting; smaller totals run directly.
                        if (total >= kCrcOffThreadBytes) RunWhileRepainting(work, -1);
                        else work();
                      });
}

int64_t FileInfoCreationTime(const char* name, const struct stat& status) {
  fs::path path = name ? ResolveForReading(name) : fs::path();
  struct statx sx {};
  // The birth time is used only when statx succeeds and reports STATX_BTIME in its mask.
  // Otherwise, including a null or unresolved name, st_ctime from the caller's status is returned.
  if (!path.empty() && ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    return static_cast<int64_t>(sx.stx_btime.tv_sec);
  return static_cast<int64_t>(status.st_ctime);
}

bool ArrayFileInfoOp(Part* parts, int partIndex, double inputs[2]) {
  const int code = parts[partIndex].choice;
  return NamesToLongs(parts, partIndex, inputs[1],
                      [code](const std::vector<std::string>& names, std::vector<int32_t>* out) {
                        for (size_t k = 0; k < names.size(); ++k) {
                          struct stat st {};
                          // A name that cannot be statted is skipped, so its cell keeps 0.
                          if (FileInfoStat(names[k].c_str(), &st) != 0) continue;
                          // Codes 9, 12 and 15 give the creation time as raw seconds, as a date
                          // and as a time of day; every other code goes through FileInfoValue.
                          if (code == 9 || code == 12 || code == 15) {
                            const int64_t born = FileInfoCreationTime(names[k].c_str(), st);
                            (*out)[k] = code == 9 ? Low32(born) : code == 12 ? DateOf(born) : TimeOf(born);
                          } else {
                            (*out)[k] = FileInfoValue(st, code);
                          }
                        }
                      });
}

void DirectoryArraySplitName(const char* name, std::string* type, std::string* pattern) {
  std::string s = name ? name : "";
  // Only the first colon splits: "dir:*.txt" gives type "dir" and pattern "*.txt". A trailing
  // colon gives an empty pattern, which matches every name.
  size_t colon = s.find(':');
  if (colon == std::string::npos) {
    type->clear();
    *pattern = "*.*";
  } else {
    *type = s.substr(0, colon);
    *pattern = s.substr(colon + 1);
  }
}

bool DirectoryNameMatches(const std::string& name, const std::string& pattern) {
  // These three patterns match every name without Glob, so "*.*" here also matches names that have
  // no dot.
  if (pattern.empty() || pattern == "*.*" || pattern == "*") return true;
  return Glob(Lower(name).c_str(), Lower(pattern).c_str());
}

bool DirectoryListRecursive(const fs::path& folder, std::vector<std::string>* list, const char* /*type*/,
                            const char* pattern, short fullPath) {
  std::set<fs::path> visited;
  // A null pattern becomes empty and lists every file.
  return ListRecursive(folder, list, pattern ? pattern : "", fullPath, &visited);
}

bool DirectoryArrayOp(Part* parts, int partIndex, double inputs[2], const char* type,
                      const char* pattern, short includeDirs, short deep, short fullPath) {
  const Part& part = parts[partIndex];
  // Pin 1's text, cut to 511 characters, takes precedence; the part's second text is used only
  // when it is empty.
  std::string folderText = ArrayInputTextSuffix(parts, partIndex, 1, inputs[1]).substr(0, 511);
  if (folderText.empty()) {
    folderText.assign(part.text2, strnlen(part.text2, PART_TEXT_SIZE - 1));
  }
  std::replace(folderText.begin(), folderText.end(), '\\', '/');
  fs::path folder(folderText.empty() ? "." : folderText);
  // An empty folder name means "." and a relative one is joined to the start-up folder.
  if (folder.is_relative()) folder = ArrayStartupFolder() / folder;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  const std::string pat = pattern ? pattern : "*.*";

  std::vector<std::string> names;
  // Deep mode descends into folders but never lists them, whatever includeDirs says. Flat mode
  // lists folders only when includeDirs is set.
  if (deep) {
    if (!DirectoryListRecursive(folder, &names, type, pat.c_str(), fullPath)) return false;
  } else {
    std::vector<std::string> plain;
    if (!ListFolder(folder, pat, true, includeDirs != 0, &plain)) return false;
    for (const std::string& n : plain) names.push_back(Prefixed(folder, n, fullPath));
  }
  // An empty listing fails and leaves slot 0 as it was.
  if (names.empty()) return false;

  size_t longest = 0;
  for (std::string& n : names) {
    if (n.size() > 2047) n.resize(2047);
    longest = std::max(longest, n.size());
  }
  char code = 'z';
  // Takes the first code from s to y whose size exceeds the longest name, leaving room for a
  // terminator; if none is wide enough, the type is z.
  for (char c : {'s', 't', 'u', 'v', 'w', 'x', 'y'}) {
    if (longest < static_cast<size_t>(ArrayTypeSize(c))) {
      code = c;
      break;
    }
  }
  if (names.size() > static_cast<size_t>(INT32_MAX)) return false;
  int32_t size = static_cast<int32_t>(names.size());
  int rt = 0;
  if (ArrayFind(part.arraySlots[0], &rt)) {
    const ArrayRecord& r = ArrayRecordAt(rt);
    // A slot array with one parameter, one dimension, the same count and the same code is reused;
    // otherwise it is resized or created.
    bool same = r.parameters == 1 && r.dimensions == 1 && r.sizes[0] == size && r.types[0] == code;
    if (!same && !ArrayResizePartArray(parts, partIndex, 0, 1, 1, &size, &code)) return false;
  } else if (!ArrayNewPartArray(parts, partIndex, 0, 1, 1, &size, &code)) {
    return false;
  }
  if (!ArrayFind(part.arraySlots[0], &rt)) return false;
  const int w = ArrayTypeSize(code);
  for (int e = 0; e < size; ++e) ArrayStoreText(ArrayTextCell(rt, e, 0), w, names[e].data(), names[e].size());
  ArrayChanged(rt);
  return true;
}
