/*
 * Finds the files a circuit's parts read, lists them, copies them, or bundles them with the
 * circuit into a package, and unpacks packages again. kCategoryTypes maps a part's type and mode
 * to a category, PackageCategoryFolder maps a category to the folders searched, and Collect walks
 * the parts and their nested circuits to build sorted per-category lists with sizes. A package is
 * a run of entries, each a category byte, a little-endian 32-bit name length, the name, a 32-bit
 * data length and the data, closed by PACKAGE_END. On import every entry is parsed and given its
 * target file or a refusal by PlaceEntry before anything is written; the requirements window and
 * LoadPackage drive these steps.
 */
#include "circuit/packages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <system_error>
#include <unordered_set>

#include "circuit/circuit_hooks.h"
#include "circuit/folders.h"
#include "core/parts_array.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "parts/comm/comm_parts.h"
#include "support/confined_files.h"
#include "support/part_symbols.h"
#include "support/dialog_common.h"
#include "support/safe_save.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

// Indexed by category number; ListRequirements uses it for its headings.
const char* const kPackageCategoryNames[PACKAGE_CATEGORY_COUNT] = {
    "2D Shape(s)",          "Image(s)",           "3D Shape(s)",       "DXF File(s)",
    "Logic Table(s)",       "Fuction Generator(s)", "Array Table(s)",  "Array Data Store(s)",
    "Array Editor(s)",      "Array Geometry(s)",  "Sound Wave(s)",     "Analog Message(s)",
    "Data Log File(s)",     "Byte Stream Data File(s)", "Array Sequencer", "Integrated Circuit(s)"};

// RequirementsHandler handles ids 10, 2, 3, 7 and 8 of this window, and ImportChoiceHandler ids
// 66, 11, 22, 33 and 44 of the next, where a button's id becomes the dialog's result.
XVT_RES_WINDOW(REQUIREMENTS_RESOURCE, "Circuit Requirements List", ListBox(10).Size(420, 300),
               DefButton(1, "Done"), Button(2, "Copy Files..."), Button(3, "Copy Files Into Folders..."),
               Button(7, "Save Requirements List..."), Button(8, "Save Package..."));
XVT_RES_WINDOW(IMPORT_CHOICE_RESOURCE, "Files to be Imported", ListBox(66).Size(420, 240),
               DefButton(11, "Import All"), Button(22, "Import, ask before Overwrite..."),
               Button(33, "Import without Overwriting..."), Button(44, "Cancel"));

namespace {

// Files read whole are limited to 1 GiB, and nested circuits are followed at most 64 levels deep.
constexpr int64_t kMaxPackageSize = int64_t{1} << 30;
constexpr int kMaxDepth = 64;

// The part types whose files each category holds: the text that names the
// file, the extension the part adds when the name lacks one, and the modes
// (`choice` values) in which the part reads it (0: in every mode). A part
// whose file lies where a category's folder is joins that category.
enum class NameText { Name, Text2, FtpLocal };
struct CategoryTypes {
  int category;
  int type;
  NameText text = NameText::Name;
  const char* extension = nullptr;
  // A mask of Mode bits; 0 accepts every choice.
  uint32_t modes = 0;
};
// One bit per choice value, e.g. Mode(0) | Mode(3) is 9.
constexpr uint32_t Mode(int choice) { return uint32_t{1} << choice; }
// No type appears twice, so the row matching the type decides alone; when its modes exclude the
// part's choice, the part needs no file.
constexpr CategoryTypes kCategoryTypes[] = {
    {0, 17, NameText::Name, nullptr, Mode(2)},  // 2D Vector, drawing a shape file
    {0, 13},                                    // 2D Shape
    {0, 104},                                   // Extrusion
    {0, 105},                                   // Revolution
    {1, 133, NameText::Text2},                  // Pixel Picker
    {1, 191, NameText::Text2, "jpg"},           // Image Reader
    {2, 99},                                    // 3D Shape
    {3, 109},                                   // Import
    {4, 48},                                    // Advanced Logic
    {5, 72},                                    // Function Generator
    {6, 167},                                   // Array Table
    {7, 149},                                   // Array Data Store
    {8, 202},                                   // Array Editor
    {8, 331},                                   // Array Grid Input
    {9, 177},                                   // Array Geometry
    {10, 67},                                   // Play Sound
    {11, 124},                                  // Analog Message Display
    {12, 116},                                  // Data Fetch
    {12, 252},                                  // Data to Array
    {12, 247, NameText::Text2},                 // Array Tabbed Reader
    {13, 97},                                   // File Reader
    {13, 197, NameText::Text2},                 // File Array Reader
    {13, 210, NameText::Text2, "wav"},          // Sound Reader
    {13, 280, NameText::Name, nullptr, Mode(0) | Mode(3)},  // File Open, to read or read and write
    {13, 170, NameText::FtpLocal, nullptr, Mode(1)},        // FTP File Transfer, putting its local file
    {14, 273},                                  // Array Sequencer
    {15, 47},                                   // Integrated Circuit
    {15, 60},                                   // Digital Car Icon
    {15, 62},                                   // Signal Light Icon
    {15, 66},                                   // Analog Car Icon
    {15, 78}};                                  // Gate Icon

// The third tab-separated field of an FTP part's name text, the local file,
// read as the part reads it.
std::string FtpLocalName(const char* text) {
  std::string fields[3];
  FtpSplitFields(text, fields, 3);
  return fields[2];
}

// Byte-wise and case-blind; a shorter name that is a prefix of the other sorts first, so "ab"
// comes before "ABC".
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const int ca = std::tolower(static_cast<unsigned char>(a[k]));
    const int cb = std::tolower(static_cast<unsigned char>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

fs::path StartupPath() {
  DIRECTORY d;
  SetStartupDirectory(&d);
  return fs::path(d.path);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Files with these names, in any case, are never written from a package.
bool IsSettingsFileName(const std::string& leaf) {
  const std::string l = Lower(leaf);
  return l == "userset.dat" || l == "default.dat" || l == "print.set";
}

// Writes data to path through a temporary file in the same folder.
bool WriteWholeFile(const fs::path& path, const std::string& data) {
  return SafeSaveBytes(path.c_str(), data.data(), data.size());
}

// Reads 64 KiB chunks until a short read; false on a read error or once the data passes 1 GiB,
// with what was read left in data.
bool ReadWholeFile(FILE* f, std::string* data) {
  data->clear();
  char buf[65536];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    data->append(buf, n);
    if (static_cast<int64_t>(data->size()) > kMaxPackageSize) return false;
    if (n < sizeof buf) return !std::ferror(f);
  }
}

// The size is checked before opening, so a file over the limit is never read; the file is opened
// with OpenRegularPath.
bool ReadWholePath(const fs::path& path, std::string* data) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > static_cast<uintmax_t>(kMaxPackageSize)) return false;
  FILE* f = OpenRegularPath(path.string(), "rb");
  if (!f) return false;
  const bool ok = ReadWholeFile(f, data);
  std::fclose(f);
  return ok;
}

// Little-endian: 300 becomes the bytes 2C 01 00 00, and a negative value keeps its
// two's-complement bits.
void PutI32(std::string* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

// The whole header goes out in one write before the data; empty data writes nothing more.
bool WriteEntry(FILE* f, uint8_t category, const std::string& name, const std::string& data) {
  std::string head;
  head.push_back(static_cast<char>(category));
  PutI32(&head, static_cast<int32_t>(name.size()));
  head += name;
  PutI32(&head, static_cast<int32_t>(data.size()));
  return std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
         (data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size());
}

// The list stays sorted without regard to case and holds each name once; a later name that differs
// only in case is dropped, and the first size kept.
void AddRequirement(std::vector<RequiredFile>& list, const char* name, int32_t size) {
  const std::string n = name;
  auto it = std::lower_bound(list.begin(), list.end(), n, [](const RequiredFile& a, const std::string& b) {
    return CompareNoCase(a.name, b) < 0;
  });
  if (it != list.end() && CompareNoCase(it->name, n) == 0) return;
  list.insert(it, RequiredFile{n, size});
}

// Files of size 0, whether missing or empty, are not listed.
void Collect(RequirementLists* lists, const Part* parts, int count, int depth) {
  if (depth > kMaxDepth) return;
  for (int i = 0; parts && i < count; ++i) {
    const Part& p = parts[i];
    std::string name;
    const int category = PartRequirementCategory(p, &name);
    if (category < 0) continue;
    const int32_t size = RequiredFileSize(category, name.c_str());
    if (size > 0) AddRequirement((*lists)[static_cast<size_t>(category)], name.c_str(), size);
    // The circuit a part runs inside itself needs the files of its own parts.
    if ((category == 14 || category == 15) && p.interior) Collect(lists, p.interior, p.interiorCount, depth + 1);
  }
}

// Little-endian read of four bytes at at; callers first check that they exist.
uint32_t GetU32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Where an entry lands, or why it does not.
void PlaceEntry(PackageEntry* e, FolderListings* listings) {
  fs::path folder;
  // Known means a regular category number or the circuit category. Circuits go to the first
  // Circuits folder, every other category to its first folder, or to "." when it has none.
  const bool known = e->category < PACKAGE_CATEGORY_COUNT || e->category == PACKAGE_CIRCUIT_CATEGORY;
  if (!known) {
    e->refusal = "its kind of file is unknown";
    return;
  }
  if (e->category == PACKAGE_CIRCUIT_CATEGORY)
    folder = FolderPath(FOLDER_CIRCUITS, 0);
  else
    PackageCategoryFolder(e->category, 0, &folder);
  if (e->name.empty()) {
    e->refusal = "it has no name";
    return;
  }
  if (e->name.find('\0') != std::string::npos) {
    e->refusal = "its name holds a zero byte";
    return;
  }
  std::string rel = e->name;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  // Once backslashes are slashes, a leading slash or a drive letter with a colon marks an absolute
  // name.
  if (rel[0] == '/' || (rel.size() >= 2 && rel[1] == ':')) {
    e->refusal = "its name is an absolute path";
    return;
  }
  const fs::path relPath(rel);
  // Any ".." component refuses the name, even one that normalizing would cancel, as in "a/../b".
  for (const fs::path& part : relPath)
    if (part == "..") {
      e->refusal = "its name leads out of its folder";
      return;
    }
  const fs::path normal = relPath.lexically_normal();
  // Names such as "dir/" or "." leave no file name after normalizing.
  if (normal.empty() || normal.filename().empty() || normal == ".") {
    e->refusal = "it has no file name";
    return;
  }
  if (IsSettingsFileName(normal.filename().string())) {
    e->refusal = "it would replace a settings file";
    return;
  }
  fs::path existing;
  // An existing file of that name in the folder becomes the target and the entry is marked
  // existing; otherwise the normalized name is joined to the folder.
  if (ResolveNameInFolder(folder, e->name.c_str(), &existing, listings)) {
    e->exists = true;
    e->target = existing;
  } else {
    e->target = (folder.empty() ? fs::path(".") : folder) / normal;
  }
  // Also through links already in the folder, the file must stay inside it.
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  const fs::path where = fs::weakly_canonical(e->target, ec);
  // The canonical target must begin with every component of the canonical folder; a target that a
  // link leads elsewhere fails, and its target is cleared.
  const auto mismatch = std::mismatch(base.begin(), base.end(), where.begin(), where.end());
  if (ec || mismatch.first != base.end()) {
    e->refusal = "it would land outside its folder";
    e->target.clear();
    e->exists = false;
  }
}

// Missing folders are made first, and a failure there shows up as a failed write; only the entry's
// own slice of the package bytes is written.
bool WriteEntryFile(const PackageEntry& e, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(e.target.parent_path(), ec);
  return WriteWholeFile(e.target, bytes.substr(e.dataOffset, static_cast<size_t>(e.dataLength)));
}

}  // namespace

// ---- Requirements --------------------------------------------------------------------

int PartRequirementCategory(const Part& p, std::string* name) {
  // -1 means the part reads no file; with a null name only the category is found.
  for (const CategoryTypes& c : kCategoryTypes) {
    if (c.type != p.type) continue;
    // A choice outside 0..31 cannot be tested against the mask and counts as reading no file.
    if (c.modes && (p.choice < 0 || p.choice > 31 || !(c.modes & Mode(p.choice)))) return -1;
    if (!name) return c.category;
    // The package holds the file under the name the part reads it by.
    char file[PART_TEXT_SIZE + 8];
    switch (c.text) {
      case NameText::Name: std::snprintf(file, sizeof file, "%s", p.name); break;
      case NameText::Text2: std::snprintf(file, sizeof file, "%s", p.text2); break;
      case NameText::FtpLocal: std::snprintf(file, sizeof file, "%s", FtpLocalName(p.name).c_str()); break;
    }
    // The extension is added through EnsureExtension, and only to a name that is not empty.
    if (c.extension && file[0]) EnsureExtension(file, sizeof file, c.extension);
    *name = file;
    return c.category;
  }
  return -1;
}

// which 0 is a category's first folder. which 1 is a second folder, offered only for categories 4
// and 11 when tablesRemoteEnabled and for 14 and 15 when circuitsRemoteEnabled, never for the
// circuit category. Categories 1, 12 and 13 use the startup folder, and unknown numbers give
// false.
bool PackageCategoryFolder(int category, int which, fs::path* out) {
  switch (category) {
    case 0:
    case 2:
    case 3:
      if (which) return false;
      *out = FolderPath(FOLDER_SHAPES);
      return true;
    case 4:
    case 11:
      if (which && !Folders().tablesRemoteEnabled) return false;
      *out = FolderPath(FOLDER_TABLES, which);
      return true;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      if (which) return false;
      *out = FolderPath(FOLDER_FUNCGEN);
      return true;
    case 10:
      if (which) return false;
      *out = FolderPath(FOLDER_SOUNDS);
      return true;
    case 14:
    case 15:
    case PACKAGE_CIRCUIT_CATEGORY:
      if (which && (category == PACKAGE_CIRCUIT_CATEGORY || !Folders().circuitsRemoteEnabled)) return false;
      *out = FolderPath(FOLDER_CIRCUITS, which);
      return true;
    case 1:
    case 12:
    case 13:
      if (which) return false;
      *out = StartupPath();
      return true;
    default:
      return false;
  }
}

FILE* OpenCategoryFile(int category, const char* name) {
  if (!name || !*name) return nullptr;
  // The first folder is tried before the second, so a file there wins.
  for (int which = 0; which < 2; ++which) {
    fs::path folder;
    if (!PackageCategoryFolder(category, which, &folder)) continue;
    // The name comes from a circuit: it is read beneath its folder, never
    // through a link planted there.
    if (FILE* f = OpenNameInFolder(folder, name)) return f;
  }
  return nullptr;
}

int32_t RequiredFileSize(int category, const char* name) {
  // The size is counted by reading the file through, capped at INT32_MAX; a file that cannot be
  // opened gives 0.
  FILE* f = OpenCategoryFile(category, name);
  if (!f) return 0;
  int64_t size = 0;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) size += static_cast<int64_t>(n);
  std::fclose(f);
  return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

void CollectRequirements(RequirementLists* lists, const Part* parts, int count) {
  Collect(lists, parts, count, 0);
}

// Each non-empty category gives a heading such as "---------- 2 Image(s) ----------", then a name
// line and an indented size line per file, then a blank line. With nothing required the single
// line "No other files are required." is added and false returned.
bool ListRequirements(const RequirementLists& lists, std::vector<std::string>* lines) {
  bool any = false;
  char text[400];
  for (int c = 0; c < PACKAGE_CATEGORY_COUNT; ++c) {
    const auto& list = lists[static_cast<size_t>(c)];
    if (list.empty()) continue;
    any = true;
    std::snprintf(text, sizeof text, "---------- %d %s ----------", static_cast<int>(list.size()),
                  kPackageCategoryNames[c]);
    lines->push_back(text);
    for (const RequiredFile& f : list) {
      lines->push_back(f.name);
      std::snprintf(text, sizeof text, "     %ld bytes", static_cast<long>(f.size));
      lines->push_back(text);
    }
    lines->push_back("");
  }
  if (!any) lines->push_back("No other files are required.");
  return any;
}

bool WriteRequirementsList(const fs::path& path, const char* title, const RequirementLists& lists) {
  std::vector<std::string> lines;
  std::string text = std::string(title ? title : "") + " - Requirements\n\n";
  // When nothing is required, only the title line and a blank line are written.
  if (ListRequirements(lists, &lines))
    for (const std::string& l : lines) text += l + "\n";
  return WriteWholeFile(path, text);
}

void PrepareCategoryFolders(const fs::path& dest, const RequirementLists& lists,
                            fs::path out[PACKAGE_CATEGORY_COUNT]) {
  // Every category starts at dest; a group gets its subfolder only when one of its categories has
  // files and the folder could be made, so categories 1, 12, 13 and 14 always stay in dest.
  for (int c = 0; c < PACKAGE_CATEGORY_COUNT; ++c) out[c] = dest;
  auto has = [&](std::initializer_list<int> cs) {
    for (int c : cs)
      if (!lists[static_cast<size_t>(c)].empty()) return true;
    return false;
  };
  auto use = [&](const char* sub, std::initializer_list<int> cs) {
    const fs::path folder = dest / sub;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return;
    for (int c : cs) out[c] = folder;
  };
  if (has({0, 2, 3})) use("Shapes", {0, 2, 3});
  if (has({4, 11})) use("Tables", {4, 11});
  if (has({5, 6, 7, 8, 9})) use("Funcgen", {5, 6, 7, 8, 9});
  if (has({10})) use("Sounds", {10});
  if (has({15})) use("Circuits", {15});
}

int CopyRequiredFilesTo(const fs::path& dest, bool intoFolders, const fs::path& circuitPath,
                        const RequirementLists& lists, int* required) {
  fs::path folders[PACKAGE_CATEGORY_COUNT];
  if (intoFolders)
    PrepareCategoryFolders(dest, lists, folders);
  else
    for (fs::path& f : folders) f = dest;
  int copied = 0;
  *required = 0;
  std::string data;
  if (!circuitPath.empty()) {
    // The circuit counts as required even when it cannot be read.
    ++*required;
    // The circuit goes with the circuits of its integrated circuits.
    const fs::path to = (intoFolders && !lists[15].empty() ? folders[15] : dest) / circuitPath.filename();
    if (ReadWholePath(circuitPath, &data) && WriteWholeFile(to, data)) ++copied;
  }
  for (int c = 0; c < PACKAGE_CATEGORY_COUNT; ++c)
    for (const RequiredFile& r : lists[static_cast<size_t>(c)]) {
      if (r.name.empty()) continue;
      // Every listed name counts as required, so copied below required tells the caller that some
      // files were not copied.
      ++*required;
      FILE* f = OpenCategoryFile(c, r.name.c_str());
      if (!f) continue;
      const bool read = ReadWholeFile(f, &data);
      std::fclose(f);
      std::string leaf = r.name;
      // Files land under their leaf name only: "sub\pic.jpg" is written as pic.jpg in its
      // category's folder.
      std::replace(leaf.begin(), leaf.end(), '\\', '/');
      leaf = fs::path(leaf).filename().string();
      if (leaf.empty() || leaf == "." || leaf == "..") continue;
      if (read && WriteWholeFile(folders[c] / leaf, data)) ++copied;
    }
  return copied;
}

// ---- Packages ------------------------------------------------------------------------------

int WritePackageFile(const fs::path& package, const fs::path& circuitPath, const char* circuitName,
                     const RequirementLists& lists, int* total) {
  // Returns -1 when the package cannot be started or committed, otherwise the count of files put
  // in; total counts the circuit and every listed name.
  SafeSave save;
  if (!SafeSaveBegin(&save, package.c_str())) return -1;
  FILE* out = save.file;
  int copied = 0;
  *total = 0;
  bool ok = true;
  std::string data;
  if (!circuitPath.empty()) {
    ++*total;
    if (ReadWholePath(circuitPath, &data)) {
      // The circuit is stored under PACKAGE_CIRCUIT_CATEGORY with the circuit name passed in.
      ok = WriteEntry(out, PACKAGE_CIRCUIT_CATEGORY, circuitName ? circuitName : "", data) && ok;
      ++copied;
    }
  }
  // Once a write fails, the remaining categories are skipped and the save is marked failed before
  // commit.
  for (int c = 0; c < PACKAGE_CATEGORY_COUNT && ok; ++c)
    for (const RequiredFile& r : lists[static_cast<size_t>(c)]) {
      if (r.name.empty()) continue;
      ++*total;
      FILE* f = OpenCategoryFile(c, r.name.c_str());
      if (!f) continue;
      // The length written is that of the bytes read now, so a file that
      // changed since it was listed still gives a sound package.
      const bool read = ReadWholeFile(f, &data);
      std::fclose(f);
      if (!read) continue;
      ok = WriteEntry(out, static_cast<uint8_t>(c), r.name, data) && ok;
      ++copied;
    }
  // The end mark follows the last entry.
  ok = std::fputc(PACKAGE_END, out) != EOF && ok;
  if (!ok) save.failed = true;
  return SafeSaveCommit(&save) ? copied : -1;
}

bool ReadPackageIndex(const std::string& bytes, std::vector<PackageEntry>* entries, std::string* error) {
  // Entries are parsed in order; a false return leaves the entries parsed so far and sets error.
  entries->clear();
  FolderListings listings;  // each folder listed once for all the entries
  size_t at = 0;
  const size_t size = bytes.size();
  for (;;) {
    if (at >= size) {
      *error = "it ends before its end mark";
      return false;
    }
    const uint8_t category = static_cast<uint8_t>(bytes[at++]);
    if (category == PACKAGE_END) break;
    PackageEntry e;
    e.category = category;
    // Room is tested as remaining bytes against need, which cannot wrap, since at never passes
    // size.
    if (size - at < 4) {
      *error = "an entry is cut short";
      return false;
    }
    const int32_t nameLength = static_cast<int32_t>(GetU32(bytes, at));
    at += 4;
    // The length is read unsigned and cast, so a set high bit makes it negative and rejected, as
    // is a name over PACKAGE_NAME_MAX.
    if (nameLength < 0 || nameLength > PACKAGE_NAME_MAX) {
      *error = "an entry name has an impossible length";
      return false;
    }
    if (size - at < static_cast<size_t>(nameLength)) {
      *error = "an entry name runs past its end";
      return false;
    }
    e.name = bytes.substr(at, static_cast<size_t>(nameLength));
    at += static_cast<size_t>(nameLength);
    if (size - at < 4) {
      *error = "an entry is cut short";
      return false;
    }
    e.dataLength = static_cast<int32_t>(GetU32(bytes, at));
    at += 4;
    if (e.dataLength < 0 || size - at < static_cast<size_t>(e.dataLength)) {
      *error = "the data of an entry runs past its end";
      return false;
    }
    // Only the offset and length are kept, and the data stays in bytes until written. An entry
    // named "a.shp" with 3 data bytes takes 1+4+5+4+3 = 17 bytes, its data starting 14 bytes after
    // its category byte.
    e.dataOffset = at;
    at += static_cast<size_t>(e.dataLength);
    // Placement is decided here, so every refusal is known before any file is written.
    PlaceEntry(&e, &listings);
    entries->push_back(std::move(e));
  }
  if (at != size) {
    *error = "bytes follow its end mark";
    return false;
  }
  // Two entries that land on the same file: only the first is written. One
  // look-up per entry, so a package of many small entries reads in time.
  std::unordered_set<std::string> landed;
  landed.reserve(entries->size());
  for (PackageEntry& e : *entries)
    if (e.refusal.empty() && !landed.insert(Lower(e.target.lexically_normal().string())).second)
      e.refusal = "an earlier entry has the same name";
  return true;
}

namespace {

// Fails when the size cannot be read or exceeds 1 GiB.
bool ReadPackageBytes(const fs::path& package, std::string* bytes) {
  std::error_code ec;
  const auto size = fs::file_size(package, ec);
  if (ec) return false;
  if (size > static_cast<uintmax_t>(kMaxPackageSize)) return false;
  return ReadWholePath(package, bytes);
}

// At most ten refusals are listed, then "..."; each name is cut to 80 bytes, with control
// characters shown as '?'.
void ReportRefusals(const std::vector<PackageEntry>& entries) {
  std::string text;
  int n = 0;
  for (const PackageEntry& e : entries) {
    if (e.refusal.empty()) continue;
    if (++n > 10) {
      text += "\n...";
      break;
    }
    std::string shown = e.name.substr(0, 80);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 32) c = '?';
    text += "\n\"" + shown + "\": " + e.refusal;
  }
  if (n) xvt_dm_post_error("These files of the package were refused and not written:%s", text.c_str());
}

}  // namespace

// Returns -1 when the package cannot be read or is damaged, with nothing written, 0 when
// cancelled, and otherwise the number of files written. circuit gets the name of the last accepted
// circuit entry, even one that was skipped.
int ImportPackageFile(const fs::path& package, ImportChoice choice, std::string* circuit) {
  if (circuit) circuit->clear();
  std::string bytes;
  if (!ReadPackageBytes(package, &bytes)) {
    xvt_dm_post_warning("Cannot open file - %s", package.filename().c_str());
    return -1;
  }
  std::vector<PackageEntry> entries;
  std::string error;
  if (!ReadPackageIndex(bytes, &entries, &error)) {
    xvt_dm_post_error("Package '%s' is damaged (%s); nothing was imported.", package.filename().c_str(),
                      error.c_str());
    return -1;
  }
  // The package is parsed before the cancel test, so a damaged package is reported even then.
  if (choice == IMPORT_CANCEL) return 0;
  ReportRefusals(entries);
  int written = 0;
  for (const PackageEntry& e : entries) {
    if (!e.refusal.empty()) continue;
    if (e.category == PACKAGE_CIRCUIT_CATEGORY && circuit) *circuit = e.name;
    std::error_code ec;
    // Existence is tested at write time rather than taken from the parse.
    const bool exists = fs::exists(e.target, ec);
    if (exists && choice == IMPORT_SKIP_EXISTING) continue;
    // RESP_2 is the second button, "Overwrite it"; any other answer skips the file.
    if (exists && choice == IMPORT_ASK &&
        xvt_dm_post_ask("Skip it", "Overwrite it", nullptr, "A file named \"%s\" already exists.",
                        e.name.c_str()) != RESP_2)
      continue;
    // The first failed write ends the import, returning the count written so far.
    if (!WriteEntryFile(e, bytes)) {
      xvt_dm_post_error("Cannot create file - %s; the import stopped.", e.name.c_str());
      return written;
    }
    ++written;
    if (auto imported = CircuitHooksGet().packageFileImported) imported(e.category, e.name.c_str());
  }
  return written;
}

// ---- Windows and commands --------------------------------------------------------------------------

namespace {

struct ImportChoiceInfo {
  const std::vector<std::string>* lines;
  bool someExist;
  int result;
};

// The list takes the window's whole width, which its row of buttons sets.
void ListFillsWidth(WINDOW win, int id) {
  WINDOW list = xvt_win_get_ctl(win, id);
  if (!list) return;
  RCT client{}, r{};
  xvt_vobj_get_client_rect(win, &client);
  xvt_vobj_get_outer_rect(list, &r);
  // The right margin is made equal to the left one: in a client 440 wide with the list at left 10,
  // its right edge moves to 430. A list already that wide is left alone.
  const int right = client.right - (r.left - client.left);
  if (right > r.right) {
    r.right = static_cast<int16_t>(right);
    xvt_vobj_move(list, &r);
  }
}

int32_t ImportChoiceHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<ImportChoiceInfo*>(xvt_vobj_get_data(win));
  if (!info) xvt_dm_post_fatal_exit("ImportChoiceHandler Info zero");
  switch (ev->type) {
    case E_CREATE: {
      ListFillsWidth(win, 66);
      WINDOW list = xvt_win_get_ctl(win, 66);
      for (const std::string& l : *info->lines) xvt_list_add(list, -1, l.c_str());
      DialogSetEnabled(win, 22, info->someExist);
      DialogSetEnabled(win, 33, info->someExist);
      break;
    }
    case E_CONTROL:
      // The button's id is stored as the result, which LoadPackage turns into an ImportChoice.
      if (ev->v.ctl.id == 11 || ev->v.ctl.id == 22 || ev->v.ctl.id == 33 || ev->v.ctl.id == 44)
        DialogEnd(win, &info->result, ev->v.ctl.id);
      break;
    case E_CHAR:
      // Enter picks no way of importing: only Escape ends the choice.
      if (ev->v.chr.ch == K_ESC) DialogEnd(win, &info->result, IMPORT_CANCEL);
      break;
    case E_CLOSE:
      // Closing the window cancels, as Escape does.
      DialogEnd(win, &info->result, IMPORT_CANCEL);
      break;
    case E_UPDATE:
      DialogClear(win);
      break;
    default:
      break;
  }
  return 0;
}

struct RequirementsInfo {
  WINDOW workspace;
  bool includeCircuit;
  std::string displayName;
  fs::path circuitPath;
  RequirementLists lists;
  int result;  // the window has no outcome: OK, Enter, Escape and closing all just end it
};

fs::path PickFolder(const char* title) {
  FILE_SPEC fs{};
  DIRECTORY start;
  SetStartupDirectory(&start);
  fs.dir = start;
  // An empty path means the selection was not confirmed; the selector starts in the startup
  // folder.
  if (xvt_dm_post_dir_sel(&fs, title) != FL_OK) return {};
  return fs::path(fs.dir.path);
}

void CopyCommand(const RequirementsInfo& info, bool intoFolders) {
  const fs::path dest = PickFolder("Select Destination Directory");
  if (dest.empty()) return;
  // An unsaved or modified circuit is left out, and only its files are copied.
  if (!info.includeCircuit)
    xvt_dm_post_note("%s has not been saved and will not be copied.", info.displayName.c_str());
  int required = 0;
  const int copied = CopyRequiredFilesTo(dest, intoFolders, info.includeCircuit ? info.circuitPath : fs::path(),
                                         info.lists, &required);
  // copied equals required only when the circuit, if included, and every listed file were copied.
  if (copied == required)
    xvt_dm_post_note("Successfully copied all %d files required.", copied);
  else
    xvt_dm_post_warning("Warning: Only copied %d out of %d required files.", copied, required);
}

void SaveListCommand(const RequirementsInfo& info) {
  FILE_SPEC spec{};
  SetStartupDirectory(&spec.dir);
  // Offered as Requirements.txt in the startup folder; the title written is the workspace
  // window's.
  std::snprintf(spec.name, sizeof spec.name, "Requirements");
  std::snprintf(spec.type, sizeof spec.type, "txt");
  if (xvt_dm_post_file_save(&spec, "Save the requirements list.") != FL_OK) return;
  char title[257] = "";
  if (info.workspace) xvt_vobj_get_title(info.workspace, title, sizeof title);
  WriteRequirementsList(fs::path(spec.dir.path) / spec.name, title, info.lists);
}

void SavePackageCommand(const RequirementsInfo& info) {
  if (!info.includeCircuit) {
    xvt_dm_post_note("%s has not been saved and can not be included in the package.", info.displayName.c_str());
    return;
  }
  FILE_SPEC spec{};
  SetStartupDirectory(&spec.dir);
  // The offered name is the display name without its extension, so "Motor.cir" gives "Motor"; a
  // chosen name without an extension gets ".pkg".
  std::string proposed = info.displayName;
  const size_t dot = proposed.rfind('.');
  if (dot != std::string::npos) proposed.resize(dot);
  std::snprintf(spec.name, sizeof spec.name, "%s", proposed.c_str());
  std::snprintf(spec.type, sizeof spec.type, "pkg");
  if (xvt_dm_post_file_save(&spec, "Save the package.") != FL_OK) return;
  fs::path target = fs::path(spec.dir.path) / spec.name;
  if (target.extension().empty()) target += ".pkg";
  int total = 0;
  // The circuit is stored under its file name only, so importing puts it straight into the
  // Circuits folder.
  const std::string name = info.circuitPath.filename().string();
  const int copied = WritePackageFile(target, info.circuitPath, name.c_str(), info.lists, &total);
  if (copied < 0) {
    xvt_dm_post_warning("Cannot create file - %s", spec.name);
    return;
  }
  if (copied != total)
    xvt_dm_post_warning("Warning: Only copied %d out of %d files.", copied, total);
  else
    xvt_dm_post_note("Successfully packaged all %d files.", copied);
}

int32_t RequirementsHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<RequirementsInfo*>(xvt_vobj_get_data(win));
  if (!info) xvt_dm_post_fatal_exit("RequirementsHandler Info zero");
  switch (ev->type) {
    case E_CREATE: {
      ListFillsWidth(win, 10);
      WINDOW list = xvt_win_get_ctl(win, 10);
      xvt_list_add(list, -1, (info->displayName + " - Requirements").c_str());
      xvt_list_add(list, -1, "");
      std::vector<std::string> lines;
      const bool any = ListRequirements(info->lists, &lines);
      for (const std::string& l : lines) xvt_list_add(list, -1, l.c_str());
      // With nothing required, both copy buttons and saving the list are disabled; Save Package
      // stays, since a package can hold the circuit alone.
      if (!any)
        for (int id : {2, 3, 7}) DialogSetEnabled(win, id, false);
      break;
    }
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case 2:
          CopyCommand(*info, false);
          break;
        case 3:
          CopyCommand(*info, true);
          break;
        case 7:
          SaveListCommand(*info);
          break;
        case 8:
          SavePackageCommand(*info);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, 1, 1, &info->result);
  return 0;
}

}  // namespace

int ImportChoiceDialog(const std::vector<std::string>& lines, bool someExist) {
  // The result stays IMPORT_CANCEL unless the handler stores a button id.
  ImportChoiceInfo info{&lines, someExist, IMPORT_CANCEL};
  xvt_win_create_res(IMPORT_CHOICE_RESOURCE, xvt_app_task_window(), EM_ALL, ImportChoiceHandler, &info);
  return info.result;
}

void ShowCircuitRequirements(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  auto info = std::make_unique<RequirementsInfo>();
  info->workspace = win;
  char title[257] = "";
  xvt_vobj_get_title(win, title, sizeof title);
  // The name shown is the window title, replaced for a saved circuit by its file name, or by its
  // path below the Circuits folder with backslashes, such as "Cars\Truck.cir".
  info->displayName = title;
  if (ws->named) {
    info->includeCircuit = true;
    info->circuitPath = fs::path(ws->fileSpec.dir.path) / ws->fileSpec.name;
    info->displayName = ws->fileSpec.name;
    // The circuit's place below the Circuits folder, "\" joined.
    std::error_code ec;
    const fs::path rel = fs::relative(info->circuitPath, FolderPath(FOLDER_CIRCUITS), ec);
    if (!ec && !rel.empty() && *rel.begin() != "..") {
      std::string s = rel.generic_string();
      std::replace(s.begin(), s.end(), '/', '\\');
      info->displayName = s;
    }
    // A modified circuit is listed by name, but it is neither copied nor packaged.
    if (ws->modified) info->includeCircuit = false;
  }
  CollectRequirements(&info->lists, ws->parts, ws->partCount);
  xvt_win_create_res(REQUIREMENTS_RESOURCE, xvt_app_task_window(), EM_ALL, RequirementsHandler, info.get());
}

void LoadPackage() {
  FILE_SPEC spec{};
  SetStartupDirectory(&spec.dir);
  std::snprintf(spec.type, sizeof spec.type, "pkg");
  const FL_STATUS status = xvt_dm_post_file_open(&spec, "Load a package.");
  if (status == FL_CANCEL) return;
  if (status != FL_OK) {
    xvt_dm_post_error("Bad file - not loaded.");
    return;
  }
  // The package is parsed here only to preview each entry as refused, existing or new;
  // ImportPackageFile reads and parses it again.
  const fs::path package = fs::path(spec.dir.path) / spec.name;
  std::string bytes;
  if (!ReadPackageBytes(package, &bytes)) {
    xvt_dm_post_warning("Cannot open file - %s", spec.name);
    return;
  }
  std::vector<PackageEntry> entries;
  std::string error;
  if (!ReadPackageIndex(bytes, &entries, &error)) {
    xvt_dm_post_error("Package '%s' is damaged (%s); nothing was imported.", spec.name, error.c_str());
    return;
  }
  std::vector<std::string> lines;
  bool someExist = false;
  for (const PackageEntry& e : entries) {
    if (!e.refusal.empty())
      lines.push_back("REFUSED   " + e.name);
    else if (e.exists)
      lines.push_back("OVERWRITE? " + e.name);
    else
      lines.push_back("UNIQUE FILE   " + e.name);
    // Only an accepted entry whose target exists enables the two overwrite choices.
    someExist |= e.exists && e.refusal.empty();
  }
  const int choice = ImportChoiceDialog(lines, someExist);
  if (choice == IMPORT_CANCEL) return;
  std::string circuit;
  const int written = ImportPackageFile(package, static_cast<ImportChoice>(choice), &circuit);
  if (written < 0) return;
  xvt_dm_post_note("Successfully loaded %d files.", written);
  // A package without a circuit entry ends here; otherwise that circuit is opened in a new window.
  if (circuit.empty()) return;
  // Opened from the folder the entry was written into, not the current one.
  if (auto open = CircuitHooksGet().openCircuitInNewWindow) {
    DIRECTORY circuits{};
    std::snprintf(circuits.path, sizeof circuits.path, "%s", FolderPath(FOLDER_CIRCUITS, 0).string().c_str());
    open(&circuits, circuit.c_str(), 0);
  }
}
