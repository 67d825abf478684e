#include "support/part_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "toolkit/xvt.h"

namespace {

std::string& LastRefused() {
  static std::string name;
  return name;
}

}  // namespace

std::string PartFilePath(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool PartFileModeWrites(const char* mode) {
  return mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'));
}

bool PartFileNameWritable(const char* name) {
  const std::string s = PartFilePath(name);
  if (s.empty() || s[0] == '/' || (s.size() > 1 && s[1] == ':')) return false;
  for (const auto& part : std::filesystem::path(s))
    if (part == "..") return false;
  return true;
}

void PartFileRefused(const char* name) {
  const std::string path = PartFilePath(name);
  if (LastRefused() == path) return;
  LastRefused() = path;
  xvt_dm_post_error("The file %s lies outside the start-up folder: parts write files only inside it.",
                    path.c_str());
}

FILE* OpenPartFile(const char* name, const char* mode) {
  const std::string path = PartFilePath(name);
  if (path.empty()) return nullptr;
  if (!PartFileModeWrites(mode)) return std::fopen(path.c_str(), mode);
  if (!PartFileNameWritable(name)) {
    PartFileRefused(name);
    return nullptr;
  }
  int flags = O_CLOEXEC | O_NOFOLLOW;
  const bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': flags |= O_RDWR; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return nullptr;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}
