// A temporary folder of the fuzz target's own, removed when the process
// exits, so that replaying inputs again and again leaves nothing in /tmp.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A fresh /tmp/vorlanix-<name>-XXXXXX; empty when it could not be made.
inline std::string FuzzTempFolder(const char* name) {
  struct Made {
    pid_t owner;
    std::string path;
  };
  // Made before the exit handler is registered, so destroyed after it ran.
  static std::vector<Made> made;
  std::string folder = std::string("/tmp/vorlanix-") + name + "-XXXXXX";
  if (!mkdtemp(folder.data())) return {};
  if (made.empty())
    std::atexit([] {
      // Only the process that made a folder removes it: a forked child's
      // exit must not take its parent's files away.
      std::error_code ec;
      for (const Made& m : made)
        if (m.owner == getpid()) std::filesystem::remove_all(m.path, ec);
    });
  made.push_back({getpid(), folder});
  return folder;
}
