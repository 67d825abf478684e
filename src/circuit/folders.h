// The folder set: where each kind of file lives (Circuits, Tables,
// Documentation, Lessons, Funcgen, Sounds, Shapes). Circuits and Tables have a
// local folder and an optional remote one that is searched too. Nineteen
// settings keys place them in one of three modes; they are resolved once at
// start-up. The process's current folder is never changed: callers ask for a
// kind's folder and resolve their names against it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "toolkit/xvt_types.h"

enum FolderKind : int32_t {
  FOLDER_CIRCUITS = 0,
  FOLDER_TABLES,
  FOLDER_DOCUMENTATION,
  FOLDER_LESSONS,
  FOLDER_FUNCGEN,
  FOLDER_SOUNDS,
  FOLDER_SHAPES,
  FOLDER_KIND_COUNT,
};

// The folder names under the start-up folder (mode 0) or a common root.
extern const char* const kFolderNames[FOLDER_KIND_COUNT];

inline constexpr int FOLDER_PATH_SIZE = 256;

// The paths built from the keys.
struct FolderSettings {
  int32_t mode;
  char commonLocal[FOLDER_PATH_SIZE];
  char commonRemote[FOLDER_PATH_SIZE];
  char local[FOLDER_KIND_COUNT][FOLDER_PATH_SIZE];
  uint16_t remote[FOLDER_KIND_COUNT];  // Circuits, Tables: remote enabled; others: under the remote root
  char circuitsRemote[FOLDER_PATH_SIZE];
  char tablesRemote[FOLDER_PATH_SIZE];
  char startup[FOLDER_PATH_SIZE];
};

// The resolved state, set once by InitDirectories.
struct FolderState {
  DIRECTORY StartupFolder;
  uint16_t startupKnown;
  DIRECTORY CircuitsFolders[2];  // local, remote
  uint16_t circuitsRemoteEnabled;
  DIRECTORY TablesFolders[2];
  uint16_t tablesRemoteEnabled;
  DIRECTORY DocumentationFolder;
  DIRECTORY FuncgenFolder;
  DIRECTORY LessonsFolder;
  DIRECTORY SoundsFolder;
  DIRECTORY ShapesFolder;
  uint16_t SoundsFolderUsable;
  uint16_t FolderSettingsInForce;
};

FolderState& Folders();
// Back to "not resolved" (tests).
void ResetFoldersForTests();

// Resolves the folders from the settings; true when they are in force. In
// mode 0 the seven folders are made under the start-up folder when missing.
bool InitDirectories();
// Creates one folder: 0 on success (also when it exists), -1 on failure.
int32_t MakeDirectory(const char* path);
void LoadFolderSettingsDefault(FolderSettings* fs);
void LoadFolderSettingsCommon(FolderSettings* fs);
void LoadFolderSettingsEach(FolderSettings* fs);
// Builds the paths of a mode (another mode than 1 or 2 builds mode 0).
void LoadFolderSettings(FolderSettings* fs, int32_t mode);
// out = dir, one separator, name.
void JoinFolderPath(char* out, int32_t size, const char* dir, const char* name);

// The folder in which files of a kind are opened now: the kind's folder when
// the settings are in force, else the start-up folder once known, else the
// current folder (an empty path). which 1 asks for the remote folder of
// Circuits or Tables; false, and out unchanged, when it is not enabled.
bool SetCircuitsDirectory(int32_t which, DIRECTORY* out);
bool SetTablesDirectory(int32_t which, DIRECTORY* out);
void SetStartupDirectory(DIRECTORY* out);
void SetFuncgenDirectory(DIRECTORY* out);
void SetLessonsDirectory(DIRECTORY* out);
void SetShapesDirectory(DIRECTORY* out);
std::filesystem::path FolderPath(FolderKind kind, int32_t which = 0);

// The names of folders as first listed: folder -> its names lower-cased ->
// the names as they are on disk.
struct FolderListings {
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders;
};
// Resolves a file name that came from circuit data or settings inside a
// folder: "\" separates folders, absolute names and ".." are refused, and
// when the exact name is missing a case-insensitive match is looked for,
// component by component. False when nothing matches or the name is refused.
// listings, when given, keeps each folder's listing, so that many names
// resolved in the same folders list each folder once.
bool ResolveNameInFolder(const std::filesystem::path& folder, const char* name,
                         std::filesystem::path* out, FolderListings* listings = nullptr);
// True when a name from circuit data stays inside its folder.
bool NameStaysInFolder(const char* name);
// The regular file rel beneath folder, opened for reading one component at
// a time without following a link on the way or in its place; null
// otherwise.
FILE* OpenRegularBeneath(const std::filesystem::path& folder, const std::string& rel);
// A name from circuit data resolved in folder (as ResolveNameInFolder does)
// and opened beneath it so; *resolved, when given, gets the path found.
FILE* OpenNameInFolder(const std::filesystem::path& folder, const char* name,
                       std::filesystem::path* resolved = nullptr);
