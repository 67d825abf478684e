#include "support/part_files.h"

#include <cerrno>
#include <cstring>

#include "support/confined_files.h"

namespace {

constexpr char kThroughLink[] = "it is reached through a link, which parts do not follow";

std::string& LastRefused() {
  static std::string name;
  return name;
}

void ReportOnce(const std::string& path, const char* why) {
  if (LastRefused() == path) return;
  LastRefused() = path;
  std::fprintf(stderr, "The file %s is not opened: %s\n", path.c_str(), why);
}

}  // namespace

std::string PartFilePath(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool PartFileRelative(const char* name, std::string* rel) {
  return name && *name && ConfinedRelativeName("", name, rel);
}

void PartFileRefused(const char* name) {
  const std::string path = PartFilePath(name);
  std::string rel;
  if (PartFileRelative(name, &rel)) ReportOnce(path, kThroughLink);
  else if (!path.empty() && path[0] == '/')
    ReportOnce(path, "it lies outside the start-up folder, where parts read and write files");
  else
    ReportOnce(path, "names with \"..\" or a drive are not taken; parts read and write files only inside the "
                     "start-up folder");
}

FILE* OpenPartFile(const char* name, const char* mode) {
  const std::string path = PartFilePath(name);
  if (path.empty()) return nullptr;
  std::string rel;
  if (!PartFileRelative(name, &rel)) {
    PartFileRefused(name);
    return nullptr;
  }
  FILE* f = ConfinedFopen("", rel, mode);
  if (!f && (errno == ELOOP || errno == EXDEV))
    ReportOnce(path, kThroughLink);
  return f;
}

bool RemovePartFile(const char* name) {
  std::string rel;
  return PartFileRelative(name, &rel) && ConfinedRemove("", rel);
}
