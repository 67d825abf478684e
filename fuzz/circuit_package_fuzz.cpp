// Any bytes as a package for Import Package: the index reader, then the
// import itself into a start-up folder with its category folders. Nothing
// outside that folder may change, nor its settings files; what the import
// wrote is removed again before the next input.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "circuit/packages.h"
#include "support/settings.h"
#include "temp_folder.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

fs::path g_base;  // holds root (the start-up folder) and outside
fs::path g_root;
std::map<std::string, std::string> g_outside;  // every file outside root, with its bytes
std::vector<fs::path> g_rootEntries;             // what root held before any import

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every entry below base except those inside root, with the bytes of files.
std::map<std::string, std::string> Outside() {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(g_base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path() == g_root) {
      it.disable_recursion_pending();
      continue;
    }
    out[it->path().string()] = it->is_regular_file() ? Bytes(it->path()) : std::string("<dir>");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xvt_test_start();
  const std::string folder = FuzzTempFolder("package-fuzz");
  if (folder.empty()) return 0;
  g_base = folder;
  g_root = g_base / "root";
  fs::create_directories(g_root);
  fs::create_directories(g_base / "outside");
  std::ofstream(g_base / "outside" / "victim.txt") << "must not change";
  std::ofstream(g_base / "escape") << "must not change";
  std::ofstream(g_root / "userset.dat") << "SUPPRESS_DEMO = 1\n";
  std::ofstream(g_root / "print.set") << "print";
  if (chdir(g_root.c_str()) != 0) return 0;
  SettingsLoad();
  InitDirectories();
  for (const auto& e : fs::recursive_directory_iterator(g_root)) g_rootEntries.push_back(e.path());
  g_outside = Outside();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_outside.empty() || size > (1 << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<PackageEntry> entries;
  std::string error;
  ReadPackageIndex(bytes, &entries, &error);

  const fs::path pkg = g_base / "in.pkg";
  std::ofstream(pkg, std::ios::binary) << bytes;
  std::string circuit;
  ImportPackageFile(pkg, (size & 1) ? IMPORT_SKIP_EXISTING : IMPORT_ALL, &circuit);
  fs::remove(pkg);
  xvt_test_clear_messages();

  if (Outside() != g_outside) __builtin_trap();
  if (Bytes(g_root / "userset.dat") != "SUPPRESS_DEMO = 1\n" || Bytes(g_root / "print.set") != "print")
    __builtin_trap();
  // Back to the start for the next input.
  std::vector<fs::path> added;
  for (const auto& e : fs::recursive_directory_iterator(g_root))
    if (std::find(g_rootEntries.begin(), g_rootEntries.end(), e.path()) == g_rootEntries.end())
      added.push_back(e.path());
  std::error_code ec;
  for (const fs::path& p : added) fs::remove_all(p, ec);
  return 0;
}
