#include "support/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr char kTag[] = ".vxsave-";
constexpr size_t kTagLength = sizeof kTag - 1;
constexpr size_t kRandomLength = 6;      // mkstemp's XXXXXX
constexpr size_t kLeafKept = 100;        // so the temporary name stays within NAME_MAX
constexpr int kStaleAgeSeconds = 10;     // covers the moment between creation and lock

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
mode_t TargetMode(const std::string& target) {
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  return NewFileMode();
}

void Finish(SafeSave* s) {
  if (s->file) std::fclose(s->file);
  s->file = nullptr;
  if (!s->temp.empty()) unlink(s->temp.c_str());
  s->temp.clear();
  if (s->lockFd >= 0) close(s->lockFd);
  s->lockFd = -1;
}

}  // namespace

bool SafeSaveIsTempName(std::string_view leaf) {
  if (leaf.size() < 1 + kTagLength + kRandomLength || leaf[0] != '.') return false;
  const size_t tagAt = leaf.size() - kRandomLength - kTagLength;
  if (leaf.substr(tagAt, kTagLength) != kTag) return false;
  for (size_t i = leaf.size() - kRandomLength; i < leaf.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(leaf[i]))) return false;
  return true;
}

int SafeSaveRemoveStale(const char* folder, int minAgeSeconds) {
  DIR* dir = opendir(folder && *folder ? folder : ".");
  if (!dir) return 0;
  const int dfd = dirfd(dir);
  const time_t now = std::time(nullptr);
  int removed = 0;
  while (dirent* e = readdir(dir)) {
    if (!SafeSaveIsTempName(e->d_name)) continue;
    const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Only our own regular files, old enough, with no save holding them.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        now - st.st_mtime >= minAgeSeconds && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (unlinkat(dfd, e->d_name, 0) == 0) ++removed;
    }
    close(fd);
  }
  closedir(dir);
  return removed;
}

bool SafeSaveBegin(SafeSave* s, const char* target) {
  *s = SafeSave{};
  if (!target || !*target) return false;
  s->target = target;
  const size_t slash = s->target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : s->target.substr(0, slash + 1);
  std::string leaf = s->target.substr(folder.size());
  if (leaf.empty()) return false;
  SafeSaveRemoveStale(folder.empty() ? "." : folder.c_str(), kStaleAgeSeconds);
  if (leaf.size() > kLeafKept) leaf.resize(kLeafKept);
  std::string name = folder + "." + leaf + kTag + "XXXXXX";
  // mkstemp creates exclusively (a planted link fails) with mode 0600.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  s->temp = name;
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

bool SafeSaveClose(SafeSave* s) {
  if (!s->file) return !s->failed && !s->temp.empty();
  bool ok = !s->failed && std::fflush(s->file) == 0 && !std::ferror(s->file);
  const int fd = fileno(s->file);
  if (ok && fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (ok && fchmod(fd, TargetMode(s->target)) != 0) ok = false;
  if (std::fclose(s->file) != 0) ok = false;
  s->file = nullptr;
  if (!ok) s->failed = true;
  return ok;
}

bool SafeSaveCommit(SafeSave* s) {
  bool ok = SafeSaveClose(s);
  if (ok && std::rename(s->temp.c_str(), s->target.c_str()) != 0) ok = false;
  if (ok) s->temp.clear();
  Finish(s);
  return ok;
}

void SafeSaveAbandon(SafeSave* s) { Finish(s); }

bool SafeSaveBytes(const char* target, const void* data, size_t size) {
  SafeSave s;
  if (!SafeSaveBegin(&s, target)) return false;
  if (size > 0 && std::fwrite(data, 1, size, s.file) != size) s.failed = true;
  return SafeSaveCommit(&s);
}
