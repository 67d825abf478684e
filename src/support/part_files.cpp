/*
 * Maps the file names that parts give to files inside the start-up folder. PartFilePath turns
 * backslashes into slashes, and PartFileRelative asks ConfinedRelativeName for the name relative
 * to an empty base. Opening and removing use only the Confined calls with that relative name.
 * PartFileRefused picks its reported reason from why the name failed.
 */
#include "support/part_files.h"

#include <cerrno>
#include <cstring>

#include "support/confined_files.h"
#include "support/say_once.h"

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
  // A name that still resolves to a relative one can only have been refused over a link. Otherwise
  // a leading slash marks a place outside the folder.
  if (PartFileRelative(name, &rel)) FileRefusedOnce(path, kConfinedLinkReason);
  else if (!path.empty() && path[0] == '/')
    FileRefusedOnce(path, "it lies outside the start-up folder, where parts read and write files");
  else
    FileRefusedOnce(path, "names with \"..\" or a drive are not taken; parts read and write files only inside "
                          "the start-up folder");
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
  // errno is read straight after the failed open. A missing file or any other failure returns null
  // without a report.
  if (!f && ConfinedRefusedByLink(errno)) FileRefusedOnce(path, kConfinedLinkReason);
  return f;
}

bool RemovePartFile(const char* name) {
  std::string rel;
  return PartFileRelative(name, &rel) && ConfinedRemove("", rel);
}
