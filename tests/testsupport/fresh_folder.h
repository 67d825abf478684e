// A fresh start-up folder for one test: a temporary folder made the current
// folder, with a settings file seeded as the test needs. Every test case runs
// in a process of its own, so changing the current folder here is safe.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vxtest {

// The repository's root, for the data files the program ships.
std::filesystem::path SourceDir();

class FreshFolder {
 public:
  // settings: KEY/value pairs written to "userset.dat"; SUPPRESS_DEMO = 1 is
  // added unless the caller sets it.
  explicit FreshFolder(std::vector<std::pair<std::string, std::string>> settings = {},
                       bool writeSettings = true);
  ~FreshFolder();
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace vxtest
