/*
 * FreshFolder creates a unique temporary directory, makes it the process's working directory for
 * the object's lifetime and can write a userset.dat settings file into it. The destructor moves
 * back to the previous directory and deletes the folder with everything in it. ReadFile and
 * WriteFile take names relative to the folder and use binary mode.
 */
#include "testsupport/fresh_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testsupport/test_isolation.h"

namespace vxtest {

namespace fs = std::filesystem;

fs::path SourceDir() { return fs::path(VX_SOURCE_DIR); }

FreshFolder::FreshFolder(std::vector<std::pair<std::string, std::string>> settings,
                         bool writeSettings) {
  IsolationListenerInstalled();  // links the reset after each test into every binary with fixtures
  std::string tmpl = (fs::temp_directory_path() / "vorlanix-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so the buffer must be writable.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  previous_ = fs::current_path();
  fs::current_path(path_);
  if (writeSettings) {
    bool hasDemo = false;
    for (auto& kv : settings) hasDemo = hasDemo || kv.first == "SUPPRESS_DEMO";
    // "SUPPRESS_DEMO = 1" is added only when the caller gave no value of its own.
    if (!hasDemo) settings.emplace_back("SUPPRESS_DEMO", "1");
    std::ofstream out(path_ / "userset.dat", std::ios::binary);
    for (auto& [k, v] : settings) out << k << " = " << v << "\n";
  }
}

FreshFolder::~FreshFolder() {
  // The error_code overloads report failure instead of throwing, so destruction goes on even when
  // the old directory or the folder is gone.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

std::string FreshFolder::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void FreshFolder::WriteFile(const std::string& name, const std::string& text) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << text;
}

}  // namespace vxtest
