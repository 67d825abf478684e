#include "circuit/shipped_data.h"

#include <cstdlib>
#include <system_error>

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

int CopyMissingFiles(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (!fs::is_directory(to, ec)) return -1;
  int copied = 0;
  for (fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) break;
    std::error_code e2;
    if (it->is_directory(e2)) {
      fs::create_directories(target, e2);
      continue;
    }
    if (!it->is_regular_file(e2) || fs::exists(fs::symlink_status(target, e2))) continue;
    // A half-copied file must never pass for a whole one at the next start.
    fs::path partial = target;
    partial += ".partial";
    if (fs::copy_file(it->path(), partial, fs::copy_options::overwrite_existing, e2)) {
      fs::rename(partial, target, e2);
      if (!e2) ++copied;
    }
    if (e2) fs::remove(partial, e2);
  }
  return copied;
}

fs::path ChooseStartupFolder(const fs::path& executable, const fs::path& current, const fs::path& userFolder) {
  if (IsStartupFolder(current) || userFolder.empty()) return current;
  const fs::path shipped = ShippedDataFolder(executable);
  if (!shipped.empty()) {
    if (CopyMissingFiles(shipped, userFolder) < 0) return current;
  } else {
    std::error_code ec;
    fs::create_directories(userFolder, ec);
    if (!fs::is_directory(userFolder, ec)) return current;
  }
  return userFolder;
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
