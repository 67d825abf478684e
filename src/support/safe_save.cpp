#include "support/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>

#include "support/confined_files.h"

namespace {

constexpr char kTag[] = ".vxsave-";
constexpr size_t kTagLength = sizeof kTag - 1;
constexpr size_t kRandomLength = 6;      // random letters that end a temporary name
constexpr size_t kLeafKept = 100;        // so the temporary name stays within NAME_MAX
// The mode a temporary file keeps until its rename: private, and with the
// sticky bit, which nothing else puts on a regular file, so that a sweep
// removes only what a save of ours made.
constexpr mode_t kTempMode = S_ISVTX | 0600;

struct SweptFolder {
  dev_t device;
  ino_t inode;
  time_t at;
};
constexpr size_t kSweptKept = 64;  // the folders a program saves into at once
struct SweptFolders {
  std::mutex lock;
  std::deque<SweptFolder> folders;
};
SweptFolders& Swept() {
  static auto* swept = new SweptFolders();  // never destroyed: saves at exit still find it
  return *swept;
}

// Permissions for a new file under the process's umask; the umask is read
// without changing it, which would race with other threads.
mode_t NewFileMode() {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtol(line + 6, nullptr, 8));
        break;
      }
    }
    std::fclose(f);
  }
  return 0666 & ~mask;
}

// The target's own permissions when it is a regular file of ours to keep;
// a link, a missing file or anything else gets those of a new file.
mode_t TargetMode(const SafeSave* s) {
  struct stat st;
  if (fstatat(s->dirFd, s->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    return st.st_mode & 0777;
  return NewFileMode();
}

void Finish(SafeSave* s) {
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
  if (!s->tempLeaf.empty() && s->dirFd >= 0) unlinkat(s->dirFd, s->tempLeaf.c_str(), 0);
  s->temp.clear();
  s->tempLeaf.clear();
  if (s->lockFd >= 0) close(s->lockFd);
  s->lockFd = -1;
  if (s->dirFd >= 0) close(s->dirFd);
  s->dirFd = -1;
}

// A new temporary file in the open folder, created exclusively and never
// through a link, readable by the owner alone.
int CreateTemp(SafeSave* s, std::string leaf) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  if (leaf.size() > kLeafKept) leaf.resize(kLeafKept);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kRandomLength];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    std::string name = "." + leaf + kTag;
    for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
    const int fd = openat(s->dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      s->tempLeaf = name;
      // Set apart from the umask, which open applies. A file system that
      // keeps no such mode leaves a temporary that no sweep removes.
      fchmod(fd, kTempMode);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Whether the open folder is due for a sweep, and if so it counts as swept
// now. A temporary turns stale SAFE_SAVE_STALE_SECONDS after its save
// stopped, so a folder saved into again and again (a package of many files
// imported, the shipped files copied at the first start) is swept once in
// that time, not at every save: each sweep lists the whole folder.
bool SweepDue(int dirFd) {
  struct stat st;
  if (fstat(dirFd, &st) != 0) return true;
  const time_t now = std::time(nullptr);
  SweptFolders& swept = Swept();
  std::lock_guard<std::mutex> hold(swept.lock);
  for (SweptFolder& f : swept.folders)
    if (f.device == st.st_dev && f.inode == st.st_ino) {
      if (now - f.at < SAFE_SAVE_STALE_SECONDS) return false;
      f.at = now;
      return true;
    }
  if (swept.folders.size() == kSweptKept) swept.folders.pop_front();
  swept.folders.push_back(SweptFolder{st.st_dev, st.st_ino, now});
  return true;
}

// Everything after the target's folder is open.
bool BeginAt(SafeSave* s, const std::string& folderText) {
  if (s->dirFd < 0 || s->leaf.empty() || s->leaf == "." || s->leaf == "..") {
    Finish(s);
    return false;
  }
  if (SweepDue(s->dirFd)) SafeSaveRemoveStaleAt(s->dirFd, SAFE_SAVE_STALE_SECONDS);
  const int fd = CreateTemp(s, s->leaf);
  if (fd < 0) {
    Finish(s);
    return false;
  }
  s->temp = folderText + s->tempLeaf;
  s->lockFd = dup(fd);
  if (s->lockFd < 0 || flock(s->lockFd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    Finish(s);
    return false;
  }
  s->file = fdopen(fd, "wb");
  if (!s->file) {
    close(fd);
    Finish(s);
    return false;
  }
  return true;
}

}  // namespace

bool SafeSaveIsTempName(std::string_view leaf) {
  // "." + the target's name (never empty) + the tag + the random letters.
  if (leaf.size() < 2 + kTagLength + kRandomLength || leaf[0] != '.') return false;
  const size_t tagAt = leaf.size() - kRandomLength - kTagLength;
  if (leaf.substr(tagAt, kTagLength) != kTag) return false;
  for (size_t i = leaf.size() - kRandomLength; i < leaf.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(leaf[i]))) return false;
  return true;
}

int SafeSaveRemoveStaleAt(int dirFd, int minAgeSeconds) {
  const int own = dirFd >= 0 ? fcntl(dirFd, F_DUPFD_CLOEXEC, 0) : -1;
  DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
  if (!dir) {
    if (own >= 0) close(own);
    return 0;
  }
  rewinddir(dir);
  const int dfd = dirfd(dir);
  const time_t now = std::time(nullptr);
  int removed = 0;
  while (dirent* e = readdir(dir)) {
    if (!SafeSaveIsTempName(e->d_name)) continue;
    const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Only regular files of ours in the mode a save makes them, old enough,
    // with no save holding them: a user's file of a like name stays.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) == kTempMode &&
        st.st_uid == geteuid() && now - st.st_mtime >= minAgeSeconds && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (unlinkat(dfd, e->d_name, 0) == 0) ++removed;
    }
    close(fd);
  }
  closedir(dir);
  return removed;
}

void SafeSaveForgetSweepsForTests() {
  SweptFolders& swept = Swept();
  std::lock_guard<std::mutex> hold(swept.lock);
  swept.folders.clear();
}

bool SafeSaveBegin(SafeSave* s, const char* target) {
  *s = SafeSave{};
  if (!target || !*target) return false;
  s->target = target;
  const size_t slash = s->target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : s->target.substr(0, slash + 1);
  s->leaf = s->target.substr(folder.size());
  s->dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return BeginAt(s, folder);
}

bool SafeSaveBeginIn(SafeSave* s, const std::string& folder, const std::string& rel) {
  *s = SafeSave{};
  if (rel.empty()) return false;
  s->target = folder.empty() ? rel : folder + "/" + rel;
  s->dirFd = ConfinedOpenParent(folder, rel, &s->leaf);
  const size_t slash = s->target.rfind('/');
  return BeginAt(s, slash == std::string::npos ? "" : s->target.substr(0, slash + 1));
}

bool SafeSaveClose(SafeSave* s) {
  if (!s->file) return !s->failed && !s->temp.empty();
  bool ok = !s->failed && std::fflush(s->file) == 0 && !std::ferror(s->file);
  const int fd = fileno(s->file);
  if (ok && fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (std::fclose(s->file) != 0) ok = false;
  s->file = nullptr;
  if (!ok) s->failed = true;
  return ok;
}

bool SafeSaveCommit(SafeSave* s) {
  bool ok = SafeSaveClose(s) && s->dirFd >= 0;
  // The target's permissions only now: until the rename the temporary
  // keeps the mode a sweep knows it by.
  if (ok && fchmod(s->lockFd, TargetMode(s)) != 0) ok = false;
  if (ok) {
    const int r = s->keepExisting
                      ? renameat2(s->dirFd, s->tempLeaf.c_str(), s->dirFd, s->leaf.c_str(), RENAME_NOREPLACE)
                      : renameat(s->dirFd, s->tempLeaf.c_str(), s->dirFd, s->leaf.c_str());
    ok = r == 0;
  }
  if (ok) s->tempLeaf.clear();
  Finish(s);
  return ok;
}

void SafeSaveAbandon(SafeSave* s) { Finish(s); }

namespace {
bool WriteAndCommit(SafeSave* s, const void* data, size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, s->file) != size) s->failed = true;
  return SafeSaveCommit(s);
}
}  // namespace

bool SafeSaveBytes(const char* target, const void* data, size_t size) {
  SafeSave s;
  return SafeSaveBegin(&s, target) && WriteAndCommit(&s, data, size);
}

bool SafeSaveBytesIn(const std::string& folder, const std::string& rel, const void* data, size_t size) {
  SafeSave s;
  return SafeSaveBeginIn(&s, folder, rel) && WriteAndCommit(&s, data, size);
}
