#include "circuit/shipped_data.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "support/confined_files.h"
#include "support/safe_save.h"

namespace fs = std::filesystem;

namespace {

bool IsDataFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && fs::is_directory(p / "Circuits", ec);
}

}  // namespace

fs::path ShippedDataFolder(const fs::path& executable) {
  const fs::path dir = executable.parent_path();
  for (const fs::path& candidate : {dir / "data", dir.parent_path() / "share" / "vorlanix"})
    if (IsDataFolder(candidate)) return candidate;
  return {};
}

fs::path UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "vorlanix";
  const char* home = std::getenv("HOME");
  if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "vorlanix";
  return {};
}

bool IsStartupFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "userset.dat", ec) || fs::is_regular_file(folder / "default.dat", ec);
}

namespace {

// A sub-folder of root, made without following a link planted on the way.
bool MakeFolderBeneath(const fs::path& root, const std::string& rel) {
  std::string leaf;
  const int dir = ConfinedOpenParent(root.string(), rel, &leaf);
  if (dir < 0) return false;
  const bool ok = mkdirat(dir, leaf.c_str(), 0777) == 0 || errno == EEXIST;
  close(dir);
  return ok;
}

// One shipped file copied as every save is written: a temporary file of its
// own, created exclusively, renamed only onto a name that is still free.
bool CopyOneFile(const fs::path& from, const fs::path& root, const std::string& rel) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  SafeSave save;
  bool ok = SafeSaveBeginIn(&save, root.string(), rel);
  if (ok) {
    save.keepExisting = true;
    char buf[1 << 15];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
      if (std::fwrite(buf, 1, n, save.file) != n) save.failed = true;
    if (std::ferror(in)) save.failed = true;
    ok = SafeSaveCommit(&save);
  }
  std::fclose(in);
  return ok;
}

}  // namespace

int CopyMissingFiles(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (!fs::is_directory(to, ec)) return -1;
  int copied = 0;
  for (fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), from, ec).generic_string();
    if (ec) break;
    std::error_code e2;
    if (it->is_directory(e2)) {
      MakeFolderBeneath(to, rel);
      continue;
    }
    if (!it->is_regular_file(e2) || fs::exists(fs::symlink_status(to / rel, e2))) continue;
    if (CopyOneFile(it->path(), to, rel)) ++copied;
  }
  return copied;
}

namespace {

// The open folder and the folders below it, entered without following a
// link (a linked folder is not ours to clean), to a bounded depth and until
// the time is up: a start-up folder may hold a large tree of the user's.
int SweepFolder(int dir, int depth, std::chrono::steady_clock::time_point until) {
  int removed = SafeSaveRemoveStaleAt(dir, SAFE_SAVE_STALE_SECONDS);
  if (depth >= kSweepDepth) return removed;
  const int own = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  DIR* listing = own >= 0 ? fdopendir(own) : nullptr;
  if (!listing) {
    if (own >= 0) close(own);
    return removed;
  }
  rewinddir(listing);  // the copy shares its offset with dir, which the sweep above read
  while (dirent* e = readdir(listing)) {
    if (std::chrono::steady_clock::now() >= until) break;
    if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    const int sub = openat(dirfd(listing), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (sub < 0) continue;
    removed += SweepFolder(sub, depth + 1, until);
    close(sub);
  }
  closedir(listing);
  return removed;
}

}  // namespace

int RemoveStaleTemporaries(const fs::path& startup) {
  const int dir = open(startup.empty() ? "." : startup.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  const int removed = SweepFolder(dir, 0, std::chrono::steady_clock::now() + kSweepTime);
  close(dir);
  return removed;
}

fs::path ChooseStartupFolder(const fs::path& executable, const fs::path& current, const fs::path& userFolder) {
  const fs::path shipped = ShippedDataFolder(executable);
  fs::path chosen = current;
  if (!IsStartupFolder(current) && !userFolder.empty()) {
    std::error_code ec;
    if (!shipped.empty()) {
      if (CopyMissingFiles(shipped, userFolder) >= 0) chosen = userFolder;
    } else {
      fs::create_directories(userFolder, ec);
      if (fs::is_directory(userFolder, ec)) chosen = userFolder;
    }
  }
  // Temporary files of saves that a kill cut short.
  RemoveStaleTemporaries(chosen);
  return chosen;
}

void EnterStartupFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const fs::path current = fs::current_path(ec);
  if (ec) return;
  const fs::path chosen = ChooseStartupFolder(exe, current, UserDataFolder());
  if (chosen != current) fs::current_path(chosen, ec);
}
