// Circuit requirements and packages: the files a circuit needs besides
// itself (shapes, images, tables, function generator and array files,
// sounds, data files, the circuits of its integrated circuits), listed by
// category with their sizes, copied to a folder, and packed with the circuit
// into one .pkg file that Import Package unpacks again.
//
// Package file: entries of {u8 category, i32 LE name length, name bytes,
// i32 LE data length, data bytes}, then the byte 0x21. Category 22 is the
// circuit itself. Import is strict: every length is checked against the
// bytes left before anything is written; an entry lands only inside the
// folder of its category (no absolute names, no "..", never a settings
// file); a damaged package writes nothing; each file is written to a
// temporary file and renamed when whole.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int PACKAGE_CATEGORY_COUNT = 16;
inline constexpr uint8_t PACKAGE_CIRCUIT_CATEGORY = 22;
inline constexpr int PACKAGE_FUNCTION_TABLE_CATEGORY = 5;
inline constexpr uint8_t PACKAGE_END = 0x21;
inline constexpr int32_t PACKAGE_NAME_MAX = 259;
inline constexpr int REQUIREMENTS_RESOURCE = 4773;
inline constexpr int IMPORT_CHOICE_RESOURCE = 4774;

extern const char* const kPackageCategoryNames[PACKAGE_CATEGORY_COUNT];

struct RequiredFile {
  std::string name;
  int32_t size;
};
// One list per category, names sorted ignoring case, each once.
using RequirementLists = std::array<std::vector<RequiredFile>, PACKAGE_CATEGORY_COUNT>;

// The category whose files a part needs, or -1; *name gets the file name.
int PartRequirementCategory(const Part& p, std::string* name);
// The folder of a category's files (which 1: the remote Tables or Circuits
// folder); false when there is none of that kind.
bool PackageCategoryFolder(int category, int which, std::filesystem::path* out);
// Opens a required file for reading in its category's folder (then the
// remote one where the category has one); names are resolved inside it.
FILE* OpenCategoryFile(int category, const char* name);
int32_t RequiredFileSize(int category, const char* name);
// Adds the files the parts need (the interiors of integrated circuits to
// any depth).
void CollectRequirements(RequirementLists* lists, const Part* parts, int count);
// The listing lines; false when nothing is required (one line saying so).
bool ListRequirements(const RequirementLists& lists, std::vector<std::string>* lines);
bool WriteRequirementsList(const std::filesystem::path& path, const char* title,
                           const RequirementLists& lists);

// Destination folder of every category inside dest (sub-folders Shapes,
// Tables, Funcgen, Sounds, Circuits made when a category needs them).
void PrepareCategoryFolders(const std::filesystem::path& dest, const RequirementLists& lists,
                            std::filesystem::path out[PACKAGE_CATEGORY_COUNT]);
// Copies the circuit (circuitPath, may be empty) and the required files into
// dest; returns the number copied and sets *required.
int CopyRequiredFilesTo(const std::filesystem::path& dest, bool intoFolders,
                        const std::filesystem::path& circuitPath, const RequirementLists& lists,
                        int* required);

// Writes a package: the circuit (circuitPath on disk, stored under
// circuitName) when circuitPath is not empty, then every required file that
// can be read. Returns the number of files packed (-1 when the package could
// not be written; the old file is then untouched) and sets *total.
int WritePackageFile(const std::filesystem::path& package, const std::filesystem::path& circuitPath,
                     const char* circuitName, const RequirementLists& lists, int* total);

// One entry of a package as the index read it.
struct PackageEntry {
  uint8_t category = 0;
  std::string name;
  size_t dataOffset = 0;
  int32_t dataLength = 0;
  std::filesystem::path target;  // where it lands; empty when refused
  std::string refusal;           // why it is refused, empty when it may be written
  bool exists = false;           // a file of that name is there already
};
// Reads and checks the whole structure. False, with *error set, when the
// package is truncated or damaged; refused entries are kept with a reason.
bool ReadPackageIndex(const std::string& bytes, std::vector<PackageEntry>* entries, std::string* error);

enum ImportChoice : int32_t {
  IMPORT_ALL = 11,
  IMPORT_ASK = 22,
  IMPORT_SKIP_EXISTING = 33,
  IMPORT_CANCEL = 44,
};
// Unpacks a package; returns the number of files written, -1 when nothing
// was written because the package is damaged or unreadable (after a
// message). *circuit gets the circuit entry's name when there is one.
int ImportPackageFile(const std::filesystem::path& package, ImportChoice choice, std::string* circuit);

// The commands: Export Package (the requirements window) and Import Package.
void ShowCircuitRequirements(WINDOW win);
void LoadPackage();
int ImportChoiceDialog(const std::vector<std::string>& lines, bool someExist);
