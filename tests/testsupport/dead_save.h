// The temporary file a save leaves behind when it is killed before its
// rename: a save begun in a child process that ends without finishing it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "support/safe_save.h"

namespace vxtest {

inline std::set<std::filesystem::path> SaveTemporaries(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (SafeSaveIsTempName(e.path().filename().string())) out.insert(e.path());
  return out;
}

// The temporary a killed save of target left; empty when none. It is as
// new as a save under way: the caller makes it old.
inline std::filesystem::path LeaveDeadSave(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::set<std::filesystem::path> before = SaveTemporaries(folder);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    SafeSave s;
    if (SafeSaveBegin(&s, target.c_str())) std::fputs("partial", s.file), std::fflush(s.file);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  for (const std::filesystem::path& p : SaveTemporaries(folder))
    if (!before.count(p)) return p;
  return {};
}

}  // namespace vxtest
