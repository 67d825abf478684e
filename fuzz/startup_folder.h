// A start-up folder of the fuzz target's own, for the readers that find
// their files under it: a fresh temporary folder, made current, with its
// settings and folder settings loaded and message boxes recorded.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "circuit/folders.h"
#include "support/settings.h"
#include "temp_folder.h"
#include "toolkit/xvt_test.h"

// The folder, or an empty path when it could not be made.
inline std::filesystem::path FuzzStartupFolder(const char* name) {
  xvt_test_start();
  const std::string folder = FuzzTempFolder(name);
  if (folder.empty() || chdir(folder.c_str()) != 0) return {};
  const std::filesystem::path root(folder);
  std::ofstream(root / "userset.dat") << "SUPPRESS_DEMO = 1\n";
  SettingsLoad();
  InitDirectories();
  return root;
}

// Writes bytes to path whole; false when it cannot.
inline bool FuzzWriteFile(const std::filesystem::path& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
