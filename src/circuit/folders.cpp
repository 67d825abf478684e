/*
 * Turns the settings keys into the folder set, kept in one function-local static FolderState, and
 * resolves file names from circuit data against those folders. InitDirectories clears the state
 * and records the current folder as the start-up folder. It then installs the core hook that maps
 * a kind name to its folder and builds a FolderSettings with the loader that DIRECTORY_MODE picks.
 * Finally it creates missing local folders and copies the paths into the state. FolderPath and the
 * Set*Directory helpers only read that state; until InitDirectories succeeds they fall back to the
 * start-up folder. ResolveNameInFolder refuses names that leave their folder, then matches
 * case-insensitively with cached listings, and OpenNameInFolder opens the result beneath the
 * folder.
 */
#include "circuit/folders.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "support/confined_files.h"
#include "support/core_hooks.h"
#include "support/settings.h"

namespace fs = std::filesystem;

const char* const kFolderNames[FOLDER_KIND_COUNT] = {
    "Circuits", "Tables", "Documentation", "Lessons", "Funcgen", "Sounds", "Shapes",
};

namespace {

// Keys of the single folders: path key (mode 2) and remote-root flag (mode 1).
struct SingleFolderKeys {
  // Index into FolderSettings::local and ::remote for this entry.
  FolderKind kind;
  const char* pathKey;
  const char* remoteKey;
};
// The five kinds with one folder each. Circuits and Tables are absent because they carry a
// separate remote path, and the three loaders handle them one key at a time.
const SingleFolderKeys kSingleKeys[] = {
    {FOLDER_DOCUMENTATION, "DOCUMENTATION_DIRECTORY", "DOCUMENTATION_REMOTE"},
    {FOLDER_FUNCGEN, "FUNCGEN_LOCAL_DIRECTORY", "FUNCGEN_REMOTE"},
    {FOLDER_LESSONS, "LESSONS_LOCAL_DIRECTORY", "LESSONS_REMOTE"},
    {FOLDER_SOUNDS, "SOUNDS_LOCAL_DIRECTORY", "SOUNDS_REMOTE"},
    {FOLDER_SHAPES, "SHAPES_LOCAL_DIRECTORY", "SHAPES_REMOTE"},
};

FolderState& State() {
  // Zero-initialized on first use, so startupKnown and FolderSettingsInForce read 0 before
  // InitDirectories runs.
  static FolderState state{};
  return state;
}

void CopyPath(char* out, const char* text) {
  // Truncates to FOLDER_PATH_SIZE - 1 characters. For example "C:\Data\Circuits" comes out as
  // "C:/Data/Circuits".
  std::snprintf(out, FOLDER_PATH_SIZE, "%s", text);
  // Paths written on the original platform separate folders with "\".
  for (char* p = out; *p; ++p)
    if (*p == '\\') *p = '/';
}

void GetPathSetting(const char* key, char* out) {
  char text[FOLDER_PATH_SIZE] = {};
  // The buffer is zeroed first, so a missing key leaves an empty path.
  SettingsGetString(key, text, sizeof text);
  CopyPath(out, text);
}

// Root and name glued together: a root is expected to end in a separator.
void Glue(char* out, const char* root, const char* name) {
  // Twice the path size, so the join itself never truncates; CopyPath then cuts it to
  // FOLDER_PATH_SIZE. With root "/srv/common/" and name "Tables" the result is
  // "/srv/common/Tables".
  char text[FOLDER_PATH_SIZE * 2];
  std::snprintf(text, sizeof text, "%s%s", root, name);
  CopyPath(out, text);
}

void StartupText(char* out) {
  // Before InitDirectories the live current folder is used instead; a current_path error yields an
  // empty string.
  if (State().startupKnown) CopyPath(out, State().StartupFolder.path);
  else {
    std::error_code ec;
    CopyPath(out, fs::current_path(ec).string().c_str());
  }
}

bool IsFolder(const char* path) {
  std::error_code ec;
  // An empty path is never a folder. Errors from is_directory count as "not a folder" rather than
  // throwing.
  return path[0] && fs::is_directory(path, ec);
}

void SetDir(DIRECTORY* dir, const char* path) {
  std::snprintf(dir->path, sizeof dir->path, "%s", path);
}

// Installed as the core's folder-path hook. The kind name is matched ignoring letter case, so
// "circuits" finds Circuits, and the local folder (which 0) is written, truncated to size. Returns
// false for an unknown kind and leaves out untouched.
bool HookFolderOfKind(const char* kind, char* out, int size) {
  for (int k = 0; k < FOLDER_KIND_COUNT; ++k) {
    if (strcasecmp(kind, kFolderNames[k]) == 0) {
      std::snprintf(out, static_cast<size_t>(size), "%s",
                    FolderPath(static_cast<FolderKind>(k)).string().c_str());
      return true;
    }
  }
  return false;
}

}  // namespace

FolderState& Folders() { return State(); }

// Also clears startupKnown, so FolderPath returns an empty path again.
void ResetFoldersForTests() { State() = FolderState{}; }

int32_t MakeDirectory(const char* path) {
  if (!path || !path[0]) return -1;
  if (mkdir(path, 0777) == 0) return 0;
  // An existing folder counts as success. An existing regular file of that name still returns -1.
  return (errno == EEXIST && IsFolder(path)) ? 0 : -1;
}

void JoinFolderPath(char* out, int32_t size, const char* dir, const char* name) {
  if (size <= 0) return;
  size_t n = std::strlen(dir);
  // Adds a separator only when dir lacks one: "/home/a" and "/home/a/" both give
  // "/home/a/Circuits". An empty dir gives "/Circuits".
  const char* separator = (n > 0 && dir[n - 1] == '/') ? "" : "/";
  std::snprintf(out, static_cast<size_t>(size), "%s%s%s", dir, separator, name);
}

// Mode 0: every kind is the start-up folder plus its kFolderNames entry, and no remote folder is
// enabled.
void LoadFolderSettingsDefault(FolderSettings* s) {
  *s = FolderSettings{};
  s->mode = 0;
  StartupText(s->startup);
  CopyPath(s->commonLocal, s->startup);
  for (int k = 0; k < FOLDER_KIND_COUNT; ++k)
    JoinFolderPath(s->local[k], FOLDER_PATH_SIZE, s->startup, kFolderNames[k]);
}

void LoadFolderSettingsCommon(FolderSettings* s) {
  *s = FolderSettings{};
  s->mode = 1;
  StartupText(s->startup);
  // Both common roots go through Glue below, so they must end in a separator.
  GetPathSetting("COMMON_LOCAL_DIRECTORY", s->commonLocal);
  GetPathSetting("COMMON_REMOTE_DIRECTORY", s->commonRemote);
  Glue(s->local[FOLDER_CIRCUITS], s->commonLocal, "Circuits");
  Glue(s->local[FOLDER_TABLES], s->commonLocal, "Tables");
  s->remote[FOLDER_CIRCUITS] = SettingsGetInt("CIRCUITS_REMOTE_ENABLE", 0) != 0;
  // The remote Circuits path is built only when enabled; otherwise it stays empty.
  if (s->remote[FOLDER_CIRCUITS]) Glue(s->circuitsRemote, s->commonRemote, "Circuits");
  s->remote[FOLDER_TABLES] = SettingsGetInt("TABLES_REMOTE_ENABLE", 0) != 0;
  if (s->remote[FOLDER_TABLES]) Glue(s->tablesRemote, s->commonRemote, "Tables");
  for (const SingleFolderKeys& keys : kSingleKeys) {
    s->remote[keys.kind] = SettingsGetInt(keys.remoteKey, 0) != 0;
    // Each single kind sits under the remote root when its flag is set, otherwise under the local
    // root. For example, SOUNDS_REMOTE=1 with remote root "/net/x/" gives "/net/x/Sounds".
    Glue(s->local[keys.kind], s->remote[keys.kind] ? s->commonRemote : s->commonLocal,
         kFolderNames[keys.kind]);
  }
}

void LoadFolderSettingsEach(FolderSettings* s) {
  *s = FolderSettings{};
  s->mode = 2;
  StartupText(s->startup);
  // commonRemote stays empty in this mode, and the five single kinds keep remote flags of 0.
  CopyPath(s->commonLocal, s->startup);
  GetPathSetting("CIRCUITS_LOCAL_DIRECTORY", s->local[FOLDER_CIRCUITS]);
  s->remote[FOLDER_CIRCUITS] = SettingsGetInt("CIRCUITS_REMOTE_ENABLE", 0) != 0;
  if (s->remote[FOLDER_CIRCUITS]) GetPathSetting("CIRCUITS_REMOTE_DIRECTORY", s->circuitsRemote);
  GetPathSetting("TABLES_LOCAL_DIRECTORY", s->local[FOLDER_TABLES]);
  s->remote[FOLDER_TABLES] = SettingsGetInt("TABLES_REMOTE_ENABLE", 0) != 0;
  if (s->remote[FOLDER_TABLES]) GetPathSetting("TABLES_REMOTE_DIRECTORY", s->tablesRemote);
  for (const SingleFolderKeys& keys : kSingleKeys) GetPathSetting(keys.pathKey, s->local[keys.kind]);
}

void LoadFolderSettings(FolderSettings* s, int32_t mode) {
  if (mode == 1) LoadFolderSettingsCommon(s);
  else if (mode == 2) LoadFolderSettingsEach(s);
  else LoadFolderSettingsDefault(s);
}

bool InitDirectories() {
  FolderState& st = State();
  st = FolderState{};
  std::error_code ec;
  SetDir(&st.StartupFolder, fs::current_path(ec).string().c_str());
  st.startupKnown = 1;
  CoreHooksGet().folderPath = HookFolderOfKind;

  FolderSettings s;
  // The mode is checked through s.mode after loading, not through this value. An unknown mode such
  // as 5 loads mode 0 and therefore creates the folders below.
  const int32_t mode = SettingsGetInt("DIRECTORY_MODE", 0);
  LoadFolderSettings(&s, mode);
  if (s.mode == 0) {
    // The folder set lives under the start-up folder; make what is missing.
    for (int k = 0; k < FOLDER_KIND_COUNT; ++k) MakeDirectory(s.local[k]);
  }

  // Creates a missing local folder and accepts the path only if it is a folder afterwards.
  auto resolveLocal = [](const char* path, DIRECTORY* dir) {
    if (!IsFolder(path)) MakeDirectory(path);
    if (!IsFolder(path)) return false;
    SetDir(dir, path);
    return true;
  };
  // A Circuits or Tables local folder that cannot be made aborts with FolderSettingsInForce still
  // 0. FolderPath then keeps answering with the start-up folder, which was recorded above.
  if (!resolveLocal(s.local[FOLDER_CIRCUITS], &st.CircuitsFolders[0])) return false;
  // A remote folder is never created: it is used only when enabled and already present. Otherwise
  // FolderPath(which 1) falls back to the local one.
  if (s.remote[FOLDER_CIRCUITS] && IsFolder(s.circuitsRemote)) {
    SetDir(&st.CircuitsFolders[1], s.circuitsRemote);
    st.circuitsRemoteEnabled = 1;
  }
  if (!resolveLocal(s.local[FOLDER_TABLES], &st.TablesFolders[0])) return false;
  if (s.remote[FOLDER_TABLES] && IsFolder(s.tablesRemote)) {
    SetDir(&st.TablesFolders[1], s.tablesRemote);
    st.tablesRemoteEnabled = 1;
  }
  // These five are stored without checking that they exist. Only Sounds records whether its folder
  // is there.
  SetDir(&st.DocumentationFolder, s.local[FOLDER_DOCUMENTATION]);
  SetDir(&st.FuncgenFolder, s.local[FOLDER_FUNCGEN]);
  SetDir(&st.LessonsFolder, s.local[FOLDER_LESSONS]);
  SetDir(&st.SoundsFolder, s.local[FOLDER_SOUNDS]);
  SetDir(&st.ShapesFolder, s.local[FOLDER_SHAPES]);
  st.SoundsFolderUsable = IsFolder(s.local[FOLDER_SOUNDS]) ? 1 : 0;
  st.FolderSettingsInForce = 1;
  return true;
}

std::filesystem::path FolderPath(FolderKind kind, int32_t which) {
  const FolderState& st = State();
  if (st.FolderSettingsInForce) {
    switch (kind) {
      case FOLDER_CIRCUITS:
        // Any which other than 1, or a remote folder that is not enabled, gives the local folder.
        return (which == 1 && st.circuitsRemoteEnabled) ? st.CircuitsFolders[1].path
                                                        : st.CircuitsFolders[0].path;
      case FOLDER_TABLES:
        return (which == 1 && st.tablesRemoteEnabled) ? st.TablesFolders[1].path
                                                      : st.TablesFolders[0].path;
      case FOLDER_DOCUMENTATION: return st.DocumentationFolder.path;
      case FOLDER_LESSONS: return st.LessonsFolder.path;
      case FOLDER_FUNCGEN: return st.FuncgenFolder.path;
      case FOLDER_SOUNDS: return st.SoundsFolder.path;
      case FOLDER_SHAPES: return st.ShapesFolder.path;
      default: break;
    }
  }
  // Reached before the settings are in force, or for a kind outside the enumeration.
  if (st.startupKnown) return st.StartupFolder.path;
  return {};
}

namespace {
void SetOut(DIRECTORY* out, FolderKind kind, int32_t which = 0) {
  if (out) SetDir(out, FolderPath(kind, which).string().c_str());
}
}  // namespace

bool SetCircuitsDirectory(int32_t which, DIRECTORY* out) {
  // Leaves out untouched on refusal. A null out still returns true.
  if (which == 1 && !State().circuitsRemoteEnabled) return false;
  SetOut(out, FOLDER_CIRCUITS, which);
  return true;
}

bool SetTablesDirectory(int32_t which, DIRECTORY* out) {
  if (which == 1 && !State().tablesRemoteEnabled) return false;
  SetOut(out, FOLDER_TABLES, which);
  return true;
}

void SetStartupDirectory(DIRECTORY* out) {
  // Copies the whole DIRECTORY. Before InitDirectories, out is left as it was.
  if (out && State().startupKnown) *out = State().StartupFolder;
}
void SetFuncgenDirectory(DIRECTORY* out) { SetOut(out, FOLDER_FUNCGEN); }
void SetLessonsDirectory(DIRECTORY* out) { SetOut(out, FOLDER_LESSONS); }
void SetShapesDirectory(DIRECTORY* out) { SetOut(out, FOLDER_SHAPES); }

bool NameStaysInFolder(const char* name) {
  if (!name || !name[0]) return false;
  std::string s(name);
  // Backslashes are normalized before the checks, so "..\x" is caught as "../x".
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s[0] == '/') return false;
  fs::path p(s);
  // Refuses ".." as any component, for example "a/../b", even when the result would land back
  // inside the folder.
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}

namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The name in folder `listed` that equals part ignoring letter case, from
// the listing kept in listings, made at the first look.
bool FindListedName(FolderListings* listings, const fs::path& listed, const std::string& part,
                    std::string* found) {
  // The first look inserts an empty entry keyed by the folder's text. If listing fails, the empty
  // map stays cached, and later lookups in that folder fail without listing again.
  auto [at, isNew] = listings->folders.try_emplace(listed.string());
  auto& names = at->second;
  if (isNew) {
    std::error_code ec;
    for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = it->path().filename().string();
      // When two entries differ only in letter case, try_emplace keeps the first the iterator
      // yields.
      names.try_emplace(LowerAscii(entry), entry);
    }
  }
  const auto hit = names.find(LowerAscii(part));
  if (hit == names.end()) return false;
  *found = hit->second;
  return true;
}

}  // namespace

bool ResolveNameInFolder(const std::filesystem::path& folder, const char* name,
                         std::filesystem::path* out, FolderListings* listings) {
  if (!NameStaysInFolder(name)) return false;
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  std::error_code ec;
  // The exact name is tried first, so a correct name costs no directory listing.
  fs::path exact = folder / s;
  if (fs::exists(exact, ec)) {
    *out = exact;
    return true;
  }
  // Names written on a system that ignores letter case.
  FolderListings own;
  // Without a caller's cache, listings last for this call only.
  if (!listings) listings = &own;
  fs::path current = folder;
  for (const fs::path& part : fs::path(s)) {
    // Empty components, as from a trailing separator, and "." are skipped.
    if (part.empty() || part == ".") continue;
    fs::path next = current / part;
    if (!fs::exists(next, ec)) {
      // An empty folder means the current folder, which has to be listed as ".".
      const fs::path listed = current.empty() ? fs::path(".") : current;
      std::string entry;
      if (!FindListedName(listings, listed, part.string(), &entry)) return false;
      // Example: "Sub\Part.CIR" on a disk holding "sub/part.cir". "Sub" is missing, so listing the
      // folder finds "sub". Then "Part.CIR" is missing, so listing "sub" finds "part.cir".
      next = current / entry;
    }
    current = next;
  }
  *out = current;
  return true;
}

FILE* OpenRegularBeneath(const std::filesystem::path& folder, const std::string& rel) {
  FILE* f = ConfinedFopen(folder.string(), rel, "rb");
  struct stat st;
  // fstat runs on the descriptor that was opened, so the regular-file test applies to the file
  // actually read. Folders and devices are closed and give null.
  if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))) {
    std::fclose(f);
    f = nullptr;
  }
  return f;
}

FILE* OpenNameInFolder(const std::filesystem::path& folder, const char* name,
                       std::filesystem::path* resolved) {
  fs::path path;
  if (!ResolveNameInFolder(folder, name, &path)) return nullptr;
  // ConfinedFopen takes a path relative to folder. With an empty folder the resolved path is
  // already relative.
  const std::string rel =
      folder.empty() ? path.generic_string() : path.lexically_relative(folder).generic_string();
  FILE* f = OpenRegularBeneath(folder, rel);
  // *resolved is written only on success.
  if (f && resolved) *resolved = path;
  return f;
}
