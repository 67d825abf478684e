#include "support/confined_files.h"

#include "support/say_once.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool g_forceWalk = false;

struct OwnedFd {
  int fd = -1;
  explicit OwnedFd(int f) : fd(f) {}
  ~OwnedFd() {
    if (fd >= 0) close(fd);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
};

// The components of rel; false for an absolute path or one with "..".
bool Components(const std::string& rel, std::vector<std::string>* out) {
  if (!rel.empty() && rel[0] == '/') return false;
  size_t at = 0;
  while (at <= rel.size()) {
    size_t end = rel.find('/', at);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(at, end - at);
    if (part == "..") return false;
    if (!part.empty() && part != ".") out->push_back(part);
    at = end + 1;
  }
  return true;
}

// openat2 with the kernel refusing every link and every way out; -2 when the
// kernel (or a sandbox) does not offer it.
int OpenAt2(int root, const std::string& rel, int flags, mode_t mode) {
  if (g_forceWalk) return -2;
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long r = syscall(SYS_openat2, root, rel.empty() ? "." : rel.c_str(), &how, sizeof how);
  if (r >= 0) return static_cast<int>(r);
  if (errno == ENOSYS || errno == EPERM || errno == E2BIG || errno == EAGAIN) return -2;
  return -1;
}

// The same by hand: every folder on the way entered with O_NOFOLLOW.
int Walk(int root, const std::vector<std::string>& parts, int flags, mode_t mode) {
  int dir = dup(root);
  if (dir < 0) return -1;
  for (size_t k = 0; k + 1 < parts.size(); ++k) {
    const int next = openat(dir, parts[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int saved = errno;
    // A linked folder says ENOTDIR here; tell it apart as openat2 does.
    struct stat st;
    if (next < 0 && saved == ENOTDIR && fstatat(dir, parts[k].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
      saved = ELOOP;
    close(dir);
    if (next < 0) {
      errno = saved;
      return -1;
    }
    dir = next;
  }
  const char* leaf = parts.empty() ? "." : parts.back().c_str();
  const int fd = openat(dir, leaf, flags | O_NOFOLLOW, mode);
  const int saved = errno;
  close(dir);
  errno = saved;
  return fd;
}

// What is refused is said where the user looks (support/say_once.h).
// errno stays ENXIO for the caller.
void ConfinedSaySpecial(const std::string& path) {
  FileRefusedOnce(path, kConfinedSpecialReason);
  errno = ENXIO;
}

void ConfinedSaySpecial(const std::string& folder, const std::string& rel) {
  ConfinedSaySpecial(folder.empty() || folder == "." ? rel : (fs::path(folder) / rel).string());
}

}  // namespace

void ConfinedForceWalk(bool on) { g_forceWalk = on; }

bool ConfinedRelativeName(const std::string& folder, const std::string& name, std::string* rel) {
  std::string s = name;
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.empty() || (s.size() > 1 && s[1] == ':')) return false;
  for (const fs::path& part : fs::path(s))
    if (part == "..") return false;
  if (s[0] != '/') {
    *rel = s;
    return true;
  }
  // An absolute name is taken when it lies inside the folder, as the folder
  // is written or as it is once its links are followed.
  std::error_code ec;
  fs::path base = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec).lexically_normal();
  if (ec) return false;
  if (base.has_parent_path() && base.filename().empty()) base = base.parent_path();  // "a/b/" as "a/b"
  const fs::path real = fs::weakly_canonical(base, ec);
  const fs::path p = fs::path(s).lexically_normal();
  for (const fs::path& b : {base, ec ? base : real}) {
    const fs::path r = p.lexically_relative(b);
    if (r.empty() || r == "." || *r.begin() == "..") continue;
    *rel = r.generic_string();
    return true;
  }
  return false;
}

namespace {

// ConfinedOpen; a refusal names shown when it is given.
int OpenBeneath(const std::string& folder, const std::string& rel, int flags, mode_t mode,
                const std::string* shown) {
  const auto saySpecial = [&] {
    if (shown) ConfinedSaySpecial(*shown);
    else ConfinedSaySpecial(folder, rel);
  };
  std::vector<std::string> parts;
  if (!Components(rel, &parts)) {
    errno = EXDEV;
    return -1;
  }
  OwnedFd root(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.fd < 0) return -1;
  // A pipe planted under the name must not hold the program in open(), nor
  // later in a read or a write: the open does not wait, and only a regular
  // file (or a folder, which a read finds out itself) is kept.
  const bool folderWanted = (flags & O_DIRECTORY) != 0;
  const bool nonBlocking = (flags & O_NONBLOCK) != 0;
  flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = OpenAt2(root.fd, rel, flags, mode);
  if (fd == -2) fd = Walk(root.fd, parts, flags, mode);
  if (fd < 0) {
    // A pipe nobody reads, opened to write; a socket.
    if (errno == ENXIO) saySpecial();
    return -1;
  }
  if (folderWanted) return fd;
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    close(fd);
    saySpecial();
    return -1;
  }
  if (!nonBlocking) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int ConfinedOpen(const std::string& folder, const std::string& rel, int flags, mode_t mode) {
  return OpenBeneath(folder, rel, flags, mode, nullptr);
}

int ConfinedOpenParent(const std::string& folder, const std::string& rel, std::string* leaf) {
  std::vector<std::string> parts;
  const bool beneath = Components(rel, &parts);
  if (!beneath || parts.empty()) {
    errno = beneath ? ENOENT : EXDEV;
    return -1;
  }
  *leaf = parts.back();
  std::string parent;
  for (size_t k = 0; k + 1 < parts.size(); ++k) parent += (k ? "/" : "") + parts[k];
  return ConfinedOpen(folder, parent, O_RDONLY | O_DIRECTORY);
}

namespace {

// The open(2) flags of an fopen mode; -1 for a mode fopen would not take.
int ModeFlags(const char* mode) {
  if (!mode || !*mode) return -1;
  const bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return plus ? O_RDWR : O_RDONLY;
    case 'w': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

FILE* StreamOn(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

}  // namespace

FILE* ConfinedFopen(const std::string& folder, const std::string& rel, const char* mode) {
  const int flags = ModeFlags(mode);
  if (flags < 0) return nullptr;
  return StreamOn(ConfinedOpen(folder, rel, flags, 0666), mode);
}

FILE* OpenRegularPath(const std::string& path, const char* mode) {
  int flags = ModeFlags(mode);
  if (flags < 0 || path.empty()) return nullptr;
  flags |= O_CLOEXEC | O_NOCTTY;
  const int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    if (errno == ENXIO) ConfinedSaySpecial(path);
    return nullptr;
  }
  struct stat st;
  const bool stated = fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    const bool folder = stated && S_ISDIR(st.st_mode);
    close(fd);
    if (folder) errno = EISDIR;
    else ConfinedSaySpecial(path);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return StreamOn(fd, mode);
}

FILE* ConfinedFopenFile(const std::string& path, const char* mode) {
  const fs::path p(path);
  if (!p.has_filename()) return nullptr;
  return ConfinedFopen(p.parent_path().string(), p.filename().string(), mode);
}

bool ConfinedReadFile(const std::string& path, std::string* out) {
  out->clear();
  FILE* f = ConfinedFopenFile(path, "rb");
  if (!f) return false;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ConfinedReadAll(const std::string& folder, const std::string& rel, std::vector<uint8_t>* out,
                     size_t limit, const std::string* shown) {
  out->clear();
  OwnedFd f(OpenBeneath(folder, rel, O_RDONLY, 0, shown));
  if (f.fd < 0) return false;
  struct stat st;
  if (fstat(f.fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    errno = EFBIG;
    return false;
  }
  out->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out->size()) {
    const ssize_t n = read(f.fd, out->data() + got, out->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out->resize(got);  // a file that shrank meanwhile gives what it held
  return true;
}

bool ConfinedRemove(const std::string& folder, const std::string& rel) {
  std::string leaf;
  OwnedFd dir(ConfinedOpenParent(folder, rel, &leaf));
  return dir.fd >= 0 && unlinkat(dir.fd, leaf.c_str(), 0) == 0;
}
